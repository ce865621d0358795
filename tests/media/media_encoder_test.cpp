/*
 * Encodes pictures and sine tones with MediaEncoder and inspects the files through FFmpeg's own
 * API and loadPicture(), so the result is not judged by the encoder itself. A file appears under
 * its final name after finish(); an encoder destroyed before that must leave nothing in the
 * folder. The table covers picture with sound, picture alone and sound alone, and the separate
 * tests cover timed frames and refused input.
 */
#include "media/media_encoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "media/ffmpeg.h"
#include "media/picture_file.h"
#include "tests/media/media_test_support.h"

namespace zanvio {
namespace {

namespace fs = std::filesystem;

using media_test::ScratchFolder;

// Orange over blue: a swapped channel or a flipped picture shows at once.
RgbaImage twoBandPicture(int width, int height) {
    RgbaImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = image.pixel(x, y);
            const bool top = y < height / 2;
            pixel[0] = top ? 230 : 30;
            pixel[1] = top ? 120 : 80;
            pixel[2] = top ? 30 : 220;
            pixel[3] = 255;
        }
    }
    return image;
}

// One file to write, with zeros where a kind of track is left out. The file's extension selects
// the container.
struct Case {
    const char* file;
    int width;  // 0: no picture track
    int height;
    int framesPerSecond;
    int frames;
    int sampleRate;  // 0: no sound track
    int channels;
    double soundSeconds;
    double expectedSeconds;
};

class MediaEncoderRoundTrip : public ::testing::TestWithParam<Case> {};

TEST_P(MediaEncoderRoundTrip, ReadsBackWhatWasWritten) {
    const Case& c = GetParam();
    ScratchFolder folder;
    const fs::path path = folder.path() / c.file;
    std::optional<VideoTrackSettings> video;
    if (c.width > 0) {
        video = VideoTrackSettings{c.width, c.height, c.framesPerSecond, 20, "veryfast", 1.0};
    }
    std::optional<AudioTrackSettings> audio;
    if (c.sampleRate > 0) {
        audio = AudioTrackSettings{c.sampleRate, c.channels, 64000};
    }
    {
        MediaEncoder encoder(path, video, audio);
        // In the sound-only case this picture is 0 by 0; it is never handed to the encoder,
        // because the frame count is 0 as well.
        const RgbaImage picture = twoBandPicture(c.width, c.height);
        for (int i = 0; i < c.frames; ++i) {
            encoder.writeVideoFrame(picture);
        }
        if (audio) {
            // In uneven pieces, so samples wait across calls.
            const std::vector<float> samples = media_test::sine(440.0, c.sampleRate, c.channels, c.soundSeconds);
            // Dividing and multiplying by the channel count rounds the split down to a whole
            // frame, so left and right stay paired. The mono case splits 36000 samples at 12000,
            // which is 11 AAC packets of 1024 and 736 samples that must wait for the second call.
            const size_t split = samples.size() / 3 / c.channels * c.channels;
            encoder.writeAudio(std::span(samples).first(split));
            encoder.writeAudio(std::span(samples).subspan(split));
        }
        encoder.finish();
    }
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(folder.names().size(), 1u) << "the temporary file is left behind";

    ffmpeg::InputFormat input = ffmpeg::openInput(path.string());
    // FFmpeg gives a container's duration in units of 1 / AV_TIME_BASE seconds.
    const double seconds = static_cast<double>(input->duration) / AV_TIME_BASE;
    // Sound alone may be off by one AAC packet, about 21 ms at 48000 Hz, and anything with a
    // picture by one frame. The sound-only case has to be told apart: its frame rate is 0, and 1.0
    // / 0 is infinite, which would accept any length.
    const double tolerance = c.sampleRate > 0 && c.width == 0 ? 1024.0 / c.sampleRate : 1.0 / c.framesPerSecond;
    EXPECT_NEAR(seconds, c.expectedSeconds, tolerance + 1e-3);

    const int videoIndex = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int audioIndex = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    // av_find_best_stream returns a negative error code when the file has no such stream.
    EXPECT_EQ(videoIndex >= 0, c.width > 0);
    EXPECT_EQ(audioIndex >= 0, c.sampleRate > 0);
    if (videoIndex >= 0) {
        const AVCodecParameters& parameters = *input->streams[videoIndex]->codecpar;
        EXPECT_EQ(parameters.codec_id, AV_CODEC_ID_H264);
        EXPECT_EQ(parameters.width, c.width);
        EXPECT_EQ(parameters.height, c.height);
        const RgbaImage first = loadPicture(path);
        // The samples come from the middle of each band. At a height of 48 these are rows 12 and
        // 36, far from the edge at row 24, where compression blends the two colours.
        const uint8_t* top = first.pixel(c.width / 2, c.height / 4);
        const uint8_t* bottom = first.pixel(c.width / 2, c.height * 3 / 4);
        EXPECT_NEAR(top[0], 230, 8);
        EXPECT_NEAR(top[1], 120, 8);
        EXPECT_NEAR(top[2], 30, 8);
        EXPECT_NEAR(bottom[0], 30, 8);
        EXPECT_NEAR(bottom[1], 80, 8);
        EXPECT_NEAR(bottom[2], 220, 8);
    }
    if (audioIndex >= 0) {
        const AVCodecParameters& parameters = *input->streams[audioIndex]->codecpar;
        EXPECT_EQ(parameters.codec_id, AV_CODEC_ID_AAC);
        EXPECT_EQ(parameters.sample_rate, c.sampleRate);
        EXPECT_EQ(parameters.ch_layout.nb_channels, c.channels);
    }
}

