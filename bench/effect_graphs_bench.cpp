// Per-frame cost of the effect graphs of every recipe kind next to a pass-through copy, and the
// overlay movies' decoding pace.
#include <chrono>
#include <thread>

#include "bench/frame_bench.h"
#include "effects/effect_filter_combo.h"
#include "effects/effects_manager.h"
#include "gpu/filters/colour_lookup_filter.h"
#include "gpu/picture_sources.h"
#include "gpu/processing_queue.h"
#include "media/movie_decoder.h"
#include "media/movie_source.h"

namespace zanvio {
namespace {

// The one distortion under every recipe here; main also measures it alone, so a recipe's own share
// can be read as the difference.
constexpr const char* kDistortion = "MugBigNoseEffect";

std::shared_ptr<Distortion> distortionRecord() {
    auto record = std::make_shared<Distortion>();
    record->className = kDistortion;
    return record;
}

std::shared_ptr<FilterWrapper> filterRecord(int64_t id) {
    auto record = std::make_shared<FilterWrapper>();
    record->Id = id;
    return record;
}

// An effect whose overlay movie is replaced by frames the benchmark hands in itself, so that
// every base frame renders (a playing movie lets the blend render only when it moves on).
struct MovieRecipeRig {
    // Built first, since the movie's location and the blend that takes the overlay both come from
    // it.
    std::shared_ptr<EffectFilterCombo> effect;
    std::shared_ptr<RawFrameSource> overlay = std::make_shared<RawFrameSource>();
    // At most 30 pictures decoded ahead and held in memory, so the timed loop pays for handing
    // them in but not for decoding them.
    std::vector<RgbaImage> frames;

    explicit MovieRecipeRig(int64_t filterId) {
        effect = EffectsManager::effectWithDistortion(distortionRecord(), filterRecord(filterId), false, false);
        // The effect's own playback is stopped before the rig's source is attached, leaving the
        // benchmark in charge of when an overlay frame arrives.
        effect->videoOverlay()->cancelProcessing();
        MovieDecoder decoder(effect->videoOverlay()->url());
        // Ends at 30 pictures or at the end of the movie, whichever comes first, so a short movie
        // simply gives a shorter cycle.
        while (frames.size() < 30 && decoder.decodeNext()) {
            frames.push_back(decoder.picture());
        }
        // Input 1 of the last filter takes the overlay, while the camera picture enters through
        // the effect itself.
        overlay->addTarget(effect->terminalFilter(), 1);
    }
};

// Measures one recipe with its overlay under the benchmark's control. Each step hands in an
// overlay picture and a camera picture, and the sink at the end counts what comes out; readBack is
// passed on to that sink.
void runMovieRecipe(benchmark::State& state, int64_t filterId, bool readBack) {
    MovieRecipeRig rig(filterId);
    auto camera = std::make_shared<RawFrameSource>();
    auto sink = std::make_shared<ReadbackSink>(readBack);
    camera->addTarget(rig.effect);
    rig.effect->addTarget(sink);
    const RgbaImage& frame = bench::benchmarkFrame();
    int64_t tick = 0;
    const auto step = [&] {
        // The pictures repeat in a cycle: with 30 of them, tick 45 uses number 15. At least one
        // must have been decoded, as the count is the divisor.
        const RgbaImage& overlay = rig.frames[static_cast<size_t>(tick) % rig.frames.size()];
        // The overlay goes in before the camera picture and with the same time, so the blend
        // already holds this tick's overlay when its base arrives.
        rig.overlay->processFrame(overlay.pixels.data(), {overlay.width, overlay.height}, MediaTime{tick, 30});
        camera->processFrame(frame.pixels.data(), bench::kFrameSize, MediaTime{tick, 30});
        ++tick;
    };
    // Five untimed steps keep first-use costs out of the figures. They advance tick as well, so
    // the timed loop starts at tick 5 and times keep rising.
    for (int warmUp = 0; warmUp < 5; ++warmUp) {
        step();
    }
    for (auto _ : state) {
        step();
    }
    // kIsRate divides the iterations by the elapsed time, which is wall time because the
    // registration asks for UseRealTime.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // This count includes the five warm-up steps, so it is not the number of timed iterations.
    state.counters["frames"] = sink->frameCount();
    rig.effect->removeAllTargets();
    camera->removeAllTargets();
}

void registerMovieRecipe(const std::string& name, int64_t filterId) {
    // Each recipe is registered twice, as name/readback and name/finish, to show what reading the
    // picture back adds. Both run five times and report only the aggregates, such as mean and
    // median.
    for (const bool readBack : {true, false}) {
        benchmark::RegisterBenchmark((name + (readBack ? "/readback" : "/finish")).c_str(),
                                     [filterId, readBack](benchmark::State& state) { runMovieRecipe(state, filterId, readBack); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    }
}

// Decoding and converting one overlay frame on the reading thread's path.
void decodeMovie(benchmark::State& state, const std::string& file) {
    MovieDecoder decoder(EffectsManager::resourcePath(file));
    for (auto _ : state) {
        // At the end of the movie the decoder goes back and decodes again, so the loop can run for
        // as many iterations as the library wants. The rewind falls inside the timed part.
        if (!decoder.decodeNext()) {
            decoder.rewind();
            decoder.decodeNext();
        }
        benchmark::DoNotOptimize(decoder.picture());
    }
    // The movie's own pace, for comparison with the decoding time: an interval of 0.04 s gives 25
    // frames a second.
    state.counters["movie_fps"] = 1.0 / decoder.frameInterval();
}

// Real-time playback feeding a blend, counting the overlay frames delivered and dropped over a
// few seconds; with the camera on, a 30 fps camera feeds the blend's base as on the capture
// screen, so the movie competes with the whole graph for the processing queue.
void playMovie(benchmark::State& state, int64_t filterId, bool withCamera) {
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        // A new effect is made for each run and its movie is left playing, unlike in
        // MovieRecipeRig, so the overlay arrives at its own pace.
        const auto effect = EffectsManager::effectWithDistortion(distortionRecord(), filterRecord(filterId), false, false);
        auto camera = std::make_shared<RawFrameSource>();
        auto sink = std::make_shared<ReadbackSink>(false);
        camera->addTarget(effect);
        effect->addTarget(sink);
        const RgbaImage& frame = bench::benchmarkFrame();
        const auto start = Clock::now();
        constexpr double kSeconds = 4.0;
        // About 120 ticks: 4 seconds at 30 a second. Without the camera the loop only lets the
        // time pass while the movie plays.
        for (int64_t tick = 0; Clock::now() - start < std::chrono::duration<double>(kSeconds); ++tick) {
            if (withCamera) {
                camera->processFrame(frame.pixels.data(), bench::kFrameSize, MediaTime{tick, 30});
            }
            // Each deadline is counted from the start, not from the previous tick, so a slow frame
            // does not shift the later ones: tick 29 always ends at 1 second.
            std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                      std::chrono::duration<double>(static_cast<double>(tick + 1) / 30.0)));
        }
        // Taken while the targets are still attached, so the figures belong to the measured
        // playback and not to the teardown.
        const auto statistics = effect->videoOverlay()->statistics();
        // A second decoder is opened only to ask for the frame interval. At 1/30 s a movie should
        // show 120 frames in the 4 seconds, the figure to hold delivered and dropped against.
        const double expected = kSeconds / MovieDecoder(effect->videoOverlay()->url()).frameInterval();
        state.counters["delivered"] = statistics.delivered;
        state.counters["dropped"] = statistics.dropped;
        state.counters["expected"] = expected;
        state.counters["rendered"] = sink->frameCount();
        effect->removeAllTargets();
        camera->removeAllTargets();
    }
}

}  // namespace
}  // namespace zanvio

