#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "audio/audio_output.h"

namespace zanvio {

// Plays one sound file, looping as asked, on a thread of its own.
class AudioPlayer {
public:
    // Throws MediaError when the file holds no sound.
    explicit AudioPlayer(std::filesystem::path location);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // Negative: loop without end; n: play n more times after the first.
    void setNumberOfLoops(int loops) { loops_ = loops; }
    void play();
    // Stops where it is; play() goes on from there.
    void pause();
    // Stops where it is, like pause (the position is kept).
    void stop() { pause(); }
    bool isPlaying() const { return playing_.load(); }
    // Seconds played since the start of the file, through all loops.
    double currentTime() const { return static_cast<double>(framesPlayed_.load()) / sampleRate_; }
    const std::filesystem::path& location() const { return location_; }
    // Seconds of one pass through the file.
    double duration() const { return static_cast<double>(lengthFrames_) / sampleRate_; }

private:
    void run();

    std::filesystem::path location_;
    int sampleRate_ = 44100;
    int64_t lengthFrames_ = 0;
    std::atomic<int> loops_{0};
    std::atomic<bool> playing_{false};
    std::atomic<bool> closing_{false};
    std::atomic<int64_t> framesPlayed_{0};
    std::mutex mutex_;
    std::condition_variable condition_;
    std::thread thread_;
};

}  // namespace zanvio
