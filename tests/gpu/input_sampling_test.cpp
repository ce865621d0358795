/*
 * Checks when a filter's input can be sampled at nearest texels, and when a stage that would
 * merely copy its input passes the same framebuffer on instead of drawing. The first two tests
 * call the predicates directly: one inspects shader source, the other compares sizes, rotation,
 * texture corners and quad. The remaining tests run real filters, with CopyRig recording the frame
 * before and after the filter so that the two pointers can be compared. Readback through the sink
 * or renderStill then confirms the pixels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gpu/filters/brightness_filter.h"
#include "gpu/input_sampling.h"
#include "gpu/picture_sources.h"
#include "gpu/processing_queue.h"
#include "gpu/shader_filter.h"
#include "gpu/still_render.h"
#include "gpu/two_input_filter.h"
#include "tests/support/gpu_reference.h"

namespace zanvio {
namespace {

// Each set of names gives the sampler, the varying it is expected to be read at, and the vertex
// attribute that varying is copied from.
constexpr InputNames kBase{"inputImageTexture", "textureCoordinate", "inputTextureCoordinate"};
constexpr InputNames kOverlay{"inputImageTexture2", "textureCoordinate2", "inputTextureCoordinate2"};

// Wraps a main body in declarations for both inputs, so the cases differ in how they read and not
// in what they declare. The helper at() takes a sampler as an argument, which lets a case read a
// texture without naming it in the texture2D call.
std::string fragment(const std::string& body) {
    return "uniform sampler2D inputImageTexture;\nuniform sampler2D inputImageTexture2;\n"
           "varying highp vec2 textureCoordinate;\nvarying highp vec2 textureCoordinate2;\n"
           "vec4 at(sampler2D s, vec2 p) { return texture2D(s, p); }\nvoid main() {\n" +
           body + "\n}\n";
}

TEST(InputSampling, OnlyPlainReadsAtTheHandedOnCoordinateCountAsOwnCoordinate) {
    // The fragment side of this case is a plain read. The 0.01 added here is what moves the
    // sample, so the vertex source has to be examined as well.
    const std::string shiftedVertex = R"(
attribute vec4 position;
attribute vec4 inputTextureCoordinate;
varying vec2 textureCoordinate;
void main() {
    gl_Position = position;
    textureCoordinate = inputTextureCoordinate.xy + vec2(0.01);
})";
    // The coordinate is copied unchanged, but the positions grow by 1.5, so a given output pixel
    // receives a different interpolated coordinate than with the full quad.
    const std::string zoomedVertex = R"(
attribute vec4 position;
attribute vec4 inputTextureCoordinate;
varying vec2 textureCoordinate;
void main() {
    gl_Position = vec4(position.xy * 1.5, 0.0, 1.0);
    textureCoordinate = inputTextureCoordinate.xy;
})";
    // A case is expected to hold when the named input is read at least once and each read uses its
    // own unmodified varying. Reads that are shifted, passed through a function or made at the
    // other input's varying give false, as does a sampler that is declared but not read.
    const struct {
        const char* name;
        std::string vertex;
        std::string fragment;
        InputNames input;
        bool expected;
    } cases[] = {
        {"plain read", TwoInputFilter::kVertexShader, fragment("gl_FragColor = texture2D(inputImageTexture, textureCoordinate);"), kBase,
         true},
        {"GLSL 3 read", TwoInputFilter::kVertexShader, fragment("gl_FragColor = texture(inputImageTexture , textureCoordinate );"),
         kBase, true},
        {"read at an offset", TwoInputFilter::kVertexShader,
         fragment("gl_FragColor = texture2D(inputImageTexture, textureCoordinate + vec2(0.1));"), kBase, false},
        {"a second read elsewhere", TwoInputFilter::kVertexShader,
         fragment("gl_FragColor = texture2D(inputImageTexture, textureCoordinate) + "
                  "texture2D(inputImageTexture, textureCoordinate2);"),
         kBase, false},
        {"sampler handed to a function", TwoInputFilter::kVertexShader, fragment("gl_FragColor = at(inputImageTexture, textureCoordinate);"),
         kBase, false},
        {"never read", TwoInputFilter::kVertexShader, fragment("gl_FragColor = vec4(1.0);"), kBase, false},
        {"coordinate moved in the vertex shader", shiftedVertex,
         fragment("gl_FragColor = texture2D(inputImageTexture, textureCoordinate);"), kBase, false},
        {"quad moved in the vertex shader", zoomedVertex,
         fragment("gl_FragColor = texture2D(inputImageTexture, textureCoordinate);"), kBase, false},
        {"overlay read at its own coordinate", TwoInputFilter::kVertexShader,
         fragment("gl_FragColor = texture2D(inputImageTexture, textureCoordinate) * "
                  "texture2D(inputImageTexture2, textureCoordinate2);"),
         kOverlay, true},
        {"overlay read at the base's coordinate", TwoInputFilter::kVertexShader,
         fragment("gl_FragColor = texture2D(inputImageTexture2, textureCoordinate);"), kOverlay, false},
    };
    for (const auto& example : cases) {
        EXPECT_EQ(readsOnlyAtOwnCoordinate(example.vertex, example.fragment, example.input), example.expected)
            << example.name;
    }
}

// Nearest sampling matches when each output pixel centre falls on an input texel centre. Halving
// 40x30 to 20x15 breaks this: the first output centre is 0.5 / 20 = 0.025 across, which is 0.025 *
// 40 = 1.0 in input texels, the edge between texels 0 and 1.
TEST(InputSampling, NearestIsExactOnlyWhereOutputCentresLandOnInputCentres) {
    const ImageSize size{40, 30};
    // The output size a quarter turn needs for a 40x30 input; leaving it at 40x30 would stretch 30
    // texels over 40 pixels.
    const ImageSize turned{30, 40};
    // Texture x starts at 0.1 instead of 0, so 36 of the 40 input texels would be spread over the
    // full output width.
    const QuadCoordinates cropped = {0.1f, 0.0f, 1.0f, 0.0f, 0.1f, 1.0f, 1.0f, 1.0f};
    // Covers one quarter of clip space, so the whole input would be squeezed into 20x15 pixels
    // although the output size equals the input size.
    const QuadCoordinates halfQuad = {-1.0f, -1.0f, 0.0f, -1.0f, -1.0f, 0.0f, 0.0f, 0.0f};
    const struct {
        const char* name;
        // Stands in for the shader check of the previous test; when it is false, matching geometry
        // is not enough.
        bool ownCoordinate;
        int rotation;
        // Given separately from the rotation code so that a case can make the two disagree, as the
        // 180 degree case with unrotated corners does.
        const float* corners;
        const float* quad;
        ImageSize output;
        bool expected;
    } cases[] = {
        {"same size", true, kNoRotation, textureCoordinatesForRotation(kNoRotation).data(), kFullFrameQuad.data(), size, true},
        {"quarter turn", true, kRotateRight, textureCoordinatesForRotation(kRotateRight).data(), kFullFrameQuad.data(),
         turned, true},
        {"flip", true, kFlipVertical, textureCoordinatesForRotation(kFlipVertical).data(), kFullFrameQuad.data(), size,
         true},
        {"read elsewhere", false, kNoRotation, textureCoordinatesForRotation(kNoRotation).data(), kFullFrameQuad.data(),
         size, false},
        {"scaled", true, kNoRotation, textureCoordinatesForRotation(kNoRotation).data(), kFullFrameQuad.data(),
         ImageSize{20, 15}, false},
        {"turned but not swapped", true, kRotateLeft, textureCoordinatesForRotation(kRotateLeft).data(),
         kFullFrameQuad.data(), size, false},
        {"cropped corners", true, kNoRotation, cropped.data(), kFullFrameQuad.data(), size, false},
        {"corners of another rotation", true, kRotate180, textureCoordinatesForRotation(kNoRotation).data(),
         kFullFrameQuad.data(), size, false},
        {"quad short of the frame", true, kNoRotation, textureCoordinatesForRotation(kNoRotation).data(), halfQuad.data(),
         size, false},
    };
    for (const auto& example : cases) {
        const SampledInput input{example.ownCoordinate, size, example.rotation, example.corners};
        EXPECT_EQ(nearestSamplingIsExact(input, example.quad, example.output), example.expected) << example.name;
    }
}

// Remembers the frames it is handed.
class FrameRecorder : public FrameTarget {
public:
    void setInputSize(ImageSize /*size*/, int /*index*/) override {}
    void setInputRotation(int /*code*/, int /*index*/) override {}
    // Keeps the pointer itself, not a copy of the pixels, because the tests ask whether two
    // targets were given the same framebuffer.
    void setInputFramebuffer(FramebufferPtr framebuffer, int /*index*/) override { frames.push_back(std::move(framebuffer)); }
    void newFrameReady(MediaTime /*time*/, int /*index*/) override {}

    std::vector<FramebufferPtr> frames;
};

