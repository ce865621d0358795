/*
 * Looks up the app's colours by name and writes a colour as hexadecimal text, turning each part
 * from the 0 to 1 range into a byte.
 */
#include "base/color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace zanvio {

namespace {

Color rgb(int red, int green, int blue) {
    return {red / 255.0, green / 255.0, blue / 255.0, 1.0};
}

// Clamping first keeps each part to two hex digits; 0.5 gives 127.5, which rounds to 128.
int byteOf(double part) {
    return static_cast<int>(std::lround(std::clamp(part, 0.0, 1.0) * 255.0));
}

}  // namespace

Color Color::named(const std::string& name) {
    static const std::map<std::string, Color> assets = {
        {"AppBackground", rgb(0xF6, 0xF4, 0xEF)},
        {"AppOrange", rgb(0xFF, 0x7A, 0x1A)},
        {"AppBorder", rgb(0xE3, 0xDF, 0xD6)},
        {"AppButton", rgb(0xF2, 0x5C, 0x05)},
    };
    const auto found = assets.find(name);
    return found == assets.end() ? clear() : found->second;
}

std::string Color::hexText() const {
    // Room for the hash sign, eight digits and the closing zero.
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byteOf(red), byteOf(green), byteOf(blue), byteOf(alpha));
    return text;
}

}  // namespace zanvio
