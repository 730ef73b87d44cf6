// Script behaviours added to game objects: the refusals of unusable script
// classes, one behaviour per object where a class forbids more, and the
// components a script class requires (its RequireComponent attributes),
// collected and added before it.
#pragma once

#include <string>

#include "Runtime/Scripting/ScriptingTypes.h"

namespace Ludra
{
class GameObject;
class Component;
}  // namespace Ludra

// The type objects the class's RequireComponent attributes name (nulls
// included as given); null when none.
ScriptingArray* RequiredComponentsOf(ScriptingClass* klass);
// The class of the class's ancestry that carries DisallowMultipleComponent; null when none.
ScriptingClass* GetParentTypeDisallowingMultipleInclusion(ScriptingClass* klass);
// False when the class has such a disallowing class and a script behaviour of
// the game object is of it (or derived); `disallowing` and `existing` then
// name the two classes.
bool CanAddScript(Ludra::GameObject& gameObject, ScriptingClass* klass, ScriptingClass*& disallowing,
                  ScriptingClass*& existing);
// The component's script class (a script behaviour's own, else the one of its
// engine class) is the class or derives from it.
bool IsComponentSubclassOfKeltoClass(Ludra::Component& component, ScriptingClass* klass);
// A script behaviour of the class after the components it requires, in
// dependency order; null with the reason appended to `error` when a rule
// refuses. Logs nothing.
Ludra::Component* AddScriptBehaviour(Ludra::GameObject& gameObject, ScriptingClass* klass, std::string* error);
// The script-facing add: a script class as a script behaviour (its runtime
// script made when missing), an engine class through the component rules.
// Null after logging why.
Ludra::Component* KeltoAddComponentWithType(Ludra::GameObject& gameObject, ScriptingClass* klass);
// The engine's add by class name for runtime scripts (installed by the
// bridge's start-up): false when no runtime script has that class name.
bool AddScriptComponentByName(Ludra::GameObject& gameObject, const char* className, Ludra::Component** added,
                              std::string* error);
