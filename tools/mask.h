#pragma once

// A coverage mask for the asset generators: text and soft shadows are drawn into one before they
// are coloured onto a picture.

#include <algorithm>
#include <string>
#include <vector>

#include "media/typeface.h"
#include "tools/canvas.h"

namespace zanvio::tools {

// How much of each pixel a drawing covers, 0..1.
class Mask {
public:
    Mask(int width, int height) : width_(width), height_(height), values_(size_t(width) * height, 0.0) {}
    double& at(int x, int y) { return values_[size_t(y) * width_ + x]; }
    double at(int x, int y) const { return values_[size_t(y) * width_ + x]; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Three box passes each way approximate a Gaussian blur.
    Mask blurred(int radius) const {
        Mask out = *this;
        for (int pass = 0; pass < 3; ++pass) {
            out = out.boxPass(radius, true).boxPass(radius, false);
        }
        return out;
    }

    void paintOnto(Canvas& canvas, Rgb colour, double opacity) const {
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const double cover = at(x, y) * opacity;
                if (cover > 0) {
                    canvas.at(x, y) = mix(canvas.at(x, y), colour, cover);
                }
            }
        }
    }

private:
    Mask boxPass(int radius, bool horizontal) const {
        Mask out(width_, height_);
        const int lines = horizontal ? height_ : width_, length = horizontal ? width_ : height_;
        for (int line = 0; line < lines; ++line) {
            const auto value = [&](int i) {
                i = std::clamp(i, 0, length - 1);
                return horizontal ? at(i, line) : at(line, i);
            };
            double sum = 0;
            for (int i = -radius; i <= radius; ++i) {
                sum += value(i);
            }
            for (int i = 0; i < length; ++i) {
                (horizontal ? out.at(i, line) : out.at(line, i)) = sum / (2 * radius + 1);
                sum += value(i + radius + 1) - value(i - radius);
            }
        }
        return out;
    }

    int width_;
    int height_;
    std::vector<double> values_;
};

// Adds a line of text to the mask with its baseline starting at (x, baseline).
inline void drawText(Mask& mask, zanvio::Typeface& type, const std::string& text, double x, double baseline) {
    type.draw(text, x, baseline, [&mask](int px, int py, double cover) {
        if (px >= 0 && py >= 0 && px < mask.width() && py < mask.height()) {
            mask.at(px, py) = std::max(mask.at(px, py), cover);
        }
    });
}

}  // namespace zanvio::tools
