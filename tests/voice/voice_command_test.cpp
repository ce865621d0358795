/*
 * Runs the built command-line program as a separate process and judges it by its exit status, its
 * error output and the files it leaves. Each test makes its sources in a scratch folder, passes
 * them to the voice subcommand and reads the result back. Good requests exit with 0 and keep the
 * source's format and length. Refused or failed ones exit with 2, name the cause and leave neither
 * an output nor a partial file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "tests/support/audio_test_support.h"
#include "tests/support/run_program.h"

namespace zanvio {
namespace {

using namespace audiotest;

// Puts the subcommand in front. The words reach the program without a shell, so paths need no
// quoting.
testing::ProgramResult voice(const std::vector<std::string>& arguments) {
    std::vector<std::string> words{"voice"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return testing::runProgram(testing::commandLineProgram(), words);
}

TEST(VoiceCommand, RendersWithTheSourceRateChannelsAndLength) {
    ScratchFolder folder;
    // The source is AAC and the output WAV, so rate, channels and length must survive a change of
    // container and codec.
    const fs::path in = writeMono(folder / "in.m4a", sine(220.0, 0.5, 44100.0), 44100, AudioCodec::aac);
    const auto result = voice({"--name", "Gorilla", "--in", in, "--out", folder / "out.wav"});
    ASSERT_EQ(result.status, 0) << result.err;
    const AudioFileReader source(in);
    const AudioFileReader output(folder / "out.wav");
    EXPECT_EQ(output.processingFormat(), source.processingFormat());
    EXPECT_EQ(output.length(), source.length());
}

// An empty source is no error: the output exists and holds 0 frames.
TEST(VoiceCommand, ZeroLengthSourceGivesAnEmptyOutput) {
    ScratchFolder folder;
    const fs::path in = writeMono(folder / "in.wav", {}, 48000);
    const auto result = voice({"--name", "Normal", "--in", in, "--out", folder / "out.wav"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(AudioFileReader(folder / "out.wav").length(), 0);
}

TEST(VoiceCommand, BadRequestsFailWithOneLineAndNoOutput) {
    ScratchFolder folder;
    const fs::path in = writeMono(folder / "in.wav", sine(220.0, 0.1, 48000.0), 48000);
    std::ofstream(folder / "words.m4a") << "not sound";
    // 100 Hz is the sample rate here; the 20 Hz tone lies below its limit of 50 Hz.
    const fs::path low = writeMono(folder / "low.wav", sine(20.0, 0.5, 100.0), 100);
    const fs::path pipe = folder / "pipe.m4a";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path out = folder / "out.m4a";
    // Each row breaks one thing: the name's case, the source, the output's extension or folder, a
    // missing option, or a pipe on either side. Unlike the renderer, which falls back to Normal
    // for an unlisted name, the command refuses it.
    const std::vector<std::vector<std::string>> requests = {
        {"--name", "normal", "--in", in, "--out", out},
        {"--name", "Robot", "--in", folder / "missing.wav", "--out", out},
        {"--name", "Robot", "--in", folder / "words.m4a", "--out", out},
        {"--name", "Robot", "--in", in, "--out", folder / "out.mp3"},
        {"--name", "Robot", "--in", in, "--out", folder / "no" / "folder" / "out.m4a"},
        {"--name", "Robot", "--in", in},
        {"--name", "Robot", "--in", low, "--out", out},
        {"--name", "Robot", "--in", pipe, "--out", out},
        {"--name", "Robot", "--in", "pipe:0", "--out", out},
        {"--name", "Robot", "--in", in, "--out", pipe},
    };
    for (const auto& request : requests) {
        const auto result = voice(request);
        // Indexes 1 and 3 are the voice and the source, which even the row without --out has.
        EXPECT_EQ(result.status, 2) << request[1] << " " << request[3];
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_FALSE(fs::exists(out));
    }
    // The four are the inputs made above: in.wav, words.m4a, low.wav and pipe.m4a. A fifth entry
    // would be a leftover.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 4) << "nothing left behind";
    // The pipe named as output must still be a pipe, not replaced by a sound file.
    EXPECT_TRUE(fs::is_fifo(pipe));
}

// What went wrong is named in the line, not a step it broke: a rate AAC does not take, a sound
// format nobody decodes, a disk that takes no more (told once, not once per block).
TEST(VoiceCommand, AFailureIsToldByItsCauseOnce) {
    ScratchFolder folder;
    const fs::path odd = writeMono(folder / "odd.wav", sine(220.0, 0.5, 9000.0), 9000);
    // 3 seconds at 44100 Hz are 132300 samples. Even at one byte each they pass the 65536 bytes
    // allowed in the full-disk case, so the write must fail partway.
    const fs::path speech = writeMono(folder / "speech.wav", sine(220.0, 3.0, 44100.0), 44100);
    // Holds the whole file despite its name; only two bytes change before it is written out again.
    std::string header;
    {
        std::ifstream file(speech, std::ios::binary);
        header.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // The tag is stored low byte first, so these two bytes read as 0x1234.
    header[20] = '\x34';  // a format tag no decoder knows
    header[21] = '\x12';
    std::ofstream(folder / "unknown.wav", std::ios::binary) << header;
    struct Case {
        const char* label;
        fs::path in;
        fs::path out;
        testing::ProgramLimits limits;
        std::string cause;
        size_t lines;
    };
    const Case cases[] = {
        {"a rate AAC does not take", odd, folder / "odd.m4a", {}, "AAC takes no sound at 9000 Hz", 1},
        {"an unknown format", folder / "unknown.wav", folder / "out.wav", {}, "unknown sound format in", 1},
        // The render's own line, and the command's.
        {"a full disk", speech, folder / "big.wav", {64 * 1024}, "cannot write sound to " + (folder / "big.wav").string(), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto result =
            testing::runProgram(testing::commandLineProgram(), {"voice", "--name", "Cave", "--in", c.in, "--out", c.out}, c.limits);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(static_cast<size_t>(std::count(result.err.begin(), result.err.end(), '\n')), c.lines) << result.err;
        // Starts at the last line with the command's prefix, as the render may have logged its own
        // line before it.
        const std::string last = result.err.substr(result.err.rfind("zanvio voice: "));
        EXPECT_NE(last.find(c.cause), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(c.out));
    }
    // A name with a leading dot would be an unfinished output that the failed run did not remove.
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        EXPECT_NE(entry.path().filename().string().front(), '.') << "left a partial file " << entry.path();
    }
}

}  // namespace
}  // namespace zanvio
