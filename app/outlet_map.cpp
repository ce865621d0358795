/*
 * Shows one outlet to QML as a property map and keeps the two in step. Changes in the app arrive
 * through subscriptions and go by way of refresh() and toQml() into the map; writes from QML
 * arrive in updateValue(), which assigns them to the outlet's property and gives back what the map
 * should hold. Pictures are served under addresses from the shared PictureProvider, and published_
 * remembers the current one for each key so that it can be withdrawn.
 */
#include "app/outlet_map.h"

#include <QColor>
#include <QUrl>

#include "app/picture_provider.h"
#include "base/os.h"
#include "ui/bundle_image.h"

namespace zanvio::app {

namespace {

// The icon-font glyphs the texts carry, as the symbols every desktop font has.
QString withDrawableGlyphs(QString text) {
    static const std::pair<char32_t, char32_t> glyphs[] = {{U'\U001002B5', U'\u2665'}, {U'\U001001AC', U'\u2605'}};
    for (const auto& [icon, symbol] : glyphs) {
        text.replace(QString::fromUcs4(&icon, 1), QString::fromUcs4(&symbol, 1));
    }
    return text;
}

}  // namespace

// Passing this to the base is how QQmlPropertyMap lets QML see the subclass. The map keeps a
// reference to the outlet, which must outlive it.
OutletMap::OutletMap(ui::Outlet& outlet, QObject* parent) : QQmlPropertyMap(this, parent), outlet_(outlet) {
    insert(QStringLiteral("kind"), QString::fromStdString(outlet.kind()));
    for (const auto& [name, property] : outlet.properties()) {
        const QString key = QString::fromStdString(name);
        ui::PropertyBase* watched = property;
        // Fills in the present value, as the subscription is there for later changes.
        refresh(key, *watched);
        subscriptions_.push_back(watched->subscribe([this, key, watched] { refresh(key, *watched); }));
    }
}

OutletMap::~OutletMap() {
    // Pictures still published for this outlet would otherwise stay with the provider after the
    // map is gone.
    for (const QString& address : std::as_const(published_)) {
        PictureProvider::shared().withdraw(address);
    }
}

void OutletMap::refresh(const QString& key, ui::PropertyBase& property) {
    // insert() notifies QML bindings but does not call updateValue(), so a change from the app is
    // not written back to the outlet.
    insert(key, toQml(key, property.value()));
}

QVariant OutletMap::toQml(const QString& key, const ui::UiValue& value) {
    return std::visit(
        [this, &key](const auto& held) -> QVariant {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return withDrawableGlyphs(QString::fromStdString(held));
            } else if constexpr (std::is_same_v<T, Color>) {
                return QColor::fromRgbF(static_cast<float>(held.red), static_cast<float>(held.green),
                                        static_cast<float>(held.blue), static_cast<float>(held.alpha));
            } else if constexpr (std::is_same_v<T, ui::ImageRef>) {
                // The picture shown before stays served until the next one replaces it.
                const QString previous = published_.take(key);
                // Stays empty for an image with neither a picture nor a name, which clears what
                // QML shows.
                QString address;
                if (held.picture) {
                    address = PictureProvider::shared().publish(held.picture);
                    published_.insert(key, address);
                } else if (!held.name.empty()) {
                    // A name that bundleImageFile() does not resolve falls back to the images
                    // folder: "heart" becomes images/heart.png.
                    const auto file = ui::bundleImageFile(held.name)
                                          .value_or(OperatingSystem::resourcesDirectory() / "images" / (held.name + ".png"));
                    address = QUrl::fromLocalFile(QString::fromStdString(file.string())).toString();
                }
                if (!previous.isEmpty()) {
                    PictureProvider::shared().withdraw(previous);
                }
                return address;
            } else {
                return QVariant::fromValue(held);
            }
        },
        value);
}

// Qt calls this for writes from QML and stores the returned value in the map.
QVariant OutletMap::updateValue(const QString& key, const QVariant& input) {
    ui::PropertyBase* property = outlet_.property(key.toStdString());
    if (!property) {
        // Names that are not properties of the outlet keep their present value, so QML cannot
        // change them.
        return value(key);
    }
    const ui::UiValue current = property->value();
    // The type the property holds now decides the conversion. Colours and images match no branch,
    // so a write to them leaves the property as it was.
    if (std::holds_alternative<bool>(current)) {
        property->assign(input.toBool());
    } else if (std::holds_alternative<int>(current)) {
        property->assign(input.toInt());
    } else if (std::holds_alternative<double>(current)) {
        property->assign(input.toDouble());
    } else if (std::holds_alternative<std::string>(current)) {
        property->assign(input.toString().toStdString());
    }
    // Read back from the property instead of echoing the input, so the map shows what the outlet
    // holds after the assignment.
    return toQml(key, property->value());
}

}  // namespace zanvio::app
