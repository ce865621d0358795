#pragma once

// Small real media files for the media-service tests, written with our own encoder.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "media/export_session.h"
#include "media/media_encoder.h"
#include "media/picture_file.h"
#include "tests/support/temporary_folder.h"

namespace zanvio::media_test {

namespace fs = std::filesystem;

using ScratchFolder = zanvio::testing::TemporaryFolder;

struct Colour {
    uint8_t r, g, b;
};

inline RgbaImage filled(int width, int height, Colour colour) {
    RgbaImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = image.pixel(x, y);
            pixel[0] = colour.r;
            pixel[1] = colour.g;
            pixel[2] = colour.b;
            pixel[3] = 255;
        }
    }
    return image;
}

inline std::vector<float> sine(double frequency, int sampleRate, int channels, double seconds) {
    std::vector<float> samples;
    const auto count = static_cast<int>(seconds * sampleRate);
    for (int i = 0; i < count; ++i) {
        const auto value = static_cast<float>(0.3 * std::sin(2.0 * M_PI * frequency * i / sampleRate));
        samples.insert(samples.end(), static_cast<size_t>(channels), value);
    }
    return samples;
}

// A recording as the movie writer leaves it: frames at 30 per second, green until the last
// second and blue in it, with a 440 Hz tone (or without sound).
struct RecordingShape {
    int width = 64;
    int height = 112;
    int frames = 60;
    bool sound = true;
};

inline Colour early() { return {40, 200, 60}; }
inline Colour late() { return {40, 60, 220}; }

inline void writeRecording(const fs::path& path, const RecordingShape& shape = {}) {
    std::optional<AudioTrackSettings> audio;
    if (shape.sound) {
        audio = AudioTrackSettings{44100, 1, 96000};
    }
    MediaEncoder encoder(path, VideoTrackSettings{shape.width, shape.height, 30, 20, "veryfast", 1.0}, audio);
    const RgbaImage first = filled(shape.width, shape.height, early());
    const RgbaImage last = filled(shape.width, shape.height, late());
    for (int i = 0; i < shape.frames; ++i) {
        encoder.writeVideoFrame(i >= shape.frames - 30 ? last : first);
    }
    if (shape.sound) {
        encoder.writeAudio(sine(440.0, 44100, 1, shape.frames / 30.0));
    }
    encoder.finish();
}

// The index is in front of the media: a player starts without reading to the end.
inline bool indexComesFirst(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string head(std::istreambuf_iterator<char>(in), {});
    const size_t moov = head.find("moov");
    const size_t mdat = head.find("mdat");
    return moov != std::string::npos && mdat != std::string::npos && moov < mdat;
}

// Runs an export to its end and waits for the completion.
inline void exportAndWait(ExportSession& session) {
    std::promise<void> done;
    session.exportAsynchronously([&] { done.set_value(); });
    done.get_future().wait();
}

inline void writeSound(const fs::path& path, double frequency, int sampleRate, int channels, double seconds) {
    MediaEncoder encoder(path, std::nullopt, AudioTrackSettings{sampleRate, channels, 96000});
    encoder.writeAudio(sine(frequency, sampleRate, channels, seconds));
    encoder.finish();
}

}  // namespace zanvio::media_test
