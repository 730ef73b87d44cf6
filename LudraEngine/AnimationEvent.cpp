/*
 * Gives new events their empty strings and answers who fired an event. The getters for the sender
 * compare m_Source with the kind they belong to; a mismatch is logged as an error but does not
 * stop the read, so callers still receive the stored field.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/AnimationEvent.h"

#include "LudraEngine/Animation.h"
#include "LudraEngine/Debug.h"

namespace LudraEngine
{
void AnimationEvent::Ctor()
{
    // Only the strings need setting; the other fields stay zeroed, which makes the source
    // NoSource.
    m_FunctionName = System::String::Empty();
    m_StringParameter = System::String::Empty();
}
AnimationState* AnimationEvent::get_animationState()
{
    // NoSource fails this test too, so an event built by a script logs here as well as in both
    // animator getters.
    if (m_Source != AnimationEventSource::Legacy)
        Debug::LogError(Kelto::Str("AnimationEvent.animationState is only set for events a legacy Animation fired; "
                                   "use isFiredByLegacy first."));
    return m_StateSender;
}
AnimatorStateInfo AnimationEvent::get_animatorStateInfo()
{
    if (m_Source != AnimationEventSource::Animator)
        Debug::LogError(Kelto::Str("AnimationEvent.animatorStateInfo is only set for events an Animator fired; "
                                   "use isFiredByAnimator first."));
    return m_AnimatorStateInfo;
}
AnimatorClipInfo AnimationEvent::get_animatorClipInfo()
{
    if (m_Source != AnimationEventSource::Animator)
        Debug::LogError(Kelto::Str("AnimationEvent.animatorClipInfo is only set for events an Animator fired; "
                                   "use isFiredByAnimator first."));
    return m_AnimatorClipInfo;
}
KELTO_DEFINE_ENUM(AnimationEventSource, "LudraEngine.dll", "LudraEngine", "AnimationEventSource")
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::AnimationEvent)
