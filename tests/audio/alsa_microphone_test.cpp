#include <gtest/gtest.h>

#include <cmath>

#include "audio/alsa_microphone.h"

namespace zanvio {
namespace {

TEST(AlsaMicrophone, NoSuchInputGivesNothing) {
    EXPECT_EQ(AlsaMicrophone::open(44100, "no_such_card_here"), nullptr);
}

// ALSA's null input always has silence ready: each read stops at half a second and never waits.
TEST(AlsaMicrophone, ReadsWhatIsThereWithoutWaiting) {
    const auto microphone = AlsaMicrophone::open(44100, "null");
    ASSERT_NE(microphone, nullptr);
    for (int round = 0; round < 3; ++round) {
        const auto samples = microphone->takeAvailable();
        EXPECT_EQ(samples.size(), 22050u);
        for (const float sample : samples) {
            ASSERT_TRUE(std::isfinite(sample));
            ASSERT_EQ(sample, 0.0f);
        }
    }
}

}  // namespace
}  // namespace zanvio
