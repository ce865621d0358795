#pragma once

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
    };

    explicit RadialWarp(const Definition& definition);

    const char* className() const { return className_; }
    FollowedFeature followedFeature() const override { return follows_; }

private:
    const char* className_;
    FollowedFeature follows_;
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
