#include "face/face_search_windows.h"

#include <algorithm>
#include <cmath>

namespace zanvio {
namespace {

// The share of the window's side that windows of one size move by, at most.
constexpr double kLargestStep = 0.5;
// How many times its width the window around a face is.
constexpr double kWindowsPerFace = 3.0;
// Candidates overlapping by more than this share (intersection over union) are one face.
constexpr double kSameFaceOverlap = 0.3;

// Where windows of side start along an axis of the given length: evenly spread from one end to
// the other, or one in the middle when the window is longer.
std::vector<double> windowStarts(double length, double side) {
    if (side >= length) {
        return {(length - side) / 2};
    }
    const auto count = static_cast<int>(std::ceil((length - side) / (side * kLargestStep))) + 1;
    std::vector<double> starts;
    for (int k = 0; k < count; ++k) {
        starts.push_back((length - side) * k / (count - 1));
    }
    return starts;
}

double overlap(const FaceCandidate& a, const FaceCandidate& b) {
    const double width = std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left);
    const double height = std::min(a.top + a.height, b.top + b.height) - std::max(a.top, b.top);
    if (width <= 0.0 || height <= 0.0) {
        return 0.0;
    }
    const double shared = width * height;
    return shared / (a.width * a.height + b.width * b.height - shared);
}

}  // namespace

std::vector<SquareWindow> searchWindows(int width, int height) {
    const double w = width;
    const double h = height;
    std::vector<SquareWindow> windows;
    double previous = 0.0;
    for (const double side : {std::max(w, h), w, w / 2}) {
        // A picture at least as wide as tall is whole in one window as wide as it.
        if (side == previous) {
            continue;
        }
        previous = side;
        for (const double top : windowStarts(h, side)) {
            for (const double left : windowStarts(w, side)) {
                windows.push_back({left, top, side});
            }
        }
    }
    return windows;
}

SquareWindow windowAround(Point middle, double faceWidth) {
    const double side = faceWidth * kWindowsPerFace;
    return {middle.x - side / 2, middle.y - side / 2, side};
}

std::vector<FaceCandidate> mergeOverlapping(std::vector<FaceCandidate> candidates) {
    std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) { return a.score > b.score; });
    std::vector<FaceCandidate> faces;
    std::vector<bool> taken(candidates.size(), false);
    for (size_t first = 0; first < candidates.size(); ++first) {
        if (taken[first]) {
            continue;
        }
        FaceCandidate sum{};
        double weights = 0.0;
        for (size_t other = first; other < candidates.size(); ++other) {
            if (taken[other] || (other != first && overlap(candidates[first], candidates[other]) <= kSameFaceOverlap)) {
                continue;
            }
            taken[other] = true;
            const FaceCandidate& c = candidates[other];
            sum.left += c.score * c.left;
            sum.top += c.score * c.top;
            sum.width += c.score * c.width;
            sum.height += c.score * c.height;
            for (size_t k = 0; k < sum.points.size(); ++k) {
                sum.points[k].x += c.score * c.points[k].x;
                sum.points[k].y += c.score * c.points[k].y;
            }
            weights += c.score;
        }
        FaceCandidate face{candidates[first].score, sum.left / weights, sum.top / weights, sum.width / weights, sum.height / weights, {}};
        for (size_t k = 0; k < sum.points.size(); ++k) {
            face.points[k] = {sum.points[k].x / weights, sum.points[k].y / weights};
        }
        faces.push_back(face);
    }
    return faces;
}

}  // namespace zanvio
