/*
 * Checks offline voice rendering at two levels. The fixture runs renderOfflineLoop over a small
 * engine graph in which a probe sits between a sine source and the main mixer, so tests can see
 * the block sizes pulled and inject failures. The later tests mostly build a VoiceRender from a
 * preset, render into a WAV file in a scratch folder and measure what they read back. Each writer
 * must be finished before its file is read.
 */
#include <gtest/gtest.h>

#include "audio/audio_mixer_node.h"
#include "base/log.h"
#include "tests/support/audio_test_support.h"
#include "voice/voice_presets.h"
#include "voice/voice_render.h"

namespace zanvio {
namespace {

using namespace audiotest;

constexpr int kRate = 48000;

// Passes sound through, remembering each block size asked for, or answers with a fixed status.
class ProbeNode final : public AudioNode {
public:
    std::vector<uint32_t> requests;
    // While empty, render pulls from input 0; once set, it is returned without pulling anything.
    std::optional<AudioRenderStatus> answer;
    // Wins over answer, because render tests it first.
    bool throws = false;

    AudioRenderStatus render(AudioBuffer& buffer, uint32_t frames) override {
        // Recorded before the throw or fixed answer, so failed calls are counted too; the stall
        // test depends on this.
        requests.push_back(frames);
        if (throws) {
            throw std::runtime_error("probe broke");
        }
        return answer ? *answer : pullInput(0, buffer, frames);
    }
};

class VoiceRenderLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 10000.0 / 48000 seconds gives 10000 samples, exactly the frame count the loop tests ask
        // for.
        source_ = std::make_shared<SignalNode>(sine(440.0, 10000.0 / kRate, kRate));
        engine_.attach(source_);
        engine_.attach(probe_);
        engine_.connect(*source_, *probe_, std::nullopt);
        engine_.connect(*probe_, engine_.mainMixerNode(), std::nullopt);
        engine_.enableManualRenderingMode(AudioFormat{kRate, 1}, kVoiceRenderMaximumFrames);
        engine_.start();
    }

    ScratchFolder folder_;
    AudioEngine engine_;
    std::shared_ptr<SignalNode> source_;
    // Created with the fixture, so it exists when SetUp attaches it. Tests set its answer and
    // throws afterwards, on an engine that is already started.
    std::shared_ptr<ProbeNode> probe_ = std::make_shared<ProbeNode>();
    LogCapture log_;
};

TEST_F(VoiceRenderLoopTest, RendersTheSourceLengthInBlocksOfAtMost4096) {
    AudioFileWriter output(folder_ / "out.wav", AudioFileSettings{AudioCodec::pcmFloat32, kRate, 1, 0});
    const VoiceRenderResult result = renderOfflineLoop(engine_, 10000, &output);
    output.finish();
    // 4096 + 4096 + 1808 = 10000: the last request is cut to the frames that remain.
    EXPECT_EQ(probe_->requests, (std::vector<uint32_t>{4096, 4096, 1808}));
    EXPECT_EQ(result.framesRendered, 10000);
    EXPECT_EQ(result.failures, 0);
    // Samples are compared exactly, which relies on the 32-bit float codec above; an integer
    // format would round them.
    EXPECT_EQ(readMono(folder_ / "out.wav"), sine(440.0, 10000.0 / kRate, kRate));
    EXPECT_TRUE(log_.lines().empty());
}

struct FailureCase {
    const char* label;
    std::optional<AudioRenderStatus> answer;
    bool throws;
    const char* logged;  // nothing for the statuses that are only retried
};

class VoiceRenderLoopFailures : public VoiceRenderLoopTest, public ::testing::WithParamInterface<FailureCase> {};

// The probe fails on every call, so no progress ever resets the stall count and the loop must end
// after kVoiceRenderStallLimit requests.
TEST_P(VoiceRenderLoopFailures, LogsEachFailureAndGivesUpWhenNothingMoves) {
    const FailureCase& failure = GetParam();
    probe_->answer = failure.answer;
    probe_->throws = failure.throws;
    const VoiceRenderResult result = renderOfflineLoop(engine_, 10000, nullptr);
    EXPECT_EQ(result.framesRendered, 0);
    EXPECT_EQ(probe_->requests.size(), static_cast<size_t>(kVoiceRenderStallLimit));
    std::vector<std::string> expected;
    if (failure.logged) {
        // One line per failed call; the statuses that are only retried leave just the closing line
        // below.
        expected.assign(kVoiceRenderStallLimit, failure.logged);
    }
    // The 3 is written out while the counts above use kVoiceRenderStallLimit, so a change to that
    // constant affects this text too.
    expected.push_back("render stopped: 3 calls in a row rendered nothing");
    EXPECT_EQ(log_.lines(), expected);
}

// Each label becomes part of a test name, so it must be unique and free of spaces and punctuation.
// The Thrown case leaves answer empty and expects the exception's own text after the comma.
INSTANTIATE_TEST_SUITE_P(
    VoiceStatuses, VoiceRenderLoopFailures,
    ::testing::Values(FailureCase{"Error", AudioRenderStatus::error, false, "render failed"},
                      FailureCase{"Thrown", std::nullopt, true, "render failed, probe broke"},
                      FailureCase{"Unknown", static_cast<AudioRenderStatus>(7), false, "render failed UNKNONW"},
                      FailureCase{"InsufficientData", AudioRenderStatus::insufficientDataFromInputNode, false, nullptr},
                      FailureCase{"CannotDoNow", AudioRenderStatus::cannotDoInCurrentContext, false, nullptr}),
    [](const auto& param) { return std::string(param.param.label); });

