#pragma once

// A see-through drawing surface for interface images: icons and illustrations that sit on any
// background. Shapes are given in points and drawn at a pixel scale (3 for a 3x image), so one
// description serves every density; edges are anti-aliased from the shapes' distances.

#include <cmath>
#include <cstdint>
#include <vector>

#include "media/picture_file.h"
#include "tools/canvas.h"
#include "tools/mask.h"

namespace zanvio::tools {

class Layer {
public:
    // A layer of width x height points, scale pixels to the point, fully transparent.
    Layer(double width, double height, double scale)
        : scale_(scale),
          width_(static_cast<int>(std::lround(width * scale))),
          height_(static_cast<int>(std::lround(height * scale))),
          pixels_(size_t(width_) * size_t(height_)) {}

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    double scale() const { return scale_; }

    // Covers the shape with a colour at the given opacity.
    template <class Shape>
    void paint(const Shape& shape, Rgb colour, double opacity = 1.0) {
        cover(shape, 0.0, [&](Pixel& pixel, double amount, Point) { pixel.over(colour, amount * opacity); });
    }

    // Covers the shape with colourAt(point), a colour for each place: gradients.
    template <class Shape, class Shader>
    void shade(const Shape& shape, Shader&& colourAt) {
        cover(shape, 0.0, [&](Pixel& pixel, double amount, Point p) { pixel.over(colourAt(p), amount); });
    }

    // As paint, with an edge that fades over softness points: shadows and glows.
    template <class Shape>
    void paintSoft(const Shape& shape, Rgb colour, double opacity, double softness) {
        cover(shape, softness, [&](Pixel& pixel, double amount, Point) { pixel.over(colour, amount * opacity); });
    }

    // Clears what lies under the shape, as a punch would: sprocket holes, keyholes.
    template <class Shape>
    void erase(const Shape& shape) {
        cover(shape, 0.0, [](Pixel& pixel, double amount, Point) { pixel.scale(1.0 - amount); });
    }

    // Colours the mask (one value per pixel of this layer) onto the layer.
    void paint(const Mask& mask, Rgb colour, double opacity = 1.0) {
        for (int y = 0; y < std::min(height_, mask.height()); ++y) {
            for (int x = 0; x < std::min(width_, mask.width()); ++x) {
                at(x, y).over(colour, mask.at(x, y) * opacity);
            }
        }
    }

    // The picture as 8-bit RGBA with straight (not premultiplied) alpha.
    RgbaImage toRgba() const {
        RgbaImage image(width_, height_);
        for (size_t i = 0; i < pixels_.size(); ++i) {
            const Pixel& p = pixels_[i];
            const double alpha = clamp01(p.alpha);
            const Rgb c = alpha > 0 ? clamp01(p.colour * (1.0 / alpha)) : Rgb{};
            uint8_t* out = image.pixels.data() + i * 4;
            out[0] = static_cast<uint8_t>(std::lround(c.r * 255));
            out[1] = static_cast<uint8_t>(std::lround(c.g * 255));
            out[2] = static_cast<uint8_t>(std::lround(c.b * 255));
            out[3] = static_cast<uint8_t>(std::lround(alpha * 255));
        }
        return image;
    }

private:
    // Premultiplied colour and coverage.
    struct Pixel {
        Rgb colour;
        double alpha = 0;
        void over(Rgb c, double amount) {
            colour = c * amount + colour * (1.0 - amount);
            alpha = amount + alpha * (1.0 - amount);
        }
        void scale(double keep) {
            colour = colour * keep;
            alpha *= keep;
        }
    };

    Pixel& at(int x, int y) { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }

    // Calls apply(pixel, amount, point) where the shape covers a pixel, amount 0..1. A sharp edge ramps
    // over one pixel; a soft one over softness points.
    template <class Shape, class Apply>
    void cover(const Shape& shape, double softness, Apply&& apply) {
        const Bounds b = shape.bounds().grown(softness + 1.0 / scale_);
        const Bounds pixelBounds{b.left * scale_, b.top * scale_, b.right * scale_, b.bottom * scale_};
        const double ramp = std::max(softness * scale_, 1.0);
        forEachPixelIn(pixelBounds, width_, height_, [&](int x, int y) {
            const Point p{(x + 0.5) / scale_, (y + 0.5) / scale_};
            const double inPixels = shape.distance(p) * scale_;
            const double amount = ramp > 1.0 ? smoothstep(ramp * 0.5, -ramp * 0.5, inPixels) : clamp01(0.5 - inPixels);
            if (amount > 0) {
                apply(at(x, y), amount, p);
            }
        });
    }

    double scale_;
    int width_;
    int height_;
    std::vector<Pixel> pixels_;
};

}  // namespace zanvio::tools