INSTANTIATE_TEST_SUITE_P(MediaEncoder, MediaEncoderRoundTrip,
                         ::testing::Values(Case{"clip.mov", 64, 48, 10, 10, 44100, 2, 1.0, 1.0},
                                         Case{"clip.mp4", 32, 64, 30, 15, 0, 0, 0.0, 0.5},
                                         Case{"sound.m4a", 0, 0, 0, 0, 48000, 1, 0.75, 0.75}),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             std::string name = param.param.file;
                             // GoogleTest allows no dots in a parameterised test's name, so
                             // clip.mov becomes clip_mov.
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

TEST(MediaEncoder, TimedFramesKeepOrderAndDropLateOnes) {
    ScratchFolder folder;
    const fs::path path = folder.path() / "timed.mov";
    MediaEncoder encoder(path, VideoTrackSettings{32, 32, 30, 20, "veryfast", 1.0}, std::nullopt);
    const RgbaImage picture = twoBandPicture(32, 32);
    EXPECT_TRUE(encoder.writeVideoFrame(picture, MediaTime::fromSeconds(0.0)));
    EXPECT_TRUE(encoder.writeVideoFrame(picture, MediaTime::fromSeconds(0.1)));
    // A frame must be later than the last one accepted. The same time again and the earlier 0.05 s
    // are dropped with a false result rather than an exception, and the encoder stays usable for
    // the frame at 0.3 s.
    EXPECT_FALSE(encoder.writeVideoFrame(picture, MediaTime::fromSeconds(0.1)));
    EXPECT_FALSE(encoder.writeVideoFrame(picture, MediaTime::fromSeconds(0.05)));
    EXPECT_TRUE(encoder.writeVideoFrame(picture, MediaTime{300, 1000}));
    encoder.finish();

    ffmpeg::InputFormat input = ffmpeg::openInput(path.string());
    const AVStream& stream = *input->streams[0];
    EXPECT_EQ(stream.nb_frames, 3);
    // The last frame starts at 0.3 s; the tolerance leaves open how long it is shown.
    EXPECT_NEAR(av_q2d(stream.time_base) * static_cast<double>(stream.duration), 0.3, 0.1 + 1e-3);
}

TEST(MediaEncoder, UnfinishedOrRefusedWritesLeaveNoFile) {
    ScratchFolder folder;
    {
        MediaEncoder encoder(folder.path() / "dropped.mov", VideoTrackSettings{32, 32, 30, 20, "veryfast", 1.0},
                             std::nullopt);
        // One good frame is accepted first, so there is encoded data to discard when the encoder
        // goes away unfinished.
        encoder.writeVideoFrame(twoBandPicture(32, 32));
        // The size has to match the track's 32 by 32. The next line fails because this encoder was
        // made without a sound track.
        EXPECT_THROW(encoder.writeVideoFrame(twoBandPicture(16, 32)), MediaError);
        EXPECT_THROW(encoder.writeAudio(std::vector<float>(64, 0.0f)), MediaError);
    }
    EXPECT_THROW(MediaEncoder(folder.path() / "clip.xyz", VideoTrackSettings{32, 32}, std::nullopt),
                 MediaError);
    // The odd width of 33 is refused in the constructor, before any frame is written.
    EXPECT_THROW(MediaEncoder(folder.path() / "odd.mov", VideoTrackSettings{33, 32}, std::nullopt),
                 MediaError);
    // Covers all three encoders above: the one abandoned after a frame and the two whose
    // constructors threw.
    EXPECT_TRUE(folder.names().empty());
}

}  // namespace
}  // namespace zanvio
