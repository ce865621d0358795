#pragma once

#include "gpu/shader_filter.h"

namespace zanvio {

// A 2-D affine transform of the picture about the frame centre: x' = a x + b y + tx,
// y' = c x + d y + ty, in square units where the frame's width spans -1..1 (so rotations keep
// their angles on a frame that is not square). Uncovered parts show the background colour.
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    bool operator==(const AffineTransform&) const = default;
};

class AffineTransformFilter : public ShaderFilter {
public:
    AffineTransformFilter();

    void setAffineTransform(const AffineTransform& transform);
    AffineTransform affineTransform() const { return transform_; }

protected:
    void setupFilterForSize(ImageSize outputSize) override;

private:
    int transformUniform_;
    int aspectUniform_;
    AffineTransform transform_;
};

}  // namespace zanvio
