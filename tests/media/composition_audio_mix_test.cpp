/*
 * Encodes movies with one sine per sound track, mixes their tracks with CompositionAudioMix and
 * measures how loud each tone is in the result. writeMovieWithSoundTracks() makes the input, and
 * listen() renders the whole mix in small steps and keeps the left channel and the peak. As the
 * tones in the table cases have different frequencies, each can be measured on its own inside the
 * mix.
 */
#include "media/composition_audio_mix.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "media/media_asset.h"
#include "tests/media/media_test_support.h"
#include "tests/support/audio_test_support.h"

namespace zanvio {
namespace {

using namespace media_test;

struct Tone {
    double frequency;
    int sampleRate;
    int channels;
    double seconds;
    // The generated sine is taken to peak at 0.3 and is scaled by amplitude / 0.3, so 0.8
    // multiplies it by about 2.67.
    double amplitude = 0.3;
};

// A movie as the export wrote them before it mixed: a picture and one sound track per tone.
void writeMovieWithSoundTracks(const fs::path& path, const std::vector<Tone>& tones) {
    // The order of the settings is the order of the tracks: writeAudio() below addresses a track
    // by its index in this list.
    std::vector<AudioTrackSettings> tracks;
    for (const Tone& tone : tones) {
        tracks.push_back({tone.sampleRate, tone.channels, 128000});
    }
    MediaEncoder encoder(path, VideoTrackSettings{64, 112, 30, 20, "veryfast", 1.0}, tracks);
    // The picture lasts 1 s whatever the tones last, so a sound track may run beyond it.
    for (int frame = 0; frame < 30; ++frame) {
        encoder.writeVideoFrame(filled(64, 112, early()));
    }
    for (size_t i = 0; i < tones.size(); ++i) {
        std::vector<float> samples = sine(tones[i].frequency, tones[i].sampleRate, tones[i].channels, tones[i].seconds);
        for (float& sample : samples) {
            sample = static_cast<float>(sample * tones[i].amplitude / 0.3);
        }
        encoder.writeAudio(i, samples);
    }
    encoder.finish();
}

// What a player hears of a movie: every sound track of it, mixed.
struct Heard {
    int sampleRate;
    int channels;
    std::vector<float> left;
    float loudest = 0.0f;
};

Heard listen(const fs::path& movie) {
    const MediaComposition composition = MediaComposition::fromAsset(MediaAsset(movie));
    CompositionAudioMix mix(composition.tracks(MediaType::audio));
    Heard heard{mix.sampleRate(), mix.channelCount(), {}};
    std::vector<float> samples;
    // In pieces, as a sound card takes them.
    while (mix.position() < mix.length()) {
        // Positions count frames at the mix's rate, and new samples are added behind those already
        // in the vector. The last step may ask for a position past the end; the size check below
        // makes sure that nothing is rendered beyond the length.
        mix.renderUntil(mix.position() + 1000, samples);
    }
    EXPECT_EQ(samples.size(), static_cast<size_t>(mix.length() * mix.channelCount()));
    // Samples are interleaved, so stepping by the channel count takes the first channel of each
    // frame.
    for (size_t i = 0; i < samples.size(); i += static_cast<size_t>(mix.channelCount())) {
        heard.left.push_back(samples[i]);
    }
    for (float sample : samples) {
        heard.loudest = std::max(heard.loudest, std::abs(sample));
    }
    return heard;
}

TEST(CompositionAudioMix, EveryTrackOfAMovieIsHeardAtTheHighestRateAndMostChannels) {
    struct Case {
        const char* what;
        std::vector<Tone> tones;
        int sampleRate;
        int channels;
        // The amplitude each tone is heard with, early and after the shorter track has ended.
        std::vector<double> early;
        std::vector<double> late;
    };
    // In the second case 48000 Hz and two channels come from the filter sound, although the voice
    // is longer. The mono voice must still reach the left channel at its full 0.3, and after 0.8 s
    // it is heard alone.
    const Case cases[] = {
        {"one track passes through", {{660.0, 44100, 1, 1.5}}, 44100, 1, {0.3}, {0.3}},
        {"filter sound then voice", {{330.0, 48000, 2, 0.8}, {660.0, 44100, 1, 1.5}}, 48000, 2, {0.3, 0.3}, {0.0, 0.3}},
        {"voice longer than the filter", {{660.0, 44100, 1, 1.5}, {330.0, 22050, 1, 0.8}}, 44100, 1, {0.3, 0.3},
         {0.3, 0.0}},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        const fs::path movie = folder / "movie.mp4";
        writeMovieWithSoundTracks(movie, c.tones);
        const Heard heard = listen(movie);
        EXPECT_EQ(heard.sampleRate, c.sampleRate) << c.what;
        EXPECT_EQ(heard.channels, c.channels) << c.what;
        const double longest = std::max_element(c.tones.begin(), c.tones.end(), [](const Tone& a, const Tone& b) {
                                   return a.seconds < b.seconds;
                               })->seconds;
        // The tolerance is one AAC packet at the lowest rate in the table, 1024 / 22050 or about
        // 46 ms, plus 1 ms for rounding.
        EXPECT_NEAR(static_cast<double>(heard.left.size()) / heard.sampleRate, longest, 1024.0 / 22050 + 1e-3) << c.what;
        for (size_t i = 0; i < c.tones.size(); ++i) {
            // This window ends before the shorter tone does at 0.8 s. The later one starts at 0.9
            // s, after any packet padding (0.8 + 0.046 s), and ends before 1.5 s.
            EXPECT_NEAR(audiotest::toneAmplitude(heard.left, heard.sampleRate, c.tones[i].frequency, 0.1, 0.7), c.early[i], 0.03)
                << c.what << ", tone " << i;
            EXPECT_NEAR(audiotest::toneAmplitude(heard.left, heard.sampleRate, c.tones[i].frequency, 0.9, 1.4), c.late[i], 0.03)
                << c.what << ", tone " << i;
        }
    }
}

TEST(CompositionAudioMix, ASumBeyondFullScaleIsHeldThere) {
    ScratchFolder folder;
    const fs::path movie = folder / "loud.mp4";
    // Equal frequency and phase make the peaks add to 0.8 + 0.8 = 1.6, which the mix has to limit
    // to 1.0.
    writeMovieWithSoundTracks(movie, {{220.0, 44100, 1, 1.0, 0.8}, {220.0, 44100, 1, 1.0, 0.8}});
    const Heard heard = listen(movie);
    EXPECT_LE(heard.loudest, 1.0f);
    EXPECT_GT(heard.loudest, 0.99f) << "the two tones in step reach full scale";
}

TEST(CompositionAudioMix, NoSoundTrackIsAnEmptyMix) {
    ScratchFolder folder;
    writeRecording(folder / "silent.mov", {64, 112, 30, false});
    const MediaComposition composition = MediaComposition::fromAsset(MediaAsset(folder / "silent.mov"));
    CompositionAudioMix mix(composition.tracks(MediaType::audio));
    EXPECT_TRUE(mix.empty());
    EXPECT_EQ(mix.length(), 0);
    std::vector<float> samples;
    // Asking an empty mix for a second of sound adds nothing, not even silence.
    mix.renderUntil(44100, samples);
    EXPECT_TRUE(samples.empty());
}

}  // namespace
}  // namespace zanvio
