#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "audio/sine_oscillator.h"

namespace zanvio {
namespace {

TEST(SineOscillator, FollowsTheSineAndKeepsItsLevelForMinutes) {
    // The slowest sweep, a ring carrier, and the largest turn the distortion's carrier makes at 8 kHz.
    for (const double step : {0.4 / 44100.0, 260.0 / 48000.0, 440.0 / 8000.0}) {
        SineOscillator oscillator;
        double worstFirstSecond = 0.0;
        double lowestPeak = 2.0;
        double highestPeak = 0.0;
        for (int block = 0; block < 1000; ++block) {
            double peak = 0.0;
            for (int frame = 0; frame < 4096; ++frame) {
                const double value = oscillator.next(step);
                peak = std::max(peak, std::fabs(value));
                if (block < 2) {
                    const double phase = step * (block * 4096.0 + frame);
                    worstFirstSecond = std::max(worstFirstSecond, std::fabs(value - std::sin(2.0 * M_PI * (phase - std::floor(phase)))));
                }
            }
            oscillator.normalise();
            if (step * 4096.0 > 1.0) {  // a block holds a whole cycle, so its peak is the level
                lowestPeak = std::min(lowestPeak, peak);
                highestPeak = std::max(highestPeak, peak);
            }
        }
        EXPECT_LT(worstFirstSecond, 1e-4) << step;
        if (step * 4096.0 > 1.0) {
            EXPECT_GT(lowestPeak, 0.999) << step;
            EXPECT_LT(highestPeak, 1.0 + 1e-9) << step;
        }
    }
}

}  // namespace
}  // namespace zanvio
