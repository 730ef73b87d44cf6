/*
 * Evaluates smooth gradient noise at one point. Noise folds both coordinates to non-negative
 * values, has Reduce bring them into range and splits each into a cell index and a position inside
 * that cell. The permutation table hashes the four corners of the cell, Grad turns each hash into
 * that corner's slope contribution, and two Fade weights blend the four results.
 */
#include "Runtime/Terrain/PerlinNoise.h"

#include <algorithm>
#include <cmath>

namespace
{
// The reference permutation, twice, so that p[i + 1] needs no wrap.
struct Permutation
{
    // The largest index Noise forms is 255 + 255 + 1 = 511, the last element, so both copies are
    // needed.
    int p[512];
    Permutation()
    {
        static const int kTable[256] = {
            151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,
            142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252,
            219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,
            175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230,
            220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209,
            76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186,
            3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,
            227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,
            221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178,
            185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,
            145, 235, 249, 14,  239, 107, 49,  192, 214, 31,  181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,
            45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,
            215, 61,  156, 180};
        for (int i = 0; i < 256; ++i)
            p[i] = p[i + 256] = kTable[i];
    }
};

const Permutation kPermutation;

// Rises from 0 to 1 with zero slope and curvature at both ends, so neighbouring cells join without
// a crease; Fade(0.5) is 0.5.
float Fade(float f)
{
    return f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
}

float Lerp(float s, float a, float b)
{
    return a + s * (b - a);
}

// The lattice repeats every 256 cells; far or broken inputs are brought
// back before they are truncated to an integer.
float Reduce(float v)
{
    // From 2^23 up a float has no fraction left. NaN fails this comparison too, so it reaches the
    // finite check below and becomes 0.
    if (v < 8388608.0f)
        return v;
    return std::isfinite(v) ? std::fmod(v, 256.0f) : 0.0f;
}

// The low four hash bits choose the slope: hash 14 gives g1 = b and g2 = a with only g2 negated,
// so b - a.
float Grad(int hash, float a, float b)
{
    const int h = hash & 15;
    const float g1 = h < 8 ? a : b;
    const float g2 = h < 4 ? b : (h == 12 || h == 14 ? a : 0.0f);
    return ((h & 1) != 0 ? -g1 : g1) + ((h & 2) != 0 ? -g2 : g2);
}
}  // namespace

float PerlinNoise::Noise(float x, float y)
{
    x = Reduce(std::fabs(x));
    y = Reduce(std::fabs(y));
    const int X = int(x);
    const int Y = int(y);
    const float fx = std::min(1.0f, x - float(X));
    const float fy = std::min(1.0f, y - float(Y));
    const float u = Fade(fx);
    const float v = Fade(fy);
    const int* p = kPermutation.p;
    // For cell 255 the next column reads p[256], a copy of p[0], which joins the lattice's end to
    // its start.
    const int A = p[X & 255] + (Y & 255);
    const int B = p[(X & 255) + 1] + (Y & 255);
    return Lerp(v, Lerp(u, Grad(p[p[A]], fx, fy), Grad(p[p[B]], fx - 1.0f, fy)),
                Lerp(u, Grad(p[p[A + 1]], fx, fy - 1.0f), Grad(p[p[B + 1]], fx - 1.0f, fy - 1.0f)));
}
