/*
 * Runs the command-line program with --follow-face and judges it from outside, by exit status,
 * printed text and the files it writes. The fixture points ZANVIO_HOME at a temporary folder and
 * fills that folder with three pictures: a near face, a far face and a pattern without one. The
 * still test renders a picture twice, without and with the switch, and compares the pixels. The
 * other tests check that clip and make accept the switch and that still refuses it together with a
 * certain rotation.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gpu/still_render.h"
#include "media/media_encoder.h"
#include "media/movie_decoder.h"
#include "media/picture_file.h"
#include "tests/support/face_pictures.h"
#include "tests/support/gpu_reference.h"
#include "tests/support/run_program.h"
#include "tests/support/temporary_folder.h"

namespace zanvio {
namespace {

namespace fs = std::filesystem;

// The command goes in front because the program expects it as its first word, and the switch goes
// last, after the other options and their values. The vector is taken by value, so the caller's
// list stays as it was.
testing::ProgramResult run(const std::string& command, std::vector<std::string> arguments, bool followFace) {
    arguments.insert(arguments.begin(), command);
    if (followFace) {
        arguments.push_back("--follow-face");
    }
    return testing::runProgram(testing::commandLineProgram(), arguments);
}

class FollowFaceCommands : public ::testing::Test {
protected:
    // The programs make their movies in the test's own home.
    FollowFaceCommands() {
        // getenv returns null for an unset variable, so savedHome_ stays empty then. That keeps
        // "unset" apart from "set to an empty text", and the destructor can restore either.
        if (const char* home = std::getenv("ZANVIO_HOME")) {
            savedHome_ = home;
        }
        ::setenv("ZANVIO_HOME", (folder_ / "home").c_str(), 1);
        writePng(test::astronautPortrait(), portrait_);
        writePng(testing::smoothPattern(240, 320), pattern_);
        writePng(test::placePortrait(test::testPortraits().front(), 0.15, {0.6, 0.4}, test::facelessPictures().front()).picture, farPortrait_);
    }
    ~FollowFaceCommands() override {
        if (savedHome_) {
            ::setenv("ZANVIO_HOME", savedHome_->c_str(), 1);
        } else {
            ::unsetenv("ZANVIO_HOME");
        }
    }

    // The still of a class with and without following.
    std::pair<RgbaImage, RgbaImage> stills(const fs::path& picture, const std::string& className) const {
        RgbaImage results[2];
        for (const bool followFace : {false, true}) {
            const fs::path out = folder_ / "out.png";
            const auto result = run("still", {"--distortion", className, "--in", picture, "--out", out}, followFace);
            EXPECT_EQ(result.status, 0) << result.err;
            // The bool serves as the index: false fills results[0], true fills results[1]. Both
            // runs write the same out.png, so the picture must be loaded before the next run
            // replaces it.
            results[followFace] = loadPicture(out);
        }
        return {results[0], results[1]};
    }

    // Must stay the first member: the paths below are built from it in declaration order, and the
    // constructor's body then writes pictures to them.
    testing::TemporaryFolder folder_;
    std::optional<std::string> savedHome_;
    const fs::path portrait_ = folder_ / "astronaut.png";
    const fs::path pattern_ = folder_ / "pattern.png";
    // A face at a laptop's usual distance: 15 % of a 720x1280 picture's width.
    const fs::path farPortrait_ = folder_ / "far.png";
};

TEST_F(FollowFaceCommands, StillMovesOnlyAFollowingDistortionAndOnlyWhenThereIsAFace) {
    struct Case {
        const char* label;
        fs::path picture;
        const char* className;
        bool moved;
    };
    const Case cases[] = {
        {"a face under the big nose", portrait_, "MugBigNoseEffect", true},
        {"a face at 15 % of the width under the big nose", farPortrait_, "MugBigNoseEffect", true},
        {"a face under a mirror", portrait_, "MugMirrorEffect", false},
        {"no face under the big nose", pattern_, "MugBigNoseEffect", false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        const auto [without, with] = stills(testCase.picture, testCase.className);
        // Equal pixels are demanded where nothing may move, so even a one-pixel difference fails
        // the mirror and pattern cases.
        EXPECT_EQ(with.pixels != without.pixels, testCase.moved);
    }
}

TEST_F(FollowFaceCommands, ClipAndMakeTakeTheSwitch) {
    const fs::path video = folder_ / "face.mp4";
    {
        MediaEncoder encoder(video, VideoTrackSettings{256, 256, 10}, std::nullopt);
        const RgbaImage face = resizeAveraging(test::astronautPortrait(), 256, 256);
        for (int frame = 0; frame < 5; ++frame) {
            encoder.writeVideoFrame(face);
        }
        // The movie has to be finished, and the encoder gone at the end of this block, before the
        // program opens the file.
        encoder.finish();
    }
    const fs::path out = folder_ / "clip.mp4";
    auto result = run("clip", {"--distortion", "MugBugEyedEffect", "--filter", "0", "--in", video, "--out", out}, true);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(MovieDecoder(out).size(), (ImageSize{256, 256}));

    result = run("make", {"--camera", "pattern", "--seconds", "1", "--distortion", "MugBigNoseEffect"}, true);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Camera frames: "), std::string::npos) << result.out;
}

TEST_F(FollowFaceCommands, StillRefusesARotationTheTrackerDoesNotTake) {
    const auto result = run("still", {"--distortion", "MugBigNoseEffect", "--rotation", "3", "--in", portrait_, "--out",
                                      folder_ / "out.png"},
                            true);
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("--follow-face"), std::string::npos) << result.err;
    // The first line break must be the last character: in a text of 60 characters it sits at index
    // 59. An empty text would pass too, since npos equals 0 - 1 in size_t, so the expectation
    // above is what demands some text.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line";
}

}  // namespace
}  // namespace zanvio
