#pragma once

#include <string>
#include <vector>

#include "onboarding/onboarding_step.h"
#include "ui/table_view.h"

namespace zanvio {

// One option of a list step: its emoji and text.
struct LanguageYouLoveModel {
    std::string text;
};

// One sharing destination of step 9.
struct VideoShareModel {
    std::string image;
    std::string text;
    bool selected = false;
};

class WhyYouLearningTblCell : public ui::TableViewCell {
public:
    explicit WhyYouLearningTblCell(std::string className = "WhyYouLearningTblCell");
    ZANVIO_OUTLET(ui::ImageView, imgIcon);
    ZANVIO_OUTLET(ui::Label, lblText);
    ZANVIO_OUTLET(ui::View, viewMain);
};

class ViralTblCell : public WhyYouLearningTblCell {
public:
    ViralTblCell() : WhyYouLearningTblCell("ViralTblCell") {}
};

class ShareVideoTblCell : public WhyYouLearningTblCell {
public:
    ShareVideoTblCell();
    ZANVIO_OUTLET(ui::ImageView, imgSelected);
};

// The question over a list ("LearningTblHeader", or "RoleTblHeader" on step 2).
class LearningTblHeader : public ui::TableHeaderView {
public:
    explicit LearningTblHeader(std::string className = "LearningTblHeader") : ui::TableHeaderView(std::move(className)) {
        registerOutlet("title", title);
    }
    ui::Label title;
};

// What a list step shows above and in its rows.
struct ListStepContent {
    std::string headerKey;
    std::string headerClass;
    double headerHeight = 110.0;
    // Emoji prefix and text key of each option.
    std::vector<std::pair<std::string, std::string>> options;
};

// A step showing a list of options under a question.
class ListStepVC : public OnboardingStepVC, public ui::TableViewDataSource {
public:
    ListStepVC(std::string className, ListStepContent content);

    ZANVIO_OUTLET(ui::TableView, tblList);
    std::vector<LanguageYouLoveModel> arrItems;

    int numberOfRows(ui::TableView& tableView) override;
    std::shared_ptr<ui::TableHeaderView> headerView(ui::TableView& tableView) override;

protected:
    void viewDidLoad() override;

private:
    ListStepContent content_;
};

// Steps 1, 2, 3 and 5: one option may be chosen; choosing lets the user continue.
class SingleChoiceStepVC : public ListStepVC {
public:
    using ListStepVC::ListStepVC;

    int selectedIndex = -1;

    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, int row) override;
    void didSelectRow(ui::TableView& tableView, int row) override;

protected:
    void viewDidLoad() override;
};

class OnbordingFirstVC : public SingleChoiceStepVC {
public:
    OnbordingFirstVC();
};

class OnbordingSecondVC : public SingleChoiceStepVC {
public:
    OnbordingSecondVC();
};

class OnbordingThirdVC : public SingleChoiceStepVC {
public:
    OnbordingThirdVC();
};

class OnbordingFiveVC : public SingleChoiceStepVC {
public:
    OnbordingFiveVC();
};

// Step 7: eight reasons fade in one after another; the last one lets the user continue.
class OnbordingSevenVC : public ListStepVC {
public:
    OnbordingSevenVC();

    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, int row) override;
    void didSelectRow(ui::TableView& tableView, int row) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
};

// Step 9: any number of sharing destinations; the first toggle lets the user continue.
class OnbordingNineVC : public OnboardingStepVC, public ui::TableViewDataSource {
public:
    OnbordingNineVC();

    ZANVIO_OUTLET(ui::TableView, tblList);
    std::vector<VideoShareModel> arrItems;

    int numberOfRows(ui::TableView& tableView) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, int row) override;
    void didSelectRow(ui::TableView& tableView, int row) override;
    std::shared_ptr<ui::TableHeaderView> headerView(ui::TableView& tableView) override;

protected:
    void viewDidLoad() override;
};

}  // namespace zanvio
