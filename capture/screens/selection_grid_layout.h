#pragma once

#include <optional>

#include "ui/outlets.h"

namespace zanvio {

// Where the capture screen's selection grid puts its tiles: two columns and two rows per page,
// the list's first four entries on page 0, the promotion on the whole of page 1, the rest from
// page 2 on.
struct SelectionGridLayout {
    static constexpr int kItemsPerPage = 4;
    // The slots the promotion takes, all of page 1.
    static constexpr int kFirstPromotionSlot = 4;
    static constexpr int kPromotionPage = 1;

    int entryCount = 0;
    double gridWidth = 0.0;
    double gridHeight = 0.0;
    double spacing = 10.0;
    double padding = 15.0;

    int slotCount() const { return entryCount + kItemsPerPage; }
    int pageCount() const { return (slotCount() + kItemsPerPage - 1) / kItemsPerPage; }
    static int pageOfSlot(int slot) { return slot / kItemsPerPage; }
    // The list entry a slot shows: none on the promotion page and past the list's end.
    std::optional<int> entryOfSlot(int slot) const;

    double tileWidth() const { return (gridWidth - spacing - 2.0 * padding) / 2.0; }
    double tileHeight() const { return gridHeight / 2.0 - 3.0 * spacing; }
    // A slot's tile, in the content area's coordinates.
    ui::Rect slotFrame(int slot) const;
    // The promotion tile starts where slot 4 does but is as large as the grid.
    ui::Rect promotionFrame() const;

    // The page a horizontal offset rests on: past half a page counts as the next.
    int pageAtOffset(double offsetX) const;
};

}  // namespace zanvio
