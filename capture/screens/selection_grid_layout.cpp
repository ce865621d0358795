/*
 * Maps slots to list entries and rectangles by arithmetic alone, with pages laid side by side.
 */
#include "capture/screens/selection_grid_layout.h"

#include <cmath>

namespace zanvio {

std::optional<int> SelectionGridLayout::entryOfSlot(int slot) const {
    // Integer division would put slot -1 on page 0, so negatives need their own test.
    if (slot < 0 || pageOfSlot(slot) == kPromotionPage) {
        return std::nullopt;
    }
    // Slot 3 shows entry 3, and slot 8 shows entry 4.
    const int entry = slot < kFirstPromotionSlot ? slot : slot - kItemsPerPage;
    if (entry >= entryCount) {
        return std::nullopt;
    }
    return entry;
}

ui::Rect SelectionGridLayout::slotFrame(int slot) const {
    const double width = tileWidth();
    const double height = tileHeight();
    // Slot 9 falls on page 2, right column, upper row.
    const bool rightColumn = slot % 2 == 1;
    const bool lowerRow = (slot / 2) % 2 == 1;
    return {pageOfSlot(slot) * gridWidth + padding + (rightColumn ? width + spacing : 0.0),
            spacing + (lowerRow ? height + spacing : 0.0), width, height};
}

ui::Rect SelectionGridLayout::promotionFrame() const {
    const ui::Rect slot = slotFrame(kFirstPromotionSlot);
    return {slot.x, slot.y, gridWidth, gridHeight};
}

int SelectionGridLayout::pageAtOffset(double offsetX) const {
    if (gridWidth <= 0.0) {
        return 0;
    }
    // At a width of 300, offset 149 gives page 0 and 150 gives page 1; the result is not limited
    // to pageCount.
    return static_cast<int>(std::floor((gridWidth / 2.0 + offsetX) / gridWidth));
}

}  // namespace zanvio
