#pragma once

// The application's colours as the image tools paint them.

#include "tools/procedural.h"

namespace zanvio::tools {

constexpr Rgb hex(unsigned value) {
    return {((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0};
}

constexpr Rgb kInk = hex(0x1C1C1E);
constexpr Rgb kOrange = hex(0xFF7A1A);
constexpr Rgb kBorder = hex(0xE3DFD6);
constexpr Rgb kPaper = hex(0xF6F4EF);
constexpr Rgb kWhite{1, 1, 1};

}  // namespace zanvio::tools