// The camera's frame and the frame a filter hands on, per frame sent, with the picture read back.
struct CopyRig {
    std::shared_ptr<RawFrameSource> camera = std::make_shared<RawFrameSource>();
    std::shared_ptr<FrameRecorder> sent = std::make_shared<FrameRecorder>();
    std::shared_ptr<FrameRecorder> handedOn = std::make_shared<FrameRecorder>();
    std::shared_ptr<ReadbackSink> sink = std::make_shared<ReadbackSink>();
    RgbaImage picture = testing::smoothPattern(24, 16);

    // The camera feeds both the first recorder and the filter, and the filter feeds the second
    // recorder and the sink. One processFrame call therefore leaves a frame on each side of the
    // filter to compare.
    explicit CopyRig(const std::shared_ptr<ImageFilter>& filter) {
        camera->addTarget(sent);
        camera->addTarget(filter);
        filter->addTarget(handedOn);
        filter->addTarget(sink);
    }
    // Whether the filter handed on the camera's own frame.
    bool sendHandsOn(int rotation = kNoRotation) {
        // Set on each call, so a rotation used by one call does not carry over into the next.
        camera->setOutputRotation(rotation);
        camera->processFrame(picture.pixels.data(), {picture.width, picture.height}, MediaTime{0, 30});
        bool same = false;
        // The comparison runs on the processing queue and runSync waits for it, so the result is
        // set before it is returned. Clearing both lists drops the recorders' references and
        // leaves them empty for the next frame.
        ProcessingQueue::shared().runSync([&] {
            same = sent->frames.back() == handedOn->frames.back();
            sent->frames.clear();
            handedOn->frames.clear();
        });
        return same;
    }
};

