#include "ui/collection_view.h"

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
    expose("width", width);
    expose("reloadCount", reloadCount);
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
}

}  // namespace zanvio::ui
