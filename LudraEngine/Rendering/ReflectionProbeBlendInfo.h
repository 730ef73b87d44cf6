// One reflection probe's share in what an object reflects, as the engine's
// blend record keeps it: the probe's index, its weight and its importance.
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine::Rendering
{
struct ReflectionProbeBlendInfo
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(int32_t, probeIndex);
    KELTO_MEMBER(float, weight);
    KELTO_MEMBER(int32_t, importance);
};
}  // namespace LudraEngine::Rendering
