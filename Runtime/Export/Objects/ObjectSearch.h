// The object searches the script-facing classes need: components of a script
// class on one game object, loaded scene objects of a class, and adding a
// component of a script class (engine or script behaviour).
#pragma once

#include <vector>

#include "Runtime/Scripting/ScriptingTypes.h"

class Object;
namespace Ludra
{
class GameObject;
class Component;
}  // namespace Ludra

namespace ObjectSearch
{
// Whether the component is of the class: a script behaviour by its script
// class, an engine component by the engine class the script class maps to.
bool ComponentIsOfClass(Ludra::Component& component, ScriptingClass* klass);
// The first component of the class in component order, inactive game objects
// included; null for none or a class that maps to no engine class.
Ludra::Component* FirstComponentOfClass(Ludra::GameObject& gameObject, ScriptingClass* klass);
// The loaded objects of the class in ascending instance-identifier order,
// leaving out assets, objects flagged DontSaveInEditor, inactive game objects
// and components whose game object is missing or inactive.
std::vector<Object*> FindSceneObjectsOfClass(ScriptingClass* klass);
// Adds a component of the class: an engine class through the component rules,
// a script class as a script behaviour with its runtime script (made when
// missing). Null after logging why.
Ludra::Component* AddComponentOfClass(Ludra::GameObject& gameObject, ScriptingClass* klass);
}  // namespace ObjectSearch
