/*
 * Drives the audio engine through offline rendering, where each call asks for a number of frames
 * and gets back a status. Small graphs of constant-signal sources, mixers and a deliberately
 * failing node are attached, connected, switched to manual rendering and then started, in that
 * order. The tests read the outcome from the returned status, the shared output buffer and the
 * engine's sample time, which moves on only after a successful render. Requests or graphs the
 * engine cannot serve are expected to throw.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "audio/audio_engine.h"
#include "tests/support/audio_test_support.h"

namespace zanvio {
namespace {

using namespace audiotest;

const AudioFormat kMono{48000.0, 1};

// Reports a fixed status, or throws, instead of rendering.
class FailingNode final : public AudioNode {
public:
    explicit FailingNode(AudioRenderStatus status, bool throws = false) : status_(status), throws_(throws) {}
    AudioRenderStatus render(AudioBuffer&, uint32_t) override {
        // The throw comes before the status is looked at, so a throwing node never returns the
        // status it was given.
        if (throws_) {
            throw std::runtime_error("unit broke");
        }
        return status_;
    }

private:
    AudioRenderStatus status_;
    bool throws_;
};

class AudioEngineTest : public ::testing::Test {
protected:
    // Wires source, unit and main mixer in a row and sets the render limit to 4096 frames, but
    // leaves the engine stopped so that each test chooses when to start it. The mixer needs no
    // explicit connection to the output.
    void build(std::shared_ptr<AudioNode> unit) {
        source_ = std::make_shared<SignalNode>(std::vector<float>(10000, 0.5f));
        engine_.attach(source_);
        engine_.attach(unit);
        engine_.connect(*source_, *unit, kMono);
        engine_.connect(*unit, engine_.mainMixerNode(), kMono);
        engine_.enableManualRenderingMode(kMono, 4096);
    }

    AudioEngine engine_;
    std::shared_ptr<SignalNode> source_;
    AudioBuffer buffer_{kMono, 4096};
};

TEST_F(AudioEngineTest, RendersOnlyWhileRunningAndCountsSampleTime) {
    build(std::make_shared<AudioMixerNode>());
    EXPECT_EQ(engine_.renderOffline(100, buffer_), AudioRenderStatus::error);
    engine_.start();
    EXPECT_EQ(engine_.renderOffline(4096, buffer_), AudioRenderStatus::success);
    EXPECT_EQ(engine_.renderOffline(1808, buffer_), AudioRenderStatus::success);
    EXPECT_EQ(buffer_.frameLength(), 1808u);
    EXPECT_FLOAT_EQ(buffer_.channel(0)[0], 0.5f);
    // 4096 + 1808 = 5904: the refused call before the start added nothing. The source's 10000
    // samples outlast both renders.
    EXPECT_EQ(engine_.manualRenderingSampleTime(), 5904);
    engine_.stop();
    EXPECT_EQ(engine_.renderOffline(100, buffer_), AudioRenderStatus::error);
    EXPECT_EQ(engine_.manualRenderingSampleTime(), 5904);
}

TEST_F(AudioEngineTest, FailingUnitsStopTheSampleTime) {
    for (const auto status : {AudioRenderStatus::error, AudioRenderStatus::insufficientDataFromInputNode}) {
        AudioEngine engine;
        auto unit = std::make_shared<FailingNode>(status);
        engine.attach(unit);
        engine.connect(*unit, engine.outputNode(), std::nullopt);
        engine.enableManualRenderingMode(kMono, 4096);
        engine.start();
        EXPECT_EQ(engine.renderOffline(4096, buffer_), status);
        EXPECT_EQ(engine.manualRenderingSampleTime(), 0);
        EXPECT_EQ(buffer_.frameLength(), 0u);
    }
    // The success status is unreachable here; only the exception can end the render.
    build(std::make_shared<FailingNode>(AudioRenderStatus::success, true));
    engine_.start();
    EXPECT_THROW(engine_.renderOffline(4096, buffer_), std::runtime_error);
    EXPECT_EQ(engine_.manualRenderingSampleTime(), 0);
}

TEST_F(AudioEngineTest, RefusesRequestsItCannotServe) {
    build(std::make_shared<AudioMixerNode>());
    engine_.start();
    // Each refused call breaks a single limit: 4097 is one frame over the maximum, 200 frames
    // exceed a capacity of 100, and the stereo buffer has room but the wrong channel count.
    AudioBuffer stereo({48000.0, 2}, 4096);
    AudioBuffer small(kMono, 100);
    EXPECT_THROW(engine_.renderOffline(4097, buffer_), AudioEngineError);
    EXPECT_THROW(engine_.renderOffline(200, small), AudioEngineError);
    EXPECT_THROW(engine_.renderOffline(100, stereo), AudioEngineError);
    // The same call succeeded inside build(); what differs is that the engine is now running,
    // along with the smaller maximum.
    EXPECT_THROW(engine_.enableManualRenderingMode(kMono, 1024), AudioEngineError);
}

TEST_F(AudioEngineTest, ChecksTheGraphWhenBuilding) {
    auto first = std::make_shared<AudioMixerNode>();
    auto second = std::make_shared<AudioMixerNode>();
    auto stranger = std::make_shared<AudioMixerNode>();
    engine_.attach(first);
    engine_.attach(second);
    engine_.connect(*first, *second, kMono);
    EXPECT_THROW(engine_.connect(*second, *first, kMono), AudioEngineError) << "a loop";
    EXPECT_THROW(engine_.connect(*first, *stranger, kMono), AudioEngineError) << "not attached";
    // Connecting at 44100 Hz is accepted, as is enabling 48000 Hz rendering afterwards; the
    // mismatch surfaces only at start().
    engine_.connect(*second, engine_.outputNode(), AudioFormat{44100.0, 1});
    EXPECT_THROW(engine_.start(), AudioEngineError) << "no manual rendering yet";
    engine_.enableManualRenderingMode(kMono, 4096);
    EXPECT_THROW(engine_.start(), AudioEngineError) << "a connection at another rate";
}

TEST_F(AudioEngineTest, MixerSumsItsInputsAndOutputNodeTakesOneSource) {
    auto quiet = std::make_shared<SignalNode>(std::vector<float>(100, 0.25f));
    auto loud = std::make_shared<SignalNode>(std::vector<float>(100, 0.5f));
    engine_.attach(quiet);
    engine_.attach(loud);
    engine_.connect(*quiet, engine_.mainMixerNode(), kMono);
    engine_.connect(*loud, engine_.mainMixerNode(), kMono);
    engine_.enableManualRenderingMode(kMono, 4096);
    engine_.start();
    ASSERT_EQ(engine_.renderOffline(10, buffer_), AudioRenderStatus::success);
    // 0.25 + 0.5 = 0.75, so neither input replaced the other.
    EXPECT_FLOAT_EQ(buffer_.channel(0)[9], 0.75f);
    engine_.stop();

    // The output node keeps a single source, so this link displaces the mixer and the quiet signal
    // drops out, leaving 0.5.
    engine_.connect(*loud, engine_.outputNode(), kMono);
    engine_.start();
    ASSERT_EQ(engine_.renderOffline(10, buffer_), AudioRenderStatus::success);
    EXPECT_FLOAT_EQ(buffer_.channel(0)[9], 0.5f) << "the mixer no longer reaches the output";
}

}  // namespace
}  // namespace zanvio
