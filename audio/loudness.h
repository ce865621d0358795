#pragma once

#include <span>

namespace zanvio {

// The loudness of a sound by the EBU R128 measure: integrated over the whole sound, in LUFS
// (minus infinity for silence), and its true peak between samples, in dBTP.
struct Loudness {
    double integrated = 0.0;
    double truePeak = 0.0;
};

Loudness measureLoudness(std::span<const float> interleaved, int sampleRate, int channels);

// The linear gain that brings a sound to the target loudness without its true peak rising above
// the ceiling; 1 for silence.
double loudnessGain(const Loudness& loudness, double targetLufs, double peakCeilingDbtp);

}  // namespace zanvio
