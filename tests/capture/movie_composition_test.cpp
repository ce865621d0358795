#include "capture/movie_composition.h"

#include <gtest/gtest.h>

#include "media/export_session.h"
#include "media/image_generator.h"
#include "media/media_asset.h"
#include "tests/media/media_test_support.h"
#include "tests/support/audio_test_support.h"

namespace zanvio {
namespace {

using namespace media_test;

class FinishedMovie : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        files_ = new ScratchFolder;
        writeRecording(*files_ / "recording.mov");                // 2 s
        writeSound(*files_ / "voice.m4a", 660.0, 44100, 1, 2.5);  // longer than the recording
        writeSound(*files_ / "filter.m4a", 330.0, 48000, 2, 1.0);  // shorter, another rate
        // Magenta, half the render size: stretched over the whole frame it must fill it.
        writePng(filled(32, 56, {230, 20, 200}), *files_ / "watermark.png");
    }
    static void TearDownTestSuite() {
        delete files_;
        files_ = nullptr;
    }
    static fs::path file(const std::string& name) { return *files_ / name; }

    // The movie made through the recipe and exported; the export's session is returned.
    std::shared_ptr<ExportSession> make(bool withFilterSound, const fs::path& target) {
        FinishedMovieInputs inputs;
        inputs.recording = MediaAsset::open(file("recording.mov"));
        inputs.voice = file("voice.m4a");
        if (withFilterSound) {
            inputs.filterSound = file("filter.m4a");
        }
        inputs.watermarkImage = file("watermark.png");
        inputs.output = target;
        auto prepared = prepareFinishedMovieExport(inputs);
        auto* session = std::get_if<std::shared_ptr<ExportSession>>(&prepared);
        if (!session) {
            ADD_FAILURE() << std::get<std::string>(prepared);
            return nullptr;
        }
        exportAndWait(**session);
        return *session;
    }

    static ScratchFolder* files_;
    ScratchFolder output_;
};

ScratchFolder* FinishedMovie::files_ = nullptr;

struct MovieCase {
    const char* name;
    bool filterSound;
};

class FinishedMovieSounds : public FinishedMovie, public ::testing::WithParamInterface<MovieCase> {};

TEST_P(FinishedMovieSounds, HasItsTracksLengthAndEndCard) {
    const fs::path target = output_ / "1700000000_Zanvio.mp4";
    const auto session = make(GetParam().filterSound, target);
    ASSERT_NE(session, nullptr);
    ASSERT_EQ(session->status(), ExportStatus::completed) << session->error().value_or("");
    EXPECT_FALSE(session->error());
    EXPECT_EQ(output_.names(), std::vector<std::string>{target.filename().string()});
    EXPECT_TRUE(indexComesFirst(target));

    const double end = MediaAsset(file("recording.mov")).duration().seconds();
    const auto result = MediaAsset::open(target);
    // One sound track, whatever the composition held: players and sharing targets play only one.
    ASSERT_EQ(result->tracks().size(), 2u);
    ASSERT_EQ(result->tracks(MediaType::audio).size(), 1u);
    const AssetTrack& picture = *result->firstTrack(MediaType::video);
    EXPECT_EQ(picture.naturalSize, (ImageSize{64, 112}));
    EXPECT_NEAR(result->duration().seconds(), end + 3.0, 1.0 / 30 + 1e-3);
    // The sound lasts as long as the recording, however long its sources: stereo, at 48 kHz when
    // a source is above 44.1 kHz, at its loudness whatever the sources' level.
    const AssetTrack& sound = *result->firstTrack(MediaType::audio);
    EXPECT_NEAR(sound.timeRange.duration.seconds(), end, 1024.0 / sound.sampleRate + 1e-3);
    EXPECT_EQ(sound.sampleRate, GetParam().filterSound ? 48000 : 44100);
    EXPECT_EQ(sound.channelCount, 2);
    const audiotest::FileLoudness measured = audiotest::measureFileLoudness(result->url());
    EXPECT_NEAR(measured.loudness.integrated, kFinishedMovieLoudness, 1.0);
    EXPECT_LE(measured.loudness.truePeak, kFinishedMovieTruePeakCeiling + 0.5) << "the encoder may overshoot a little";
    // The voice (660 Hz) throughout, and the filter sound (330 Hz for its one second) beside it at
    // the same level, as their sources are.
    const std::vector<float> heard = audiotest::readMono(result->url());
    const double voice = audiotest::toneAmplitude(heard, sound.sampleRate, 660.0, 0.2, 1.8);
    EXPECT_GT(voice, 0.1);
    const double filterWhilePlaying = audiotest::toneAmplitude(heard, sound.sampleRate, 330.0, 0.2, 0.9);
    if (GetParam().filterSound) {
        EXPECT_NEAR(filterWhilePlaying / voice, 1.0, 0.1);
    } else {
        EXPECT_LT(filterWhilePlaying, 0.03 * voice);
    }
    EXPECT_LT(audiotest::toneAmplitude(heard, sound.sampleRate, 330.0, 1.1, 1.9), 0.03 * voice)
        << "the filter sound has ended";

    // The recorded picture until just before its end, black when it has gone (the last frame has
    // faded out under it), then the watermark fading in over black and staying.
    const ImageGenerator frames(result);
    struct Sample {
        double time;
        Colour colour;
        int within;
    };
    const Colour black{0, 0, 0};
    const Colour magenta{230, 20, 200};
    for (const Sample& sample : {Sample{0.5, early(), 10}, Sample{end - 0.5, late(), 10},
                                 Sample{end - 0.05, black, 10}, Sample{end + 0.5, {115, 10, 100}, 20},
                                 Sample{end + 1.5, magenta, 10}, Sample{end + 2.9, magenta, 10}}) {
        const RgbaImage image = frames.copyImage(MediaTime::fromSeconds(sample.time, 90000));
        for (const auto& [x, y] : {std::pair{2, 2}, std::pair{32, 56}, std::pair{61, 109}}) {
            const uint8_t* pixel = image.pixel(x, y);
            EXPECT_NEAR(pixel[0], sample.colour.r, sample.within) << sample.time << " s at " << x << "," << y;
            EXPECT_NEAR(pixel[1], sample.colour.g, sample.within) << sample.time << " s at " << x << "," << y;
            EXPECT_NEAR(pixel[2], sample.colour.b, sample.within) << sample.time << " s at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FinishedMovie, FinishedMovieSounds,
                         ::testing::Values(MovieCase{"VoiceOnly", false}, MovieCase{"VoiceAndFilterSound", true}),
                         [](const ::testing::TestParamInfo<MovieCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace zanvio
