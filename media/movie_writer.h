#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <variant>
#include <vector>

#include "gpu/frame_graph.h"
#include "media/picture_file.h"

namespace zanvio {

class ShaderFilter;

// Records the frames it receives as a target of a graph, with the sound a camera routes to it,
// into an H.264 + AAC movie. Frames are drawn at the writer's size and encoded on a thread of
// their own, so the graph is never held up by the encoder.
class MovieWriter : public FrameTarget, public Object, public std::enable_shared_from_this<MovieWriter> {
public:
    // H.264 needs even sizes: a size with an odd side is rounded up to the next even number.
    static ImageSize encodableSize(ImageSize size);

    MovieWriter(std::filesystem::path location, ImageSize size);
    ~MovieWriter() override;

    const std::filesystem::path& location() const { return location_; }
    ImageSize size() const { return size_; }

    // Sound is coming (a camera routes its microphone here): the file waits for the sound's
    // format, holding the first pictures for up to a second, so it has its sound track from the
    // start whichever arrives first.
    void setShouldPassthroughAudio(bool passthrough) { passthroughAudio_ = passthrough; }
    bool shouldPassthroughAudio() const { return passthroughAudio_; }

    // Frames and sound before the start are not recorded; the first frame after it is time zero.
    void startRecording();
    // Completes the file in the background; completion runs on the writer's thread, with an
    // error text when the movie could not be written.
    void finishRecording(std::function<void(std::optional<std::string> error)> completion);
    bool isRecording() const;
    // Calls reached once, on the writer's thread, when the recorded pictures span seconds on the
    // camera's clock, which a slow camera may run behind the wall clock.
    void whenRecorded(double seconds, std::function<void()> reached);

    // Sound from the camera's microphone, interleaved.
    void processAudio(std::span<const float> interleaved, int sampleRate, int channels, MediaTime time);

    // FrameTarget
    void setInputSize(ImageSize size, int index) override;
    void setInputFramebuffer(FramebufferPtr framebuffer, int index) override;
    void setInputRotation(int code, int index) override;
    void newFrameReady(MediaTime time, int index) override;

    int64_t framesWritten() const;

private:
    struct VideoFrame {
        RgbaImage picture;
        MediaTime time;
    };
    struct Sound {
        std::vector<float> samples;
        int sampleRate;
        int channels;
        MediaTime time;
    };
    struct Finish {
        std::function<void(std::optional<std::string>)> completion;
    };
    struct LengthWatch {
        double seconds;
        std::function<void()> reached;
    };
    using Work = std::variant<VideoFrame, Sound, Finish>;
    class Collector;
    class Encoding;

    void post(Work work);
    void encodeLoop();
    // On the writer's thread, after each picture.
    void reportLength(double recordedSeconds);

    std::filesystem::path location_;
    ImageSize size_;
    std::atomic<bool> passthroughAudio_{false};
    std::shared_ptr<ShaderFilter> scaler_;
    std::shared_ptr<Collector> collector_;

    mutable std::mutex mutex_;
    std::condition_variable condition_;
    std::deque<Work> work_;
    bool recording_ = false;
    bool finishing_ = false;
    int64_t framesWritten_ = 0;
    std::optional<LengthWatch> lengthWatch_;
    std::thread encoder_;
};

}  // namespace zanvio
