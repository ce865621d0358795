// Writes the application icon for the desktop's icon theme: a picture at each of the usual sizes
// and the scalable one, laid out as the theme's folders (SIZExSIZE/apps/NAME.png, scalable/apps/NAME.svg).
//
// usage: make_app_icons OUTPUT_FOLDER NAME
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "media/picture_file.h"
#include "tools/app_icon.h"

namespace {

namespace fs = std::filesystem;
using namespace zanvio::tools;

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

void writeIcons(const fs::path& folder, const std::string& name) {
    for (const int size : kSizes) {
        const fs::path apps = folder / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        fs::create_directories(apps);
        zanvio::writePng(app_icon::draw(size / app_icon::kSize).toRgba(), apps / (name + ".png"));
    }
    const fs::path scalable = folder / "scalable" / "apps";
    fs::create_directories(scalable);
    std::ofstream file(scalable / (name + ".svg"), std::ios::binary);
    file << app_icon::svg();
    if (!file.flush()) {
        throw std::runtime_error("cannot write " + (scalable / (name + ".svg")).string());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_app_icons OUTPUT_FOLDER NAME\n");
        return 2;
    }
    try {
        writeIcons(argv[1], argv[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_app_icons: %s\n", error.what());
        return 1;
    }
    return 0;
}
