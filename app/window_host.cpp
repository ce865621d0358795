/*
 * Mirrors the key window's list of screens as QML items in one layer. Each hierarchy change runs
 * rebuild, which reuses entries for screens still listed, makes entries for new ones and releases
 * or slides out the rest, then sets stacking, visibility and input before starting animations. An
 * entry ties together the screen, its bridge and its item; the item may be null, the bridge is
 * not. Items and bridges are deleted in that order, because the item's bindings read the bridge.
 */
#include "app/window_host.h"

#include <QPropertyAnimation>
#include <QQmlComponent>
#include <QUrl>

#include <algorithm>

#include "base/log.h"
#include "base/os.h"
#include "ui/application.h"
#include "ui/navigation_controller.h"

namespace zanvio::app {

WindowHost::WindowHost(QQmlEngine& engine, QQuickItem& layer) : engine_(engine), layer_(layer) {
    hierarchyWatch_ = ui::Application::shared().hierarchyChanged.subscribe([this] { rebuild(); });
    rebuild();
}

WindowHost::~WindowHost() {
    // Entries still sliding out are no longer in this list; their bridges are children of this
    // host and are deleted with it.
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
    // A screen whose file fails to load still gets an entry, with a null item. Later rebuilds then
    // find it and do not try the file again, but users of an entry must check the item.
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
    const std::shared_ptr<ui::ViewController> oldRoot = shown_.empty() ? nullptr : shown_.front().screen;
    std::vector<Shown> kept;
    std::vector<QQuickItem*> arriving;
    for (const auto& screen : screens) {
        auto existing = std::find_if(shown_.begin(), shown_.end(), [&screen](const Shown& entry) { return entry.screen == screen; });
        if (existing != shown_.end()) {
            // Copied before the erase, which invalidates the iterator. What remains in shown_
            // after the loop is exactly the screens that left: with A, B shown and A, C listed, A
            // is kept, C is made and B remains.
            kept.push_back(*existing);
            shown_.erase(existing);
        } else {
            kept.push_back(make(screen));
            kept.back().pushed = isPushed(*screen);
            arriving.push_back(kept.back().item);
        }
    }
    // A new root replaces everything at once; screens popped off a stack slide away.
    const bool rootChanged = std::none_of(kept.begin(), kept.end(), [&](const Shown& entry) { return entry.screen == oldRoot; });
    for (auto& gone : shown_) {
        // Only a visible pushed screen slides away, and only while the old root stays; others are
        // hidden at once.
        if (!rootChanged && gone.pushed && gone.item && gone.item->isVisible()) {
            slideOut(gone);
        } else {
            release(gone);
        }
    }
    shown_ = std::move(kept);
    qreal z = 0;
    for (auto& entry : shown_) {
        if (entry.item) {
            // Later screens in the list get a higher z and so are drawn over earlier ones.
            entry.item->setZ(z++);
            entry.item->setVisible(window.isShown(*entry.screen));
        }
    }
    enableUncoveredScreens();
    // New screens dissolve in: a new root and its stack over the root's transition length,
    // pushed and presented screens quickly.
    const bool newRoot = !arriving.empty() && !shown_.empty() && arriving.front() == shown_.front().item;
    const double seconds = newRoot ? ui::Application::shared().keyWindow().rootTransitionSeconds() : 0.25;
    for (const auto& entry : shown_) {
        // Screens that were already shown, or that are hidden under another, get no animation.
        if (!entry.item || !entry.item->isVisible() ||
            std::find(arriving.begin(), arriving.end(), entry.item) == arriving.end()) {
            continue;
        }
        // Screens pushed onto a new root's stack dissolve together with the root instead of
        // sliding.
        if (!newRoot && entry.pushed) {
            slideIn(*entry.item);
        } else {
            dissolveIn(*entry.item, seconds);
        }
    }
}

// Walks from bottom to top and disables items until it meets the presented screen, or the
// navigation controller holding it. With A, B and a presented S, A and B are disabled while S and
// what follows are enabled. With nothing presented, covered starts false and every item is
// enabled, which also restores those a closed sheet had covered.
void WindowHost::enableUncoveredScreens() {
    const ui::ViewController* top = ui::Application::shared().keyWindow().topMostViewController();
    const ui::ViewController* sheet = top && top->navigationController() ? top->navigationController() : top;
    const bool presented = sheet && sheet->presentingViewController();
    bool covered = presented;
    for (const auto& entry : shown_) {
        if (entry.screen.get() == sheet) {
            covered = false;
        }
        if (entry.item) {
            entry.item->setEnabled(!covered);
        }
    }
}

std::vector<QQuickItem*> WindowHost::shownItems() const {
    std::vector<QQuickItem*> items;
    for (const auto& entry : shown_) {
        if (entry.item && entry.item->isVisible()) {
            items.push_back(entry.item);
        }
    }
    return items;
}

bool WindowHost::isPushed(const ui::ViewController& screen) {
    const ui::NavigationController* stack = screen.navigationController();
    // In a stack A, B, C only B and C count as pushed; a screen without a stack does not.
    return stack && !stack->viewControllers().empty() && stack->viewControllers().front().get() != &screen;
}

void WindowHost::release(Shown& gone) {
    // Never at once: the click that closed the screen may still be running in one of the item's
    // own handlers. The item goes first, since its bindings read the bridge's outlets until then.
    if (gone.item) {
        gone.item->setVisible(false);
        gone.item->deleteLater();
        gone.item = nullptr;
    }
    gone.bridge->deleteLater();
}

// A pushed screen comes in from the right edge and a popped one leaves by it, as on a phone.
void WindowHost::slideIn(QQuickItem& item) {
    auto* animation = new QPropertyAnimation(&item, "x", &item);
    animation->setDuration(kSlideMilliseconds);
    animation->setStartValue(layer_.width());
    animation->setEndValue(0.0);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Takes the entry by value because it leaves shown_ before the animation ends. The copy in the
// finished handler holds the screen's shared pointer, and the animation, being the item's child,
// goes when release deletes the item.
void WindowHost::slideOut(Shown gone) {
    // Drawn over the screen beneath until it has left; its screen lives as long as its item.
    gone.item->setZ(1000);
    auto* animation = new QPropertyAnimation(gone.item, "x", gone.item);
    animation->setDuration(kSlideMilliseconds);
    // Starts from the current x, so a screen popped halfway through its slide-in does not jump to
    // the left edge first.
    animation->setStartValue(gone.item->x());
    animation->setEndValue(layer_.width());
    animation->setEasingCurve(QEasingCurve::InOutCubic);
    QObject::connect(animation, &QPropertyAnimation::finished, this, [gone]() mutable { release(gone); });
    animation->start();
}

void WindowHost::dissolveIn(QQuickItem& item, double seconds) {
    // No time means no animation: the item keeps its opacity and appears at once. Otherwise 0.25
    // seconds becomes 250 ms.
    if (seconds <= 0.0) {
        return;
    }
    auto* animation = new QPropertyAnimation(&item, "opacity", &item);
    animation->setDuration(static_cast<int>(seconds * 1000.0));
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Searches from the top down, so the uppermost visible screen of a class wins; each screen is
// tried before its own children.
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
