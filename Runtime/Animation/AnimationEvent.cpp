/*
 * Hands one animation event to the components of the animated object, one after another, through a
 * single installed call; the event carries its sender details only while that loop runs.
 */
#include "Runtime/Animation/AnimationEvent.h"

#include "Runtime/BaseClasses/GameObject.h"

namespace
{
AnimationEventBehaviourCall gBehaviourCall = nullptr;
}  // namespace

void SetAnimationEventBehaviourCall(AnimationEventBehaviourCall call)
{
    gBehaviourCall = call;
}

AnimationEventBehaviourCall GetAnimationEventBehaviourCall()
{
    return gBehaviourCall;
}

bool FireEvent(AnimationEvent& event, Component& component, AnimationState* state,
               const AnimatorStateInfo* stateInfo, const AnimatorClipInfo* clipInfo)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return false;
    // Copied once, so a handler that installs another call does not change the rest of this
    // dispatch.
    const AnimationEventBehaviourCall call = gBehaviourCall;
    // Without a call the event still counts as fired: false is kept for a missing or inactive game
    // object.
    if (call == nullptr)
        return true;
    event.stateSender = state;
    event.animatorStateInfo = stateInfo;
    event.animatorClipInfo = clipInfo;
    // A handler may add or remove components: the count is read each time.
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        call(event, gameObject->GetComponentAtIndex(i));
    event.stateSender = nullptr;
    event.animatorStateInfo = nullptr;
    event.animatorClipInfo = nullptr;
    return true;
}
