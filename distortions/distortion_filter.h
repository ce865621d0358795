#pragma once

#include <string>

#include "gpu/filter_parameter.h"
#include "gpu/shader_filter.h"

namespace zanvio {

// The part of a face a distortion is drawn about, when it follows a tracked face. Whole-frame
// distortions follow none.
enum class FollowedFeature { none, eyes, nose, mouth, faceMiddle };

// Where a followed face puts a distortion: its feature moves from the resting face's place to the
// tracked one, and every point keeps its offset from the feature, scaled with the face's size.
struct FacePlacement {
    Point restingFeature;
    Point trackedFeature;
    double scale = 1.0;

    Point place(Point restingPoint) const {
        return {trackedFeature.x + (restingPoint.x - restingFeature.x) * scale,
                trackedFeature.y + (restingPoint.y - restingFeature.y) * scale};
    }
};

// A distortion about a centre, with a radius and a strength, each stored and uploaded to the
// uniform of its name (the strength under "scale" unless told otherwise). Points are given in
// output coordinates: they are uploaded rotated for the input rotation and re-sent whenever the
// rotation changes.
class CentredDistortion : public ShaderFilter {
public:
    struct Defaults {
        Point center;
        double radius = 0.0;
        double scale = 0.0;
    };

    void setCenter(Point center) { center_.set(center); }
    Point center() const { return center_.get(); }
    void setRadius(double radius) { radius_.set(radius); }
    double radius() const { return radius_.get(); }
    void setScale(double scale) { scale_.set(scale); }
    double scale() const { return scale_.get(); }

    void setInputRotation(int code, int index) override;

    virtual FollowedFeature followedFeature() const { return FollowedFeature::none; }
    // Moves the class's own points and radius by the placement; the strength stays.
    virtual void placeOnFace(const FacePlacement& placement);

protected:
    CentredDistortion(const std::string& fragmentShader, const Defaults& defaults, const char* strengthUniform = "scale");

    // The conversion of a point parameter: the point as the rotated input sees it.
    static Point rotatedForInput(const ShaderFilter& filter, const Point& point);
    // Re-uploads the stored points, in the class's order, after a rotation change.
    virtual void reapplyPoints() { center_.upload(); }

private:
    const Defaults resting_;
    FilterParameter<double> radius_;
    FilterParameter<double> scale_;
    FilterParameter<Point> center_;
};

// Builds a fragment shader from a body that turns the input coordinate t into the sample
// coordinate s; the prelude declares the given uniform lines, and cosSin(angle), the cosine and
// sine of an angle at about half the built-ins' cost, for a body that calls it.
std::string distortionShader(const std::string& uniforms, const std::string& body);

}  // namespace zanvio
