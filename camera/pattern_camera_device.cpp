/*
 * Draws moving colour bars and computes a 330 Hz sine in place of a camera and microphone. Each
 * turn of the capture loop waits for the frame's time, then delivers its stretch of sound and its
 * picture under the same stamp, until sleepUntil returns false.
 */
#include "camera/pattern_camera_device.h"

#include <cmath>
#include <vector>

namespace zanvio {
namespace {

constexpr int kFramesPerSecond = 30;
constexpr int kSampleRate = 44100;

RgbaImage drawFrame(int64_t index) {
    // Drawn upright (portrait) and turned like a sensor's buffer.
    RgbaImage upright(720, 1280);
    const double phase = static_cast<double>(index) / kFramesPerSecond;
    for (int j = 0; j < upright.height; ++j) {
        for (int i = 0; i < upright.width; ++i) {
            const double x = (i + 0.5) / upright.width;
            const double y = (j + 0.5) / upright.height;
            // The bars move left by a tenth of the width a second, and the number's three bits
            // each pick one colour channel. At x = 0.5 and phase 1 it is floor(4.8) = 4, so only
            // blue takes its bar value.
            const int bar = static_cast<int>(std::floor((x + 0.1 * phase) * 8.0)) & 7;
            uint8_t* pixel = upright.pixel(i, j);
            pixel[0] = (bar & 1) ? 230 : static_cast<uint8_t>(40 + 150 * y);
            pixel[1] = (bar & 2) ? 210 : 50;
            pixel[2] = (bar & 4) ? 200 : static_cast<uint8_t>(60 + 100 * x);
            pixel[3] = 255;
        }
    }
    return landscapeBufferFromUpright(upright);
}

}  // namespace

void PatternCameraDevice::capture() {
    // Exactly 1470; a remainder would let the sound drift from the frame stamps.
    const int samplesPerFrame = kSampleRate / kFramesPerSecond;
    std::vector<float> tone(static_cast<size_t>(samplesPerFrame));
    for (int64_t index = 0; sleepUntil(static_cast<double>(index) / kFramesPerSecond); ++index) {
        const MediaTime time{index, kFramesPerSecond};
        for (int n = 0; n < samplesPerFrame; ++n) {
            // Counted from the first frame, so the sine runs on without a jump between frames.
            const double t = static_cast<double>(index * samplesPerFrame + n) / kSampleRate;
            tone[static_cast<size_t>(n)] = static_cast<float>(0.2 * std::sin(2 * M_PI * 330.0 * t));
        }
        deliverSound(tone, kSampleRate, 1, time);
        deliverFrame(std::make_shared<const RgbaImage>(drawFrame(index)), time);
    }
}

}  // namespace zanvio
