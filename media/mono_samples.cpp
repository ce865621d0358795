/*
 * Finds the best audio stream of a file, decodes it packet by packet and resamples each decoded
 * frame to mono floats, appended to one growing vector. The two lambdas share the decoder,
 * resampler and vector: receive takes every frame the decoder has ready and passes it to convert.
 * After the last packet the decoder is drained first and the resampler second, since the decoder's
 * last frames still have to pass through the resampler.
 */
#include "media/mono_samples.h"

#include <algorithm>

extern "C" {
#include <libavutil/channel_layout.h>
}

#include "media/ffmpeg.h"

namespace zanvio {

std::vector<float> readMonoSamples(const std::filesystem::path& path, int sampleRate) {
    ffmpeg::InputFormat input = ffmpeg::openInput(path.string());
    const int stream = ffmpeg::check(av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0),
                                     "no sound in " + path.string());
    ffmpeg::CodecContext decoder = ffmpeg::openDecoder(*input->streams[stream], path.string());
    SwrContext* raw = nullptr;
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    ffmpeg::check(swr_alloc_set_opts2(&raw, &mono, AV_SAMPLE_FMT_FLT, sampleRate, &decoder->ch_layout,
                                      decoder->sample_fmt, decoder->sample_rate, 0, nullptr),
                  "cannot convert speech");
    ffmpeg::ResampleContext resampler(raw);
    ffmpeg::check(swr_init(resampler.get()), "cannot convert speech");

    std::vector<float> samples;
    const auto convert = [&](const uint8_t** data, int count) {
        // This is an upper bound, so the vector grows to it and is then trimmed to what was made:
        // with 1000 samples held, room for 520 and 512 made, it ends at 1512.
        const int room = swr_get_out_samples(resampler.get(), count);
        const size_t old = samples.size();
        samples.resize(old + static_cast<size_t>(std::max(room, 0)));
        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(samples.data() + old)};
        const int made = ffmpeg::check(swr_convert(resampler.get(), out, room, data, count), "cannot convert speech");
        samples.resize(old + static_cast<size_t>(made));
    };
    ffmpeg::Packet packet = ffmpeg::allocatePacket();
    ffmpeg::Frame frame = ffmpeg::allocateFrame();
    const auto receive = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
            convert(const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
        }
    };
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        if (packet->stream_index == stream) {
            // Frames are taken out after each packet, because a decoder with a full output refuses
            // further input.
            ffmpeg::check(avcodec_send_packet(decoder.get(), packet.get()), "cannot decode speech");
            receive();
        }
        av_packet_unref(packet.get());
    }
    // A null packet marks the end of the stream and makes the decoder give up the frames it has
    // been holding back.
    avcodec_send_packet(decoder.get(), nullptr);
    receive();
    convert(nullptr, 0);  // what the resampler still holds
    return samples;
}

}  // namespace zanvio
