/*
 * Supplies the onboarding steps that are lists, as data sources of their own tables. The base step
 * turns its content into row texts and sets up the table; each derived step then registers its
 * cell class and reloads. Single-choice steps remember one row index, while step 9 keeps a
 * selected flag in each item. Taps change that state first and then reload, so the rows are
 * restyled from it in cellForRow(). Step 7 takes no choice and completes when its fade-in ends.
 */
#include "onboarding/list_steps.h"

#include "shell/extension_bundle.h"
#include "shell/localization.h"
#include "ui/animation.h"

namespace zanvio {

namespace {

// Shared by the question lists and the sharing list of step 9.
constexpr double kRowHeight = 58.0;

// Sets the colours for both states, because a reused cell may still carry the look of another row.
void styleRow(WhyYouLearningTblCell& cell, bool highlighted) {
    cell.viewMain.borderWidth.set(1.0);
    cell.lblText.textColor.set(highlighted ? Color::named("AppOrange") : Color::black());
    cell.viewMain.borderColor.set(highlighted ? Color::named("AppOrange") : colorFromHex("DDDDDD"));
}

// Keeps the order of the options, so a row number indexes both lists. The prefix is joined as it
// stands, so any space after the emoji must be part of it.
std::vector<LanguageYouLoveModel> optionTexts(const ListStepContent& content) {
    std::vector<LanguageYouLoveModel> items;
    for (const auto& [prefix, key] : content.options) {
        items.push_back({prefix + localized(key)});
    }
    return items;
}

}  // namespace

WhyYouLearningTblCell::WhyYouLearningTblCell(std::string className) : ui::TableViewCell(std::move(className)) {}

ShareVideoTblCell::ShareVideoTblCell() : WhyYouLearningTblCell("ShareVideoTblCell") {}

ListStepVC::ListStepVC(std::string className, ListStepContent content)
    : OnboardingStepVC(std::move(className)), content_(std::move(content)) {}

// Does not reload the table: the derived class has to register its cell class first and then
// reload. An override must therefore call this before doing either.
void ListStepVC::viewDidLoad() {
    OnboardingStepVC::viewDidLoad();
    arrItems = optionTexts(content_);
    tblList.rowHeight.set(kRowHeight);
    tblList.sectionHeaderHeight.set(content_.headerHeight);
    tblList.dataSource = this;
}

int ListStepVC::numberOfRows(ui::TableView& /*tableView*/) {
    return static_cast<int>(arrItems.size());
}

// The class name comes from the content, so a step can have a different header while the title
// outlet stays the same.
std::shared_ptr<ui::TableHeaderView> ListStepVC::headerView(ui::TableView& /*tableView*/) {
    auto header = std::make_shared<LearningTblHeader>(content_.headerClass);
    header->title.text.set(localized(content_.headerKey));
    return header;
}

void SingleChoiceStepVC::viewDidLoad() {
    ListStepVC::viewDidLoad();
    // The identifier must match the one cellForRow() dequeues, and it is registered before the
    // reload that asks for cells.
    tblList.registerCell("WhyYouLearningTblCell", [] { return std::make_shared<WhyYouLearningTblCell>(); });
    tblList.reloadData();
}

std::shared_ptr<ui::TableViewCell> SingleChoiceStepVC::cellForRow(ui::TableView& tableView, int row) {
    auto cell = std::dynamic_pointer_cast<WhyYouLearningTblCell>(tableView.dequeueReusableCell("WhyYouLearningTblCell", row));
    // The cast gives null if the dequeued cell is of another class; that null is returned instead
    // of being filled in.
    if (cell) {
        cell->lblText.text.set(arrItems[static_cast<size_t>(row)].text);
        // The initial index of -1 matches no row, so nothing is highlighted until a tap.
        styleRow(*cell, row == selectedIndex);
    }
    return cell;
}

void SingleChoiceStepVC::didSelectRow(ui::TableView& tableView, int row) {
    playLightHaptic();
    // Stored before the reload, which reads it to move the highlight. Tapping the chosen row again
    // keeps it chosen; there is no way back to no choice.
    selectedIndex = row;
    complete();
    tableView.reloadData();
}

// The content is given in the order of the struct: header text key, header class, header height,
// then pairs of emoji prefix and text key.
OnbordingFirstVC::OnbordingFirstVC()
    : SingleChoiceStepVC("OnbordingFirstVC", {"KOnboardingQuestionOne", "LearningTblHeader", 110.0,
                                              {{"🤪 ", "KFirstOpOne"}, {"🎭 ", "KFirstOpTwo"},
                                               {"🧠 ", "KFirstOpThree"}, {"😯 ", "KFirstOpFour"}}}) {}

// Differs from the other single-choice steps in its header class and in the taller header of 140
// that goes with it.
OnbordingSecondVC::OnbordingSecondVC()
    : SingleChoiceStepVC("OnbordingSecondVC", {"KOnboardingQuestionTwo", "RoleTblHeader", 140.0,
                                               {{"🤡 ", "KSecOpOne"}, {"👑 ", "KSecOpTwo"},
                                                {"🕵\uFE0F\u200D", "KSecOpThree"}, {"👽 ", "KSecOpFour"}}}) {}

OnbordingThirdVC::OnbordingThirdVC()
    : SingleChoiceStepVC("OnbordingThirdVC", {"KOnboardingQuestionThird", "LearningTblHeader", 110.0,
                                              {{"🔉 ", "KThirdOpOne"}, {"🌀 ", "KThirdOpTwo"},
                                               {"😎 ", "KThirdOpThree"}, {"🐒 ", "KThirdOpFour"}}}) {}

OnbordingFiveVC::OnbordingFiveVC()
    : SingleChoiceStepVC("OnbordingFiveVC", {"KOnboardingQuestionFive", "LearningTblHeader", 80.0,
                                             {{"🌟", "KFiveOpOne"}, {"🚀 ", "KFiveOpTwo"},
                                              {"👀 ", "KFiveOpThree"}, {"😅 ", "KFiveOpFour"}}}) {}

// Built on the plain list step, so it has no selected index and a tap chooses nothing.
OnbordingSevenVC::OnbordingSevenVC()
    : ListStepVC("OnbordingSevenVC",
                 {"KOnboardingQuestionSeven", "LearningTblHeader", 110.0,
                  {{"📈 ", "KSevenOpOne"}, {"👯\u200D", "KSevenOpTwo"}, {"🌍 ", "KSevenOpThree"},
                   {"🤩 ", "KSevenOpFour"}, {"🕺🏻 ", "KSevenOpFive"}, {"🎉 ", "KSevenOpSix"},
                   {"🔥 ", "KSevenOpSeven"}, {"💬 ", "KSevenOpEight"}}}) {}

void OnbordingSevenVC::viewDidLoad() {
    ListStepVC::viewDidLoad();
    tblList.registerCell("ViralTblCell", [] { return std::make_shared<ViralTblCell>(); });
    tblList.reloadData();
}

std::shared_ptr<ui::TableViewCell> OnbordingSevenVC::cellForRow(ui::TableView& tableView, int row) {
    auto cell = std::dynamic_pointer_cast<ViralTblCell>(tableView.dequeueReusableCell("ViralTblCell", row));
    if (cell) {
        cell->lblText.text.set(arrItems[static_cast<size_t>(row)].text);
        // The look is the same for each row, as there is no selection to show.
        cell->lblText.textColor.set(Color::black());
        cell->viewMain.borderWidth.set(1.0);
        cell->viewMain.borderColor.set(colorFromHex("F9DEC1"));
    }
    return cell;
}

void OnbordingSevenVC::didSelectRow(ui::TableView& tableView, int /*row*/) {
    playLightHaptic();
    tableView.reloadData();
}

// Replays the fade each time the screen is about to appear. The table is reloaded first so that
// the cells collected below are the current ones, and they are all made transparent before the
// first animation starts.
void OnbordingSevenVC::viewWillAppear(bool animated) {
    ListStepVC::viewWillAppear(animated);
    tblList.reloadData();
    tblList.hidden.set(false);
    const auto cells = tblList.visibleCells();
    for (const auto& cell : cells) {
        ui::Animatable(cell->contentView).prepare({});
        cell->contentView.alpha.set(0.0);
    }
    const auto weak = weakSelf<OnbordingSevenVC>();
    for (size_t row = 0; row < cells.size(); ++row) {
        auto& content = cells[row]->contentView;
        // Only the last visible row completes the step.
        const bool last = row + 1 == cells.size();
        // The delay grows by 0.2 seconds a row while a fade takes 0.3, so neighbours overlap by
        // 0.1. With eight visible rows the last starts at 1.4 seconds and ends at 1.7.
        ui::animate(weak, {0.3, 0.2 * static_cast<double>(row), ui::AnimationCurve::easeIn}, {content},
                    [&content] { content.alpha.set(1.0); },
                    [this, last] {
                        playLightHaptic();
                        if (last) {
                            complete();
                        }
                    });
    }
}

OnbordingNineVC::OnbordingNineVC() : OnboardingStepVC("OnbordingNineVC") {}

void OnbordingNineVC::viewDidLoad() {
    OnboardingStepVC::viewDidLoad();
    const std::vector<std::string> keys{"KTiktok", "KInstagram", "KYouTube", "KShareWithFriends", "KX", "KSnapchat", "KWhatsApp"};
    for (size_t item = 0; item < keys.size(); ++item) {
        // Image names count from 1 in the order of the keys: the first key gets ic_share_1.
        // Reordering the keys therefore pairs texts with other images unless those are renumbered
        // too.
        arrItems.push_back({"ic_share_" + std::to_string(item + 1), localized(keys[item]), false});
    }
    tblList.rowHeight.set(kRowHeight);
    tblList.sectionHeaderHeight.set(110.0);
    tblList.registerCell("ShareVideoTblCell", [] { return std::make_shared<ShareVideoTblCell>(); });
    // The data source and the cell class must both be in place before the reload.
    tblList.dataSource = this;
    tblList.reloadData();
}

int OnbordingNineVC::numberOfRows(ui::TableView& /*tableView*/) {
    return static_cast<int>(arrItems.size());
}

std::shared_ptr<ui::TableViewCell> OnbordingNineVC::cellForRow(ui::TableView& tableView, int row) {
    auto cell = std::dynamic_pointer_cast<ShareVideoTblCell>(tableView.dequeueReusableCell("ShareVideoTblCell", row));
    if (cell) {
        const auto& item = arrItems[static_cast<size_t>(row)];
        cell->lblText.text.set(item.text);
        styleRow(*cell, item.selected);
        cell->imgSelected.image.set(ui::ImageRef::named(item.selected ? "circle_selected" : "circle_unselected"));
        // The selected picture is found by suffix, for example ic_share_1_selected, so each icon
        // needs both images.
        cell->imgIcon.image.set(ui::ImageRef::named(item.selected ? item.image + "_selected" : item.image));
    }
    return cell;
}

void OnbordingNineVC::didSelectRow(ui::TableView& tableView, int row) {
    playLightHaptic();
    auto& item = arrItems[static_cast<size_t>(row)];
    // Flips this item alone and leaves the others, which is what allows several destinations. The
    // reference points into arrItems, so the reload that follows sees the new value.
    item.selected = !item.selected;
    complete();
    tableView.reloadData();
}

std::shared_ptr<ui::TableHeaderView> OnbordingNineVC::headerView(ui::TableView& /*tableView*/) {
    // Uses the default header class; its height of 110 is set in viewDidLoad().
    auto header = std::make_shared<LearningTblHeader>();
    header->title.text.set(localized("KOnboardingQuestionNine"));
    return header;
}

}  // namespace zanvio
