// An effector that makes platforms of its colliders: bodies pass one-way
// platforms from below and land on top, and side contacts can lose friction
// and bounce. It decides once, as each contact begins, for its whole life.
#pragma once

#include "Runtime/Physics2D/Effector2D.h"

class PlatformEffector2D final : public Effector2D
{
public:
    static constexpr int32_t kClassID = ClassID_PlatformEffector2D;
    using Super = Effector2D;
    static const ObjectTransferRedirects<PlatformEffector2D> kTransferRedirects;
    static void RegisterClass();
    static void InitializeClass();

    PlatformEffector2D(MemLabelId label, ObjectCreationMode mode) : Effector2D(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void CheckConsistency() override;
    void Reset() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void BeginContactCallback(EffectorContact& contact) override { CalculateContactState(contact); }
    void PreSolveContactCallback(EffectorContact&) override {}
    void ContactUpdateCallback(float) override {}
    bool UseContactUpdate() const override { return false; }
    bool DesignedForTrigger() const override { return false; }
    bool DesignedForNonTrigger() const override { return true; }

    // Switches a contact that moves up through the platform off until it
    // ends, or sets its friction and restitution by side or top.
    void CalculateContactState(EffectorContact& contact) const;

    void SetUseOneWay(bool use) { m_UseOneWay = use; }
    bool GetUseOneWay() const { return m_UseOneWay; }
    void SetUseSideFriction(bool use) { m_UseSideFriction = use; }
    void SetUseSideBounce(bool use) { m_UseSideBounce = use; }
    void SetSideAngleVariance(float degrees) { m_SideAngleVariance = degrees; }

private:
    bool m_UseOneWay = true;
    bool m_UseSideFriction = false;
    bool m_UseSideBounce = false;
    float m_SideAngleVariance = 0;
};

void RegisterClass_PlatformEffector2D();
