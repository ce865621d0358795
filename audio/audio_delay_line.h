#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace zanvio {

// A circular buffer of past samples: the building block of echoes, combs and all-passes.
// Sized once; reading and writing never allocate.
class AudioDelayLine {
public:
    // Holds up to capacity samples of history (a delay of capacity - 1 is the longest readable).
    void resize(size_t capacity) {
        samples_.assign(capacity > 0 ? capacity : 1, 0.0f);
        position_ = 0;
    }
    void clear() {
        std::fill(samples_.begin(), samples_.end(), 0.0f);
    }
    size_t capacity() const { return samples_.size(); }

    // The sample written delay writes ago (1 = the last one written).
    float read(size_t delay) const {
        const size_t index = position_ + samples_.size() - delay;
        return samples_[index >= samples_.size() ? index - samples_.size() : index];
    }
    void write(float sample) {
        samples_[position_] = sample;
        if (++position_ == samples_.size()) {
            position_ = 0;
        }
    }

private:
    std::vector<float> samples_ = std::vector<float>(1, 0.0f);
    size_t position_ = 0;
};

}  // namespace zanvio
