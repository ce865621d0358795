#include "face/upright_thumbnail.h"

#include <algorithm>
#include <array>

namespace zanvio {
namespace {

constexpr size_t kChannels = 3;

// The first source index of each of count boxes over length, and length at the end.
std::vector<int> boxEdges(int length, int count) {
    std::vector<int> edges(static_cast<size_t>(count) + 1);
    for (int k = 0; k <= count; ++k) {
        edges[k] = static_cast<int>(static_cast<int64_t>(k) * length / count);
    }
    return edges;
}

}  // namespace

RgbImage uprightThumbnail(const RgbaImage& landscape, int width) {
    // Upright pixel (x, y) is landscape pixel (y, W - 1 - x), W being the upright width.
    const int uprightWidth = landscape.height;
    const int uprightHeight = landscape.width;
    RgbImage thumbnail;
    if (landscape.empty() || width <= 0) {
        return thumbnail;
    }
    thumbnail.width = std::min(width, uprightWidth);
    thumbnail.height = std::max(1, static_cast<int>(static_cast<int64_t>(uprightHeight) * thumbnail.width / uprightWidth));
    thumbnail.pixels.resize(static_cast<size_t>(thumbnail.width) * thumbnail.height * kChannels);
    const std::vector<int> columnEdges = boxEdges(uprightWidth, thumbnail.width);
    const std::vector<int> rowEdges = boxEdges(uprightHeight, thumbnail.height);
    // Each thumbnail column gathers whole landscape rows, read front to back, so the frame is
    // walked once in memory order.
    std::vector<std::array<uint32_t, kChannels>> columnSums(static_cast<size_t>(thumbnail.height));
    for (int x = 0; x < thumbnail.width; ++x) {
        std::fill(columnSums.begin(), columnSums.end(), std::array<uint32_t, kChannels>{});
        for (int uprightX = columnEdges[x]; uprightX < columnEdges[x + 1]; ++uprightX) {
            const uint8_t* row = landscape.pixel(0, uprightWidth - 1 - uprightX);
            for (int y = 0; y < thumbnail.height; ++y) {
                std::array<uint32_t, kChannels>& sums = columnSums[y];
                for (int uprightY = rowEdges[y]; uprightY < rowEdges[y + 1]; ++uprightY) {
                    const uint8_t* pixel = row + static_cast<size_t>(uprightY) * 4;
                    for (size_t channel = 0; channel < kChannels; ++channel) {
                        sums[channel] += pixel[channel];
                    }
                }
            }
        }
        const int boxWidth = columnEdges[x + 1] - columnEdges[x];
        for (int y = 0; y < thumbnail.height; ++y) {
            const auto boxArea = static_cast<uint32_t>(boxWidth * (rowEdges[y + 1] - rowEdges[y]));
            uint8_t* pixel = &thumbnail.pixels[(static_cast<size_t>(y) * thumbnail.width + x) * kChannels];
            for (size_t channel = 0; channel < kChannels; ++channel) {
                pixel[channel] = static_cast<uint8_t>((columnSums[y][channel] + boxArea / 2) / boxArea);
            }
        }
    }
    return thumbnail;
}

}  // namespace zanvio
