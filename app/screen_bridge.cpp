#include "app/screen_bridge.h"

#include <QQmlEngine>
#include <QUrl>

#include "app/font_book.h"
#include "app/outlet_map.h"
#include "shell/extension_bundle.h"
#include "ui/collection_view.h"
#include "ui/view_controller.h"

namespace zanvio::app {

ScreenBridge::ScreenBridge(std::shared_ptr<ui::OutletOwner> owner, QObject* parent)
    : QObject(parent), owner_(std::move(owner)) {
    for (const auto& [name, outlet] : owner_->outlets()) {
        outlets_.insert(QString::fromStdString(name), QVariant::fromValue<QObject*>(new OutletMap(*outlet, this)));
    }
}

bool ScreenBridge::send(const QString& action, const QString& sender, const QVariant& argument) {
    ui::ActionEvent event;
    event.sender = sender.isEmpty() ? nullptr : owner_->outlet(sender.toStdString());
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
    return outlet && outlet->handleButtonTouchEventWithSender();
}

QObject* ScreenBridge::cell(const QString& collection, int index) {
    auto* grid = dynamic_cast<ui::CollectionView*>(owner_->outlet(collection.toStdString()));
    auto made = grid ? grid->cellForItem(index) : nullptr;
    if (!made) {
        return nullptr;
    }
    auto* bridge = new ScreenBridge(std::move(made));
    QQmlEngine::setObjectOwnership(bridge, QQmlEngine::JavaScriptOwnership);
    return bridge;
}

void ScreenBridge::select(const QString& collection, int index) {
    auto keep = owner_;
    if (auto* grid = dynamic_cast<ui::CollectionView*>(keep->outlet(collection.toStdString()))) {
        grid->selectItem(index);
    }
}

QVariantList ScreenBridge::subviews(const QString& outlet) {
    QVariantList views;
    auto* view = dynamic_cast<ui::View*>(owner_->outlet(outlet.toStdString()));
    if (!view) {
        return views;
    }
    QHash<const ui::View*, QObject*>& maps = subviewMaps_[outlet];
    QHash<const ui::View*, QObject*> kept;
    for (const auto& subview : view->subviews()) {
        QObject* map = maps.take(subview.get());
        if (!map) {
            map = new OutletMap(*subview, this);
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

void ScreenBridge::layoutSubviews() {
    if (auto* screen = dynamic_cast<ui::ViewController*>(owner_.get())) {
        screen->layoutSubviews();
    }
}

double ScreenBridge::scaledFontSize(double pointSize) const {
    return scaledFont(Font{{}, pointSize}).pointSize;
}

QFont ScreenBridge::font(const QString& name, double pointSize) const {
    return FontBook::shared().font(name, pointSize);
}

}  // namespace zanvio::app
