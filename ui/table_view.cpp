/*
 * Serves table rows by asking the data source for each cell and keeping one cell per row number
 * together with its reuse identifier. A data source answers cellForRow by calling back into
 * dequeueReusableCell, which returns the kept cell or builds one from the registered factory. Row
 * checks use the count stored by the last reloadData, so that call must come first and again after
 * the data changes.
 */
#include "ui/table_view.h"

#include <vector>

namespace zanvio::ui {

TableView::TableView() : View("TableView") {
    expose("numberOfRows", numberOfRows);
    expose("rowHeight", rowHeight);
    expose("sectionHeaderHeight", sectionHeaderHeight);
    expose("contentInsetTop", contentInsetTop);
    expose("allowsSelection", allowsSelection);
    expose("reloadCount", reloadCount);
}

void TableView::registerCell(const std::string& reuseIdentifier, std::function<std::shared_ptr<TableViewCell>()> factory) {
    factories_[reuseIdentifier] = std::move(factory);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& reuseIdentifier, int row) {
    auto& kept = cells_[row];
    if (kept.second && kept.first == reuseIdentifier) {
        return kept.second;
    }
    const auto factory = factories_.find(reuseIdentifier);
    if (factory == factories_.end()) {
        // Drops the entry that the lookup above created, or a kept cell of another kind.
        cells_.erase(row);
        return nullptr;
    }
    kept = {reuseIdentifier, factory->second()};
    return kept.second;
}

void TableView::reloadData() {
    numberOfRows.set(dataSource ? dataSource->numberOfRows(*this) : 0);
    // Without a data source the count is 0, so no row from 0 up is left for the loop that uses the
    // pointer below.
    std::erase_if(cells_, [this](const auto& entry) { return entry.first >= numberOfRows; });
    // The row numbers are copied because filling a row can erase its entry from cells_ during the
    // walk.
    std::vector<int> kept;
    for (const auto& entry : cells_) {
        kept.push_back(entry.first);
    }
    // The rows keep their cells, filled anew.
    for (const int row : kept) {
        dataSource->cellForRow(*this, row);
    }
    header_.reset();
    reloadCount.set(reloadCount + 1);
}

std::shared_ptr<TableViewCell> TableView::cellForRow(int row) {
    if (!dataSource || row < 0 || row >= numberOfRows) {
        return nullptr;
    }
    return dataSource->cellForRow(*this, row);
}

std::shared_ptr<TableHeaderView> TableView::headerView() {
    if (!header_ && dataSource) {
        header_ = dataSource->headerView(*this);
    }
    return header_;
}

// Rows without a cell are left out, so a position here can differ from the row number.
std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
    std::vector<std::shared_ptr<TableViewCell>> cells;
    for (int row = 0; row < numberOfRows; ++row) {
        if (auto cell = cellForRow(row)) {
            cells.push_back(std::move(cell));
        }
    }
    return cells;
}

void TableView::selectRow(int row) {
    if (dataSource && allowsSelection && row >= 0 && row < numberOfRows) {
        dataSource->didSelectRow(*this, row);
    }
}

}  // namespace zanvio::ui
