// The record a clip's event hands to a method that takes one: the event's
// values, and what fired it: a legacy animation's state, or an animator's
// state and clip.
#pragma once

#include "LudraEngine/Animator.h"

namespace LudraEngine
{
// (Declared only: LudraEngine/Animation.h cannot meet the engine's animation
// interface in one translation unit, and scripts of either kind take events.)
class AnimationState;

enum class AnimationEventSource : int32_t
{
    NoSource = 0,
    Legacy = 1,
    Animator = 2,
};
KELTO_ENUM(AnimationEventSource)

class AnimationEvent : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(float, m_Time, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, m_FunctionName, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, m_StringParameter, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Object*, m_ObjectReferenceParameter, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(float, m_FloatParameter, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, m_IntParameter, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(SendMessageOptions, m_MessageOptions, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(AnimationEventSource, m_Source, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(AnimationState*, m_StateSender, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(AnimatorStateInfo, m_AnimatorStateInfo, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(AnimatorClipInfo, m_AnimatorClipInfo, .Flags(Kelto::kFieldPrivate));

    // Empty texts, no object, zeros, fired by nothing.
    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_PROPERTY_DECL(float, time, { return m_Time; }, { m_Time = value; })
    KELTO_PROPERTY_DECL(System::String*, functionName, { return m_FunctionName; }, { m_FunctionName = value; })
    KELTO_PROPERTY_DECL(System::String*, stringParameter, { return m_StringParameter; },
                        { m_StringParameter = value; })
    // The string parameter under its older name.
    KELTO_PROPERTY_DECL(System::String*, data, { return m_StringParameter; }, { m_StringParameter = value; })
    KELTO_PROPERTY_DECL(float, floatParameter, { return m_FloatParameter; }, { m_FloatParameter = value; })
    KELTO_PROPERTY_DECL(int32_t, intParameter, { return m_IntParameter; }, { m_IntParameter = value; })
    KELTO_PROPERTY_DECL(Object*, objectReferenceParameter, { return m_ObjectReferenceParameter; },
                        { m_ObjectReferenceParameter = value; })
    KELTO_PROPERTY_DECL(SendMessageOptions, messageOptions, { return m_MessageOptions; },
                        { m_MessageOptions = value; })
    KELTO_PROPERTY_GET_DECL(bool, isFiredByLegacy, { return m_Source == AnimationEventSource::Legacy; })
    KELTO_PROPERTY_GET_DECL(bool, isFiredByAnimator, { return m_Source == AnimationEventSource::Animator; })
    // Each logs an error, and still answers what it holds, when the event
    // came from the other kind of animation.
    KELTO_PROPERTY_GET_DECL(AnimationState*, animationState, ;)
    KELTO_PROPERTY_GET_DECL(AnimatorStateInfo, animatorStateInfo, ;)
    KELTO_PROPERTY_GET_DECL(AnimatorClipInfo, animatorClipInfo, ;)
};
}  // namespace LudraEngine
