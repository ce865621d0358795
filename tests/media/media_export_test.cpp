/*
 * Runs real exports through ExportSession and checks the result by reopening the written file: its
 * tracks, length, pixel colours, tone levels and what is left in the output folder.
 * composeWithEndCard builds the composition and the layer tree that the composed-movie tests
 * share, and its recordedSeconds is the point from which they count their times. The source clips
 * are written once per suite into a static folder, while every test gets an output folder of its
 * own, so folder listings can be compared exactly. An export runs in a fixed order: create the
 * session, set target and options, call exportAndWait, and only then read status and error.
 */
#include "media/export_session.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <iterator>

#include "media/audio_file_reader.h"
#include "media/ffmpeg.h"
#include "media/image_generator.h"
#include "tests/media/media_test_support.h"
#include "tests/support/audio_test_support.h"

namespace zanvio {
namespace {

using namespace media_test;

// Runs an export to its end and waits for the completion.
void exportAndWait(ExportSession& session) {
    // The callback refers to this local promise, which is sound because the wait below keeps the
    // frame alive until it fires. The calling thread is blocked meanwhile, so the completion must
    // come from another thread or from within the call. A second completion would throw from
    // set_value, and a missing one would hang the test.
    std::promise<void> done;
    session.exportAsynchronously([&] { done.set_value(); });
    done.get_future().wait();
}

std::shared_ptr<const RgbaImage> watermarkPicture() {
    // Magenta, half the render size: stretched over the whole frame it must fill it.
    return std::make_shared<const RgbaImage>(filled(32, 56, {230, 20, 200}));
}

// The finished-movie recipe: the recorded picture, the voice and maybe the filter sound for the
// recording's duration, then three seconds of empty picture under the watermark's end card.
struct ComposedMovie {
    std::shared_ptr<MediaComposition> composition = std::make_shared<MediaComposition>();
    VideoComposition video;
    double recordedSeconds = 0.0;
};

// Puts picture and sounds on tracks of one composition, lengthens the picture track by three
// seconds, then describes the fades as a layer tree over the result. Null for filterSound leaves
// that track out, so the voice becomes the second track instead of the third.
ComposedMovie composeWithEndCard(const fs::path& recording, const fs::path& voice, const fs::path* filterSound) {
    ComposedMovie movie;
    MediaComposition& composition = *movie.composition;
    const auto recorded = MediaAsset::open(recording);
    const MediaTime duration = recorded->duration();
    movie.recordedSeconds = duration.seconds();
    const MediaTimeRange range{MediaTime{}, duration};
    // Added before the sound tracks although it is filled after them, so the picture is the first
    // track with or without a filter sound. The test of wrong instructions counts on this when it
    // names tracks 1 and 2.
    CompositionTrack& videoTrack = composition.addTrack(MediaType::video);
    if (filterSound) {
        const MediaAsset filter(*filterSound);
        // The range is the recording's 2 s, but this source has only 1 s of sound. The rest of the
        // track is expected to be silent, not to fail or repeat.
        composition.addTrack(MediaType::audio).insertTimeRange(range, *filter.firstTrack(MediaType::audio), MediaTime{});
    }
    const MediaAsset voiceAsset(voice);
    // Here the same range cuts instead: of the 2.5 s voice only the first 2 s go in.
    composition.addTrack(MediaType::audio).insertTimeRange(range, *voiceAsset.firstTrack(MediaType::audio), MediaTime{});
    const AssetTrack& recordedVideo = *recorded->firstTrack(MediaType::video);
    videoTrack.insertTimeRange(range, recordedVideo, MediaTime{});

    const int32_t scale = duration.timescale;
    // The gap begins one tick before the present end and lasts 3 * scale ticks of 1/scale s, which
    // is 3 s at whatever timescale the recording has. The 64-bit factor keeps the product from
    // overflowing for a large timescale.
    videoTrack.insertEmptyTimeRange({{composition.duration().value - 1, scale}, {3 * int64_t{scale}, scale}});

    const ImageSize size = recordedVideo.naturalSize;
    const LayerFrame bounds{0, 0, static_cast<double>(size.width), static_cast<double>(size.height)};
    const double end = movie.recordedSeconds;
    auto watermark = Layer::make(bounds);
    watermark->contents = watermarkPicture();
    // Forwards fill holds a value only after the animation, so this base opacity is what hides the
    // watermark until the recording ends. Without it the end card would cover the whole movie.
    watermark->opacity = 0.0;
    // The four numbers are from, to, begin and length in seconds: 0 to 1, starting at the
    // recording's end, over one second. The forwards fill then keeps the card at 1 for the
    // remaining two.
    watermark->addAnimation({0.0, 1.0, end, 1.0, false, AnimationFillMode::forwards}, "animateOpacity");
    auto lastFrame = Layer::make(bounds);
    // Asking for the picture at the full duration, just past the last frame's start, gives the
    // closing picture as a still.
    lastFrame->contents = std::make_shared<const RgbaImage>(ImageGenerator(recorded).copyImage(duration));
    // Gone by end - 1, well before the video layer disappears at end - 0.1. That is why black, and
    // not this still, shows between the two.
    lastFrame->addAnimation({1.0, 0.0, end - 2.0, 1.0, false, AnimationFillMode::forwards}, "animateOpacity");
    auto videoLayer = Layer::make(bounds);
    // A fade of 0.01 s is shorter than a frame of 1/30 s, so in the export it works as a cut to
    // black just before the watermark starts.
    videoLayer->addAnimation({1.0, 0.0, end - 0.1, 0.01, false, AnimationFillMode::forwards}, "animateOpacity");
    auto parent = Layer::make(bounds);
    // Later sublayers are drawn over earlier ones. The still fades underneath the opaque video and
    // stays unseen, and the watermark comes out on top of both. The fade test also finds the
    // layers by this order.
    parent->addSublayer(lastFrame);
    parent->addSublayer(videoLayer);
    parent->addSublayer(watermark);

    movie.video.frameDuration = {1, 30};
    movie.video.renderSize = size;
    // videoLayer is given no contents, because the movie's own frames are drawn in it. It must be
    // the same object that sits in the parent's tree, or the frames would have no place in the
    // picture.
    movie.video.animationTool = AnimationTool{videoLayer, parent};
    // One instruction from zero to the end. The duration is read after the empty range was added,
    // so it takes in the end card; an instruction that stops short makes the export fail as
    // uncovered.
    movie.video.instructions = {{{MediaTime{}, composition.duration()}, {{recordedVideo.trackID}}}};
    return movie;
}

class MediaExport : public ::testing::Test {
protected:
    // GoogleTest calls this once for each suite, so the parameterised suite derived from this
    // fixture writes its own set of clips. The tests only read them.
    static void SetUpTestSuite() {
        files_ = new ScratchFolder;
        writeRecording(*files_ / "recording.mov");                       // 2 s
        writeRecording(*files_ / "silent.mov", {64, 112, 30, false});     // 1 s, no sound
        writeSound(*files_ / "voice.m4a", 660.0, 44100, 1, 2.5);          // longer than the recording
        writeSound(*files_ / "filter.m4a", 330.0, 48000, 2, 1.0);         // shorter, another rate
    }
    static void TearDownTestSuite() {
        delete files_;
        files_ = nullptr;
    }
    // Valid only between SetUpTestSuite and TearDownTestSuite, as files_ is null outside them.
    static fs::path file(const std::string& name) { return *files_ / name; }

