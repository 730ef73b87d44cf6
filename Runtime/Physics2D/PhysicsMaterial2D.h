// Friction and bounciness for 2D colliders, read when they build fixtures.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/ObjectDefines.h"

// Holds two plain numbers and no link to the colliders that use them. Range limits are applied in
// CheckConsistency, not in the accessors.
class PhysicsMaterial2D final : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID_PhysicsMaterial2D;
    using Super = NamedObject;
    static const ObjectTransferRedirects<PhysicsMaterial2D> kTransferRedirects;
    static void RegisterClass();

    PhysicsMaterial2D(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void CheckConsistency() override;
    void Reset() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float GetFriction() const { return m_Friction; }
    // Stores the number as given; this call neither clamps it nor touches fixtures that already
    // exist.
    void SetFriction(float friction) { m_Friction = friction; }
    float GetBounciness() const { return m_Bounciness; }
    void SetBounciness(float bounciness) { m_Bounciness = bounciness; }

private:
    // These initial values match those in Reset and the fallbacks in CheckConsistency, so the
    // three places must change together.
    float m_Friction = 0.4f;
    float m_Bounciness = 0.0f;
};

void RegisterClass_PhysicsMaterial2D();
