#pragma once

namespace zanvio {

// Touch feedback. A desktop has no haptic engine, so an impact is felt nowhere.
class Haptics {
public:
    // Prepares the generator, then fires one light impact.
    static void playLightImpact();
};

}  // namespace zanvio
