// Internal calls of the script-facing Behaviour and KeltoBehaviour (enabled
// state, delayed calls, coroutines started and stopped from scripts) and of
// ScriptableObject.
#include <string>

#include "Runtime/Export/Objects/ObjectBindings.h"
#include "Runtime/Scripting/KeltoManager.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/KeltoBridge/Coroutine.h"
#include "Runtime/KeltoBridge/DelayedInvoke.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/KeltoBridge/CommonScriptingClasses.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
bool Behaviour_CUSTOM_get_enabled(ScriptingObject* self)
{
    return ReadOnlyScriptingObjectOfType<Behaviour>(self)->GetEnabled();
}
void Behaviour_CUSTOM_set_enabled(ScriptingObject* self, bool value)
{
    ReadOnlyScriptingObjectOfType<Behaviour>(self)->SetEnabled(value);
}
bool Behaviour_CUSTOM_get_isActiveAndEnabled(ScriptingObject* self)
{
    return ReadOnlyScriptingObjectOfType<Behaviour>(self)->IsActiveAndEnabled();
}

// The receiver of a coroutine call: a wrapper never bound (identifier 0) or
// of another engine class is refused with the message; a dead one raises the
// null reference before anything is started or stopped.
KeltoBehaviour& CoroutineReceiver(ScriptingObject* self, const char* refusal)
{
    if (self == nullptr || Scripting::GetInstanceIDFromScriptingWrapper(self) == 0)
        Scripting::RaiseArgumentException("%s", refusal);
    Object& object = *ReadOnlyScriptingObjectOfType<Object>(self);
    auto* behaviour = dynamic_pptr_cast<KeltoBehaviour*>(&object);
    if (behaviour == nullptr)
        Scripting::RaiseArgumentException("%s", refusal);
    return *behaviour;
}
constexpr const char* kCannotStart = "Coroutines can only be started from a KeltoBehaviour";
constexpr const char* kCannotStop = "Coroutines can only be stopped on a KeltoBehaviour";

void KeltoBehaviour_CUSTOM_Invoke(ScriptingObject* self, ScriptingString* methodName, float time)
{
    auto& behaviour = *ReadOnlyScriptingObjectOfType<KeltoBehaviour>(self);
    // A null name is an empty one: no method has it, so nothing is called.
    const std::string name = methodName != nullptr ? ICallString(methodName).AsUTF8() : std::string();
    InvokeDelayed(behaviour, name.c_str(), time, 0.0f);
}
ScriptingObject* KeltoBehaviour_CUSTOM_StartCoroutine_Auto(ScriptingObject* self, ScriptingObject* routine)
{
    Scripting::RaiseIfNull(routine);
    return CoroutineReceiver(self, kCannotStart).StartCoroutineManaged2(routine);
}
ScriptingObject* KeltoBehaviour_CUSTOM_StartCoroutine(ScriptingObject* self, ScriptingString* methodName,
                                                      ScriptingObject* value)
{
    Scripting::RaiseIfNull(methodName);
    KeltoBehaviour& behaviour = CoroutineReceiver(self, kCannotStart);
    const std::string name = ICallString(methodName).AsUTF8();
    return behaviour.StartCoroutineManaged(name.c_str(), value);
}
void KeltoBehaviour_CUSTOM_StopCoroutine(ScriptingObject* self, ScriptingString* methodName)
{
    auto& behaviour = *ReadOnlyScriptingObjectOfType<KeltoBehaviour>(self);
    const std::string name = ICallString(Scripting::RaiseIfNull(methodName)).AsUTF8();
    behaviour.StopCoroutine(name.c_str());
}
void KeltoBehaviour_CUSTOM_StopCoroutineViaEnumerator_Auto(ScriptingObject* self, ScriptingObject* routine)
{
    Scripting::RaiseIfNull(routine);
    CoroutineReceiver(self, kCannotStop).StopCoroutineFromEnumeratorManaged(routine);
}
void KeltoBehaviour_CUSTOM_StopCoroutine_Auto(ScriptingObject* self, ScriptingObject* routine)
{
    auto* coroutine = static_cast<Coroutine*>(
        Scripting::GetIntPtrFieldOfScriptingObject(Scripting::RaiseIfNull(routine)));
    Scripting::RaiseIfNull(coroutine);
    CoroutineReceiver(self, kCannotStop).StopCoroutineManaged(coroutine);
}
void KeltoBehaviour_CUSTOM_StopAllCoroutines(ScriptingObject* self)
{
    ReadOnlyScriptingObjectOfType<KeltoBehaviour>(self)->StopAllCoroutines();
}

