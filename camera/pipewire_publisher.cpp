/*
 * Publishes a camera node and a microphone node whose contents come from the caller's fill
 * functions. The picture side runs on its own timer: each tick triggers a graph cycle, which calls
 * back for a buffer to fill and stamp. The sound side has no timer and fills a buffer when the
 * graph asks. Both fill functions run on PipeWire's thread with the loop's lock held, so a slow
 * one holds up the other stream and everyone waiting for that lock.
 */
#include "camera/pipewire_publisher.h"

#include <spa/param/audio/format-utils.h>
#include <spa/param/video/format-utils.h>
#include <spa/param/video/mjpg-utils.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "camera/camera_device.h"
#include "camera/pipewire_loop.h"

namespace zanvio {
namespace {

constexpr int kBuffers = 8;

int64_t monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return SPA_TIMESPEC_TO_NSEC(&now);
}

// Bytes from one row to the next. YUY2 rows are rounded up to four bytes, so a width of 641 gives
// 1282 and then 1284. A JPEG picture has no rows, hence 0.
int strideOf(const PublishedVideo& video) {
    switch (video.format) {
        case PublishedPictureFormat::rgba: return video.width * 4;
        case PublishedPictureFormat::yuy2: return SPA_ROUND_UP_N(video.width * 2, 4);
        case PublishedPictureFormat::mjpeg: return 0;
    }
    return 0;
}

// The room asked for per picture, which fill must stay within. At 1280x720 that is 3,686,400 bytes
// for RGBA and 1,843,200 for YUY2 or JPEG.
int bufferSizeOf(const PublishedVideo& video) {
    // A JPEG picture of a camera stays well below two bytes a pixel.
    return video.format == PublishedPictureFormat::mjpeg ? video.width * video.height * 2
                                                          : strideOf(video) * video.height;
}

// Offers exactly one format, size and rate, so a reader can only take it as it is. The result lies
// in the builder's memory, which must stay alive until the connect call has read it.
const spa_pod* videoFormat(spa_pod_builder& builder, const PublishedVideo& video) {
    const spa_rectangle size{static_cast<uint32_t>(video.width), static_cast<uint32_t>(video.height)};
    const spa_fraction rate{static_cast<uint32_t>(video.rateNumerator), static_cast<uint32_t>(video.rateDenominator)};
    if (video.format == PublishedPictureFormat::mjpeg) {
        spa_video_info_mjpg info{};
        info.size = size;
        info.framerate = rate;
        return spa_format_video_mjpg_build(&builder, SPA_PARAM_EnumFormat, &info);
    }
    spa_video_info_raw info{};
    info.format = video.format == PublishedPictureFormat::rgba ? SPA_VIDEO_FORMAT_RGBA : SPA_VIDEO_FORMAT_YUY2;
    info.size = size;
    info.framerate = rate;
    return spa_format_video_raw_build(&builder, SPA_PARAM_EnumFormat, &info);
}

pw_properties* nodeProperties(const std::string& node, const std::string& description, const char* mediaClass) {
    return pw_properties_new(PW_KEY_MEDIA_CLASS, mediaClass, PW_KEY_NODE_NAME, node.c_str(), PW_KEY_NODE_DESCRIPTION,
                             description.c_str(), nullptr);
}

}  // namespace

// The picture: a driver that wakes itself once a frame and stamps each buffer when it fills it.
class PipewirePublisher::VideoStream {
public:
    VideoStream(std::shared_ptr<PipewireLoop> loop, const std::string& node, PublishedVideo video)
        : loop_(loop), video_(std::move(video)) {
        static const pw_stream_events events =
            streamEvents(&VideoStream::onProcess, &VideoStream::onParamChanged, &VideoStream::onStateChanged);
        // Made before the stream, because a state change of the stream sets this timer.
        timer_ = pw_loop_add_timer(loop->loop(), &VideoStream::onTimer, this);
        stream_ = std::make_unique<PipewireStream>(loop, node, nodeProperties(node, "Zanvio virtual camera", "Video/Source"),
                                                   events, this);
        std::vector<uint8_t> memory(1024);
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(memory.data(), static_cast<uint32_t>(memory.size()));
        const spa_pod* params[] = {videoFormat(builder, video_)};
        // As a driver the stream starts graph cycles itself. It doesn't ask to be linked anywhere:
        // readers link to the node.
        const auto flags = static_cast<pw_stream_flags>(PW_STREAM_FLAG_DRIVER | PW_STREAM_FLAG_MAP_BUFFERS);
        if (pw_stream_connect(stream_->get(), PW_DIRECTION_OUTPUT, PW_ID_ANY, flags, params, 1) < 0) {
            throw CameraError("PipeWire refused the camera node " + node);
        }
    }

