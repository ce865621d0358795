/*
 * Picks where a recording's sound comes from and falls back to silence paced by the clock when the
 * microphone asked for cannot be had. The default name tries PipeWire, then the sound card, then
 * silence; a PipeWire node asked for by name goes straight to silence. Silence and the sound card
 * input deliver only from within poll, so their sound stops when the polling does. The default
 * microphone name is shared by the whole process and guarded by a mutex of its own.
 */
#include "camera/camera_sound.h"

#include <mutex>
#include <vector>

#include "audio/alsa_microphone.h"
#include "base/log.h"
#include "camera/camera_device.h"
#include "camera/pipewire_microphone.h"

namespace zanvio {
namespace {

constexpr int kSilenceRate = 48000;

// Silence at the pace of the clock, so a movie without a microphone still has a sound track.
class Silence final : public CameraSound {
public:
    // chosen: no microphone was asked for, so none is missing.
    Silence(Delivery delivery, bool chosen) : delivery_(std::move(delivery)), start_(Clock::now()), chosen_(chosen) {}

    void poll() override {
        // Counted from the start rather than from the previous poll, so rounding does not add up:
        // half a second in, 24000 samples are due, and with 23520 already delivered this poll
        // sends 480.
        const auto due = static_cast<int64_t>(std::chrono::duration<double>(Clock::now() - start_).count() * kSilenceRate);
        if (due <= delivered_) {
            return;
        }
        zeros_.assign(static_cast<size_t>(due - delivered_), 0.0f);
        // The stamp follows from the sample count, not from the current time, so stretches join
        // without gaps or overlaps: after 24000 samples the next stretch starts 0.5 s past start_.
        const auto first = start_ + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(static_cast<double>(delivered_) / kSilenceRate));
        delivery_(zeros_, kSilenceRate, 1, first);
        delivered_ = due;
    }

    bool microphoneMissing() const override { return !chosen_; }

private:
    Delivery delivery_;
    Clock::time_point start_;
    bool chosen_;
    int64_t delivered_ = 0;
    std::vector<float> zeros_;
};

// The sound card's input, read whenever the capture thread comes by.
class SoundCardInput final : public CameraSound {
public:
    SoundCardInput(std::unique_ptr<AlsaMicrophone> input, Delivery delivery)
        : input_(std::move(input)), delivery_(std::move(delivery)) {}

    void poll() override {
        const std::span<const float> samples = input_->takeAvailable();
        if (samples.empty()) {
            return;
        }
        const auto span = std::chrono::duration<double>(static_cast<double>(samples.size()) / input_->sampleRate());
        // The newest sample is taken to be captured now, so the first one lies the length of the
        // stretch back: 480 samples at 48000 a second began 10 ms ago.
        delivery_(samples, input_->sampleRate(), 1, Clock::now() - std::chrono::duration_cast<Clock::duration>(span));
    }

private:
    std::unique_ptr<AlsaMicrophone> input_;
    Delivery delivery_;
};

// Built on first use, so it is ready even when another static initialiser sets the name.
std::mutex& defaultMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& defaultName() {
    static std::string name = "default";
    return name;
}

}  // namespace

CameraSound::~CameraSound() = default;

std::unique_ptr<CameraSound> CameraSound::open(const std::string& name, Delivery delivery) {
    if (name == "none") {
        return std::make_unique<Silence>(std::move(delivery), true);
    }
    const bool named = name.starts_with("pipewire:");
    if (named || name == "default") {
        try {
            // The delivery is copied, not moved: if the constructor throws, the fallbacks below
            // still need it.
            return std::make_unique<PipewireMicrophone>(named ? name.substr(9) : std::string(), delivery);
        } catch (const CameraError& error) {
            if (named) {
                logWarning(std::string("No microphone: ") + error.what() + "; the sound track stays silent");
                return std::make_unique<Silence>(std::move(delivery), false);
            }
        }
    }
    if (name == "default") {
        if (auto input = AlsaMicrophone::open(kSilenceRate)) {
            return std::make_unique<SoundCardInput>(std::move(input), std::move(delivery));
        }
        return std::make_unique<Silence>(std::move(delivery), false);
    }
    logWarning("No microphone named '" + name + "' (default, none or pipewire:NODE): the sound track stays silent");
    return std::make_unique<Silence>(std::move(delivery), false);
}

void setDefaultMicrophoneName(const std::string& name) {
    std::lock_guard lock(defaultMutex());
    defaultName() = name;
}

std::string defaultMicrophoneName() {
    std::lock_guard lock(defaultMutex());
    return defaultName();
}

}  // namespace zanvio
