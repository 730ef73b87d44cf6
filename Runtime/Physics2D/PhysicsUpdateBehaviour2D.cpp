/*
 * Links a component's own list node into the fixed behaviour manager and unlinks it again;
 * m_FixedNode alone records the membership that IsInFixedUpdates reports.
 */
#include "Runtime/Physics2D/PhysicsUpdateBehaviour2D.h"

void PhysicsUpdateBehaviour2D::RegisterClass()
{
    RegisterObjectClass<PhysicsUpdateBehaviour2D>("PhysicsUpdateBehaviour2D", true);
}

void RegisterClass_PhysicsUpdateBehaviour2D()
{
    RegisterInitializeClassCallback(ClassID_PhysicsUpdateBehaviour2D, &PhysicsUpdateBehaviour2D::RegisterClass,
                                    nullptr, nullptr, nullptr);
}

void PhysicsUpdateBehaviour2D::AddToManager()
{
    GetFixedBehaviourManager().AddBehaviour(m_FixedNode, -1);
}

void PhysicsUpdateBehaviour2D::RemoveFromManager()
{
    BaseBehaviourManager::RemoveBehaviour(m_FixedNode);
}
