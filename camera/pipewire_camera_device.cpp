/*
 * Streams pictures from a PipeWire camera node, alongside sound from a CameraSound. The
 * constructor checks that the node exists; capture opens the sound and then a VideoStream, which
 * offers a ranked list of formats, builds a reader for the one agreed and passes on each picture
 * with the time it was taken. The stream's callbacks work on PipeWire's thread, while the capture
 * thread polls the sound and watches for the stream's end. The loop lock keeps the two apart while
 * the stream is created or destroyed.
 */
#include "camera/pipewire_camera_device.h"

#include <spa/param/video/format-utils.h>
#include <spa/param/video/mjpg-utils.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

#include "base/log.h"
#include "camera/camera_sound.h"
#include "camera/captured_frame_reader.h"
#include "camera/pipewire_loop.h"
#include "camera/pipewire_nodes.h"

namespace zanvio {
namespace {

// What the stream asks for, one tier after the other; PipeWire links with the first tier the
// camera meets, in the camera's own order within it. The tiers follow chooseCaptureMode(): 30
// frames a second or more before 15 or more before any rate; within that a picture of 720p,
// then down to 540p, 360p and any size up to 720p; raw before JPEG; a camera with nothing up to
// 720p last.
struct WantedTier {
    spa_rectangle smallest;
    spa_rectangle largest;
    // The lower end of the rate range; wantedFormat sets the upper end to 1000 for every tier.
    spa_fraction slowest;
};

std::vector<WantedTier> wantedTiers() {
    constexpr spa_rectangle kLargest{1280, 720};
    // 59/2 is 29.5, a little under 30, so that a camera running at 30000/1001 (about 29.97) still
    // meets the first tiers. 0/1 also admits a variable rate, which PipeWire writes that way.
    const spa_fraction paces[] = {{59, 2}, {15, 1}, {0, 1}};
    const spa_rectangle floors[] = {{1280, 720}, {960, 540}, {640, 360}, {1, 1}};
    std::vector<WantedTier> tiers;
    // The pace is the outer loop, so it outweighs the size: 640x360 at 30 frames a second ranks
    // above 1280x720 at 15. This gives twelve tiers, and the one after the loop makes thirteen.
    for (const spa_fraction pace : paces) {
        for (const spa_rectangle floor : floors) {
            tiers.push_back({floor, kLargest, pace});
        }
    }
    // A camera with nothing but 1920x1080 meets none of the tiers above, because width and height
    // both have to fit.
    tiers.push_back({{1, 1}, {8192, 8192}, {0, 1}});
    return tiers;
}

// Builds one format offer in the builder's memory and returns a pointer into it, so that memory
// has to outlive every use of the result.
const spa_pod* wantedFormat(spa_pod_builder& builder, uint32_t subtype, const WantedTier& tier) {
    // The default of the size range, which has to lie inside it. For the last tier the upper end
    // would ask for 8192x8192, so 1280x720 is preferred there too.
    const spa_rectangle preferred = tier.largest.width > 1280 ? spa_rectangle{1280, 720} : tier.largest;
    const spa_fraction rate{30, 1};
    const spa_fraction fastest{1000, 1};
    spa_pod_frame frame{};
    spa_pod_builder_push_object(&builder, &frame, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat);
    spa_pod_builder_add(&builder, SPA_FORMAT_mediaType, SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype,
                        SPA_POD_Id(subtype), 0);
    if (subtype == SPA_MEDIA_SUBTYPE_raw) {
        // The first id of an enum choice is its default and appears again among the alternatives,
        // hence ten ids for nine packings. Each packing offered here needs a case in encodingOf,
        // or agreedMode turns the agreed format down. JPEG has no packing to choose.
        spa_pod_builder_add(&builder, SPA_FORMAT_VIDEO_format,
                            SPA_POD_CHOICE_ENUM_Id(10, SPA_VIDEO_FORMAT_YUY2, SPA_VIDEO_FORMAT_YUY2, SPA_VIDEO_FORMAT_NV12,
                                                   SPA_VIDEO_FORMAT_I420, SPA_VIDEO_FORMAT_RGBx, SPA_VIDEO_FORMAT_BGRx,
                                                   SPA_VIDEO_FORMAT_RGBA, SPA_VIDEO_FORMAT_BGRA, SPA_VIDEO_FORMAT_RGB,
                                                   SPA_VIDEO_FORMAT_BGR),
                            0);
    }
    spa_pod_builder_add(&builder, SPA_FORMAT_VIDEO_size,
                        SPA_POD_CHOICE_RANGE_Rectangle(&preferred, &tier.smallest, &tier.largest),
                        SPA_FORMAT_VIDEO_framerate, SPA_POD_CHOICE_RANGE_Fraction(&rate, &tier.slowest, &fastest), 0);
    return static_cast<const spa_pod*>(spa_pod_builder_pop(&builder, &frame));
}

// Two offers for each tier, raw ahead of JPEG, 26 in all. Their order is the ranking, so it must
// survive any change here.
std::vector<const spa_pod*> wantedFormats(spa_pod_builder& builder) {
    std::vector<const spa_pod*> formats;
    for (const WantedTier& tier : wantedTiers()) {
        for (const uint32_t subtype : {SPA_MEDIA_SUBTYPE_raw, SPA_MEDIA_SUBTYPE_mjpg}) {
            formats.push_back(wantedFormat(builder, subtype, tier));
        }
    }
    return formats;
}

std::optional<CaptureEncoding> encodingOf(uint32_t rawFormat) {
    switch (rawFormat) {
        case SPA_VIDEO_FORMAT_YUY2: return CaptureEncoding::yuyv;
        case SPA_VIDEO_FORMAT_NV12: return CaptureEncoding::nv12;
        case SPA_VIDEO_FORMAT_I420: return CaptureEncoding::i420;
        case SPA_VIDEO_FORMAT_RGB: return CaptureEncoding::rgb24;
        case SPA_VIDEO_FORMAT_BGR: return CaptureEncoding::bgr24;
        // The fourth byte is ignored whether it is padding or alpha, so both kinds share one
        // encoding.
        case SPA_VIDEO_FORMAT_RGBx:
        case SPA_VIDEO_FORMAT_RGBA: return CaptureEncoding::rgbx;
        case SPA_VIDEO_FORMAT_BGRx:
        case SPA_VIDEO_FORMAT_BGRA: return CaptureEncoding::bgrx;
        default: return std::nullopt;
    }
}

// The packing and size agreed with the node.
std::optional<CaptureMode> agreedMode(const spa_pod* param) {
    uint32_t mediaType = 0;
    uint32_t mediaSubtype = 0;
    if (spa_format_parse(param, &mediaType, &mediaSubtype) < 0 || mediaType != SPA_MEDIA_TYPE_video) {
        return std::nullopt;
    }
    CaptureMode mode;
    spa_rectangle size{};
    spa_fraction rate{};
    if (mediaSubtype == SPA_MEDIA_SUBTYPE_mjpg) {
        spa_video_info_mjpg info{};
        if (spa_format_video_mjpg_parse(param, &info) < 0) {
            return std::nullopt;
        }
        mode.encoding = CaptureEncoding::jpeg;
        size = info.size;
        rate = info.framerate;
    } else {
        spa_video_info_raw info{};
        // Any subtype other than raw or JPEG ends here, before its fields are parsed as raw video.
        if (mediaSubtype != SPA_MEDIA_SUBTYPE_raw || spa_format_video_raw_parse(param, &info) < 0) {
            return std::nullopt;
        }
        const auto encoding = encodingOf(info.format);
        if (!encoding) {
            return std::nullopt;
        }
        mode.encoding = *encoding;
        size = info.size;
        rate = info.framerate;
    }
    mode.width = static_cast<int>(size.width);
    mode.height = static_cast<int>(size.height);
    // The mode holds the time between frames, the reciprocal of the rate: 30/1 frames a second
    // becomes an interval of 1/30 s, so the two parts swap places.
    mode.intervalNumerator = static_cast<int>(rate.denom);
    mode.intervalDenominator = static_cast<int>(rate.num);
    return mode;
}

}  // namespace

// The picture stream. Its callbacks run on PipeWire's thread; the capture thread only asks
// whether the camera went away.
class PipewireCameraDevice::VideoStream {
public:
    using Delivery = std::function<void(const std::shared_ptr<const RgbaImage>&, CameraSound::Clock::time_point)>;

