#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/geometry.h"

namespace zanvio {

class MainQueue;

enum class PlayerItemStatus { unknown, readyToPlay, failed };

// One movie file as something a player can play. Opening the file takes a moment, so it happens
// on a thread of its own as soon as the item is made; the outcome arrives on the main queue as a
// status change. Everything but the forward end time belongs to the main queue.
class PlayerItem : public std::enable_shared_from_this<PlayerItem> {
public:
    // Called with the new and the old status, only when the status changes.
    using StatusObserver = std::function<void(PlayerItemStatus now, PlayerItemStatus before)>;
    using ObserverToken = uint64_t;

    // Starts loading at once; reports through the main queue current at this call.
    static std::shared_ptr<PlayerItem> create(std::filesystem::path url);
    ~PlayerItem();
    PlayerItem(const PlayerItem&) = delete;
    PlayerItem& operator=(const PlayerItem&) = delete;

    const std::filesystem::path& url() const { return url_; }
    // Unique in the process: names the item in notifications.
    const std::string& identifier() const { return identifier_; }

    PlayerItemStatus status() const { return status_; }
    // Why loading failed; empty unless the status is failed.
    const std::string& error() const { return error_; }
    // Seconds to the end of the longest track; NaN until the item is ready.
    double duration() const { return duration_; }
    // Pixel size of the pictures; empty until the item is ready.
    ImageSize presentationSize() const { return presentationSize_; }

    // Where forward playback stops; zero or negative plays to the natural end. May be changed
    // from any thread, also while playing.
    void setForwardPlaybackEndTime(double seconds) { forwardPlaybackEndTime_ = seconds; }
    double forwardPlaybackEndTime() const { return forwardPlaybackEndTime_; }

    ObserverToken addStatusObserver(StatusObserver observer);
    // Safe from inside an observer; a removed observer is not called again.
    void removeStatusObserver(ObserverToken token);

private:
    struct Loaded {
        std::string error;
        double duration = 0.0;
        ImageSize size;
    };

    PlayerItem(std::filesystem::path url, MainQueue& queue);
    static Loaded load(const std::filesystem::path& url);
    void finishLoading(const Loaded& loaded);

    const std::filesystem::path url_;
    const std::string identifier_;
    MainQueue& queue_;
    PlayerItemStatus status_ = PlayerItemStatus::unknown;
    std::string error_;
    double duration_;
    ImageSize presentationSize_;
    std::atomic<double> forwardPlaybackEndTime_{0.0};
    std::vector<std::pair<ObserverToken, std::shared_ptr<StatusObserver>>> observers_;
    ObserverToken nextToken_ = 1;
    std::thread loader_;
};

}  // namespace zanvio