    // Under the lock throughout: neither the timer nor a stream callback finds the stream gone.
    ~VideoStream() {
        const PipewireLoop::Lock lock(*loop_);
        // The stream goes first, and its listener with it, so no state change can reach a
        // destroyed timer. Its destructor takes the lock a second time, which PipeWire's recursive
        // loop lock allows.
        stream_.reset();
        pw_loop_destroy_source(loop_->loop(), timer_);
    }

private:
    static void onStateChanged(void* self, pw_stream_state /*old*/, pw_stream_state state, const char* /*error*/) {
        auto* video = static_cast<VideoStream*>(self);
        // One nanosecond makes the first picture due at once; a zero time would disarm the timer
        // instead.
        timespec start{0, 1};
        // Nanoseconds per picture, multiplied before dividing to keep precision: 30/1 gives
        // 33,333,333. The numerator must not be zero.
        const auto interval = static_cast<int64_t>(SPA_NSEC_PER_SEC) * video->video_.rateDenominator /
                              video->video_.rateNumerator;
        timespec every{interval / SPA_NSEC_PER_SEC, interval % SPA_NSEC_PER_SEC};
        // Frames flow only while someone watches.
        const bool streaming = state == PW_STREAM_STATE_STREAMING;
        // Null times disarm the timer, so pausing or losing the last reader stops the calls to
        // fill.
        pw_loop_update_timer(video->loop_->loop(), video->timer_, streaming ? &start : nullptr,
                             streaming ? &every : nullptr, false);
    }

    // Once a format is agreed, answers with the buffers the pictures need; other parameters and a
    // cleared format are passed over.
    static void onParamChanged(void* self, uint32_t id, const spa_pod* param) {
        auto* video = static_cast<VideoStream*>(self);
        if (!param || id != SPA_PARAM_Format) {
            return;
        }
        std::vector<uint8_t> memory(1024);
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(memory.data(), static_cast<uint32_t>(memory.size()));
        const spa_pod* params[2];
        // One block per buffer, sized for a whole picture. Eight buffers are preferred, but
        // anything from 2 to 16 is accepted, so nothing may count on eight.
        params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_buffers,
            SPA_POD_CHOICE_RANGE_Int(kBuffers, 2, 16), SPA_PARAM_BUFFERS_blocks, SPA_POD_Int(1),
            SPA_PARAM_BUFFERS_size, SPA_POD_Int(bufferSizeOf(video->video_)), SPA_PARAM_BUFFERS_stride,
            SPA_POD_Int(strideOf(video->video_))));
        // Asks for a header on each buffer; it is where onProcess() puts the time and sequence
        // number.
        params[1] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &builder, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Header),
            SPA_PARAM_META_size, SPA_POD_Int(sizeof(spa_meta_header))));
        pw_stream_update_params(video->stream_->get(), params, 2);
    }

    // Fills nothing itself: it starts a graph cycle, and that cycle calls onProcess().
    static void onTimer(void* self, uint64_t /*expirations*/) {
        pw_stream_trigger_process(static_cast<VideoStream*>(self)->stream_->get());
    }

    static void onProcess(void* self) {
        auto* video = static_cast<VideoStream*>(self);
        useNextBuffer(video->stream_->get(), [video](pw_buffer& buffer) {
            spa_data& data = buffer.buffer->datas[0];
            if (!data.data) {
                return;
            }
            const int stride = strideOf(video->video_);
            // The fill function sees the whole mapped buffer, which can be larger than a picture.
            // It reports the bytes it used, and readers are told that size, which matters for
            // JPEG, where it changes from picture to picture.
            const size_t used = video->video_.fill({static_cast<uint8_t*>(data.data), data.maxsize}, stride);
            data.chunk->offset = 0;
            data.chunk->size = static_cast<uint32_t>(used);
            data.chunk->stride = stride;
            // The header is absent when it was not negotiated; the picture then goes out without a
            // time. Otherwise the stamp is taken after filling, and the sequence number grows by
            // one per stamped buffer.
            if (auto* header = static_cast<spa_meta_header*>(
                    spa_buffer_find_meta_data(buffer.buffer, SPA_META_Header, sizeof(spa_meta_header)))) {
                header->pts = monotonicNanoseconds();
                header->flags = 0;
                header->seq = video->sequence_++;
                header->dts_offset = 0;
            }
        });
    }

    std::shared_ptr<PipewireLoop> loop_;
    // Declared before the stream, as the callbacks read it for as long as the stream exists.
    PublishedVideo video_;
    std::unique_ptr<PipewireStream> stream_;
    spa_source* timer_ = nullptr;
    uint64_t sequence_ = 0;
};

