/*
 * Checks how EffectsManager turns a distortion and a filter number into a chain of connected
 * stages. A temporary bundle supplies the assets, and a ScopedOsEnvironment must point at it
 * before an effect is built. The parameterised test then walks the graph from the first stage to
 * the last and names what each cached picture and overlay movie feeds. The remaining tests follow
 * an effect's log lines, the pixels it renders and the end of its movie when the effect goes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/os.h"
#include "distortions/radial_warps.h"
#include "effects/effect_filter_combo.h"
#include "effects/effects_manager.h"
#include "effects/filter_glowing_edges.h"
#include "gpu/filters/blend_filters.h"
#include "gpu/filters/brightness_filter.h"
#include "gpu/filters/colour_lookup_filter.h"
#include "gpu/picture_sources.h"
#include "gpu/still_render.h"
#include "media/movie_source.h"
#include "tests/support/lookup_fixture.h"
#include "tests/support/movie_fixture.h"

namespace zanvio {
namespace {

namespace fs = std::filesystem;

// The widths act as fingerprints in the recipe table: 24 can only be a thumbnail, 20 the screen
// still and 512 a lookup.
constexpr ImageSize kThumbSize{24, 40};
constexpr ImageSize kStillSize{20, 36};

// A bundle with every file the recipes name: identity lookups, the screen still, tiny numbered
// movies (and their "_lq.mov" twins) and thumbnails, each kind with its own picture size.
class RecipeBundle {
public:
    RecipeBundle() {
        const fs::path lookup = folder_.path() / "02_lookup.png";
        writePng(testing::lookupPicture([](double r, double g, double b) { return std::array<double, 3>{r, g, b}; }), lookup);
        for (const char* name : {"04", "05", "07", "08", "09", "10", "12", "21"}) {
            fs::copy_file(lookup, folder_.path() / (std::string(name) + "_lookup.png"));
        }
        writePng(RgbaImage(kStillSize.width, kStillSize.height), folder_.path() / "07_screen.png");
        const fs::path movie = folder_.path() / "03_multiply.mov";
        testing::writeNumberedMovie(movie, 4, 10, {16, 32});
        const fs::path thumb = folder_.path() / "03_multiply_thumb.jpg";
        writeJpeg(RgbaImage(kThumbSize.width, kThumbSize.height), thumb);
        for (const std::string name : {"03_multiply", "06_hardlight", "13_screen", "14_screen", "15_chromakey", "16_screen",
                                       "17_overlay", "18_multiply", "19_difference", "20_screen", "21_chromakey"}) {
            copyOnce(movie, name + ".mov");
            copyOnce(movie, name + "_lq.mov");
            copyOnce(thumb, name + "_thumb.jpg");
        }
    }
    const fs::path& path() const { return folder_.path(); }

private:
    // copy_file throws when the destination exists. The list above contains 03_multiply, the
    // source itself, so its movie and thumbnail are skipped and only the _lq.mov twin is made.
    void copyOnce(const fs::path& from, const std::string& to) const {
        if (!fs::exists(folder_.path() / to)) {
            fs::copy_file(from, folder_.path() / to);
        }
    }
    testing::TemporaryFolder folder_;
};

class EffectGraphTest : public ::testing::Test {
protected:
    // The bundle is built once per test suite and shared by its tests, which must therefore leave
    // it unchanged. The suites using this fixture run one after another, each with a bundle of its
    // own.
    static void SetUpTestSuite() { bundle_ = new RecipeBundle(); }
    static void TearDownTestSuite() {
        delete bundle_;
        bundle_ = nullptr;
    }

    static OsEnvironment bundleEnvironment(const std::string& machine = "iPad4,1") {
        return OsEnvironment{bundle_->path() / "home", bundle_->path(), machine, 2};
    }
    static std::shared_ptr<Distortion> distortion(const std::string& className, int64_t id = 5) {
        auto record = std::make_shared<Distortion>();
        record->Id = id;
        record->className = className;
        return record;
    }
    static std::shared_ptr<FilterWrapper> filter(int64_t id) {
        auto record = std::make_shared<FilterWrapper>();
        record->Id = id;
        return record;
    }

    static RecipeBundle* bundle_;
};

RecipeBundle* EffectGraphTest::bundle_ = nullptr;

// Casts are tried in order and the first match names the stage. A null stage matches no cast and
// comes out as "other".
std::string kindOf(const FrameTarget* stage) {
    if (dynamic_cast<const BrightnessFilter*>(stage)) return "brightness";
    if (dynamic_cast<const ColourLookupFilter*>(stage)) return "lookup";
    if (dynamic_cast<const FilterGlowingEdges*>(stage)) return "glowing edges";
    if (dynamic_cast<const RadialWarp*>(stage)) return "distortion";
    // The chroma key comes before the general blend, so its two settings stay in the name even if
    // it is also a BlendFilter. Two decimals keep float noise out of the comparison: 0.4 reads
    // 0.40.
    if (const auto* chroma = dynamic_cast<const ChromaKeyBlendFilter*>(stage)) {
        return formatString("chroma key %.2f/%.2f", chroma->threshold(), chroma->smoothing());
    }
    if (const auto* blend = dynamic_cast<const BlendFilter*>(stage)) {
        switch (blend->mode()) {
            case BlendMode::Screen: return "screen";
            case BlendMode::Multiply: return "multiply";
            case BlendMode::HardLight: return "hard light";
            case BlendMode::Overlay: return "overlay";
            case BlendMode::Difference: return "difference";
        }
    }
    return "other";
}

// The target of a source's single connection, which must be at input 1.
std::string fedAtInputOne(const FrameSource& source) {
    const auto connections = source.connections();
    // The size is tested first, so front() is never called on an empty list. A wrong connection
    // becomes a text that can't match a stage name, so the mismatch shows in the caller's
    // comparison.
    if (connections.size() != 1 || connections.front().index != 1) {
        return "not connected at input 1 alone";
    }
    return kindOf(connections.front().target.get());
}

// One row of expectations. filter, thumb, crop and machine are inputs to the build; stages, stills
// and movie are what must come out. The defaults keep rows short, and a null movie means that the
// effect must have no overlay.
struct RecipeCase {
    int64_t filter;
    bool thumb;
    std::vector<std::string> stages;  // after the distortion
    std::vector<std::string> stills;  // what each cached picture feeds, and its width
    const char* movie;                // the overlay's file
    bool crop = false;
    const char* machine = "iPad4,1";
};

// GoogleTest finds this by argument type, so it has to be in the namespace of RecipeCase; without
// it a failing row would be printed as raw bytes.
void PrintTo(const RecipeCase& recipe, std::ostream* out) {
    *out << "filter " << recipe.filter << (recipe.thumb ? " thumbnail" : " normal") << " on " << recipe.machine;
}

// Filters -4, 0, 1 and 22 give only a brightness stage. For a filter with a movie, the thumbnail
// row expects a picture instead, so 15 yields "chroma key 0.40/0.12 24": the stage name, then the
// thumbnail's width. Filter 7 uses the same two stills in both forms.
const RecipeCase kRecipes[] = {
    {0, false, {"brightness"}, {}, nullptr},
    {1, false, {"brightness"}, {}, nullptr},
    {22, false, {"brightness"}, {}, nullptr},
    {-4, true, {"brightness"}, {}, nullptr},
    {2, false, {"lookup"}, {"lookup 512"}, nullptr},
    {12, true, {"lookup"}, {"lookup 512"}, nullptr},
    {3, false, {"multiply"}, {}, "03_multiply.mov"},
    {3, true, {"multiply"}, {"multiply 24"}, nullptr},
    {6, false, {"hard light"}, {}, "06_hardlight.mov"},
    {7, false, {"lookup", "screen"}, {"lookup 512", "screen 20"}, nullptr},
    {7, true, {"lookup", "screen"}, {"lookup 512", "screen 20"}, nullptr},
    {11, false, {"glowing edges"}, {}, nullptr},
    {13, false, {"screen"}, {}, "13_screen.mov", true},
    {14, true, {"screen"}, {"screen 24"}, nullptr, true},
    {15, false, {"chroma key 0.40/0.12"}, {}, "15_chromakey.mov"},
    {15, false, {"chroma key 0.40/0.12"}, {}, "15_chromakey_lq.mov", false, "iPhone4,1"},
    {15, true, {"chroma key 0.40/0.12"}, {"chroma key 0.40/0.12 24"}, nullptr},
    {16, false, {"screen"}, {}, "16_screen.mov"},
    {17, false, {"overlay"}, {}, "17_overlay.mov"},
    {18, false, {"multiply"}, {}, "18_multiply.mov"},
    {19, false, {"difference"}, {}, "19_difference.mov"},
    {20, false, {"screen"}, {}, "20_screen_lq.mov", true, "iPod5,1"},
    {21, false, {"lookup", "chroma key 0.50/0.20"}, {"lookup 512"}, "21_chromakey.mov", true},
    {21, true, {"lookup", "chroma key 0.50/0.20"}, {"lookup 512", "chroma key 0.50/0.20 24"}, nullptr},
};

class EffectGraphRecipe : public EffectGraphTest, public ::testing::WithParamInterface<RecipeCase> {};

TEST_P(EffectGraphRecipe, BuildsTheStagesOfItsFilterNumber) {
    const RecipeCase& expected = GetParam();
    // Declared before the effect, the environment is also destroyed after it, so building and
    // teardown both see the test bundle.
    ScopedOsEnvironment environment(bundleEnvironment(expected.machine));
    const auto effect = EffectsManager::effectWithDistortion(distortion("MugBigNoseEffect"), filter(expected.filter),
                                                             expected.crop, expected.thumb);

    // The distortion, then the colour stages, each feeding the next at input 0.
    const auto& members = effect->filters();
    ASSERT_EQ(members.size(), expected.stages.size() + 1);
    EXPECT_EQ(kindOf(members[0].get()), "distortion");
    std::vector<std::string> stages;
    for (size_t i = 1; i < members.size(); ++i) {
        stages.push_back(kindOf(members[i].get()));
        const auto connections = members[i - 1]->connections();
        ASSERT_EQ(connections.size(), 1u);
        EXPECT_EQ(connections.front().target, members[i]);
        EXPECT_EQ(connections.front().index, 0);
    }
    EXPECT_EQ(stages, expected.stages);
    EXPECT_EQ(effect->initialFilters(), std::vector{members.front()});
    EXPECT_EQ(effect->terminalFilter(), members.back());

    std::vector<std::string> stills;
    for (const auto& picture : effect->cachedTextures()) {
        stills.push_back(fedAtInputOne(*picture) + " " + std::to_string(picture->size().width));
    }
    EXPECT_EQ(stills, expected.stills);

    const auto& movie = effect->videoOverlay();
    if (!expected.movie) {
        EXPECT_EQ(movie, nullptr);
        return;
    }
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->url(), bundle_->path() / expected.movie);
    // The movie joins at the last stage; for filter 21 that is the chroma key and not the lookup.
    EXPECT_EQ(fedAtInputOne(*movie), expected.stages.back());
    EXPECT_TRUE(movie->isProcessing());
    EXPECT_TRUE(movie->loops());
    EXPECT_TRUE(movie->realTimePace());
    EXPECT_EQ(movie->cropTo43Aspect(), expected.crop);
}

// GoogleTest accepts only letters, digits and underscores in these names and requires them to be
// unique, so -4 becomes minus4_thumb. Filter 15 has two normal rows, told apart by the suffix for
// the low-quality machine.
INSTANTIATE_TEST_SUITE_P(Filters, EffectGraphRecipe, ::testing::ValuesIn(kRecipes), [](const auto& testCase) {
    const RecipeCase& recipe = testCase.param;
    std::string name = (recipe.filter < 0 ? "minus" : "") + std::to_string(std::abs(recipe.filter));
    name += recipe.thumb ? "_thumb" : "_normal";
    return name + (std::string(recipe.machine) == "iPad4,1" ? "" : "_lowQuality");
});

using EffectGraph = EffectGraphTest;

TEST_F(EffectGraph, LogsCreationAndDestructionWithTheRecordNumbers) {
    ScopedOsEnvironment environment(bundleEnvironment());
    // The capture has to start before the first effect, and each effect lives in a block of its
    // own so that its closing line falls inside the test. Three effects give six lines: creation
    // at even indexes, destruction at odd ones.
    LogCapture log;
    {
        const auto effect = EffectsManager::effectWithDistortion(nullptr, nullptr, false, false);
        EXPECT_EQ(kindOf(effect->terminalFilter().get()), "brightness");
        EXPECT_EQ(effect->initialFilters(), std::vector{effect->terminalFilter()});
    }
    {
        const auto effect = EffectsManager::effectWithDistortion(nullptr, filter(7), false, false);
        EXPECT_EQ(kindOf(effect->initialFilters().front().get()), "lookup");
        EXPECT_EQ(kindOf(effect->terminalFilter().get()), "screen");
        const auto identity = effect->identity();
        EXPECT_EQ(log.lines().back(), formatString("Create Effect %zd with distortion = 0, filter = 7", identity));
    }
    {
        // A class name that names no class: no distortion stage.
        const auto effect = EffectsManager::effectWithDistortion(distortion("MugNoSuchEffect", 9), filter(2), false, false);
        ASSERT_EQ(effect->filters().size(), 1u);
        EXPECT_EQ(kindOf(effect->initialFilters().front().get()), "lookup");
    }
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Create Effect");
    EXPECT_TRUE(lines[1].starts_with("Dealloc Effect ") && lines[1].ends_with(" with distortion = 0, filter = 0")) << lines[1];
    // Swapping the first word of the creation line must give the destruction line, which proves
    // the same identity and numbers in both.
    EXPECT_EQ(lines[3], "Dealloc" + lines[2].substr(std::string("Create").size()));
    EXPECT_TRUE(lines[4].ends_with(" with distortion = 9, filter = 2")) << lines[4];
}

TEST_F(EffectGraph, RendersTheMovieFrameOfTheMomentThroughTheBlend) {
    ScopedOsEnvironment environment(bundleEnvironment());
    // The unknown class leaves the difference blend as the only stage, so the result depends on
    // just the grey and the movie.
    const auto effect = EffectsManager::effectWithDistortion(distortion("MugNoSuchEffect"), filter(19), false, false);
    // The movie's frame is requested by hand, so the test doesn't depend on playback time; 0.25
    // falls on frame 2.
    effect->videoOverlay()->processFrameAtTime(0.25);
    RgbaImage grey(16, 32);
    for (size_t i = 0; i < grey.pixels.size(); ++i) {
        grey.pixels[i] = i % 4 == 3 ? 255 : 200;
    }
    const RgbaImage output = renderStill(grey, effect, 0);
    ASSERT_EQ(output.width, 16);
    // Difference of the grey and frame 2 of the numbered movie.
    EXPECT_NEAR(output.pixel(8, 16)[1], 200 - testing::numberedFrameLevel(2), 6);
}

TEST_F(EffectGraph, AnIdentityLookupLeavesThePictureAsItWas) {
    ScopedOsEnvironment environment(bundleEnvironment());
    const auto effect = EffectsManager::effectWithDistortionLookupTexture(nullptr, "02_lookup.png");
    RgbaImage pattern(8, 8);
    for (size_t i = 0; i < pattern.pixels.size(); ++i) {
        // 37 is odd, so over the 8 x 8 x 4 = 256 bytes each value from 0 to 255 occurs exactly
        // once, alpha bytes included.
        pattern.pixels[i] = static_cast<uint8_t>(i * 37 % 256);
    }
    const RgbaImage output = renderStill(pattern, effect, 0);
    ASSERT_EQ(output.pixels.size(), pattern.pixels.size());
    for (size_t i = 0; i < pattern.pixels.size(); ++i) {
        EXPECT_NEAR(output.pixels[i], pattern.pixels[i], 1) << "byte " << i;
    }
}

using MovieOverlay = EffectGraphTest;

TEST_F(MovieOverlay, LettingTheEffectGoCancelsItsMovieEvenWhileOthersHoldIt) {
    ScopedOsEnvironment environment(bundleEnvironment());
    auto effect = EffectsManager::effectWithDistortionScreenBlendVideo(nullptr, true, "13_screen.mov");
    // A copy of the pointer keeps the movie alive after the effect is gone, so it can still be
    // asked whether it runs.
    const std::shared_ptr<MovieSource> movie = effect->videoOverlay();
    ASSERT_TRUE(movie->isProcessing());
    EXPECT_TRUE(movie->cropTo43Aspect());
    effect.reset();
    EXPECT_FALSE(movie->isProcessing());
}

}  // namespace
}  // namespace zanvio
