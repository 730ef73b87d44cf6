// The animator as game code sees it: parameters set by name, jumps and
// cross-fades to states, layer weights, the current state and its clips, the
// playback speed and an immediate update; the records that describe states,
// transitions, clips and humanoid bones; and the base class of the
// behaviours the animator calls as its states are entered, updated and left.
#pragma once

#include "LudraEngine/Component.h"
#include "LudraEngine/Quaternion.h"
#include "LudraEngine/ScriptableObject.h"
#include "LudraEngine/Vector3.h"
#include "Runtime/Kelto/System/Attribute.h"

namespace LudraEngine
{
// A layer's state: names as hashes, the normalized time (loops in the
// integer part), length in seconds; 28 bytes, as the engine's record.
struct AnimatorStateInfo
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(int32_t, m_Name, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, m_Path, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, m_FullPath, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(float, m_NormalizedTime, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(float, m_Length, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, m_Tag, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, m_Loop, .Flags(Kelto::kFieldPrivate));

    // The full path, then the short name, then the layer-qualified name.
    KELTO_METHOD_DECL(bool, IsName, (System::String * name));
    KELTO_METHOD_DECL(bool, IsTag, (System::String * tag));
    KELTO_PROPERTY_GET_DECL(int32_t, shortNameHash, const { return m_Name; })
    KELTO_PROPERTY_GET_DECL(int32_t, nameHash, const { return m_Path; })
    KELTO_PROPERTY_GET_DECL(int32_t, fullPathHash, const { return m_FullPath; })
    KELTO_PROPERTY_GET_DECL(float, normalizedTime, const { return m_NormalizedTime; })
    KELTO_PROPERTY_GET_DECL(float, length, const { return m_Length; })
    KELTO_PROPERTY_GET_DECL(int32_t, tagHash, const { return m_Tag; })
    KELTO_PROPERTY_GET_DECL(bool, loop, const { return m_Loop != 0; })
};
static_assert(sizeof(AnimatorStateInfo) == 28);

struct AnimatorTransitionInfo
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(int32_t, m_FullPath, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, m_UserName, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, m_Name, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(float, m_NormalizedTime, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, m_AnyState, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, m_TransitionType, .Flags(Kelto::kFieldPrivate));

    // The name, then the full path.
    KELTO_METHOD_DECL(bool, IsName, (System::String * name));
    KELTO_METHOD_DECL(bool, IsUserName, (System::String * name));
    KELTO_PROPERTY_GET_DECL(int32_t, fullPathHash, const { return m_FullPath; })
    KELTO_PROPERTY_GET_DECL(int32_t, nameHash, const { return m_Name; })
    KELTO_PROPERTY_GET_DECL(int32_t, userNameHash, const { return m_UserName; })
    KELTO_PROPERTY_GET_DECL(float, normalizedTime, const { return m_NormalizedTime; })
    KELTO_PROPERTY_GET_DECL(bool, anyState, const { return m_AnyState; })
    KELTO_PROPERTY_GET_DECL(bool, entry, const { return (m_TransitionType & 2) != 0; })
    KELTO_PROPERTY_GET_DECL(bool, exit, const { return (m_TransitionType & 4) != 0; })
};

// One clip a state plays, by instance identifier, with its weight.
struct AnimatorClipInfo
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(int32_t, m_ClipInstanceID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(float, m_Weight, .Flags(Kelto::kFieldPrivate));

    // Null for identifier 0, without asking the engine.
    KELTO_PROPERTY_GET_DECL(Object*, clip, ;)
    KELTO_PROPERTY_GET_DECL(float, weight, const { return m_Weight; })

private:
    KELTO_METHOD_DECL(static Object*, ClipInstanceToScriptingObject, (int32_t instanceID));
};

struct SkeletonBone
{
    KELTO_SCRIPT_VALUE()
public:
    KELTO_MEMBER(System::String*, name);
    KELTO_MEMBER(Vector3, position);
    KELTO_MEMBER(Quaternion, rotation);
    KELTO_MEMBER(Vector3, scale);
    KELTO_MEMBER(int32_t, transformModified);
};

struct HumanLimit
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(Vector3, m_Min, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Vector3, m_Max, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Vector3, m_Center, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(float, m_AxisLength, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, m_UseDefaultValues, .Flags(Kelto::kFieldPrivate));
};

struct HumanBone
{
    KELTO_SCRIPT_VALUE()
public:
    KELTO_MEMBER(System::String*, m_BoneName, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, m_HumanName, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(HumanLimit, limit);

    KELTO_PROPERTY_DECL(System::String*, boneName, const { return m_BoneName; }, { m_BoneName = value; })
    KELTO_PROPERTY_DECL(System::String*, humanName, const { return m_HumanName; }, { m_HumanName = value; })
};

class Animator : public Behaviour
{
    KELTO_SCRIPT_CLASS(Behaviour)
public:
    KELTO_METHOD_DECL(void, Ctor, ()) { Behaviour::Ctor(); }

    // CRC-32 of the name's UTF-8 bytes; 0 for null.
    KELTO_METHOD_DECL(static int32_t, StringToHash, (System::String * name));
    KELTO_METHOD_DECL(void, SetBool, (System::String * name, bool value)) { SetBoolString(name, value); }
    KELTO_METHOD_DECL(void, SetTrigger, (System::String * name)) { SetTriggerString(name); }
    KELTO_METHOD_DECL(void, ResetTrigger, (System::String * name)) { ResetTriggerString(name); }
    KELTO_METHOD_DECL(float, GetLayerWeight, (int32_t layerIndex));
    // All zero for a layer that is not there.
    KELTO_METHOD_DECL(AnimatorStateInfo, GetCurrentAnimatorStateInfo, (int32_t layerIndex));
    KELTO_METHOD_DECL(Kelto::Array<AnimatorClipInfo>*, GetCurrentAnimatorClipInfo, (int32_t layerIndex));
    KELTO_METHOD_DECL(void, set_speed, (float value));
    KELTO_OVERLOAD_DECL(void, CrossFade,
                        (System::String * stateName, float transitionDuration, int32_t layer, float normalizedTime))
    {
        CrossFade(StringToHash(stateName), transitionDuration, layer, normalizedTime);
    }
    KELTO_OVERLOAD_DECL(void, CrossFade,
                        (int32_t stateNameHash, float transitionDuration, int32_t layer, float normalizedTime));
    KELTO_OVERLOAD_DECL(void, Play, (System::String * stateName, int32_t layer, float normalizedTime))
    {
        Play(StringToHash(stateName), layer, normalizedTime);
    }
    KELTO_OVERLOAD_DECL(void, Play, (int32_t stateNameHash, int32_t layer, float normalizedTime));
    // The controller's wrapper, or null.
    KELTO_METHOD_DECL(Object*, get_runtimeAnimatorController, ());
    // Advances the animator by that time at once.
    KELTO_METHOD_DECL(void, Update, (float deltaTime));

private:
    KELTO_METHOD_DECL(void, SetBoolString, (System::String * name, bool value));
    KELTO_METHOD_DECL(void, SetTriggerString, (System::String * name));
    KELTO_METHOD_DECL(void, ResetTriggerString, (System::String * name));
};

// The base of the scripts an animator's states call; every message is
// empty here.
class StateMachineBehaviour : public ScriptableObject
{
    KELTO_SCRIPT_CLASS(ScriptableObject)
public:
    KELTO_METHOD_DECL(void, Ctor, ()) { ScriptableObject::Ctor(); }
    KELTO_METHOD_DECL(virtual void, OnStateEnter, (Animator * animator, AnimatorStateInfo stateInfo, int32_t layerIndex))
    {
        Ignore(animator, stateInfo, layerIndex);
    }
    KELTO_METHOD_DECL(virtual void, OnStateUpdate, (Animator * animator, AnimatorStateInfo stateInfo, int32_t layerIndex))
    {
        Ignore(animator, stateInfo, layerIndex);
    }
    KELTO_METHOD_DECL(virtual void, OnStateExit, (Animator * animator, AnimatorStateInfo stateInfo, int32_t layerIndex))
    {
        Ignore(animator, stateInfo, layerIndex);
    }
    KELTO_METHOD_DECL(virtual void, OnStateMove, (Animator * animator, AnimatorStateInfo stateInfo, int32_t layerIndex))
    {
        Ignore(animator, stateInfo, layerIndex);
    }
    KELTO_METHOD_DECL(virtual void, OnStateIK, (Animator * animator, AnimatorStateInfo stateInfo, int32_t layerIndex))
    {
        Ignore(animator, stateInfo, layerIndex);
    }
    KELTO_METHOD_DECL(virtual void, OnStateMachineEnter, (Animator * animator, int32_t stateMachinePathHash))
    {
        Ignore(animator, stateMachinePathHash);
    }
    KELTO_METHOD_DECL(virtual void, OnStateMachineExit, (Animator * animator, int32_t stateMachinePathHash))
    {
        Ignore(animator, stateMachinePathHash);
    }

private:
    template <class... T>
    static void Ignore(const T&...)
    {
    }
};

// Marks a behaviour class whose one object serves every animator.
class SharedBetweenAnimatorsAttribute : public System::Attribute
{
    KELTO_SCRIPT_CLASS(System::Attribute)
public:
    void Ctor() {}
};
}  // namespace LudraEngine
