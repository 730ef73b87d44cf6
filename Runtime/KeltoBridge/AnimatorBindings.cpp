// Internal calls of LudraEngine.Animator and LudraEngine.AnimatorClipInfo,
// and the call through which an animator reaches the methods of its
// state-machine behaviours. A null or destroyed wrapper raises the
// null-reference exception before the animator is touched; parameter
// setters say nothing when the controller lacks the name.
#include <cstring>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/StateMachineBehaviourPlayer.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/KeltoBridge/AnimatorScriptRecords.h"
#include "Runtime/KeltoBridge/CommonScriptingClasses.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/KeltoBridge/KeltoBridge.h"
#include "Runtime/KeltoBridge/KeltoScriptCache.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/Scripting.h"

namespace
{
::Animator& Checked(ScriptingObject* self)
{
    // The returned reference is used without further tests by its callers. Setters that take a
    // name call this in a statement of its own before hashing, so a bad wrapper raises first
    // whatever the name holds.
    return *ReadOnlyScriptingObjectOfType<::Animator>(self);
}

// A null name becomes identifier 0 instead of being read, so SetBoolString with a null name still
// reaches the animator, as SetBool(0, value).
int32_t Hash(ScriptingString* name)
{
    // Conversion and hashing share one expression, so a converted string returned by value is
    // still alive while its characters are read.
    return name != nullptr ? AnimatorStringToHash(scripting_cpp_string_for(name).c_str()) : 0;
}

// Takes no wrapper, so it works without an animator. It shares Hash with the string setters, which
// keeps an identifier computed once by a script equal to the one a setter derives from the same
// name.
int32_t Animator_CUSTOM_StringToHash(ScriptingString* name)
{
    return Hash(name);
}
void Animator_CUSTOM_SetBoolString(ScriptingObject* self, ScriptingString* name, bool value)
{
    ::Animator& animator = Checked(self);
    animator.SetBool(Hash(name), value);
}
void Animator_CUSTOM_SetTriggerString(ScriptingObject* self, ScriptingString* name)
{
    ::Animator& animator = Checked(self);
    animator.SetTrigger(Hash(name));
}
void Animator_CUSTOM_ResetTriggerString(ScriptingObject* self, ScriptingString* name)
{
    ::Animator& animator = Checked(self);
    animator.ResetTrigger(Hash(name));
}
float Animator_CUSTOM_GetLayerWeight(ScriptingObject* self, int32_t layer)
{
    return Checked(self).GetLayerWeight(layer);
}
// The record is returned by value in the script's layout, so its field order and 28-byte size have
// to agree with the script structure.
ScriptStateInfo Animator_CUSTOM_GetCurrentAnimatorStateInfo(ScriptingObject* self, int32_t layer)
{
    AnimatorStateInfo info;
    // When the animator has no state to give for the layer, the record is reset, so the script
    // gets a default record and nothing the failed call may have written. No exception is raised
    // for it.
    if (!Checked(self).GetAnimatorStateInfo(layer, ::Animator::kCurrentState, info))
        info = AnimatorStateInfo();
    return ToScript(info);
}
// Gathers the clips natively first, because the script array needs its length when it is created.
// A layer without clips gives an array of length 0, not null.
ScriptingArray* Animator_CUSTOM_GetCurrentAnimatorClipInfo(ScriptingObject* self, int32_t layer)
{
    ::Animator& animator = Checked(self);
    std::vector<AnimatorClipInfo> clips;
    animator.GetAnimatorClipInfo(layer, true, clips);
    // The element size given here must be the one used for addressing and copying below, and must
    // match the script's AnimatorClipInfo: a 4-byte identifier and a 4-byte weight.
    ScriptingArray* array =
        scripting_array_new(GetCommonScriptingClasses().animatorClipInfo, sizeof(ScriptClipInfo), clips.size());
    for (size_t i = 0; i < clips.size(); ++i)
    {
        const ScriptClipInfo element = ToScript(clips[i]);
        // A raw copy is enough because the element holds an integer and a float and no object
        // reference. The clip itself is looked up later from its identifier.
        std::memcpy(scripting_array_element_ptr(array, i, sizeof(ScriptClipInfo)), &element, sizeof element);
    }
    return array;
}
void Animator_CUSTOM_set_speed(ScriptingObject* self, float speed)
{
    Checked(self).SetSpeed(speed);
}
// The script's argument order differs from GotoState's: CrossFade(h, 0.25, 1, 0.5) becomes
// GotoState(1, h, 0.5, 0.25, 0). Duration and time are both floats, so swapping them would still
// compile.
void Animator_CUSTOM_CrossFade(ScriptingObject* self, int32_t hash, float duration, int32_t layer, float time)
{
    Checked(self).GotoState(layer, hash, time, duration, 0.0f);
}
// The same transition as CrossFade with a duration of 0.
void Animator_CUSTOM_Play(ScriptingObject* self, int32_t hash, int32_t layer, float time)
{
    Checked(self).GotoState(layer, hash, time, 0.0f, 0.0f);
}
ScriptingObject* Animator_Get_Custom_PropRuntimeAnimatorController(ScriptingObject* self)
{
    RuntimeAnimatorController* controller = Checked(self).GetRuntimeAnimatorController();
    return controller != nullptr ? Scripting::ScriptingWrapperFor(controller) : nullptr;
}
void Animator_CUSTOM_Update(ScriptingObject* self, float deltaTime)
{
    Checked(self).Update(deltaTime);
}
// Second half of the clip record's path to a script: the array carries identifiers, and a wrapper
// is fetched when the script asks for the clip. An identifier of 0, or one that belongs to an
// object of another type, gives null.
ScriptingObject* AnimatorClipInfo_CUSTOM_ClipInstanceToScriptingObject(int32_t instanceID)
{
    auto* clip = dynamic_pptr_cast<AnimationClip*>(Object::IDToPointer(instanceID));
    return clip != nullptr ? Scripting::ScriptingWrapperFor(clip) : nullptr;
}

// Messages are bits but slots are indexes, so just one bit at a time can be translated. Enter and
// exit together, value 3, match no case and give -1.
int SlotOf(uint32_t message)
{
    using namespace cobrel::statemachine;
    switch (message)
    {
        case kStateEnter: return kSlotStateEnter;
        case kStateExit: return kSlotStateExit;
        case kStateUpdate: return kSlotStateUpdate;
        case kStateMove: return kSlotStateMove;
        case kStateIK: return kSlotStateIK;
        case kStateMachineEnter: return kSlotStateMachineEnter;
        case kStateMachineExit: return kSlotStateMachineExit;
        default: return -1;
    }
}

// Runs one behaviour's method for one message and tells the player how it went: no method, called,
// or threw. The player can then go on to the next behaviour after a failure.
StateMachineBehaviourCallResult CallStateMachineBehaviour(Object& object, uint32_t message,
                                                          const StateMachineBehaviourArguments& arguments)
{
    const int slot = SlotOf(message);
    // The class test has to come before the downcast below, since the reference may be to any
    // engine object.
    if (slot < 0 || !object.IsDerivedFrom(ClassID_KeltoBehaviour))
        return kBehaviourHasNoMethod;
    auto& behaviour = static_cast<KeltoBehaviour&>(object);
    ScriptingObject* instance = behaviour.GetInstance();
    // A behaviour without a script instance is not asked for its method. It ends up with an empty
    // method and so shares the result of a class that does not implement the message.
    ScriptingMethod method = instance != nullptr ? behaviour.GetMethod(slot) : ScriptingMethod();
    if (method.IsNull())
        return kBehaviourHasNoMethod;
    ScriptingInvocation invocation(method);
    invocation.object = instance;
    invocation.objectInstanceIDContextForException = behaviour.GetInstanceID();
    // Arguments are added in the order of the script method's parameters: animator, then the state
    // record if there is one, then the integer.
    invocation.arguments.AddObject(Scripting::ScriptingWrapperFor(arguments.animator));
    // AddStruct below receives this record's address, so it is declared outside the block and
    // lives until Invoke has returned.
    ScriptStateInfo info = {};
    // With a state record the method gets three arguments, as in OnStateEnter(animator, stateInfo,
    // layerIndex). Without one it gets two, and the integer follows the animator directly.
    if (arguments.stateInfo != nullptr)
    {
        info = ToScript(*arguments.stateInfo);
        invocation.arguments.AddStruct(&info);
    }
    invocation.arguments.AddInt(arguments.layerOrPathHash);
    ScriptingException* exception = nullptr;
    // The exception is collected here and turned into a result code, so it does not unwind through
    // the animator's own code.
    invocation.Invoke(&exception);
    return exception == nullptr ? kBehaviourMethodCalled : kBehaviourMethodThrew;
}
}  // namespace

