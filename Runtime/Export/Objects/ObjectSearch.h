// Adding a component of a script class from scripts: an engine class or a
// script behaviour.
#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

namespace Ludra
{
class GameObject;
class Component;
}  // namespace Ludra

namespace ObjectSearch
{
// Adds a component of the class: an engine class through the component rules,
// a script class as a script behaviour with its runtime script (made when
// missing). Null after logging why.
Ludra::Component* AddComponentOfClass(Ludra::GameObject& gameObject, ScriptingClass* klass);
}  // namespace ObjectSearch
