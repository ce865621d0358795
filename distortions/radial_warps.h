#pragma once

#include <optional>
#include <string>
#include <vector>

#include "distortions/distortion_filter.h"

namespace zanvio {

class ClassRegistry;

// A filter that moves samples towards or away from one centre inside a radius.
class RadialWarp : public CentredDistortion {
public:
    struct Definition {
        const char* className;
        FollowedFeature follows;
        Point center;
        double radius;
        double strength;           // scale, or the swirl's angle
        const char* strengthName;  // the uniform carrying it
        const char* body;          // GLSL: t, c, o, d, R, S in scope; assigns s
        // Half the side of the square about the centre, in radii, outside which s stays t; 0 when
        // the warp may move any sample.
        double reach = 0.0;
    };

    explicit RadialWarp(const Definition& definition);

    const char* className() const { return className_; }
    FollowedFeature followedFeature() const override { return follows_; }

protected:
    std::optional<PixelRect> changedPixels(const SampledInput& input, const float* quad,
                                           ImageSize outputSize) const override;

private:
    const char* className_;
    FollowedFeature follows_;
    double reach_;
    int centerUniform_;
    int radiusUniform_;
};

class MugSwirlEffect : public RadialWarp {
public:
    MugSwirlEffect();
    void setAngle(double angle) { setScale(angle); }
    double angle() const { return scale(); }
};

// Every radial warp, in catalogue order.
const std::vector<RadialWarp::Definition>& radialWarpDefinitions();

void registerRadialWarps(ClassRegistry& registry);

}  // namespace zanvio