    static ScratchFolder* files_;
    // GoogleTest builds a new fixture object for each test, so this folder starts empty every
    // time.
    ScratchFolder output_;
};

ScratchFolder* MediaExport::files_ = nullptr;

// How far a length may be off: with a picture one frame, 1/30 s or about 33 ms, and for sound
// alone one AAC packet of 1024 samples, about 23 ms at 44100 Hz. The extra millisecond absorbs
// timescale rounding.
double tolerance(const MediaAsset& asset) {
    return asset.firstTrack(MediaType::video) ? 1.0 / 30 + 1e-3 : 1024.0 / 44100 + 1e-3;
}

// The index is in front of the media: a player starts without reading to the end.
bool indexComesFirst(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string head(std::istreambuf_iterator<char>(in), {});
    // In an MP4 the moov box holds the index and mdat the media. Only the first occurrence of each
    // name counts, so the same four letters turning up by chance inside the media cannot change
    // the answer. A file lacking either box gives false.
    const size_t moov = head.find("moov");
    const size_t mdat = head.find("mdat");
    return moov != std::string::npos && mdat != std::string::npos && moov < mdat;
}

struct MovieCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
    // must differ between cases.
    const char* name;
    bool filterSound;
};

class MediaExportMovie : public MediaExport, public ::testing::WithParamInterface<MovieCase> {};

TEST_P(MediaExportMovie, ComposedMovieHasItsTracksLengthAndEndCard) {
    const fs::path filter = file("filter.m4a");
    const ComposedMovie movie =
        composeWithEndCard(file("recording.mov"), file("voice.m4a"), GetParam().filterSound ? &filter : nullptr);
    const fs::path target = output_ / "1700000000_Zanvio.mp4";
    auto session = ExportSession::create(movie.composition, ExportPreset::highestQuality);
    session->setOutputURL(target);
    session->setOutputFileType(ExportFileType::mpeg4);
    session->setShouldOptimizeForNetworkUse(true);
    session->setVideoComposition(movie.video);
    exportAndWait(*session);
    ASSERT_EQ(session->status(), ExportStatus::completed) << session->error().value_or("");
    EXPECT_FALSE(session->error());
    // The whole listing is compared, so a temporary file left beside the movie fails the test too.
    EXPECT_EQ(output_.names(), std::vector<std::string>{target.filename().string()});
    EXPECT_TRUE(indexComesFirst(target));

    const auto result = MediaAsset::open(target);
    // One sound track, whatever the composition held: players and sharing targets play only one.
    ASSERT_EQ(result->tracks().size(), 2u);
    ASSERT_EQ(result->tracks(MediaType::audio).size(), 1u);
    const AssetTrack& picture = *result->firstTrack(MediaType::video);
    EXPECT_EQ(picture.naturalSize, (ImageSize{64, 112}));
    EXPECT_NEAR(result->duration().seconds(), movie.recordedSeconds + 3.0, tolerance(*result));
    // The sound lasts as long as the recording, however long its sources, at the highest rate among them.
    const AssetTrack& sound = *result->firstTrack(MediaType::audio);
    EXPECT_NEAR(sound.timeRange.duration.seconds(), movie.recordedSeconds, 1024.0 / sound.sampleRate + 1e-3);
    EXPECT_EQ(sound.sampleRate, GetParam().filterSound ? 48000 : 44100);
    // Rate and channel count both follow the richest source: the 44100 Hz mono voice alone gives
    // 44100 and 1, and with the 48000 Hz stereo filter sound they become 48000 and 2.
    EXPECT_EQ(sound.channelCount, GetParam().filterSound ? 2 : 1);
    // The voice (660 Hz) throughout, and the filter sound (330 Hz for its one second) beside it.
    const std::vector<float> heard = audiotest::readMono(result->url());
    // The same 0.3 is expected with and without the filter sound, so mixing must add the sources
    // and not lower the voice to make room. The window stays clear of both ends of the sound.
    EXPECT_NEAR(audiotest::toneAmplitude(heard, sound.sampleRate, 660.0, 0.2, 1.8), 0.3, 0.03);
    const double filterWhilePlaying = audiotest::toneAmplitude(heard, sound.sampleRate, 330.0, 0.2, 0.9);
    if (GetParam().filterSound) {
        EXPECT_NEAR(filterWhilePlaying, 0.3, 0.03);
    } else {
        EXPECT_LT(filterWhilePlaying, 0.01);
    }
    EXPECT_LT(audiotest::toneAmplitude(heard, sound.sampleRate, 330.0, 1.1, 1.9), 0.01) << "the filter sound has ended";

    // The recorded picture, then the watermark fading in over black, then the watermark alone.
    const ImageGenerator frames(result);
    const double end = movie.recordedSeconds;
    struct Sample {
        double time;
        Colour colour;
        int within;
    };
    const Colour black{0, 0, 0};
    const Colour magenta{230, 20, 200};
    // At end + 0.5 the watermark is half opaque over black, so 230, 20, 200 becomes 115, 10, 100.
    // One frame of that fade moves red by about 230 / 30, nearly 8 levels, hence the wider margin
    // of 20. The sample at end - 0.05 falls in the short black stretch after the video has cut
    // out.
    for (const Sample& sample : {Sample{0.5, early(), 10}, Sample{end - 0.5, late(), 10},
                                 Sample{end + 0.5, {115, 10, 100}, 20}, Sample{end + 1.5, magenta, 10},
                                 Sample{end + 2.9, magenta, 10}, Sample{end - 0.05, black, 10}}) {
        const RgbaImage image = frames.copyImage(MediaTime::fromSeconds(sample.time, 90000));
        // The centre and two opposite corners, each two pixels in from the edges of 64 x 112. The
        // last point lies outside the watermark's own 32 x 56, so it is magenta only if the
        // picture was stretched.
        for (const auto& [x, y] : {std::pair{2, 2}, std::pair{32, 56}, std::pair{61, 109}}) {
            const uint8_t* pixel = image.pixel(x, y);
            EXPECT_NEAR(pixel[0], sample.colour.r, sample.within) << sample.time << " s at " << x << "," << y;
            EXPECT_NEAR(pixel[1], sample.colour.g, sample.within) << sample.time << " s at " << x << "," << y;
            EXPECT_NEAR(pixel[2], sample.colour.b, sample.within) << sample.time << " s at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(MediaExport, MediaExportMovie,
                         ::testing::Values(MovieCase{"VoiceOnly", false}, MovieCase{"VoiceAndFilterSound", true}),
                         [](const ::testing::TestParamInfo<MovieCase>& param) { return std::string(param.param.name); });

// The end card's fades as the layer tree evaluates them, each layer alone.
TEST_F(MediaExport, EndCardLayersFadeAtTheirTimes) {
    const ComposedMovie movie = composeWithEndCard(file("recording.mov"), file("voice.m4a"), nullptr);
    const AnimationTool& tool = *movie.video.animationTool;
    // Has to stop the test on failure, since the lines below index the three sublayers.
    ASSERT_EQ(tool.parentLayer->sublayers().size(), 3u);
    const Layer& lastFrame = *tool.parentLayer->sublayers()[0];
    const Layer& video = *tool.videoLayer;
    const Layer& watermark = *tool.parentLayer->sublayers()[2];
    EXPECT_EQ(tool.parentLayer->sublayers()[1].get(), tool.videoLayer.get());
    const double end = movie.recordedSeconds;
    struct Case {
        const char* layer;
        const Layer* subject;
        double offset;  // from the end of the recording
        double opacity;
    };
    // The values lie on both sides of each fade and in its middle. The video's fade runs from -0.1
    // to -0.09, so -0.095 is halfway and gives 0.5; the last frame's runs from -2 to -1, so -1.5
    // does too.
    for (const Case& c : {Case{"video", &video, -0.5, 1.0}, Case{"video", &video, -0.1001, 1.0},
                          Case{"video", &video, -0.095, 0.5}, Case{"video", &video, -0.09, 0.0},
                          Case{"video", &video, 2.0, 0.0}, Case{"watermark", &watermark, -0.01, 0.0},
                          Case{"watermark", &watermark, 0.25, 0.25}, Case{"watermark", &watermark, 1.0, 1.0},
                          Case{"watermark", &watermark, 2.99, 1.0}, Case{"last frame", &lastFrame, -2.5, 1.0},
                          Case{"last frame", &lastFrame, -1.5, 0.5}, Case{"last frame", &lastFrame, -1.0, 0.0},
                          Case{"last frame", &lastFrame, 2.0, 0.0}}) {
        EXPECT_NEAR(c.subject->presentationOpacity(end + c.offset), c.opacity, 1e-6) << c.layer << " at " << c.offset;
    }
}

TEST_F(MediaExport, SoundOfARecordingBecomesAnM4A) {
    const fs::path target = output_ / "zanvio_audio_temp.m4a";
    auto session = ExportSession::create(MediaAsset::open(file("recording.mov")), ExportPreset::appleM4A);
    session->setOutputURL(target);
    session->setOutputFileType(ExportFileType::appleM4A);
    session->setShouldOptimizeForNetworkUse(true);
    exportAndWait(*session);
    ASSERT_EQ(session->status(), ExportStatus::completed) << session->error().value_or("");

    const MediaAsset sound(target);
    // The recording has a picture as well, which this preset must leave out.
    ASSERT_EQ(sound.tracks().size(), 1u);
    const AssetTrack& track = *sound.firstTrack(MediaType::audio);
    EXPECT_EQ(track.sampleRate, 44100);
    EXPECT_EQ(track.channelCount, 1);
    EXPECT_NEAR(sound.duration().seconds(), 2.0, 1024.0 / 44100 + 1e-3);
    EXPECT_TRUE(indexComesFirst(target));
}

// Every way an export can end without completing leaves nothing at the target, nor a hidden
// temporary file beside it, and says why except when cancelled.
TEST_F(MediaExport, FailedOrCancelledExportLeavesNoFile) {
    struct Case {
        const char* what;
        fs::path input;
        ExportPreset preset;
        const char* target;
        bool cancelFirst;
        ExportStatus status;
        const char* reason;  // a part of the error text; nullptr: no error
    };
    const Case cases[] = {
        {"movie without sound to M4A", file("silent.mov"), ExportPreset::appleM4A, "audio.m4a", false,
         ExportStatus::failed, "no sound track"},
        {"unreadable movie", file("missing.mov"), ExportPreset::highestQuality, "movie.mp4", false,
         ExportStatus::failed, "missing.mov"},
        {"cancelled before it ran", file("recording.mov"), ExportPreset::highestQuality, "movie.mp4", true,
         ExportStatus::cancelled, nullptr},
        {"file type and name disagree", file("recording.mov"), ExportPreset::highestQuality, "movie.m4a", false,
         ExportStatus::failed, "movie.m4a"},
    };
    for (const Case& c : cases) {
        auto session = ExportSession::create(MediaAsset::open(c.input), c.preset);
        session->setOutputURL(output_ / c.target);
        // Cancelled before it is started, the session must still call its completion, or
        // exportAndWait would never return.
        if (c.cancelFirst) {
            session->cancelExport();
        }
        // No output file type is set in this loop, so in the last case it is the session's own
        // choice of type that clashes with the .m4a name. For the missing movie, opening gives no
        // failure here and the reason arrives through the session.
        exportAndWait(*session);
        EXPECT_EQ(session->status(), c.status) << c.what;
        if (c.reason) {
            ASSERT_TRUE(session->error()) << c.what;
            EXPECT_NE(session->error()->find(c.reason), std::string::npos) << c.what << ": " << *session->error();
        } else {
            EXPECT_FALSE(session->error()) << c.what;
        }
        // Also makes sure the next case starts from an empty folder, as two of them share the name
        // movie.mp4.
        EXPECT_TRUE(output_.names().empty()) << c.what;
    }
}

TEST_F(MediaExport, AFileAlreadyAtTheTargetFailsTheExportAndStays) {
    const fs::path target = output_ / "audio.m4a";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // export looks at the target.
    std::ofstream(target) << "the user's file";
    auto session = ExportSession::create(MediaAsset::open(file("recording.mov")), ExportPreset::appleM4A);
    session->setOutputURL(target);
    exportAndWait(*session);
    EXPECT_EQ(session->status(), ExportStatus::failed);
    EXPECT_NE(session->error().value_or("").find("already exists"), std::string::npos);
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's file");
    EXPECT_EQ(output_.names().size(), 1u);
}

TEST_F(MediaExport, UncoveredOrWrongInstructionsFailWithAReason) {
    const ComposedMovie movie = composeWithEndCard(file("recording.mov"), file("voice.m4a"), nullptr);
    struct Case {
        const char* what;
        MediaTime instructionEnd;
        int32_t trackID;
        const char* reason;
    };
    // The composition lasts about 5 s, so an instruction of 1 s leaves the rest uncovered. The 60
    // s one covers everything, which leaves the sound track named as picture, track 2, as the only
    // possible complaint.
    for (const Case& c : {Case{"ends early", {1, 1}, 1, "uncovered"}, Case{"names the voice", {60, 1}, 2, "track 2"}}) {
        // A copy, so each case changes just the instructions while the composition and layers stay
        // shared.
        VideoComposition video = movie.video;
        video.instructions = {{{MediaTime{}, c.instructionEnd}, {{c.trackID}}}};
        auto session = ExportSession::create(movie.composition, ExportPreset::highestQuality);
        session->setOutputURL(output_ / "movie.mp4");
        session->setVideoComposition(video);
        exportAndWait(*session);
        EXPECT_EQ(session->status(), ExportStatus::failed) << c.what;
        EXPECT_NE(session->error().value_or("").find(c.reason), std::string::npos) << session->error().value_or("");
        EXPECT_TRUE(output_.names().empty()) << c.what;
    }
}

}  // namespace
}  // namespace zanvio
