#include "face/window_face_model.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zanvio {
namespace {

// The network's layout: 16 values for each anchor (box middle and size, then six key points,
// of which the first four are used), one score each.
constexpr size_t kValuesPerAnchor = 16;
constexpr const char* kBoxesOutput = "regressors";
constexpr const char* kScoresOutput = "classificators";
// The anchor grid: cells of 8 input pixels with 2 anchors each, then of 16 with 6.
constexpr struct {
    int stride;
    int anchorsPerCell;
} kAnchorLayers[] = {{8, 2}, {16, 6}};
// The network's own key point order: the person's right eye (on the left of an unmirrored
// picture), the left eye, the nose tip, the middle of the mouth.
constexpr size_t kPointsUsed = 4;

std::vector<Point> anchorCentres(int inputSide) {
    std::vector<Point> anchors;
    for (const auto& layer : kAnchorLayers) {
        const int cells = inputSide / layer.stride;
        for (int y = 0; y < cells; ++y) {
            for (int x = 0; x < cells; ++x) {
                for (int k = 0; k < layer.anchorsPerCell; ++k) {
                    anchors.push_back({(x + 0.5) / cells, (y + 0.5) / cells});
                }
            }
        }
    }
    return anchors;
}

double sigmoid(double value) { return 1.0 / (1.0 + std::exp(-std::clamp(value, -100.0, 100.0))); }

}  // namespace

WindowFaceModel::WindowFaceModel(const std::filesystem::path& file) : network_(file) {
    const std::vector<int>& shape = network_.inputShape();
    side_ = shape[0];
    anchors_ = anchorCentres(side_);
    if (shape[1] != side_ || shape[2] != 3 || network_.output(kScoresOutput).size() != anchors_.size() ||
        network_.output(kBoxesOutput).size() != anchors_.size() * kValuesPerAnchor) {
        throw std::runtime_error("the face model " + file.string() + " is not the face detector expected");
    }
}

// Each network pixel is the mean of the picture pixels whose middles fall in its square, and at
// least the nearest one; outside the picture it is mid grey.
void WindowFaceModel::sample(const RgbImage& picture, const SquareWindow& window) {
    const double step = window.side / side_;
    const auto edges = [&](double start, int limit) {
        std::vector<std::pair<int, int>> ranges(static_cast<size_t>(side_));
        for (int k = 0; k < side_; ++k) {
            int first = static_cast<int>(std::ceil(start + k * step - 0.5));
            int end = static_cast<int>(std::ceil(start + (k + 1) * step - 0.5));
            if (end <= first) {
                first = static_cast<int>(std::floor(start + (k + 0.5) * step));
                end = first + 1;
            }
            ranges[k] = {std::clamp(first, 0, limit), std::clamp(end, 0, limit)};
        }
        return ranges;
    };
    const auto columns = edges(window.left, picture.width);
    const auto rows = edges(window.top, picture.height);
    float* input = network_.input().data();
    for (int v = 0; v < side_; ++v) {
        for (int u = 0; u < side_; ++u) {
            float* value = input + (static_cast<size_t>(v) * side_ + u) * 3;
            uint32_t sums[3] = {0, 0, 0};
            uint32_t count = 0;
            for (int y = rows[v].first; y < rows[v].second; ++y) {
                for (int x = columns[u].first; x < columns[u].second; ++x) {
                    const uint8_t* pixel = picture.at(x, y);
                    sums[0] += pixel[0];
                    sums[1] += pixel[1];
                    sums[2] += pixel[2];
                    ++count;
                }
            }
            for (int channel = 0; channel < 3; ++channel) {
                value[channel] = count == 0 ? 0.0f : static_cast<float>(sums[channel]) / (127.5f * static_cast<float>(count)) - 1.0f;
            }
        }
    }
}

std::vector<FaceCandidate> WindowFaceModel::find(const RgbImage& picture, const SquareWindow& window) {
    sample(picture, window);
    network_.run();
    const std::vector<float>& scores = network_.output(kScoresOutput);
    const std::vector<float>& boxes = network_.output(kBoxesOutput);
    // Offsets are in network pixels from the anchor's middle; the results in picture pixels.
    const double scale = window.side / side_;
    const auto toPicture = [&](size_t anchor, const float* offset) {
        return Point{window.left + anchors_[anchor].x * window.side + offset[0] * scale,
                     window.top + anchors_[anchor].y * window.side + offset[1] * scale};
    };
    std::vector<FaceCandidate> found;
    for (size_t anchor = 0; anchor < anchors_.size(); ++anchor) {
        const double score = sigmoid(scores[anchor]);
        if (score < kMinimumScore) {
            continue;
        }
        const float* values = &boxes[anchor * kValuesPerAnchor];
        const Point middle = toPicture(anchor, values);
        FaceCandidate face;
        face.score = score;
        face.width = values[2] * scale;
        face.height = values[3] * scale;
        face.left = middle.x - face.width / 2;
        face.top = middle.y - face.height / 2;
        for (size_t k = 0; k < kPointsUsed; ++k) {
            face.points[k] = toPicture(anchor, values + 4 + 2 * k);
        }
        found.push_back(face);
    }
    return found;
}

}  // namespace zanvio
