// Calls the methods of the state-machine behaviours attached to an
// animator's states: enter, exit, update, move and IK with the state's
// record and layer, and a sub-machine's enter and exit with its path hash.
// A short-lived value, built for one animator and one evaluation.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/cobrel/statemachine/StateMachine.h"

class Animator;
class Object;
struct AnimatorStateInfo;
struct StateKey;
struct StateMachineBehaviourVectorDescription;

// What a method call needs: the message bit (one of the seven), the
// animator, and either the state's record with its layer or (no record) a
// sub-machine's path hash. The script bridge installs the call.
struct StateMachineBehaviourArguments
{
    Animator* animator = nullptr;
    const AnimatorStateInfo* stateInfo = nullptr;
    int32_t layerOrPathHash = 0;
};

enum StateMachineBehaviourCallResult : int32_t
{
    kBehaviourHasNoMethod = -1,
    kBehaviourMethodThrew = 0,
    kBehaviourMethodCalled = 1,
};

// Its exception (if any) is logged by the call with the behaviour as context.
using StateMachineBehaviourCall = StateMachineBehaviourCallResult (*)(Object& behaviour, uint32_t message,
                                                                      const StateMachineBehaviourArguments& arguments);
void SetStateMachineBehaviourCall(StateMachineBehaviourCall call);
StateMachineBehaviourCall GetStateMachineBehaviourCall();

class StateMachineBehaviourPlayer final : public cobrel::statemachine::StateMachineBehaviourPlayer
{
public:
    explicit StateMachineBehaviourPlayer(Animator& sender);

    bool IsSenderEnabled() const override;
    bool FireStateMachineBehaviour(uint32_t fullPathID, uint32_t message) override;
    bool FireStateBehaviour(const AnimatorStateInfo& info, int32_t layer, uint32_t message);

private:
    // True when at least one method ran to its end.
    bool FireBehaviour(const StateKey& key, const StateMachineBehaviourArguments& arguments, uint32_t message);

    const StateMachineBehaviourVectorDescription* m_Description;
    const std::vector<PPtr<Object>>& m_Behaviours;
    Animator& m_Sender;
};
