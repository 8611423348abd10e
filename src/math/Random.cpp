/*
 * Global pseudo-random numbers from one shared generator state; after FixRandomSeed,
 * SeedRandomFromClock reuses that seed instead of the time.
 */
#include "math/Random.h"

#include <cstdint>
#include <ctime>
#include <optional>

namespace {

// 64-bit linear congruential generator (Knuth's MMIX constants); the high bits are the good ones.
uint64_t g_State = 1;
std::optional<unsigned> g_FixedSeed;

} // namespace

void SeedRandom(unsigned seed) { g_State = seed; }

void SeedRandomFromClock() { SeedRandom(g_FixedSeed ? *g_FixedSeed : static_cast<unsigned>(std::time(nullptr))); }

void FixRandomSeed(unsigned seed)
{
    g_FixedSeed = seed;
    SeedRandom(seed);
}

int Random15()
{
    g_State = g_State * 6364136223846793005ULL + 1442695040888963407ULL;
    // The top 15 bits, 0 to 32767.
    return static_cast<int>(g_State >> 49);
}

float RandomRange(float min, float max)
{
    return static_cast<float>(min + (max - min) * (Random15() / static_cast<double>(kRandomMax)));
}

float RandomRangeChecked(float min, float max)
{
    // An empty or inverted range gives min.
    if (max <= min)
        return min;
    return RandomRange(min, max);
}
