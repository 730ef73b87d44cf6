// Internal calls of LudraEngine.Random: the engine's shared script generator.
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Math/Vector3.h"

namespace
{
// The float arguments choose the float overload of RangedRandom. Draws step one shared generator,
// so what a script gets depends on the draws made before it.
float Random_CUSTOM_Range(float min, float max)
{
    return RangedRandom(GetScriptingRand(), min, max);
}
// Draws from the same generator as Range; here the int32_t arguments choose the integer overload.
int32_t Random_CUSTOM_RandomRangeInt(int32_t min, int32_t max)
{
    return RangedRandom(GetScriptingRand(), min, max);
}
Vector3f Random_Get_Custom_PropInsideUnitSphere()
{
    // Stepped on a copy and stored back once, after the three steps.
    Rand r = GetScriptingRand();
    // This advances only the copy. Without the store that follows, the next draw would start from
    // the old state and repeat these steps.
    Vector3f point = RandomPointInsideUnitSphere(r);
    GetScriptingRand() = r;
    return point;
}
}  // namespace

void Register_LudraEngine_Random_Range()
{
    Kelto::AddInternalCall("LudraEngine.Random::Range", reinterpret_cast<const void*>(&Random_CUSTOM_Range));
}
void Register_LudraEngine_Random_RandomRangeInt()
{
    Kelto::AddInternalCall("LudraEngine.Random::RandomRangeInt",
                           reinterpret_cast<const void*>(&Random_CUSTOM_RandomRangeInt));
}
void Register_LudraEngine_Random_get_insideUnitSphere()
{
    Kelto::AddInternalCall("LudraEngine.Random::get_insideUnitSphere",
                           reinterpret_cast<const void*>(&Random_Get_Custom_PropInsideUnitSphere));
}
