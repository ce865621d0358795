#include "audio/alsa_microphone.h"

#include <alsa/asoundlib.h>

#include "base/log.h"

namespace zanvio {

namespace {

// How much sound the card may hold between two reads; a camera reads every frame.
constexpr unsigned kLatencyMicroseconds = 500000;

// ALSA prints its own complaints to stderr; the log line says it once.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

std::unique_ptr<AlsaMicrophone> AlsaMicrophone::open(int sampleRate, const std::string& device) {
    snd_lib_error_set_handler(&quietAlsa);
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK) != 0) {
        logWarning("No microphone (" + device + "): the sound track stays silent");
        return nullptr;
    }
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_FLOAT_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                           static_cast<unsigned>(sampleRate), 1, kLatencyMicroseconds) != 0 ||
        snd_pcm_start(pcm) != 0) {
        logWarning("Microphone " + device + " cannot record mono at the rate asked: the sound track stays silent");
        snd_pcm_close(pcm);
        return nullptr;
    }
    return std::unique_ptr<AlsaMicrophone>(new AlsaMicrophone(pcm, sampleRate));
}

AlsaMicrophone::AlsaMicrophone(snd_pcm_t* pcm, int sampleRate)
    : pcm_(pcm), sampleRate_(sampleRate), buffer_(static_cast<size_t>(sampleRate / 2)) {}

AlsaMicrophone::~AlsaMicrophone() {
    snd_pcm_close(pcm_);
}

std::span<const float> AlsaMicrophone::takeAvailable() {
    size_t taken = 0;
    while (taken < buffer_.size()) {
        const auto room = static_cast<snd_pcm_uframes_t>(buffer_.size() - taken);
        const snd_pcm_sframes_t read = snd_pcm_readi(pcm_, buffer_.data() + taken, room);
        if (read > 0) {
            taken += static_cast<size_t>(read);
            continue;
        }
        if (read == -EAGAIN || read == 0) {
            break;
        }
        // An overrun loses what the card could not hold; recording goes on.
        if (snd_pcm_recover(pcm_, static_cast<int>(read), 1) < 0 || snd_pcm_start(pcm_) < 0) {
            break;
        }
    }
    return {buffer_.data(), taken};
}

}  // namespace zanvio
