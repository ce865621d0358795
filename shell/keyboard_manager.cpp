/*
 * Listens for three keyboard notifications and forwards them to the current delegate.
 * startObserving sets up the observations, which the manager holds until stopObserving drops them.
 * Show and frame-change events are passed on only with a readable height, while hide events need
 * none.
 */
#include "shell/keyboard_manager.h"

#include <cstdio>
#include <optional>

namespace zanvio {

namespace {

// The end frame's height; nothing when the notification carries no rectangle.
std::optional<double> keyboardHeight(const NotificationCenter::UserInfo& info) {
    const auto found = info.find(kKeyboardFrameEndKey);
    if (found == info.end()) {
        return std::nullopt;
    }
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    // All four numbers must parse: "0,544,390,300" gives 300, while "0,544,390" gives nothing.
    if (std::sscanf(found->second.c_str(), "%lf,%lf,%lf,%lf", &x, &y, &width, &height) != 4) {
        return std::nullopt;
    }
    return height;
}

}  // namespace

MIKeyboardManager& MIKeyboardManager::shared() {
    static MIKeyboardManager manager;
    return manager;
}

void MIKeyboardManager::startObserving() {
    auto& center = NotificationCenter::defaultCenter();
    // The callbacks capture this, so the manager must stay in place while it observes.
    show_ = ScopedObservation(center, kKeyboardWillShow, [this](const auto& info) { willShow(info); });
    hide_ = ScopedObservation(center, kKeyboardWillHide, [this](const auto& info) { willHide(info); });
    change_ = ScopedObservation(center, kKeyboardWillChangeFrame, [this](const auto& info) { willChangeFrame(info); });
}

void MIKeyboardManager::stopObserving() {
    show_.reset();
    hide_.reset();
    change_.reset();
}

void MIKeyboardManager::willShow(const NotificationCenter::UserInfo& info) {
    // The delegate is a plain pointer the manager does not own; whoever sets it must clear it
    // before the delegate is destroyed.
    if (const auto height = keyboardHeight(info); height && delegate) {
        delegate->keyboardWillShowWithNotification(info, *height);
    }
}

void MIKeyboardManager::willChangeFrame(const NotificationCenter::UserInfo& info) {
    if (const auto height = keyboardHeight(info); height && delegate && delegate->respondsToKeyboardFrameChanges()) {
        delegate->keyboardWillChangeFrameWithNotification(info, *height);
    }
}

void MIKeyboardManager::willHide(const NotificationCenter::UserInfo& info) {
    if (delegate) {
        delegate->keyboardWillHideWithNotification(info);
    }
}

}  // namespace zanvio
