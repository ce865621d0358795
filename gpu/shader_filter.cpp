/*
 * Turns incoming frames into output frames by running one GL program over a quad, and skips
 * drawing work when the result would equal the input. Size, rotation and framebuffer arrive first
 * and newFrameReady then acts on them: it either passes the input frame straight to the targets or
 * goes through renderToTexture, which picks a nearest, a partial or a full linear draw. Uniform
 * setters never call GL themselves; they store values in a shared state that prepareProgram
 * uploads before a draw. Input and output frames are held only for the current frame and are
 * released once used.
 */
#include "gpu/shader_filter.h"

#include <GLES3/gl3.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "gpu/input_sampling.h"
#include "gpu/processing_queue.h"

namespace zanvio {

const char* const ShaderFilter::kDefaultVertexShader = R"(
attribute vec4 position;
attribute vec4 inputTextureCoordinate;
varying vec2 textureCoordinate;
void main() {
    gl_Position = position;
    textureCoordinate = inputTextureCoordinate.xy;
}
)";

const char* const ShaderFilter::kPassthroughFragmentShader = R"(
precision highp float;
varying highp vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
void main() {
    gl_FragColor = texture2D(inputImageTexture, textureCoordinate);
}
)";

namespace {
// Each enumerator's value is its number of floats, which uploadedValue relies on to cut the fixed
// nine-float array to length.
enum UniformKind { kFloat1 = 1, kFloat2 = 2, kMatrix3 = 9 };

constexpr int kInputTextureUnit = 2;
// Indexed by input number. The second row matters to filters with two inputs, yet the constructor
// evaluates both rows for every shader.
constexpr std::array<InputNames, 2> kInputNames = {{
    {"inputImageTexture", "textureCoordinate", "inputTextureCoordinate"},
    {"inputImageTexture2", "textureCoordinate2", "inputTextureCoordinate2"},
}};
}  // namespace

// Remembered uniform values. Owned jointly by the filter and its queued uploads, and only touched
// on the processing queue.
struct ShaderFilter::UniformState {
    struct Value {
        int kind;
        std::array<float, 9> values;
    };
    std::map<int, Value> values;
};

ShaderFilter::ShaderFilter(const std::string& fragmentShader) : ShaderFilter(kDefaultVertexShader, fragmentShader) {}

// The pass-through test compares shader text, not pointers, so an identical copy of both sources
// also counts. If the program is invalid, locations_ stays empty, every uniformLocation answers -1
// and the setters ignore their calls.
ShaderFilter::ShaderFilter(const std::string& vertexShader, const std::string& fragmentShader)
    : uniforms_(std::make_shared<UniformState>()),
      readsAtOwnCoordinate_{readsOnlyAtOwnCoordinate(vertexShader, fragmentShader, kInputNames[0]),
                            readsOnlyAtOwnCoordinate(vertexShader, fragmentShader, kInputNames[1])},
      passThrough_(vertexShader == kDefaultVertexShader && fragmentShader == kPassthroughFragmentShader) {
    ProcessingQueue::shared().runSync([&] {
        program_ = GlProgram::shared(vertexShader, fragmentShader);
        if (!program_->isValid()) {
            return;
        }
        positionAttribute_ = program_->attribute("position");
        textureCoordinateAttribute_ = program_->attribute("inputTextureCoordinate");
        inputTextureUniform_ = program_->uniform("inputImageTexture");
        for (const std::string& name : program_->activeUniformNames()) {
            locations_[name] = program_->uniform(name.c_str());
        }
    });
}

ShaderFilter::~ShaderFilter() = default;

bool ShaderFilter::isValid() const {
    return program_ && program_->isValid();
}

int ShaderFilter::uniformLocation(const char* name) const {
    const auto found = locations_.find(name);
    return found == locations_.end() ? -1 : found->second;
}

// The floats are copied into the value before queuing, because callers pass pointers to locals
// that are gone when the task runs. Capturing the shared state instead of `this` lets a queued
// task outlive the filter. The count must not exceed nine, the size of the array.
void ShaderFilter::queueUpload(int location, int kind, const float* values, int count) {
    if (location < 0) {
        return;
    }
    UniformState::Value value{kind, {}};
    std::memcpy(value.values.data(), values, sizeof(float) * static_cast<size_t>(count));
    ProcessingQueue::shared().runAsync([state = uniforms_, location, value] { state->values[location] = value; });
}

void ShaderFilter::setFloat(int location, float value) {
    queueUpload(location, kFloat1, &value, 1);
}

void ShaderFilter::setPoint(int location, Point point) {
    const float values[2] = {static_cast<float>(point.x), static_cast<float>(point.y)};
    queueUpload(location, kFloat2, values, 2);
}

void ShaderFilter::setSize(int location, SizeF size) {
    const float values[2] = {static_cast<float>(size.width), static_cast<float>(size.height)};
    queueUpload(location, kFloat2, values, 2);
}

