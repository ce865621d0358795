/*
 * Lets QML work with an outlet owner by name. The constructor wraps the owner's outlets in
 * property maps; later calls look an outlet up, cast it to the kind they need and pass the request
 * on. An outlet of another kind gives false, null, an empty list or no effect. Cells and headers
 * get a new bridge per call, while child screens and added views keep theirs between calls for as
 * long as they stay in place.
 */
#include "app/screen_bridge.h"

#include <QQmlEngine>
#include <QUrl>

#include "app/font_book.h"
#include "app/outlet_map.h"
#include "shell/extension_bundle.h"
#include "ui/collection_view.h"
#include "ui/container_view.h"
#include "ui/nib_view.h"
#include "ui/scroll_view.h"
#include "ui/table_view.h"
#include "ui/view_controller.h"

namespace zanvio::app {

ScreenBridge::ScreenBridge(std::shared_ptr<ui::OutletOwner> owner, QObject* parent)
    : QObject(parent), owner_(std::move(owner)) {
    for (const auto& [name, outlet] : owner_->outlets()) {
        // The variant holds a plain pointer; the map is a child of this bridge and is deleted with
        // it.
        outlets_.insert(QString::fromStdString(name), QVariant::fromValue<QObject*>(new OutletMap(*outlet, this)));
    }
}

bool ScreenBridge::send(const QString& action, const QString& sender, const QVariant& argument) {
    ui::ActionEvent event;
    event.sender = sender.isEmpty() ? nullptr : owner_->outlet(sender.toStdString());
    // A string converts to QUrl as well, so text holding a local file URL also arrives as a path.
    // Other valid values arrive as text, the number 3 as "3"; an invalid one leaves the argument
    // unset.
    if (argument.canConvert<QUrl>() && argument.toUrl().isLocalFile()) {
        event.argument = argument.toUrl().toLocalFile().toStdString();
    } else if (argument.isValid()) {
        event.argument = argument.toString().toStdString();
    }
    // The owner may leave the window while its action runs.
    auto keep = owner_;
    return keep->perform(action.toStdString(), event);
}

bool ScreenBridge::tap(const QString& button) {
    auto* outlet = dynamic_cast<ui::Button*>(owner_->outlet(button.toStdString()));
    // False means either that the outlet is no button or that the button itself returned false.
    return outlet && outlet->handleButtonTouchEventWithSender();
}

namespace {

QObject* bridgeForQml(std::shared_ptr<ui::OutletOwner> owner) {
    if (!owner) {
        return nullptr;
    }
    auto* bridge = new ScreenBridge(std::move(owner));
    // The bridge has no parent, so the QML garbage collector frees it once no script or binding
    // refers to it. Until then its shared pointer keeps the cell or header alive.
    QQmlEngine::setObjectOwnership(bridge, QQmlEngine::JavaScriptOwnership);
    return bridge;
}

}  // namespace

QObject* ScreenBridge::cell(const QString& collection, int index) {
    ui::Outlet* outlet = owner_->outlet(collection.toStdString());
    if (auto* grid = dynamic_cast<ui::CollectionView*>(outlet)) {
        return bridgeForQml(grid->cellForItem(index));
    }
    if (auto* table = dynamic_cast<ui::TableView*>(outlet)) {
        return bridgeForQml(table->cellForRow(index));
    }
    return nullptr;
}

void ScreenBridge::select(const QString& collection, int index) {
    // Holds the owner until the call ends, even if the selection leads to this bridge being
    // destroyed.
    auto keep = owner_;
    ui::Outlet* outlet = keep->outlet(collection.toStdString());
    if (auto* grid = dynamic_cast<ui::CollectionView*>(outlet)) {
        grid->selectItem(index);
    } else if (auto* table = dynamic_cast<ui::TableView*>(outlet)) {
        table->selectRow(index);
    }
}

QObject* ScreenBridge::header(const QString& table) {
    auto* list = dynamic_cast<ui::TableView*>(owner_->outlet(table.toStdString()));
    return list ? bridgeForQml(list->headerView()) : nullptr;
}

QVariantList ScreenBridge::children(const QString& container) {
    QVariantList bridges;
    auto* view = dynamic_cast<ui::ContainerView*>(owner_->outlet(container.toStdString()));
    if (!view) {
        return bridges;
    }
    QHash<const ui::OutletOwner*, ScreenBridge*> kept;
    for (const auto& child : view->children()) {
        // take moves a bridge out of the old table, so only bridges of departed children remain
        // there after the loop. Going from children A, B to B, C reuses B's bridge, makes one for
        // C and leaves A's to be deleted. QML thus keeps the same object for a child that stays.
        ScreenBridge* bridge = childBridges_.take(child.get());
        if (!bridge) {
            bridge = new ScreenBridge(child, this);
        }
        kept.insert(child.get(), bridge);
        bridges.append(QVariant::fromValue<QObject*>(bridge));
    }
    // What is left belongs to screens that left the container.
    for (ScreenBridge* gone : std::as_const(childBridges_)) {
        // Deleted later, not now, since QML may still be using the object during this call.
        gone->deleteLater();
    }
    childBridges_ = kept;
    return bridges;
}

QVariantList ScreenBridge::subviews(const QString& outlet) {
    QVariantList views;
    auto* view = dynamic_cast<ui::View*>(owner_->outlet(outlet.toStdString()));
    if (!view) {
        return views;
    }
    // A reference into the table, created empty on the first call for this outlet, so the
    // assignment at the end stores the new set for the next call.
    QHash<const ui::View*, QObject*>& maps = subviewMaps_[outlet];
    QHash<const ui::View*, QObject*> kept;
    for (const auto& subview : view->subviews()) {
        QObject* map = maps.take(subview.get());
        if (!map) {
            // A NibView has outlets of its own and needs a full bridge; other views are exposed as
            // their own properties only. Either object is a child of this bridge.
            if (auto owner = std::dynamic_pointer_cast<ui::NibView>(subview)) {
                map = new ScreenBridge(std::static_pointer_cast<ui::OutletOwner>(owner), this);
            } else {
                map = new OutletMap(*subview, this);
            }
        }
        kept.insert(subview.get(), map);
        views.append(QVariant::fromValue(map));
    }
    // What is left belongs to views that were removed.
    for (QObject* gone : std::as_const(maps)) {
        gone->deleteLater();
    }
    maps = kept;
    return views;
}

bool ScreenBridge::scrolled(const QString& outlet, double offsetX) {
    auto keep = owner_;
    auto* view = dynamic_cast<ui::ScrollView*>(keep->outlet(outlet.toStdString()));
    if (!view) {
        return false;
    }
    view->endDecelerating(offsetX);
    return true;
}

// Searches only the bridges that the last children call left, so a child screen is not found
// before QML has asked for it. The table is unordered: with two children of one class, either may
// be returned.
ScreenBridge* ScreenBridge::shownChild(const QString& className) const {
    for (ScreenBridge* child : childBridges_) {
        if (child->className() == className) {
            return child;
        }
    }
    return nullptr;
}

void ScreenBridge::layoutSubviews() {
    // Owners that are not view controllers are passed over.
    if (auto* screen = dynamic_cast<ui::ViewController*>(owner_.get())) {
        screen->layoutSubviews();
    }
}

double ScreenBridge::scaledFontSize(double pointSize) const {
    // The font name stays empty because only the point size is read back.
    return scaledFont(Font{{}, pointSize}).pointSize;
}

QFont ScreenBridge::font(const QString& name, double pointSize) const {
    return FontBook::shared().font(name, pointSize);
}

}  // namespace zanvio::app
