/*
 * Derives each random float from a hashed global counter.
 */
#include "Core/Base/Random.h"

namespace {
uint32_t gCounter = 0;
}

float Random()
{
    // The counter advances first, so after setting counter c the next draw hashes c + 1.
    const uint32_t c = ++gCounter;
    uint32_t x = (c ^ 0xBC602Fu) * 0x9E3779B9u;
    x = x ^ (x >> 26) ^ (x << 6);
    x = x * 0x9E3779B9u;
    const uint32_t h = x + ((x >> 12) ^ (x << 5));
    return static_cast<float>(h) * (1.0f / 4294967296.0f);
}

float RandomRange(float a, float b)
{
    return a + (b - a) * Random();
}

uint32_t GetRandomCounter()
{
    return gCounter;
}

void SetRandomCounter(uint32_t counter)
{
    gCounter = counter;
}
