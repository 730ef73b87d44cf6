// Engine objects as the canvas classes test them: a reference compares
// equal to null once the engine object behind it is destroyed.
#pragma once

#include "LudraEngine/Component.h"
#include "LudraEngine/Object.h"

namespace LudraEngine::UI
{
// Null, or destroyed.
inline bool IsGone(LudraEngine::Object* object)
{
    return LudraEngine::Object::op_Equality(object, nullptr);
}

// A behaviour that is off, or on an inactive object, has no say in layout
// or events; a component that is no behaviour is never off. Active and
// enabled already holds the enabled flag, so that alone is asked.
inline bool IsSwitchedOff(LudraEngine::Component* component)
{
    auto* behaviour = dynamic_cast<LudraEngine::Behaviour*>(component);
    return behaviour != nullptr && !behaviour->get_isActiveAndEnabled();
}
}  // namespace LudraEngine::UI
