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
};

ScriptingObjectBridge* GetScriptingObjectBridge();
void SetScriptingObjectBridge(ScriptingObjectBridge* bridge);
