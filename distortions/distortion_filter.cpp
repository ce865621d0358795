#include "distortions/distortion_filter.h"

namespace zanvio {

void DistortionFilter::setInputRotation(int code, int index) {
    ShaderFilter::setInputRotation(code, index);
    reapplyPoints();
}

CentredDistortion::CentredDistortion(const std::string& fragmentShader, const char* strengthUniform)
    : DistortionFilter(fragmentShader),
      centerUniform_(uniformLocation("center")),
      radiusUniform_(uniformLocation("radius")),
      scaleUniform_(uniformLocation(strengthUniform)) {}

void CentredDistortion::setCenter(Point center) {
    center_ = center;
    uploadRotatedPoint(centerUniform_, center);
}

void CentredDistortion::setRadius(double radius) {
    radius_ = radius;
    setFloat(radiusUniform_, static_cast<float>(radius));
}

void CentredDistortion::setScale(double scale) {
    scale_ = scale;
    setFloat(scaleUniform_, static_cast<float>(scale));
}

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
