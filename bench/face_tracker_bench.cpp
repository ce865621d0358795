// What following the face costs: one detection on a camera frame, its shrinking alone, and the
// tracker's thread fed at the camera's rate.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>

#include "base/os.h"
#include "face/face_detector.h"
#include "face/face_tracker.h"
#include "face/upright_thumbnail.h"
#include "media/picture_file.h"

namespace zanvio {
namespace {

// The test portrait filling the width of an upright camera frame of the given size, delivered
// as the sensor's landscape buffer.
RgbaImage portraitCameraFrame(int width, int height) {
    static const RgbaImage portrait =
        loadPicture((OperatingSystem::resourcesDirectory() / "../tests/data/astronaut.png").lexically_normal());
    RgbaImage landscape(height, width);
    const int top = (height - width) / 2;
    for (int j = 0; j < landscape.height; ++j) {
        for (int i = 0; i < landscape.width; ++i) {
            // Landscape pixel (i, j) shows upright pixel (width - 1 - j, i).
            const int x = width - 1 - j;
            const int y = i - top;
            uint8_t* pixel = landscape.pixel(i, j);
            if (y >= 0 && y < width) {
                std::memcpy(pixel, portrait.pixel(x * portrait.width / width, y * portrait.height / width), 4);
            } else {
                std::memset(pixel, 90, 4);
            }
        }
    }
    return landscape;
}

double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Frame width and height as arguments: the portrait alone, and a 720x1280 camera frame.
void BM_Detection(benchmark::State& state) {
    const RgbaImage frame = portraitCameraFrame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    FaceDetector detector;
    for (auto _ : state) {
        benchmark::DoNotOptimize(detector.find(frame, 2));
    }
    state.counters["detections/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Detection)->Args({512, 512})->Args({720, 1280})->Unit(benchmark::kMillisecond);

void BM_Thumbnail(benchmark::State& state) {
    const RgbaImage frame = portraitCameraFrame(720, 1280);
    for (auto _ : state) {
        benchmark::DoNotOptimize(uprightThumbnail(frame, kDetectionWidth));
    }
}
BENCHMARK(BM_Thumbnail)->Unit(benchmark::kMillisecond);

// Three seconds of camera frames at 30 a second: how many the thread looks at, and the share of
// a core the process spends (the feeding itself costs next to nothing). The argument is the
// tracker's limit of detections a second (0: none).
void BM_TrackerFedAt30Fps(benchmark::State& state) {
    const auto frame = std::make_shared<const RgbaImage>(portraitCameraFrame(720, 1280));
    constexpr int kFrames = 90;
    constexpr auto kFrameInterval = std::chrono::microseconds(33'333);
    for (auto _ : state) {
        const std::unique_ptr<FaceTracker> tracker =
            createFaceTracker(FaceTrackerOptions{.maximumDetectionsPerSecond = static_cast<double>(state.range(0))});
        const double cpuStart = processSeconds();
        const auto start = std::chrono::steady_clock::now();
        for (int index = 0; index < kFrames; ++index) {
            std::this_thread::sleep_until(start + index * kFrameInterval);
            tracker->submit(frame, 2, MediaTime{index, 30});
        }
        std::this_thread::sleep_until(start + kFrames * kFrameInterval);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const FaceTrackerStatistics statistics = tracker->statistics();
        state.counters["detections/s"] = static_cast<double>(statistics.detections) / wall;
        state.counters["skipped/s"] = static_cast<double>(statistics.framesSkipped) / wall;
        state.counters["cpu share"] = (processSeconds() - cpuStart) / wall;
    }
}
BENCHMARK(BM_TrackerFedAt30Fps)->Arg(10)->Arg(0)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace zanvio

BENCHMARK_MAIN();
