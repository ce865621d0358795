#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

typedef struct _snd_pcm snd_pcm_t;

namespace zanvio {

// A sound card input read without waiting, so a camera's capture loop can take the sound that
// arrived between two frames on its own thread. Mono, float samples.
class AlsaMicrophone {
public:
    // The input at this rate; nothing (and a log line) when the machine has none.
    static std::unique_ptr<AlsaMicrophone> open(int sampleRate, const std::string& device = "default");
    ~AlsaMicrophone();
    AlsaMicrophone(const AlsaMicrophone&) = delete;
    AlsaMicrophone& operator=(const AlsaMicrophone&) = delete;

    int sampleRate() const { return sampleRate_; }
    // The samples that arrived since the last call, at most half a second; empty when none did.
    // Valid until the next call.
    std::span<const float> takeAvailable();

private:
    AlsaMicrophone(snd_pcm_t* pcm, int sampleRate);

    snd_pcm_t* pcm_;
    int sampleRate_;
    std::vector<float> buffer_;
};

}  // namespace zanvio
