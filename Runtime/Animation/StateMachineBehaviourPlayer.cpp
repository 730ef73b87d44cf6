/*
 * Finds the behaviours attached to an animator's state or sub-machine and passes the enabled ones
 * to an installed call function. Both public fire methods pack their arguments and a StateKey,
 * then share FireBehaviour, which goes from key to range, from range to indices and from index to
 * object. The call function is a single global pointer: while it is null the lookup still runs,
 * but no method is called and the result is false.
 */
#include "Runtime/Animation/StateMachineBehaviourPlayer.h"

#include <cstdio>

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
StateMachineBehaviourCall gCall = nullptr;

bool IsOneMessage(uint32_t message)
{
    using namespace cobrel::statemachine;
    // Whole values are compared, so two message bits combined in one value are refused.
    switch (message)
    {
        case kStateEnter:
        case kStateExit:
        case kStateUpdate:
        case kStateMove:
        case kStateIK:
        case kStateMachineEnter:
        case kStateMachineExit:
            return true;
        default:
            return false;
    }
}
}  // namespace

void SetStateMachineBehaviourCall(StateMachineBehaviourCall call)
{
    gCall = call;
}

StateMachineBehaviourCall GetStateMachineBehaviourCall()
{
    return gCall;
}

// Keeps the animator's description pointer and a reference to its behaviour list, so the player
// must not outlive that data.
StateMachineBehaviourPlayer::StateMachineBehaviourPlayer(Animator& sender)
    : m_Description(sender.GetStateMachineBehaviourVectorDescription()),
      m_Behaviours(sender.GetStateMachineBehaviours()),
      m_Sender(sender)
{
}

bool StateMachineBehaviourPlayer::IsSenderEnabled() const
{
    return m_Sender.IsInitialize();
}

bool StateMachineBehaviourPlayer::FireStateMachineBehaviour(uint32_t fullPathID, uint32_t message)
{
    StateMachineBehaviourArguments arguments;
    arguments.animator = &m_Sender;
    // The cast keeps the hash's bits: 0xFFFFFFFF arrives as -1. stateInfo stays null, which tells
    // the receiver to read this field as a path hash and not as a layer.
    arguments.layerOrPathHash = int32_t(fullPathID);
    StateKey key;
    key.m_StateID = fullPathID;
    // Sub-machine behaviours are looked up under layer 0; the hash alone tells them apart.
    key.m_LayerIndex = 0;
    return FireBehaviour(key, arguments, message);
}

bool StateMachineBehaviourPlayer::FireStateBehaviour(const AnimatorStateInfo& info, int32_t layer, uint32_t message)
{
    StateMachineBehaviourArguments arguments;
    arguments.animator = &m_Sender;
    arguments.stateInfo = &info;
    arguments.layerOrPathHash = layer;
    StateKey key;
    key.m_StateID = uint32_t(info.m_FullPath);
    key.m_LayerIndex = layer;
    return FireBehaviour(key, arguments, message);
}

bool StateMachineBehaviourPlayer::FireBehaviour(const StateKey& key, const StateMachineBehaviourArguments& arguments,
                                                uint32_t message)
{
    if (m_Description == nullptr)
        return false;
    const auto found = m_Description->m_StateMachineBehaviourRanges.find(key);
    if (found == m_Description->m_StateMachineBehaviourRanges.end())
        return false;
    const std::vector<uint32_t>& indices = m_Description->m_StateMachineBehaviourIndices;
    const StateRange& range = found->second;
    bool called = false;
    // The end is summed in 64 bits so that start plus count cannot wrap, and it is also bounded by
    // the index list: start 4 and count 3 over six indices visit 4 and 5.
    for (uint64_t p = range.m_StartIndex; p < uint64_t(range.m_StartIndex) + range.m_Count && p < indices.size(); ++p)
    {
        // A callback may have torn the animator's data down.
        if (!m_Sender.IsInitialize())
            return called;
        const uint32_t index = indices[size_t(p)];
        if (index >= m_Behaviours.size())
            continue;
        // Resolved anew for each call, since an earlier callback may have destroyed or disabled
        // this behaviour.
        Object* object = Object::IDToPointer(m_Behaviours[index].GetInstanceID());
        if (object == nullptr || !object->IsDerivedFrom(ClassID_Behaviour) ||
            !static_cast<Behaviour*>(object)->GetEnabled())
            continue;
        if (!IsOneMessage(message))
        {
            char text[64];
            std::snprintf(text, sizeof text, "Unknow Message ID: %x", message);
            DebugStringToFile(text, 0, "", __LINE__, LogMode::Warning, m_Sender.GetInstanceID());
            continue;
        }
        if (gCall != nullptr && gCall(*object, message, arguments) == kBehaviourMethodCalled)
            called = true;
    }
    return called;
}
