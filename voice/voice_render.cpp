/*
 * Plays a source through a voice's units in an engine that is pulled block by block instead of by
 * a sound device. The constructor builds the chain, schedules the file and starts the engine;
 * renderInto then runs the loop and stops both player and engine. A source rate out of range
 * throws, while failures to enable manual rendering or to start are only logged. Failures during
 * the loop are gathered in the result, which callers must check.
 */
#include "voice/voice_render.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "base/log.h"
#include "voice/voice_chain.h"

namespace zanvio {
namespace {

void logFailure(const char* text, const std::exception& error) {
    logError(std::string(text) + error.what());
}

void countFailure(VoiceRenderResult& result, const std::string& reason) {
    // Only the first reason is kept, while the count goes on rising: later failures often follow
    // from the first.
    if (result.failures++ == 0) {
        result.firstFailure = reason;
    }
}

}  // namespace

std::optional<std::string> VoiceRenderResult::whyIncomplete(int64_t length) const {
    if (failures > 0) {
        return firstFailure;
    }
    // With no failure counted, the frame total still has to match: 9000 of 10000 gives a reason,
    // 10000 of 10000 gives nothing.
    if (framesRendered != length) {
        return formatString("%lld of %lld frames were rendered", static_cast<long long>(framesRendered),
                            static_cast<long long>(length));
    }
    return std::nullopt;
}

VoiceRenderResult renderOfflineLoop(AudioEngine& engine, int64_t length, AudioFileWriter* output) {
    AudioBuffer buffer(engine.manualRenderingFormat(), engine.manualRenderingMaximumFrameCount());
    VoiceRenderResult result;
    int stalledCalls = 0;
    bool writeFailed = false;
    while (engine.manualRenderingSampleTime() < length) {
        const int64_t before = engine.manualRenderingSampleTime();
        // With a capacity of 4096 and a length of 10000, the calls ask for 4096, 4096 and 1808
        // frames. The minimum is taken in 64 bits, so a long remainder is not cut off by the cast.
        const auto frames = static_cast<uint32_t>(std::min<int64_t>(buffer.frameCapacity(), length - before));
        try {
            switch (engine.renderOffline(frames, buffer)) {
            case AudioRenderStatus::success:
                if (output) {
                    try {
                        // Writes the frames the buffer actually holds, which can be fewer than
                        // were asked for.
                        output->write(buffer.channels(), buffer.frameLength());
                    } catch (const std::exception& error) {
                        // A file that cannot take one block (a full disk) takes none of the rest.
                        logFailure("render failed, ", error);
                        countFailure(result, error.what());
                        // A break here would leave only the switch, so the flag carries the
                        // decision out to the loop.
                        writeFailed = true;
                    }
                }
                break;
            case AudioRenderStatus::insufficientDataFromInputNode:
            case AudioRenderStatus::cannotDoInCurrentContext:
                break;
            case AudioRenderStatus::error:
                logError("render failed");
                countFailure(result, "the engine could not render");
                break;
            default:
                logError("render failed UNKNONW");
                countFailure(result, "the engine could not render");
                break;
            }
        } catch (const std::exception& error) {
            logFailure("render failed, ", error);
            countFailure(result, error.what());
        }
        if (writeFailed) {
            break;
        }
        // Progress is judged by the sample time, not the status, so calls that throw or lack data
        // count as stalls too. A call that moves the time resets the count; without the limit, a
        // stuck engine would loop forever.
        stalledCalls = engine.manualRenderingSampleTime() == before ? stalledCalls + 1 : 0;
        if (stalledCalls == kVoiceRenderStallLimit) {
            const std::string reason = formatString("%d calls in a row rendered nothing", kVoiceRenderStallLimit);
            logError("render stopped: " + reason);
            countFailure(result, reason);
            break;
        }
    }
    result.framesRendered = engine.manualRenderingSampleTime();
    return result;
}

VoiceRender::VoiceRender(const VoicePreset& preset, std::shared_ptr<AudioFileReader> source)
    : source_(std::move(source)), player_(std::make_shared<AudioPlayerNode>()) {
    const AudioFormat format = source_->processingFormat();
    // Both bounds are accepted: 8000 Hz passes and 7999 Hz throws, before the chain is built.
    if (!(format.sampleRate >= kLowestVoiceSampleRate && format.sampleRate <= kHighestVoiceSampleRate)) {
        throw std::invalid_argument(source_->path().string() + " is sound at " +
                                    std::to_string(static_cast<long long>(format.sampleRate)) + " Hz; voices take " +
                                    std::to_string(kLowestVoiceSampleRate) + " to " +
                                    std::to_string(kHighestVoiceSampleRate) + " Hz");
    }
    assembleVoiceChain(engine_, player_, preset, format);
    player_->scheduleFile(source_);
    try {
        // Manual rendering has to be set up before the start, since AVAudioEngine takes that
        // change only while stopped.
        engine_.enableManualRenderingMode(format, kVoiceRenderMaximumFrames);
    } catch (const std::exception& error) {
        logFailure("could not enable manual rendering mode, ", error);
    }
    try {
        // The player can play only in a running engine; sharing one try means a failed start skips
        // play.
        engine_.start();
        player_->play();
    } catch (const std::exception& error) {
        logFailure("Could not start engine, ", error);
    }
}

VoiceRenderResult VoiceRender::renderInto(AudioFileWriter* output) {
    // The length is the source's own frame count, so an echo or reverb tail beyond it is cut off.
    // A faster voice gets the same length: at rate 1.2, 48000 frames of source are used up after
    // about 40000.
    const VoiceRenderResult result = renderOfflineLoop(engine_, source_->length(), output);
    player_->stop();
    engine_.stop();
    return result;
}

}  // namespace zanvio
