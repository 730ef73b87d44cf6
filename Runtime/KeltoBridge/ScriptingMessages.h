// Messages by name from scripts: a method called on every script behaviour
// of a game object that has it (SendMessage), of its ancestors too
// (SendMessageUpwards) or of its whole subtree (BroadcastMessage).
#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

namespace Ludra
{
class GameObject;
}

namespace Scripting
{
// Every script behaviour of an active game object, enabled or not, whose
// class has an instance method of that name (bases searched) gets it with
// the one optional argument; an enumerator it returns runs as a coroutine.
// A receiver that destroys the game object ends the message there. True
// when any behaviour had the method.
bool SendScriptingMessage(Ludra::GameObject& gameObject, const char* methodName, ScriptingObject* argument);
// The game object, then each ancestor from the parent up.
bool SendScriptingMessageUpwards(Ludra::GameObject& gameObject, const char* methodName, ScriptingObject* argument);
// The game object, then each of its children that still exists, recursively.
bool BroadcastScriptingMessage(Ludra::GameObject& gameObject, const char* methodName, ScriptingObject* argument);
}  // namespace Scripting
