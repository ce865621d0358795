#include "face/face_detector.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/face/face_pictures.h"

namespace zanvio {
namespace {

// A few pixels of the 512-pixel portrait.
constexpr double kTolerance = 4.0 / 512.0;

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

FaceFeatures mirrorImage(const FaceFeatures& f) {
    const auto flip = [](Point p) { return Point{1.0 - p.x, p.y}; };
    return {flip(f.rightEye), flip(f.leftEye), flip(f.nose), flip(f.mouth), f.size};
}

class FaceDetectorTest : public testing::Test {
protected:
    // One for the suite: the landmark model takes a while to load.
    static void SetUpTestSuite() { detector_ = std::make_unique<FaceDetector>(); }
    static void TearDownTestSuite() { detector_.reset(); }
    static inline std::unique_ptr<FaceDetector> detector_;
};

TEST_F(FaceDetectorTest, FindsThePortraitsFeaturesWhereTheyAreShownForEachRotation) {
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
        ASSERT_TRUE(found);
        expectFeaturesNear(*found, c.expected);
    }
}

TEST_F(FaceDetectorTest, FollowsTheLargestOfSeveralFaces) {
    // Two copies of the portrait's head side by side, the larger on the right.
    const RgbaImage& portrait = test::astronautPortrait();
    constexpr int kHeadX = 140, kHeadY = 30, kHeadSide = 180;
    RgbaImage upright(320, 400);
    test::paste(portrait, kHeadX, kHeadY, kHeadSide, upright, 0, 150, 130);
    test::paste(portrait, kHeadX, kHeadY, kHeadSide, upright, 130, 100, 190);
    const std::optional<FaceFeatures> found = detector_->find(test::landscapeBufferOf(upright), 2);
    ASSERT_TRUE(found);
    // The larger head's nose, measured in the portrait and carried into the picture.
    const FaceFeatures portraitFeatures = test::astronautFeatures();
    const double noseX = (130 + (portraitFeatures.nose.x * 512 - kHeadX) * 190 / kHeadSide) / 320;
    const double noseY = (100 + (portraitFeatures.nose.y * 512 - kHeadY) * 190 / kHeadSide) / 400;
    EXPECT_NEAR(found->nose.x, noseX, 0.02);
    EXPECT_NEAR(found->nose.y, noseY, 0.02);
}

TEST_F(FaceDetectorTest, FindsNothingWithoutAFace) {
    RgbaImage upright(360, 640);
    for (int y = 0; y < upright.height; ++y) {
        for (int x = 0; x < upright.width; ++x) {
            uint8_t* pixel = upright.pixel(x, y);
            pixel[0] = static_cast<uint8_t>(x * 255 / upright.width);
            pixel[1] = static_cast<uint8_t>(((x / 24 + y / 24) % 2) * 200);
            pixel[2] = static_cast<uint8_t>(y * 255 / upright.height);
            pixel[3] = 255;
        }
    }
    EXPECT_FALSE(detector_->find(test::landscapeBufferOf(upright), 2));
    EXPECT_FALSE(detector_->find(RgbaImage(), 2));
}

}  // namespace
}  // namespace zanvio
