#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <numbers>
#include <thread>

#include "media/audio_file_reader.h"
#include "media/media_encoder.h"
#include "media/media_error.h"
#include "media/movie_decoder.h"
#include "tests/support/run_program.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/virtual_camera.h"

namespace zanvio {
namespace {

namespace fs = std::filesystem;
using testing::runProgram;

constexpr int kSampleRate = 48000;
constexpr double kTone = 440.0;
// A second of red, one of green, one of blue, looping.
constexpr int kFramesPerSecond = 30;
constexpr int kColourSeconds = 3;

// Which of red, green and blue a picture mostly shows (-1: none clearly).
int dominantChannel(const RgbaImage& picture) {
    double sums[3] = {0, 0, 0};
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            for (int channel = 0; channel < 3; ++channel) {
                sums[channel] += picture.pixel(x, y)[channel];
            }
        }
    }
    const auto strongest = static_cast<int>(std::max_element(sums, sums + 3) - sums);
    for (int channel = 0; channel < 3; ++channel) {
        if (channel != strongest && sums[channel] * 2 > sums[strongest]) {
            return -1;
        }
    }
    return strongest;
}

fs::path writeColourClip(const fs::path& path) {
    VideoTrackSettings video{180, 320, kFramesPerSecond};
    video.quality = 18;
    MediaEncoder encoder(path, video, AudioTrackSettings{kSampleRate, 1, 128000});
    RgbaImage frame(180, 320);
    std::vector<float> tone(kSampleRate / kFramesPerSecond);
    for (int index = 0; index < kColourSeconds * kFramesPerSecond; ++index) {
        const int channel = index / kFramesPerSecond;
        for (size_t at = 0; at < frame.pixels.size(); at += 4) {
            for (int each = 0; each < 3; ++each) {
                frame.pixels[at + static_cast<size_t>(each)] = each == channel ? 220 : 20;
            }
            frame.pixels[at + 3] = 255;
        }
        encoder.writeVideoFrame(frame);
        for (size_t n = 0; n < tone.size(); ++n) {
            const double t = static_cast<double>(static_cast<size_t>(index) * tone.size() + n) / kSampleRate;
            tone[n] = 0.4f * static_cast<float>(std::sin(2.0 * std::numbers::pi * kTone * t));
        }
        encoder.writeAudio(tone);
    }
    encoder.finish();
    return path;
}

// The strength of one frequency in the samples (Goertzel), per sample.
double strengthAt(const std::vector<float>& samples, double frequency, double sampleRate) {
    const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * frequency / sampleRate);
    double previous = 0.0;
    double beforePrevious = 0.0;
    for (const float sample : samples) {
        const double current = sample + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    const double power = previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
    return std::sqrt(std::max(power, 0.0)) / static_cast<double>(samples.size());
}

struct Sound {
    std::vector<float> samples;
    double sampleRate;
};

// The samples from the first to the last that is not silence: a microphone that starts late on a
// busy machine leaves the take's first moments silent.
std::vector<float> soundingPart(const std::vector<float>& samples) {
    const auto sounding = [](float sample) { return std::abs(sample) > 1e-3f; };
    const auto first = std::find_if(samples.begin(), samples.end(), sounding);
    const auto last = std::find_if(samples.rbegin(), samples.rend(), sounding).base();
    return first < last ? std::vector<float>(first, last) : std::vector<float>();
}

// The first seconds of a movie's sound, mixed to one channel.
Sound soundOf(const fs::path& movie, double seconds) {
    AudioFileReader reader(movie);
    const auto channels = reader.processingFormat().channelCount;
    const auto frames = static_cast<uint32_t>(seconds * reader.processingFormat().sampleRate);
    std::vector<std::vector<float>> planes(channels, std::vector<float>(frames));
    std::vector<float*> pointers;
    for (auto& plane : planes) {
        pointers.push_back(plane.data());
    }
    const uint32_t read = reader.read(pointers.data(), frames);
    std::vector<float> mixed(read);
    for (uint32_t n = 0; n < read; ++n) {
        for (const auto& plane : planes) {
            mixed[n] += plane[n] / static_cast<float>(channels);
        }
    }
    return {mixed, reader.processingFormat().sampleRate};
}

class PipewireCamera : public ::testing::Test {
protected:
    void SetUp() override {
        quietMediaLibraryMessages();
        setenv("ZANVIO_HOME", (home_ / "home").c_str(), 1);
        clip_ = writeColourClip(home_ / "colours.mov");
    }
    void TearDown() override { unsetenv("ZANVIO_HOME"); }

    // The movie a make printed last.
    static fs::path madeMovie(const testing::ProgramResult& result) {
        const auto end = result.out.find_last_not_of('\n');
        const auto start = result.out.find_last_of('\n', end);
        return result.out.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
    }

    testing::TemporaryFolder home_;
    fs::path clip_;
};

