/*
 * Plays a sound file from a worker thread that reads blocks of up to 1024 frames, interleaves them
 * and writes them to an audio output. The constructor probes the file for its rate and length
 * before starting the thread. play() and pause() only set a flag that the thread checks between
 * blocks, and the destructor sets another and joins the thread.
 */
#include "media/audio_player.h"

#include <vector>

#include "media/audio_file_reader.h"

namespace zanvio {

AudioPlayer::AudioPlayer(std::filesystem::path location) : location_(std::move(location)) {
    const AudioFileReader probe(location_);
    sampleRate_ = static_cast<int>(probe.processingFormat().sampleRate);
    lengthFrames_ = probe.length();
    // Started last, because run() reads the location and rate set above.
    thread_ = std::thread([this] { run(); });
}

AudioPlayer::~AudioPlayer() {
    closing_ = true;
    condition_.notify_all();
    thread_.join();
}

void AudioPlayer::play() {
    playing_ = true;
    condition_.notify_all();
}

void AudioPlayer::pause() {
    playing_ = false;
}

void AudioPlayer::run() {
    constexpr uint32_t kChunk = 1024;
    std::unique_ptr<AudioOutput> output;
    std::unique_ptr<AudioFileReader> reader;
    std::vector<std::vector<float>> planes;
    std::vector<float*> pointers;
    std::vector<float> interleaved;
    int loopsPlayed = 0;
    while (!closing_) {
        if (!playing_) {
            std::unique_lock lock(mutex_);
            condition_.wait(lock, [this] { return playing_ || closing_; });
            continue;
        }
        // A pause keeps the reader, so play() resumes at the next unread frame. Only the end of
        // the file resets it, and the new reader starts from the first frame.
        if (!reader) {
            reader = std::make_unique<AudioFileReader>(location_);
            const uint32_t channels = reader->processingFormat().channelCount;
            planes.assign(channels, std::vector<float>(kChunk));
            pointers.clear();
            for (auto& plane : planes) {
                pointers.push_back(plane.data());
            }
            if (!output) {
                output = AudioOutput::open(sampleRate_, static_cast<int>(channels));
            }
        }
        const uint32_t read = reader->read(pointers.data(), kChunk);
        if (read == 0) {
            reader.reset();
            const int loops = loops_.load();
            // With loops at 2, the ends of the passes find loopsPlayed at 0, 1 and 2, so the third
            // pass is the last. A negative value never stops here.
            if (loops >= 0 && loopsPlayed >= loops) {
                playing_ = false;
                loopsPlayed = 0;
            } else {
                ++loopsPlayed;
            }
            continue;
        }
        const size_t channels = planes.size();
        interleaved.resize(read * channels);
        for (uint32_t frame = 0; frame < read; ++frame) {
            for (size_t channel = 0; channel < channels; ++channel) {
                interleaved[frame * channels + channel] = planes[channel][frame];
            }
        }
        output->write(interleaved.data(), read);
        framesPlayed_ += read;
    }
}

}  // namespace zanvio