TEST(InputSampling, ACopyingStageHandsOnItsInputAndDrawsWhileItsValueChangesThePicture) {
    // One filter goes through all the steps below, so they also show that the choice between
    // handing on and drawing is made anew for each frame.
    auto brightness = std::make_shared<BrightnessFilter>();
    CopyRig rig(brightness);
    EXPECT_TRUE(rig.sendHandsOn());
    EXPECT_EQ(rig.sink->lastFrame().pixels, rig.picture.pixels);

    // A nonzero brightness changes the pixels, so the input can no longer stand for the output.
    brightness->setBrightness(0.25);
    EXPECT_FALSE(rig.sendHandsOn());
    EXPECT_NE(rig.sink->lastFrame().pixels, rig.picture.pixels);

    // Back at the neutral value the filter hands frames on again, even after having drawn.
    brightness->setBrightness(0.0);
    EXPECT_TRUE(rig.sendHandsOn());
    EXPECT_FALSE(rig.sendHandsOn(kRotateRight)) << "a turned frame is drawn";
    // The 24x16 picture comes out 16 wide after the quarter turn.
    EXPECT_EQ(rig.sink->lastFrame().width, rig.picture.height);

    // Brightness is still 0 and the next frame is sent unrotated, so the forced size of 12x8
    // against 24x16 is the one reason left to draw.
    brightness->forceProcessingAtSize({12, 8});
    EXPECT_FALSE(rig.sendHandsOn()) << "a scaled frame is drawn";
    EXPECT_EQ(rig.sink->lastFrame().width, 12);
}

// Compares bytes without a tolerance, which suits a path that should not recompute colours. The
// odd size of 31x17 also exercises rows whose length is not a round number.
TEST(InputSampling, AStillHandedOnByACopyingStageReadsBackExactly) {
    const RgbaImage picture = testing::smoothPattern(31, 17);
    EXPECT_EQ(renderStill(picture, std::make_shared<ShaderFilter>(), kNoRotation).pixels, picture.pixels);
    EXPECT_EQ(renderStill(picture, std::make_shared<BrightnessFilter>(), kNoRotation).pixels, picture.pixels);
}

}  // namespace
}  // namespace zanvio
