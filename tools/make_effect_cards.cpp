// Renders the pickers' card pictures: the demo face, fed as the front camera would, through every
// distortion of the catalogue (alone) and every colour filter (over no distortion), one JPEG per
// entry named after it, so each card shows what its effect does.
//
// usage: make_effect_cards OUTPUT_FOLDER [FACE_PICTURE]   (default: the bundle's demo_face.png)
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "base/os.h"
#include "effects/effect_filter_combo.h"
#include "effects/effects_manager.h"
#include "gpu/rotation.h"
#include "gpu/still_render.h"
#include "media/movie_source.h"
#include "media/picture_file.h"

namespace {

using namespace zanvio;
namespace fs = std::filesystem;

constexpr int kCardWidth = 180;
constexpr int kCardHeight = 240;
constexpr int kRenderScale = 2;  // render larger, then average down, so the cards are not aliased
constexpr int kCamera = kRotateRightFlipVertical;

void writeCard(const RgbaImage& frame, const fs::path& path) {
    if (frame.empty()) {
        throw std::runtime_error("the GPU produced no picture for " + path.filename().string());
    }
    writeJpeg(resizeAveraging(frame, kCardWidth, kCardHeight), path);
}

std::shared_ptr<Distortion> plainDistortion() {
    auto plain = std::make_shared<Distortion>();
    plain->className = "NormalEffect";
    return plain;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_effect_cards OUTPUT_FOLDER [FACE_PICTURE]\n");
        return 2;
    }
    const fs::path folder = argv[1];
    const fs::path face = argc == 3 ? fs::path(argv[2]) : OperatingSystem::resourcesDirectory() / "demo_face.png";
    try {
        fs::create_directories(folder);
        const RgbaImage upright = resizeAveraging(loadPicture(face), kCardWidth * kRenderScale, kCardHeight * kRenderScale);
        const RgbaImage buffer = cameraBufferFor(upright, kCamera);
        const EffectsManager& catalogue = EffectsManager::instance();
        for (const auto& distortion : catalogue.distortions()) {
            const auto filter = EffectsManager::getGPUFilterClassInstance(*distortion);
            if (!filter) {
                std::fprintf(stderr, "make_effect_cards: no filter class '%s'\n", distortion->className.c_str());
                continue;
            }
            writeCard(renderStill(buffer, filter, kCamera), folder / (distortion->name + ".jpg"));
        }
        for (const auto& colourFilter : catalogue.filters()) {
            const auto graph = EffectsManager::effectWithDistortion(plainDistortion(), colourFilter, false, true);
            if (const auto& movie = graph->videoOverlay()) {
                movie->processFrameAtTime(1.0);
            }
            writeCard(renderStill(buffer, graph, kCamera), folder / (colourFilter->name + ".jpg"));
        }
        std::printf("%zu distortion and %zu colour-filter cards in %s\n", catalogue.distortions().size(),
                    catalogue.filters().size(), folder.c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_effect_cards: %s\n", error.what());
        return 1;
    }
    return 0;
}
