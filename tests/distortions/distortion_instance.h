#pragma once

#include <memory>
#include <string>

#include "base/class_registry.h"
#include "distortions/distortion_classes.h"
#include "gpu/frame_graph.h"

namespace zanvio {

// A fresh instance of a distortion class by name, as the catalogue would make it.
inline std::shared_ptr<ImageFilter> makeDistortion(const std::string& className) {
    static const ClassRegistry registry = [] {
        ClassRegistry classes;
        registerDistortionClasses(classes);
        return classes;
    }();
    return std::dynamic_pointer_cast<ImageFilter>(registry.create(className));
}

}  // namespace zanvio
