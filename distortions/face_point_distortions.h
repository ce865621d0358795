#pragma once

#include <optional>
#include <string>
#include <vector>

#include "distortions/distortion_filter.h"

namespace zanvio {

class ClassRegistry;

// A filter that acts on several fixed points of a face at once: the eyes, the nose or the mouth.
class FacePointDistortion : public DistortionFilter {
public:
    struct Definition {
        const char* className;
        const char* helpers;  // GLSL functions the body calls
        std::optional<Point> leftEyeCenter;
        std::optional<Point> rightEyeCenter;
        std::optional<Point> noseCenter;
        std::optional<Point> center;
        double radius;
        double scale;
        std::string body;  // GLSL: t and the points as uniforms in scope; assigns s
    };

    explicit FacePointDistortion(const Definition& definition);

    void setLeftEyeCenter(Point point);
    Point leftEyeCenter() const { return leftEye_; }
    void setRightEyeCenter(Point point);
    Point rightEyeCenter() const { return rightEye_; }
    void setNoseCenter(Point point);
    Point noseCenter() const { return nose_; }
    void setCenter(Point point);
    Point center() const { return center_; }
    void setRadius(double radius);
    double radius() const { return radius_; }
    void setScale(double scale);
    double scale() const { return scale_; }

    const char* className() const { return definition_.className; }

protected:
    void reapplyPoints() override;

private:
    const Definition& definition_;
    int leftEyeUniform_;
    int rightEyeUniform_;
    int noseUniform_;
    int centerUniform_;
    int radiusUniform_;
    int scaleUniform_;
    Point leftEye_;
    Point rightEye_;
    Point nose_;
    Point center_;
    double radius_ = 0.0;
    double scale_ = 0.0;
};

const std::vector<FacePointDistortion::Definition>& facePointDefinitions();

void registerFacePointDistortions(ClassRegistry& registry);

}  // namespace zanvio
