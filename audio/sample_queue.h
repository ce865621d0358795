#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zanvio {

// Planar sound waiting between two processing steps: frames are added at the back and taken
// from the front. Its room is fixed when it is sized, so adding and taking never allocate.
class SampleQueue {
public:
    // Drops everything and makes room for capacity frames of channels channels.
    void resize(uint32_t channels, size_t capacity);

    uint32_t channelCount() const { return static_cast<uint32_t>(channels_.size()); }
    size_t frames() const { return end_ - front_; }
    size_t room() const { return capacity_ - frames(); }

    // The waiting frames of one channel, oldest first.
    const float* channel(uint32_t index) const { return channels_[index].data() + front_; }

    // Adds frames at the back and returns where channel index's new frames go, to be filled by
    // the caller. Throws std::length_error past the room.
    void extend(size_t count);
    float* back(uint32_t index, size_t count) { return channels_[index].data() + end_ - count; }
    void append(const float* const* planes, size_t count);
    void appendSilence(size_t count);

    // Copies count frames from the front into planes and drops them.
    void take(float* const* planes, size_t count);
    void drop(size_t count);

private:
    std::vector<std::vector<float>> channels_;  // each holds capacity_ floats
    size_t capacity_ = 0;
    size_t front_ = 0;
    size_t end_ = 0;
};

}  // namespace zanvio
