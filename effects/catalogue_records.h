#pragma once

#include <cstdint>
#include <string>

#include "base/object.h"

namespace zanvio {

// A distortion offered by the catalogue: its number, the filter class to create and its name.
class Distortion : public Object {
public:
    int64_t Id = 0;
    std::string className;
    std::string name;
};

// A colour filter offered by the catalogue; its number selects the recipe.
class FilterWrapper : public Object {
public:
    int64_t Id = 0;
    std::string name;
};

// A voice offered by the catalogue; its name selects the preset.
class AudioEffect : public Object {
public:
    std::string name;
};

}  // namespace zanvio