TEST(VoiceRender, EngineThatCannotRenderEndsTheLoop) {
    ScratchFolder folder;
    auto source = std::make_shared<AudioFileReader>(writeMono(folder / "in.wav", sine(440.0, 0.2, kRate), kRate));
    LogCapture log;
    AudioEngine engine;  // never started
    EXPECT_EQ(renderOfflineLoop(engine, source->length(), nullptr).framesRendered, 0);
    EXPECT_TRUE(log.contains("render failed"));
}

// Renders a mono 48 kHz signal through a voice's own chain into a WAV file and reads it back.
std::vector<float> renderVoice(const std::string& name, const std::vector<float>& input) {
    ScratchFolder folder;
    auto source = std::make_shared<AudioFileReader>(writeMono(folder / "in.wav", input, kRate));
    AudioFileWriter output(folder / "out.wav", source->fileSettings());
    // The name must match a preset, since the lookup result is dereferenced at once.
    VoiceRender render(*findVoicePreset(name), source);
    const VoiceRenderResult result = render.renderInto(&output);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot be used in a
    // function that returns samples.
    EXPECT_EQ(result.failures, 0);
    output.finish();
    return readMono(folder / "out.wav");
}

// Every voice finishes at every rate it takes, with the source's length and sound samples.
TEST(VoiceRender, EveryVoiceRendersEveryRateToTheSourceLength) {
    for (const int rate : {8000, 11025, 22050, 44100, 48000, 96000, 192000}) {
        ScratchFolder folder;
        const std::vector<float> input = sine(440.0, 0.2, rate);
        const fs::path in = writeMono(folder / "in.wav", input, rate);
        for (const VoicePreset& preset : voicePresets()) {
            // A fresh reader for each voice, so none starts from where the previous render left
            // off reading.
            auto source = std::make_shared<AudioFileReader>(in);
            AudioFileWriter output(folder / "out.wav", source->fileSettings());
            const VoiceRenderResult result = VoiceRender(preset, source).renderInto(&output);
            output.finish();
            EXPECT_EQ(result.failures, 0) << preset.name << " at " << rate;
            const std::vector<float> rendered = readMono(folder / "out.wav");
            EXPECT_EQ(rendered.size(), input.size()) << preset.name << " at " << rate;
            EXPECT_TRUE(std::all_of(rendered.begin(), rendered.end(), [](float sample) { return std::isfinite(sample); }))
                << preset.name << " at " << rate;
        }
    }
}

// Below telephone sound or above the fastest studio rate, no unit is built at all.
TEST(VoiceRender, RatesOutsideTheUnitsRangeAreRefusedNamingTheFile) {
    ScratchFolder folder;
    // 7999 and 384001 lie just outside the accepted range; the upper limit itself is tried after
    // the loop.
    for (const int rate : {1, 100, 7999, 384001}) {
        // The tone follows the rate, 25 Hz at 100 Hz for example, to stay below half of it.
        const fs::path in = writeMono(folder / "in.wav", sine(0.25 * rate, 0.5, rate), rate);
        const auto source = std::make_shared<AudioFileReader>(in);
        try {
            VoiceRender render(*findVoicePreset("Robot"), source);
            ADD_FAILURE() << rate << " Hz was taken";
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(error.what(), in.string() + " is sound at " + std::to_string(rate) +
                                        " Hz; voices take 8000 to 384000 Hz");
        }
    }
    const fs::path in = writeMono(folder / "in.wav", sine(440.0, 0.1, 384000), 384000);
    EXPECT_NO_THROW(VoiceRender(*findVoicePreset("Robot"), std::make_shared<AudioFileReader>(in)));
}

TEST(VoiceRender, ChipmunkAndGorillaShiftASineByTheirCents) {
    for (const auto& [name, cents] : {std::pair{"Chipmunk", 1500.0}, std::pair{"Gorilla", -500.0}}) {
        // 1500 cents is a factor of 2^(1500/1200), about 2.38, so 220 Hz becomes about 523 Hz;
        // -500 cents gives about 165 Hz.
        const std::vector<float> output = renderVoice(name, sine(220.0, 1.0, kRate));
        ASSERT_EQ(output.size(), static_cast<size_t>(kRate)) << name;
        EXPECT_NEAR(centsBetween(toneFrequency(output, kRate, 0.2, 0.8), 220.0), cents, 20.0) << name;
    }
}

TEST(VoiceRender, MouseSpeaksFasterInsideAnUnchangedLength) {
    const std::vector<float> input = sine(220.0, 1.2, kRate) + silence(0.8, kRate);
    const std::vector<float> output = renderVoice("Mouse", input);
    ASSERT_EQ(output.size(), input.size());
    // 1.2 s of voice at rate 1.2 ends after about a second; the rest is the engine's silence.
    EXPECT_GT(level(output, kRate, 0.7, 0.9), 0.2);
    // At unchanged speed the voice would last until 1.2 s and be heard in this window.
    EXPECT_LT(level(output, kRate, 1.1, 2.0), 0.01);
    // 1000 cents puts the tone near 392 Hz. Were the faster speed to raise the pitch as well, it
    // would add about 316 cents, far beyond the tolerance of 20.
    EXPECT_NEAR(centsBetween(toneFrequency(output, kRate, 0.2, 0.8), 220.0), 1000.0, 20.0);
}

}  // namespace
}  // namespace zanvio
