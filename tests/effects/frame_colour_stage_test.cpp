/*
 * Compares two ways of applying a colour recipe to a movie frame: the GPU filters on RGBA, and
 * FrameColourChain working directly on 4:2:0 planes. Each test picture is decoded once into both
 * formats. The GPU result is converted to 4:2:0, and the difference is then measured over all
 * three planes. The decoded frames are shared by the whole suite and only read by the tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "effects/effect_recipes.h"
#include "effects/effects_manager.h"
#include "effects/frame_colour_lookup.h"
#include "effects/frame_colour_stage.h"
#include "gpu/filters/blend_filters.h"
#include "gpu/filters/colour_lookup_filter.h"
#include "gpu/picture_sources.h"
#include "gpu/still_render.h"
#include "media/media_encoder.h"
#include "media/media_error.h"
#include "media/movie_decoder.h"
#include "media/rgba_to_yuv.h"
#include "tests/support/face_pictures.h"
#include "tests/support/movie_fixture.h"
#include "tests/support/temporary_folder.h"

namespace zanvio {
namespace {

namespace fs = std::filesystem;

// A decoded frame as both paths of a clip get it: RGBA for the GPU, 4:2:0 for the CPU.
struct DecodedFrame {
    RgbaImage rgba;
    Yuv420Picture yuv;
};

// Copies row by row because the two strides may differ and a row can carry padding after its
// width. The offsets are widened before multiplying, so they do not overflow an int in a large
// plane.
void copyPlane(uint8_t* into, int intoStride, const uint8_t* from, int fromStride, int width, int height) {
    for (int y = 0; y < height; ++y) {
        std::memcpy(into + static_cast<ptrdiff_t>(y) * intoStride, from + static_cast<ptrdiff_t>(y) * fromStride,
                    static_cast<size_t>(width));
    }
}

DecodedFrame decodedFrame(const fs::path& movie, double seconds) {
    MovieDecoder decoder(movie);
    decoder.decodeFrameAt(seconds, false);
    // Both formats are taken from the same decoded frame, so later differences come from the
    // colour stages and not from the source. The planes are copied because the frame outlives the
    // local decoder.
    DecodedFrame frame{decoder.picture(), Yuv420Picture(decoder.size())};
    const Yuv420View view = decoder.picture420();
    const Yuv420Planes planes = frame.yuv.planes();
    const auto [width, height] = view.size;
    copyPlane(planes.luma, planes.lumaStride, view.luma, view.lumaStride, width, height);
    // In 4:2:0 each chroma plane has half the width and half the height of the luma plane.
    copyPlane(planes.blue, planes.blueStride, view.blue, view.blueStride, width / 2, height / 2);
    copyPlane(planes.red, planes.redStride, view.red, view.redStride, width / 2, height / 2);
    return frame;
}

// The recipe's stages as the effect graph draws them, one picture after another.
RgbaImage drawnOnGpu(const EffectRecipe& recipe, const RgbaImage& picture, double seconds) {
    RgbaImage result = picture;
    if (recipe.lookup) {
        auto lookup = std::make_shared<ColourLookupFilter>();
        StillPictureSource table(loadPicture(EffectsManager::resourcePath(recipe.lookup)));
        // The table is the filter's second input and has to be attached before the still is
        // rendered. Its source stays in scope until that rendering is done.
        attachStillPicture(table, lookup);
        result = renderStill(result, lookup, 0);
    }
    if (recipe.overlay) {
        // Overlays are expected to be chroma-key ones here; std::get throws for a recipe with
        // another blend, so such a recipe cannot be added to the list below without extending this
        // function.
        const auto& settings = std::get<ChromaKeySettings>(recipe.overlay->blend);
        auto key = std::make_shared<ChromaKeyBlendFilter>();
        key->setThreshold(settings.threshold);
        key->setSmoothing(settings.smoothing);
        key->setKeyColour(0.0, 1.0, 0.0);
        MovieDecoder movie(EffectsManager::resourcePath(std::string(recipe.overlay->movieName) + ".mov"));
        movie.decodeFrameAt(seconds, true);
        StillPictureSource overlay(movie.picture());
        attachStillPicture(overlay, key);
        result = renderStill(result, key, 0);
    }
    return result;
}

struct Difference {
    double psnr = 0.0;
    int largest = 0;
    double shareOver8 = 0.0;  // of all samples, more than 8 levels off
};

// Pools the samples of all three planes into one figure, so luma, with four times the samples of
// either chroma plane, weighs most. Both pictures must have the same size, since only the first
// one's size is used.
Difference compare(const Yuv420View& a, const Yuv420View& b) {
    double squares = 0.0;
    int64_t samples = 0, over8 = 0;
    Difference difference;
    const auto planeDifference = [&](const uint8_t* one, int oneStride, const uint8_t* other, int otherStride, int width,
                                     int height) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int d = std::abs(one[y * oneStride + x] - other[y * otherStride + x]);
                squares += d * d;
                over8 += d > 8 ? 1 : 0;
                difference.largest = std::max(difference.largest, d);
                ++samples;
            }
        }
    };
    const auto [width, height] = a.size;
    planeDifference(a.luma, a.lumaStride, b.luma, b.lumaStride, width, height);
    planeDifference(a.blue, a.blueStride, b.blue, b.blueStride, width / 2, height / 2);
    planeDifference(a.red, a.redStride, b.red, b.redStride, width / 2, height / 2);
    // Equal pictures would divide by zero, so they get a fixed 99 dB. A difference of one level in
    // every sample gives about 48.1 dB, and the 45 dB limit corresponds to a mean squared
    // difference of about 2.06.
    difference.psnr = squares == 0.0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 * static_cast<double>(samples) / squares);
    difference.shareOver8 = static_cast<double>(over8) / static_cast<double>(samples);
    return difference;
}

// The parameter is a filter number. Decoding is slow and the same for every number, so the frames
// are made once per suite and kept in static members.
class FrameColourStages : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() {
        quietMediaLibraryMessages();
        folder_ = new testing::TemporaryFolder;
        // The astronaut as one frame of a movie, so that it is decoded as a clip's frames are.
        const fs::path astronaut = folder_->path() / "astronaut.mp4";
        const RgbaImage& portrait = test::astronautPortrait();
        MediaEncoder encoder(astronaut, VideoTrackSettings{portrait.width, portrait.height, 30, 12, "veryfast"}, std::nullopt);
        encoder.writeVideoFrame(portrait);
        // The movie has to be finished before it is opened for decoding a few lines below.
        encoder.finish();
        frames_ = new std::vector<std::pair<std::string, DecodedFrame>>;
        frames_->emplace_back("demo face", decodedFrame(EffectsManager::resourcePath("demo_face.mov"), 1.0));
        frames_->emplace_back("astronaut", decodedFrame(astronaut, 0.0));
    }
    static void TearDownTestSuite() {
        delete frames_;
        delete folder_;
    }

    static testing::TemporaryFolder* folder_;
    static std::vector<std::pair<std::string, DecodedFrame>>* frames_;
};

testing::TemporaryFolder* FrameColourStages::folder_ = nullptr;
std::vector<std::pair<std::string, DecodedFrame>>* FrameColourStages::frames_ = nullptr;

// Within what cannot be seen of the GPU's picture: smooth stages at 45 dB with no sample more than
// 8 levels off; at the chroma key's edge, which is a threshold, at most 0.5 % of samples beyond 8.
TEST_P(FrameColourStages, GiveTheGpusPictureWithinWhatCannotBeSeen) {
    const EffectRecipe& recipe = *recipeForFilter(GetParam());
    // Both paths get the same moment, so an overlay movie shows the same frame to each of them.
    const double seconds = 1.3;
    for (const auto& [name, frame] : *frames_) {
        SCOPED_TRACE(name);
        const RgbaImage drawn = drawnOnGpu(recipe, frame.rgba, seconds);
        Yuv420Picture expected(frame.yuv.size());
        // The GPU's picture is brought to 4:2:0 as well, so that both results are compared in one
        // format and the halved chroma counts for both.
        convertRgbaToYuv420(drawn, expected.planes());

        auto chain = FrameColourChain::forRecipe(recipe, frame.yuv.size(), false);
        ASSERT_TRUE(chain.has_value());
        const Difference difference = compare(chain->apply(frame.yuv.view(), seconds), expected.view());
        // A key is close to a yes-or-no decision, so a tiny rounding difference can flip a sample
        // at the edge by many levels. The share of such samples is limited there instead of the
        // largest difference.
        if (recipe.overlay) {
            EXPECT_LE(difference.shareOver8, 0.005);
        } else {
            EXPECT_GE(difference.psnr, 45.0);
            EXPECT_LE(difference.largest, 8);
        }
        std::printf("[ figures  ] filter %d, %s: %.1f dB, largest %d, %.3f %% beyond 8\n", GetParam(), name.c_str(),
                    difference.psnr, difference.largest, 100.0 * difference.shareOver8);
    }
}

// Every number runs over both pictures, so the nine numbers make eighteen comparisons.
INSTANTIATE_TEST_SUITE_P(Recipes, FrameColourStages, ::testing::Values(2, 4, 5, 8, 9, 10, 12, 15, 21));

// A picture of half the expected width must be refused on construction, before any frame is
// processed.
TEST(FrameColourStage, RefusesALookupPictureOfAnotherSize) {
    EXPECT_THROW(FrameColourLookup(RgbaImage(256, 512)), MediaError);
}

}  // namespace
}  // namespace zanvio
