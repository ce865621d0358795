// Writes the colour lookup pictures of the colour filters: each is the 64-step identity colour
// cube (8x8 tiles of 64x64, blue picks the tile, red the column, green the row) passed through
// one colour grade. Also writes the untouched cube for tests and for designing new grades.
//
// usage: make_lookup_pictures OUTPUT_FOLDER
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <vector>

#include "media/picture_file.h"
#include "tools/procedural.h"

namespace {

using zanvio::tools::Rgb;
using namespace zanvio::tools;

// Soft S-curve around mid grey; amount 0 leaves values alone.
double contrast(double v, double amount) {
    const double s = smoothstep(0.0, 1.0, v);
    return mix(v, s, amount);
}
Rgb contrast(const Rgb& c, double amount) {
    return {contrast(c.r, amount), contrast(c.g, amount), contrast(c.b, amount)};
}
// Tints the darks towards one colour and the lights towards another by luminance.
Rgb splitTone(const Rgb& c, const Rgb& shadows, const Rgb& highlights, double amount) {
    const double y = luma(c);
    return c + shadows * (amount * (1.0 - y) * (1.0 - y)) + highlights * (amount * y * y);
}

// Cold, clear blue: cooler white balance, blue-lifted shadows, a little extra snap.
Rgb blue(Rgb c) {
    c = saturate(c, 0.8) * Rgb{0.86, 0.97, 1.14};
    c = splitTone(c, {-0.02, 0.03, 0.14}, {-0.04, 0.0, 0.05}, 1.0);
    return contrast(clamp01(c), 0.25);
}

// Bleached, airy high key: lighter, softer, half the colour.
Rgb white(Rgb c) {
    c = saturate(c, 0.5);
    c = {1 - std::pow(1 - c.r, 1.7), 1 - std::pow(1 - c.g, 1.7), 1 - std::pow(1 - c.b, 1.7)};
    return c * Rgb{0.83, 0.84, 0.85} + Rgb{0.16, 0.16, 0.17};
}

// Night-vision goggles: amplified brightness shown on a green phosphor screen.
Rgb night(Rgb c) {
    const double v = clamp01(std::pow(luma(c), 0.75) * 1.05);
    static const Rgb phosphor[] = {{0.0, 0.04, 0.01}, {0.05, 0.32, 0.08}, {0.28, 0.78, 0.30}, {0.82, 1.0, 0.80}};
    return ramp(phosphor, v);
}

// Dramatic film look: deep contrast, muted colour, teal shadows and amber highlights.
Rgb dramatic(Rgb c) {
    c = saturate(c, 0.5);
    c = {std::pow(c.r, 1.3), std::pow(c.g, 1.3), std::pow(c.b, 1.3)};
    c = contrast(c, 0.9);
    return clamp01(splitTone(c, {-0.06, 0.04, 0.10}, {0.08, 0.02, -0.07}, 1.0));
}

// Heat camera: warm skin and light surfaces glow, cool darks turn blue and black.
Rgb thermal(Rgb c) {
    const double heat = clamp01(0.7 * luma(c) + 0.45 * (c.r - c.b) + 0.05);
    static const Rgb palette[] = {{0.02, 0.0, 0.12}, {0.12, 0.0, 0.55}, {0.62, 0.0, 0.62}, {0.95, 0.12, 0.15},
                                  {1.0, 0.5, 0.0},   {1.0, 0.9, 0.15},  {1.0, 1.0, 0.85}};
    return ramp(palette, heat);
}

// Faded seventies print: lifted blacks, creamy yellow highlights, muted colour.
Rgb retro(Rgb c) {
    c = contrast(saturate(c, 0.65), -0.2);
    return clamp01(Rgb{0.09 + 0.91 * c.r, 0.06 + 0.84 * std::pow(c.g, 1.05), 0.14 + 0.58 * c.b});
}

// Candy pink: rosy highlights, plum shadows, soft and bright.
Rgb pink(Rgb c) {
    c = saturate(c, 0.65);
    c = screen(c * Rgb{1.0, 0.80, 0.90}, Rgb{0.16, 0.03, 0.10});
    return clamp01(splitTone(c, {0.04, -0.03, 0.05}, {0.03, -0.02, 0.0}, 1.0));
}

// Photographic negative.
Rgb inverter(Rgb c) { return Rgb{1, 1, 1} - c; }

// Fresh green: the colour of the chroma-key party pushed into the whole picture.
Rgb green(Rgb c) {
    c = saturate(c, 0.8) * Rgb{0.84, 1.08, 0.82};
    return contrast(clamp01(splitTone(c, {0.0, 0.05, 0.02}, {0.02, 0.02, -0.02}, 1.0)), 0.15);
}

Rgb identity(Rgb c) { return c; }

uint8_t toByte(double v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0)); }

zanvio::RgbaImage lookupPicture(const std::function<Rgb(Rgb)>& grade) {
    constexpr int kSteps = 64;
    zanvio::RgbaImage image(512, 512);
    for (int blue = 0; blue < kSteps; ++blue) {
        const int tileX = (blue % 8) * kSteps;
        const int tileY = (blue / 8) * kSteps;
        for (int green = 0; green < kSteps; ++green) {
            for (int red = 0; red < kSteps; ++red) {
                const Rgb out = grade(Rgb{red / 63.0, green / 63.0, blue / 63.0});
                uint8_t* pixel = image.pixel(tileX + red, tileY + green);
                pixel[0] = toByte(out.r);
                pixel[1] = toByte(out.g);
                pixel[2] = toByte(out.b);
                pixel[3] = 255;
            }
        }
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_lookup_pictures OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::vector<std::pair<const char*, Rgb (*)(Rgb)>> grades = {
        {"02_lookup.png", blue},   {"04_lookup.png", white},    {"05_lookup.png", night},
        {"07_lookup.png", dramatic}, {"08_lookup.png", thermal}, {"09_lookup.png", retro},
        {"10_lookup.png", pink},   {"12_lookup.png", inverter}, {"21_lookup.png", green},
        {"identity_lookup.png", identity},
    };
    try {
        for (const auto& [name, grade] : grades) {
            zanvio::writePng(lookupPicture(grade), folder / name);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_lookup_pictures: %s\n", error.what());
        return 1;
    }
    return 0;
}
