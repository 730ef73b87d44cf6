// The engine's shared script random generator as game code uses it.
#pragma once

#include "LudraEngine/Vector3.h"
#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine
{
class Random : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Both ends included; min > max is allowed.
    KELTO_STATIC_OVERLOAD_DECL(float, Range, (float min, float max));
    // min included, max excluded (for min > max: max excluded, min included);
    // Range(5, 5) is 5 and leaves the generator as it was.
    KELTO_STATIC_OVERLOAD_DECL(int32_t, Range, (int32_t min, int32_t max));
    // A point in the unit ball, from three steps of the generator.
    KELTO_METHOD_DECL(static Vector3, get_insideUnitSphere, ());

private:
    static int32_t RandomRangeInt(int32_t min, int32_t max);
};
}  // namespace LudraEngine
