// The live chain per camera frame (preview graph at camera size, recording graph at the recording
// size feeding the movie writer), and listing a library of 200 movies.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "base/os.h"
#include "bench/frame_bench.h"
#include "capture/capture_pipeline.h"
#include "effects/effect_filter_combo.h"
#include "effects/effects_manager.h"
#include "gpu/processing_queue.h"
#include "gpu/rotation.h"
#include "library/video_library.h"
#include "media/media_encoder.h"
#include "media/media_error.h"
#include "media/movie_writer.h"

namespace zanvio {
namespace {

namespace fs = std::filesystem;

// Made on the first call and named after the process id, so two runs at the same time do not write
// into each other's movies. Later calls return the same path, and main removes the folder once
// everything has run.
const fs::path& scratchFolder() {
    static const fs::path folder = [] {
        fs::path path = fs::temp_directory_path() / ("zanvio-bench-" + std::to_string(::getpid()));
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

// One camera source feeds two separate graphs built from the same distortion and colour filter, so
// each frame is drawn twice, as when a user records while watching. The iteration time covers
// processFrame alone, while the fps counter also includes the wait for the movie file.
void liveChain(benchmark::State& state, const std::string& distortionClass, int64_t filterId) {
    const EffectsManager& catalogue = EffectsManager::instance();
    const auto distortion = catalogue.findDistortionOfClass(distortionClass);
    const auto filter = catalogue.findFilter(filterId);
    if (!distortion || !filter) {
        // SkipWithError only marks the run as failed and does not leave the function, so the
        // return has to follow it.
        state.SkipWithError("the catalogue lacks the distortion or the colour filter");
        return;
    }
    auto camera = std::make_shared<RawFrameSource>();
    camera->setOutputRotation(kRotateRightFlipVertical);
    auto preview = EffectsManager::effectWithDistortion(distortion, filter, false, false);
    auto recording = EffectsManager::effectWithDistortion(distortion, filter, false, false);
    const ImageSize cameraFrame{1280, 720};
    // Only the recording graph is forced to a size; the preview is left at what the camera source
    // hands it.
    recording->forceProcessingAtSize(recordingSizeFor(cameraFrame, ImageSize{390, 693}));
    // With false the sink only finishes the drawing and reads no pixels back.
    auto previewView = std::make_shared<ReadbackSink>(false);
    auto writer = std::make_shared<MovieWriter>(scratchFolder() / "live.mov", ImageSize{390, 693});
    camera->addTarget(preview);
    camera->addTarget(recording);
    preview->addTarget(previewView);
    recording->addTarget(writer);
    writer->startRecording();

    RgbaImage frame(cameraFrame.width, cameraFrame.height);
    // Gives neighbouring bytes different values and shifts the pattern every 2048 bytes, so the
    // encoder gets no flat picture. Byte 0 is 0, byte 1 is 7, and byte 2048 is 1: 14336 ends in a
    // zero byte, which is then xored with 1.
    for (size_t i = 0; i < frame.pixels.size(); ++i) {
        frame.pixels[i] = static_cast<uint8_t>((i * 7) ^ (i >> 11));
    }
    // Frames are stamped a thirtieth of a second apart however fast they are really pushed, so the
    // movie's timing does not depend on the machine.
    int64_t tick = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        camera->processFrame(frame.pixels.data(), cameraFrame, MediaTime{tick++, 30});
    }
    // The encoder must have kept up too: the time to drain it counts.
    std::atomic<bool> finished{false};
    // The callback writes to a local variable by reference, so this function must not return
    // before it has run; the loop below sees to that. The flag is atomic because the callback may
    // come from another thread.
    writer->finishRecording([&](std::optional<std::string>) { finished = true; });
    while (!finished) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // With 90 frames pushed in 3 seconds and 0.6 seconds of draining, this reports 90 / 3.6 = 25
    // frames a second, not 30.
    state.counters["fps"] = static_cast<double>(state.iterations()) / seconds;
    camera->removeAllTargets();
    preview->removeAllTargets();
    recording->removeAllTargets();
}

// The benchmark's argument is the number of movies. One is encoded and the rest are copies of it,
// so the untimed set-up stays short.
void listLibrary(benchmark::State& state) {
    const fs::path home = scratchFolder() / "home";
    // Has to be in place before documentsDirectory() is asked for, so that the movies go under the
    // scratch home and not into the user's own library.
    ScopedOsEnvironment os(OsEnvironment{home, OperatingSystem::detect().resources, "x86_64", 2});
    const fs::path documents = *OperatingSystem::documentsDirectory();
    {
        // The enclosing block destroys the encoder before the file is copied, so the copies are
        // taken from a closed movie.
        MediaEncoder encoder(documents / "1000_Zanvio.mp4", VideoTrackSettings{390, 694}, std::nullopt);
        RgbaImage picture(390, 694);
        for (int i = 0; i < 30; ++i) {
            encoder.writeVideoFrame(picture);
        }
        encoder.finish();
    }
    // An argument of 200 gives the names 1000 to 1199. The library may call this function several
    // times while it settles the iteration count, and the folder stays between calls, hence the
    // overwriting.
    for (int i = 1; i < state.range(0); ++i) {
        fs::copy_file(documents / "1000_Zanvio.mp4", documents / (std::to_string(1000 + i) + "_Zanvio.mp4"),
                      fs::copy_options::overwrite_existing);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(loadVideoLibrary());
    }
}

}  // namespace
}  // namespace zanvio

int main(int argc, char** argv) {
    using namespace zanvio;
    quietMediaLibraryMessages();
    benchmark::AddCustomContext("renderer", ProcessingQueue::shared().renderer());
    for (const auto& [distortion, filter] : std::vector<std::pair<std::string, int64_t>>{{"NormalEffect", 0},
                                                                                         {"MugBigNoseEffect", 21}}) {
        // The pair is captured by value because the list it comes from is gone by the time the
        // benchmarks run.
        benchmark::RegisterBenchmark(("LiveChain/" + distortion + "/filter" + std::to_string(filter)).c_str(),
                                     [distortion = distortion, filter = filter](benchmark::State& state) {
                                         liveChain(state, distortion, filter);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(3.0);
    }
    benchmark::RegisterBenchmark("ListLibrary", listLibrary)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Comes after the last benchmark, since all of them write into this folder.
    std::filesystem::remove_all(scratchFolder());
    return 0;
}
