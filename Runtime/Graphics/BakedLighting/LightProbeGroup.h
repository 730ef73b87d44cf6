// A game object's group of light probes (class 220). The probes themselves
// are baked into the scene's light probe asset; in the player a group only
// keeps itself in the process-wide list of enabled groups, for tools that
// enumerate the groups of the loaded scenes.
#pragma once

#include <cstdint>

#include "Runtime/Containers/LinkedList.h"
#include "Runtime/GameCode/Behaviour.h"

class LightProbeGroup;
using LightProbeGroupList = List<ListNode<LightProbeGroup>>;

class LightProbeGroup final : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID_LightProbeGroup;
    using Super = Behaviour;
    static void RegisterClass();
    static const ObjectTransferRedirects<LightProbeGroup> kTransferRedirects;

    LightProbeGroup(MemLabelId label, ObjectCreationMode mode) : Super(label, mode), m_Node(this) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Appended at the end (moved there when already listed).
    void AddToManager() override;
    void RemoveFromManager() override;
    bool IsInList() const { return m_Node.IsInList(); }

private:
    // Unlinks itself when the group is destroyed.
    ListNode<LightProbeGroup> m_Node;
};

// The enabled, active groups in the order they were enabled.
LightProbeGroupList& GetLightProbeGroups();

void RegisterClass_LightProbeGroup();
