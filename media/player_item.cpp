/*
 * Opens a movie on a loader thread to learn whether it can be shown, how long it is and how large
 * its pictures are. The thread works from a copy of the path and returns its result by value, so
 * it doesn't touch the item's fields. The result is queued to the main queue with a weak
 * reference, and there it sets the fields and the status before the observers are told.
 */
#include "media/player_item.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "base/main_queue.h"
#include "media/media_asset.h"
#include "media/movie_decoder.h"

namespace zanvio {
namespace {

// The atomic increment gives two threads creating items at once different numbers; the first is
// player-item-1.
std::string nextIdentifier() {
    static std::atomic<uint64_t> counter{0};
    return "player-item-" + std::to_string(++counter);
}

}  // namespace

PlayerItem::PlayerItem(std::filesystem::path url, MainQueue& queue)
    : url_(std::move(url)),
      identifier_(nextIdentifier()),
      queue_(queue),
      duration_(std::numeric_limits<double>::quiet_NaN()) {}

std::shared_ptr<PlayerItem> PlayerItem::create(std::filesystem::path url) {
    // The thread can start only once a shared_ptr owns the item: inside the constructor
    // weak_from_this() would still be empty.
    std::shared_ptr<PlayerItem> item(new PlayerItem(std::move(url), MainQueue::shared()));
    // The loader holds the item only weakly, so an item let go while loading goes at once.
    item->loader_ = std::thread([weak = item->weak_from_this(), url = item->url_, &queue = item->queue_] {
        const Loaded loaded = load(url);
        queue.async(weak, [loaded](PlayerItem& self) { self.finishLoading(loaded); });
    });
    return item;
}

PlayerItem::~PlayerItem() {
    if (loader_.joinable()) {
        // Destroying a std::thread that is still joinable ends the process, so the destructor
        // waits for a load in progress.
        loader_.join();
    }
}

PlayerItem::Loaded PlayerItem::load(const std::filesystem::path& url) {
    Loaded loaded;
    try {
        std::error_code error;
        // With an error code, a failed check returns false instead of throwing, so it is reported
        // like a missing file.
        if (!std::filesystem::is_regular_file(url, error)) {
            loaded.error = "The file " + url.filename().string() + " does not exist.";
            return loaded;
        }
        // The decoder proves a picture can be shown; the asset knows the length of every track.
        MovieDecoder decoder(url);
        if (!decoder.decodeNext()) {
            loaded.error = url.filename().string() + " holds no picture that can be shown.";
            return loaded;
        }
        const MediaAsset asset(url);
        // An asset that cannot be read counts as zero, leaving the decoder's length; with 10.5
        // from the asset and 10.0 from the decoder the result is 10.5.
        loaded.duration = std::max(asset.isReadable() ? asset.duration().seconds() : 0.0, decoder.duration());
        loaded.size = decoder.size();
    } catch (const std::exception& failure) {
        // An exception leaving the thread's function would end the process, so it becomes the
        // error text.
        loaded.error = std::string("The movie cannot be opened: ") + failure.what();
    }
    return loaded;
}

void PlayerItem::finishLoading(const Loaded& loaded) {
    const PlayerItemStatus before = status_;
    if (loaded.error.empty()) {
        duration_ = loaded.duration;
        presentationSize_ = loaded.size;
        status_ = PlayerItemStatus::readyToPlay;
    } else {
        error_ = loaded.error;
        status_ = PlayerItemStatus::failed;
    }
    // A copy, since observers may add or remove observers (a screen swapping its item does).
    const auto observers = observers_;
    for (const auto& [token, observer] : observers) {
        // An observer removed by an earlier one is still in the copy, so the live list is asked
        // before each call. One added meanwhile is not in the copy and isn't called this time.
        const bool stillObserving = std::any_of(observers_.begin(), observers_.end(),
                                                [token = token](const auto& entry) { return entry.first == token; });
        if (stillObserving) {
            (*observer)(status_, before);
        }
    }
}

// The observer is not told the present status, so a caller adding one after loading must read
// status() itself.
PlayerItem::ObserverToken PlayerItem::addStatusObserver(StatusObserver observer) {
    const ObserverToken token = nextToken_++;
    observers_.emplace_back(token, std::make_shared<StatusObserver>(std::move(observer)));
    return token;
}

void PlayerItem::removeStatusObserver(ObserverToken token) {
    std::erase_if(observers_, [token](const auto& entry) { return entry.first == token; });
}

}  // namespace zanvio