void ShaderFilter::setMatrix3(int location, const Matrix3& matrix) {
    queueUpload(location, kMatrix3, matrix.values.data(), 9);
}

std::vector<float> ShaderFilter::uploadedValue(int location) const {
    std::vector<float> result;
    ProcessingQueue::shared().runSync([&] {
        const auto found = uniforms_->values.find(location);
        if (found != uniforms_->values.end()) {
            result.assign(found->second.values.begin(), found->second.values.begin() + found->second.kind);
        }
    });
    return result;
}

// glUniform calls write to the program in use, so this must follow program_->use(). Matrices are
// sent untransposed, which makes GL read the nine floats column by column.
void ShaderFilter::applyUniforms() {
    for (const auto& [location, value] : uniforms_->values) {
        switch (value.kind) {
            case kFloat1: glUniform1f(location, value.values[0]); break;
            case kFloat2: glUniform2f(location, value.values[0], value.values[1]); break;
            case kMatrix3: glUniformMatrix3fv(location, 1, GL_FALSE, value.values.data()); break;
            default: break;
        }
    }
}

// Takes effect at the next frame; an empty size returns the filter to the size derived from its
// input.
void ShaderFilter::forceProcessingAtSize(ImageSize size) {
    ProcessingQueue::shared().runSync([&] { forcedSize_ = size; });
}

// A forced size is taken as it stands, without swapping. Otherwise a 640x480 input with code 1
// gives a 480x640 output.
ImageSize ShaderFilter::outputFrameSize() const {
    if (!forcedSize_.empty()) {
        return forcedSize_;
    }
    return rotationSwapsWidthAndHeight(inputRotation_) ? ImageSize{inputSize_.height, inputSize_.width} : inputSize_;
}

void ShaderFilter::setBackgroundColor(float red, float green, float blue, float alpha) {
    background_ = {red, green, blue, alpha};
}

void ShaderFilter::setInputSize(ImageSize size, int /*index*/) {
    inputSize_ = size;
}

void ShaderFilter::setInputFramebuffer(FramebufferPtr framebuffer, int /*index*/) {
    inputFramebuffer_ = std::move(framebuffer);
}

void ShaderFilter::setInputRotation(int code, int /*index*/) {
    inputRotation_ = code;
}

const QuadCoordinates& ShaderFilter::textureCoordinatesFor(int code) const {
    return textureCoordinatesForRotation(code);
}

void ShaderFilter::setupFilterForSize(ImageSize /*outputSize*/) {}

bool ShaderFilter::copiesInput() const {
    return passThrough_;
}

// No value means any pixel may change and leads to a full draw. That differs from an empty
// rectangle, which means nothing changes and the copy alone suffices.
std::optional<PixelRect> ShaderFilter::changedPixels(const SampledInput& /*input*/, const float* /*quad*/,
                                                     ImageSize /*outputSize*/) const {
    return std::nullopt;
}

bool ShaderFilter::readsLandOnTexels() const {
    return readsInputAtOwnCoordinate(0);
}

// An index other than 0 or 1 answers false, which leads to linear reads instead of an out-of-range
// access.
bool ShaderFilter::readsInputAtOwnCoordinate(int index) const {
    return index >= 0 && index < static_cast<int>(readsAtOwnCoordinate_.size()) &&
           readsAtOwnCoordinate_[static_cast<size_t>(index)];
}

// Passing the input on is right only if a draw would reproduce it exactly, so the rotation must be
// 0, the shader must copy, and the output size must let pixels meet texels. A forced size that
// breaks the last condition brings back the draw.
bool ShaderFilter::handsInputOn() const {
    if (!inputFramebuffer_ || !isValid() || inputRotation_ != kNoRotation || !copiesInput()) {
        return false;
    }
    const SampledInput input{true, inputFramebuffer_->size(), inputRotation_, textureCoordinatesFor(inputRotation_).data()};
    return nearestSamplingIsExact(input, kFullFrameQuad.data(), outputFrameSize());
}

void ShaderFilter::newFrameReady(MediaTime time, int /*index*/) {
    if (handsInputOn()) {
        outputFramebuffer_ = std::move(inputFramebuffer_);
    } else {
        renderToTexture(kFullFrameQuad.data(), textureCoordinatesFor(inputRotation_).data(), 4, DrawMode::triangleStrip);
    }
    informTargetsAboutNewFrame(time);
}

// Needs a valid program and an input frame, both of which renderToTexture checks first. It leaves
// unit 2 active.
void ShaderFilter::prepareProgram() {
    program_->use();
    glActiveTexture(GL_TEXTURE0 + kInputTextureUnit);
    glBindTexture(GL_TEXTURE_2D, inputFramebuffer_->texture());
    glUniform1i(inputTextureUniform_, kInputTextureUnit);
    applyUniforms();
}

