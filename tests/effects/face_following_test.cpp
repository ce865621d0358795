/*
 * Checks that distortions follow a tracked face, first on the distortion classes alone and then
 * through whole effect graphs. The placement tests turn a face into a placement with placementFor,
 * hand it to placeOnFace and read back the centre, the radius and the face points. The graph tests
 * attach a FaceFollowing to a graph with followFace, render, and compare pixels or uploaded
 * uniforms. The last test leaves graphs out and counts which camera frames FaceFollowing passes to
 * its tracker. A stepping tracker stands behind every FaceFollowing, so the answers are known
 * beforehand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "distortions/face_point_distortions.h"
#include "distortions/radial_warps.h"
#include "effects/effect_filter_combo.h"
#include "effects/effects_manager.h"
#include "effects/face_following.h"
#include "gpu/picture_sources.h"
#include "gpu/processing_queue.h"
#include "gpu/rotation.h"
#include "gpu/still_render.h"
#include "tests/support/gpu_reference.h"
#include "tests/support/stepping_face_tracker.h"

namespace zanvio {
namespace {

// The resting face moved right and up, and farther away: eye distance 0.3 against 0.4.
constexpr FaceFeatures kMovedFace{{0.45, 0.3}, {0.75, 0.3}, {0.6, 0.45}, {0.6, 0.55}, 0.3};

// Creates the filter by its registered name and narrows it to the interface the placement tests
// need. The result is null when the class is not a CentredDistortion, which is why tests with
// hand-written class names assert on it first.
std::shared_ptr<CentredDistortion> distortionOfClass(const std::string& className) {
    return std::dynamic_pointer_cast<CentredDistortion>(EffectsManager::getGPUFilterClassInstance(className));
}

// The tolerance only absorbs floating-point rounding from scaling and shifting; a wrong offset or
// scale is many orders of magnitude larger.
void expectPoint(Point actual, Point expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-12) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-12) << what;
}

struct PlacementCase {
    const char* className;
    FollowedFeature feature;
    Point center;  // where the moved face puts it, worked out by hand
    double radius;
};

TEST(FaceFollowingPlacement, MovesTheCentreWithTheFeatureAndScalesTheRadius) {
    const PlacementCase cases[] = {
        // The nose's bulge stays a tenth of the resting picture above the tip, scaled.
        {"MugBigNoseEffect", FollowedFeature::nose, {0.6, 0.375}, 0.2625},
        {"MugBigMouthEffect", FollowedFeature::mouth, {0.6, 0.55}, 0.1875},
        // Drawn on the resting left eye, it lands on the tracked left eye.
        {"Eyeball", FollowedFeature::eyes, {0.45, 0.3}, 0.1125},
        {"MugSwirlEffect", FollowedFeature::faceMiddle, {0.6, 0.3875}, 0.375},
        {"MugPolarDistortionEffect", FollowedFeature::nose, {0.6, 0.45}, 0.1875},
        {"MugBigMouth", FollowedFeature::mouth, {0.6, 0.573625}, 0.3375},
    };
    for (const auto& testCase : cases) {
        const auto distortion = distortionOfClass(testCase.className);
        ASSERT_NE(distortion, nullptr) << testCase.className;
        EXPECT_EQ(distortion->followedFeature(), testCase.feature) << testCase.className;
        // Taken before placement, so that the exact comparison at the end shows placeOnFace
        // leaving the strength alone while centre and radius change.
        const double strength = distortion->scale();
        distortion->placeOnFace(placementFor(distortion->followedFeature(), kMovedFace));
        expectPoint(distortion->center(), testCase.center, testCase.className);
        EXPECT_NEAR(distortion->radius(), testCase.radius, 1e-12) << testCase.className;
        EXPECT_EQ(distortion->scale(), strength) << testCase.className << ": the strength is not the face's";
    }
}

// Checks that one placement carries all points of a class together, keeping their arrangement at
// 0.75 of its size. The left cheek of MugChipmunk sits 0.15 left of the tracked mouth at x 0.6,
// which is 0.2 * 0.75, and 0.0075 below it.
TEST(FaceFollowingPlacement, MovesEveryPointOfTheFacePointClasses) {
    struct Case {
        const char* className;
        Point leftEye;
        Point rightEye;
        // Left empty for a class whose nose point this test does not compare.
        std::optional<Point> nose;
    };
    const Case cases[] = {
        {"MugBugEyedEffect", {0.45, 0.3}, {0.75, 0.3}, std::nullopt},
        // The cheeks and the chin of the chipmunk go with the mouth.
        {"MugChipmunk", {0.45, 0.5575}, {0.75, 0.5575}, Point{0.6, 0.715}},
        {"MugBuggyEffect", {0.45, 0.3125}, {0.75, 0.3125}, Point{0.6, 0.4625}},
    };
    for (const auto& testCase : cases) {
        auto distortion = std::dynamic_pointer_cast<FacePointDistortion>(distortionOfClass(testCase.className));
        ASSERT_NE(distortion, nullptr) << testCase.className;
        distortion->placeOnFace(placementFor(distortion->followedFeature(), kMovedFace));
        expectPoint(distortion->leftEyeCenter(), testCase.leftEye, std::string(testCase.className) + " left");
        expectPoint(distortion->rightEyeCenter(), testCase.rightEye, std::string(testCase.className) + " right");
        if (testCase.nose) {
            expectPoint(distortion->noseCenter(), *testCase.nose, std::string(testCase.className) + " nose");
        }
    }
}

// The resting face is the neutral element of the placement: scale 1 and no shift. The test walks
// the definition tables themselves, so a class added there is covered without touching this test.
TEST(FaceFollowingPlacement, TheRestingFaceLeavesEveryFollowingClassAsDefined) {
    for (const auto& definition : radialWarpDefinitions()) {
        const auto distortion = distortionOfClass(definition.className);
        distortion->placeOnFace(placementFor(distortion->followedFeature(), kRestingFace));
        expectPoint(distortion->center(), definition.center, definition.className);
        EXPECT_NEAR(distortion->radius(), definition.radius, 1e-12) << definition.className;
    }
    for (const auto& definition : facePointDefinitions()) {
        auto distortion = std::dynamic_pointer_cast<FacePointDistortion>(distortionOfClass(definition.className));
        distortion->placeOnFace(placementFor(distortion->followedFeature(), kRestingFace));
        // A point that a definition leaves out is expected to stay at the default Point even after
        // placement, so placing must not shift undefined points.
        expectPoint(distortion->leftEyeCenter(), definition.leftEyeCenter.value_or(Point{}), definition.className);
        expectPoint(distortion->rightEyeCenter(), definition.rightEyeCenter.value_or(Point{}), definition.className);
        expectPoint(distortion->noseCenter(), definition.noseCenter.value_or(Point{}), definition.className);
        EXPECT_NEAR(distortion->radius(), definition.radius, 1e-12) << definition.className;
    }
}

// One effect graph of a class, following a tracker that reports one face.
std::shared_ptr<EffectFilterCombo> followingGraph(const std::string& className, const FaceFeatures& face) {
    auto distortion = std::make_shared<Distortion>();
    distortion->className = className;
    auto graph = EffectsManager::effectWithDistortionFilters(distortion, {});
    // The tracker is reached only through FaceFollowing, and following is attached before anything
    // is drawn, so the first rendered frame is already placed.
    graph->followFace(std::make_shared<FaceFollowing>(std::make_shared<testing::SteppingFaceTracker>(face)));
    return graph;
}

// Draws one still of a fixed pattern. Without a face the graph gets no FaceFollowing at all, which
// gives the baseline the following graphs are compared with.
RgbaImage render(const std::string& className, const std::optional<FaceFeatures>& followed) {
    auto distortion = std::make_shared<Distortion>();
    distortion->className = className;
    const auto graph = followed ? followingGraph(className, *followed) : EffectsManager::effectWithDistortionFilters(distortion, {});
    return renderStill(testing::smoothPattern(90, 160), graph, 0);
}

// These classes have no feature to follow, so followFace must leave the graph without a following
// distortion, and even the moved face may not change a single byte of the output.
TEST(FaceFollowingGraph, WholeFrameClassesKeepNothingAndDrawAsBefore) {
    for (const char* className : {"MugFisheyeEffect", "MugMirrorEffect", "MugWarpEffect", "MugTriangularDrawingEffect",
                                  "MugSmoothToonEffect"}) {
        EXPECT_EQ(followingGraph(className, kMovedFace)->followingDistortion(), nullptr) << className;
        EXPECT_EQ(render(className, kMovedFace).pixels, render(className, std::nullopt).pixels) << className;
    }
}

// The resting face has to reproduce the unfollowed picture byte for byte, so the placement
// arithmetic may not disturb the uniforms enough to show. The moved face then proves that the
// placement really reaches the drawing.
TEST(FaceFollowingGraph, AFollowingClassDrawsAsBeforeOnTheRestingFaceAndElsewhereOnAMovedOne) {
    for (const char* className : {"MugBigNoseEffect", "MugBugEyedEffect", "MugChipmunk"}) {
        const RgbaImage unfollowed = render(className, std::nullopt);
        EXPECT_EQ(render(className, kRestingFace).pixels, unfollowed.pixels) << className;
        EXPECT_NE(render(className, kMovedFace).pixels, unfollowed.pixels) << className;
    }
}

TEST(FaceFollowingGraph, PlacedPointsReachTheShaderTurnedForTheInputRotation) {
    for (const int rotation : {kRotateRight, kRotateRightFlipVertical}) {
        const auto graph = followingGraph("MugBuggyEffect", kMovedFace);
        // Rendering comes first because the uniforms are compared as they stand after a frame has
        // been drawn with this input rotation. The input is landscape, as both rotations turn it
        // to portrait.
        renderStill(testing::smoothPattern(160, 90), graph, rotation);
        auto distortion = std::dynamic_pointer_cast<FacePointDistortion>(graph->followingDistortion());
        ASSERT_NE(distortion, nullptr);
        for (const auto& [uniform, placed] : {std::pair{"leftEyeCenter", distortion->leftEyeCenter()},
                                              {"rightEyeCenter", distortion->rightEyeCenter()},
                                              {"noseCenter", distortion->noseCenter()}}) {
            // The distortion's own getters keep the placed points unturned; only the uploaded
            // values are turned. Comparing the two catches a rotation that is left out or applied
            // twice.
            const Point turned = rotatePoint(placed, rotation);
            const std::vector<float> uploaded = distortion->uploadedValue(distortion->uniformLocation(uniform));
            ASSERT_EQ(uploaded.size(), 2u) << uniform;
            EXPECT_FLOAT_EQ(uploaded[0], static_cast<float>(turned.x)) << uniform << " rotation " << rotation;
            EXPECT_FLOAT_EQ(uploaded[1], static_cast<float>(turned.y)) << uniform << " rotation " << rotation;
        }
    }
}

TEST(FaceFollowingGraph, TwoGraphsOfOneFrameAskOnceAndGetTheSamePlaces) {
    // With a step of 0.01 the tracker's answer changes from one question to the next, so two
    // graphs that asked separately would get different centres.
    auto tracker = std::make_shared<testing::SteppingFaceTracker>(kMovedFace, 0.01);
    auto following = std::make_shared<FaceFollowing>(tracker);
    auto distortion = std::make_shared<Distortion>();
    distortion->className = "MugBigNoseEffect";
    const auto preview = EffectsManager::effectWithDistortionFilters(distortion, {});
    const auto recording = EffectsManager::effectWithDistortionFilters(distortion, {});
    auto camera = std::make_shared<RawFrameSource>();
    std::vector<Point> previewCentres;
    ProcessingQueue::shared().runSync([&] {
        for (const auto& graph : {preview, recording}) {
            graph->followFace(following);
            camera->addTarget(graph);
        }
        const RgbaImage frame = testing::smoothPattern(90, 160);
        for (int index = 0; index < 2; ++index) {
            // Both graphs receive the frame with the same time, and the two frames have different
            // times, 0/30 and 1/30 of a second.
            camera->processFrame(frame.pixels.data(), {frame.width, frame.height}, MediaTime{index, 30});
            EXPECT_EQ(preview->followingDistortion()->center(), recording->followingDistortion()->center());
            previewCentres.push_back(preview->followingDistortion()->center());
        }
        camera->removeAllTargets();
    });
    // Two frames through two graphs make four placements but only two questions, so the graphs
    // share the answer for a frame.
    EXPECT_EQ(tracker->questions(), 2);
    EXPECT_NE(previewCentres[0], previewCentres[1]) << "each frame has its own answer";
}

TEST(FaceFollowingCamera, HandsOverEveryFrameWhileAGraphFollowsAndNoneOtherwise) {
    auto tracker = std::make_shared<testing::SteppingFaceTracker>(kRestingFace);
    FaceFollowing following(tracker);
    const auto frame = std::make_shared<const RgbaImage>(4, 4);
    // Offers one second of frames at 30 per second. Each call starts where the last one ended, so
    // the frame times keep rising across the three phases.
    const auto offerSecond = [&](int64_t firstFrame) {
        for (int64_t index = firstFrame; index < firstFrame + 30; ++index) {
            following.offerCameraFrame(frame, kRotateRightFlipVertical, MediaTime{index, 30});
        }
    };
    offerSecond(0);
    EXPECT_EQ(tracker->submissions(), 0);
    following.addFollower();
    offerSecond(30);
    EXPECT_EQ(tracker->submissions(), 30);
    EXPECT_EQ(tracker->lastRotation(), kRotateRightFlipVertical);
    // After the only follower has gone, the count must stay at 30: the next thirty frames are
    // offered but not submitted.
    following.removeFollower();
    offerSecond(60);
    EXPECT_EQ(tracker->submissions(), 30);
}

}  // namespace
}  // namespace zanvio