    VideoStream(std::shared_ptr<PipewireLoop> loop, const std::string& node, Delivery delivery)
        : loop_(std::move(loop)), delivery_(std::move(delivery)) {
        // Static so that the table stays valid for as long as a stream uses it, and one serves all
        // streams: the callbacks find their VideoStream through the data pointer, given as this
        // below.
        static const pw_stream_events events =
            streamEvents(&VideoStream::onProcess, &VideoStream::onParamChanged, &VideoStream::onStateChanged);
        pw_properties* properties = cameraCaptureProperties("Video", node);
        // Held until the stream is connected, so that callbacks on PipeWire's thread find stream_
        // already set.
        const PipewireLoop::Lock lock(*loop_);
        stream_ = std::make_unique<PipewireStream>(loop_, "zanvio-camera", properties, events, this);
        // Room for every tier's two formats.
        std::vector<uint8_t> memory(32768);
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(memory.data(), static_cast<uint32_t>(memory.size()));
        std::vector<const spa_pod*> params = wantedFormats(builder);
        // A camera that goes away ends the stream: no other camera takes its place unasked.
        const auto flags = static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS |
                                                        PW_STREAM_FLAG_DONT_RECONNECT);
        // MAP_BUFFERS is what gives deliver() a readable pointer even when the memory arrives as a
        // file descriptor.
        if (pw_stream_connect(stream_->get(), PW_DIRECTION_INPUT, PW_ID_ANY, flags, params.data(),
                              static_cast<uint32_t>(params.size())) < 0) {
            throw CameraError("PipeWire refused the camera stream");
        }
    }

