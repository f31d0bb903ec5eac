/*
 * Random numbers come in two kinds. Clock-seeded ones fall in low..high, unless a test fixes one
 * value, which is then clamped into that range. Numbers below a bound come from the system
 * generator, and a bound of zero gives zero.
 */
#include <QRandomGenerator>
#include <chrono>
#include <random>

#include "platform/random.h"

namespace platform {

namespace {
int32_t g_fixed = -1;
}  // namespace

int32_t RandomFromClock(int32_t low, int32_t high) {
    if (g_fixed >= 0) return g_fixed < low ? low : (g_fixed > high ? high : g_fixed);
    auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::mt19937 gen(static_cast<uint32_t>(ticks ^ (ticks >> 32)));
    std::uniform_int_distribution<int32_t> dist(low, high);
    return dist(gen);
}

uint32_t SecureRandomBelow(uint32_t bound) {
    return bound == 0 ? 0 : QRandomGenerator::system()->bounded(bound);
}

void SetFixedRandomForTests(int32_t value) { g_fixed = value; }

}  // namespace platform
