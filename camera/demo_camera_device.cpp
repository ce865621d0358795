/*
 * Loops a movie clip as though it were a live camera, with the clip's own sound as the microphone.
 * The constructor decodes one picture and checks the sound's length, so an unusable clip is
 * refused before capture starts. The capture loop gives each picture a due time on the device
 * clock and drops it if it is more than a frame late. Otherwise it waits, delivers the sound up to
 * that time, then the picture. Sound is counted in samples across loops, apart from the picture's
 * rewind, so both follow one clock.
 */
#include "camera/demo_camera_device.h"

#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include "base/log.h"
#include "base/os.h"
#include "camera/frame_recycler.h"
#include "media/audio_file_reader.h"
#include "media/media_error.h"
#include "media/movie_decoder.h"

namespace zanvio {

// Plays the clip's sound up to the device clock, starting over at its end.
class DemoCameraDevice::Microphone {
public:
    explicit Microphone(std::filesystem::path clip) : clip_(std::move(clip)) { reopen(); }

    bool available() const { return reader_ != nullptr; }

    // Delivers everything due up to the clock time.
    template <class Deliver>
    void deliverUntil(double seconds, Deliver&& deliver) {
        if (!reader_) {
            return;
        }
        const double rate = reader_->processingFormat().sampleRate;
        // Sample frames owed by the clock: at 44100 a second, 0.5 s makes 22050, so with 20000
        // already out the loop delivers 2050 more. After skipped pictures the next call makes up
        // the whole gap, in chunks of at most kChunk.
        const int64_t due = static_cast<int64_t>(seconds * rate);
        while (delivered_ < due) {
            const auto frames = static_cast<uint32_t>(std::min<int64_t>(due - delivered_, kChunk));
            const uint32_t read = reader_->read(planePointers_.data(), frames);
            // At the clip's end a fresh reader starts over while delivered_ keeps counting, so the
            // time stamps go on rising across the seam. A sound of zero length would go round here
            // for ever, which the constructor's length check rules out.
            if (read == 0) {
                reopen();
                if (!reader_) {
                    return;
                }
                continue;
            }
            const AudioFormat format = reader_->processingFormat();
            const uint32_t channels = format.channelCount;
            interleaved_.resize(static_cast<size_t>(read) * channels);
            for (uint32_t frame = 0; frame < read; ++frame) {
                for (uint32_t channel = 0; channel < channels; ++channel) {
                    // The reader fills one plane per channel and the receiver gets them
                    // interleaved: in stereo, frame 3 of channel 1 lands at index 7.
                    interleaved_[frame * channels + channel] = planes_[channel][frame];
                }
            }
            deliver(std::span<const float>(interleaved_), static_cast<int>(format.sampleRate),
                    static_cast<int>(channels), MediaTime{delivered_, static_cast<int32_t>(format.sampleRate)});
            // Raised only after the delivery, so that the stamp above names the chunk's first
            // sample.
            delivered_ += read;
        }
    }

private:
    static constexpr int64_t kChunk = 4096;

    void reopen() {
        try {
            reader_ = std::make_unique<AudioFileReader>(clip_);
        } catch (const MediaError&) {
            reader_.reset();  // a clip without sound: the microphone stays silent
            return;
        }
        const uint32_t channels = reader_->processingFormat().channelCount;
        planes_.assign(channels, std::vector<float>(kChunk));
        // The pointers refer to the planes just replaced, so both are rebuilt together.
        planePointers_.clear();
        for (auto& plane : planes_) {
            planePointers_.push_back(plane.data());
        }
    }

    std::filesystem::path clip_;
    std::unique_ptr<AudioFileReader> reader_;
    std::vector<std::vector<float>> planes_;
    std::vector<float*> planePointers_;
    std::vector<float> interleaved_;
    int64_t delivered_ = 0;
};

DemoCameraDevice::DemoCameraDevice() : DemoCameraDevice(OperatingSystem::resourcesDirectory() / "demo_face.mov") {}

DemoCameraDevice::DemoCameraDevice(std::filesystem::path clip) : clip_(std::move(clip)) {
    // A clip with no picture, or an empty sound, would loop without delivering; one without
    // sound records movies that have no voice to render.
    try {
        if (!MovieDecoder(clip_).decodeNext()) {
            throw MediaError(clip_.string() + " holds no picture that can be decoded");
        }
        if (AudioFileReader(clip_).length() == 0) {
            throw MediaError(clip_.string() + " holds no sound");
        }
    } catch (const MediaError& error) {
        throw CameraError(std::string("the demo camera cannot play its clip: ") + error.what());
    }
}

void DemoCameraDevice::capture() {
    try {
        MovieDecoder decoder(clip_);
        Microphone microphone(clip_);
        const auto recycler = std::make_shared<FrameRecycler>();
        RgbaImage upright;
        // At least one frame interval, so that loopStart still advances when the clip reports no
        // duration.
        const double duration = std::max(decoder.duration(), decoder.frameInterval());
        double loopStart = 0.0;
        while (!stopRequested()) {
            if (!decoder.decodeNext()) {
                // Later due times move on by one loop: in a 10 s clip the picture at 0.5 s is due
                // at 20.5 s on the third pass.
                decoder.rewind();
                loopStart += duration;
                continue;
            }
            const double due = loopStart + decoder.frameTime();
            // At 30 frames a second, a picture due at 2.000 s is dropped once the clock passes
            // about 2.033 s. Its sound is not lost: the next picture that is delivered brings it
            // along.
            if (clockSeconds() > due + decoder.frameInterval()) {
                ++skipped_;
                continue;
            }
            if (!sleepUntil(due)) {
                break;
            }
            microphone.deliverUntil(due, [this](std::span<const float> samples, int rate, int channels, MediaTime time) {
                deliverSound(samples, rate, channels, time);
            });
            decoder.picture(upright);
            std::shared_ptr<RgbaImage> landscape = recycler->take();
            landscapeBufferFromUpright(upright, *landscape);
            // The stamp is the due time, not the moment of delivery, so a late wake-up does not
            // make the picture times uneven.
            deliverFrame(landscape, MediaTime::fromSeconds(due, 600));
        }
    } catch (const std::exception& error) {
        logError(std::string("Demo camera stopped: ") + error.what());
    }
}

}  // namespace zanvio
