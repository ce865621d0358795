#pragma once

#include <QFont>
#include <QHash>
#include <QObject>
#include <QQmlPropertyMap>
#include <QVariant>

#include <memory>

#include "ui/outlet_owner.h"

namespace zanvio::app {

// What an interface file sees of its screen or cell: the outlets by name, and the actions.
// The one bridge between QML and every screen; screens need no glue of their own.
class ScreenBridge final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QQmlPropertyMap* outlets READ outlets CONSTANT)
    Q_PROPERTY(QString className READ className CONSTANT)
public:
    ScreenBridge(std::shared_ptr<ui::OutletOwner> owner, QObject* parent = nullptr);

    QQmlPropertyMap* outlets() { return &outlets_; }
    QString className() const { return QString::fromStdString(owner_->className()); }
    const std::shared_ptr<ui::OutletOwner>& owner() const { return owner_; }

    // Runs a screen action as sent by the named outlet, with an optional argument (a chosen
    // folder arrives as a local path).
    Q_INVOKABLE bool send(const QString& action, const QString& sender = {}, const QVariant& argument = {});
    // A tap on a button that carries its own closure.
    Q_INVOKABLE bool tap(const QString& button);
    // A cell of a grid or table outlet, for one delegate of it.
    Q_INVOKABLE QObject* cell(const QString& collection, int index);
    Q_INVOKABLE void select(const QString& collection, int index);
    // The header view of a table outlet, or null.
    Q_INVOKABLE QObject* header(const QString& table);
    // The child screens shown in a container outlet, each as its own bridge.
    Q_INVOKABLE QVariantList children(const QString& container);
    // The bridge of a child screen of this class that its container shows, if any.
    ScreenBridge* shownChild(const QString& className) const;
    // Added views of an outlet (a blur overlay), each as a bridge-less outlet map; a view drawn
    // from its own interface file (a grid tile) comes as its own bridge.
    Q_INVOKABLE QVariantList subviews(const QString& outlet);
    // A scroll view outlet came to rest at the horizontal offset, in points.
    Q_INVOKABLE bool scrolled(const QString& outlet, double offsetX);
    Q_INVOKABLE void layoutSubviews();

    // Text sizes and fonts as the screen's rules give them.
    Q_INVOKABLE double scaledFontSize(double pointSize) const;
    Q_INVOKABLE QFont font(const QString& name, double pointSize) const;

private:
    std::shared_ptr<ui::OutletOwner> owner_;
    QQmlPropertyMap outlets_;
    // Maps of each outlet's added views, kept while the views are there.
    QHash<QString, QHash<const ui::View*, QObject*>> subviewMaps_;
    // Bridges of the child screens, kept while the screens are children.
    QHash<const ui::OutletOwner*, ScreenBridge*> childBridges_;
};

}  // namespace zanvio::app
