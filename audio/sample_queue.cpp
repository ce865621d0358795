/*
 * Keeps each channel in one flat block, its waiting frames lying between front_ and end_, so reads
 * are contiguous. Adding moves end_ through extend and then fills the frames just before it, while
 * taking copies from front_ and drops as many.
 */
#include "audio/sample_queue.h"

#include <algorithm>
#include <stdexcept>

namespace zanvio {

void SampleQueue::resize(uint32_t channels, size_t capacity) {
    channels_.assign(channels, std::vector<float>(capacity, 0.0f));
    capacity_ = capacity;
    front_ = 0;
    end_ = 0;
}

void SampleQueue::extend(size_t count) {
    if (count > room()) {
        throw std::length_error("a sample queue overflowed");
    }
    // With capacity 10, front_ 6 and end_ 9, adding 4 would reach 13, so frames 6 to 8 move to 0
    // to 2 and end_ becomes 3, then 7. Pointers got earlier from channel() or back() no longer fit
    // after this.
    if (end_ + count > capacity_) {
        // Slide the waiting frames to the start, where the room is.
        for (auto& plane : channels_) {
            std::copy(plane.begin() + static_cast<std::ptrdiff_t>(front_), plane.begin() + static_cast<std::ptrdiff_t>(end_),
                      plane.begin());
        }
        end_ -= front_;
        front_ = 0;
    }
    end_ += count;
}

void SampleQueue::append(const float* const* planes, size_t count) {
    extend(count);
    for (uint32_t index = 0; index < channelCount(); ++index) {
        std::copy(planes[index], planes[index] + count, back(index, count));
    }
}

void SampleQueue::appendSilence(size_t count) {
    extend(count);
    for (uint32_t index = 0; index < channelCount(); ++index) {
        std::fill_n(back(index, count), count, 0.0f);
    }
}

// The copy is not clamped as drop is, so count must not exceed frames().
void SampleQueue::take(float* const* planes, size_t count) {
    for (uint32_t index = 0; index < channelCount(); ++index) {
        std::copy_n(channel(index), count, planes[index]);
    }
    drop(count);
}

void SampleQueue::drop(size_t count) {
    front_ += std::min(count, frames());
    if (front_ == end_) {
        front_ = 0;
        end_ = 0;
    }
}

}  // namespace zanvio
