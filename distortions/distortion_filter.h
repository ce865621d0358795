#pragma once

#include <string>

#include "gpu/shader_filter.h"

namespace zanvio {

// A single-input shader filter whose points are given in output coordinates: they are uploaded
// rotated for the input rotation and re-sent whenever the rotation changes.
class DistortionFilter : public ShaderFilter {
public:
    using ShaderFilter::ShaderFilter;

    void setInputRotation(int code, int index) override;

protected:
    // Uploads a point rotated for the current input rotation.
    void uploadRotatedPoint(int location, Point point) { setPoint(location, rotatePoint(point, inputRotation())); }
    // Re-applies the stored points, in the class's order, after a rotation change.
    virtual void reapplyPoints() {}
};

// A distortion about a centre, with a radius and a strength, each stored and uploaded to the
// uniform of its name (the strength under "scale" unless told otherwise).
class CentredDistortion : public DistortionFilter {
public:
    void setCenter(Point center);
    Point center() const { return center_; }
    void setRadius(double radius);
    double radius() const { return radius_; }
    void setScale(double scale);
    double scale() const { return scale_; }

protected:
    explicit CentredDistortion(const std::string& fragmentShader, const char* strengthUniform = "scale");
    void reapplyPoints() override { setCenter(center_); }

private:
    int centerUniform_;
    int radiusUniform_;
    int scaleUniform_;
    Point center_;
    double radius_ = 0.0;
    double scale_ = 0.0;
};

// Builds a fragment shader from a body that turns the input coordinate t into the sample
// coordinate s; the prelude declares the given uniform lines.
std::string distortionShader(const std::string& uniforms, const std::string& body);

}  // namespace zanvio
