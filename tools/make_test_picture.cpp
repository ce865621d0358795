// Draws a portrait test picture: smooth colour ramps, a grid and a simple face, so that every
// distortion shows clearly how it moves the picture.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include "media/picture_file.h"

namespace {

// Clamps before scaling, so a colour sum outside 0..1 cannot wrap in the 8-bit cast. Halves round
// up: 0.5 gives 127.5, stored as 128.
uint8_t toByte(double value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

// Scales the offset by each radius and tests against the unit circle; points on the edge count as
// inside, and both radii must be non-zero.
bool inEllipse(double x, double y, double cx, double cy, double rx, double ry) {
    const double dx = (x - cx) / rx;
    const double dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_test_picture OUT.png\n");
        return 2;
    }
    const int width = 720;
    const int height = 1280;
    zanvio::RgbaImage image(width, height);
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            // Samples at pixel centres, as fractions of each side. Equal fractions therefore span
            // different pixel counts: the face's radii 0.36 and 0.30 become about 259 and 384
            // pixels.
            const double x = (i + 0.5) / width;
            const double y = (j + 0.5) / height;
            double r = 0.25 + 0.5 * x;
            double g = 0.25 + 0.5 * y;
            double b = 0.55 + 0.25 * std::sin(6.0 * x + 3.0 * y);
            // Lines are 3 pixels thick and start every 60, so columns 0-2, 60-62 and so on are
            // painted.
            const bool gridLine = std::fmod(i, 60.0) < 3.0 || std::fmod(j, 60.0) < 3.0;
            if (gridLine) {
                r = g = b = 0.95;
            }
            // From here on each shape overwrites the colour beneath it, so the order of the tests
            // is the stacking order: the pupil must follow the white of the eye, and all features
            // the face.
            if (inEllipse(x, y, 0.5, 0.5, 0.36, 0.30)) {  // face
                r = 0.96, g = 0.80, b = 0.62;
            }
            for (const double ex : {0.3, 0.7}) {
                if (inEllipse(x, y, ex, 0.4, 0.07, 0.035)) {
                    r = g = b = 1.0;
                }
                if (inEllipse(x, y, ex, 0.4, 0.03, 0.017)) {
                    r = 0.1, g = 0.2, b = 0.5;
                }
            }
            if (inEllipse(x, y, 0.5, 0.52, 0.05, 0.06)) {  // nose
                r = 0.88, g = 0.55, b = 0.45;
            }
            if (inEllipse(x, y, 0.5, 0.7, 0.15, 0.03)) {  // mouth
                r = 0.75, g = 0.15, b = 0.2;
            }
            uint8_t* pixel = image.pixel(i, j);
            pixel[0] = toByte(r);
            pixel[1] = toByte(g);
            pixel[2] = toByte(b);
            pixel[3] = 255;
        }
    }
    try {
        zanvio::writePng(image, argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_test_picture: %s\n", error.what());
        return 1;
    }
    return 0;
}
