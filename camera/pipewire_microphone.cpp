/*
 * Records mono float sound from a PipeWire source and passes each stretch on with its rate and
 * capture time. The constructor checks that the node exists, then connects a stream under the
 * loop's lock. The agreed format arrives first and sets the sample rate; buffers that come before
 * it are given back unread. Both callbacks run on PipeWire's thread.
 */
#include "camera/pipewire_microphone.h"

#include <spa/param/audio/format-utils.h>

#include <algorithm>
#include <vector>

#include "camera/camera_device.h"
#include "camera/pipewire_loop.h"
#include "camera/pipewire_nodes.h"

namespace zanvio {

PipewireMicrophone::PipewireMicrophone(const std::string& node, Delivery delivery)
    : loop_(PipewireLoop::connect()), delivery_(std::move(delivery)) {
    // The listing takes the loop's lock itself and waits for the daemon, so it has to come before
    // the lock below.
    const auto microphones = listPipewireNodes(*loop_, "Audio/Source");
    if (microphones.empty()) {
        throw CameraError("PipeWire has no microphone");
    }
    if (!node.empty() && std::none_of(microphones.begin(), microphones.end(),
                                      [&](const PipewireNode& each) { return each.name == node; })) {
        throw CameraError("PipeWire has no microphone " + node);
    }
    static const pw_stream_events events =
        streamEvents(&PipewireMicrophone::onProcess, &PipewireMicrophone::onParamChanged);
    pw_properties* properties = cameraCaptureProperties("Audio", node);
    const PipewireLoop::Lock lock(*loop_);
    // The lock is held from here to the end, so no callback can run before stream_ is set.
    stream_ = std::make_unique<PipewireStream>(loop_, "zanvio-microphone", properties, events, this);
    std::vector<uint8_t> memory(512);
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(memory.data(), static_cast<uint32_t>(memory.size()));
    spa_audio_info_raw info{};
    // The rate stays zero, which leaves it out of the offer: the graph picks it and
    // onParamChanged() learns it.
    info.format = SPA_AUDIO_FORMAT_F32;
    info.channels = 1;
    const spa_pod* params[] = {spa_format_audio_raw_build(&builder, SPA_PARAM_EnumFormat, &info)};
    const auto flags = static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS);
    if (pw_stream_connect(stream_->get(), PW_DIRECTION_INPUT, PW_ID_ANY, flags, params, 1) < 0) {
        throw CameraError("PipeWire refused the microphone stream");
    }
}

// Members go in reverse order, so the stream ends under the lock before the delivery function it
// calls is destroyed.
PipewireMicrophone::~PipewireMicrophone() = default;

void PipewireMicrophone::onParamChanged(void* self, uint32_t id, const spa_pod* param) {
    auto* microphone = static_cast<PipewireMicrophone*>(self);
    spa_audio_info_raw info{};
    // A null param means the format was cleared; the last known rate is then kept.
    if (param && id == SPA_PARAM_Format && spa_format_audio_raw_parse(param, &info) >= 0) {
        microphone->sampleRate_ = static_cast<int>(info.rate);
    }
}

void PipewireMicrophone::onProcess(void* self) {
    auto* microphone = static_cast<PipewireMicrophone*>(self);
    pw_stream* stream = microphone->stream_->get();
    useNextBuffer(stream, [microphone, stream](pw_buffer& buffer) {
        const spa_data& data = buffer.buffer->datas[0];
        if (!data.data || !data.chunk || microphone->sampleRate_ <= 0) {
            return;
        }
        // Offset and size are held inside the mapped memory. With maxsize 4096, offset 1024 and
        // size 4000, size becomes 3072, which is 768 samples.
        const uint32_t offset = std::min(data.chunk->offset, data.maxsize);
        const uint32_t size = std::min(data.chunk->size, data.maxsize - offset);
        const std::span<const float> samples(
            reinterpret_cast<const float*>(static_cast<const uint8_t*>(data.data) + offset), size / sizeof(float));
        if (samples.empty()) {
            return;
        }
        // The graph's cycle started at now; its samples left the microphone delay ticks before.
        pw_time time{};
        pw_stream_get_time_n(stream, &time, sizeof(time));
        int64_t capturedAt = time.now;
        // The rate is the length of a tick in seconds. At 1/48000 a delay of 1024 ticks moves the
        // time back by 21,333,333 ns. Without a rate the cycle's start stands.
        if (time.rate.denom > 0) {
            capturedAt -= time.delay * static_cast<int64_t>(SPA_NSEC_PER_SEC) * time.rate.num / time.rate.denom;
        }
        // The span points into PipeWire's buffer, which is given back right after this call, so
        // its samples must be used or copied before returning.
        microphone->delivery_(samples, microphone->sampleRate_, 1, Clock::time_point(std::chrono::nanoseconds(capturedAt)));
    });
}

}  // namespace zanvio
