#pragma once

#include "gpu/filter_parameter.h"
#include "gpu/shader_filter.h"

namespace zanvio {

// Adds a brightness (-1..1) to every colour channel; 0, the default, passes the picture unchanged.
class BrightnessFilter : public ShaderFilter {
public:
    BrightnessFilter();

    void setBrightness(double brightness) { brightness_.set(brightness); }
    double brightness() const { return brightness_.get(); }

protected:
    bool copiesInput() const override;

private:
    FilterParameter<double> brightness_{*this, "brightness", 0.0};
};

}  // namespace zanvio
