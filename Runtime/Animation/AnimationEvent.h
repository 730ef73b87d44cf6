// A clip's event: at a clip time, a script method called by name on the
// animated object's script behaviours, with at most one argument taken from
// the event's parameters.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/BaseClassesFwd.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/LudraStr.h"

class AnimationState;
struct AnimatorStateInfo;
struct AnimatorClipInfo;

struct AnimationEvent
{
    float time = 0.0f;
    LudraStr functionName;
    LudraStr data;
    PPtr<Object> objectReferenceParameter;
    float floatParameter = 0.0f;
    int32_t intParameter = 0;
    int32_t messageOptions = 0;

    // Set only while the event is being dispatched; never stored.
    AnimationState* stateSender = nullptr;
    const AnimatorStateInfo* animatorStateInfo = nullptr;
    const AnimatorClipInfo* animatorClipInfo = nullptr;

    static const char* GetTypeString() { return "AnimationEvent"; }
    // Object references transfer with ObjectTransfer.h.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(functionName, "functionName");
        transfer.Transfer(data, "data");
        transfer.Transfer(objectReferenceParameter, "objectReferenceParameter");
        transfer.Transfer(floatParameter, "floatParameter");
        transfer.Transfer(intParameter, "intParameter");
        transfer.Transfer(messageOptions, "messageOptions");
    }
};

// Calls the event's method on every script behaviour of the component's game
// object (disabled ones too) that has it. False when the game object is not
// active in the hierarchy.
bool FireEvent(AnimationEvent& event, Component& component, AnimationState* state,
               const AnimatorStateInfo* stateInfo, const AnimatorClipInfo* clipInfo);

// How an event reaches the components of the animated object, each in turn:
// the script bridge installs the call, which acts on script behaviours
// (method lookup by name, the argument chosen by the method's parameter, the
// error for a method it cannot call) and passes over other components.
// Without it, as in programs without scripts, no component has a script to call.
using AnimationEventBehaviourCall = void (*)(AnimationEvent& event, Component& behaviour);
void SetAnimationEventBehaviourCall(AnimationEventBehaviourCall call);
AnimationEventBehaviourCall GetAnimationEventBehaviourCall();