    // The stream goes first: its callbacks use the rest until it is destroyed. The lock keeps a
    // callback from finding the pointer already empty while the stream waits to be destroyed.
    ~VideoStream() {
        const PipewireLoop::Lock lock(*loop_);
        stream_.reset();
    }

    // The stream streamed and stopped, or failed, without being asked to.
    bool ended() const { return ended_ || loop_->broken(); }

private:
    static void onStateChanged(void* self, pw_stream_state old, pw_stream_state state, const char* error) {
        auto* video = static_cast<VideoStream*>(self);
        // Paused counts as an end only after streaming, since a stream also passes through paused
        // on its way up, before the first picture.
        if (state == PW_STREAM_STATE_ERROR || state == PW_STREAM_STATE_UNCONNECTED ||
            (old == PW_STREAM_STATE_STREAMING && state == PW_STREAM_STATE_PAUSED)) {
            if (error) {
                logWarning(std::string("Camera stream: ") + error);
            }
            // Never set back, so the capture thread notices the end on its next turn even if the
            // state changes again before then.
            video->ended_ = true;
        }
    }

    static void onParamChanged(void* self, uint32_t id, const spa_pod* param) {
        auto* video = static_cast<VideoStream*>(self);
        // A null param means the format was withdrawn. The old reader stays until a new format
        // replaces it.
        if (!param || id != SPA_PARAM_Format) {
            return;
        }
        const auto mode = agreedMode(param);
        if (!mode || mode->width <= 0 || mode->height <= 0) {
            // The error puts the stream into its error state, so onStateChanged sets ended_ and
            // capture() finishes instead of waiting for pictures that cannot be read.
            pw_stream_set_error(video->stream_->get(), -EINVAL, "the camera offers no picture format we read");
            return;
        }
        try {
            video->reader_ = std::make_unique<CapturedFrameReader>(mode->encoding, mode->width, mode->height);
        } catch (const std::exception& error) {
            // The message goes in as an argument because this call takes a printf format: a
            // percent sign in the text would otherwise be read as a conversion.
            pw_stream_set_error(video->stream_->get(), -EINVAL, "%s", error.what());
            return;
        }
        logLine(formatString("Camera format: %s %dx%d at %.2f frames a second",
                             mode->encoding == CaptureEncoding::jpeg ? "JPEG" : "raw", mode->width, mode->height,
                             mode->framesPerSecond()));
        std::vector<uint8_t> memory(512);
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(memory.data(), static_cast<uint32_t>(memory.size()));
        const spa_pod* params[2];
        // Asks for four buffers, accepting 2 to 16, and only for memory types the stream can map
        // for reading by the CPU.
        params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_buffers,
            SPA_POD_CHOICE_RANGE_Int(4, 2, 16), SPA_PARAM_BUFFERS_dataType,
            SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemPtr) | (1 << SPA_DATA_MemFd))));
        // The header carries the picture's own time stamp; without it captureTime() has to fall
        // back on the time of the graph cycle.
        params[1] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &builder, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Header),
            SPA_PARAM_META_size, SPA_POD_Int(sizeof(spa_meta_header))));
        pw_stream_update_params(video->stream_->get(), params, 2);
    }

    static void onProcess(void* self) {
        auto* video = static_cast<VideoStream*>(self);
        pw_stream* stream = video->stream_->get();
        // The newest picture wins; older ones still queued go straight back.
        pw_buffer* buffer = nullptr;
        while (pw_buffer* next = pw_stream_dequeue_buffer(stream)) {
            if (buffer) {
                pw_stream_queue_buffer(stream, buffer);
            }
            buffer = next;
        }
        if (!buffer) {
            return;
        }
        video->deliver(*buffer->buffer);
        // From here the memory belongs to the stream again, so the picture must have been read by
        // now. Each dequeued buffer has to go back, or the pool runs dry and the pictures stop.
        pw_stream_queue_buffer(stream, buffer);
    }

    void deliver(const spa_buffer& buffer) {
        const spa_data& data = buffer.datas[0];
        // There is no reader until a format has been agreed.
        if (!reader_ || !data.data || !data.chunk || (data.chunk->flags & SPA_CHUNK_FLAG_CORRUPTED)) {
            return;
        }
        // Offset and size come from the node, so both are held within the mapped memory: with
        // maxsize 1000, offset 200 and size 900 the span covers 800 bytes. An offset past the end
        // gives an empty span.
        const uint32_t offset = std::min(data.chunk->offset, data.maxsize);
        const std::span<const uint8_t> bytes(static_cast<const uint8_t*>(data.data) + offset,
                                             std::min(data.chunk->size, data.maxsize - offset));
        // A damaged or short buffer gives nothing: the next one is due soon.
        if (auto frame = reader_->read(bytes, data.chunk->stride)) {
            delivery_(frame, captureTime(buffer));
        }
    }

    // The node's own stamp of the picture (monotonic), else the time of this graph cycle.
    CameraSound::Clock::time_point captureTime(const spa_buffer& buffer) const {
        auto* header = static_cast<const spa_meta_header*>(
            spa_buffer_find_meta_data(&buffer, SPA_META_Header, sizeof(spa_meta_header)));
        // A missing header and a stamp of zero or less are treated alike, as no stamp.
        int64_t nanoseconds = header && header->pts > 0 ? header->pts : 0;
        if (nanoseconds == 0) {
            pw_time time{};
            pw_stream_get_time_n(stream_->get(), &time, sizeof(time));
            nanoseconds = time.now;
        }
        // The count is used as a time point unchanged, which holds only while Clock starts from
        // the same zero as the monotonic clock. If the graph has no time either, the present
        // moment stands in.
        return nanoseconds > 0 ? CameraSound::Clock::time_point(std::chrono::nanoseconds(nanoseconds))
                               : CameraSound::Clock::now();
    }

    std::shared_ptr<PipewireLoop> loop_;
    Delivery delivery_;
    std::unique_ptr<PipewireStream> stream_;
    // Made in onParamChanged and used in deliver. Both run on the loop's thread because the stream
    // does not ask for PW_STREAM_FLAG_RT_PROCESS; with that flag, replacing the reader could
    // collide with a read.
    std::unique_ptr<CapturedFrameReader> reader_;
    std::atomic<bool> ended_{false};
};

