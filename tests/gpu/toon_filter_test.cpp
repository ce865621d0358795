#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gpu/filter_group.h"
#include "gpu/filters/neighbour_sampling_filter.h"
#include "gpu/filters/toon_filter.h"
#include "gpu/rotation.h"
#include "gpu/still_render.h"
#include "tests/support/face_pictures.h"

namespace zanvio {
namespace {

// The toon pass that once followed the blur: the blurred texel and its eight neighbours.
constexpr const char* kToonPassMain = R"(
uniform highp float threshold;
uniform highp float quantizationLevels;
void main() {
    vec4 colour = neighbour(0, 0);
    float magnitude = length(redGradient());
    vec3 posterised = floor(colour.rgb * quantizationLevels + 0.5) / quantizationLevels;
    fragmentColour = vec4(posterised * (1.0 - step(threshold, magnitude)), colour.a);
}
)";

struct Settings {
    double radius;
    double threshold;
    double levels;
};

// The blur's two passes and the toon pass, each storing its frame.
std::shared_ptr<ImageFilter> threePassToon(const Settings& settings) {
    auto blur = std::make_shared<GaussianBlurFilter>(0.5);
    blur->setBlurRadiusInPixels(settings.radius);
    auto toon = std::make_shared<NeighbourSamplingFilter>(
        std::string(NeighbourSamplingFilter::kTexelFragmentPrelude) + NeighbourSamplingFilter::kRedGradient + kToonPassMain,
        NeighbourSamplingFilter::Reads::wholeTexels);
    toon->setFloat(toon->uniformLocation("threshold"), static_cast<float>(settings.threshold));
    toon->setFloat(toon->uniformLocation("quantizationLevels"), static_cast<float>(settings.levels));
    auto group = std::make_shared<FilterGroup>();
    group->addFilter(blur);
    group->addFilter(toon);
    blur->addTarget(toon);
    group->setInitialFilters({blur});
    group->setTerminalFilter(toon);
    return group;
}

std::shared_ptr<ImageFilter> smoothToon(const Settings& settings) {
    auto toon = std::make_shared<SmoothToonFilter>();
    toon->setBlurRadiusInPixels(settings.radius);
    toon->setThreshold(settings.threshold);
    toon->setQuantizationLevels(settings.levels);
    return toon;
}

// On a photograph full of texels near a posterisation step or the edge threshold, where blurred
// texels a level off everywhere show in about one pixel in a hundred: the few texels llvmpipe's
// two programs round apart move under a pixel in a thousand.
TEST(SmoothToon, DrawsWhatTheBlurFollowedByAToonPassDraws) {
    const Settings cases[] = {{0.5, 0.2, 10.0}, {0.5, 0.1, 4.0}, {2.0, 0.3, 10.0}};
    for (const int rotation : {kNoRotation, kRotateRightFlipVertical}) {
        for (const Settings& settings : cases) {
            const RgbaImage expected = renderStill(test::astronautPortrait(), threePassToon(settings), rotation);
            const RgbaImage output = renderStill(test::astronautPortrait(), smoothToon(settings), rotation);
            ASSERT_EQ(output.width, expected.width);
            ASSERT_EQ(output.height, expected.height);
            int different = 0;
            for (size_t n = 0; n < output.pixels.size(); n += 4) {
                for (size_t channel = 0; channel < 4; ++channel) {
                    if (std::abs(output.pixels[n + channel] - expected.pixels[n + channel]) > 8) {
                        ++different;
                        break;
                    }
                }
            }
            EXPECT_LE(different, output.width * output.height / 500)
                << "rotation " << rotation << ", radius " << settings.radius << ", threshold " << settings.threshold;
        }
    }
}

}  // namespace
}  // namespace zanvio
