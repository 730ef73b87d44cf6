// Adding components under the requirement rules, creating game objects, and
// small queries over live game objects and the transform hierarchy.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Containers/dynamic_array.h"

class Object;
class Transform;
class AABB;
class Matrix4x4f;
struct MessageIdentifier;
struct MessageData;
namespace Ludra
{
class GameObject;
class Component;
}

// --- Adding components ---

// The requested component, after the components it requires; null with the
// reason appended to error (when given) if a rule refuses. Logs nothing.
Ludra::Component* AddComponent(Ludra::GameObject& gameObject, int32_t classID, std::string* error = nullptr);
// By class name; a leading "LudraEngine." is ignored.
Ludra::Component* AddComponent(Ludra::GameObject& gameObject, const char* className, std::string* error = nullptr);
// One component without the rule checks.
Ludra::Component* AddComponentUnchecked(Ludra::GameObject& gameObject, int32_t classID, std::string* error);
// A script behaviour of the runtime script with that class name, after what
// it requires; false when no such script exists (the game object is left
// alone), else true with the component or null and the reason in error.
// Installed by the script bridge; without it names only add engine classes.
using AddScriptComponentByNameFunction = bool (*)(Ludra::GameObject& gameObject, const char* className,
                                                  Ludra::Component** added, std::string* error);
void SetAddScriptComponentByNameFunction(AddScriptComponentByNameFunction function);

// --- Creating game objects ---

void ActivateGameObject(Ludra::GameObject& gameObject, const std::string& name);
void SetNameAndResetGameObject(Ludra::GameObject& gameObject, const std::string& name);
// The component names end with a null pointer; each failure is logged as an
// error and the next name is tried.
Ludra::GameObject& CreateGameObject(const std::string& name, const char* componentName, ...);
Ludra::GameObject& CreateGameObjectWithHideFlags(const std::string& name, bool activate, int hideFlags,
                                                 const char* componentName, ...);
// The script-facing creation: a null name is "New Game Object".
Ludra::GameObject& KeltoCreateGameObject(const char* name);

// --- Queries ---

void SendMessageToEveryone(const MessageIdentifier& message, MessageData& data);
void FindGameObjectsWithTag(uint32_t tag, dynamic_array<Ludra::GameObject*>& out);
Ludra::Component* FindMainCamera();
// For a script behaviour (class 114) the first whose live script instance is
// of the script record's class or a subclass (null without a script); for
// any other class the first component of it or derived from it.
Ludra::Component* GetComponentWithScript(Ludra::GameObject& gameObject, int32_t classID, Object* script);
void GetComponentsInChildren(Ludra::GameObject& gameObject, bool includeInactive, int32_t classID,
                             dynamic_array<Ludra::Component*>& out);
// Regardless of activity; the game object must have a transform.
void GetComponentsInChildrenImpl(Ludra::GameObject& gameObject, int32_t classID,
                                 dynamic_array<Ludra::Component*>& out);
void GetComponentsInChildrenExactTypeImpl(Ludra::GameObject& gameObject, int32_t classID,
                                          dynamic_array<Ludra::Component*>& out);
Ludra::Component* FindAncestorComponentExactTypeImpl(Ludra::GameObject& gameObject, int32_t classID);

// --- Paths and descriptions ---

std::string GetSceneHierarchyPath(Object* object);
std::string GetSceneHierarchyPathDescriptive(Object* object);
std::string CalculateTransformPath(const Transform* transform, const Transform* root);
std::string LudraObjectToString(Object* object);
// The full script class name of a script behaviour (class 114), for
// LudraObjectToString; installed by the script bridge.
using ScriptFullClassNameFunction = std::string (*)(Object& behaviour);
void SetScriptFullClassNameFunction(ScriptFullClassNameFunction function);
Transform* FindRelativeTransformWithPath(Transform& transform, const char* path, bool activeOnly);
Transform* FindActiveTransformWithPath(const char* path);

// --- Local bounds ---

// What the bounds query needs of a renderer: after refreshing its cached
// transform information when stale, its local box and its world matrix.
// The renderer module installs it; without one no game object has bounds.
using RendererLocalBoundsFunction = bool (*)(Ludra::Component& renderer, AABB& localBox, Matrix4x4f& worldMatrix);
void SetRendererLocalBoundsFunction(RendererLocalBoundsFunction function);
// The bounds of the game object's renderer in the game object's own space;
// false and a zero box when it has no renderer or the box has no extent.
bool CalculateLocalAABB(Ludra::GameObject& gameObject, AABB& out);
