/*
 * Common ground of the distortions: parameters tied to uniforms, placement on a face, and the
 * shader text around a body.
 */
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

// The uniforms text lands before main, so it may also carry helper functions. As s starts equal to
// t, an empty body copies the input.
std::string distortionShader(const std::string& uniforms, const std::string& body) {
    return "precision highp float;\n"
           "varying highp vec2 textureCoordinate;\n"
           "uniform sampler2D inputImageTexture;\n" +
           uniforms +
           "\nvoid main() {\n"
           "    highp vec2 t = textureCoordinate;\n"
           "    highp vec2 s = t;\n" +
           body +
           "\n    gl_FragColor = texture2D(inputImageTexture, s);\n"
           "}\n";
}

}  // namespace zanvio
