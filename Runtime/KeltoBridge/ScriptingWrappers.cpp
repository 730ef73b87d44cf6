/*
 * Ties native objects to the script objects that stand for them, in both directions.
 * InstallScriptingObjectBridge hands the object registry its callbacks and bridge; a script
 * reference being read then goes through TransferPPtrToKeltoObject, which finds the native object,
 * to ScriptingWrapperFor, which returns the cached wrapper or makes and connects one. The shared
 * state is the wrapper cached on the object, which ConnectScriptingWrapperToObject sets under the
 * object-creation lock. Script classes are matched to engine class identifiers by walking up their
 * bases, and the answers are kept in the scripting manager.
 */
#include "Runtime/KeltoBridge/ScriptingWrappers.h"

#include <string>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/ScriptingObjectBridge.h"
#include "Runtime/BaseClasses/TrackedReferenceBase.h"
#include "Runtime/KeltoBridge/CommonScriptingClasses.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/KeltoBridge/KeltoScript.h"
#include "Runtime/KeltoBridge/ScriptingManager.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Kelto/SerializationBackend_DirectMemoryAccess/SerializationBackend.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/Serialize/Persistent/PersistentManager.h"
#include "Runtime/Serialize/SerializationMetaFlags.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Holds no state of its own: the calls are passed to the script runtime or answered from the
// objects given, so one instance serves the whole process.
class KeltoObjectBridge final : public ScriptingObjectBridge
{
public:
    int32_t GCHandleNew(ScriptingObject* wrapper) override
    {
        // Handles cross this interface as int32_t and are cast back to ScriptingGCHandle by the
        // free and target calls below.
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
    ScriptingObject* GCHandleGetTarget(int32_t handle) override
    {
        return scripting_gchandle_get_target(static_cast<ScriptingGCHandle>(handle));
    }
    void SetIntPtrFieldOnScriptingObject(ScriptingObject* object, void* pointer) override
    {
        Scripting::SetIntPtrFieldOfScriptingObject(object, pointer);
    }
    bool IsScriptBehaviourBeingDestroyed(Object& object) override
    {
        // The cast gives null for an object that is no script behaviour, so such an object answers
        // false.
        auto* behaviour = dynamic_pptr_cast<KeltoBehaviour*>(&object);
        return behaviour != nullptr && behaviour->IsDestroying();
    }
    // True when the behaviour has an instance and its class is the script's class or derives from
    // it. With Boss deriving from Enemy, a Boss behaviour runs the Enemy script, but an Enemy
    // behaviour does not run the Boss script.
    bool BehaviourRunsScript(Object& object, Object& scriptObject) override
    {
        auto* behaviour = dynamic_pptr_cast<KeltoBehaviour*>(&object);
        auto* script = dynamic_pptr_cast<KeltoScript*>(&scriptObject);
        ScriptingClass* wanted = script != nullptr ? script->GetClass() : nullptr;
        if (behaviour == nullptr || wanted == nullptr || behaviour->GetInstance() == nullptr)
            return false;
        ScriptingClass* klass = behaviour->GetClass();
        return klass != nullptr && (klass == wanted || scripting_class_is_subclass_of(klass, wanted));
    }
};

// A script behaviour produced for a file binds the script record the file
// names for it at once, when that record is read already (a file's records
// are read before its other objects): a script field that names the
// behaviour and is read before it then holds its instance, not null.
void BindScriptOfProducedBehaviour(Object& object, int32_t scriptInstanceID)
{
    // Either cast can give null, for an object that is no behaviour or a record not found or of
    // another class; the behaviour is then left unbound here.
    auto* behaviour = dynamic_pptr_cast<KeltoBehaviour*>(&object);
    auto* script =
        dynamic_pptr_cast<KeltoScript*>(InstanceIDToObjectPartiallyLoadedThreadSafe(scriptInstanceID, true));
    if (behaviour != nullptr && script != nullptr)
        behaviour->BindScriptBeforeRead(*script);
}
}  // namespace

