#include "app/window_host.h"

#include <QPropertyAnimation>
#include <QQmlComponent>
#include <QUrl>

#include <algorithm>

#include "base/log.h"
#include "base/os.h"
#include "ui/application.h"

namespace zanvio::app {

WindowHost::WindowHost(QQmlEngine& engine, QQuickItem& layer) : engine_(engine), layer_(layer) {
    hierarchyWatch_ = ui::Application::shared().hierarchyChanged.subscribe([this] { rebuild(); });
    rebuild();
}

WindowHost::~WindowHost() {
    for (auto& entry : shown_) {
        delete entry.item;
        delete entry.bridge;
    }
}

WindowHost::Shown WindowHost::make(const std::shared_ptr<ui::ViewController>& screen) {
    Shown entry{screen, new ScreenBridge(screen, this), nullptr};
    const auto file = OperatingSystem::resourcesDirectory() / "ui" / (screen->className() + ".qml");
    QQmlComponent component(&engine_, QUrl::fromLocalFile(QString::fromStdString(file.string())));
    // In the window before its bindings settle, so they see their parent and the screen.
    QObject* made = component.beginCreate(engine_.rootContext());
    entry.item = qobject_cast<QQuickItem*>(made);
    if (!entry.item) {
        logLine("Interface file " + file.string() + " could not be loaded: " + component.errorString().toStdString());
        delete made;
        return entry;
    }
    component.setInitialProperties(made, {{QStringLiteral("vc"), QVariant::fromValue<QObject*>(entry.bridge)}});
    entry.item->setParentItem(&layer_);
    component.completeCreate();
    return entry;
}

void WindowHost::rebuild() {
    const ui::Window& window = ui::Application::shared().keyWindow();
    const auto screens = window.screens();
    std::vector<Shown> kept;
    std::vector<QQuickItem*> arriving;
    for (const auto& screen : screens) {
        auto existing = std::find_if(shown_.begin(), shown_.end(), [&screen](const Shown& entry) { return entry.screen == screen; });
        if (existing != shown_.end()) {
            kept.push_back(*existing);
            shown_.erase(existing);
        } else {
            kept.push_back(make(screen));
            arriving.push_back(kept.back().item);
        }
    }
    for (auto& gone : shown_) {
        // The item goes first: its bindings read the bridge's outlets until then.
        delete gone.item;
        gone.bridge->deleteLater();
    }
    shown_ = std::move(kept);
    qreal z = 0;
    for (auto& entry : shown_) {
        if (entry.item) {
            entry.item->setZ(z++);
            entry.item->setVisible(window.isShown(*entry.screen));
        }
    }
    // New screens dissolve in: a new root and its stack over the root's transition length,
    // pushed and presented screens quickly.
    const bool newRoot = !arriving.empty() && !shown_.empty() && arriving.front() == shown_.front().item;
    const double seconds = newRoot ? ui::Application::shared().keyWindow().rootTransitionSeconds() : 0.25;
    for (QQuickItem* item : arriving) {
        if (item && item->isVisible()) {
            dissolveIn(*item, seconds);
        }
    }
}

void WindowHost::dissolveIn(QQuickItem& item, double seconds) {
    if (seconds <= 0.0) {
        return;
    }
    auto* animation = new QPropertyAnimation(&item, "opacity", &item);
    animation->setDuration(static_cast<int>(seconds * 1000.0));
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

ScreenBridge* WindowHost::bridgeFor(const QString& className) const {
    for (auto entry = shown_.rbegin(); entry != shown_.rend(); ++entry) {
        if (!entry->bridge || !entry->item || !entry->item->isVisible()) {
            continue;
        }
        if (entry->bridge->className() == className) {
            return entry->bridge;
        }
        if (ScreenBridge* child = entry->bridge->shownChild(className)) {
            return child;
        }
    }
    return nullptr;
}

}  // namespace zanvio::app
