#pragma once

#include <optional>
#include <string>
#include <vector>

#include "distortions/distortion_filter.h"

namespace zanvio {

class ClassRegistry;

// A filter that acts on several fixed points of a face at once: the eyes, the nose or the mouth.
// The mouth is the centre of the centred distortion; a point a class does not have is not declared
// by its shader, so setting it does nothing.
class FacePointDistortion : public CentredDistortion {
public:
    struct Definition {
        const char* className;
        FollowedFeature follows;
        const char* helpers;  // GLSL functions the body calls
        std::optional<Point> leftEyeCenter;
        std::optional<Point> rightEyeCenter;
        std::optional<Point> noseCenter;
        std::optional<Point> center;
        double radius;
        double scale;
        std::string body;  // GLSL: t and the points as uniforms in scope; assigns s
    };

    // The definition is kept by reference: one of the family's table.
    explicit FacePointDistortion(const Definition& definition);

    void setLeftEyeCenter(Point point) { leftEye_.set(point); }
    Point leftEyeCenter() const { return leftEye_.get(); }
    void setRightEyeCenter(Point point) { rightEye_.set(point); }
    Point rightEyeCenter() const { return rightEye_.get(); }
    void setNoseCenter(Point point) { nose_.set(point); }
    Point noseCenter() const { return nose_.get(); }

    const char* className() const { return definition_.className; }
    FollowedFeature followedFeature() const override { return definition_.follows; }
    void placeOnFace(const FacePlacement& placement) override;

protected:
    void reapplyPoints() override;

private:
    const Definition& definition_;
    FilterParameter<Point> leftEye_;
    FilterParameter<Point> rightEye_;
    FilterParameter<Point> nose_;
};

const std::vector<FacePointDistortion::Definition>& facePointDefinitions();

void registerFacePointDistortions(ClassRegistry& registry);

}  // namespace zanvio
