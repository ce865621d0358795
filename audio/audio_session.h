#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace zanvio {

// The process's sound settings: what the app means to do with sound. On this platform nothing
// needs switching, so the session records what it was told and answers from that.
class AudioSession {
public:
    enum class Category { ambient, playback, playAndRecord };
    enum Option : unsigned { allowBluetooth = 1, defaultToSpeaker = 2 };

    static AudioSession& sharedInstance();

    // Both return false with a reason when refused (never on this platform).
    bool setCategory(Category category, unsigned options, std::string* error = nullptr);
    bool setActive(bool active, std::string* error = nullptr);

    Category category() const;
    unsigned options() const;
    bool isActive() const;

private:
    mutable std::mutex mutex_;
    Category category_ = Category::ambient;
    unsigned options_ = 0;
    bool active_ = false;
};

}  // namespace zanvio
