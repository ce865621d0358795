#pragma once

namespace zanvio {

// Touch feedback. A desktop has no haptic engine, so an impact is only counted: the screens'
// tests can see that one was asked for.
class Haptics {
public:
    struct Counts {
        int prepared = 0;
        int fired = 0;
    };

    // Prepares the generator, then fires one light impact.
    static void playLightImpact();

    static Counts counts();
    static void resetCounts();
};

}  // namespace zanvio
