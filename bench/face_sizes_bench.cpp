// How well and at what cost faces of each size are found: the test portraits placed on a 720x1280
// camera picture at five face sizes and nine places each, over a faceless background, and the
// faceless pictures alone. Prints a table for the notes.
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "face/face_detector.h"
#include "tests/support/face_pictures.h"

namespace zanvio {
namespace {

constexpr double kFaceSizes[] = {0.10, 0.15, 0.20, 0.30, 0.60};
constexpr double kPlacesAcross[] = {0.3, 0.5, 0.7};
constexpr double kPlacesDown[] = {0.25, 0.45, 0.65};
// Looks a camera's tracker takes at most to find a face that appears.
constexpr int kMostLooks = 12;
// Looks measured once the face is found.
constexpr int kFollowingLooks = 5;

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double loadAverage() {
    std::ifstream file("/proc/loadavg");
    double load = 0.0;
    file >> load;
    return load;
}

struct Row {
    int placed = 0;
    int found = 0;            // by a search of the whole picture
    double errorPixels = 0.0;  // summed over the faces found
    double errorShare = 0.0;   // of the eye distance, summed
    double searchSeconds = 0.0;
    int looksToFind = 0;       // summed over the faces a camera's looks found
    int foundByLooks = 0;
    double searchingLookSeconds = 0.0;
    int searchingLooks = 0;
    double followingLookSeconds = 0.0;
    int followingLooks = 0;
};

void measure(FaceDetector& searcher, const test::PlacedPortrait& placed, Row& row) {
    const RgbaImage frame = test::landscapeBufferOf(placed.picture);
    ++row.placed;
    const double start = threadSeconds();
    const std::optional<FaceFeatures> found = searcher.find(frame, 2);
    row.searchSeconds += threadSeconds() - start;
    if (found) {
        ++row.found;
        const double error = test::pointError(*found, placed.features, placed.picture.width, placed.picture.height);
        row.errorPixels += error;
        row.errorShare += error / (placed.features.size * placed.picture.width);
    }
    // A camera's tracker: a fresh detector, one look per frame until the face is found, then some more.
    FaceDetector camera;
    for (int look = 1; look <= kMostLooks; ++look) {
        const double lookStart = threadSeconds();
        const bool seen = camera.look(frame, 2).has_value();
        row.searchingLookSeconds += threadSeconds() - lookStart;
        ++row.searchingLooks;
        if (seen) {
            row.looksToFind += look;
            ++row.foundByLooks;
            for (int more = 0; more < kFollowingLooks; ++more) {
                const double followStart = threadSeconds();
                camera.look(frame, 2);
                row.followingLookSeconds += threadSeconds() - followStart;
                ++row.followingLooks;
            }
            break;
        }
    }
}

void printRow(const std::string& portrait, const std::string& size, const Row& row) {
    const auto perFound = [&](double sum) { return row.found ? sum / row.found : 0.0; };
    std::printf("| %s | %s | %d/%d | %.1f px (%.0f %%) | %.0f | %.1f | %.0f | %.0f |\n", portrait.c_str(), size.c_str(), row.found,
                row.placed, perFound(row.errorPixels), 100.0 * perFound(row.errorShare), 1e3 * row.searchSeconds / row.placed,
                row.foundByLooks ? static_cast<double>(row.looksToFind) / row.foundByLooks : 0.0,
                row.searchingLooks ? 1e3 * row.searchingLookSeconds / row.searchingLooks : 0.0,
                row.followingLooks ? 1e3 * row.followingLookSeconds / row.followingLooks : 0.0);
}

}  // namespace
}  // namespace zanvio

int main() {
    using namespace zanvio;
    const std::vector<RgbaImage> backgrounds = test::facelessPictures();
    FaceDetector searcher;
    std::printf("load average at the start: %.2f\n\n", loadAverage());
    std::printf("| portrait | face width | found | point error (of eye distance) | CPU whole search, ms | looks to find | CPU per look searching, ms | CPU per look following, ms |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (const test::TestPortrait& portrait : test::testPortraits()) {
        for (const double size : kFaceSizes) {
            Row row;
            int placement = 0;
            for (const double down : kPlacesDown) {
                for (const double across : kPlacesAcross) {
                    const RgbaImage& background = backgrounds[static_cast<size_t>(placement++) % backgrounds.size()];
                    measure(searcher, test::placePortrait(portrait, size, {across, down}, background), row);
                }
            }
            printRow(portrait.name, std::to_string(static_cast<int>(size * 100 + 0.5)) + " %", row);
        }
    }
    std::printf("\n| faceless picture | faces found | CPU whole search, ms |\n|---|---|---|\n");
    const char* names[] = {"coffee", "chelsea (a cat)", "rocket"};
    for (size_t k = 0; k < backgrounds.size(); ++k) {
        RgbaImage upright(720, 1280);
        const double scale = std::min(backgrounds[k].width / 720.0, backgrounds[k].height / 1280.0);
        for (int y = 0; y < upright.height; ++y) {
            for (int x = 0; x < upright.width; ++x) {
                std::memcpy(upright.pixel(x, y), backgrounds[k].pixel(static_cast<int>(x * scale), static_cast<int>(y * scale)), 4);
            }
        }
        const double start = threadSeconds();
        const bool found = searcher.find(test::landscapeBufferOf(upright), 2).has_value();
        const double seconds = threadSeconds() - start;
        const bool foundAlone = searcher.find(test::landscapeBufferOf(backgrounds[k]), 2).has_value();
        std::printf("| %s | %d as 720x1280, %d as it is | %.0f |\n", names[k], found ? 1 : 0, foundAlone ? 1 : 0, 1e3 * seconds);
    }
    std::printf("\nload average at the end: %.2f\n", loadAverage());
    return 0;
}
