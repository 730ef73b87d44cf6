/*
 * Forwards script requests for random numbers to the engine's generator; no generator state is
 * held here, so the calls all draw from one shared sequence.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Random.h"

#include "LudraEngine/InternalCall.h"

namespace LudraEngine
{
float Random::Range(float min, float max)
{
    LUDRA_ICALL(fn, float (*)(float, float), "LudraEngine.Random::Range(System.Single,System.Single)");
    return fn(min, max);
}
int32_t Random::Range(int32_t min, int32_t max)
{
    return RandomRangeInt(min, max);
}
// The integer overload of Range arrives here because the engine function has its own name, unlike
// the float overload, which binds to Range directly.
int32_t Random::RandomRangeInt(int32_t min, int32_t max)
{
    LUDRA_ICALL(fn, int32_t (*)(int32_t, int32_t), "LudraEngine.Random::RandomRangeInt(System.Int32,System.Int32)");
    return fn(min, max);
}
Vector3 Random::get_insideUnitSphere()
{
    LUDRA_ICALL(fn, Vector3 (*)(), "LudraEngine.Random::get_insideUnitSphere()");
    return fn();
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::Random)
