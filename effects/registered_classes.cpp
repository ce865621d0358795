#include "effects/registered_classes.h"

#include <mutex>

#include "distortions/radial_warps.h"
#include "effects/catalogue_records.h"

namespace zanvio {

const ClassRegistry& registeredClasses() {
    static ClassRegistry registry;
    static std::once_flag once;
    std::call_once(once, [] {
        registry.add("ShaderFilter", "", nullptr);
        registry.add("FilterGroup", "", nullptr);
        registry.add<AudioEffect>("AudioEffect", "");
        registerRadialWarps(registry);
    });
    return registry;
}

}  // namespace zanvio
