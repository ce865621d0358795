/*
 * Works out a grid's item size and columns from its data source and the width reported by the
 * drawing side. Both a reload and a width change lead through updateItemSize to updateColumns,
 * which publishes the results as properties. Cells are made by registered factories and requested
 * by index.
 */
#include "ui/collection_view.h"

#include <cmath>

namespace zanvio::ui {

CollectionView::CollectionView() : View("CollectionView") {
    expose("numberOfItems", numberOfItems);
    expose("itemWidth", itemWidth);
    expose("itemHeight", itemHeight);
    expose("contentInsetBottom", contentInsetBottom);
    expose("alwaysBounceVertical", alwaysBounceVertical);
    expose("minimumInteritemSpacing", minimumInteritemSpacing);
    expose("minimumLineSpacing", minimumLineSpacing);
    expose("sectionInsetLeft", sectionInsetLeft);
    expose("sectionInsetRight", sectionInsetRight);
    expose("columnCount", columnCount);
    expose("interitemSpacing", interitemSpacing);
    expose("width", width);
    expose("reloadCount", reloadCount);
    // The item size is asked for again on a width change, since a data source may derive it from
    // the width.
    widthWatch_ = width.subscribe([this] { updateItemSize(); });
}

void CollectionView::registerCell(const std::string& reuseIdentifier,
                                  std::function<std::shared_ptr<CollectionViewCell>()> factory) {
    factories_[reuseIdentifier] = std::move(factory);
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& reuseIdentifier) const {
    const auto found = factories_.find(reuseIdentifier);
    return found == factories_.end() ? nullptr : found->second();
}

void CollectionView::reloadData() {
    // The count comes first because updateItemSize does nothing for an empty grid; reloadCount
    // comes last, so whoever reacts to it finds the new layout.
    numberOfItems.set(dataSource ? dataSource->numberOfItems(*this) : 0);
    updateItemSize();
    reloadCount.set(reloadCount + 1);
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItem(int item) {
    if (!dataSource || item < 0 || item >= numberOfItems) {
        return nullptr;
    }
    return dataSource->cellForItem(*this, item);
}

void CollectionView::selectItem(int item) {
    if (dataSource && item >= 0 && item < numberOfItems) {
        dataSource->didSelectItem(*this, item);
    }
}

void CollectionView::updateItemSize() {
    if (!dataSource || numberOfItems <= 0) {
        return;
    }
    const ImageSize size = dataSource->sizeForItem(*this, 0);
    itemWidth.set(size.width);
    itemHeight.set(size.height);
    updateColumns();
}

void CollectionView::updateColumns() {
    const double row = width - sectionInsetLeft - sectionInsetRight;
    // Without this a row narrower than one item could give zero columns.
    if (itemWidth <= 0.0 || row < itemWidth) {
        columnCount.set(1);
        interitemSpacing.set(0.0);
        return;
    }
    // A row of n items has n - 1 gaps, so one spacing is added to the row before dividing. With a
    // row of 300, items of 90 and a minimum of 10, 310 / 100 gives 3 columns, and the 30 left over
    // becomes two gaps of 15.
    const int columns = static_cast<int>(std::floor((row + minimumInteritemSpacing) / (itemWidth + minimumInteritemSpacing)));
    columnCount.set(columns);
    interitemSpacing.set(columns > 1 ? (row - columns * itemWidth) / (columns - 1) : 0.0);
}

}  // namespace zanvio::ui
