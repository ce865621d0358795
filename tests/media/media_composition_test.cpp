/*
 * Checks the editing model without encoding anything: tracks made of segments, layers with opacity
 * animations, and the deep copy of a video composition. The sources are AssetTrack values filled
 * in by hand, so each expected time can be worked out on paper. Insertions change a track in place
 * and each depends on the ones before it; expectPieces() then compares the whole list of segments,
 * empty ones included.
 */
#include "media/media_composition.h"

#include <gtest/gtest.h>

#include "media/ffmpeg.h"
#include "media/video_composition.h"

namespace zanvio {
namespace {

AssetTrack sourceTrack(MediaType type, MediaTime duration, const char* file = "source.mov") {
    AssetTrack track;
    track.file = file;
    track.streamIndex = 0;
    track.trackID = 1;
    track.mediaType = type;
    track.naturalTimeScale = duration.timescale;
    // The start uses the duration's own scale, so the range needs no conversion.
    track.timeRange = {{0, duration.timescale}, duration};
    track.naturalSize = type == MediaType::video ? ImageSize{64, 112} : ImageSize{};
    return track;
}

// (start, duration, source start or -1 for empty time), seconds.
struct Piece {
    double start;
    double duration;
    double sourceStart;
};

void expectPieces(const CompositionTrack& track, const std::vector<Piece>& expected) {
    // A different count ends this helper before the loop could index past the segments; the
    // calling test goes on.
    ASSERT_EQ(track.segments().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const CompositionSegment& segment = track.segments()[i];
        EXPECT_DOUBLE_EQ(segment.targetRange.start.seconds(), expected[i].start) << i;
        EXPECT_DOUBLE_EQ(segment.targetRange.duration.seconds(), expected[i].duration) << i;
        EXPECT_EQ(segment.source.has_value(), expected[i].sourceStart >= 0) << i;
        if (segment.source) {
            EXPECT_DOUBLE_EQ(segment.sourceRange.start.seconds(), expected[i].sourceStart) << i;
            // A segment takes as much source time as it fills, so content is moved and split but
            // not stretched.
            EXPECT_DOUBLE_EQ(segment.sourceRange.duration.seconds(), expected[i].duration) << i;
        }
    }
}

TEST(MediaComposition, TracksAreNumberedInTheOrderAdded) {
    MediaComposition composition;
    CompositionTrack& video = composition.addTrack(MediaType::video);
    CompositionTrack& sound = composition.addTrack(MediaType::audio);
    composition.addTrack(MediaType::audio);
    EXPECT_EQ(video.trackID(), 1);
    EXPECT_EQ(sound.trackID(), 2);
    EXPECT_EQ(&video, composition.track(1));  // still valid after more tracks
    EXPECT_EQ(composition.tracks(MediaType::audio).size(), 2u);
    // Three tracks were added, so the numbers run from 1 to 3 and 4 finds nothing.
    EXPECT_EQ(composition.track(4), nullptr);
    EXPECT_EQ(composition.duration().value, 0);
}

TEST(MediaComposition, InsertionsMoveLaterContentAndSplitWhatTheyLandIn) {
    MediaComposition composition;
    CompositionTrack& track = composition.addTrack(MediaType::video);
    const AssetTrack source = sourceTrack(MediaType::video, {1200, 600});
    track.insertTimeRange({{0, 600}, {1200, 600}}, source, {0, 600});      // 0..2 from 0
    track.insertTimeRange({{300, 600}, {300, 600}}, source, {600, 600});   // 0.5 s of source 0.5 into 1
    track.insertEmptyTimeRange({{0, 600}, {150, 600}});                    // 0.25 s empty at the start
    track.insertTimeRange({{0, 600}, {600, 600}}, source, {3000, 600});    // past the end: a gap first
    // The second insertion, at 1 s, cuts the first piece into source 0..1 and 1..2 and moves the
    // latter to 1.5 s. The empty quarter second then shifts all three pieces, so content ends at
    // 2.75 s. The last insertion asks for 5 s, and the missing 2.25 s become an empty segment.
    expectPieces(track, {{0.0, 0.25, -1},
                         {0.25, 1.0, 0.0},
                         {1.25, 0.5, 0.5},
                         {1.75, 1.0, 1.0},
                         {2.75, 2.25, -1},
                         {5.0, 1.0, 0.0}});
    EXPECT_DOUBLE_EQ(track.duration().seconds(), 6.0);
    EXPECT_EQ(track.naturalSize(), (ImageSize{64, 112}));
}

// The end card: empty time inserted one tick of the recording's scale before the end, three
// seconds long, keeps every time in that scale, so the composition grows by exactly 3 s.
TEST(MediaComposition, EndCardArithmeticStaysInTheRecordingsScale) {
    for (const int32_t scale : {600, 44100, 90000}) {
        // Seven ticks beyond 2 s make a length that does not convert evenly: 1207 ticks of 1/600 s
        // would be 88714.5 ticks of 1/44100 s. Any detour through another scale could therefore
        // change the result.
        const MediaTime recorded{static_cast<int64_t>(scale) * 2 + 7, scale};
        MediaComposition composition;
        CompositionTrack& video = composition.addTrack(MediaType::video);
        CompositionTrack& voice = composition.addTrack(MediaType::audio);
        // The zero the caller counts from may be in any scale.
        voice.insertTimeRange({MediaTime{}, recorded}, sourceTrack(MediaType::audio, {96000, 48000}), MediaTime{});
        video.insertTimeRange({MediaTime{}, recorded}, sourceTrack(MediaType::video, recorded), MediaTime{});
        const MediaTime before = composition.duration();
        ASSERT_EQ(before, recorded) << scale;
        // In scale 600 the recording ends at tick 1207. Empty time put in at 1206 lasts 1800
        // ticks, and the recording's last tick moves to 3006, so the new end is 3007.
        video.insertEmptyTimeRange({{before.value - 1, scale}, {3 * static_cast<int64_t>(scale), scale}});
        const MediaTime after = composition.duration();
        EXPECT_EQ(after.timescale, scale);
        EXPECT_EQ(after.value, recorded.value + 3 * scale);
        // The three segments are the recording up to its last tick, the empty time, and that last
        // tick.
        ASSERT_EQ(video.segments().size(), 3u);
        EXPECT_FALSE(video.segments()[1].source.has_value());
        EXPECT_EQ(video.segments()[1].targetRange.start, (MediaTime{recorded.value - 1, scale}));
        EXPECT_EQ(video.segments()[2].targetRange.duration, (MediaTime{1, scale}));
        // The voice track is untouched by the insertion into the picture track. Its source lasts
        // exactly 2 s, seven ticks less than the range asked for, and the range is still kept in
        // full.
        EXPECT_EQ(voice.duration(), recorded);
    }
}

TEST(MediaComposition, RefusedInsertionsLeaveTheTrackAsItWas) {
    MediaComposition composition;
    CompositionTrack& track = composition.addTrack(MediaType::audio);
    const AssetTrack sound = sourceTrack(MediaType::audio, {44100, 44100});
    track.insertTimeRange({{0, 1}, {1, 1}}, sound, {0, 1});
    struct Case {
        const char* what;
        AssetTrack source;
        MediaTimeRange range;
    };
    // All four are refused with the same exception, which has to come before any segment is
    // changed; the single piece checked at the end shows it.
    for (const Case& c : {Case{"picture into sound", sourceTrack(MediaType::video, {1, 1}), {{0, 1}, {1, 1}}},
                          Case{"starts after the source", sound, {{2, 1}, {1, 1}}},
                          Case{"no length", sound, {{0, 1}, {0, 1}}},
                          Case{"negative start", sound, {{-1, 1}, {1, 1}}}}) {
        EXPECT_THROW(track.insertTimeRange(c.range, c.source, {0, 1}), MediaError) << c.what;
    }
    EXPECT_THROW(track.insertEmptyTimeRange({{0, 1}, {0, 1}}), MediaError);
    expectPieces(track, {{0.0, 1.0, 0.0}});
}

TEST(MediaComposition, AnimationFillDecidesWhatStaysOutsideTheActiveTime) {
    struct Case {
        AnimationFillMode fill;
        bool removedOnCompletion;
        double before;  // opacity at 0.5 s
        double after;   // opacity at 3 s
    };
    // Model opacity 0.2; the animation goes from 1 to 0 between 1 s and 2 s.
    for (const Case& c : {Case{AnimationFillMode::forwards, false, 0.2, 0.0},
                          Case{AnimationFillMode::forwards, true, 0.2, 0.2},
                          Case{AnimationFillMode::removed, false, 0.2, 0.2},
                          Case{AnimationFillMode::backwards, false, 1.0, 0.2},
                          Case{AnimationFillMode::both, false, 1.0, 0.0}}) {
        Layer layer;
        layer.opacity = 0.2;
        // The numbers are the opacity from and to, the begin time and the duration. Before 1 s and
        // after 2 s the fill mode chooses between the nearest end value and the model's 0.2. In
        // the second case removal on completion wins over the forwards fill, so 3 s shows 0.2.
        layer.addAnimation({1.0, 0.0, 1.0, 1.0, c.removedOnCompletion, c.fill}, "animateOpacity");
        EXPECT_DOUBLE_EQ(layer.presentationOpacity(0.5), c.before) << static_cast<int>(c.fill);
        // A quarter of the way from 1 to 0 is 0.75, whatever the fill mode, because this time lies
        // inside the animation.
        EXPECT_DOUBLE_EQ(layer.presentationOpacity(1.25), 0.75);
        EXPECT_DOUBLE_EQ(layer.presentationOpacity(3.0), c.after) << static_cast<int>(c.fill);
    }
}

TEST(MediaComposition, AnAnimationUnderAnExistingKeyReplacesIt) {
    Layer layer;
    layer.addAnimation({1.0, 0.0, 0.0, 1.0, false, AnimationFillMode::forwards}, "animateOpacity");
    layer.addAnimation({0.0, 0.5, 0.0, 1.0, false, AnimationFillMode::forwards}, "animateOpacity");
    // By 2 s both animations are over and hold their end values: the first would give 0 and the
    // second 0.5, so 0.5 shows that the second one counts.
    EXPECT_DOUBLE_EQ(layer.presentationOpacity(2.0), 0.5);
    ASSERT_NE(layer.animation("animateOpacity"), nullptr);
    layer.removeAnimation("animateOpacity");
    // With the animation gone the model value shows again, which is 1.0 for a new layer.
    EXPECT_DOUBLE_EQ(layer.presentationOpacity(2.0), 1.0);
}

TEST(MediaComposition, DeepCopyOfAVideoCompositionKeepsItsOwnLayers) {
    auto parent = Layer::make({0, 0, 64, 112});
    auto video = Layer::make({0, 0, 64, 112});
    auto mark = Layer::make({0, 0, 64, 112});
    parent->addSublayer(video);
    parent->addSublayer(mark);
    mark->addAnimation({0.0, 1.0, 1.0, 1.0, false, AnimationFillMode::forwards}, "animateOpacity");
    VideoComposition original;
    // The video layer is also a sublayer of the parent, so one object is reachable by two paths.
    original.animationTool = AnimationTool{video, parent};
    const VideoComposition copy = original.deepCopy();

    // The original is changed after the copy was taken, so any layer or animation still shared
    // would show up in the checks below.
    mark->removeAnimation("animateOpacity");
    mark->opacity = 0.0;
    parent->addSublayer(Layer::make());
    const AnimationTool& tool = *copy.animationTool;
    ASSERT_EQ(tool.parentLayer->sublayers().size(), 2u);
    EXPECT_NE(tool.parentLayer.get(), parent.get());
    // The copy must keep that double link inside its own tree: its video layer has to be its own
    // first sublayer, not a separate copy or the original.
    EXPECT_EQ(tool.videoLayer.get(), tool.parentLayer->sublayers()[0].get());
    // The copied mark still has its fade from 0 to 1, finished at 2 s and held; a mark shared with
    // the original would now give 0.
    EXPECT_DOUBLE_EQ(tool.parentLayer->sublayers()[1]->presentationOpacity(5.0), 1.0);
}

}  // namespace
}  // namespace zanvio