void RegisterAnimatorInternalCalls()
{
    struct Entry
    {
        const char* name;
        const void* function;
    };
    // The casts drop the function types, so the compiler cannot compare a function with its script
    // declaration. When a signature changes on one side, the other must change with it.
    const Entry entries[] = {
        {"LudraEngine.Animator::StringToHash", reinterpret_cast<const void*>(&Animator_CUSTOM_StringToHash)},
        {"LudraEngine.Animator::SetBoolString", reinterpret_cast<const void*>(&Animator_CUSTOM_SetBoolString)},
        {"LudraEngine.Animator::SetTriggerString", reinterpret_cast<const void*>(&Animator_CUSTOM_SetTriggerString)},
        {"LudraEngine.Animator::ResetTriggerString",
         reinterpret_cast<const void*>(&Animator_CUSTOM_ResetTriggerString)},
        {"LudraEngine.Animator::GetLayerWeight", reinterpret_cast<const void*>(&Animator_CUSTOM_GetLayerWeight)},
        {"LudraEngine.Animator::GetCurrentAnimatorStateInfo",
         reinterpret_cast<const void*>(&Animator_CUSTOM_GetCurrentAnimatorStateInfo)},
        {"LudraEngine.Animator::GetCurrentAnimatorClipInfo",
         reinterpret_cast<const void*>(&Animator_CUSTOM_GetCurrentAnimatorClipInfo)},
        {"LudraEngine.Animator::set_speed", reinterpret_cast<const void*>(&Animator_CUSTOM_set_speed)},
        {"LudraEngine.Animator::CrossFade", reinterpret_cast<const void*>(&Animator_CUSTOM_CrossFade)},
        {"LudraEngine.Animator::Play", reinterpret_cast<const void*>(&Animator_CUSTOM_Play)},
        {"LudraEngine.Animator::get_runtimeAnimatorController",
         reinterpret_cast<const void*>(&Animator_Get_Custom_PropRuntimeAnimatorController)},
        {"LudraEngine.Animator::Update", reinterpret_cast<const void*>(&Animator_CUSTOM_Update)},
        {"LudraEngine.AnimatorClipInfo::ClipInstanceToScriptingObject",
         reinterpret_cast<const void*>(&AnimatorClipInfo_CUSTOM_ClipInstanceToScriptingObject)},
    };
    for (const Entry& entry : entries)
        Kelto::AddInternalCall(entry.name, entry.function);
    // Hands the animation code its way into script methods. Unlike the table's entries, this call
    // runs from the engine to the script.
    SetStateMachineBehaviourCall(&CallStateMachineBehaviour);
}
