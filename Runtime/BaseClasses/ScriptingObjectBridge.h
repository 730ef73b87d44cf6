// What the object registry needs from the script runtime to keep a native
// object's script-facing wrapper alive and to detach it when the object goes.
// The script bridge installs its implementation at start-up.
#pragma once

#include <cstdint>

class Object;
namespace System
{
class Object;
}
using ScriptingObject = System::Object;

class ScriptingObjectBridge
{
public:
    virtual ~ScriptingObjectBridge() = default;
    // A pinned handle (non-zero) that keeps the wrapper alive and in place.
    virtual int32_t GCHandleNew(ScriptingObject* wrapper) = 0;
    virtual void GCHandleFree(int32_t handle) = 0;
    virtual void SetCachedPtrOnScriptingWrapper(ScriptingObject* wrapper, Object* native) = 0;
    virtual void SetInstanceIDOnScriptingWrapper(ScriptingObject* wrapper, int32_t instanceID) = 0;
    // For records handed to scripts that are not engine objects: the
    // handle's object (null when gone) and its m_Ptr field.
    virtual ScriptingObject* GCHandleGetTarget(int32_t) { return nullptr; }
    virtual void SetIntPtrFieldOnScriptingObject(ScriptingObject*, void*) {}
    // Whether a script behaviour's destruction is under way (its destroy
    // callbacks are running): destroying it again then is refused.
    virtual bool IsScriptBehaviourBeingDestroyed(Object&) { return false; }
    // Whether the script behaviour's live script instance is of the class of
    // the script record, or of a subclass of it.
    virtual bool BehaviourRunsScript(Object&, Object&) { return false; }
};

ScriptingObjectBridge* GetScriptingObjectBridge();
void SetScriptingObjectBridge(ScriptingObjectBridge* bridge);
