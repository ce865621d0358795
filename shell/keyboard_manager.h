#pragma once

#include "base/notification_center.h"

namespace zanvio {

// Notifications the drawing side posts when an on-screen keyboard moves; the user info holds
// the keyboard's end frame under kKeyboardFrameEndKey as "x,y,width,height" in points.
inline constexpr const char* kKeyboardWillShow = "keyboardWillShow";
inline constexpr const char* kKeyboardWillHide = "keyboardWillHide";
inline constexpr const char* kKeyboardWillChangeFrame = "keyboardWillChangeFrame";
inline constexpr const char* kKeyboardFrameEndKey = "keyboardFrameEnd";

class MIKeyboardManagerDelegate {
public:
    virtual ~MIKeyboardManagerDelegate() = default;
    virtual void keyboardWillShowWithNotification(const NotificationCenter::UserInfo& notification, double keyboardHeight) = 0;
    virtual void keyboardWillHideWithNotification(const NotificationCenter::UserInfo& notification) = 0;
    // Optional: only delegates that answer true hear frame changes.
    virtual bool respondsToKeyboardFrameChanges() const { return false; }
    virtual void keyboardWillChangeFrameWithNotification(const NotificationCenter::UserInfo& /*notification*/,
                                                         double /*keyboardHeight*/) {}
};

// Relays keyboard notifications to one delegate, the screen on top.
class MIKeyboardManager {
public:
    static MIKeyboardManager& shared();

    MIKeyboardManagerDelegate* delegate = nullptr;

    void startObserving();
    void stopObserving();

private:
    void willShow(const NotificationCenter::UserInfo& info);
    void willChangeFrame(const NotificationCenter::UserInfo& info);
    void willHide(const NotificationCenter::UserInfo& info);

    ScopedObservation show_;
    ScopedObservation hide_;
    ScopedObservation change_;
};

}  // namespace zanvio
