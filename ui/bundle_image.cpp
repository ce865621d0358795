/*
 * Looks a name up in the resources' images folder, trying .png before .jpg, so a name that has
 * both gives the PNG.
 */
#include "ui/bundle_image.h"

#include "base/os.h"

namespace zanvio::ui {

std::optional<std::filesystem::path> bundleImageFile(const std::string& name) {
    const auto folder = OperatingSystem::resourcesDirectory() / "images";
    for (const char* extension : {".png", ".jpg"}) {
        auto file = folder / (name + extension);
        if (std::filesystem::is_regular_file(file)) {
            return file;
        }
    }
    return std::nullopt;
}

}  // namespace zanvio::ui
