/*
 * Pairs frames from two inputs and draws them together in one pass. Input 0 goes through the base
 * class, while input 1 is kept here with its own texture unit, rotation and coordinate attribute.
 * Each arrival sets a flag, and the arrival that completes the pair starts the render, which
 * resets the flags, binds the overlay, lets renderToTexture draw and then sends the result with
 * the base's time.
 */
#include "gpu/two_input_filter.h"

#include <GLES3/gl3.h>

#include "gpu/input_sampling.h"
#include "gpu/picture_sources.h"
#include "gpu/processing_queue.h"
#include "gpu/rotation.h"

namespace zanvio {

const char* const TwoInputFilter::kVertexShader = R"(
attribute vec4 position;
attribute vec4 inputTextureCoordinate;
attribute vec4 inputTextureCoordinate2;
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
void main() {
    gl_Position = position;
    textureCoordinate = inputTextureCoordinate.xy;
    textureCoordinate2 = inputTextureCoordinate2.xy;
}
)";

namespace {
// Unit 2 carries the base picture (ShaderFilter); the overlay takes the next one.
constexpr int kOverlayTextureUnit = 3;
}  // namespace

// With an invalid program both locations stay at -1, and render skips the overlay's setup.
TwoInputFilter::TwoInputFilter(const std::string& fragmentShader) : ShaderFilter(kVertexShader, fragmentShader) {
    ProcessingQueue::shared().runSync([&] {
        if (isValid()) {
            overlayTextureUniform_ = program().uniform("inputImageTexture2");
            overlayCoordinateAttribute_ = program().attribute("inputTextureCoordinate2");
        }
    });
}

void TwoInputFilter::setInputIsStill(int index) {
    ProcessingQueue::shared().runSync([&] {
        if (isInput(index)) {
            still_[static_cast<size_t>(index)] = true;
        }
    });
}

// The marking has to come before the picture is sent. Otherwise a render in between would clear
// the overlay's flag and release its frame, and a picture sent once would not come again.
void attachStillPicture(StillPictureSource& picture, const std::shared_ptr<TwoInputFilter>& filter) {
    filter->setInputIsStill(1);
    picture.addTarget(filter, 1);
    picture.processImage();
}

// The overlay's size is ignored because the output follows the base; render takes the overlay's
// dimensions from its framebuffer.
void TwoInputFilter::setInputSize(ImageSize size, int index) {
    if (index == 0) {
        ShaderFilter::setInputSize(size, index);
    }
}

void TwoInputFilter::setInputFramebuffer(FramebufferPtr framebuffer, int index) {
    if (index == 0) {
        ShaderFilter::setInputFramebuffer(std::move(framebuffer), index);
    } else if (index == 1) {
        overlayFramebuffer_ = std::move(framebuffer);
    }
}

void TwoInputFilter::setInputRotation(int code, int index) {
    if (index == 0) {
        ShaderFilter::setInputRotation(code, index);
    } else if (index == 1) {
        overlayRotation_ = code;
    }
}

// A newer frame replaces a waiting one on the same input. If base frames at times 1 and 2 arrive
// before the overlay, one render follows, using the second frame and time 2.
void TwoInputFilter::newFrameReady(MediaTime time, int index) {
    if (!isInput(index)) {
        return;
    }
    received_[static_cast<size_t>(index)] = true;
    if (index == 0) {
        baseTime_ = time;
    }
    for (int input = 0; input < kInputs; ++input) {
        if (!received_[static_cast<size_t>(input)]) {
            return;
        }
    }
    render();
}

void TwoInputFilter::render() {
    // Starting again from the still flags leaves a still input already counted: with only input 1
    // still, the next base frame renders alone.
    received_ = still_;
    // Without an overlay frame nothing can be drawn, so the waiting base frame is released and the
    // targets get nothing.
    if (!overlayFramebuffer_) {
        inputFramebuffer().reset();
        return;
    }
    if (isValid()) {
        // glUniform1i writes to the current program, so the program must be in use before the
        // sampler is set, ahead of the base class's own preparation.
        program().use();
        glActiveTexture(GL_TEXTURE0 + kOverlayTextureUnit);
        glBindTexture(GL_TEXTURE_2D, overlayFramebuffer_->texture());
        glUniform1i(overlayTextureUniform_, kOverlayTextureUnit);
        const SampledInput overlay{readsInputAtOwnCoordinate(1), overlayFramebuffer_->size(), overlayRotation_,
                                   textureCoordinatesForRotation(overlayRotation_).data()};
        sampleNearestAtUnit(kOverlayTextureUnit, nearestSamplingIsExact(overlay, kFullFrameQuad.data(), outputFrameSize()));
        // Back to the base's unit, so that a framebuffer created for the output binds there.
        glActiveTexture(GL_TEXTURE2);
    }
    // A shader that looks the overlay up by other means (a lookup table) has no such attribute.
    const bool overlayCoordinates = overlayCoordinateAttribute_ >= 0;
    // The base class sets up only its own two attributes, so the overlay's must be ready before
    // renderToTexture draws. It is disabled afterwards so that other programs' draws don't fetch
    // from this array.
    if (overlayCoordinates) {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glEnableVertexAttribArray(static_cast<GLuint>(overlayCoordinateAttribute_));
        glVertexAttribPointer(static_cast<GLuint>(overlayCoordinateAttribute_), 2, GL_FLOAT, GL_FALSE, 0,
                              textureCoordinatesForRotation(overlayRotation_).data());
    }
    renderToTexture(kFullFrameQuad.data(), textureCoordinatesFor(inputRotation()).data(), 4, DrawMode::triangleStrip);
    if (overlayCoordinates) {
        glDisableVertexAttribArray(static_cast<GLuint>(overlayCoordinateAttribute_));
    }
    sampleNearestAtUnit(kOverlayTextureUnit, false);
    // A still overlay keeps its framebuffer for later renders; a moving one is released and must
    // be delivered anew.
    if (!still_[1]) {
        overlayFramebuffer_.reset();
    }
    informTargetsAboutNewFrame(baseTime_);
}

// Input 0 is offered first. Once it is reserved the answer is 1, even if input 1 is reserved as
// well.
int TwoInputFilter::nextAvailableInputIndex() const {
    int index = 0;
    ProcessingQueue::shared().runSync([&] { index = reserved_[0] ? 1 : 0; });
    return index;
}

void TwoInputFilter::reserveInputIndex(int index) {
    if (isInput(index)) {
        reserved_[static_cast<size_t>(index)] = true;
    }
}

void TwoInputFilter::releaseInputIndex(int index) {
    if (isInput(index)) {
        reserved_[static_cast<size_t>(index)] = false;
    }
}

}  // namespace zanvio
