#pragma once

#include <string>

namespace zanvio {

// The marketing name of a hardware identifier ("iPhone13,1" is "iPhone 12 mini"). The
// simulators' identifiers ("i386", "x86_64") give "Simulator " and the name of the model they
// simulate (simulatedModel, "iOS" when empty). Any other identifier is its own name.
std::string modelNameForIdentifier(const std::string& identifier, const std::string& simulatedModel = {});

}  // namespace zanvio