void InstallScriptingObjectBridge()
{
    SetScriptReferenceResolver(&Scripting::TransferPPtrToKeltoObject);
    SetBehaviourScriptFunction(&BindScriptOfProducedBehaviour);
    // Identifier 0 is the answer for a class without a runtime script, the same value that
    // TransferPPtrToKeltoObject reads as a null reference.
    SetScriptAssetInstanceIDFunction([](ScriptingClass* klass) {
        KeltoScript* script = GetScriptingManager().GetKeltoScriptManager().FindRuntimeScript(klass);
        return script != nullptr ? script->GetInstanceID() : 0;
    });
    // Static because the registry is given its address, which must stay valid after this function
    // returns; a second install passes the same address again.
    static KeltoObjectBridge bridge;
    SetScriptingObjectBridge(&bridge);
}

namespace Scripting
{
// Callers must go on with the returned wrapper, not the one they passed. If two threads each make
// a wrapper for one object, the first to take the lock connects its own and the second gets that
// one back, its own staying unconnected. `object` must not be null.
ScriptingObject* ConnectScriptingWrapperToObject(ScriptingObject* wrapper, Object* object)
{
    LockObjectCreation();
    ScriptingObject* result = object->GetCachedScriptingObject();
    if (result == nullptr && wrapper != nullptr)
    {
        // Both fields are filled in before the object caches the wrapper, so the cache is given a
        // complete one.
        SetCachedPtrOnScriptingWrapper(wrapper, object);
        SetInstanceIDOnScriptingWrapper(wrapper, object->GetInstanceID());
        object->SetCachedScriptingObject(wrapper);
        result = wrapper;
    }
    UnlockObjectCreation();
    return result;
}

ScriptingObject* TransferPPtrToKeltoObject(int32_t instanceID, ScriptingClass* klass, uint32_t transferFlags)
{
    if (instanceID == 0)
        return nullptr;
    // Reading a file: the target may still be loading (or not yet loaded), so
    // it is preallocated rather than loaded from inside this read.
    constexpr uint32_t kThreaded = kTransferFileLocalReferences | kTransferThreadedLoad;
    // Flags of 0 mean no file is being read, and the target may be resolved the ordinary way.
    // Otherwise the threaded form is asked for only when both bits of kThreaded are set; one of
    // them alone gives false.
    Object* object = transferFlags != 0
                         ? PreallocateObjectFromPersistentManager(instanceID, (transferFlags & kThreaded) == kThreaded)
                         : ResolvePPtrInstanceID(instanceID);
    ScriptingObject* wrapper = ScriptingWrapperFor(object);
    // Without a declared class there is nothing to check against, so the wrapper is returned as it
    // is.
    if (wrapper == nullptr || klass == nullptr)
        return wrapper;
    // Native script code reads a field as its declared class: a wrapper of
    // another class stored there would be used as one, so it is refused.
    ScriptingClass* actual = scripting_object_get_class(wrapper);
    if (!scripting_class_is_subclass_of(actual, klass))
    {
        ErrorStringObject(std::string("A reference to an object of class '") + scripting_class_get_name(actual) +
                              "' cannot be stored in a field of type '" + scripting_class_get_name(klass) +
                              "'; the field reads as null.",
                          instanceID);
        return nullptr;
    }
    return wrapper;
}

ScriptingObject* ScriptingWrapperFor(Object* object)
{
    if (object == nullptr)
        return nullptr;
    // The usual case ends here without taking the lock; only a missing wrapper goes on to the
    // locked connection.
    if (ScriptingObject* wrapper = object->GetCachedScriptingObject())
        return wrapper;
    // A script behaviour is represented by its script instance, which is not made here, so one
    // without an instance gives null rather than a bare wrapper.
    if (object->GetClassID() == ClassID_KeltoBehaviour)
        return nullptr;
    // Another thread may have connected a wrapper since the cache was read;
    // ConnectScriptingWrapperToObject looks again under the lock and returns the winner.
    ScriptingObject* wrapper = InstantiateScriptingWrapperForClassID(object->GetClassID());
    return wrapper != nullptr ? ConnectScriptingWrapperToObject(wrapper, object) : nullptr;
}

ScriptingObject* TrackedReferenceBaseToScriptingObjectImpl(TrackedReferenceBase* native, ScriptingClass* klass)
{
    if (native == nullptr)
        return nullptr;
    const auto handle = static_cast<ScriptingGCHandle>(native->m_ScriptingObjectHandle);
    if (handle != 0)
    {
        // A nonzero handle can still have lost its target. It is then freed and set to 0 before a
        // new object is tried, so that a failed creation leaves the record with no handle instead
        // of a freed one.
        if (ScriptingObject* target = scripting_gchandle_get_target(handle))
            return target;
        scripting_gchandle_free(handle);
        native->m_ScriptingObjectHandle = 0;
    }
    ScriptingObject* object = klass != nullptr ? scripting_object_new(klass) : nullptr;
    if (object == nullptr)
        return nullptr;
    SetIntPtrFieldOfScriptingObject(object, native);
    native->m_ScriptingObjectHandle = static_cast<int32_t>(scripting_gchandle_new(object));
    return object;
}

void CallVoidInstanceMethod(ScriptingMethod method, Object& object)
{
    if (method.IsNull())
        return;
    ScriptingInvocation invocation(method);
    // Set before the call, since it is what ties an exception to the object.
    invocation.objectInstanceIDContextForException = object.GetInstanceID();
    invocation.arguments.AddObject(ScriptingWrapperFor(&object));
    invocation.Invoke();
}

namespace
{
// Walks from the class to its bases and takes the first name that the engine knows and that is of
// the right kind.
int32_t LookUpClassIDFromScriptingClass(ScriptingClass* klass, const CommonScriptingClasses& c)
{
    if (!scripting_class_is_subclass_of(klass, c.engineObject))
        return -1;
    // Decided once for the starting class, not for each base, because it says which kind of engine
    // class the whole walk may accept.
    const bool scriptDerived = (c.keltoBehaviour != nullptr && scripting_class_is_subclass_of(klass, c.keltoBehaviour)) ||
                               (c.scriptableObject != nullptr && scripting_class_is_subclass_of(klass, c.scriptableObject));
    for (ScriptingClass* k = klass; k != nullptr; k = scripting_class_get_parent(k))
    {
        // Scriptable objects share the native class of script behaviours, so that base is looked
        // up under the other name.
        const std::string name = k == c.scriptableObject ? "KeltoBehaviour" : scripting_class_get_name(k);
        const int32_t id = Object::StringToClassID(name.c_str());
        if (id < 0)
            continue;
        // A script may bear an engine class's name. If "Camera" names an engine class and a script
        // class Camera derives from the behaviour base, the identifier found is not
        // behaviour-derived while the script is, so the walk goes on to the base.
        if (Object::IsDerivedFromClassID(id, ClassID_KeltoBehaviour) == scriptDerived)
            return id;
    }
    return -1;
}
}  // namespace

int32_t GetClassIDFromScriptingClass(ScriptingClass* klass)
{
    const CommonScriptingClasses& c = GetCommonScriptingClasses();
    // Before the engine assembly is open nothing is known, and nothing is kept.
    if (klass == nullptr || c.engineObject == nullptr)
        return -1;
    ScriptingManager& manager = GetScriptingManager();
    int32_t id = -1;
    // Whether an answer is kept is told by the return value, not by the identifier, because -1 is
    // remembered too and spares a second walk.
    if (manager.FindEngineClassOf(klass, id))
        return id;
    id = LookUpClassIDFromScriptingClass(klass, c);
    manager.RememberEngineClassOf(klass, id);
    return id;
}

ScriptingArray* StringVectorToScripting(const std::vector<std::string>& strings)
{
    ScriptingClass* stringClass = GetCommonScriptingClasses().systemString;
    // The elements are references, hence the pointer size; an empty vector asks for an array of
    // length 0, not null.
    ScriptingArray* array = scripting_array_new(stringClass, sizeof(ScriptingString*), strings.size());
    for (size_t i = 0; i < strings.size(); ++i)
        Scripting::SetScriptingArrayStringElementImpl(array, int(i), scripting_string_new(strings[i]));
    return array;
}
}  // namespace Scripting
