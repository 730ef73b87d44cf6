// A joint that keeps the distance between its two anchor points within a
// band and pulls towards it with a spring.
#pragma once

#include "Runtime/Dynamics/Joint.h"

class SpringJoint final : public Joint
{
public:
    static constexpr int32_t kClassID = ClassID_SpringJoint;
    using Super = Joint;
    static const ObjectTransferRedirects<SpringJoint> kTransferRedirects;
    static void RegisterClass();

    SpringJoint(MemLabelId label, ObjectCreationMode mode) : Joint(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void Reset() override;
    void CheckConsistency() override;
    void Create() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Stored as given; a live joint takes them at once.
    void SetSpring(float spring);
    void SetDamper(float damper);
    void SetMaxDistance(float distance);
    void SetMinDistance(float distance);
    float GetSpring() const { return m_Spring; }
    float GetDamper() const { return m_Damper; }
    float GetMinDistance() const { return m_MinDistance; }
    float GetMaxDistance() const { return m_MaxDistance; }

private:
    void ApplyDistances();

    float m_MinDistance = 0;
    float m_MaxDistance = 0;
    float m_Spring = 0;
    float m_Damper = 0;
};

void RegisterClass_SpringJoint();
