#pragma once

// Shared set-up for per-frame GPU benchmarks: one 720x1280 camera-sized frame uploaded, drawn
// through a filter, finished and (optionally) read back, as the live chain does per frame.

#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "gpu/frame_graph.h"
#include "gpu/picture_sources.h"
#include "gpu/shader_filter.h"
#include "media/picture_file.h"

namespace zanvio::bench {

inline constexpr ImageSize kFrameSize{720, 1280};

// A frame with detail everywhere, so no filter gets a flat, cheap picture.
inline const RgbaImage& benchmarkFrame() {
    static const RgbaImage frame = [] {
        RgbaImage image(kFrameSize.width, kFrameSize.height);
        for (int j = 0; j < image.height; ++j) {
            for (int i = 0; i < image.width; ++i) {
                uint8_t* pixel = image.pixel(i, j);
                pixel[0] = static_cast<uint8_t>(i * 255 / image.width);
                pixel[1] = static_cast<uint8_t>(j * 255 / image.height);
                pixel[2] = static_cast<uint8_t>((i ^ j) & 0xff);
                pixel[3] = 255;
            }
        }
        return image;
    }();
    return frame;
}

using FilterFactory = std::function<std::shared_ptr<ImageFilter>()>;

// Times upload, draw, finish and readback (or finish only) of one frame per iteration.
inline void runFrameBenchmark(benchmark::State& state, const FilterFactory& makeFilter, bool readBack,
                              int rotation = 0) {
    auto source = std::make_shared<RawFrameSource>();
    source->setOutputRotation(rotation);
    auto filter = makeFilter();
    auto sink = std::make_shared<ReadbackSink>(readBack);
    source->addTarget(filter);
    filter->addTarget(sink);
    const RgbaImage& frame = benchmarkFrame();
    int64_t tick = 0;
    for (int warmUp = 0; warmUp < 5; ++warmUp) {
        source->processFrame(frame.pixels.data(), kFrameSize, MediaTime{tick++, 30});
    }
    // The whole process's CPU time, rasteriser threads included: steadier than the wall clock on
    // a machine shared with other work.
    const std::clock_t cpuStart = std::clock();
    for (auto _ : state) {
        source->processFrame(frame.pixels.data(), kFrameSize, MediaTime{tick++, 30});
    }
    const double cpuMilliseconds = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["cpu_ms"] = cpuMilliseconds / static_cast<double>(state.iterations());
    filter->removeAllTargets();
    source->removeAllTargets();
}

// Registers name/readback and name/finish-only variants, reported as medians of repetitions.
inline void registerFrameBenchmarks(const std::string& name, FilterFactory makeFilter, int rotation = 0) {
    for (const bool readBack : {true, false}) {
        benchmark::RegisterBenchmark((name + (readBack ? "/readback" : "/finish")).c_str(),
                                     [makeFilter, readBack, rotation](benchmark::State& state) {
                                         runFrameBenchmark(state, makeFilter, readBack, rotation);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    }
}

// A copy drawn with linear sampling at a computed coordinate, as every pass sampled before the
// pipeline learned to sample texel centres nearest: the reference the per-filter costs are
// compared with.
inline constexpr const char* kLinearCopyShader = R"(
precision highp float;
varying highp vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
void main() {
    highp vec2 at = textureCoordinate;
    gl_FragColor = texture2D(inputImageTexture, at);
}
)";

// The copy as the pipeline makes it (handed on unturned, drawn nearest when turned) and the
// drawn linear copy.
inline void registerPassThroughBenchmarks(int rotation = 0) {
    registerFrameBenchmarks("PassThrough", [] { return std::make_shared<ShaderFilter>(); }, rotation);
    registerFrameBenchmarks("PassThroughLinear", [] { return std::make_shared<ShaderFilter>(kLinearCopyShader); },
                            rotation);
}

}  // namespace zanvio::bench
