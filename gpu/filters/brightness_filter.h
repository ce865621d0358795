#pragma once

#include "gpu/shader_filter.h"

namespace zanvio {

// Adds a brightness (-1..1) to every colour channel; 0, the default, passes the picture unchanged.
class BrightnessFilter : public ShaderFilter {
public:
    BrightnessFilter();

    void setBrightness(double brightness);
    double brightness() const { return brightness_; }

private:
    int brightnessUniform_;
    double brightness_ = 0.0;
};

}  // namespace zanvio
