/*
 * Stretches sound by laying input pieces over one another at a different spacing than they had.
 * Each round of produce turns position_ into a place, lets bestOffset shift it to where the input
 * resembles the kept tail, and writes one piece less its overlap. The piece's last overlap_ frames
 * are held back in tail_ and summed over channels in tailMix_, which the next round's search and
 * cross-fade both read. One offset serves all channels, so they stay in step with each other.
 */
#include "audio/tempo_stretcher.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zanvio {
namespace {

// Pieces of 40 ms cross-faded over 10 ms, each placed within 7.5 ms of its ideal place: long
// enough to hold a voice's lowest period, short enough that syllables do not stutter.
constexpr double kPieceSeconds = 0.040;
constexpr double kOverlapSeconds = 0.010;
constexpr double kSeekSeconds = 0.0075;
// The coarse search looks at every fourth frame and offset; the best one is refined frame by frame.
constexpr size_t kCoarseStride = 4;

// At least kCoarseStride frames, so no length comes out as 0 at a very low rate. At 48000 Hz the
// piece is 1920 frames, the overlap 480 and the search 360 on each side.
size_t framesOf(double seconds, double sampleRate) {
    return std::max<size_t>(kCoarseStride, static_cast<size_t>(std::lround(seconds * sampleRate)));
}

}  // namespace

TempoStretcher::TempoStretcher(uint32_t channels, double sampleRate, double stretch, size_t capacity)
    : piece_(framesOf(kPieceSeconds, sampleRate)),
      overlap_(framesOf(kOverlapSeconds, sampleRate)),
      seekHalf_(framesOf(kSeekSeconds, sampleRate)),
      advance_(static_cast<double>(piece_ - overlap_) / stretch),
      tail_(channels, std::vector<float>(overlap_, 0.0f)),
      tailMix_(overlap_, 0.0f),
      searchMix_(2 * seekHalf_ + overlap_, 0.0f) {
    if (!(stretch >= 1.0 / 128.0 && stretch <= 128.0)) {
        throw std::invalid_argument("stretch out of range");
    }
    // The extra seekHalf_ frames hold the silence added below, so the caller still gets the whole
    // capacity.
    input_.resize(channels, capacity + seekHalf_);
    // Silence before the first frame lets the first pieces search on both sides too.
    input_.appendSilence(seekHalf_);
    position_ = static_cast<double>(seekHalf_);
}

// Correlation of the tail with a candidate, divided by the candidate's own level so that a loud
// passage does not win by loudness alone. The tail's level is the same for every candidate and is
// left out. The tiny starting energy keeps silence from dividing by zero.
double TempoStretcher::similarity(const float* candidate, size_t stride) const {
    double product = 0.0;
    double energy = 1e-9;
    for (size_t frame = 0; frame < overlap_; frame += stride) {
        product += static_cast<double>(tailMix_[frame] * candidate[frame]);
        energy += static_cast<double>(candidate[frame] * candidate[frame]);
    }
    return product / std::sqrt(energy);
}

// Needs start >= seekHalf_ and input up to start + seekHalf_ + overlap_, which the check in
// produce ensures. Scores the summed channels in two passes, coarse and then fine. On a tie the
// earliest offset wins, so after a silent tail the result is -seekHalf_.
std::ptrdiff_t TempoStretcher::bestOffset(size_t start) {
    const size_t first = start - seekHalf_;
    std::fill(searchMix_.begin(), searchMix_.end(), 0.0f);
    for (uint32_t channel = 0; channel < input_.channelCount(); ++channel) {
        const float* samples = input_.channel(channel) + first;
        for (size_t frame = 0; frame < searchMix_.size(); ++frame) {
            searchMix_[frame] += samples[frame];
        }
    }
    const size_t span = 2 * seekHalf_;
    // Stays at the middle, a shift of 0, if no score compares greater, as with NaN samples.
    size_t best = seekHalf_;
    double bestScore = -1e300;
    for (size_t offset = 0; offset <= span; offset += kCoarseStride) {
        const double score = similarity(searchMix_.data() + offset, kCoarseStride);
        if (score > bestScore) {
            bestScore = score;
            best = offset;
        }
    }
    const size_t coarse = best;
    // The coarse scores summed only every fourth frame and cannot be compared with the full ones,
    // so the best score starts afresh.
    bestScore = -1e300;
    // Covers the offsets between the coarse neighbours: 357 to 363 around 360. The test keeps the
    // unsigned subtraction from wrapping near 0, and the upper limit keeps the candidate inside
    // searchMix_.
    for (size_t offset = coarse > kCoarseStride ? coarse - kCoarseStride + 1 : 0;
         offset <= std::min(span, coarse + kCoarseStride - 1); ++offset) {
        const double score = similarity(searchMix_.data() + offset, 1);
        if (score > bestScore) {
            bestScore = score;
            best = offset;
        }
    }
    return static_cast<std::ptrdiff_t>(best) - static_cast<std::ptrdiff_t>(seekHalf_);
}

void TempoStretcher::produce(SampleQueue& output) {
    const size_t produced = piece_ - overlap_;
    while (output.room() >= produced) {
        // Only the whole part picks the place; the fraction stays in position_, so that an uneven
        // advance_ does not drift by rounding.
        const auto place = static_cast<size_t>(position_);
        // The piece must fit even when shifted by the full seekHalf_: at 48000 Hz a place of 360
        // needs 360 + 360 + 1920 = 2640 waiting frames.
        if (place + seekHalf_ + piece_ > input_.frames()) {
            return;
        }
        // The first piece has no tail to match, so it is taken unshifted and starts right after
        // the leading silence.
        const size_t start = started_ ? static_cast<size_t>(static_cast<std::ptrdiff_t>(place) + bestOffset(place)) : place;
        output.extend(produced);
        std::fill(tailMix_.begin(), tailMix_.end(), 0.0f);
        for (uint32_t channel = 0; channel < input_.channelCount(); ++channel) {
            const float* piece = input_.channel(channel) + start;
            float* target = output.back(channel, produced);
            std::vector<float>& tail = tail_[channel];
            if (started_) {
                for (size_t frame = 0; frame < overlap_; ++frame) {
                    // Sampled at frame centres, so the fade is symmetric: over 480 frames it runs
                    // from about 0.001 to 0.999, and the weights of the old and new piece add up
                    // to 1.
                    const float fadeIn = (static_cast<float>(frame) + 0.5f) / static_cast<float>(overlap_);
                    target[frame] = tail[frame] + (piece[frame] - tail[frame]) * fadeIn;
                }
            } else {
                std::copy_n(piece, overlap_, target);
            }
            std::copy(piece + overlap_, piece + produced, target + overlap_);
            std::copy(piece + produced, piece + piece_, tail.begin());
            for (size_t frame = 0; frame < overlap_; ++frame) {
                tailMix_[frame] += tail[frame];
            }
        }
        started_ = true;
        position_ += advance_;
        const size_t consumed = static_cast<size_t>(position_) - seekHalf_;
        input_.drop(consumed);
        position_ -= static_cast<double>(consumed);
    }
}

}  // namespace zanvio
