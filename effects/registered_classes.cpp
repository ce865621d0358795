#include "effects/registered_classes.h"

#include <mutex>

#include "distortions/coordinate_remaps.h"
#include "distortions/face_point_distortions.h"
#include "distortions/mesh_distortions.h"
#include "distortions/radial_warps.h"
#include "distortions/special_filters.h"
#include "effects/catalogue_records.h"
#include "effects/filter_glowing_edges.h"

namespace zanvio {

const ClassRegistry& registeredClasses() {
    static ClassRegistry registry;
    static std::once_flag once;
    std::call_once(once, [] {
        registry.add("ShaderFilter", "", nullptr);
        registry.add("FilterGroup", "", nullptr);
        registry.add<AudioEffect>("AudioEffect", "");
        registry.add<FilterGlowingEdges>("FilterGlowingEdges", "ShaderFilter");
        registerRadialWarps(registry);
        registerCoordinateRemaps(registry);
        registerFacePointDistortions(registry);
        registerMeshDistortions(registry);
        registerSpecialFilters(registry);
    });
    return registry;
}

}  // namespace zanvio
