/*
 * Plays a movie by decoding on a reading thread and sending on the processing queue, with at most
 * one frame of a playback between the two. Each start creates a Playback, shared by the reading
 * thread and the queued tasks, whose mutex guards its flags and counts. A decoded frame waits for
 * its due time or for the previous hand-over, is claimed, converted and queued; the queued task
 * uploads and sends it, then frees the claim. Single frames for offline use bypass the thread and
 * go through a decoder of their own.
 */
#include "media/movie_source.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "base/log.h"
#include "gpu/processing_queue.h"
#include "gpu/rotation.h"
#include "gpu/shader_filter.h"
#include "media/media_error.h"
#include "media/movie_decoder.h"

namespace zanvio {

using Clock = std::chrono::steady_clock;

// One run of the reading thread: its settings, and what it shares with the processing queue.
struct MovieSource::Playback {
    std::filesystem::path url;
    bool loops = false;
    bool realTimePace = true;
    // Weak, so that neither the reading thread nor a queued frame keeps the source alive by
    // itself.
    std::weak_ptr<MovieSource> source;

    std::mutex mutex;
    std::condition_variable changed;
    bool stopping = false;
    bool cancelled = false;
    bool inFlight = false;
    bool finished = false;
    Statistics statistics;

    // False when told to stop meanwhile.
    bool sleepUntil(Clock::time_point moment) {
        std::unique_lock lock(mutex);
        // wait_until returns the predicate's value, so a moment already past returns at once, with
        // true unless a stop was asked for.
        return !changed.wait_until(lock, moment, [this] { return stopping; });
    }
    bool waitForHandover() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return stopping || !inFlight; });
        return !stopping;
    }
    // Claims the hand-over, or counts the frame as dropped when the previous one is still out.
    bool beginHandover() {
        std::lock_guard lock(mutex);
        if (inFlight) {
            ++statistics.dropped;
            return false;
        }
        inFlight = true;
        return true;
    }
    void countDropped() {
        std::lock_guard lock(mutex);
        ++statistics.dropped;
    }
    bool isCancelled() {
        std::lock_guard lock(mutex);
        return cancelled;
    }
    // Must follow every successful beginHandover, or inFlight stays set and no later frame of this
    // playback gets through. An undelivered frame is counted neither as delivered nor as dropped.
    void finishHandover(bool delivered) {
        {
            std::lock_guard lock(mutex);
            inFlight = false;
            statistics.delivered += delivered ? 1 : 0;
        }
        changed.notify_all();
    }
    void finish() {
        std::lock_guard lock(mutex);
        finished = true;
    }
    bool isFinished() {
        std::lock_guard lock(mutex);
        return finished;
    }
    void stop(bool cancel) {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            // Once set, a cancel stays: a later plain stop does not let a queued frame through
            // again, while a cancel after a plain stop still catches one.
            cancelled = cancelled || cancel;
        }
        changed.notify_all();
    }
};

// The pass that draws the movie frame on the taller quad of the 4:3 crop.
class MovieSource::CropPass : public ShaderFilter {
public:
    FramebufferPtr draw(FramebufferPtr frame) {
        // The view spans -1 to 1, so 1 / 1.333, about 0.75 of the height, stays visible: some 360
        // rows of a 480-row frame.
        static constexpr float kExtent = 1.333f;
        static constexpr QuadCoordinates kTallQuad = {-1.0f, -kExtent, 1.0f, -kExtent, -1.0f, kExtent, 1.0f, kExtent};
        setInputSize(frame->size(), 0);
        setInputFramebuffer(std::move(frame), 0);
        renderToTexture(kTallQuad.data(), textureCoordinatesForRotation(kNoRotation).data(), 4, DrawMode::triangleStrip);
        return std::move(outputFramebuffer());
    }
};

MovieSource::MovieSource(std::filesystem::path url) : url_(std::move(url)), cropPass_(std::make_unique<CropPass>()) {}

MovieSource::~MovieSource() {
    cancelProcessing();
}

void MovieSource::startProcessing() {
    if (isProcessing()) {
        return;
    }
    // A playback that ended by itself leaves its thread joinable, and assigning over a joinable
    // std::thread terminates the program, so it is joined first.
    stopReading(false);
    // A fresh Playback starts the counts at zero and keeps a frame still queued from the previous
    // run from clearing this run's inFlight. The settings are copied into it, so changing them
    // later affects the next start.
    playback_ = std::make_shared<Playback>();
    playback_->url = url_;
    playback_->loops = loops_;
    playback_->realTimePace = realTimePace_;
    playback_->source = weak_from_this();
    reader_ = std::thread([playback = playback_] {
        readMovie(playback);
        playback->finish();
    });
}

