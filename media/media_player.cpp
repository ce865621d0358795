#include "media/media_player.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <vector>

#include "base/main_queue.h"
#include "base/notification_center.h"
#include "media/audio_player.h"
#include "media/composition_audio_mix.h"
#include "media/media_asset.h"
#include "media/media_composition.h"
#include "media/movie_decoder.h"

namespace zanvio {

// What the main queue and the playing thread share, all under one lock.
struct MediaPlayer::Control {
    std::mutex mutex;
    std::condition_variable changed;
    bool closing = false;
    // Counts every change of the item the thread should open, so stale work is recognised.
    uint64_t itemSerial = 0;
    // The current item once it is ready; the thread opens it.
    std::shared_ptr<const PlayerItem> item;
    bool playing = false;
    double position = 0.0;
    bool seekPending = false;
    std::string error;
    // The newest picture waiting for the main queue; one hand-over task at a time.
    std::shared_ptr<const RgbaImage> picture;
    uint64_t pictureSerial = 0;
    bool picturePosted = false;
};

// The playing thread: owns the decoders and the sound output of the item it has open.
class MediaPlayer::Playback {
public:
    Playback(std::shared_ptr<Control> control, std::weak_ptr<MediaPlayer> player, MainQueue& queue)
        : control_(std::move(control)), player_(std::move(player)), queue_(queue) {}

    void run() {
        Control& c = *control_;
        std::unique_lock lock(c.mutex);
        while (!c.closing) {
            try {
                if (!step(lock)) {
                    c.changed.wait(lock);
                }
            } catch (const std::exception& failure) {
                if (!lock.owns_lock()) {
                    lock.lock();
                }
                if (serial_ == c.itemSerial) {
                    c.error = std::string("The movie cannot be played: ") + failure.what();
                    c.playing = false;
                }
                lock.unlock();
                close();
                lock.lock();
            }
        }
        lock.unlock();
        close();
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr uint32_t kSoundChunk = 1024;

    // One piece of work with the lock held on entry and exit; false when there is nothing to do
    // until the main queue changes something.
    bool step(std::unique_lock<std::mutex>& lock) {
        Control& c = *control_;
        if (serial_ != c.itemSerial) {
            const std::shared_ptr<const PlayerItem> item = c.item;
            serial_ = c.itemSerial;
            lock.unlock();
            close();
            if (item) {
                open(item);
            }
            lock.lock();
            // The first picture, even while paused.
            c.seekPending = item != nullptr;
            return true;
        }
        if (!video_) {
            return false;
        }
        if (c.seekPending) {
            c.seekPending = false;
            // A seek made before the length was known is kept within it now.
            const double target = std::min(c.position, duration_);
            c.position = target;
            running_ = false;
            lock.unlock();
            seek(target);
            lock.lock();
            return true;
        }
        if (!c.playing) {
            running_ = false;
            if (output_) {
                lock.unlock();
                output_.reset();
                lock.lock();
                return true;
            }
            return false;
        }
        if (!running_) {
            const double from = c.position;
            lock.unlock();
            start(from);
            lock.lock();
            return true;
        }

        const double end = endTime();
        if (soundLeads_) {
            lock.unlock();
            playSoundChunk();
            lock.lock();
        } else {
            c.changed.wait_until(lock, wakeTime(end), [&] {
                return c.closing || c.seekPending || !c.playing || serial_ != c.itemSerial;
            });
        }
        // Paused, moved or switched meanwhile: the main queue's word stands, so the time a pause
        // leaves is final the moment pause() returns.
        if (serial_ != c.itemSerial || c.seekPending || !c.playing) {
            return true;
        }
        const double now = std::min(clock(), end);
        c.position = now;
        if (now >= end) {
            c.playing = false;
            running_ = false;
            queue_.async(player_, [serial = serial_](MediaPlayer& player) { player.reportEnd(serial); });
            return true;
        }
        lock.unlock();
        showPicturesUpTo(now);
        lock.lock();
        return true;
    }

    void open(const std::shared_ptr<const PlayerItem>& item) {
        item_ = item;
        duration_ = item->duration();
        video_ = std::make_unique<MovieDecoder>(item->url());
        // Every sound track is heard: movies made before the export mixed its sounds keep the
        // voice on a track of its own. A silent movie plays on the wall clock.
        soundTracks_ = MediaComposition::fromAsset(MediaAsset(item->url()));
        openSound();
        soundEnded_ = false;
        pictureWaiting_ = false;
        videoEnded_ = false;
        running_ = false;
    }

    void openSound() {
        sound_ = std::make_unique<CompositionAudioMix>(soundTracks_.tracks(MediaType::audio));
        if (sound_->empty()) {
            sound_.reset();
            return;
        }
        soundRate_ = sound_->sampleRate();
        soundChannels_ = sound_->channelCount();
    }

    void close() {
        output_.reset();
        sound_.reset();
        soundTracks_ = MediaComposition();
        video_.reset();
        item_.reset();
        running_ = false;
    }

    double endTime() const {
        const double forward = item_->forwardPlaybackEndTime();
        return forward > 0.0 ? std::min(forward, duration_) : duration_;
    }

    void seek(double seconds) {
        video_->decodeFrameAt(seconds, false);
        handOver(video_->picture());
        pictureWaiting_ = false;
        videoEnded_ = false;
        positionSound(seconds);
    }

    // Puts the sound at a time; the reader only reads forwards, so going back opens it anew.
    void positionSound(double seconds) {
        if (!sound_) {
            return;
        }
        const auto target = static_cast<int64_t>(std::llround(seconds * soundRate_));
        if (sound_->position() > target) {
            openSound();
        }
        while (sound_->position() < std::min(target, sound_->length())) {
            skipped_.clear();
            sound_->renderUntil(std::min(target, sound_->position() + kSoundChunk), skipped_);
        }
        soundEnded_ = sound_->position() < target || sound_->position() >= sound_->length();
    }

    void start(double from) {
        anchorPosition_ = from;
        anchorWall_ = Clock::now();
        framesPlayed_ = 0;
        soundLeads_ = sound_ && !soundEnded_;
        if (soundLeads_) {
            // After a pause the sound has played up to a chunk past the time kept; it goes on
            // from where it is, and the clock with it, so pauses never pull picture and sound apart.
            const double heard = static_cast<double>(sound_->position()) / soundRate_;
            if (std::abs(heard - from) > 2.0 * kSoundChunk / soundRate_) {
                positionSound(from);
            } else {
                anchorPosition_ = heard;
            }
            soundLeads_ = !soundEnded_;
        }
        if (soundLeads_ && !output_) {
            output_ = AudioOutput::open(static_cast<int>(soundRate_), soundChannels_);
        }
        running_ = true;
    }

    double clock() const {
        if (soundLeads_) {
            return anchorPosition_ + static_cast<double>(framesPlayed_) / soundRate_;
        }
        return anchorPosition_ + std::chrono::duration<double>(Clock::now() - anchorWall_).count();
    }

    // Plays one chunk; the output takes it at real-time pace, which paces the whole thread.
    void playSoundChunk() {
        interleaved_.clear();
        sound_->renderUntil(sound_->position() + kSoundChunk, interleaved_);
        const auto read = static_cast<uint32_t>(interleaved_.size() / static_cast<size_t>(soundChannels_));
        if (read == 0) {
            // The pictures may go on longer than the sound: the wall clock takes over.
            anchorPosition_ = clock();
            anchorWall_ = Clock::now();
            soundLeads_ = false;
            soundEnded_ = true;
            return;
        }
        output_->write(interleaved_.data(), read);
        framesPlayed_ += read;
    }

    // When the next picture falls due on the wall clock (or the end, whichever is first).
    Clock::time_point wakeTime(double end) const {
        double due = end;
        if (!videoEnded_) {
            if (!pictureWaiting_) {
                return Clock::now();
            }
            due = std::min(video_->frameTime(), end);
        }
        return anchorWall_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(due - anchorPosition_));
    }

