#include "Runtime/Math/Random/Rand.h"

#include <cmath>
#include <ctime>

static Rand gScriptingRand(static_cast<uint32_t>(std::time(nullptr)));

Rand& GetScriptingRand()
{
    return gScriptingRand;
}

float RangedRandom(Rand& r, float a, float b)
{
    float t = r.GetFloat();
    // Equal ends give that value exactly: the blend below rounds to one of
    // its neighbours for some draws. The generator still steps.
    if (a == b)
        return a;
    return t * a + (1.0f - t) * b;
}

int RangedRandom(Rand& r, int a, int b)
{
    // Unsigned arithmetic: the width of the range and the wrap back to int
    // stay defined for every pair of ints.
    if (a < b)
        return static_cast<int>(static_cast<uint32_t>(a) + r.Get() % (static_cast<uint32_t>(b) - static_cast<uint32_t>(a)));
    if (a > b)
        return static_cast<int>(static_cast<uint32_t>(a) - r.Get() % (static_cast<uint32_t>(a) - static_cast<uint32_t>(b)));
    return a;
}

Vector3f RandomPointInsideUnitSphere(Rand& r)
{
    float z = RangedRandom(r, -1.0f, 1.0f);
    float angle = RangedRandom(r, 0.0f, 6.2831855f);
    float radius = std::pow(r.GetFloat(), 0.33333334f);
    float planar = std::sqrt(1.0f - z * z);
    // Radius first: the products round in this order in the script-facing
    // result that game code depends on.
    return Vector3f(radius * planar * std::cos(angle), radius * planar * std::sin(angle), radius * z);
}
