#pragma once

#include <memory>

#include "audio/audio_node.h"
#include "media/audio_file_reader.h"

namespace zanvio {

// Plays a scheduled file from its first frame once play() is called; silence before that and
// after the file's end.
class AudioPlayerNode final : public AudioNode {
public:
    uint32_t maximumInputs() const override { return 0; }

    // Schedules the whole file to play from its start.
    void scheduleFile(std::shared_ptr<AudioFileReader> file);
    void play() { playing_ = true; }
    // Stops playing and forgets the scheduled file.
    void stop();
    bool isPlaying() const { return playing_; }

    AudioRenderStatus render(AudioBuffer& buffer, uint32_t frames) override;

private:
    std::shared_ptr<AudioFileReader> file_;
    bool playing_ = false;
};

}  // namespace zanvio
