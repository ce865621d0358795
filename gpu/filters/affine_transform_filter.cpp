/*
 * Draws the input on a quad whose corners the vertex shader moves by an affine matrix, while the
 * texture coordinates stay as they are, so the picture travels with the quad. The matrix changes
 * when a transform is set, the aspect ratio when the output size is set up. Until then the ratio
 * is 1, as for a square frame.
 */
#include "gpu/filters/affine_transform_filter.h"

namespace zanvio {
namespace {

// The quad's corners move through the transform; y is taken into square units and back.
constexpr const char* kTransformVertexShader = R"(
attribute vec4 position;
attribute vec4 inputTextureCoordinate;
uniform mat3 transformMatrix;
uniform float heightOverWidth;
varying vec2 textureCoordinate;
void main() {
    vec2 square = vec2(position.x, position.y * heightOverWidth);
    vec2 moved = (transformMatrix * vec3(square, 1.0)).xy;
    gl_Position = vec4(moved.x, moved.y / heightOverWidth, 0.0, 1.0);
    textureCoordinate = inputTextureCoordinate.xy;
}
)";

}  // namespace

AffineTransformFilter::AffineTransformFilter()
    : ShaderFilter(kTransformVertexShader, kPassthroughFragmentShader),
      transformUniform_(uniformLocation("transformMatrix")),
      aspectUniform_(uniformLocation("heightOverWidth")) {
    setFloat(aspectUniform_, 1.0f);
    setAffineTransform({});
}

void AffineTransformFilter::setAffineTransform(const AffineTransform& t) {
    transform_ = t;
    // Column-major, as GL reads an untransposed upload.
    Matrix3 matrix;
    // Each row of this list is one matrix column: (a, c, 0) multiplies x, which gives x' = a x + b
    // y + tx.
    matrix.values = {static_cast<float>(t.a),  static_cast<float>(t.c),  0.0f,
                     static_cast<float>(t.b),  static_cast<float>(t.d),  0.0f,
                     static_cast<float>(t.tx), static_cast<float>(t.ty), 1.0f};
    setMatrix3(transformUniform_, matrix);
}

void AffineTransformFilter::setupFilterForSize(ImageSize outputSize) {
    // At 1920x1080 the ratio is 0.5625: the point (0, 1) becomes (0, 0.5625) in square units, and
    // a quarter turn puts it 0.5625 from the centre along x.
    setFloat(aspectUniform_, static_cast<float>(outputSize.height) / static_cast<float>(outputSize.width));
}

}  // namespace zanvio
