#include "media/export_session.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "media/ffmpeg.h"
#include "tests/media/media_test_support.h"

namespace zanvio {
namespace {

using namespace media_test;

// The recorded picture with the voice beside it, and a video composition that shows the picture.
struct PlainMovie {
    std::shared_ptr<MediaComposition> composition = std::make_shared<MediaComposition>();
    VideoComposition video;
};

PlainMovie pictureAndVoice(const fs::path& recording, const fs::path& voice) {
    PlainMovie movie;
    const auto recorded = MediaAsset::open(recording);
    const MediaTimeRange range{MediaTime{}, recorded->duration()};
    const AssetTrack& picture = *recorded->firstTrack(MediaType::video);
    movie.composition->addTrack(MediaType::video).insertTimeRange(range, picture, MediaTime{});
    const MediaAsset sound(voice);
    movie.composition->addTrack(MediaType::audio).insertTimeRange(range, *sound.firstTrack(MediaType::audio), MediaTime{});
    movie.video.frameDuration = {1, 30};
    movie.video.renderSize = picture.naturalSize;
    movie.video.instructions = {{{MediaTime{}, movie.composition->duration()}, {{picture.trackID}}}};
    return movie;
}

class MediaExport : public ::testing::Test {
protected:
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
    static fs::path file(const std::string& name) { return *files_ / name; }

    static ScratchFolder* files_;
    ScratchFolder output_;
};

ScratchFolder* MediaExport::files_ = nullptr;

TEST_F(MediaExport, SoundOfARecordingBecomesAnM4A) {
    const fs::path target = output_ / "zanvio_audio_temp.m4a";
    auto session = ExportSession::create(MediaAsset::open(file("recording.mov")), ExportPreset::appleM4A);
    session->setOutputURL(target);
    session->setOutputFileType(ExportFileType::appleM4A);
    session->setShouldOptimizeForNetworkUse(true);
    exportAndWait(*session);
    ASSERT_EQ(session->status(), ExportStatus::completed) << session->error().value_or("");

    const MediaAsset sound(target);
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
        if (c.cancelFirst) {
            session->cancelExport();
        }
        exportAndWait(*session);
        EXPECT_EQ(session->status(), c.status) << c.what;
        if (c.reason) {
            ASSERT_TRUE(session->error()) << c.what;
            EXPECT_NE(session->error()->find(c.reason), std::string::npos) << c.what << ": " << *session->error();
        } else {
            EXPECT_FALSE(session->error()) << c.what;
        }
        EXPECT_TRUE(output_.names().empty()) << c.what;
    }
}

TEST_F(MediaExport, AFileAlreadyAtTheTargetFailsTheExportAndStays) {
    const fs::path target = output_ / "audio.m4a";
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
    const PlainMovie movie = pictureAndVoice(file("recording.mov"), file("voice.m4a"));
    struct Case {
        const char* what;
        MediaTime instructionEnd;
        int32_t trackID;
        const char* reason;
    };
    for (const Case& c : {Case{"ends early", {1, 1}, 1, "uncovered"}, Case{"names the voice", {60, 1}, 2, "track 2"}}) {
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
