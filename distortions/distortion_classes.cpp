/*
 * Fills a registry with the two filter base classes and then the five distortion families.
 */
#include "distortions/distortion_classes.h"

#include "distortions/coordinate_remaps.h"
#include "distortions/face_point_distortions.h"
#include "distortions/mesh_distortions.h"
#include "distortions/radial_warps.h"
#include "distortions/special_filters.h"

namespace zanvio {

void registerDistortionClasses(ClassRegistry& registry) {
    // The bases have no factory. Families name ShaderFilter as their parent, so it is entered
    // before them.
    registry.add("ShaderFilter", "", nullptr);
    registry.add("FilterGroup", "", nullptr);
    registerRadialWarps(registry);
    registerCoordinateRemaps(registry);
    registerFacePointDistortions(registry);
    registerMeshDistortions(registry);
    registerSpecialFilters(registry);
}

}  // namespace zanvio
