// The base of script classes whose objects are assets rather than components.
#pragma once

#include "LudraEngine/Object.h"

namespace LudraEngine
{
class ScriptableObject : public Object
{
    KELTO_CLASS(ScriptableObject, Object)
};
}  // namespace LudraEngine
