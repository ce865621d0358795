// Per-frame cost of every radial warp next to a pass-through copy, on the same GPU in one run.
#include "bench/frame_bench.h"
#include "distortions/radial_warps.h"
#include "effects/effects_manager.h"
#include "gpu/processing_queue.h"

int main(int argc, char** argv) {
    using namespace zanvio;
    benchmark::AddCustomContext("renderer", ProcessingQueue::shared().renderer());
    bench::registerPassThroughBenchmarks();
    for (const auto& definition : radialWarpDefinitions()) {
        const std::string name = definition.className;
        bench::registerFrameBenchmarks(name, [name] { return EffectsManager::getGPUFilterClassInstance(name); });
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
