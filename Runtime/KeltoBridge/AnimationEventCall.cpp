#include "Runtime/KeltoBridge/AnimationEventCall.h"

#include <string>

#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/KeltoBridge/CommonScriptingClasses.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The event's argument for a method of one parameter of that class; false
// when the event has none that fits.
bool AddEventArgument(const AnimationEvent& event, ScriptingClass* klass, ScriptingArguments& arguments)
{
    const CommonScriptingClasses& c = GetCommonScriptingClasses();
    if (klass == nullptr)
        return false;
    if (klass == c.systemSingle)
        arguments.AddFloat(event.floatParameter);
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
    ScriptingMethod method = behaviour.FindMethod(event.functionName.c_str());
    if (method.IsNull())
        return;
    ScriptingInvocation invocation(method);
    invocation.object = instance;
    invocation.objectInstanceIDContextForException = behaviour.GetInstanceID();
    const int parameters = scripting_method_get_argument_count(method);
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
    const bool destructionWasDisabled = GetDisableImmediateDestruction();
    SetDisableImmediateDestruction(true);
    ScriptingException* exception = nullptr;
    ScriptingObject* result = invocation.Invoke(&exception);
    SetDisableImmediateDestruction(destructionWasDisabled);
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
    if (GetAnimationEventBehaviourCall() == &CallAnimationEvent)
        SetAnimationEventBehaviourCall(nullptr);
}
