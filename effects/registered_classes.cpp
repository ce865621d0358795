/*
 * Fills one registry on the first call; std::call_once holds back other threads calling at the
 * same time until it is complete, so none receives it half filled.
 */
#include "effects/registered_classes.h"

#include <mutex>

#include "distortions/distortion_classes.h"
#include "effects/catalogue_records.h"
#include "effects/filter_glowing_edges.h"

namespace zanvio {

const ClassRegistry& registeredClasses() {
    static ClassRegistry registry;
    static std::once_flag once;
    std::call_once(once, [] {
        registerDistortionClasses(registry);
        registry.add<AudioEffect>("AudioEffect", "");
        registry.add<FilterGlowingEdges>("FilterGlowingEdges", "ShaderFilter");
    });
    return registry;
}

}  // namespace zanvio