    // Shows the newest picture due by a time; older due pictures are skipped unconverted.
    void showPicturesUpTo(double seconds) {
        for (;;) {
            if (!pictureWaiting_) {
                if (!video_->decodeNext()) {
                    videoEnded_ = true;
                    return;
                }
                pictureWaiting_ = true;
            }
            const double time = video_->frameTime();
            if (time > seconds + 1e-6) {
                return;
            }
            pictureWaiting_ = false;
            if (time + video_->frameInterval() > seconds) {
                handOver(video_->picture());
            }
        }
    }

    void handOver(RgbaImage picture) {
        auto shared = std::make_shared<const RgbaImage>(std::move(picture));
        bool post = false;
        {
            std::lock_guard lock(control_->mutex);
            control_->picture = std::move(shared);
            control_->pictureSerial = serial_;
            post = !control_->picturePosted;
            control_->picturePosted = true;
        }
        if (post) {
            queue_.async(player_, [](MediaPlayer& player) { player.deliverFrame(); });
        }
    }

    const std::shared_ptr<Control> control_;
    const std::weak_ptr<MediaPlayer> player_;
    MainQueue& queue_;

    uint64_t serial_ = 0;
    std::shared_ptr<const PlayerItem> item_;
    double duration_ = 0.0;
    std::unique_ptr<MovieDecoder> video_;
    bool pictureWaiting_ = false;
    bool videoEnded_ = false;

    MediaComposition soundTracks_;
    std::unique_ptr<CompositionAudioMix> sound_;
    std::unique_ptr<AudioOutput> output_;
    double soundRate_ = 44100.0;
    int soundChannels_ = 1;
    bool soundEnded_ = false;
    std::vector<float> interleaved_;
    std::vector<float> skipped_;

