// The base of 2D components that run once per fixed step through the fixed
// behaviour manager while enabled in an active game object.
#pragma once

#include "Runtime/GameCode/Behaviour.h"

class PhysicsUpdateBehaviour2D : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID_PhysicsUpdateBehaviour2D;
    using Super = Behaviour;
    static void RegisterClass();

    PhysicsUpdateBehaviour2D(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode), m_FixedNode(this) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void AddToManager() override;
    void RemoveFromManager() override;
    bool IsInFixedUpdates() const { return m_FixedNode.IsInList(); }

private:
    BehaviourListNode m_FixedNode;
};

void RegisterClass_PhysicsUpdateBehaviour2D();
