#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "audio/audio_format.h"
#include "base/hidden_temporary.h"

namespace zanvio {

// An audio file being written through FFmpeg. The container follows the file extension: ".m4a"
// holds AAC, ".wav" holds PCM (16-bit when the settings ask for it, 32-bit float otherwise).
// The file appears under its name only when finish() succeeds; until then it is a hidden
// temporary file beside it, removed if the writer is dropped unfinished.
// Every operation throws MediaError naming what failed.
class AudioFileWriter {
public:
    AudioFileWriter(std::filesystem::path path, const AudioFileSettings& settings);
    ~AudioFileWriter();
    AudioFileWriter(const AudioFileWriter&) = delete;
    AudioFileWriter& operator=(const AudioFileWriter&) = delete;

    // True for the extensions the writer knows.
    static bool canWrite(const std::filesystem::path& path);

    // What is actually written: the codec may differ from the one asked for (see above).
    const AudioFileSettings& settings() const { return settings_; }
    const std::filesystem::path& path() const { return path_; }
    // Sample frames written so far.
    int64_t length() const { return length_; }

    // Appends frames from one plane per channel.
    void write(const float* const* channels, uint32_t frames);
    // Encodes what is pending, completes the container and moves the file into place.
    void finish();

private:
    class Encoder;

    std::filesystem::path path_;
    HiddenTemporary temporary_;  // declared before the encoder, which closes the file before it goes
    AudioFileSettings settings_;
    std::unique_ptr<Encoder> encoder_;
    int64_t length_ = 0;
    bool finished_ = false;
};

}  // namespace zanvio
