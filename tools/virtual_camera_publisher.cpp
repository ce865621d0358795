// Publishes a clip as a camera and a microphone in the PipeWire graph it connects to: the clip's
// picture as a Video/Source node at its own size and rate, its sound as an Audio/Source node,
// both looping. Prints the node names once the daemon has them, then runs until SIGINT or SIGTERM
// or until the daemon goes away. scripts/virtual-camera starts it inside a private daemon.
//
// usage: virtual_camera_publisher --play FILE [--format rgba|yuy2|mjpeg] [--name NAME]
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "camera/camera_device.h"
#include "camera/pipewire_publisher.h"
#include "media/audio_file_reader.h"
#include "media/movie_decoder.h"
#include "tools/packed_pictures.h"

namespace {

using namespace zanvio;

// The initial values apply when a flag is absent; an empty clip means that --play was not given.
struct Options {
    std::string clip;
    std::string name = "zanvio-virtual";
    PublishedPictureFormat format = PublishedPictureFormat::rgba;
};

std::optional<Options> parse(int argc, char** argv) {
    Options options;
    // Takes arguments as key and value pairs, so argv[index + 1] exists inside the loop. A
    // repeated key overwrites the earlier value.
    for (int index = 1; index + 1 < argc; index += 2) {
        const std::string key = argv[index];
        const std::string value = argv[index + 1];
        if (key == "--play") {
            options.clip = value;
        } else if (key == "--name") {
            options.name = value;
        } else if (key == "--format" && value == "rgba") {
            options.format = PublishedPictureFormat::rgba;
        } else if (key == "--format" && value == "yuy2") {
            options.format = PublishedPictureFormat::yuy2;
        } else if (key == "--format" && value == "mjpeg") {
            options.format = PublishedPictureFormat::mjpeg;
        } else {
            return std::nullopt;
        }
    }
    // The program name counts in argc, so complete pairs make it odd. A lone "--play" gives argc
    // 2: the loop skips it and this test refuses it.
    if (argc % 2 == 0 || options.clip.empty()) {
        return std::nullopt;
    }
    return options;
}

// The clip's pictures one after the other, starting over at its end.
class LoopingPictures {
public:
    LoopingPictures(const std::string& clip, PublishedPictureFormat format) : decoder_(clip), packer_(format) {}

    ImageSize size() const { return decoder_.size(); }
    double frameInterval() const { return decoder_.frameInterval(); }

    size_t fill(std::span<uint8_t> buffer, int stride) {
        if (!decoder_.decodeNext()) {
            // A failed decode is taken as the end of the clip. It is retried once after rewinding,
            // so a clip that yields no picture returns 0 instead of looping forever.
            decoder_.rewind();
            if (!decoder_.decodeNext()) {
                return 0;
            }
        }
        decoder_.picture(picture_);
        return packer_.pack(picture_, buffer, stride);
    }

private:
    MovieDecoder decoder_;
    tools::PicturePacker packer_;
    RgbaImage picture_;
};

// The clip's sound, interleaved, starting over at its end.
class LoopingSound {
public:
    explicit LoopingSound(const std::string& clip) : clip_(clip), reader_(clip) {}

    int sampleRate() const { return static_cast<int>(reader_->processingFormat().sampleRate); }
    int channels() const { return static_cast<int>(reader_->processingFormat().channelCount); }

    // The reader delivers one plane per channel, so the planes are filled first and woven together
    // at the end. A span of 960 floats with 2 channels asks for 480 frames.
    void fill(std::span<float> interleaved) {
        const auto channelCount = static_cast<size_t>(channels());
        const size_t frames = interleaved.size() / channelCount;
        planes_.resize(channelCount);
        std::vector<float*> pointers;
        for (auto& plane : planes_) {
            plane.resize(frames);
            pointers.push_back(plane.data());
        }
        size_t done = 0;
        while (done < frames) {
            for (size_t channel = 0; channel < channelCount; ++channel) {
                // Offsets by the frames already read, so a read after the wrap appends. With 480
                // frames wanted and 100 left in the clip, the first read fills 0 to 99 and the
                // next asks for 380 starting at 100.
                pointers[channel] = planes_[channel].data() + done;
            }
            const uint32_t read = reader_->read(pointers.data(), static_cast<uint32_t>(frames - done));
            if (read == 0) {
                // Starts over by opening the clip again, which is why its path is kept. The length
                // check ends the loop for a clip without sound, which would otherwise reopen
                // forever.
                reader_.emplace(clip_);
                if (reader_->length() == 0) {
                    break;
                }
                continue;
            }
            done += read;
        }
        for (size_t frame = 0; frame < frames; ++frame) {
            for (size_t channel = 0; channel < channelCount; ++channel) {
                // Frames from done onwards were not read in this call and may hold old samples in
                // the reused planes, so silence is written instead.
                interleaved[frame * channelCount + channel] = frame < done ? planes_[channel][frame] : 0.0f;
            }
        }
    }

private:
    std::string clip_;
    // An optional lets emplace destroy the finished reader and build a new one in the same place.
    std::optional<AudioFileReader> reader_;
    std::vector<std::vector<float>> planes_;
};

}  // namespace

// Exits with 0 after a stop signal, 1 when setup fails or the daemon is lost, and 2 for bad
// arguments.
int main(int argc, char** argv) {
    const auto options = parse(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: virtual_camera_publisher --play FILE [--format rgba|yuy2|mjpeg] [--name NAME]\n");
        return 2;
    }
    // Signals are taken by sigtimedwait below, never by a handler in the middle of a frame.
    sigset_t stopSignals;
    // Must come before the publisher is built: a new thread inherits the signal mask of its
    // creator, and a thread with these signals unblocked could take one and end the process by the
    // default action.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    try {
        // Shared with the fill callbacks below, so the decoder and the reader live as long as a
        // callback that holds them.
        auto pictures = std::make_shared<LoopingPictures>(options->clip, options->format);
        auto sound = std::make_shared<LoopingSound>(options->clip);
        PublishedVideo video;
        video.width = pictures->size().width;
        video.height = pictures->size().height;
        // Expresses the rate in thousandths to keep fractional rates. An interval of 0.04 gives
        // 25000/1000, and 1001/30000 gives 29970/1000.
        video.rateNumerator = static_cast<int>(std::lround(1000.0 / pictures->frameInterval()));
        video.rateDenominator = 1000;
        video.format = options->format;
        video.fill = [pictures](std::span<uint8_t> buffer, int stride) { return pictures->fill(buffer, stride); };
        PublishedSound published{sound->sampleRate(), sound->channels(),
                                 [sound](std::span<float> interleaved) { sound->fill(interleaved); }};
        const PipewirePublisher publisher(options->name, std::move(video), std::move(published));
        std::printf("camera pipewire:%s\nmicrophone pipewire:%s\n", publisher.cameraNode().c_str(),
                    publisher.microphoneNode().c_str());
        // Output to a pipe is normally buffered until exit, so without the flush a script waiting
        // for the node names would not see them while the camera runs.
        std::fflush(stdout);
        const timespec poll{0, 200'000'000};
        // Returns the signal number when one arrives, which ends the loop. A negative result is
        // normally the 200 ms timeout, so a lost connection is noticed at about that pace.
        while (sigtimedwait(&stopSignals, nullptr, &poll) < 0) {
            if (!publisher.connected()) {
                std::fprintf(stderr, "virtual_camera_publisher: the PipeWire daemon went away\n");
                return 1;
            }
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "virtual_camera_publisher: %s\n", error.what());
        return 1;
    }
}
