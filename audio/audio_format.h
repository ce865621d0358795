#pragma once

#include <cstdint>

namespace zanvio {

// The format sound is processed in: non-interleaved 32-bit float at a rate and channel count.
struct AudioFormat {
    double sampleRate = 0.0;
    uint32_t channelCount = 0;

    bool isValid() const { return sampleRate > 0.0 && channelCount > 0; }
    friend bool operator==(const AudioFormat&, const AudioFormat&) = default;
};

// How an audio file stores its sound.
enum class AudioCodec { aac, pcmFloat32, pcmInt16 };

struct AudioFileSettings {
    AudioCodec codec = AudioCodec::aac;
    int sampleRate = 0;
    uint32_t channelCount = 0;
    int64_t bitRate = 0;  // compressed codecs only; 0 lets the writer choose
};

}  // namespace zanvio
