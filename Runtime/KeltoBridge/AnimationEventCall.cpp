/*
 * Delivers an animation event to a script behaviour by calling the method the event names.
 * CallAnimationEvent is installed as the animation module's hook; it finds the method on the live
 * instance, lets AddEventArgument choose a value by the class of the single parameter, and invokes
 * it. A method that asks for the whole event gets a script record filled field by field by
 * NewScriptEvent. A method that exists but cannot take the event is logged as an error, while a
 * missing method or instance is passed over silently.
 */
#include "Runtime/KeltoBridge/AnimationEventCall.h"

#include <cstring>
#include <string>
#include <type_traits>

#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/KeltoBridge/AnimatorScriptRecords.h"
#include "Runtime/KeltoBridge/CommonScriptingClasses.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// What fired an event, as the script's record names it.
enum : int32_t
{
    // These numbers are written into the record's m_Source field, so they must stay equal to the
    // values the script class uses.
    kFiredByNothing = 0,
    kFiredByLegacy = 1,
    kFiredByAnimator = 2,
};

// A new record of the event for a method that takes the whole event: its
// values, and the legacy state or the animator's state and clip that fired it.
ScriptingObject* NewScriptEvent(const AnimationEvent& event, ScriptingClass* klass)
{
    // If no record can be allocated the result is null, and the handler is then called with a null
    // event.
    ScriptingObject* record = scripting_object_new(klass);
    if (record == nullptr)
        return nullptr;
    char* const base = reinterpret_cast<char*>(record);
    // Finds a field's address from its offset within the object. A field the script class does not
    // have gives null, and the stores below then skip it.
    auto place = [&](const char* name) -> char* {
        ScriptingField* field = scripting_class_get_field_from_name(klass, name);
        return field != nullptr ? base + scripting_field_get_offset(field) : nullptr;
    };
    // Copies the raw bytes of the C++ value, so its type must have the same size and layout as the
    // script field. Nothing here checks that, and a wider type would overwrite the neighbouring
    // field.
    auto value = [&](const char* name, const auto& v) {
        if (char* at = place(name))
            std::memcpy(at, &v, sizeof v);
    };
    // Through the runtime's references, so that the collector sees the store.
    auto reference = [&](const char* name, auto* object) {
        using Target = std::remove_pointer_t<decltype(object)>;
        if (char* at = place(name))
            *reinterpret_cast<Kelto::Ref<Target>*>(at) = object;
    };
    value("m_Time", event.time);
    reference("m_FunctionName", scripting_string_new(event.functionName.c_str()));
    reference("m_StringParameter", scripting_string_new(event.data.c_str()));
    reference("m_ObjectReferenceParameter", Scripting::ScriptingWrapperFor(event.objectReferenceParameter));
    value("m_FloatParameter", event.floatParameter);
    value("m_IntParameter", event.intParameter);
    value("m_MessageOptions", event.messageOptions);
    // The legacy state is tested first and wins over a clip record. An animator state without a
    // clip leaves the source at kFiredByNothing, though its values are still copied below.
    int32_t source = kFiredByNothing;
    if (event.stateSender != nullptr)
    {
        source = kFiredByLegacy;
        reference("m_StateSender", Scripting::TrackedReferenceBaseToScriptingObjectImpl(event.stateSender,
                                                                                        GetCommonScriptingClasses().animationState));
    }
    else if (event.animatorClipInfo != nullptr)
        source = kFiredByAnimator;
    if (event.animatorStateInfo != nullptr)
        value("m_AnimatorStateInfo", ToScript(*event.animatorStateInfo));
    if (event.animatorClipInfo != nullptr)
        value("m_AnimatorClipInfo", ToScript(*event.animatorClipInfo));
    value("m_Source", source);
    return record;
}

// The event's argument for a method of one parameter of that class; false
// when the event has none that fits.
bool AddEventArgument(const AnimationEvent& event, ScriptingClass* klass, ScriptingArguments& arguments)
{
    const CommonScriptingClasses& c = GetCommonScriptingClasses();
    if (klass == nullptr)
        return false;
    // Classes are compared exactly, with no numeric conversion: a float parameter takes the float
    // value, but a double matches no branch and is refused. An enum takes the event's int.
    if (klass == c.systemSingle)
        arguments.AddFloat(event.floatParameter);
    else if (c.animationEvent != nullptr && klass == c.animationEvent)
        arguments.AddObject(NewScriptEvent(event, klass));
    else if (klass == c.systemInt32 || scripting_class_is_enum(klass))
        arguments.AddInt(event.intParameter);
    else if (klass == c.systemString)
        arguments.AddString(event.data.c_str());
    else if (c.engineObject != nullptr && (klass == c.engineObject || scripting_class_is_subclass_of(klass, c.engineObject)))
    {
        // An object of another class than the parameter's is not passed as one.
        ScriptingObject* wrapper = Scripting::ScriptingWrapperFor(event.objectReferenceParameter);
        if (wrapper != nullptr && !scripting_class_is_subclass_of(scripting_object_get_class(wrapper), klass))
            wrapper = nullptr;
        // A null still counts as an argument that fits, so a handler with an object parameter is
        // called with null when the event has no object or one of an unrelated class.
        arguments.AddObject(wrapper);
    }
    else
        return false;
    return true;
}

void CallAnimationEvent(AnimationEvent& event, Component& component)
{
    if (!component.IsDerivedFrom(ClassID_KeltoBehaviour))
        return;
    auto& behaviour = static_cast<KeltoBehaviour&>(component);
    ScriptingObject* instance = behaviour.GetInstance();
    if (instance == nullptr)
        return;
    // A behaviour without the named method is no error, as another behaviour on the same object
    // may be the one that handles the event.
    ScriptingMethod method = behaviour.FindMethod(event.functionName.c_str());
    if (method.IsNull())
        return;
    ScriptingInvocation invocation(method);
    invocation.object = instance;
    invocation.objectInstanceIDContextForException = behaviour.GetInstanceID();
    const int parameters = scripting_method_get_argument_count(method);
    // AddEventArgument also fills the argument list as part of this test. It runs only for exactly
    // one parameter: none goes straight to the call, and two or more are refused before a value is
    // chosen.
    if (parameters > 1 ||
        (parameters == 1 && !AddEventArgument(event, scripting_class_from_type(scripting_method_get_nth_argumenttype(method, 0)),
                                              invocation.arguments)))
    {
        ErrorStringObject("Failed to call AnimationEvent " + std::string(event.functionName.c_str()) + " of class " +
                              behaviour.GetScriptClassName() +
                              ".\nThe function must have either 0 or 1 parameters and the parameter can only be: "
                              "string, float, int, enum, Object and AnimationEvent.",
                          behaviour.GetInstanceID());
        return;
    }
    // Objects the handler destroys go at the next destruction point, after
    // the clip has finished walking its events.
    ScriptingException* exception = nullptr;
    ScriptingObject* result = nullptr;
    {
        ImmediateDestructionScope deferred(true);
        result = invocation.Invoke(&exception);
    }
    // A returned value is handed on as a possible coroutine. After an exception the result is not
    // used.
    if (exception == nullptr && result != nullptr)
        behaviour.HandleCoroutineReturnValue(method, result);
}
}  // namespace

void InstallAnimationEventCall()
{
    SetAnimationEventBehaviourCall(&CallAnimationEvent);
}

void UninstallAnimationEventCall()
{
    // Clears the hook only if it is still this function, so a hook that someone else has installed
    // since stays in place.
    if (GetAnimationEventBehaviourCall() == &CallAnimationEvent)
        SetAnimationEventBehaviourCall(nullptr);
}
