// Per-frame cost of every distortion beyond the radial warps (remaps, face points, meshes, special
// filters) next to a pass-through copy, on the same GPU in one run, fed as the front camera does.
#include <algorithm>

#include "bench/frame_bench.h"
#include "distortions/radial_warps.h"
#include "effects/effects_manager.h"
#include "gpu/processing_queue.h"
#include "gpu/rotation.h"

int main(int argc, char** argv) {
    using namespace zanvio;
    benchmark::AddCustomContext("renderer", ProcessingQueue::shared().renderer());
    constexpr int kCamera = kRotateRightFlipVertical;
    bench::registerPassThroughBenchmarks(kCamera);
    const auto& radial = radialWarpDefinitions();
    for (const auto& distortion : EffectsManager::instance().distortions()) {
        const std::string name = distortion->className;
        const bool isRadialWarp = std::any_of(radial.begin(), radial.end(),
                                              [&](const auto& definition) { return name == definition.className; });
        if (!isRadialWarp) {
            bench::registerFrameBenchmarks(name, [name] { return EffectsManager::getGPUFilterClassInstance(name); },
                                           kCamera);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
