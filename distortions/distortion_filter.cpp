#include "distortions/distortion_filter.h"

namespace zanvio {

void DistortionFilter::setInputRotation(int code, int index) {
    ShaderFilter::setInputRotation(code, index);
    reapplyPoints();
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
