// Engine objects as the canvas classes test them: a reference compares
// equal to null once the engine object behind it is destroyed.
#pragma once

#include "LudraEngine/Object.h"

namespace LudraEngine::UI
{
// Null, or destroyed.
inline bool IsGone(LudraEngine::Object* object)
{
    return LudraEngine::Object::op_Equality(object, nullptr);
}
}  // namespace LudraEngine::UI
