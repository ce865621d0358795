#include "distortions/distortion_filter.h"

#include "gpu/rotation.h"

namespace zanvio {

CentredDistortion::CentredDistortion(const std::string& fragmentShader, const Defaults& defaults,
                                     const char* strengthUniform)
    : ShaderFilter(fragmentShader),
      resting_(defaults),
      radius_(*this, "radius", defaults.radius),
      scale_(*this, strengthUniform, defaults.scale),
      center_(*this, "center", defaults.center, rotatedForInput) {}

void CentredDistortion::setInputRotation(int code, int index) {
    // The base must store the new rotation first, because the uploads read it back through
    // inputRotation().
    ShaderFilter::setInputRotation(code, index);
    reapplyPoints();
}

void CentredDistortion::placeOnFace(const FacePlacement& placement) {
    // Starts from the resting values, not the current ones, so repeated placements do not add up:
    // a resting radius of 0.15 at scale 2 is 0.3 each time.
    setCenter(placement.place(resting_.center));
    setRadius(resting_.radius * placement.scale);
}

Point CentredDistortion::rotatedForInput(const ShaderFilter& filter, const Point& point) {
    return rotatePoint(point, filter.inputRotation());
}

namespace {

// Half the angle, brought within a quarter turn of zero, gives its sine and cosine from short
// series, and the doubled angle's from those: about half the code of the built-in cos() and
// sin(), which the software rasteriser evaluates one after the other, each from its own
// reduction. The error stays within a few millionths, far below a pixel's move.
constexpr const char* kCosSin = R"(
highp vec2 cosSin(highp float angle) {
    highp float h = 0.5 * angle - 3.14159265 * floor(angle * 0.15915494 + 0.5);
    highp float q = h * h;
    highp float sine = h * (1.0 + q * (-1.0 / 6.0 + q * (1.0 / 120.0 + q * (-1.0 / 5040.0 + q / 362880.0))));
    highp float cosine =
        1.0 + q * (-0.5 + q * (1.0 / 24.0 + q * (-1.0 / 720.0 + q * (1.0 / 40320.0 - q / 3628800.0))));
    return vec2(1.0 - 2.0 * sine * sine, 2.0 * sine * cosine);
}
)";

}  // namespace

std::string distortionShader(const std::string& uniforms, const std::string& body) {
    const bool turns = body.find("cosSin(") != std::string::npos;
    return "precision highp float;\n"
           "varying highp vec2 textureCoordinate;\n"
           "uniform sampler2D inputImageTexture;\n" +
           uniforms + (turns ? kCosSin : "") +
           "\nvoid main() {\n"
           "    highp vec2 t = textureCoordinate;\n"
           "    highp vec2 s = t;\n" +
           body +
           "\n    gl_FragColor = texture2D(inputImageTexture, s);\n"
           "}\n";
}

}  // namespace zanvio
