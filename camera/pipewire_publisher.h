#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace zanvio {

class PipewireLoop;

// How a published picture is packed.
enum class PublishedPictureFormat { rgba, yuy2, mjpeg };

struct PublishedVideo {
    int width = 0;
    int height = 0;
    int rateNumerator = 30;
    int rateDenominator = 1;
    PublishedPictureFormat format = PublishedPictureFormat::rgba;
    // Fills a buffer with the next picture (rows of the stride) and says how many bytes it used.
    std::function<size_t(std::span<uint8_t> buffer, int stride)> fill;
};

struct PublishedSound {
    int sampleRate = 48000;
    int channels = 1;
    // Fills interleaved float samples for the frames asked for.
    std::function<void(std::span<float> interleaved)> fill;
};

// A camera and a microphone of our own making in the PipeWire graph: a Video/Source node that
// drives itself at the picture's rate, stamping every buffer with the monotonic clock, and an
// Audio/Source node that the graph pulls. Both live until the publisher is destroyed.
class PipewirePublisher {
public:
    // Connects both nodes and waits until the daemon has them. Throws CameraError.
    PipewirePublisher(const std::string& name, PublishedVideo video, PublishedSound sound);
    ~PipewirePublisher();
    PipewirePublisher(const PipewirePublisher&) = delete;
    PipewirePublisher& operator=(const PipewirePublisher&) = delete;

    // The node names others link to: NAME-camera and NAME-microphone.
    std::string cameraNode() const;
    std::string microphoneNode() const;
    // False once the daemon went away.
    bool connected() const;

private:
    class VideoStream;
    class SoundStream;

    std::string name_;
    std::shared_ptr<PipewireLoop> loop_;
    std::unique_ptr<VideoStream> video_;
    std::unique_ptr<SoundStream> sound_;
};

}  // namespace zanvio
