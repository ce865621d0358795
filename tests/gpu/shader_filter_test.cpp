/*
 * Exercises the basic shader filter from end to end: copying at each rotation, setting uniforms,
 * declaring them as parameters, and failing to compile. Uniform values are checked in two ways,
 * through uploadedValue and through the pixels of a rendered picture. The tint shader serves both
 * the direct setters and the parameter class, so the same arithmetic applies to both.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "base/log.h"
#include "gpu/filter_parameter.h"
#include "gpu/picture_sources.h"
#include "gpu/processing_queue.h"
#include "gpu/shader_filter.h"
#include "gpu/still_render.h"
#include "tests/support/gpu_reference.h"

namespace zanvio {
namespace {

// Multiplies the colour by a matrix and then by amount, leaving alpha alone. Its float, vec2 and
// mat3 uniforms let one shader cover three kinds of setter.
constexpr const char* kTintShader = R"(
precision highp float;
varying highp vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform highp float amount;
uniform highp vec2 offset;
uniform mat3 colourMatrix;
void main() {
    vec4 colour = texture2D(inputImageTexture, textureCoordinate + offset);
    gl_FragColor = vec4(colourMatrix * colour.rgb * amount, colour.a);
}
)";

TEST(PipelineShaderFilter, PassThroughCopiesEveryPixelAtEveryRotation) {
    // The sides differ, so a missed swap of width and height fails at once.
    const RgbaImage input = testing::smoothPattern(37, 53);
    for (int code = 0; code < 8; ++code) {
        const RgbaImage output = renderStill(input, std::make_shared<ShaderFilter>(), code);
        const bool swapped = rotationSwapsWidthAndHeight(code);
        ASSERT_EQ(output.width, swapped ? 53 : 37);
        ASSERT_EQ(output.height, swapped ? 37 : 53);
        for (int j = 0; j < output.height; ++j) {
            for (int i = 0; i < output.width; ++i) {
                // Maps the output pixel's centre back into the input, and the casts below pick the
                // texel containing it. With code 1, output pixel (0, 0) gives x = (1 - 0.5 / 37) *
                // 37 = 36.5 and y = 0.5, so it must equal input pixel (36, 0).
                const Point t = testing::textureCoordinateAt({(i + 0.5) / output.width, (j + 0.5) / output.height}, code);
                const int x = static_cast<int>(t.x * input.width);
                const int y = static_cast<int>(t.y * input.height);
                ASSERT_EQ(0, std::memcmp(output.pixel(i, j), input.pixel(x, y), 4)) << code << " at " << i << "," << j;
            }
        }
    }
}

TEST(PipelineShaderFilter, UniformsAreRememberedInCallOrderAndReappliedOnEveryDraw) {
    auto filter = std::make_shared<ShaderFilter>(kTintShader);
    ASSERT_TRUE(filter->isValid());
    const int amount = filter->uniformLocation("amount");
    ASSERT_GE(amount, 0);
    // A name the shader does not declare yields -1, and setting a value at -1 does nothing, so
    // callers need not check for it first.
    EXPECT_EQ(filter->uniformLocation("notDeclared"), -1);
    filter->setFloat(-1, 3.0f);  // ignored
    filter->setFloat(amount, 0.25f);
    // Replaces the 0.25 set just before; the upload and the pixels below both depend on the later
    // value.
    filter->setFloat(amount, 0.5f);
    filter->setPoint(filter->uniformLocation("offset"), {0.0, 0.0});
    Matrix3 swapRedAndBlue;
    // The matrix is symmetric, so it means the same whether its values are read by row or by
    // column.
    swapRedAndBlue.values = {0, 0, 1, 0, 1, 0, 1, 0, 0};
    filter->setMatrix3(filter->uniformLocation("colourMatrix"), swapRedAndBlue);
    EXPECT_EQ(filter->uploadedValue(amount), std::vector<float>{0.5f});

    RgbaImage input(4, 4);
    for (size_t i = 0; i < input.pixels.size(); i += 4) {
        input.pixels[i] = 200, input.pixels[i + 1] = 100, input.pixels[i + 2] = 40, input.pixels[i + 3] = 255;
    }
    // No uniform is set between the two renders, so the second one passes only if the values
    // outlast the first. Red becomes 40 * 0.5 = 20, green 50 and blue 200 * 0.5 = 100.
    for (int draw = 0; draw < 2; ++draw) {
        const RgbaImage output = renderStill(input, filter, kNoRotation);
        EXPECT_NEAR(output.pixel(1, 1)[0], 20, 1);
        EXPECT_NEAR(output.pixel(1, 1)[1], 50, 1);
        EXPECT_NEAR(output.pixel(1, 1)[2], 100, 1);
    }
}

TEST(PipelineShaderFilter, SettersFromManyThreadsAreSerialised) {
    auto filter = std::make_shared<ShaderFilter>(kTintShader);
    const int amount = filter->uniformLocation("amount");
    std::vector<std::thread> setters;
    for (int i = 0; i < 4; ++i) {
        // The index is captured by value because the loop changes it while the threads run; the
        // filter and the location are shared by reference.
        setters.emplace_back([&, i] {
            for (int j = 0; j < 100; ++j) {
                filter->setFloat(amount, static_cast<float>(i));
            }
        });
    }
    for (auto& setter : setters) {
        setter.join();
    }
    // The threads finish in no fixed order, so the value they leave is unknown. Setting 7 after
    // joining them gives a last write that can be tested.
    filter->setFloat(amount, 7.0f);
    EXPECT_EQ(filter->uploadedValue(amount), std::vector<float>{7.0f}) << "the last value set wins";
}

// A filter declaring its uniforms as parameters, one of them converted on upload.
class TintFilter : public ShaderFilter {
public:
    // The base class is constructed before the members, so the shader has been passed to it by the
    // time the parameters below receive *this and their uniform names.
    TintFilter() : ShaderFilter(kTintShader) {}

    // Affects the uploaded value alone; get() still returns the point as it was set.
    static Point halved(const ShaderFilter& /*filter*/, const Point& point) { return {point.x / 2, point.y / 2}; }

    // A third has no exact float form, so storing a float instead of the double would show in the
    // comparison.
    FilterParameter<double> amount{*this, "amount", 1.0 / 3.0};
    FilterParameter<Point> offset{*this, "offset", {0.2, 0.4}, halved};
    FilterParameter<Matrix3> colourMatrix{*this, "colourMatrix"};
    // Names a uniform the shader lacks, to show that such a parameter can be built and used.
    FilterParameter<SizeF> absent{*this, "notDeclared", {1.0, 2.0}};
};

