// Small xorshift128 pseudo-random generator (not cryptographic).
#pragma once

#include <cstdint>

#include "Runtime/Math/Vector3.h"

class Rand
{
public:
    uint32_t x, y, z, w;

    explicit Rand(uint32_t seed = 0) { SetSeed(seed); }

    void SetSeed(uint32_t seed)
    {
        x = seed;
        y = x * 1812433253u + 1u;
        z = y * 1812433253u + 1u;
        w = z * 1812433253u + 1u;
    }

    uint32_t Get()
    {
        uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }

    // From 0 to 1, both ends included.
    float GetFloat() { return static_cast<float>(Get() & 0x7FFFFF) * 1.1920930e-7f; }
};

// t * a + (1 - t) * b: t = 1 gives a, t = 0 gives b.
float RangedRandom(Rand& r, float a, float b);
// a <= result < b for a < b; b < result <= a for a > b; a for a == b.
int RangedRandom(Rand& r, int a, int b);
Vector3f RandomPointInsideUnitSphere(Rand& r);

// The generator behind the script-facing random functions, seeded from the
// calendar time at start-up.
Rand& GetScriptingRand();
