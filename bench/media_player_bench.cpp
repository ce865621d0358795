// What the in-app player spends per picture of a finished movie: decoding one frame of a 390x694
// H.264 clip and converting it to RGBA, as the playing thread does for every picture it shows.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/moving_face.h"
#include "media/media_encoder.h"
#include "media/movie_decoder.h"
#include "media/picture_file.h"

#include "media/media_error.h"

namespace {

using namespace zanvio;
namespace fs = std::filesystem;

constexpr int kWidth = 390;
constexpr int kHeight = 694;
constexpr int kFrames = 90;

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
            quietMediaLibraryMessages();
            MediaEncoder encoder(file, VideoTrackSettings{kWidth, kHeight, 30, 23, "veryfast", 1.0}, std::nullopt);
            for (int i = 0; i < kFrames; ++i) {
                encoder.writeVideoFrame(bench::movingFaceFrame(i, kWidth, kHeight, 0.07, 0.05));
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

// The next frame, starting over (untimed) at the end of the clip.
void decodeNextLooping(MovieDecoder& decoder, benchmark::State& state) {
    if (!decoder.decodeNext()) {
        state.PauseTiming();
        decoder.rewind();
        state.ResumeTiming();
        decoder.decodeNext();
    }
}

void BM_DecodeAndConvertFrame(benchmark::State& state) {
    MovieDecoder decoder(clip());
    for (auto _ : state) {
        decodeNextLooping(decoder, state);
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
        decodeNextLooping(decoder, state);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