    // Where and when the current run of playing started; the sound's frame count moves the
    // clock while the sound leads.
    bool running_ = false;
    bool soundLeads_ = false;
    double anchorPosition_ = 0.0;
    Clock::time_point anchorWall_;
    int64_t framesPlayed_ = 0;
};

MediaPlayer::MediaPlayer(MainQueue& queue) : queue_(queue), control_(std::make_shared<Control>()) {}

std::shared_ptr<MediaPlayer> MediaPlayer::create(std::shared_ptr<PlayerItem> item) {
    std::shared_ptr<MediaPlayer> player(new MediaPlayer(MainQueue::shared()));
    // The thread holds the player only weakly, so the player always goes on the main queue.
    player->thread_ = std::thread([control = player->control_, weak = player->weak_from_this(), &queue = player->queue_] {
        Playback(control, weak, queue).run();
    });
    player->replaceCurrentItem(std::move(item));
    return player;
}

MediaPlayer::~MediaPlayer() {
    if (item_) {
        item_->removeStatusObserver(itemObservation_);
    }
    {
        std::lock_guard lock(control_->mutex);
        control_->closing = true;
    }
    control_->changed.notify_all();
    thread_.join();
}

void MediaPlayer::play() {
    if (!item_ || item_->status() == PlayerItemStatus::failed) {
        return;
    }
    {
        std::lock_guard lock(control_->mutex);
        control_->playing = true;
    }
    control_->changed.notify_all();
}

void MediaPlayer::pause() {
    {
        std::lock_guard lock(control_->mutex);
        control_->playing = false;
    }
    control_->changed.notify_all();
}

float MediaPlayer::rate() const {
    std::lock_guard lock(control_->mutex);
    return control_->playing ? 1.0f : 0.0f;
}

std::string MediaPlayer::error() const {
    if (item_ && item_->status() == PlayerItemStatus::failed) {
        return item_->error();
    }
    std::lock_guard lock(control_->mutex);
    return control_->error;
}

void MediaPlayer::seek(double seconds) {
    double target = std::isnan(seconds) ? 0.0 : std::max(seconds, 0.0);
    if (item_ && item_->status() == PlayerItemStatus::readyToPlay) {
        target = std::min(target, item_->duration());
    }
    {
        std::lock_guard lock(control_->mutex);
        control_->position = target;
        control_->seekPending = true;
    }
    control_->changed.notify_all();
}

void MediaPlayer::replaceCurrentItem(std::shared_ptr<PlayerItem> item) {
    if (item_) {
        item_->removeStatusObserver(itemObservation_);
    }
    item_ = std::move(item);
    {
        std::lock_guard lock(control_->mutex);
        control_->item.reset();
        ++control_->itemSerial;
        control_->position = 0.0;
        control_->seekPending = false;
        control_->error.clear();
    }
    control_->changed.notify_all();
    observeItem();
    offerItem();
}

double MediaPlayer::currentTime() const {
    std::lock_guard lock(control_->mutex);
    return control_->position;
}

void MediaPlayer::observeItem() {
    if (!item_ || item_->status() != PlayerItemStatus::unknown) {
        return;
    }
    itemObservation_ = item_->addStatusObserver(
        [weak = weak_from_this(), item = item_.get()](PlayerItemStatus now, PlayerItemStatus /*before*/) {
            if (auto self = weak.lock()) {
                self->itemStatusChanged(item, now);
            }
        });
}

void MediaPlayer::itemStatusChanged(const PlayerItem* item, PlayerItemStatus /*status*/) {
    if (item == item_.get()) {
        offerItem();
    }
}

void MediaPlayer::offerItem() {
    if (!item_ || item_->status() == PlayerItemStatus::unknown) {
        return;
    }
    {
        std::lock_guard lock(control_->mutex);
        if (item_->status() == PlayerItemStatus::readyToPlay) {
            control_->item = item_;
            ++control_->itemSerial;
        } else {
            control_->playing = false;
        }
    }
    control_->changed.notify_all();
}

void MediaPlayer::deliverFrame() {
    std::shared_ptr<const RgbaImage> picture;
    bool current = false;
    {
        std::lock_guard lock(control_->mutex);
        picture = std::move(control_->picture);
        control_->picturePosted = false;
        current = control_->pictureSerial == control_->itemSerial;
    }
    if (current && picture && frameHandler_) {
        frameHandler_(std::move(picture));
    }
}

void MediaPlayer::reportEnd(uint64_t itemSerial) {
    bool current = false;
    {
        std::lock_guard lock(control_->mutex);
        current = itemSerial == control_->itemSerial;
    }
    if (current && item_) {
        NotificationCenter::defaultCenter().post(kPlayerItemDidPlayToEndTime, {{kPlayerItemKey, item_->identifier()}});
    }
}

}  // namespace zanvio