void ShaderFilter::renderToTexture(const float* positions, const float* textureCoordinates, int vertexCount,
                                   DrawMode mode) {
    if (!inputFramebuffer_ || !isValid()) {
        // Dropping the output too makes the following informTargetsAboutNewFrame send nothing, so
        // targets don't receive an earlier frame again.
        inputFramebuffer_.reset();
        outputFramebuffer_.reset();
        return;
    }
    const ImageSize size = outputFrameSize();
    // Size-dependent uniforms are renewed only when the size differs from the last one drawn. A
    // subclass whose uniforms depend on anything else must upload them itself when that changes.
    if (size != preparedSize_) {
        preparedSize_ = size;
        setupFilterForSize(size);
    }
    outputFramebuffer_ = FramebufferCache::shared().fetch(size);
    outputFramebuffer_->activate();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    prepareProgram();
    // Either answer is enough here: reads that land on texels, or a shader whose result equals its
    // input, lose nothing by nearest sampling.
    const SampledInput input{readsLandOnTexels() || copiesInput(), inputFramebuffer_->size(), inputRotation_,
                             textureCoordinates};
    // The shortcuts reason about a full quad with four corners, so meshes are cleared and drawn
    // with linear reads. changedPixels is asked only when nearest sampling isn't already exact for
    // the whole frame.
    const bool quad = mode == DrawMode::triangleStrip && vertexCount == 4;
    const bool nearest = quad && nearestSamplingIsExact(input, positions, size);
    const auto changed = quad && !nearest ? changedPixels(input, positions, size) : std::nullopt;
    if (changed) {
        drawChangedPart(*changed, positions, textureCoordinates);
    } else {
        // The background stays visible where the geometry covers no pixel, as with a mesh smaller
        // than the frame. The partial path needs no clear because its copy fills the whole output.
        glClearColor(background_[0], background_[1], background_[2], background_[3]);
        glClear(GL_COLOR_BUFFER_BIT);
        sampleNearestAtUnit(kInputTextureUnit, nearest);
        drawArrays(positions, textureCoordinates, vertexCount, mode);
        sampleNearestAtUnit(kInputTextureUnit, false);
    }
    inputFramebuffer_.reset();
}

// Works in two layers: first the whole frame as a copy of the input, then the changed rectangle
// drawn over it with linear reads. The program and uniforms must already be prepared, since both
// draws use them.
void ShaderFilter::drawChangedPart(const PixelRect& changed, const float* positions, const float* textureCoordinates) {
    // Unturned, the copy is a plain one; turned, it is a draw that reads nearest, exact where
    // pixels land on texels and on llvmpipe about a tenth of the cost of linear reads.
    if (inputRotation_ == kNoRotation) {
        inputFramebuffer_->copyInto(*outputFramebuffer_);
    } else {
        sampleNearestAtUnit(kInputTextureUnit, true);
        drawArrays(positions, textureCoordinates, 4, DrawMode::triangleStrip);
        sampleNearestAtUnit(kInputTextureUnit, false);
    }
    // An empty rectangle leaves just the copy. The scissor test has to be switched off afterwards
    // because it also limits glClear, so a later frame would be cleared only inside this
    // rectangle.
    if (changed.width > 0 && changed.height > 0) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(changed.x, changed.y, changed.width, changed.height);
        drawArrays(positions, textureCoordinates, 4, DrawMode::triangleStrip);
        glDisable(GL_SCISSOR_TEST);
    }
}

void ShaderFilter::drawArrays(const float* positions, const float* textureCoordinates, int vertexCount, DrawMode mode) {
    // With no buffer bound, the attribute pointers are addresses in client memory; with one bound,
    // GL would take them as offsets into it. The tables must therefore stay alive until
    // glDrawArrays returns.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(static_cast<GLuint>(positionAttribute_));
    glVertexAttribPointer(static_cast<GLuint>(positionAttribute_), 2, GL_FLOAT, GL_FALSE, 0, positions);
    // A program that finds its input by other means (the fragment's position) has no coordinates.
    if (textureCoordinateAttribute_ >= 0) {
        glEnableVertexAttribArray(static_cast<GLuint>(textureCoordinateAttribute_));
        glVertexAttribPointer(static_cast<GLuint>(textureCoordinateAttribute_), 2, GL_FLOAT, GL_FALSE, 0,
                              textureCoordinates);
    }
    glDrawArrays(mode == DrawMode::triangles ? GL_TRIANGLES : GL_TRIANGLE_STRIP, 0, vertexCount);
}

// The reference is dropped after sending, so this filter doesn't keep the frame between renders.
// Without an output, as after a failed render, targets hear nothing.
void ShaderFilter::informTargetsAboutNewFrame(MediaTime time) {
    if (!outputFramebuffer_) {
        return;
    }
    sendFrame(outputFramebuffer_, time);
    outputFramebuffer_.reset();
}

}  // namespace zanvio
