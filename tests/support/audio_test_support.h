#pragma once

// Signals, files and measurements shared by the audio and voice tests.

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "audio/audio_engine.h"
#include "audio/loudness.h"
#include "media/audio_file_reader.h"
#include "media/audio_file_writer.h"
#include "tests/support/temporary_folder.h"

namespace zanvio::audiotest {

namespace fs = std::filesystem;

using ScratchFolder = zanvio::testing::TemporaryFolder;

inline std::vector<float> sine(double frequency, double seconds, double sampleRate, float amplitude = 0.5f) {
    std::vector<float> samples(static_cast<size_t>(std::lround(seconds * sampleRate)));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(i) / sampleRate));
    }
    return samples;
}

inline std::vector<float> silence(double seconds, double sampleRate) {
    return std::vector<float>(static_cast<size_t>(std::lround(seconds * sampleRate)), 0.0f);
}

inline std::vector<float> operator+(std::vector<float> first, const std::vector<float>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Writes a mono file (its type by extension) and returns its path.
inline fs::path writeMono(const fs::path& path, const std::vector<float>& samples, int sampleRate,
                          AudioCodec codec = AudioCodec::pcmFloat32) {
    AudioFileWriter writer(path, AudioFileSettings{codec, sampleRate, 1, 0});
    const float* plane = samples.data();
    writer.write(&plane, static_cast<uint32_t>(samples.size()));
    writer.finish();
    return path;
}

// Every frame of a file's first channel.
inline std::vector<float> readMono(const fs::path& path) {
    AudioFileReader reader(path);
    std::vector<float> samples(static_cast<size_t>(reader.length()));
    std::vector<std::vector<float>> planes(reader.processingFormat().channelCount, std::vector<float>(samples.size()));
    std::vector<float*> pointers;
    for (auto& plane : planes) {
        pointers.push_back(plane.data());
    }
    const uint32_t read = reader.read(pointers.data(), static_cast<uint32_t>(samples.size()));
    planes[0].resize(read);
    return planes[0];
}

// The loudness of a sound file, and its channel count.
struct FileLoudness {
    Loudness loudness;
    uint32_t channels = 0;
};

inline FileLoudness measureFileLoudness(const fs::path& path) {
    AudioFileReader reader(path);
    const uint32_t channels = reader.processingFormat().channelCount;
    const auto length = static_cast<size_t>(reader.length());
    std::vector<std::vector<float>> planes(channels, std::vector<float>(length));
    std::vector<float*> pointers;
    for (auto& plane : planes) {
        pointers.push_back(plane.data());
    }
    const uint32_t read = reader.read(pointers.data(), static_cast<uint32_t>(length));
    std::vector<float> interleaved(static_cast<size_t>(read) * channels);
    for (size_t frame = 0; frame < read; ++frame) {
        for (uint32_t channel = 0; channel < channels; ++channel) {
            interleaved[frame * channels + channel] = planes[channel][frame];
        }
    }
    const auto rate = static_cast<int>(reader.processingFormat().sampleRate);
    return {measureLoudness(interleaved, rate, static_cast<int>(channels)), channels};
}

// Plays a signal once, then silence: a source for unit tests without files.
class SignalNode final : public AudioNode {
public:
    explicit SignalNode(std::vector<float> samples) : samples_(std::move(samples)) {}
    uint32_t maximumInputs() const override { return 0; }
    AudioRenderStatus render(AudioBuffer& buffer, uint32_t frames) override {
        for (uint32_t frame = 0; frame < frames; ++frame, ++position_) {
            const float sample = position_ < samples_.size() ? samples_[position_] : 0.0f;
            for (uint32_t channel = 0; channel < buffer.format().channelCount; ++channel) {
                buffer.channel(channel)[frame] = sample;
            }
        }
        return AudioRenderStatus::success;
    }

private:
    std::vector<float> samples_;
    size_t position_ = 0;
};

// Renders input through unit for frames frames (mono, in blocks of 4096) and returns the output.
inline std::vector<float> renderThrough(std::shared_ptr<AudioNode> unit, std::vector<float> input, size_t frames,
                                        double sampleRate = 48000.0) {
    AudioEngine engine;
    auto source = std::make_shared<SignalNode>(std::move(input));
    engine.attach(source);
    engine.attach(unit);
    engine.connect(*source, *unit, std::nullopt);
    engine.connect(*unit, engine.mainMixerNode(), std::nullopt);
    const AudioFormat format{sampleRate, 1};
    engine.enableManualRenderingMode(format, 4096);
    engine.start();
    AudioBuffer buffer(format, 4096);
    std::vector<float> output;
    while (output.size() < frames) {
        const auto count = static_cast<uint32_t>(std::min<size_t>(4096, frames - output.size()));
        if (engine.renderOffline(count, buffer) != AudioRenderStatus::success) {
            break;
        }
        output.insert(output.end(), buffer.channel(0), buffer.channel(0) + count);
    }
    return output;
}

// Mean frequency of a steady tone between two times, from its upward zero crossings
// (interpolated between samples).
inline double toneFrequency(const std::vector<float>& samples, double sampleRate, double from, double to) {
    const auto first = static_cast<size_t>(from * sampleRate);
    const auto last = std::min(samples.size() - 1, static_cast<size_t>(to * sampleRate));
    double firstCrossing = -1.0;
    double lastCrossing = -1.0;
    int crossings = 0;
    for (size_t i = first; i < last; ++i) {
        if (samples[i] <= 0.0f && samples[i + 1] > 0.0f) {
            const double at = static_cast<double>(i) + samples[i] / (samples[i] - samples[i + 1]);
            if (firstCrossing < 0.0) {
                firstCrossing = at;
            }
            lastCrossing = at;
            ++crossings;
        }
    }
    return crossings < 2 ? 0.0 : (crossings - 1) * sampleRate / (lastCrossing - firstCrossing);
}

inline double centsBetween(double frequency, double reference) {
    return 1200.0 * std::log2(frequency / reference);
}

// Root mean square level of samples[from, to) in seconds.
inline double level(const std::vector<float>& samples, double sampleRate, double from, double to) {
    const auto first = std::min(samples.size(), static_cast<size_t>(from * sampleRate));
    const auto last = std::min(samples.size(), static_cast<size_t>(to * sampleRate));
    double sum = 0.0;
    for (size_t i = first; i < last; ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    return last > first ? std::sqrt(sum / static_cast<double>(last - first)) : 0.0;
}

// The amplitude of a sine of one frequency in a stretch of samples of one channel, by correlating
// with the sine and the cosine of it (a single bin of a Fourier transform).
inline double toneAmplitude(const std::vector<float>& samples, double sampleRate, double frequency, double from, double to) {
    const auto first = static_cast<size_t>(from * sampleRate);
    const size_t last = std::min(samples.size(), static_cast<size_t>(to * sampleRate));
    double inPhase = 0.0;
    double quadrature = 0.0;
    for (size_t i = first; i < last; ++i) {
        const double angle = 2.0 * std::numbers::pi * frequency * static_cast<double>(i) / sampleRate;
        inPhase += samples[i] * std::cos(angle);
        quadrature += samples[i] * std::sin(angle);
    }
    const auto count = static_cast<double>(std::max<size_t>(1, last - std::min(first, last)));
    return 2.0 * std::hypot(inPhase, quadrature) / count;
}

// How loud a known signal is within a mix of it with unrelated sound: the least-squares gain that
// fits the signal to the mix between two times (1 when it is in there as it is, 0 when absent).
inline double gainOf(const std::vector<float>& signal, const std::vector<float>& mix, double sampleRate, double from,
                     double to) {
    const auto first = static_cast<size_t>(from * sampleRate);
    const size_t last = std::min({signal.size(), mix.size(), static_cast<size_t>(to * sampleRate)});
    double shared = 0.0;
    double own = 0.0;
    for (size_t i = first; i < last; ++i) {
        shared += static_cast<double>(signal[i]) * mix[i];
        own += static_cast<double>(signal[i]) * signal[i];
    }
    return own > 0.0 ? shared / own : 0.0;
}

}  // namespace zanvio::audiotest