bool MovieSource::isProcessing() const {
    return playback_ && !playback_->isFinished();
}

void MovieSource::endProcessing() {
    stopReading(false);
}

void MovieSource::cancelProcessing() {
    stopReading(true);
}

void MovieSource::stopReading(bool cancel) {
    if (playback_) {
        playback_->stop(cancel);
    }
    if (reader_.joinable()) {
        reader_.join();
    }
}

MovieSource::Statistics MovieSource::statistics() const {
    if (!playback_) {
        return {};
    }
    std::lock_guard lock(playback_->mutex);
    return playback_->statistics;
}

void MovieSource::readMovie(const std::shared_ptr<Playback>& playback) {
    try {
        MovieDecoder decoder(playback->url);
        // The clock starts after the file is open, so the time spent opening it does not make the
        // first frames late.
        const Clock::time_point start = Clock::now();
        const auto moment = [&](double seconds) {
            return start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        };
        double passStart = 0.0;
        bool passHadFrames = false;
        for (;;) {
            if (!decoder.decodeNext()) {
                // A movie without frames would spin here; it plays once at most.
                if (!playback->loops || !passHadFrames) {
                    return;
                }
                // The next pass is placed right after this one, so due times keep rising: in a 10
                // s movie, the frame at 2.5 s of the second pass is due at 12.5 s. Without a known
                // duration, the last frame's time plus one interval stands in.
                passStart += decoder.duration() > 0 ? decoder.duration() : decoder.frameTime() + decoder.frameInterval();
                passHadFrames = false;
                decoder.rewind();
                continue;
            }
            passHadFrames = true;
            const double due = passStart + decoder.frameTime();
            if (playback->realTimePace) {
                if (!playback->sleepUntil(moment(due))) {
                    return;
                }
                // Fallen more than a frame behind: catch up rather than play late.
                if (Clock::now() > moment(due + decoder.frameInterval())) {
                    playback->countDropped();
                    continue;
                }
                // A frame dropped here or above never reaches picture(), which saves its colour
                // conversion.
                if (!playback->beginHandover()) {
                    continue;
                }
            } else if (!playback->waitForHandover() || !playback->beginHandover()) {
                return;
            }
            handOver(playback, decoder.picture(), due);
        }
    } catch (const MediaError& error) {
        logError(std::string("Cannot play movie: ") + error.what());
    }
}

void MovieSource::handOver(const std::shared_ptr<Playback>& playback, RgbaImage picture, double seconds) {
    ProcessingQueue::shared().runAsync([playback, picture = std::move(picture), seconds] {
        bool delivered = false;
        // Checked when the task runs rather than when it is queued, so a cancel made in between
        // still drops the frame.
        if (!playback->isCancelled()) {
            if (const std::shared_ptr<MovieSource> source = playback->source.lock()) {
                source->sendPicture(picture, MediaTime::fromSeconds(seconds));
                delivered = true;
            }
        }
        // Released above, possibly the last hold: the source's destructor joins the reading
        // thread, which never waits on this queue.
        playback->finishHandover(delivered);
    });
}

void MovieSource::sendPicture(const RgbaImage& picture, MediaTime time) {
    FramebufferPtr frame = FramebufferCache::shared().fetch({picture.width, picture.height});
    frame->upload(picture.pixels.data());
    // Read anew for each frame; the flag is atomic because the owner's thread may change it while
    // this runs on the queue.
    if (cropTo43Aspect_) {
        frame = cropPass_->draw(std::move(frame));
    }
    if (frame) {
        sendFrame(frame, time);
    }
}

void MovieSource::processFrameAtTime(double seconds) {
    // Ends any playback before the offline frame, so no reading thread can add frames of its own
    // afterwards.
    cancelProcessing();
    // The decoder is kept between calls, so rising times can decode onward instead of opening the
    // file again.
    if (!offlineDecoder_) {
        offlineDecoder_ = std::make_unique<MovieDecoder>(url_);
    }
    offlineDecoder_->decodeFrameAt(seconds);
    const RgbaImage picture = offlineDecoder_->picture();
    // The picture can be captured by reference because runSync returns after the task is done. The
    // frame carries the time asked for, not the wrapped one: 12.5 s in a 10 s movie shows the
    // picture at 2.5 s, stamped 12.5 s.
    ProcessingQueue::shared().runSync([&] { sendPicture(picture, MediaTime::fromSeconds(seconds)); });
}

}  // namespace zanvio
