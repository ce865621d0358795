#include "audio/audio_reverb.h"

#include <algorithm>
#include <cmath>

namespace zanvio {
namespace {

// Freeverb's tuning, in samples at 44.1 kHz; odd channels are spread by 23 samples so that
// stereo sound keeps its width.
constexpr std::array<int, 8> kCombTuning = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> kAllPassTuning = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;
constexpr double kTuningRate = 44100.0;
constexpr float kAllPassFeedback = 0.5f;
constexpr double kSpeechLevel = 0.2;

// What makes a room: size scales the delays, feedback sets the decay, damping dulls the tail.
struct Room {
    double size;
    float feedback;
    float damping;
    double preDelaySeconds;
};

Room roomOf(ReverbPreset preset) {
    switch (preset) {
    case ReverbPreset::smallRoom:
        return {0.45, 0.70f, 0.35f, 0.004};
    case ReverbPreset::mediumRoom:
        return {0.70, 0.78f, 0.30f, 0.008};
    case ReverbPreset::largeRoom:
        return {1.00, 0.84f, 0.28f, 0.012};
    case ReverbPreset::mediumHall:
        return {1.30, 0.88f, 0.24f, 0.020};
    case ReverbPreset::largeHall:
        return {1.60, 0.91f, 0.20f, 0.030};
    case ReverbPreset::largeHall2:
        return {1.80, 0.93f, 0.18f, 0.040};
    }
    return {1.30, 0.88f, 0.24f, 0.020};
}

size_t scaled(int tuning, double scale) {
    return std::max<size_t>(1, static_cast<size_t>(std::lround(tuning * scale)));
}

}  // namespace

ReverbUnit::ReverbUnit() {
    loadFactoryPreset(ReverbPreset::mediumHall);
}

void ReverbUnit::loadFactoryPreset(ReverbPreset preset) {
    preset_ = preset;
    const Room room = roomOf(preset);
    feedback_ = room.feedback;
    damping_ = room.damping;
    // Eight combs ring up to 1 / (1 - g^2) in power; dividing that out keeps the tail about as loud
    // as the dry sound in every room, so a mix means the same everywhere. The all-passes and the
    // combs' low-frequency build-up add the rest, measured on speech.
    inputGain_ = static_cast<float>(kSpeechLevel / std::sqrt(8.0 / (1.0 - room.feedback * room.feedback)));
}

void ReverbUnit::setWetDryMix(float percent) {
    wetDryMix_ = std::clamp(percent, 0.0f, 100.0f);
}

void ReverbUnit::prepare(const AudioFormat& format, uint32_t maxFrames) {
    (void)maxFrames;
    const Room room = roomOf(preset_);
    const double rateScale = format.sampleRate / kTuningRate;
    preDelay_ = std::max<size_t>(1, static_cast<size_t>(std::lround(room.preDelaySeconds * format.sampleRate)));
    tanks_.assign(format.channelCount, Tank());
    for (uint32_t channel = 0; channel < format.channelCount; ++channel) {
        Tank& tank = tanks_[channel];
        const int spread = (channel % 2) * kStereoSpread;
        tank.preDelay.resize(preDelay_ + 1);
        for (size_t index = 0; index < tank.combs.size(); ++index) {
            Comb& comb = tank.combs[index];
            comb.length = scaled(kCombTuning[index] + spread, room.size * rateScale);
            comb.line.resize(comb.length + 1);
        }
        for (size_t index = 0; index < tank.allPasses.size(); ++index) {
            AllPass& allPass = tank.allPasses[index];
            allPass.length = scaled(kAllPassTuning[index] + spread, rateScale);
            allPass.line.resize(allPass.length + 1);
        }
    }
}

float ReverbUnit::processSample(Tank& tank, float input) const {
    const float delayed = tank.preDelay.read(preDelay_) * inputGain_;
    tank.preDelay.write(input);
    float sum = 0.0f;
    for (Comb& comb : tank.combs) {
        const float out = comb.line.read(comb.length);
        comb.damped = out + damping_ * (comb.damped - out);
        comb.line.write(delayed + feedback_ * comb.damped);
        sum += out;
    }
    for (AllPass& allPass : tank.allPasses) {
        const float buffered = allPass.line.read(allPass.length);
        allPass.line.write(sum + kAllPassFeedback * buffered);
        sum = buffered - sum;
    }
    return sum;
}

void ReverbUnit::process(AudioBuffer& buffer, uint32_t frames) {
    for (uint32_t channel = 0; channel < tanks_.size(); ++channel) {
        Tank& tank = tanks_[channel];
        float* samples = buffer.channel(channel);
        for (uint32_t frame = 0; frame < frames; ++frame) {
            samples[frame] = blendWetDry(samples[frame], processSample(tank, samples[frame]), wetDryMix_);
        }
    }
}

}  // namespace zanvio
