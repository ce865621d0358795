/*
 * Runs a card grid with one highlighted entry and leaves the list, the card look and the
 * destination to virtual hooks. Once loaded, the grid asks this screen for counts, sizes and
 * cells; a tap moves the highlight, and Next passes its index to handOn, which the pickers finish
 * through pushNext.
 */
#include "capture/screens/effect_picker_vc.h"

#include <cmath>

#include "base/log.h"
#include "shell/localization.h"
#include "ui/storyboard.h"

namespace zanvio {

namespace {
constexpr const char* kCellIdentifier = "EffectCard";
}  // namespace

EffectPickerVC::EffectPickerVC(std::string className, const Layout& layout)
    : MakingFlowScreen(std::move(className)), layout_(layout) {
    // These two are registered by hand because their outlet names differ between the pickers.
    registerOutlet(layout.titleLabel, lblTitle);
    registerOutlet(layout.grid, grid);
    btnNext.setKeyEquivalent(ui::KeyEquivalent::enter);
    registerAction("btnNextAction", [this](const auto&) { btnNextAction(); });
    registerAction("btnBack", [this](const auto&) { btnBack(); });
}

void EffectPickerVC::viewDidLoad() {
    MakingFlowScreen::viewDidLoad();
    lblTitle.text.set(localized(layout_.titleKey));
    btnNext.setTitleForAllStates(localized("KNext"));
    // Set before the reload so that the first card is drawn highlighted and Next works without a
    // tap.
    selectedIndex = 0;
    grid.registerCell(kCellIdentifier, [this] { return makeCell(); });
    grid.dataSource = this;
    grid.contentInsetBottom.set(100.0);
    grid.reloadData();
    addLightBlurOverlay(viewBlur);
}

int EffectPickerVC::numberOfItems(ui::CollectionView& /*collectionView*/) {
    return entryCount();
}

std::shared_ptr<ui::CollectionViewCell> EffectPickerVC::cellForItem(ui::CollectionView& collectionView, int item) {
    auto cell = std::dynamic_pointer_cast<EffectCardCell>(collectionView.dequeueReusableCell(kCellIdentifier));
    if (cell && item >= 0 && item < entryCount()) {
        showCard(*cell, item, selectedIndex == item);
    }
    return cell;
}

ImageSize EffectPickerVC::sizeForItem(ui::CollectionView& collectionView, int /*item*/) {
    // Takes 48 off the width and halves the rest, rounding down so that two cards never exceed it:
    // a width of 375 gives 163.
    return {static_cast<int>(std::floor((collectionView.width - 48.0) / 2.0)), static_cast<int>(layout_.itemHeight)};
}

void EffectPickerVC::didSelectItem(ui::CollectionView& collectionView, int item) {
    selectedIndex = item;
    // Redraws the card losing the highlight as well as the one gaining it.
    collectionView.reloadData();
}

void EffectPickerVC::btnNextAction() {
    // The index is 0 even for an empty list, so the count must be checked before handOn looks the
    // entry up.
    if (entryCount() == 0) {
        logWarning("No effect available");
        return;
    }
    handOn(selectedIndex.value_or(0));
}

void EffectPickerVC::pushNext(const std::string& identifier, const EffectSelection& handedOn) {
    auto next = std::dynamic_pointer_cast<MakingFlowScreen>(ui::Storyboard("Main").instantiateViewController(identifier));
    auto* navigation = navigationController();
    if (!next || !navigation) {
        return;
    }
    // Filled in before the push so that the next screen already has the choices when it appears.
    next->choices = handedOn;
    navigation->pushViewController(std::move(next), true);
}

void EffectPickerVC::btnBack() {
    goBack(true);
}

}  // namespace zanvio
