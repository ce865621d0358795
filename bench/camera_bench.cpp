// Figures of the camera path: the CPU time of turning one 1280x720 camera buffer into the
// landscape buffer (raw YUY2 and NV12, and a JPEG picture decoded first), and, when a PipeWire
// camera is there, what a live camera delivers: frames a second and the delay from the camera's
// own timestamp to the frame reaching the picture graph.
//
//   camera_bench clip FILE.mov     writes a 1280x720 30 fps clip with a tone for the live figures
//   scripts/virtual-camera --play FILE.mov --format yuy2|mjpeg -- build/release/bench/camera_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "camera/camera_device.h"
#include "camera/camera_source.h"
#include "camera/captured_frame_reader.h"
#include "gpu/processing_queue.h"
#include "media/media_encoder.h"
#include "media/picture_file.h"

namespace zanvio::bench {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

RgbaImage detailedPicture() {
    RgbaImage picture(kWidth, kHeight);
    for (int j = 0; j < kHeight; ++j) {
        for (int i = 0; i < kWidth; ++i) {
            uint8_t* pixel = picture.pixel(i, j);
            pixel[0] = static_cast<uint8_t>(i * 255 / kWidth);
            pixel[1] = static_cast<uint8_t>(j * 255 / kHeight);
            pixel[2] = static_cast<uint8_t>((i ^ j) & 0xff);
            pixel[3] = 255;
        }
    }
    return picture;
}

// Luma and chroma that vary, so no branch of the conversion gets an easy picture.
std::vector<uint8_t> yuvBytes(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t at = 0; at < size; ++at) {
        bytes[at] = static_cast<uint8_t>((at * 2654435761u) >> 24);
    }
    return bytes;
}

void convert(benchmark::State& state, CaptureEncoding encoding, const std::vector<uint8_t>& bytes, int stride) {
    CapturedFrameReader reader(encoding, kWidth, kHeight);
    for (auto _ : state) {
        auto frame = reader.read(bytes, stride);
        benchmark::DoNotOptimize(frame);
    }
    state.SetLabel("one 1280x720 camera buffer into the 720x404 landscape buffer");
}

void BM_ConvertYuy2(benchmark::State& state) {
    convert(state, CaptureEncoding::yuyv, yuvBytes(static_cast<size_t>(kWidth) * kHeight * 2), kWidth * 2);
}
BENCHMARK(BM_ConvertYuy2)->Unit(benchmark::kMillisecond);

void BM_ConvertNv12(benchmark::State& state) {
    convert(state, CaptureEncoding::nv12, yuvBytes(static_cast<size_t>(kWidth) * kHeight * 3 / 2), kWidth);
}
BENCHMARK(BM_ConvertNv12)->Unit(benchmark::kMillisecond);

void BM_ConvertJpeg(benchmark::State& state) {
    convert(state, CaptureEncoding::jpeg, encodeJpeg(detailedPicture(), 3), 0);
}
BENCHMARK(BM_ConvertJpeg)->Unit(benchmark::kMillisecond);

// Counts the frames that reach the graph and how long after their capture they do.
class ArrivalTarget final : public FrameTarget {
public:
    explicit ArrivalTarget(const CameraDevice& device) : device_(device) {}

    void setInputSize(ImageSize, int) override {}
    void setInputFramebuffer(FramebufferPtr, int) override {}
    void setInputRotation(int, int) override {}
    void newFrameReady(MediaTime time, int) override {
        const std::lock_guard lock(mutex_);
        delays_.push_back(device_.clockSeconds() - time.seconds());
    }

    std::vector<double> delays() const {
        const std::lock_guard lock(mutex_);
        return delays_;
    }

private:
    const CameraDevice& device_;
    mutable std::mutex mutex_;
    std::vector<double> delays_;
};

void BM_LiveCamera(benchmark::State& state) {
    if (!std::getenv("PIPEWIRE_RUNTIME_DIR")) {
        state.SkipWithError("no PipeWire camera: run under scripts/virtual-camera");
        return;
    }
    constexpr double kSeconds = 10.0;
    for (auto _ : state) {
        auto camera = std::make_shared<CameraSource>(CameraDevice::open("pipewire"), CameraPosition::back);
        auto target = std::make_shared<ArrivalTarget>(camera->device());
        ProcessingQueue::shared().runSync([&] { camera->addTarget(target); });
        camera->startCameraCapture();
        // The first second settles the link and the format.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const size_t before = target->delays().size();
        std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
        std::vector<double> delays = target->delays();
        camera->stopCameraCapture();
        delays.erase(delays.begin(), delays.begin() + static_cast<std::ptrdiff_t>(before));
        std::sort(delays.begin(), delays.end());
        if (delays.empty()) {
            state.SkipWithError("no frame arrived");
            return;
        }
        state.counters["frames_per_second"] = static_cast<double>(delays.size()) / kSeconds;
        state.counters["delay_median_ms"] = 1000.0 * delays[delays.size() / 2];
        state.counters["delay_p95_ms"] = 1000.0 * delays[delays.size() * 95 / 100];
        state.counters["dropped_by_chain"] = static_cast<double>(camera->statistics().dropped);
    }
}
BENCHMARK(BM_LiveCamera)->Iterations(1)->Unit(benchmark::kSecond);

int writeClip(const char* path) {
    VideoTrackSettings video{kWidth, kHeight, 30};
    video.preset = "veryfast";
    MediaEncoder encoder(path, video, AudioTrackSettings{48000, 1, 128000});
    RgbaImage picture = detailedPicture();
    std::vector<float> tone(1600);
    for (int index = 0; index < 300; ++index) {
        // A bar moving across, so each frame differs.
        for (int j = 0; j < kHeight; ++j) {
            picture.pixel((index * 4) % kWidth, j)[0] = 255;
        }
        encoder.writeVideoFrame(picture);
        for (size_t n = 0; n < tone.size(); ++n) {
            tone[n] = 0.3f * static_cast<float>(std::sin(2.0 * M_PI * 440.0 * static_cast<double>(index * 1600 + static_cast<int>(n)) / 48000.0));
        }
        encoder.writeAudio(tone);
    }
    encoder.finish();
    return 0;
}

}  // namespace
}  // namespace zanvio::bench

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "clip") {
        return zanvio::bench::writeClip(argv[2]);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
