// The names of the object model's classes, for headers that only hold, pass
// or return them by pointer or reference. The definitions (BaseObject.h,
// GameObject.h, PPtr.h and the rest) bring containers and the standard
// library with them, which a header naming a class should not cost its users.
#pragma once

#include <cstdint>

class Object;
class EditorExtension;
class NamedObject;
class GameManager;
class GlobalGameManager;
class LevelGameManager;
class Transform;
class Behaviour;
namespace Ludra
{
class GameObject;
class Component;
}  // namespace Ludra
using Ludra::Component;
using Ludra::GameObject;

// The script runtime's object; opaque to the engine core.
namespace System
{
class Object;
}
using ScriptingObject = System::Object;

template <class T>
class PPtr;
template <class T>
class ImmediatePtr;

// Bit flags; the values are in BaseObject.h.
using AwakeFromLoadMode = int32_t;
enum ObjectCreationMode : int32_t;
