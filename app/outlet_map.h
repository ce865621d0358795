#pragma once

#include <QQmlPropertyMap>
#include <QString>

#include <vector>

#include "ui/outlets.h"

namespace zanvio::app {

// One outlet's properties as QML properties: they follow the outlet, and what QML writes goes
// back into it.
class OutletMap final : public QQmlPropertyMap {
    Q_OBJECT
public:
    OutletMap(ui::Outlet& outlet, QObject* parent);
    ~OutletMap() override;

protected:
    QVariant updateValue(const QString& key, const QVariant& input) override;

private:
    void refresh(const QString& key, ui::PropertyBase& property);
    QVariant toQml(const QString& key, const ui::UiValue& value);

    ui::Outlet& outlet_;
    std::vector<Subscription> subscriptions_;
    // Run-time pictures this map published, by key, withdrawn when replaced.
    QHash<QString, QString> published_;
};

}  // namespace zanvio::app
