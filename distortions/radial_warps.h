#pragma once

#include <string>
#include <vector>

#include "distortions/distortion_filter.h"

namespace zanvio {

class ClassRegistry;

// A filter that moves samples towards or away from one centre inside a radius.
class RadialWarp : public DistortionFilter {
public:
    struct Definition {
        const char* className;
        Point center;
        double radius;
        double strength;           // scale, or the swirl's angle
        const char* strengthName;  // the uniform carrying it
        const char* body;          // GLSL: t, c, o, d, R, S in scope; assigns s
    };

    explicit RadialWarp(const Definition& definition);

    void setCenter(Point center);
    Point center() const { return center_; }
    void setRadius(double radius);
    double radius() const { return radius_; }
    void setScale(double scale);
    double scale() const { return strength_; }

    const char* className() const { return className_; }

protected:
    void reapplyPoints() override { setCenter(center_); }

private:
    const char* className_;
    int centerUniform_;
    int radiusUniform_;
    int strengthUniform_;
    Point center_;
    double radius_ = 0.0;
    double strength_ = 0.0;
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
