#include "Runtime/KeltoBridge/ScriptingWrappers.h"

#include <string>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ScriptingObjectBridge.h"
#include "Runtime/KeltoBridge/CommonScriptingClasses.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/Scripting.h"

namespace
{
class KeltoObjectBridge final : public ScriptingObjectBridge
{
public:
    int32_t GCHandleNew(ScriptingObject* wrapper) override
    {
        return static_cast<int32_t>(scripting_gchandle_new(wrapper));
    }
    void GCHandleFree(int32_t handle) override { scripting_gchandle_free(static_cast<ScriptingGCHandle>(handle)); }
    void SetCachedPtrOnScriptingWrapper(ScriptingObject* wrapper, Object* native) override
    {
        Scripting::SetCachedPtrOnScriptingWrapper(wrapper, native);
    }
    void SetInstanceIDOnScriptingWrapper(ScriptingObject* wrapper, int32_t instanceID) override
    {
        Scripting::SetInstanceIDOnScriptingWrapper(wrapper, instanceID);
    }
};
}  // namespace

void InstallScriptingObjectBridge()
{
    static KeltoObjectBridge bridge;
    SetScriptingObjectBridge(&bridge);
}

namespace Scripting
{
ScriptingObject* ConnectScriptingWrapperToObject(ScriptingObject* wrapper, Object* object)
{
    LockObjectCreation();
    ScriptingObject* result = object->GetCachedScriptingObject();
    if (result == nullptr && wrapper != nullptr)
    {
        SetCachedPtrOnScriptingWrapper(wrapper, object);
        SetInstanceIDOnScriptingWrapper(wrapper, object->GetInstanceID());
        object->SetCachedScriptingObject(wrapper);
        result = wrapper;
    }
    UnlockObjectCreation();
    return result;
}

ScriptingObject* ScriptingWrapperFor(Object* object)
{
    if (object == nullptr)
        return nullptr;
    if (ScriptingObject* wrapper = object->GetCachedScriptingObject())
        return wrapper;
    if (object->GetClassID() == ClassID_KeltoBehaviour)
        return nullptr;
    ScriptingObject* wrapper = InstantiateScriptingWrapperForClassID(object->GetClassID());
    return wrapper != nullptr ? ConnectScriptingWrapperToObject(wrapper, object) : nullptr;
}

void CallVoidInstanceMethod(ScriptingMethod method, Object& object)
{
    if (method.IsNull())
        return;
    ScriptingInvocation invocation(method);
    invocation.objectInstanceIDContextForException = object.GetInstanceID();
    invocation.arguments.AddObject(ScriptingWrapperFor(&object));
    invocation.Invoke();
}

int32_t GetClassIDFromScriptingClass(ScriptingClass* klass)
{
    const CommonScriptingClasses& c = GetCommonScriptingClasses();
    if (klass == nullptr || c.engineObject == nullptr || !scripting_class_is_subclass_of(klass, c.engineObject))
        return -1;
    const bool scriptDerived = (c.keltoBehaviour != nullptr && scripting_class_is_subclass_of(klass, c.keltoBehaviour)) ||
                               (c.scriptableObject != nullptr && scripting_class_is_subclass_of(klass, c.scriptableObject));
    for (ScriptingClass* k = klass; k != nullptr; k = scripting_class_get_parent(k))
    {
        const std::string name = k == c.scriptableObject ? "KeltoBehaviour" : scripting_class_get_name(k);
        const int32_t id = Object::StringToClassID(name.c_str());
        if (id < 0)
            continue;
        if (Object::IsDerivedFromClassID(id, ClassID_KeltoBehaviour) == scriptDerived)
            return id;
    }
    return -1;
}
}  // namespace Scripting
