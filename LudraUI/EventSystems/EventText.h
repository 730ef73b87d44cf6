// How the event system's messages and debug texts show an engine object.
#pragma once

#include <string>

#include "LudraEngine/Object.h"

namespace LudraEngine::EventSystems
{
// The object's own text, or "null" for none or a destroyed one.
inline std::string EventTextOf(LudraEngine::Object* object)
{
    return LudraEngine::Object::op_Inequality(object, nullptr) ? object->ToString()->ToUTF8() : std::string("null");
}
}  // namespace LudraEngine::EventSystems
