/*
 * Renders short recordings through the voice changer and checks the file written, the completion's
 * reports and the log. The fixture gives each test its own home folder, a virtual main queue and a
 * log capture; render() starts the work and drains the queue to collect the reports. A success
 * must report the one output path, a failure an empty location, and either must report exactly
 * once. The preview tests at the end need no fixture, because they only turn a voice name and a
 * resource path into URL text.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/log.h"
#include "base/main_queue.h"
#include "base/os.h"
#include "media/media_asset.h"
#include "tests/support/audio_test_support.h"
#include "voice/voice_changer.h"
#include "voice/voice_presets.h"

namespace zanvio {
namespace {

using namespace audiotest;

constexpr int kRate = 48000;

class VoiceChangerTest : public ::testing::Test {
protected:
    // Completions are posted to the shared main queue, so it has to be the virtual one before a
    // test renders.
    void SetUp() override { MainQueue::setShared(queue_); }
    void TearDown() override { MainQueue::setShared(nullptr); }

    fs::path temporary() const { return folder_ / "home" / "tmp"; }
    fs::path output() const { return temporary() / "mixLoopProcessed.m4a"; }

    // A steady 330 Hz tone, so a test can tell from the pitch of the result whether the voice
    // changed it.
    fs::path source(double seconds) {
        return writeMono(folder_ / "recording.m4a", sine(330.0, seconds, kRate), kRate, AudioCodec::aac);
    }

    // Renders and returns every location the completion received.
    std::vector<std::optional<fs::path>> render(const std::string& voice, const fs::path& from) {
        // A list instead of one value, so that a completion called twice, or not at all, shows in
        // its size.
        std::vector<std::optional<fs::path>> reported;
        VoiceChanger::renderVoice(voice, from, [&reported](std::optional<fs::path> location) {
            reported.push_back(std::move(location));
        });
        // The completion must wait for the next turn of the queue, even when the render fails at
        // once.
        EXPECT_TRUE(reported.empty()) << "reported within the call";
        queue_->drain();
        return reported;
    }

    ScratchFolder folder_;
    std::shared_ptr<VirtualClockQueue> queue_ = std::make_shared<VirtualClockQueue>();
    // folder_ is declared earlier, because these paths are built from it.
    ScopedOsEnvironment environment_{OsEnvironment{folder_ / "home", folder_ / "resources", "x86_64", 2}};
    LogCapture log_;
};

TEST_F(VoiceChangerTest, RendersTheRecordingAndReportsOnceOnTheNextTurn) {
    // Exactly 10000 samples, about 0.208 seconds. That is no multiple of the 1024 samples in an
    // AAC frame, hence the tolerance of one frame on the length below.
    const fs::path recording = source(10000.0 / kRate);
    const auto reported = render("Chipmunk", recording);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], output());
    EXPECT_NEAR(static_cast<double>(AudioFileReader(output()).length()), 10000.0, 1024.0);
    EXPECT_TRUE(log_.linesAt(LogLevel::error).empty()) << ::testing::PrintToString(log_.lines());
    EXPECT_EQ(fs::directory_iterator(temporary())->path(), output()) << "no temporary file is left";
    EXPECT_FALSE(fs::exists(folder_ / "home" / "Documents" / "mixLoopProcessed.m4a")) << "never beside the library";
}

TEST_F(VoiceChangerTest, ReplacesThePreviousResult) {
    fs::create_directories(temporary());
    // Differs from the new result in both length and pitch: 3 seconds at 1000 Hz against 0.5
    // seconds at 330 Hz. Old sound left in the file would fail one of the checks.
    writeMono(output(), sine(1000.0, 3.0, kRate), kRate, AudioCodec::aac);
    ASSERT_EQ(render("Normal", source(0.5)).size(), 1u);
    const std::vector<float> result = readMono(output());
    EXPECT_NEAR(static_cast<double>(result.size()), 0.5 * kRate, 1024.0);
    EXPECT_NEAR(toneFrequency(result, kRate, 0.1, 0.4), 330.0, 2.0);
}

TEST_F(VoiceChangerTest, ZeroLengthRecordingGivesAnEmptyFile) {
    // No samples at all: success is still reported, and the file exists without an audio track.
    const auto reported = render("Robot", writeMono(folder_ / "silent.wav", {}, kRate));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], output());
    EXPECT_TRUE(fs::exists(output()));
    EXPECT_TRUE(MediaAsset(output()).tracks(MediaType::audio).empty()) << "no sound in it";
}

// The render failed, so no voice is claimed to be ready.
TEST_F(VoiceChangerTest, OutputThatCannotBeReplacedReportsNoLocation) {
    // A folder that is not empty stands at the output path, so no file can take its place.
    fs::create_directories(output() / "in the way");
    const auto reported = render("Cave", source(0.2));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_FALSE(reported[0]);
    EXPECT_TRUE(log_.lines().front().starts_with("Could not open output audio file, ")) << log_.lines().front();
}

TEST_F(VoiceChangerTest, UnreadableRecordingReportsNoLocation) {
    // Opening a pipe for reading blocks until a writer comes, and none does here. The kind of file
    // must be found out first, or the test would hang.
    ASSERT_EQ(::mkfifo((folder_ / "pipe.m4a").c_str(), 0600), 0);
    const std::pair<fs::path, std::string> recordings[] = {
        {folder_ / "missing.m4a", "No such file or directory"},
        {folder_ / "pipe.m4a", "is a named pipe, not a regular file"},
        {writeMono(folder_ / "low.wav", sine(10.0, 0.5, 100.0), 100), "is sound at 100 Hz"},
    };
    // The log is never cleared between rounds, so the expected total grows by one each time.
    size_t lines = 0;
    for (const auto& [recording, reason] : recordings) {
        const auto reported = render("Cave", recording);
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_FALSE(reported[0]);
        ASSERT_EQ(log_.lines().size(), ++lines) << "one line for each";
        const std::string line = log_.lines().back();
        EXPECT_TRUE(line.starts_with("Could not open source audio file, ")) << line;
        EXPECT_NE(line.find(reason), std::string::npos) << line;
    }
}

TEST_F(VoiceChangerTest, NoTemporaryDirectoryReportsNoLocation) {
    const fs::path recording = source(0.2);
    // Takes the place of the fixture's environment with an empty home. The recording is written
    // before this, so the missing home is what stops the render.
    ScopedOsEnvironment homeless(OsEnvironment{{}, folder_ / "resources", "x86_64", 2});
    const auto reported = render("Alien", recording);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_FALSE(reported[0]);
}

TEST_F(VoiceChangerTest, UnlistedNameRendersAsNormal) {
    // Names match by exact case, so "normal" is not the listed "Normal". The render goes ahead
    // without a change of pitch.
    const auto reported = render("normal", source(0.5));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(log_.lines().front(), "No voice named \"normal\"; rendering as Normal");
    EXPECT_NEAR(toneFrequency(readMono(output()), kRate, 0.1, 0.4), 330.0, 2.0);
}

struct PreviewCase {
    const char* resources;
    const char* name;
    std::optional<std::string> url;
};

// A trailing slash on the folder is not doubled, and a space in the voice name becomes %20. An
// empty folder, or one with a space in its own path, gives no URL.
TEST(VoicePreview, SampleURLComesFromTheResourcePathAsURLText) {
    const PreviewCase cases[] = {
        {"/opt/zanvio/resources", "Chipmunk", "/opt/zanvio/resources/Chipmunk.m4a"},
        {"/opt/zanvio/resources/", "Space Cadet", "/opt/zanvio/resources/Space%20Cadet.m4a"},
        {"", "Chipmunk", std::nullopt},
        {"/home/me/my resources", "Chipmunk", std::nullopt},
    };
    for (const PreviewCase& preview : cases) {
        ScopedOsEnvironment environment(OsEnvironment{"/home/me", preview.resources, "x86_64", 2});
        EXPECT_EQ(VoiceChanger::previewFileURL(preview.name), preview.url) << preview.resources;
    }
}

TEST(VoicePreview, EveryVoiceHasASpokenSample) {
    for (const VoicePreset& voice : voicePresets()) {
        const auto url = VoiceChanger::previewFileURL(voice.name);
        ASSERT_TRUE(url) << voice.name;
        const AudioFileReader sample(*url);
        // The length counts sample frames, so more frames than the sample rate means more than one
        // second.
        EXPECT_GT(sample.length(), sample.processingFormat().sampleRate) << voice.name << ": at least a second";
    }
}

}  // namespace
}  // namespace zanvio