// The sound: filled whenever the graph asks for the next stretch.
class PipewirePublisher::SoundStream {
public:
    SoundStream(std::shared_ptr<PipewireLoop> loop, const std::string& node, PublishedSound sound)
        : sound_(std::move(sound)) {
        static const pw_stream_events events = streamEvents(&SoundStream::onProcess);
        stream_ = std::make_unique<PipewireStream>(
            loop, node, nodeProperties(node, "Zanvio virtual microphone", "Audio/Source"), events, this);
        std::vector<uint8_t> memory(1024);
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(memory.data(), static_cast<uint32_t>(memory.size()));
        spa_audio_info_raw info{};
        info.format = SPA_AUDIO_FORMAT_F32;
        info.rate = static_cast<uint32_t>(sound_.sampleRate);
        info.channels = static_cast<uint32_t>(sound_.channels);
        const spa_pod* params[] = {spa_format_audio_raw_build(&builder, SPA_PARAM_EnumFormat, &info)};
        // Without the driver flag the stream follows the graph's clock and is called when samples
        // are needed.
        const auto flags = static_cast<pw_stream_flags>(PW_STREAM_FLAG_MAP_BUFFERS);
        if (pw_stream_connect(stream_->get(), PW_DIRECTION_OUTPUT, PW_ID_ANY, flags, params, 1) < 0) {
            throw CameraError("PipeWire refused the microphone node " + node);
        }
    }

private:
    static void onProcess(void* self) {
        auto* sound = static_cast<SoundStream*>(self);
        useNextBuffer(sound->stream_->get(), [sound](pw_buffer& buffer) {
            spa_data& data = buffer.buffer->datas[0];
            if (!data.data) {
                return;
            }
            // A frame is one sample for each channel, so stereo takes 8 bytes. The channel count
            // must be above zero, as the next step divides by this.
            const auto frameBytes = static_cast<uint32_t>(sizeof(float) * static_cast<size_t>(sound->sound_.channels));
            // As much as the graph asks for, when it says.
            uint32_t frames = data.maxsize / frameBytes;
            // With 8192 bytes of mono there is room for 2048 frames; a request for 1024 cuts that
            // to 1024 frames and 4096 bytes. A request of 0 means no wish was given, so the whole
            // buffer is filled.
            if (buffer.requested > 0) {
                frames = std::min(frames, static_cast<uint32_t>(buffer.requested));
            }
            sound->sound_.fill({static_cast<float*>(data.data), static_cast<size_t>(frames) * sound->sound_.channels});
            data.chunk->offset = 0;
            data.chunk->stride = static_cast<int32_t>(frameBytes);
            data.chunk->size = frames * frameBytes;
        });
    }

    // Outlives the stream below it, whose callback uses it.
    PublishedSound sound_;
    std::unique_ptr<PipewireStream> stream_;
};

PipewirePublisher::PipewirePublisher(const std::string& name, PublishedVideo video, PublishedSound sound)
    : name_(name), loop_(PipewireLoop::connect()) {
    // Held while both nodes are made, so their callbacks wait until sync() lets go of the lock.
    const PipewireLoop::Lock lock(*loop_);
    video_ = std::make_unique<VideoStream>(loop_, cameraNode(), std::move(video));
    sound_ = std::make_unique<SoundStream>(loop_, microphoneNode(), std::move(sound));
    // Connecting only sends requests. This wait gives the daemon time to handle them, so that
    // others can look for the nodes once the constructor returns.
    if (!loop_->sync()) {
        throw CameraError("the PipeWire daemon did not take the virtual camera's nodes");
    }
}

// Defined here, where the stream classes are complete. The sound ends before the picture, and each
// stream takes the lock for its own removal.
PipewirePublisher::~PipewirePublisher() = default;

std::string PipewirePublisher::cameraNode() const {
    return name_ + "-camera";
}

std::string PipewirePublisher::microphoneNode() const {
    return name_ + "-microphone";
}

bool PipewirePublisher::connected() const {
    return !loop_->broken();
}

}  // namespace zanvio
