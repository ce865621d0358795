#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

#include "gpu/frame_graph.h"
#include "media/picture_file.h"

namespace zanvio {

class MovieDecoder;
class ShaderFilter;

// A movie file as a frame source. Played on a reading thread of its own, which decodes one frame
// at a time, waits for its moment and hands it to the processing queue; or driven frame by frame
// with processFrameAtTime for offline rendering. Create it with std::make_shared: frames handed
// over find their source through a weak reference, so a source let go meanwhile simply drops them.
// Settings and the processing calls belong to the owner's thread.
class MovieSource : public FrameSource, public Object, public std::enable_shared_from_this<MovieSource> {
public:
    struct Statistics {
        int delivered = 0;
        // Frames that arrived too late, or while the previous one was still being drawn.
        int dropped = 0;
    };

    explicit MovieSource(std::filesystem::path url);
    // Cancels the processing first.
    ~MovieSource() override;
    MovieSource(const MovieSource&) = delete;
    MovieSource& operator=(const MovieSource&) = delete;

    const std::filesystem::path& url() const { return url_; }

    // Start again from the first frame at the end (default off).
    void setLoops(bool loops) { loops_ = loops; }
    bool loops() const { return loops_; }
    // Deliver each frame at its moment in the movie (default on); otherwise as fast as the
    // pipeline takes them.
    void setRealTimePace(bool realTime) { realTimePace_ = realTime; }
    bool realTimePace() const { return realTimePace_; }
    // Draw the frame on a quad 1.333 times as tall as the frame, so its middle three quarters fill
    // it (the top and bottom eighths are cut). May change while playing.
    void setCropTo43Aspect(bool crop) { cropTo43Aspect_ = crop; }
    bool cropTo43Aspect() const { return cropTo43Aspect_; }

    // Starts reading on its own thread; nothing when already reading. A movie that cannot be read
    // is reported as a log line naming it, and no frame comes.
    void startProcessing();
    // Stops reading and waits for the reading thread; a frame already handed over still arrives.
    void endProcessing();
    // Stops reading and waits for the reading thread; a frame already handed over is dropped.
    void cancelProcessing();
    // True from the start until the reading stops or, without looping, the movie ends.
    bool isProcessing() const;
    // The counts of the current or last playback.
    Statistics statistics() const;

    // Stops any playback, then decodes and sends the frame shown at a time (the movie repeating),
    // before returning. Throws MediaError when the movie cannot be read.
    void processFrameAtTime(double seconds);

private:
    struct Playback;
    class CropPass;

    void stopReading(bool cancel);
    // The reading thread's work.
    static void readMovie(const std::shared_ptr<Playback>& playback);
    static void handOver(const std::shared_ptr<Playback>& playback, RgbaImage picture, double seconds);
    // On the processing queue: uploads, crops when asked, and sends.
    void sendPicture(const RgbaImage& picture, MediaTime time);

    const std::filesystem::path url_;
    bool loops_ = false;
    bool realTimePace_ = true;
    std::atomic<bool> cropTo43Aspect_{false};
    std::unique_ptr<CropPass> cropPass_;
    std::shared_ptr<Playback> playback_;
    std::thread reader_;
    std::unique_ptr<MovieDecoder> offlineDecoder_;
};

}  // namespace zanvio
