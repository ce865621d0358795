// What the in-app player spends per picture of a finished movie: decoding one frame of a 390x694
// H.264 clip and converting it to RGBA, as the playing thread does for every picture it shows.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/media_encoder.h"
#include "platform/movie_decoder.h"
#include "platform/picture_file.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

using namespace zanvio;
namespace fs = std::filesystem;

constexpr int kWidth = 390;
constexpr int kHeight = 694;
constexpr int kFrames = 90;

// A face-sized disc drifting over a textured gradient, so every frame carries real motion.
RgbaImage movingFrame(int index) {
    RgbaImage image(kWidth, kHeight);
    const double cx = kWidth * (0.5 + 0.25 * std::sin(index * 0.07));
    const double cy = kHeight * (0.45 + 0.1 * std::cos(index * 0.05));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* pixel = image.pixel(x, y);
            const double d = std::hypot(x - cx, y - cy);
            const bool face = d < 110.0;
            pixel[0] = static_cast<uint8_t>(face ? 230 - d * 0.3 : 40 + y * 120 / kHeight);
            pixel[1] = static_cast<uint8_t>(face ? 180 - d * 0.2 : 60 + x * 100 / kWidth);
            pixel[2] = static_cast<uint8_t>(face ? 150 : 140 + ((x / 16 + y / 16 + index / 4) % 2) * 40);
            pixel[3] = 255;
        }
    }
    return image;
}

// The clip, written once per run into a folder of its own and removed at exit.
const fs::path& clip() {
    static const struct Clip {
        fs::path folder;
        fs::path file;
        Clip() {
            std::string pattern = (fs::temp_directory_path() / "zanvio-player-bench-XXXXXX").string();
            if (!mkdtemp(pattern.data())) {
                std::abort();
            }
            folder = pattern;
            file = folder / "movie.mp4";
            av_log_set_level(AV_LOG_ERROR);
            MediaEncoder encoder(file, VideoTrackSettings{kWidth, kHeight, 30, 23, "veryfast", 1.0}, std::nullopt);
            for (int i = 0; i < kFrames; ++i) {
                encoder.writeVideoFrame(movingFrame(i));
            }
            encoder.finish();
        }
        ~Clip() {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    } made;
    return made.file;
}

void BM_DecodeAndConvertFrame(benchmark::State& state) {
    MovieDecoder decoder(clip());
    for (auto _ : state) {
        if (!decoder.decodeNext()) {
            state.PauseTiming();
            decoder.rewind();
            state.ResumeTiming();
            decoder.decodeNext();
        }
        RgbaImage picture = decoder.picture();
        benchmark::DoNotOptimize(picture.pixels.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeAndConvertFrame)->Unit(benchmark::kMillisecond);

// Decoding alone, to tell the decoder's share from the conversion's.
void BM_DecodeFrame(benchmark::State& state) {
    MovieDecoder decoder(clip());
    for (auto _ : state) {
        if (!decoder.decodeNext()) {
            state.PauseTiming();
            decoder.rewind();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
