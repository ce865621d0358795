#pragma once

#include <string>

namespace zanvio {

// An sRGB colour with straight alpha, each part from 0 to 1.
struct Color {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 0.0;

    static Color clear() { return {}; }
    static Color white() { return {1.0, 1.0, 1.0, 1.0}; }
    static Color black() { return {0.0, 0.0, 0.0, 1.0}; }
    static Color systemGray() { return {142.0 / 255.0, 142.0 / 255.0, 147.0 / 255.0, 1.0}; }
    // The app's named colours ("AppBackground", "AppOrange", "AppBorder"); clear for other names.
    static Color named(const std::string& name);

    // "#RRGGBBAA", the form the interface files read.
    std::string hexText() const;

    bool operator==(const Color&) const = default;
};

}  // namespace zanvio
