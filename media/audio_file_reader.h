#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "audio/audio_format.h"

namespace zanvio {

// An audio file opened for reading through FFmpeg: the first sound stream of any container FFmpeg
// reads, delivered in the processing format at the file's own rate and channel count.
// Opening decodes the file once to learn its exact length, so a file that cannot be decoded
// throws MediaError here rather than half-way through a render.
class AudioFileReader {
public:
    // stream picks one sound stream of the file by its index (a movie's second sound track);
    // -1 takes the file's main sound stream.
    explicit AudioFileReader(const std::filesystem::path& path, int stream = -1);
    ~AudioFileReader();
    AudioFileReader(const AudioFileReader&) = delete;
    AudioFileReader& operator=(const AudioFileReader&) = delete;

    const std::filesystem::path& path() const { return path_; }
    const AudioFormat& processingFormat() const { return format_; }
    const AudioFileSettings& fileSettings() const { return settings_; }
    // Length in sample frames.
    int64_t length() const { return length_; }
    int64_t framePosition() const { return position_; }

    // Reads the next frames into the channel planes; returns how many were read (fewer at the end).
    uint32_t read(float* const* channels, uint32_t frames);

private:
    class Decoder;
    struct Conversion;

    // Decodes until at least frames frames wait in the queue, or the stream ends.
    void fill(uint32_t frames);

    std::filesystem::path path_;
    std::unique_ptr<Decoder> decoder_;
    std::unique_ptr<Conversion> conversion_;
    AudioFormat format_;
    AudioFileSettings settings_;
    int64_t length_ = 0;
    int64_t position_ = 0;
};

}  // namespace zanvio
