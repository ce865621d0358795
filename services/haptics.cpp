#include "services/haptics.h"

#include <atomic>

namespace zanvio {
namespace {

std::atomic<int> prepared{0};
std::atomic<int> fired{0};

}  // namespace

void Haptics::playLightImpact() {
    ++prepared;
    ++fired;
}

Haptics::Counts Haptics::counts() {
    return Counts{prepared.load(), fired.load()};
}

void Haptics::resetCounts() {
    prepared = 0;
    fired = 0;
}

}  // namespace zanvio
