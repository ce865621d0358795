#pragma once

#include <array>
#include <filesystem>
#include <vector>

#include "base/geometry.h"
#include "face/tflite_network.h"
#include "face/upright_thumbnail.h"

namespace zanvio {

// A square part of a picture, in its pixels; it may reach past the picture's edges.
struct SquareWindow {
    double left = 0.0;
    double top = 0.0;
    double side = 0.0;
};

// A face the detector network reports, in the pixels of the picture it looked at.
struct FaceCandidate {
    double score = 0.0;  // 0 to 1
    double left = 0.0, top = 0.0, width = 0.0, height = 0.0;
    // The eye nearer the picture's left edge, the other eye, the nose tip and the middle of the mouth.
    std::array<Point, 4> points{};
};

// The bundled detector network: finds faces in one square window of a picture, each with its
// eyes, nose tip and mouth. Faces from about a tenth to most of the window's side are found.
// One caller at a time.
class WindowFaceModel {
public:
    static constexpr double kMinimumScore = 0.5;

    // Throws std::runtime_error when the model is missing or not the detector it expects.
    explicit WindowFaceModel(const std::filesystem::path& file);

    // The faces scored at least kMinimumScore in the window, overlapping ones not yet merged.
    std::vector<FaceCandidate> find(const RgbImage& picture, const SquareWindow& window);

private:
    void sample(const RgbImage& picture, const SquareWindow& window);

    TfliteNetwork network_;
    int side_ = 0;
    std::vector<Point> anchors_;  // the middle of each anchor's cell, in window sides
};

}  // namespace zanvio
