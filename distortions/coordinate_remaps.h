#pragma once

#include <optional>
#include <string>
#include <vector>

#include "distortions/distortion_filter.h"

namespace zanvio {

class ClassRegistry;

// A filter that moves samples by one rule over the whole picture: band warps, polar remaps,
// mirrors, tilings, blocks and waves.
class CoordinateRemap : public CentredDistortion {
public:
    // The parameters a class has, with their defaults; an absent one is not part of the class.
    struct Parameters {
        std::optional<Point> center;
        std::optional<double> radius;
        std::optional<double> scale;
        std::optional<SizeF> pixelSize;
    };

    struct Definition {
        const char* className;
        Parameters defaults;
        std::string body;  // GLSL: t in scope, the parameters as uniforms; assigns s
    };

    explicit CoordinateRemap(const Definition& definition);

    void setPixelSize(SizeF size) { pixelSize_.set(size); }
    SizeF pixelSize() const { return pixelSize_.get(); }

    const char* className() const { return className_; }

protected:
    // A class without a body samples every pixel where it is: the pass-through.
    bool copiesInput() const override { return passThrough_; }

private:
    const char* className_;
    const bool passThrough_;
    // A size, not a point: ring width and sector angle never swap with the rotation.
    FilterParameter<SizeF> pixelSize_;
};

// Every coordinate remap, pass-through first.
const std::vector<CoordinateRemap::Definition>& coordinateRemapDefinitions();

void registerCoordinateRemaps(ClassRegistry& registry);

}  // namespace zanvio
