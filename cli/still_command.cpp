#include <filesystem>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "effects/effects_manager.h"
#include "effects/registered_classes.h"
#include "effects/still_render.h"
#include "platform/picture_file.h"

namespace zanvio::cli {

int runStill(const std::vector<std::string>& words) {
    const Arguments arguments(words, {"--distortion", "--in", "--out", "--rotation"}, {});
    const std::string className = arguments.required("--distortion");
    const std::filesystem::path input = arguments.required("--in");
    const std::filesystem::path output = arguments.required("--out");
    const int rotation = arguments.integer("--rotation", 0, 0, 7);

    if (!registeredClasses().contains(className)) {
        throw UsageError("unknown distortion class '" + className + "'");
    }
    auto filter = EffectsManager::getGPUFilterClassInstance(className);
    if (!filter) {
        throw UsageError("'" + className + "' is not a filter class");
    }
    const RgbaImage picture = loadPicture(input);
    const RgbaImage result = renderStill(picture, filter, rotation);
    if (result.empty()) {
        throw std::runtime_error("the GPU produced no frame for " + className);
    }
    writePng(result, output);
    return 0;
}

}  // namespace zanvio::cli
