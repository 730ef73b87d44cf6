// What an animator plays: the abstract controller asset. It reaches the
// compiled graph, the animation-set bindings built from it, the clips, the
// state behaviours and the names behind the graph's identifiers, and keeps
// two link lists: the objects that use it (told when it changes) and the
// clips it depends on (whose changes reach it).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/UserList.h"

class AnimationClip;
struct MessageIdentifier;
namespace cobrel
{
namespace memory
{
class Allocator;
}
namespace animation
{
struct ControllerConstant;
}
}  // namespace cobrel
namespace LudraEngine
{
namespace Animation
{
struct AnimationSetBindings;
}
}  // namespace LudraEngine

// The script behaviour class lives with the script bridge; controllers only
// refer to behaviours.
struct StateBehaviourClass
{
    static constexpr int32_t kClassID = ClassID_KeltoBehaviour;
};
using StateBehaviourReference = PPtr<StateBehaviourClass>;

// Which behaviours a state of a layer carries.
struct StateKey
{
    uint32_t m_StateID = 0;
    int32_t m_LayerIndex = 0;

    bool operator<(const StateKey& other) const
    {
        return m_StateID != other.m_StateID ? m_StateID < other.m_StateID : m_LayerIndex < other.m_LayerIndex;
    }
    static const char* GetTypeString() { return "StateKey"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StateID, "m_StateID");
        transfer.Transfer(m_LayerIndex, "m_LayerIndex");
    }
};

// m_Count entries of the behaviour indices from m_StartIndex on.
struct StateRange
{
    uint32_t m_StartIndex = 0;
    uint32_t m_Count = 0;

    static const char* GetTypeString() { return "StateRange"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StartIndex, "m_StartIndex");
        transfer.Transfer(m_Count, "m_Count");
    }
};

struct StateMachineBehaviourVectorDescription
{
    // Kept in key order, so a lookup is a search in the ordered map.
    std::map<StateKey, StateRange> m_StateMachineBehaviourRanges;
    std::vector<uint32_t> m_StateMachineBehaviourIndices;

    void Clear()
    {
        m_StateMachineBehaviourRanges.clear();
        m_StateMachineBehaviourIndices.clear();
    }
    static const char* GetTypeString() { return "StateMachineBehaviourVectorDescription"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StateMachineBehaviourRanges, "m_StateMachineBehaviourRanges");
        transfer.Transfer(m_StateMachineBehaviourIndices, "m_StateMachineBehaviourIndices");
    }
};

class RuntimeAnimatorController : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID_RuntimeAnimatorController;
    using Super = NamedObject;
    static void RegisterClass() { RegisterObjectClass<RuntimeAnimatorController>("RuntimeAnimatorController", true); }

    RuntimeAnimatorController(MemLabelId label, ObjectCreationMode mode)
        : NamedObject(label, mode), m_UserList(this), m_DependencyList(this)
    {
    }
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    virtual const cobrel::animation::ControllerConstant* GetAsset() = 0;
    virtual const LudraEngine::Animation::AnimationSetBindings* GetAnimationSetBindings() = 0;
    // In the order the graph's clip indices use.
    virtual std::vector<PPtr<AnimationClip>> GetAnimationClips() const = 0;
    // The name behind an identifier, empty when there is none.
    virtual std::string StringFromID(uint32_t id) const = 0;
    virtual const std::vector<StateBehaviourReference>& GetBehaviours() const = 0;
    virtual const StateMachineBehaviourVectorDescription& GetStateMachineBehaviourVectorDescription() const = 0;
    virtual bool HasMultiThreadedStateMachine() const = 0;
    // A constant built around one clip; no controller here builds one.
    virtual cobrel::animation::ControllerConstant* BuildCustomController(AnimationClip&, cobrel::memory::Allocator&)
    {
        return nullptr;
    }
    // Links the clips of GetAnimationClipsToRegister two-way with the
    // dependency list, so their changes reach this controller.
    virtual void RegisterAnimationClips();
    virtual std::vector<PPtr<AnimationClip>> GetAnimationClipsToRegister() const = 0;

    // To every user, last first.
    void NotifyObjectUsers(const MessageIdentifier& message) { m_UserList.SendMessage(message); }
    UserList& GetUserList() { return m_UserList; }
    UserList& GetDependencyList() { return m_DependencyList; }
    // Users are told the controller changed, then both lists are emptied.
    void MainThreadCleanup() override;

protected:
    UserList m_UserList;
    UserList m_DependencyList;
};

void RegisterClass_RuntimeAnimatorController();
