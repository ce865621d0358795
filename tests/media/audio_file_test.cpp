/*
 * Writes generated sounds with AudioFileWriter, reads them back with AudioFileReader and compares
 * formats, frame counts and samples. Samples travel as planes, one float array per channel, and a
 * frame count is per channel. A file exists for reading once finish() has been called, so the
 * writers here sit in inner scopes that end before a reader opens the path or the folder is
 * inspected. The remaining tests cover empty sounds, unreadable inputs, abandoned writers and
 * refused paths.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "media/audio_file_reader.h"
#include "media/audio_file_writer.h"
#include "media/ffmpeg.h"
#include "tests/support/audio_test_support.h"

namespace zanvio {
namespace {

using namespace audiotest;

// One codec to try, with how far the sound read back may differ from the one written.
struct RoundTrip {
    const char* label;
    const char* file;
    AudioCodec codec;
    int64_t lengthTolerance;  // AAC rounds to its 1024-frame packets
    // Largest difference allowed per sample. The AAC row's value is not used, because the test
    // skips that comparison for AAC.
    float sampleTolerance;
};

class AudioFileRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(AudioFileRoundTrip, KeepsLengthFormatAndSound) {
    const RoundTrip& trip = GetParam();
    ScratchFolder folder;
    // The duration is chosen to give 10000 frames, which does not fill whole AAC packets: nine
    // hold 9216 frames and ten hold 10240.
    const std::vector<float> tone = sine(440.0, 10000.0 / 44100.0, 44100.0);
    const fs::path path = writeMono(folder / trip.file, tone, 44100, trip.codec);

    AudioFileReader reader(path);
    EXPECT_EQ(reader.processingFormat(), (AudioFormat{44100.0, 1}));
    EXPECT_EQ(reader.fileSettings().codec, trip.codec);
    EXPECT_NEAR(static_cast<double>(reader.length()), 10000.0, static_cast<double>(trip.lengthTolerance));

    const std::vector<float> back = readMono(path);
    ASSERT_EQ(static_cast<int64_t>(back.size()), reader.length());
    // AAC is lossy, so its samples cannot be matched one by one; the level check below covers it
    // instead.
    if (trip.codec != AudioCodec::aac) {
        for (size_t i = 0; i < back.size(); ++i) {
            ASSERT_NEAR(back[i], tone[i], trip.sampleTolerance) << "frame " << i;
        }
    }
    EXPECT_NEAR(level(back, 44100.0, 0.05, 0.2), level(tone, 44100.0, 0.05, 0.2), 0.02);
}

// Float samples must come back unchanged. A 16-bit sample may be off by one step, 1/32768. AAC may
// be off by one packet in length.
INSTANTIATE_TEST_SUITE_P(AudioCodecs, AudioFileRoundTrip,
                         ::testing::Values(RoundTrip{"Float", "float.wav", AudioCodec::pcmFloat32, 0, 0.0f},
                                           RoundTrip{"Int16", "short.wav", AudioCodec::pcmInt16, 0, 1.0f / 32768.0f},
                                           RoundTrip{"Aac", "voice.m4a", AudioCodec::aac, 1024, 0.0f}),
                         [](const auto& param) { return std::string(param.param.label); });

TEST(AudioFile, EmptySoundWritesAFile) {
    ScratchFolder folder;
    EXPECT_EQ(AudioFileReader(writeMono(folder / "empty.wav", {}, 48000)).length(), 0);
    // MPEG-4 keeps no track without samples: the file is there, with no sound in it.
    EXPECT_TRUE(fs::exists(writeMono(folder / "empty.m4a", {}, 48000, AudioCodec::aac)));
}

TEST(AudioFile, StereoChannelsStayApart) {
    ScratchFolder folder;
    const std::vector<float> left = sine(300.0, 0.1, 48000.0);
    // A constant beside a sine makes swapped or mixed channels obvious, and 0.25 is exact in a
    // float.
    const std::vector<float> right(left.size(), 0.25f);
    {
        AudioFileWriter writer(folder / "stereo.wav", AudioFileSettings{AudioCodec::pcmFloat32, 48000, 2, 0});
        const float* planes[] = {left.data(), right.data()};
        writer.write(planes, static_cast<uint32_t>(left.size()));
        writer.finish();
    }
    AudioFileReader reader(folder / "stereo.wav");
    ASSERT_EQ(reader.processingFormat().channelCount, 2u);
    // The buffers get their full size first, since the reader fills memory through the raw
    // pointers taken from them.
    std::vector<float> first(left.size()), second(left.size());
    float* planes[] = {first.data(), second.data()};
    ASSERT_EQ(reader.read(planes, static_cast<uint32_t>(left.size())), left.size());
    // Exact equality is fair here because the file stores 32-bit floats, so nothing is rounded.
    EXPECT_EQ(first, left);
    EXPECT_EQ(second, right);
}

// Beyond eight channels the frame's plane pointers live outside its fixed array.
TEST(AudioFile, ManyChannelsStayApart) {
    ScratchFolder folder;
    constexpr uint32_t kChannels = 12;
    const std::vector<float> tone = sine(300.0, 0.1, 48000.0);
    std::vector<std::vector<float>> written;
    for (uint32_t channel = 0; channel < kChannels; ++channel) {
        // Every channel gets its own constant, such as 10 / 16 = 0.625 for channel 10. Sixteenths
        // are exact in a float, so the comparison at the end can be exact too.
        written.emplace_back(tone.size(), static_cast<float>(channel) / 16.0f);
    }
    written.back() = tone;
    std::vector<const float*> planes;
    // The pointers are collected after the last change to the planes, because growing or assigning
    // a vector can move its samples.
    for (const auto& plane : written) {
        planes.push_back(plane.data());
    }
    {
        AudioFileWriter writer(folder / "many.wav", AudioFileSettings{AudioCodec::pcmFloat32, 48000, kChannels, 0});
        writer.write(planes.data(), static_cast<uint32_t>(tone.size()));
        writer.finish();
    }
    EXPECT_EQ(folder.names(), std::vector<std::string>{"many.wav"}) << "no hidden file is left beside it";
    AudioFileReader reader(folder / "many.wav");
    ASSERT_EQ(reader.processingFormat().channelCount, kChannels);
    std::vector<std::vector<float>> back(kChannels, std::vector<float>(tone.size()));
    std::vector<float*> readPlanes;
    for (auto& plane : back) {
        readPlanes.push_back(plane.data());
    }
    ASSERT_EQ(reader.read(readPlanes.data(), static_cast<uint32_t>(tone.size())), tone.size());
    EXPECT_EQ(back, written);
}

TEST(AudioFile, UnreadableInputsThrowMediaErrors) {
    ScratchFolder folder;
    std::ofstream(folder / "notes.wav") << "these are words, not sound";
    std::ofstream(folder / "empty.m4a");
    for (const char* name : {"missing.wav", "notes.wav", "empty.m4a"}) {
        // The three names stand for a file that is absent, one whose content is not sound, and one
        // of zero bytes. Each must fail in the constructor.
        EXPECT_THROW(AudioFileReader(folder / name), MediaError) << name;
    }
}

TEST(AudioFile, UnfinishedWriterLeavesNothingBehind) {
    ScratchFolder folder;
    {
        AudioFileWriter writer(folder / "partial.m4a", AudioFileSettings{AudioCodec::aac, 48000, 1, 0});
        const std::vector<float> tone = sine(440.0, 0.5, 48000.0);
        const float* plane = tone.data();
        // The scope ends without finish(), so the writer's destructor has to clear away whatever
        // the 24000 frames put on disk.
        writer.write(&plane, static_cast<uint32_t>(tone.size()));
    }
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST(AudioFile, WriterRefusesUnknownTypesAndMissingFolders) {
    ScratchFolder folder;
    const AudioFileSettings settings{AudioCodec::aac, 48000, 1, 0};
    // The same settings work with an .m4a name in the test above, so it is the extension that is
    // refused here. In the next line it is the folder, which the writer does not create.
    EXPECT_THROW(AudioFileWriter(folder / "voice.mp3", settings), MediaError);
    EXPECT_THROW(AudioFileWriter(folder / "no" / "such" / "voice.m4a", settings), MediaError);
}

}  // namespace
}  // namespace zanvio
