/*
 * Checks where the detector places a face's features in pictures whose answers are known: a
 * portrait measured by hand, portraits pasted at chosen sizes and places, a drawn face, and
 * pictures with no face. Upright pictures are first turned into the landscape buffer a sensor
 * delivers, then handed over with a rotation code, and the features come back as fractions of the
 * upright picture. Single pictures go through find on a detector shared by the suite; the search
 * spread over several frames goes through look on a detector of its own. The last test builds
 * detectors from unusable model files.
 */
#include "face/face_detector.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "tests/support/face_pictures.h"
#include "tests/support/temporary_folder.h"

namespace zanvio {
namespace {

// A few pixels of the 512-pixel portrait.
constexpr double kTolerance = 4.0 / 512.0;

// Both checks are EXPECTs, so one run reports each feature that is off, not just the first.
void expectNear(Point found, Point expected, const char* feature) {
    EXPECT_NEAR(found.x, expected.x, kTolerance) << feature;
    EXPECT_NEAR(found.y, expected.y, kTolerance) << feature;
}

void expectFeaturesNear(const FaceFeatures& found, const FaceFeatures& expected) {
    expectNear(found.leftEye, expected.leftEye, "left eye");
    expectNear(found.rightEye, expected.rightEye, "right eye");
    expectNear(found.nose, expected.nose, "nose");
    expectNear(found.mouth, expected.mouth, "mouth");
    EXPECT_NEAR(found.size, expected.size, kTolerance);
}

// Flipping x alone would leave the left eye to the right of the right one, so the eyes also change
// places. With eyes at x 0.40 and 0.48 the mirrored left eye is 1 - 0.48 = 0.52 and the right one
// 0.60. Heights and the size stay as they are.
FaceFeatures mirrorImage(const FaceFeatures& f) {
    const auto flip = [](Point p) { return Point{1.0 - p.x, p.y}; };
    return {flip(f.rightEye), flip(f.leftEye), flip(f.nose), flip(f.mouth), f.size};
}

// The frontal portraits placed with their eyes' middle at places spread over the picture.
constexpr Point kPlaces[] = {{0.3, 0.2}, {0.5, 0.45}, {0.7, 0.75}};

class FaceDetectorTest : public ::testing::Test {
protected:
    // One for the suite: the model takes a moment to load.
    static void SetUpTestSuite() { detector_ = std::make_unique<FaceDetector>(); }
    // Frees the model when the suite ends instead of leaving it to the destruction of static
    // objects at exit.
    static void TearDownTestSuite() { detector_.reset(); }
    static inline std::unique_ptr<FaceDetector> detector_;
};

TEST_F(FaceDetectorTest, FindsThePortraitsFeaturesWhereTheyAreShownForEachRotation) {
    // Both cases read this same buffer; the rotation code alone decides whether the answer is
    // mirrored.
    const RgbaImage landscape = test::landscapeBufferOf(test::astronautPortrait());
    const struct {
        int rotationCode;
        FaceFeatures expected;
    } cases[] = {
        {2, test::astronautFeatures()},
        // The front camera's picture is shown mirrored: her right eye is then on the left.
        {5, mirrorImage(test::astronautFeatures())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotationCode);
        const std::optional<FaceFeatures> found = detector_->find(landscape, c.rotationCode);
        // Stops the test here, because the next line dereferences the result.
        ASSERT_TRUE(found);
        expectFeaturesNear(*found, c.expected);
    }
}

TEST_F(FaceDetectorTest, FindsFacesFromATenthOfThePicturesWidthAnywhereInIt) {
    const std::vector<RgbaImage> backgrounds = test::facelessPictures();
    for (const test::TestPortrait& portrait : test::testPortraits()) {
        if (!portrait.frontal) {
            continue;
        }
        for (const double faceWidth : {0.10, 0.15, 0.20, 0.30, 0.60}) {
            for (size_t place = 0; place < std::size(kPlaces); ++place) {
                SCOPED_TRACE(::testing::Message() << portrait.name << ", face " << faceWidth << " of the width at place " << place);
                // Each place has its own background, so at least as many faceless pictures are
                // needed as there are entries in kPlaces.
                const test::PlacedPortrait placed = test::placePortrait(portrait, faceWidth, kPlaces[place], backgrounds[place]);
                const std::optional<FaceFeatures> found = detector_->find(test::landscapeBufferOf(placed.picture), 2);
                ASSERT_TRUE(found);
                // Within an eighth of the eye distance on average: the measured error is about 6 %.
                const double eyeDistance = placed.features.size * placed.picture.width;
                // The size is a fraction of the picture's width, so times the width it is the eye
                // distance in pixels. Eyes 60 pixels apart allow an error below 7.5 pixels, which
                // keeps the demand equally strict for small and large faces.
                EXPECT_LT(test::pointError(*found, placed.features, placed.picture.width, placed.picture.height), eyeDistance / 8);
                EXPECT_NEAR(found->size, placed.features.size, placed.features.size / 8);
            }
        }
    }
}

TEST_F(FaceDetectorTest, LooksFindAFaceWithinOneRoundOfTheSearchAndThenFollowIt) {
    // Every window of a 720x1280 picture's search (22) is looked at within this many looks.
    constexpr int kLooksPerRound = 11;
    const test::TestPortrait& portrait = test::testPortraits().front();
    const std::vector<RgbaImage> backgrounds = test::facelessPictures();
    // Not the suite's detector: look carries what it found from one call to the next, which would
    // tie this test to the others. The same object serves both places, so at the second one it
    // starts out following a face that is no longer there and has to find the new one within the
    // same number of looks.
    FaceDetector camera;
    for (const Point place : {Point{0.75, 0.8}, Point{0.25, 0.2}}) {
        SCOPED_TRACE(::testing::Message() << "face at " << place.x << ", " << place.y);
        const test::PlacedPortrait placed = test::placePortrait(portrait, 0.10, place, backgrounds[0]);
        const RgbaImage frame = test::landscapeBufferOf(placed.picture);
        std::optional<FaceFeatures> found;
        // Ends at the first hit. 22 windows in 11 looks means two windows a look.
        for (int look = 0; look < kLooksPerRound && !found; ++look) {
            found = camera.look(frame, 2);
        }
        ASSERT_TRUE(found);
        EXPECT_NEAR(found->nose.x, placed.features.nose.x, 0.02);
        EXPECT_NEAR(found->nose.y, placed.features.nose.y, 0.02);
        // Found, it is looked for where it is, so every following look finds it.
        for (int look = 0; look < 3; ++look) {
            EXPECT_TRUE(camera.look(frame, 2)) << look;
        }
    }
}

TEST_F(FaceDetectorTest, FindsTheDemoFaceAtRestWhereTheEffectsAreDrawn) {
    const std::optional<FaceFeatures> found = detector_->find(test::landscapeBufferOf(test::demoFace()), 2);
    ASSERT_TRUE(found);
    // The drawn face is read a little wider and its lower features a little higher than where
    // the effects rest, by up to 3 % of the picture.
    constexpr double kNear = 0.03;
    EXPECT_NEAR(found->leftEye.x, kRestingFace.leftEye.x, kNear);
    EXPECT_NEAR(found->leftEye.y, kRestingFace.leftEye.y, kNear);
    EXPECT_NEAR(found->rightEye.x, kRestingFace.rightEye.x, kNear);
    EXPECT_NEAR(found->rightEye.y, kRestingFace.rightEye.y, kNear);
    // Twice the tolerance, since the size is the distance between two eyes that may each be off by
    // kNear.
    EXPECT_NEAR(found->size, kRestingFace.size, 2 * kNear);
    EXPECT_NEAR(found->nose.x, kRestingFace.nose.x, kNear);
    EXPECT_NEAR(found->nose.y, kRestingFace.nose.y, kNear);
    EXPECT_NEAR(found->mouth.x, kRestingFace.mouth.x, kNear);
    EXPECT_NEAR(found->mouth.y, kRestingFace.mouth.y, kNear);
}

TEST_F(FaceDetectorTest, FollowsTheLargestOfSeveralFaces) {
    // Two copies of the portrait's head side by side, the larger on the right.
    const RgbaImage& portrait = test::astronautPortrait();
    // The square of the portrait from (140, 30) to (320, 210), which holds all its measured
    // features.
    constexpr int kHeadX = 140, kHeadY = 30, kHeadSide = 180;
    RgbaImage upright(320, 400);
    test::paste(portrait, kHeadX, kHeadY, kHeadSide, upright, 0, 150, 130);
    // Starts at column 130, where the smaller copy ends, so the heads do not overlap.
    test::paste(portrait, kHeadX, kHeadY, kHeadSide, upright, 130, 100, 190);
    const std::optional<FaceFeatures> found = detector_->find(test::landscapeBufferOf(upright), 2);
    ASSERT_TRUE(found);
    // The larger head's nose, measured in the portrait and carried into the picture.
    const FaceFeatures portraitFeatures = test::astronautFeatures();
    // Takes the nose from portrait pixels to its offset in the head square, scales that by
    // 190/180, adds the paste position and divides by the picture's width. With the nose at 224:
    // (130 + 84 * 190 / 180) / 320 = 0.683.
    const double noseX = (130 + (portraitFeatures.nose.x * 512 - kHeadX) * 190 / kHeadSide) / 320;
    const double noseY = (100 + (portraitFeatures.nose.y * 512 - kHeadY) * 190 / kHeadSide) / 400;
    EXPECT_NEAR(found->nose.x, noseX, 0.02);
    EXPECT_NEAR(found->nose.y, noseY, 0.02);
}

TEST_F(FaceDetectorTest, FindsNothingWithoutAFace) {
    RgbaImage pattern(360, 640);
    for (int y = 0; y < pattern.height; ++y) {
        for (int x = 0; x < pattern.width; ++x) {
            uint8_t* pixel = pattern.pixel(x, y);
            pixel[0] = static_cast<uint8_t>(x * 255 / pattern.width);
            // A checkerboard of 24-pixel squares at 0 and 200, laid over the red and blue ramps:
            // strong edges that still form no face.
            pixel[1] = static_cast<uint8_t>(((x / 24 + y / 24) % 2) * 200);
            pixel[2] = static_cast<uint8_t>(y * 255 / pattern.height);
            pixel[3] = 255;
        }
    }
    std::vector<RgbaImage> pictures = test::facelessPictures();
    pictures.push_back(pattern);
    // An empty picture and one of 3x5 pixels must give no face either, rather than an error.
    pictures.emplace_back();
    pictures.emplace_back(3, 5);
    for (size_t k = 0; k < pictures.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(detector_->find(test::landscapeBufferOf(pictures[k]), 2));
    }
}

TEST(FaceDetector, RefusesAMissingOrDamagedModel) {
    const testing::TemporaryFolder folder;
    const std::filesystem::path cut = folder / "cut.tflite";
    {
        std::ifstream whole(bundledFaceModel(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being read as the
        // declaration of a function.
        std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
        bytes.resize(bytes.size() / 2);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a detector opens it.
        std::ofstream(cut, std::ios::binary) << bytes;
    }
    // A path that does not exist, a file that is no model at all, and a model cut off half way.
    for (const std::filesystem::path& model :
         {std::filesystem::path("/nonexistent/face.tflite"), bundledFaceModel().parent_path() / "Filters.plist", cut}) {
        SCOPED_TRACE(model);
        EXPECT_THROW(FaceDetector{model}, std::runtime_error);
    }
}

}  // namespace
}  // namespace zanvio
