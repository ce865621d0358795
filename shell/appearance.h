#pragma once

#include "shell/extension_bundle.h"

namespace zanvio {

// Looks set once at launch for every screen.
struct Appearance {
    Font barButtonFont{"SFProRounded-Semibold", 18.0};
    static Appearance& shared() {
        static Appearance appearance;
        return appearance;
    }
};

// Moves text fields clear of an on-screen keyboard; the toolbar over the keyboard is optional.
struct KeyboardAvoidance {
    bool enabled = false;
    bool toolbarEnabled = true;
    void enable(bool withToolbar) {
        enabled = true;
        toolbarEnabled = withToolbar;
    }
    static KeyboardAvoidance& shared() {
        static KeyboardAvoidance avoidance;
        return avoidance;
    }
};

}  // namespace zanvio