TEST(PipelineFilterParameter, UploadsItsDefaultThenEveryValueSetKeepingTheExactOne) {
    auto filter = std::make_shared<TintFilter>();
    const auto uploaded = [&](int location) { return filter->uploadedValue(location); };
    // Nothing has been set yet, so these values can come only from the defaults. The offset (0.2,
    // 0.4) arrives halved as (0.1, 0.2), and the matrix without a given default arrives as the
    // identity.
    EXPECT_EQ(uploaded(filter->amount.location()), std::vector<float>{1.0f / 3.0f});
    EXPECT_EQ(filter->amount.get(), 1.0 / 3.0) << "the stored value keeps double precision";
    EXPECT_EQ(uploaded(filter->offset.location()), (std::vector<float>{0.1f, 0.2f})) << "uploaded converted";
    EXPECT_EQ(filter->offset.get(), (Point{0.2, 0.4})) << "stored as set";
    EXPECT_EQ(uploaded(filter->colourMatrix.location()), (std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 1}));

    filter->amount.set(0.5);
    filter->offset.set({0.0, 0.0});
    EXPECT_EQ(uploaded(filter->amount.location()), std::vector<float>{0.5f});
    EXPECT_EQ(uploaded(filter->offset.location()), (std::vector<float>{0.0f, 0.0f}));

    EXPECT_EQ(filter->absent.location(), -1);
    filter->absent.set({3.0, 4.0});
    EXPECT_EQ(filter->absent.get(), (SizeF{3.0, 4.0})) << "a parameter the shader lacks still stores";

    RgbaImage input(4, 4);
    for (size_t i = 0; i < input.pixels.size(); i += 4) {
        input.pixels[i] = 200, input.pixels[i + 1] = 100, input.pixels[i + 2] = 40, input.pixels[i + 3] = 255;
    }
    const RgbaImage output = renderStill(input, filter, kNoRotation);
    // With the identity matrix and amount 0.5 the colours are halved in place: 200, 100, 40 become
    // 100, 50, 20.
    EXPECT_NEAR(output.pixel(1, 1)[0], 100, 1);
    EXPECT_NEAR(output.pixel(1, 1)[1], 50, 1);
    EXPECT_NEAR(output.pixel(1, 1)[2], 20, 1);
}

TEST(PipelineShaderFilter, ABrokenShaderIsReportedAndDrawsNothing) {
    // Has to exist before the filter is built, since the compile message is expected during
    // construction.
    LogCapture log;
    auto broken = std::make_shared<ShaderFilter>("void main() { this is not a shader; }");
    EXPECT_FALSE(broken->isValid());
    EXPECT_TRUE(log.contains("shader compile log"));
    // A filter that failed to compile yields an empty picture, not a black one or a copy of the
    // input.
    EXPECT_TRUE(renderStill(testing::smoothPattern(4, 4), broken, kNoRotation).empty());
}

}  // namespace
}  // namespace zanvio
