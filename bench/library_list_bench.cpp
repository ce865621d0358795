// Listing a library of finished movies by name and length, as `zanvio library list` does: 300
// movies of four seconds with sound, and one 8K movie. Counters: the movies listed and the
// process's peak resident size, which nothing but the listing raises.
//
// With ZANVIO_BENCH_HOME set the library is made there and kept, so the command itself can be
// timed on it: ZANVIO_HOME=$ZANVIO_BENCH_HOME /usr/bin/time -v zanvio library list
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "base/geometry.h"
#include "base/os.h"
#include "base/rgba_image.h"
#include "library/video_library.h"
#include "media/media_encoder.h"
#include "media/media_error.h"

namespace zanvio {
namespace {

namespace fs = std::filesystem;

constexpr int kMovies = 300;

fs::path libraryHome() {
    if (const char* kept = std::getenv("ZANVIO_BENCH_HOME")) {
        return kept;
    }
    return fs::temp_directory_path() / ("zanvio-library-bench-" + std::to_string(::getpid()));
}

// A movie of the finished size, seconds long, with a sound track.
void writeMovie(const fs::path& path, ImageSize size, int frames) {
    MediaEncoder encoder(path, VideoTrackSettings{size.width, size.height, 30, 23, "ultrafast", 1.0},
                         AudioTrackSettings{44100, 2, 128000});
    RgbaImage picture(size.width, size.height);
    const std::vector<float> sound(44100 / 30 * 2, 0.0f);
    for (int i = 0; i < frames; ++i) {
        encoder.writeVideoFrame(picture);
        encoder.writeAudio(sound);
    }
    encoder.finish();
}

// Made by a child process, so that the encoders' memory never counts in this one's peak.
void makeLibrary(const fs::path& documents) {
    const fs::path first = documents / "1700000000_Zanvio.mp4";
    if (fs::exists(first)) {
        return;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        writeMovie(first, {390, 694}, 4 * 30);
        for (int i = 1; i < kMovies; ++i) {
            fs::copy_file(first, documents / (std::to_string(1700000000 + i) + "_Zanvio.mp4"));
        }
        writeMovie(documents / "1800000000_Zanvio.mp4", {7680, 4320}, 2);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
}

long peakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void listLibraryMovies(benchmark::State& state) {
    const fs::path home = libraryHome();
    const ScopedOsEnvironment os(OsEnvironment{home, OperatingSystem::detect().resources, "x86_64", 2});
    makeLibrary(*OperatingSystem::documentsDirectory());
    size_t listed = 0;
    for (auto _ : state) {
        listed = 0;
        for (const fs::path& file : libraryFiles()) {
            listed += readLibraryMovie(file).has_value();
        }
    }
    state.counters["movies"] = static_cast<double>(listed);
    state.counters["peak_MB"] = static_cast<double>(peakResidentKilobytes()) / 1024.0;
    if (!std::getenv("ZANVIO_BENCH_HOME")) {
        fs::remove_all(home);
    }
}

}  // namespace
}  // namespace zanvio

int main(int argc, char** argv) {
    zanvio::quietMediaLibraryMessages();
    benchmark::RegisterBenchmark("ListLibraryMovies/300+8K", zanvio::listLibraryMovies)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
