#include "audio/audio_output.h"

#include <alsa/asoundlib.h>

#include <chrono>
#include <thread>

namespace zanvio {
namespace {

class AlsaOutput final : public AudioOutput {
public:
    explicit AlsaOutput(snd_pcm_t* pcm, int channels) : pcm_(pcm), channels_(channels) {}
    ~AlsaOutput() override {
        // Draining waits for frames already queued to play; closing alone would cut off the end of
        // the sound.
        snd_pcm_drain(pcm_);
        snd_pcm_close(pcm_);
    }
    void write(const float* interleaved, size_t frames) override {
        while (frames > 0) {
            // ALSA may take fewer frames than offered, so the loop advances by what was written:
            // in stereo, 100 frames move the pointer 200 floats.
            const snd_pcm_sframes_t written = snd_pcm_writei(pcm_, interleaved, frames);
            if (written < 0) {
                // Recovery handles underruns, suspends and interrupted calls, after which the same
                // frames are offered again. On other errors the rest of the block is dropped.
                if (snd_pcm_recover(pcm_, static_cast<int>(written), 1) < 0) {
                    return;
                }
                continue;
            }
            frames -= static_cast<size_t>(written);
            interleaved += static_cast<size_t>(written) * static_cast<size_t>(channels_);
        }
    }
    std::string name() const override { return "ALSA default device"; }

private:
    snd_pcm_t* pcm_;
    int channels_;
};

class NullOutput final : public AudioOutput {
public:
    explicit NullOutput(int sampleRate) : sampleRate_(sampleRate), next_(std::chrono::steady_clock::now()) {}
    void write(const float* /*interleaved*/, size_t frames) override {
        // Deadlines add up from construction instead of from each call, so sleep overshoot does
        // not accumulate: 480 frames at 48000 Hz move the deadline 10 ms.
        next_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(static_cast<double>(frames) / sampleRate_));
        std::this_thread::sleep_until(next_);
    }
    std::string name() const override { return "no sound device"; }

private:
    int sampleRate_;
    std::chrono::steady_clock::time_point next_;
};

// A machine without a sound card is normal here; ALSA's own complaints would only be noise.
void quietAlsaMessages(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                       const char* /*format*/, ...) {}

}  // namespace

std::unique_ptr<AudioOutput> AudioOutput::open(int sampleRate, int channels) {
    snd_lib_error_set_handler(quietAlsaMessages);
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) == 0) {
        // The 1 lets ALSA resample if the card lacks this rate; 100000 is the requested latency in
        // microseconds, 0.1 s.
        if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_FLOAT_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
                               static_cast<unsigned>(channels), static_cast<unsigned>(sampleRate), 1, 100000) == 0) {
            return std::make_unique<AlsaOutput>(pcm, channels);
        }
        snd_pcm_close(pcm);
    }
    return std::make_unique<NullOutput>(sampleRate);
}

}  // namespace zanvio