PipewireCameraDevice::PipewireCameraDevice(std::string node) : loop_(PipewireLoop::connect()), node_(std::move(node)) {
    const auto cameras = listPipewireNodes(*loop_, "Video/Source");
    // With no name given, any camera will do: this only proves that there is one, and the choice
    // is left to PipeWire when the stream connects.
    const auto found = std::find_if(cameras.begin(), cameras.end(),
                                    [&](const PipewireNode& each) { return node_.empty() || each.name == node_; });
    if (found == cameras.end()) {
        throw CameraError(node_.empty() ? "PipeWire has no camera" : "PipeWire has no camera " + node_);
    }
    // Without a name, found is just the first in the list and may not be the camera PipeWire
    // links, so its description is not shown.
    nodeDescription_ = node_.empty() ? "default" : found->description;
}

PipewireCameraDevice::~PipewireCameraDevice() {
    // The capture thread uses loop_ and node_, so it has to be stopped before the members are
    // destroyed.
    stopCapture();
}

std::string PipewireCameraDevice::description() const {
    return "PipeWire camera " + (node_.empty() ? std::string("(the default)") : node_ + " (" + nodeDescription_ + ")");
}

void PipewireCameraDevice::capture() {
    std::unique_ptr<VideoStream> video;
    std::unique_ptr<CameraSound> sound;
    try {
        sound = openSound();
        video = std::make_unique<VideoStream>(
            loop_, node_, [this](const std::shared_ptr<const RgbaImage>& frame, CameraSound::Clock::time_point taken) {
                // Called on PipeWire's thread. The stamp is the moment the picture was taken,
                // moved onto the device clock, so a delay on the way here does not shift it.
                deliverFrame(frame, MediaTime::fromSeconds(clockSecondsAt(taken), 90000));
            });
    } catch (const std::exception& error) {
        logError(description() + " cannot stream: " + error.what());
        return;
    }
    // Each turn waits about 50 ms, which bounds how long a vanished camera goes unnoticed and how
    // long sound waits between polls. A false return from sleepUntil ends the loop as well.
    while (!video->ended() && sleepUntil(clockSeconds() + 0.05)) {
        sound->poll();
    }
    // An end that coincides with a requested stop is expected and is not reported.
    if (video->ended() && !stopRequested()) {
        logWarning(description() + " went away");
    }
}

}  // namespace zanvio
