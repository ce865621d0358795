#pragma once

#include "base/class_registry.h"

namespace zanvio {

// The process-wide registry of every class a catalogue may name, filled once.
const ClassRegistry& registeredClasses();

}  // namespace zanvio
