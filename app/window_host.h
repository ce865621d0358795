#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>
#include <vector>

#include "app/screen_bridge.h"
#include "ui/view_controller.h"

namespace zanvio::app {

// Keeps one QML item per screen alive in the window, made from the interface file named after
// the screen's class, and shows the screens the user can see: each stack's top and whatever is
// presented over it.
class WindowHost final : public QObject {
    Q_OBJECT
public:
    WindowHost(QQmlEngine& engine, QQuickItem& layer);
    ~WindowHost() override;

    // The bridge of the top-most shown screen of a class, child screens included, for automation.
    ScreenBridge* bridgeFor(const QString& className) const;
    // The items of the screens a person can see, bottom to top.
    std::vector<QQuickItem*> shownItems() const;

private:
    struct Shown {
        std::shared_ptr<ui::ViewController> screen;
        ScreenBridge* bridge = nullptr;
        QQuickItem* item = nullptr;
        // Came onto a stack over its first screen: slides in and out.
        bool pushed = false;
    };

    void rebuild();
    Shown make(const std::shared_ptr<ui::ViewController>& screen);
    static void dissolveIn(QQuickItem& item, double seconds);
    // A screen that a stack shows over its first one.
    static bool isPushed(const ui::ViewController& screen);
    // Only what the top-most presented screen (a dialog, a sheet) covers takes no input or focus.
    void enableUncoveredScreens();
    void slideIn(QQuickItem& item);
    void slideOut(Shown gone);
    static void release(Shown& gone);

    static constexpr int kSlideMilliseconds = 300;

    QQmlEngine& engine_;
    QQuickItem& layer_;
    std::vector<Shown> shown_;
    Subscription hierarchyWatch_;
};

}  // namespace zanvio::app
