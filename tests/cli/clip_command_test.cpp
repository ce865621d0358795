/*
 * Runs the program's clip command on small movies made on the spot and checks either the movie it
 * writes or the way it refuses. SetUp writes one movie with a tone and one without sound, and
 * clip() starts the program and returns its status and texts. Good runs are measured by picture
 * size, length and pitch; bad ones must give status 2, a single line of error and no output file.
 * The program's home and the files it works on lie in the test's temporary folder, so leftovers
 * can be found there.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>

#include "media/audio_file_reader.h"
#include "media/media_asset.h"
#include "media/media_encoder.h"
#include "media/media_error.h"
#include "tests/support/gpu_reference.h"
#include "tests/support/movie_fixture.h"
#include "tests/support/run_program.h"

namespace zanvio {
namespace {

namespace fs = std::filesystem;

// Both sides are multiples of 16, the H.264 macroblock size, so the coded picture needs no
// cropping to give back exactly this size.
constexpr ImageSize kSize{64, 112};
constexpr int kFramesPerSecond = 30;
constexpr int kSampleRate = 44100;
constexpr double kToneHertz = 440.0;
// An AAC packet holds 1024 samples, about 0.023 s at this rate, so the length of a sound track is
// checked no more finely than that.
constexpr double kAacFrameSeconds = 1024.0 / kSampleRate;

// One second of a still face, with a 440 Hz tone or silent.
void writeInput(const fs::path& path, bool withTone) {
    quietMediaLibraryMessages();
    // The tracks are settled when the encoder is made: without the tone the movie has no sound
    // track at all, rather than a quiet one, and the "no sound" case depends on that.
    MediaEncoder encoder(path, VideoTrackSettings{kSize.width, kSize.height, kFramesPerSecond},
                         withTone ? std::optional<AudioTrackSettings>(AudioTrackSettings{kSampleRate, 1})
                                  : std::nullopt);
    const RgbaImage face = testing::smoothPattern(kSize.width, kSize.height);
    // Thirty frames at 30 per second make the one second that the length checks expect.
    for (int frame = 0; frame < kFramesPerSecond; ++frame) {
        encoder.writeVideoFrame(face);
    }
    if (withTone) {
        std::vector<float> tone(kSampleRate);
        for (size_t i = 0; i < tone.size(); ++i) {
            // The peak of 0.5 lies well above the 0.1 threshold that cyclesPerSecond() counts
            // with.
            tone[i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * kToneHertz * static_cast<double>(i) / kSampleRate));
        }
        encoder.writeAudio(tone);
    }
    encoder.finish();
}

// A copy of a movie whose H.264 set-up (the payload of its avcC box) is overwritten: the file
// opens as a movie, but no picture of it decodes.
fs::path copyWithBrokenPictureSetup(const fs::path& movie, const fs::path& copy) {
    std::ifstream in(movie, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t type = bytes.find("avcC");
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded here
    // and the condition below keeps the index arithmetic within the text.
    EXPECT_NE(type, std::string::npos);
    if (type != std::string::npos && type >= 4) {
        // Going through unsigned char keeps bytes from 0x80 up from turning negative and spoiling
        // the size put together below.
        const auto byte = [&](size_t at) { return static_cast<size_t>(static_cast<unsigned char>(bytes[at])); };
        // A box begins with a four-byte big-endian size, which counts the header too, followed by
        // its four-letter type. With the type at 100 and a size of 50, the box covers 96 to 145
        // and the payload overwritten below is 104 to 145. The file keeps its length, so the
        // offsets stored elsewhere in it still hold.
        const size_t boxSize = byte(type - 4) << 24 | byte(type - 3) << 16 | byte(type - 2) << 8 | byte(type - 1);
        std::fill(bytes.begin() + static_cast<long>(type + 4), bytes.begin() + static_cast<long>(type - 4 + boxSize), '\xff');
    }
    // The temporary stream is closed at the end of this statement, so the copy is complete on disk
    // before its path is returned.
    std::ofstream(copy, std::ios::binary) << bytes;
    return copy;
}

// Cycles per second of the first sound track, counted with hysteresis so that quiet noise (a
// voice's start-up) does not count.
double cyclesPerSecond(const fs::path& path) {
    AudioFileReader reader(path);
    const uint32_t channels = reader.processingFormat().channelCount;
    // The reader fills one buffer per channel, so each channel needs room for the full length,
    // although only the first is counted.
    std::vector<std::vector<float>> planes(channels, std::vector<float>(static_cast<size_t>(reader.length())));
    std::vector<float*> pointers;
    for (auto& plane : planes) {
        pointers.push_back(plane.data());
    }
    reader.read(pointers.data(), static_cast<uint32_t>(reader.length()));
    int cycles = 0;
    bool high = false;
    for (const float sample : planes[0]) {
        // A cycle counts when the sound rises above 0.1, and the next one only after a dip below
        // -0.1. The samples 0.2, 0.05, 0.15, -0.2, 0.3 give two cycles, as the wobble around 0.1
        // is passed over.
        if (!high && sample > 0.1f) {
            high = true;
            ++cycles;
        } else if (high && sample < -0.1f) {
            high = false;
        }
    }
    // Cycles divided by seconds. Padding at the end lowers the result a little: 440 cycles in
    // 45056 frames at 44100 Hz give about 431, still within the five percent the test allows.
    return cycles * reader.processingFormat().sampleRate / static_cast<double>(reader.length());
}

// Runs the program with the Zanvio home in the test's folder.
class ClipCommand : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* home = std::getenv("ZANVIO_HOME")) {
            // The value is copied into a string because the pointer from getenv may no longer be
            // valid once the variable is set anew.
            savedHome_ = home;
        }
        setenv("ZANVIO_HOME", (folder_.path() / "home").c_str(), 1);
        writeInput(video_, true);
        writeInput(silent_, false);
    }
    void TearDown() override {
        // A variable that was not set before is removed again, since an empty value is not the
        // same as none.
        if (savedHome_) {
            setenv("ZANVIO_HOME", savedHome_->c_str(), 1);
        } else {
            unsetenv("ZANVIO_HOME");
        }
    }

    static testing::ProgramResult clip(const std::vector<std::string>& arguments) {
        std::vector<std::string> words{"clip"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        return testing::runProgram(testing::commandLineProgram(), words);
    }

    testing::TemporaryFolder folder_;
    std::optional<std::string> savedHome_;
    // These paths are built from folder_, so they must stay declared after it.
    const fs::path video_ = folder_.path() / "face.mp4";
    const fs::path silent_ = folder_.path() / "silent.mp4";
};

TEST_F(ClipCommand, KeepsTheVideosSizeAndLengthWithItsSoundOrTheVoice) {
    struct Case {
        std::vector<std::string> choices;
        // In cycles per second: 418 to 462 where the tone is kept, and 792 to 1144 for the raised
        // voice, whose tone should lie near 1046.
        double lowestCycles;
        double highestCycles;
    };
    const Case cases[] = {
        {{"--distortion", "NormalEffect", "--filter", "0"}, 0.95 * kToneHertz, 1.05 * kToneHertz},
        // A colour lookup alone is worked on the decoded frames.
        {{"--distortion", "NormalEffect", "--filter", "2"}, 0.95 * kToneHertz, 1.05 * kToneHertz},
        // +1500 cents lifts the tone 2.4 times.
        {{"--distortion", "MugBigNoseEffect", "--filter", "3", "--voice", "Chipmunk"}, 1.8 * kToneHertz, 2.6 * kToneHertz},
    };
    for (const auto& testCase : cases) {
        // The label takes the values at places 1 and 3, so each case must list the distortion
        // first and the filter second.
        SCOPED_TRACE(testCase.choices[1] + " " + testCase.choices[3]);
        const fs::path out = folder_.path() / "clip.mp4";
        std::vector<std::string> arguments = testCase.choices;
        arguments.insert(arguments.end(), {"--in", video_, "--out", out});
        const auto result = clip(arguments);
        // Stops here on failure, because everything below reads the written movie.
        ASSERT_EQ(result.status, 0) << result.err;

        const MediaAsset asset(out);
        const AssetTrack* picture = asset.firstTrack(MediaType::video);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->naturalSize, kSize);
        EXPECT_NEAR(picture->timeRange.duration.seconds(), 1.0, 1.0 / kFramesPerSecond);
        const auto sounds = asset.tracks(MediaType::audio);
        // The filter's sound of the second case is mixed into the one track.
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_NEAR(sounds.front().timeRange.duration.seconds(), 1.0, kAacFrameSeconds);
        const double cycles = cyclesPerSecond(out);
        EXPECT_GE(cycles, testCase.lowestCycles);
        EXPECT_LE(cycles, testCase.highestCycles);
        // Removed so that the next case cannot pass on the movie of this one.
        fs::remove(out);
    }
    // is_empty throws for a path that does not exist, so this also requires that the runs have
    // created the folder.
    EXPECT_TRUE(fs::is_empty(folder_.path() / "home" / "tmp")) << "the voice's scratch file was left behind";
}

TEST_F(ClipCommand, BadInputGetsOneLineAndStatusTwo) {
    std::ofstream(folder_.path() / "notes.txt") << "not a video";
    const std::string out = folder_.path() / "out.mp4";
    const std::string video = video_;
    const std::string pipe = folder_.path() / "pipe.mp4";
    // Opening a pipe that nobody holds at the other end blocks, so the command has to recognise it
    // before opening it or the test would hang.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string brokenSetup = copyWithBrokenPictureSetup(video_, folder_.path() / "broken.mp4");
    struct Case {
        std::vector<std::string> arguments;
        std::string mentions;
    };
    // Each row spoils one thing in an otherwise complete call, so the text looked for can be
    // traced to that one cause.
    const Case cases[] = {
        {{"--distortion", "MugNoSuchEffect", "--filter", "0", "--in", video, "--out", out}, "MugNoSuchEffect"},
        {{"--distortion", "MugSwirlEffect", "--filter", "99", "--in", video, "--out", out}, "99"},
        {{"--distortion", "MugSwirlEffect", "--filter", "blue", "--in", video, "--out", out}, "blue"},
        {{"--distortion", "MugSwirlEffect", "--filter", "0", "--voice", "Yodel", "--in", video, "--out", out}, "Yodel"},
        {{"--distortion", "MugSwirlEffect", "--filter", "0", "--in", folder_.path() / "missing.mp4", "--out", out}, "missing.mp4"},
        {{"--distortion", "MugSwirlEffect", "--filter", "0", "--in", folder_.path() / "notes.txt", "--out", out}, "notes.txt"},
        {{"--distortion", "MugSwirlEffect", "--filter", "0", "--in", "concat:" + video + "|" + video, "--out", out}, "reads as a protocol"},
        {{"--distortion", "MugSwirlEffect", "--filter", "0", "--in", pipe, "--out", out}, "is a named pipe"},
        {{"--distortion", "MugSwirlEffect", "--filter", "0", "--in", brokenSetup, "--out", out},
         "no picture of " + brokenSetup + " can be decoded"},
        {{"--distortion", "MugSwirlEffect", "--filter", "0", "--in", video, "--out", pipe}, "is a named pipe"},
        {{"--distortion", "MugSwirlEffect", "--filter", "0", "--voice", "Cave", "--in", silent_, "--out", out}, "no sound"},
        {{"--distortion", "MugSwirlEffect", "--filter", "0", "--in", video, "--out", folder_.path() / "no" / "out.mp4"}, "out.mp4"},
        {{"--distortion", "MugSwirlEffect", "--filter", "0", "--in", video, "--out", folder_.path() / "out.m4a"}, ".mp4"},
        {{"--distortion", "MugSwirlEffect", "--filter", "0", "--in", video}, "--out"},
        {{"--distortion", "MugSwirlEffect", "--in", video, "--out", out}, "--filter"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.mentions);
        const auto result = clip(testCase.arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find(testCase.mentions), std::string::npos) << result.err;
        // Exactly one line break: a second message or a usage text would fail here.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_FALSE(fs::exists(out));
    }
    // Looks once after all the cases, so a leftover of any of them is found. Only names that begin
    // with a dot count, since the inputs themselves lie in this folder.
    for (const auto& entry : fs::directory_iterator(folder_.path())) {
        EXPECT_NE(entry.path().filename().string().front(), '.') << "left a partial file " << entry.path();
    }
}

}  // namespace
}  // namespace zanvio
