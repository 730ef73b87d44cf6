// Engine objects found from scripts: components of a type on a game object
// (its children or its parents), loaded objects of a type, wrappers by
// instance identifier, and destruction asked for by scripts.
#pragma once

#include <cstdint>

#include "Runtime/Scripting/ScriptingTypes.h"

class Object;
namespace Ludra
{
class GameObject;
class Component;
}  // namespace Ludra

namespace Scripting
{
// What GetComponents and its variants ask for. `type` is a script type
// object; `resultList` a List`1 whose element array is reused, or null.
struct ScriptingGetComponentsArgs
{
    Ludra::GameObject* gameObject = nullptr;
    ScriptingObject* type = nullptr;
    ScriptingObject* resultList = nullptr;
    bool recursive = false;
    bool onlyFirst = false;
    bool includeInactive = false;
    int32_t searchUpwards = 0;  // with recursive: 0 the children depth-first, 1 the parent chain
    bool useSearchTypeAsArrayReturnType = false;
};

// A null type raises ArgumentException "Type cannot be null.". With only
// first: the first match's wrapper or null. With a result list: the list
// holds the matches' wrappers and null is returned. Otherwise a new array of
// exactly the matches.
ScriptingObject* ScriptingGetComponentsOfTypeFromGameObject(const ScriptingGetComponentsArgs& args);
// The first component of the type on the game object alone, inactive or
// not; null when none. A null type raises as above.
ScriptingObject* ScriptingGetComponentsOfTypeFromGameObjectFastPath(Ludra::GameObject& gameObject,
                                                                     ScriptingObject* type);

// Loaded objects of the type, in ascending instance-identifier order, as an
// array of the type's class. Mode 1 (scene objects) leaves out assets,
// objects flagged DontSaveInEditor, inactive game objects and components of
// missing or inactive game objects (scriptable objects are kept); mode 2
// keeps everything loaded. Null, with an error logged, for a type that is
// not an engine object's.
ScriptingArray* FindObjectsOfType(ScriptingObject* type, int mode);

// Null for 0; otherwise the object, loaded if needed, as its wrapper.
ScriptingObject* GetScriptingWrapperForInstanceID(int32_t instanceID);

// Destroy from scripts: refused (logged) outside play; with no delay the
// behaviour, or the behaviours of the game object and its direct children,
// are disabled at once; the destruction itself waits for its delayed call.
void DestroyObjectFromScripting(Object* object, float delay);
void DestroyObjectFromScriptingImmediate(Object* object, bool allowDestroyingAssets);
}  // namespace Scripting