// ---- ScriptableObject -------------------------------------------------------------------
void ScriptableObject_CUSTOM_Internal_CreateScriptableObject(ScriptingObject* self)
{
    CreateEngineScriptableObject(self);
}
ScriptingObject* ScriptableObject_CUSTOM_CreateInstance(ScriptingString* className)
{
    const std::string name = ICallString(Scripting::RaiseIfNull(className)).AsUTF8();
    return CreateScriptableObject(name.c_str());
}
ScriptingObject* ScriptableObject_CUSTOM_CreateInstanceFromType(ScriptingObject* type)
{
    ScriptingClass* klass = scripting_class_from_systemtypeinstance(Scripting::RaiseIfNull(type));
    ScriptingClass* scriptable = GetCommonScriptingClasses().scriptableObject;
    if (klass == nullptr || scriptable == nullptr || !scripting_class_is_subclass_of(klass, scriptable) ||
        scripting_class_is_abstract(klass))
    {
        ErrorString(std::string("Instance of ") + (klass != nullptr ? scripting_class_get_name(klass) : "") +
                    " couldn't be created. The the script class needs to derive from ScriptableObject.");
        return nullptr;
    }
    return CreateScriptableObjectWithType(klass);
}

struct BehaviourCall
{
    const char* name;
    const void* function;
};
#define LUDRA_BEHAVIOUR_ICALL(Name_, Function_) {Name_, reinterpret_cast<const void*>(&Function_)}
const BehaviourCall kBehaviourInternalCalls[] = {
    LUDRA_BEHAVIOUR_ICALL("LudraEngine.Behaviour::get_enabled()", Behaviour_CUSTOM_get_enabled),
    LUDRA_BEHAVIOUR_ICALL("LudraEngine.Behaviour::set_enabled(System.Boolean)", Behaviour_CUSTOM_set_enabled),
    LUDRA_BEHAVIOUR_ICALL("LudraEngine.Behaviour::get_isActiveAndEnabled()", Behaviour_CUSTOM_get_isActiveAndEnabled),
    LUDRA_BEHAVIOUR_ICALL("LudraEngine.KeltoBehaviour::Invoke(System.String,System.Single)",
                          KeltoBehaviour_CUSTOM_Invoke),
    LUDRA_BEHAVIOUR_ICALL("LudraEngine.KeltoBehaviour::StartCoroutine_Auto(System.Collections.IEnumerator)",
                          KeltoBehaviour_CUSTOM_StartCoroutine_Auto),
    LUDRA_BEHAVIOUR_ICALL("LudraEngine.KeltoBehaviour::StartCoroutine(System.String,System.Object)",
                          KeltoBehaviour_CUSTOM_StartCoroutine),
    LUDRA_BEHAVIOUR_ICALL("LudraEngine.KeltoBehaviour::StopCoroutine(System.String)", KeltoBehaviour_CUSTOM_StopCoroutine),
    LUDRA_BEHAVIOUR_ICALL("LudraEngine.KeltoBehaviour::StopCoroutineViaEnumerator_Auto(System.Collections.IEnumerator)",
                          KeltoBehaviour_CUSTOM_StopCoroutineViaEnumerator_Auto),
    LUDRA_BEHAVIOUR_ICALL("LudraEngine.KeltoBehaviour::StopCoroutine_Auto(LudraEngine.Coroutine)",
                          KeltoBehaviour_CUSTOM_StopCoroutine_Auto),
    LUDRA_BEHAVIOUR_ICALL("LudraEngine.KeltoBehaviour::StopAllCoroutines()", KeltoBehaviour_CUSTOM_StopAllCoroutines),
    LUDRA_BEHAVIOUR_ICALL("LudraEngine.ScriptableObject::Internal_CreateScriptableObject(LudraEngine.ScriptableObject)",
                          ScriptableObject_CUSTOM_Internal_CreateScriptableObject),
    LUDRA_BEHAVIOUR_ICALL("LudraEngine.ScriptableObject::CreateInstance(System.String)",
                          ScriptableObject_CUSTOM_CreateInstance),
    LUDRA_BEHAVIOUR_ICALL("LudraEngine.ScriptableObject::CreateInstanceFromType(System.Type)",
                          ScriptableObject_CUSTOM_CreateInstanceFromType),
};
#undef LUDRA_BEHAVIOUR_ICALL
}  // namespace

void RegisterBehaviourInternalCalls()
{
    for (const BehaviourCall& call : kBehaviourInternalCalls)
        AddEngineInternalCall(call.name, call.function);
}
