#pragma once

#include "base/class_registry.h"

namespace zanvio {

// Adds every distortion family, with the filter base classes they derive from, to a registry.
void registerDistortionClasses(ClassRegistry& registry);

}  // namespace zanvio
