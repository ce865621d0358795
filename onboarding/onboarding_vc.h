#pragma once

#include <string>
#include <vector>

#include "onboarding/custom_page_control_view.h"
#include "shell/parent_view_controller.h"
#include "ui/collection_view.h"

namespace zanvio {

// One feature page: its title, description and background picture.
struct OnboardingData {
    std::string name;
    std::string desc;
    std::string image;
};

class OnboardingCollCell : public ui::CollectionViewCell {
public:
    OnboardingCollCell() : ui::CollectionViewCell("OnboardingCollCell") {
        registerOutlet("lblTitle", lblTitle);
        registerOutlet("lblDesc", lblDesc);
    }
    ui::Label lblTitle;
    ui::Label lblDesc;
};

// The five feature pages, swiped or stepped through with Next.
class OnboardingVC : public ParentViewController, public ui::CollectionViewDataSource {
public:
    OnboardingVC();

    ZANVIO_OUTLET(ui::CollectionView, collOnboarding);
    ZANVIO_OUTLET(CustomPageControlView, pageControl);
    ZANVIO_OUTLET(ui::ImageView, imgBackground);
    ZANVIO_OUTLET(ui::Button, btnNext);
    ZANVIO_OUTLET(ui::LayoutConstraint, cnBottomOfDesc, 40.0);
    int currentIndex = 0;
    std::vector<OnboardingData> arrOnboardings;

    void btnNextClicked();
    // A swipe came to rest with this item under the centre (-1 for none).
    void scrollViewDidEndDecelerating(int centredItem);

    int numberOfItems(ui::CollectionView& collectionView) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& collectionView, int item) override;
    ImageSize sizeForItem(ui::CollectionView& collectionView, int item) override;
    void didSelectItem(ui::CollectionView& /*collectionView*/, int /*item*/) override {}

protected:
    void viewDidLoad() override;

private:
    void showPage(int index);
};

}  // namespace zanvio
