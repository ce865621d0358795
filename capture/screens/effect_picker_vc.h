#pragma once

#include <memory>
#include <optional>
#include <string>

#include "capture/screens/effect_card_cell.h"
#include "shell/making_flow_screen.h"
#include "ui/collection_view.h"

namespace zanvio {

// A full-screen two-column grid of effect cards: one card highlighted, handed on with Next.
// The distortion and colour-filter pickers differ only in their list, card look and next screen.
class EffectPickerVC : public MakingFlowScreen, public ui::CollectionViewDataSource {
public:
    // The interface file's names and the grid's measures.
    struct Layout {
        const char* titleLabel;
        const char* grid;
        const char* titleKey;
        double itemHeight;
    };

    EffectPickerVC(std::string className, const Layout& layout);

    ui::Label lblTitle;
    ui::CollectionView grid;
    ZANVIO_OUTLET(ui::Button, btnNext);
    ZANVIO_OUTLET(ui::View, viewBlur);

    // The highlighted card.
    std::optional<int> selectedIndex;

    void btnNextAction();
    void btnBack();

    int numberOfItems(ui::CollectionView& collectionView) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& collectionView, int item) override;
    ImageSize sizeForItem(ui::CollectionView& collectionView, int item) override;
    void didSelectItem(ui::CollectionView& collectionView, int item) override;

protected:
    void viewDidLoad() override;

    virtual int entryCount() const = 0;
    // Fills the card of an entry that exists.
    virtual void showCard(EffectCardCell& cell, int item, bool selected) const = 0;
    virtual std::shared_ptr<EffectCardCell> makeCell() const = 0;
    // Hands the entry on to the next screen.
    virtual void handOn(int item) = 0;
    // Gives the next screen of the storyboard the choices and pushes it.
    void pushNext(const std::string& identifier, const EffectSelection& handedOn);

private:
    Layout layout_;
};

}  // namespace zanvio
