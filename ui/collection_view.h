#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ui/outlet_owner.h"

namespace zanvio::ui {

class CollectionView;

// One grid cell, drawn from the interface file named after its class.
class CollectionViewCell : public OutletOwner {
public:
    using OutletOwner::OutletOwner;
};

// What a screen answers for its grid.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfItems(CollectionView& collectionView) = 0;
    virtual std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& collectionView, int item) = 0;
    virtual ImageSize sizeForItem(CollectionView& collectionView, int item) = 0;
    virtual void didSelectItem(CollectionView& collectionView, int item) = 0;
};

// A scrolling grid of cells. The drawing side reports the width it lays the grid out in and asks
// for cells by index; item size is the first item's, as every grid here has one size.
class CollectionView : public View {
public:
    CollectionView();

    CollectionViewDataSource* dataSource = nullptr;

    Property<int> numberOfItems{0};
    Property<double> itemWidth{0.0};
    Property<double> itemHeight{0.0};
    Property<double> contentInsetBottom{0.0};
    Property<bool> alwaysBounceVertical{false};
    Property<double> minimumInteritemSpacing{10.0};
    Property<double> minimumLineSpacing{10.0};
    Property<double> sectionInsetLeft{0.0};
    Property<double> sectionInsetRight{0.0};
    // How the items of a row share the width: as many as fit at the minimum spacing, the first at
    // the left inset, the last at the right one, the room between spread evenly.
    Property<int> columnCount{1};
    Property<double> interitemSpacing{0.0};
    // Written by the drawing side whenever the grid's width changes.
    Property<double> width{0.0};
    // Raised by reloadData, so the drawing side asks for every cell again.
    Property<int> reloadCount{0};

    void registerCell(const std::string& reuseIdentifier, std::function<std::shared_ptr<CollectionViewCell>()> factory);
    // A new cell of the registered kind; nothing when none was registered.
    std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& reuseIdentifier) const;

    void reloadData();
    std::shared_ptr<CollectionViewCell> cellForItem(int item);
    void selectItem(int item);

private:
    void updateItemSize();
    void updateColumns();

    std::map<std::string, std::function<std::shared_ptr<CollectionViewCell>()>> factories_;
    Subscription widthWatch_;
};

}  // namespace zanvio::ui
