#pragma once

#include "gpu/filter_parameter.h"
#include "gpu/two_input_filter.h"

namespace zanvio {

// The blend of an overlay (input 1, o) over a base (input 0, b), colours and alpha in 0..1.
enum class BlendMode {
    Screen,      // 1 - (1 - o)(1 - b), all four channels
    Multiply,    // o·b + o·(1 - b.a) + b·(1 - o.a)
    HardLight,   // multiply or screen per channel, chosen by the overlay; alpha 1
    Overlay,     // hard light with the roles swapped: chosen by the base; alpha 1
    Difference,  // |o - b|, the base's alpha
};

class BlendFilter : public TwoInputFilter {
public:
    explicit BlendFilter(BlendMode mode);
    BlendMode mode() const { return mode_; }

private:
    BlendMode mode_;
};

// Shows the base where the overlay is close to the key colour in chroma, the overlay elsewhere,
// with a soft edge of width `smoothing` beyond the distance `threshold`.
class ChromaKeyBlendFilter : public TwoInputFilter {
public:
    ChromaKeyBlendFilter();

    void setThreshold(double threshold) { threshold_.set(threshold); }
    double threshold() const { return threshold_.get(); }
    void setSmoothing(double smoothing) { smoothing_.set(smoothing); }
    double smoothing() const { return smoothing_.get(); }
    void setKeyColour(double red, double green, double blue) { keyChroma_.set(chroma(red, green, blue)); }

    // The chroma distances are measured in, of a colour with channels 0..1. The key's is the same
    // for every pixel, so it is worked out once, when the key is set.
    static Point chroma(double red, double green, double blue);

private:

    FilterParameter<double> threshold_{*this, "threshold", 0.4};
    FilterParameter<double> smoothing_{*this, "smoothing", 0.1};
    FilterParameter<Point> keyChroma_{*this, "keyChroma", chroma(0.0, 1.0, 0.0)};
};

}  // namespace zanvio
