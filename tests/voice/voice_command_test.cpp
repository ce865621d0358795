#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "tests/support/audio_test_support.h"
#include "tests/support/run_program.h"

namespace zanvio {
namespace {

using namespace audiotest;

testing::ProgramResult voice(const std::vector<std::string>& arguments) {
    std::vector<std::string> words{"voice"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return testing::runProgram(testing::commandLineProgram(), words);
}

TEST(VoiceCommand, RendersWithTheSourceRateChannelsAndLength) {
    ScratchFolder folder;
    const fs::path in = writeMono(folder / "in.m4a", sine(220.0, 0.5, 44100.0), 44100, AudioCodec::aac);
    const auto result = voice({"--name", "Gorilla", "--in", in, "--out", folder / "out.wav"});
    ASSERT_EQ(result.status, 0) << result.err;
    const AudioFileReader source(in);
    const AudioFileReader output(folder / "out.wav");
    EXPECT_EQ(output.processingFormat(), source.processingFormat());
    EXPECT_EQ(output.length(), source.length());
}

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
    const fs::path low = writeMono(folder / "low.wav", sine(20.0, 0.5, 100.0), 100);
    const fs::path pipe = folder / "pipe.m4a";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path out = folder / "out.m4a";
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
        EXPECT_EQ(result.status, 2) << request[1] << " " << request[3];
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_FALSE(fs::exists(out));
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 4) << "nothing left behind";
    EXPECT_TRUE(fs::is_fifo(pipe));
}

}  // namespace
}  // namespace zanvio
