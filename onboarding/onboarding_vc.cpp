/*
 * Shows the feature pages in a grid with a page control and a background picture, then moves on to
 * the progress screen. viewDidLoad() builds the page list that everything else reads. Next and a
 * finished swipe both end in showPage(), which keeps currentIndex, the picture and the page
 * control in step.
 */
#include "onboarding/onboarding_vc.h"

#include <cmath>
#include <cstdlib>

#include "shell/device.h"
#include "shell/extension_bundle.h"
#include "shell/localization.h"
#include "ui/storyboard.h"

namespace zanvio {

OnboardingVC::OnboardingVC() : ParentViewController("OnboardingVC") {
    btnNext.setKeyEquivalent(ui::KeyEquivalent::enter);
    registerAction("btnNextClicked", [this](const auto&) { btnNextClicked(); });
    // The item number arrives as text: "2" becomes 2, and "-1" becomes -1, which the range check
    // then drops.
    registerAction("scrollViewDidEndDecelerating",
                   [this](const ui::ActionEvent& event) { scrollViewDidEndDecelerating(std::atoi(event.argument.c_str())); });
}

void OnboardingVC::viewDidLoad() {
    ParentViewController::viewDidLoad();
    const std::vector<std::pair<std::string, std::string>> pages{
        {"KChooseFunnyFaceEffect", "KChooseFunnyFaceEffectDesc"}, {"KSelectFilter", "KSelectFilterDesc"},
        {"KPickVoiceChanger", "KPickVoiceChangerDesc"}, {"KRecordVideo", "KRecordVideoDesc"},
        {"KSaveShareVideos", "KSaveShareVideosDesc"}};
    for (size_t page = 0; page < pages.size(); ++page) {
        // Pictures are numbered from 1 and pages from 0, so page 0 uses "ic_onboarding_1".
        arrOnboardings.push_back(
            {localized(pages[page].first), localized(pages[page].second), "ic_onboarding_" + std::to_string(page + 1)});
    }
    btnNext.setTitleForAllStates(localized("KContinue"));
    // front() needs a filled list, so this has to stay after the loop.
    imgBackground.image.set(ui::ImageRef::named(arrOnboardings.front().image));
    collOnboarding.registerCell("OnboardingCollCell", [] { return std::make_shared<OnboardingCollCell>(); });
    // The grid gets its count and cells from this object, so the source is set, and the list
    // filled, before reloadData().
    collOnboarding.dataSource = this;
    collOnboarding.reloadData();
    pageControl.numberOfPages.set(static_cast<int>(arrOnboardings.size()));
    pageControl.currentPage.set(0);
    if (!hasNotch()) {
        // Replaces the 40.0 the outlet is declared with.
        cnBottomOfDesc.constant.set(15.0);
    }
}

void OnboardingVC::btnNextClicked() {
    playLightHaptic();
    // With five pages, index 3 still has a page after it, while index 4 gives 5 >= 5 and opens the
    // progress screen.
    if (currentIndex + 1 >= static_cast<int>(arrOnboardings.size())) {
        if (auto* navigation = navigationController()) {
            navigation->pushViewController(ui::Storyboard("Onboarding").instantiateViewController("OnboardingProgressVC"), true);
        }
        return;
    }
    showPage(currentIndex + 1);
}

void OnboardingVC::scrollViewDidEndDecelerating(int centredItem) {
    // Guards showPage(), which indexes the list unchecked. The other caller, btnNextClicked(), has
    // compared against the size already.
    if (centredItem >= 0 && centredItem < static_cast<int>(arrOnboardings.size())) {
        showPage(centredItem);
    }
}

void OnboardingVC::showPage(int index) {
    currentIndex = index;
    const std::string image = arrOnboardings[static_cast<size_t>(index)].image;
    imgBackground.transition(0.3, [this, &image] { imgBackground.image.set(ui::ImageRef::named(image)); });
    // The grid follows the page control's page, scrolling so that the item is centred.
    pageControl.currentPage.set(index);
}

int OnboardingVC::numberOfItems(ui::CollectionView& /*collectionView*/) {
    return static_cast<int>(arrOnboardings.size());
}

std::shared_ptr<ui::CollectionViewCell> OnboardingVC::cellForItem(ui::CollectionView& collectionView, int item) {
    // The cast gives null if the cell is of another type; the texts are then skipped and null is
    // returned.
    auto cell = std::dynamic_pointer_cast<OnboardingCollCell>(collectionView.dequeueReusableCell("OnboardingCollCell"));
    if (cell) {
        const auto& page = arrOnboardings[static_cast<size_t>(item)];
        // Both texts are set on every call, because a reused cell still carries those of its
        // former page.
        cell->lblTitle.text.set(page.name);
        cell->lblDesc.text.set(page.desc);
    }
    return cell;
}

ImageSize OnboardingVC::sizeForItem(ui::CollectionView& collectionView, int /*item*/) {
    // As wide as the grid, so one page fills it. The size takes whole numbers, so a width of 375.6
    // becomes 376.
    return {static_cast<int>(std::lround(collectionView.width.get())), 71};
}

}  // namespace zanvio