// Registers every benchmark and then runs them. Registration has to come before
// RunSpecifiedBenchmarks, which runs only what is known by then; Initialize takes the library's
// own options, such as a name filter, from the command line.
int main(int argc, char** argv) {
    using namespace zanvio;
    benchmark::AddCustomContext("renderer", ProcessingQueue::shared().renderer());
    bench::registerPassThroughBenchmarks();
    bench::registerFrameBenchmarks(std::string(kDistortion) + "Alone",
                                   [] { return EffectsManager::getGPUFilterClassInstance(kDistortion); });
    // The colour lookup stage alone, fed its table as the recipes feed it.
    bench::registerFrameBenchmarks("LookupStage", [] {
        // Static, so the table is loaded once, when the first stage is made, and shared by every
        // later one.
        static const auto table = EffectsManager::textureNamed("02_lookup.png");
        auto stage = std::make_shared<ColourLookupFilter>();
        attachStillPicture(*table, stage);
        return stage;
    });
    // Recipes measured through the general frame benchmarks, without a MovieRecipeRig. The thumb
    // flag goes on as the last argument of effectWithDistortion; filters 3 and 15 are measured
    // here in that form, and 15 appears again below with its movie.
    const struct {
        const char* name;
        int64_t filter;
        bool thumb;
    } stillRecipes[] = {
        {"Recipe0_Brightness", 0, false},        {"Recipe2_Lookup", 2, false},
        {"Recipe3Thumb_StillMultiply", 3, true}, {"Recipe15Thumb_StillChromaKey", 15, true},
        {"Recipe7_LookupThenScreen", 7, false},  {"Recipe11_GlowingEdges", 11, false},
    };
    for (const auto& recipe : stillRecipes) {
        bench::registerFrameBenchmarks(std::string("Distortion+") + recipe.name, [recipe] {
            return EffectsManager::effectWithDistortion(distortionRecord(), filterRecord(recipe.filter), false, recipe.thumb);
        });
    }
    registerMovieRecipe("Distortion+Recipe13_MovieScreen", 13);
    registerMovieRecipe("Distortion+Recipe15_MovieChromaKey", 15);
    registerMovieRecipe("Distortion+Recipe21_LookupThenMovieChromaKey", 21);
    for (const char* movie : {"13_screen.mov", "15_chromakey.mov", "20_screen.mov"}) {
        // The file name is copied into the callback as a string, which the callback keeps until
        // the benchmark runs.
        benchmark::RegisterBenchmark((std::string("MovieDecode/") + movie).c_str(),
                                     [file = std::string(movie)](benchmark::State& state) { decodeMovie(state, file); })
            ->Unit(benchmark::kMillisecond);
    }
    // Four playbacks: filters 13 and 21, each alone and with the camera. Each has a single
    // iteration, because one run already lasts the fixed 4 seconds and the counters, not the time,
    // are the result.
    for (const bool withCamera : {false, true}) {
        for (const int64_t filter : {13, 21}) {
            const std::string name = "MoviePlayback/filter" + std::to_string(filter) + (withCamera ? "/withCamera" : "/alone");
            benchmark::RegisterBenchmark(name.c_str(), [filter, withCamera](benchmark::State& state) {
                playMovie(state, filter, withCamera);
            })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(1);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
