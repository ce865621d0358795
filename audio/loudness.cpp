/*
 * Measures a whole sound with libebur128 and turns the result into a playback gain.
 * measureLoudness() feeds all frames at once, then reads the integrated loudness and the highest
 * true peak; loudnessGain() works from those two figures alone. Minus infinity marks silence in
 * both.
 */
#include "audio/loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace zanvio {
namespace {

struct StateDeleter {
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};

double decibels(double linear) {
    // Amplitude to decibels, so 0.5 gives about -6.02; zero is handled apart as minus infinity.
    return linear > 0.0 ? 20.0 * std::log10(linear) : -HUGE_VAL;
}

}  // namespace

Loudness measureLoudness(std::span<const float> interleaved, int sampleRate, int channels) {
    std::unique_ptr<ebur128_state, StateDeleter> state(ebur128_init(static_cast<unsigned>(channels),
                                                                     static_cast<unsigned long>(sampleRate),
                                                                     EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK));
    if (!state) {
        throw std::invalid_argument("no loudness measure for this rate and channel count");
    }
    // Counts whole frames only: 7 samples in stereo make 3 frames and the last sample is ignored.
    const size_t frames = interleaved.size() / static_cast<size_t>(channels);
    if (frames > 0 && ebur128_add_frames_float(state.get(), interleaved.data(), frames) != EBUR128_SUCCESS) {
        throw std::runtime_error("the loudness measure failed");
    }
    Loudness loudness;
    if (ebur128_loudness_global(state.get(), &loudness.integrated) != EBUR128_SUCCESS) {
        loudness.integrated = -HUGE_VAL;
    }
    // The loudest channel decides, because one gain is applied to them all.
    double peak = 0.0;
    for (unsigned channel = 0; channel < static_cast<unsigned>(channels); ++channel) {
        double channelPeak = 0.0;
        if (ebur128_true_peak(state.get(), channel, &channelPeak) == EBUR128_SUCCESS) {
            peak = std::max(peak, channelPeak);
        }
    }
    loudness.truePeak = decibels(peak);
    return loudness;
}

double loudnessGain(const Loudness& loudness, double targetLufs, double peakCeilingDbtp) {
    if (!std::isfinite(loudness.integrated) || !std::isfinite(loudness.truePeak)) {
        return 1.0;
    }
    // The smaller gain wins. At -23 LUFS with a -3 dBTP peak, a -16 target wants +7 dB but a -1
    // ceiling allows +2, giving a factor of about 1.26.
    const double gainDb = std::min(targetLufs - loudness.integrated, peakCeilingDbtp - loudness.truePeak);
    return std::pow(10.0, gainDb / 20.0);
}

}  // namespace zanvio
