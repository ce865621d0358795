#include "face/face_smoother.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace zanvio {
namespace {

constexpr double kFrameSeconds = 1.0 / 30.0;

MediaTime frameTime(int frame) { return MediaTime::fromSeconds(frame * kFrameSeconds, 30000); }
MediaTime secondsTime(double seconds) { return MediaTime::fromSeconds(seconds, 30000); }

// A face whose features all sit at an offset from the resting face.
FaceFeatures faceMovedBy(double dx, double dy, double grown = 0.0) {
    const auto move = [&](Point p) { return Point{p.x + dx, p.y + dy}; };
    const FaceFeatures& r = kRestingFace;
    return {move(r.leftEye), move(r.rightEye), move(r.nose), move(r.mouth), r.size + grown};
}

std::array<double, 9> valuesOf(const FaceFeatures& f) {
    return {f.leftEye.x, f.leftEye.y, f.rightEye.x, f.rightEye.y, f.nose.x, f.nose.y, f.mouth.x, f.mouth.y, f.size};
}

// The largest coordinate difference between two sets of features.
double distance(const FaceFeatures& a, const FaceFeatures& b) {
    const auto va = valuesOf(a);
    const auto vb = valuesOf(b);
    double largest = 0.0;
    for (size_t k = 0; k < va.size(); ++k) {
        largest = std::max(largest, std::abs(va[k] - vb[k]));
    }
    return largest;
}

TEST(FaceSmoother, ShowsTheRestingFaceUntilTheFirstFaceThenTakesItAtOnce) {
    FaceSmoother smoother;
    EXPECT_EQ(smoother.featuresAt(frameTime(0)), kRestingFace);
    EXPECT_EQ(smoother.featuresAt(frameTime(300)), kRestingFace);
    // A still picture has one frame: its face must be shown on that frame.
    const FaceFeatures face = faceMovedBy(0.1, -0.05);
    smoother.addFace(frameTime(301), face);
    EXPECT_EQ(smoother.featuresAt(frameTime(301)), face);
}

TEST(FaceSmoother, FollowsAStepWithoutOvershootAndSettlesOnIt) {
    FaceSmoother smoother;
    const FaceFeatures from = faceMovedBy(-0.1, 0.05, -0.1);
    const FaceFeatures to = faceMovedBy(0.15, -0.1, 0.1);
    int frame = 0;
    for (; frame < 30; ++frame) {
        smoother.addFace(frameTime(frame), from);
    }
    EXPECT_LT(distance(smoother.featuresAt(frameTime(frame)), from), 0.01);
    FaceFeatures shown = smoother.featuresAt(frameTime(frame));
    for (const int end = frame + 15; frame < end; ++frame) {
        smoother.addFace(frameTime(frame), to);
        const FaceFeatures next = smoother.featuresAt(frameTime(frame));
        // Every coordinate moves towards the target and never past it.
        const auto before = valuesOf(shown);
        const auto after = valuesOf(next);
        const auto target = valuesOf(to);
        for (size_t k = 0; k < before.size(); ++k) {
            EXPECT_LE(std::abs(target[k] - after[k]), std::abs(target[k] - before[k]) + 1e-12) << "frame " << frame;
            EXPECT_GE((target[k] - after[k]) * (target[k] - before[k]), -1e-12) << "frame " << frame;
        }
        shown = next;
    }
    // Half a second on, the features are on the face: no lasting lag.
    EXPECT_LT(distance(shown, to), 0.005);
}

TEST(FaceSmoother, DampsTheJitterOfAStillFace) {
    FaceSmoother smoother;
    constexpr double kJitter = 0.006;  // about two pixels of a 320-pixel picture, either way
    double lowest = 1.0;
    double highest = 0.0;
    for (int frame = 0; frame < 90; ++frame) {
        const double jitter = (frame % 2 == 0 ? kJitter : -kJitter) * (frame % 3 == 0 ? 0.5 : 1.0);
        smoother.addFace(frameTime(frame), faceMovedBy(jitter, -jitter));
        if (frame >= 30) {
            const double x = smoother.featuresAt(frameTime(frame)).nose.x;
            lowest = std::min(lowest, x);
            highest = std::max(highest, x);
        }
    }
    EXPECT_LT(highest - lowest, 0.25 * 2 * kJitter);
}

TEST(FaceSmoother, HoldsALostFaceThenEasesBackToTheRestingFace) {
    FaceSmoother smoother;
    const FaceFeatures face = faceMovedBy(0.12, -0.08, 0.05);
    for (int frame = 0; frame <= 30; ++frame) {
        smoother.addFace(frameTime(frame), face);
    }
    const double lastSeen = 30 * kFrameSeconds;
    const FaceFeatures held = smoother.featuresAt(frameTime(30));

    // Held for half a second after the frame it was last seen in.
    EXPECT_EQ(smoother.featuresAt(secondsTime(lastSeen + 0.25)), held);
    EXPECT_EQ(smoother.featuresAt(secondsTime(lastSeen + FaceSmoother::kHoldSeconds)), held);
    // Then on its way back, closer to rest the later it is asked.
    double previous = 0.0;
    for (const double after : {0.55, 0.6, 0.65, 0.7, 0.75}) {
        const double fromHeld = distance(smoother.featuresAt(secondsTime(lastSeen + after)), held);
        EXPECT_GT(fromHeld, previous) << after;
        EXPECT_LT(distance(smoother.featuresAt(secondsTime(lastSeen + after)), kRestingFace), distance(held, kRestingFace)) << after;
        previous = fromHeld;
    }
    // At rest once the way back is over.
    EXPECT_EQ(smoother.featuresAt(secondsTime(lastSeen + FaceSmoother::kHoldSeconds + FaceSmoother::kReturnSeconds)), kRestingFace);
    EXPECT_EQ(smoother.featuresAt(secondsTime(lastSeen + 5.0)), kRestingFace);
}

TEST(FaceSmoother, GlidesToAFaceFoundAgainFromWhereTheFeaturesAreShown) {
    const FaceFeatures first = faceMovedBy(0.12, -0.08, 0.05);
    const FaceFeatures elsewhere = faceMovedBy(-0.15, 0.1, -0.1);
    const double lastSeen = 30 * kFrameSeconds;
    const struct {
        const char* label;
        double foundAgainAfter;  // seconds after the first face was last seen
        bool keepsBeingFound;    // in every frame of the glide, or only once
    } cases[] = {
        {"found again at rest", 2.0, true},
        {"found again while easing back", FaceSmoother::kHoldSeconds + FaceSmoother::kReturnSeconds / 2, true},
        {"found again once", 2.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FaceSmoother smoother;
        for (int frame = 0; frame <= 30; ++frame) {
            smoother.addFace(frameTime(frame), first);
        }
        const double start = lastSeen + c.foundAgainAfter;
        const FaceFeatures before = smoother.featuresAt(secondsTime(start));
        smoother.addFace(secondsTime(start), elsewhere);
        // No jump: the frame it is found in still shows what was shown.
        EXPECT_LT(distance(smoother.featuresAt(secondsTime(start)), before), 1e-9);
        // Then every frame nearer, never past it, and there once the glide is over.
        FaceFeatures shown = before;
        for (double t = kFrameSeconds; t < FaceSmoother::kGlideSeconds; t += kFrameSeconds) {
            if (c.keepsBeingFound) {
                smoother.addFace(secondsTime(start + t), elsewhere);
            }
            const FaceFeatures next = smoother.featuresAt(secondsTime(start + t));
            EXPECT_LT(distance(next, elsewhere), distance(shown, elsewhere)) << t;
            EXPECT_GT(distance(next, before), 0.0) << t;
            shown = next;
        }
        EXPECT_GT(distance(smoother.featuresAt(secondsTime(start + FaceSmoother::kGlideSeconds / 2)), elsewhere), 0.1 * distance(before, elsewhere));
        EXPECT_LT(distance(smoother.featuresAt(secondsTime(start + FaceSmoother::kGlideSeconds)), elsewhere), 1e-9);
    }
}

TEST(FaceSmoother, IgnoresAFaceFromAnOlderFrame) {
    FaceSmoother smoother;
    smoother.addFace(frameTime(10), faceMovedBy(0.1, 0.0));
    const FaceFeatures shown = smoother.featuresAt(frameTime(10));
    smoother.addFace(frameTime(5), faceMovedBy(-0.2, 0.1));
    EXPECT_EQ(smoother.featuresAt(frameTime(10)), shown);
}

}  // namespace
}  // namespace zanvio
