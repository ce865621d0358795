#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "media/picture_file.h"
#include "media/player_item.h"

namespace zanvio {

class MainQueue;

// Posted on the default notification centre when a player reaches the end of its item (or the
// item's forward end time), with the item's identifier under kPlayerItemKey.
inline constexpr const char* kPlayerItemDidPlayToEndTime = "playerItemDidPlayToEndTime";
inline constexpr const char* kPlayerItemKey = "item";

// Plays one item at a time: pictures decoded on a thread of the player's own at real-time pace
// and handed to the frame handler on the main queue, sound through the sound card (or the silent
// real-time output when there is none), the sound's clock leading the pictures. Reaching the end
// pauses the player; it never loops. All calls belong to the main queue; letting the player go
// stops its thread at once.
class MediaPlayer : public std::enable_shared_from_this<MediaPlayer> {
public:
    using FrameHandler = std::function<void(std::shared_ptr<const RgbaImage>)>;

    // Paused at the item's start; a null item makes a player with nothing to play.
    static std::shared_ptr<MediaPlayer> create(std::shared_ptr<PlayerItem> item);
    ~MediaPlayer();
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    // Plays from the current time, or as soon as the item is ready; nothing without an item or
    // with one that failed.
    void play();
    void pause();
    // 1 while playing (or waiting for the item to play), 0 when paused.
    float rate() const;
    // Why nothing plays: the item's load error or a decoding failure; empty when all is well.
    std::string error() const;

    // Moves to a time (kept within the item) and shows its picture, playing on if playing.
    void seek(double seconds);
    // Switches to another item (or none) at its start, keeping the rate.
    void replaceCurrentItem(std::shared_ptr<PlayerItem> item);
    const std::shared_ptr<PlayerItem>& currentItem() const { return item_; }
    // Seconds into the current item.
    double currentTime() const;

    // Receives the newest picture on the main queue: once when the item becomes ready and after
    // every seek (also while paused), and while playing as pictures fall due. Pictures that could
    // not be handed over in time are skipped, never queued.
    void setFrameHandler(FrameHandler handler) { frameHandler_ = std::move(handler); }

private:
    struct Control;
    class Playback;

    explicit MediaPlayer(MainQueue& queue);
    void observeItem();
    void itemStatusChanged(const PlayerItem* item, PlayerItemStatus status);
    // The item the playing thread may open: the current one once it is ready.
    void offerItem();
    void deliverFrame();
    void reportEnd(uint64_t itemSerial);

    MainQueue& queue_;
    std::shared_ptr<Control> control_;
    std::shared_ptr<PlayerItem> item_;
    PlayerItem::ObserverToken itemObservation_ = 0;
    FrameHandler frameHandler_;
    std::thread thread_;
};

}  // namespace zanvio