// Each packing the synthetic camera can send: raw RGBA, YUY2 as webcams send it, JPEG pictures.
TEST_F(PipewireCamera, MakesAMovieThatFollowsTheSourceWithItsTone) {
    for (const char* format : {"yuy2", "mjpeg", "rgba"}) {
        SCOPED_TRACE(format);
        const testing::VirtualCamera camera(clip_, format);
        if (camera.failure()) {
            GTEST_SKIP() << *camera.failure();
        }
        const auto result =
            runProgram(testing::commandLineProgram(), {"make", "--camera", "pipewire", "--seconds", "4"});
        ASSERT_EQ(result.status, 0) << result.err;
        const fs::path movie = madeMovie(result);
        // The recorded part: before the end card. Its colours come in the source's order, each
        // for about a third of the time.
        MovieDecoder decoder(movie);
        int counts[3] = {0, 0, 0};
        int changes = 0;
        int last = -1;
        while (decoder.decodeNext() && decoder.frameTime() < 3.8) {
            const int channel = dominantChannel(decoder.picture());
            if (channel < 0) {
                continue;
            }
            ++counts[channel];
            if (last >= 0 && channel != last) {
                EXPECT_EQ(channel, (last + 1) % 3) << "at " << decoder.frameTime() << " s";
                ++changes;
            }
            last = channel;
        }
        // Each colour holds its share of the take, whatever rate a busy machine keeps.
        const int frames = counts[0] + counts[1] + counts[2];
        ASSERT_GT(frames, 0);
        for (const int count : counts) {
            EXPECT_GE(count * 100, frames * 12) << count << " of " << frames;
            EXPECT_LE(count * 100, frames * 55) << count << " of " << frames;
        }
        EXPECT_GE(changes, 2);
        // The voice kept the microphone's tone: it stands well above the frequencies around it.
        const Sound sound = soundOf(movie, 3.5);
        const std::vector<float> sounding = soundingPart(sound.samples);
        ASSERT_GT(static_cast<double>(sounding.size()), 1.5 * sound.sampleRate) << "the microphone gave little";
        const double tone = strengthAt(sounding, kTone, sound.sampleRate);
        EXPECT_GT(tone, 0.02);
        for (const double beside : {300.0, 620.0}) {
            EXPECT_GT(tone, 8.0 * strengthAt(sounding, beside, sound.sampleRate)) << beside << " Hz";
        }
    }
}

TEST_F(PipewireCamera, ListsTheSyntheticDevicesAndNamesMissingOnes) {
    const testing::VirtualCamera camera(clip_);
    if (camera.failure()) {
        GTEST_SKIP() << *camera.failure();
    }
    const auto cameras = runProgram(testing::commandLineProgram(), {"cameras"});
    EXPECT_EQ(cameras.status, 0);
    EXPECT_NE(cameras.out.find("pipewire:zanvio-virtual-camera\tZanvio virtual camera\n"), std::string::npos)
        << cameras.out;
    const auto microphones = runProgram(testing::commandLineProgram(), {"microphones"});
    EXPECT_NE(microphones.out.find("pipewire:zanvio-virtual-microphone\tZanvio virtual microphone\n"), std::string::npos)
        << microphones.out;
    // Asked for by name, a camera that is not there is one clear line, not a wait.
    const auto missing = runProgram(testing::commandLineProgram(), {"make", "--camera", "pipewire:no-such-camera"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("PipeWire has no camera no-such-camera"), std::string::npos) << missing.err;
    // A microphone that is not there: the movie is made, silent, and the log says why once.
    const auto silent = runProgram(testing::commandLineProgram(), {"make", "--camera", "pipewire", "--microphone",
                                                                   "pipewire:no-such-microphone", "--seconds", "1"});
    EXPECT_EQ(silent.status, 0) << silent.err;
    EXPECT_NE(silent.err.find("No microphone: PipeWire has no microphone no-such-microphone"), std::string::npos)
        << silent.err;
}

TEST_F(PipewireCamera, ACameraThatGoesAwayWhileRecordingStillGivesTheMovie) {
    const std::pair<const char*, void (testing::VirtualCamera::*)()> ways[] = {
        {"unplugged", &testing::VirtualCamera::unplug},
        {"daemon stopped", &testing::VirtualCamera::stopDaemon},
    };
    for (const auto& [way, goAway] : ways) {
        SCOPED_TRACE(way);
        testing::VirtualCamera camera(clip_);
        if (camera.failure()) {
            GTEST_SKIP() << *camera.failure();
        }
        auto making = std::async(std::launch::async, [] {
            return runProgram(testing::commandLineProgram(), {"make", "--camera", "pipewire", "--seconds", "20"});
        });
        std::this_thread::sleep_for(std::chrono::seconds(4));
        (camera.*goAway)();
        const auto result = making.get();
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.err.find("The camera was disconnected"), std::string::npos) << result.err;
        // The take ended with the camera, far before the twenty seconds asked for; the end card
        // follows.
        MovieDecoder decoder(madeMovie(result));
        EXPECT_GT(decoder.duration(), 3.0 + 1.0);
        EXPECT_LT(decoder.duration(), 3.0 + 10.0);
    }
}

}  // namespace
}  // namespace zanvio
