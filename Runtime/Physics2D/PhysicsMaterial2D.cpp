/*
 * Registers the 2D material class, moves its two values through serialization and keeps them in
 * range. Reset and the consistency check share the same defaults, 0.4 for friction and 0 for
 * bounciness.
 */
#include "Runtime/Physics2D/PhysicsMaterial2D.h"

#include <cmath>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

namespace
{
// Limits a value to 0..100000: -2 gives 0 and 250000 gives 100000. Infinities and nan take the
// fallback, so positive infinity does not become 100000.
float Clamped(float value, float fallback)
{
    if (!std::isfinite(value))
        return fallback;
    return value < 0 ? 0.0f : (value > 100000.0f ? 100000.0f : value);
}
}  // namespace

void PhysicsMaterial2D::RegisterClass()
{
    RegisterObjectClass<PhysicsMaterial2D>("PhysicsMaterial2D", false);
}

void RegisterClass_PhysicsMaterial2D()
{
    RegisterInitializeClassCallback(ClassID_PhysicsMaterial2D, &PhysicsMaterial2D::RegisterClass, nullptr, nullptr,
                                    nullptr);
}

template <class TransferFunction>
void PhysicsMaterial2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The quoted names identify the values in stored data, so renaming one needs a name conversion
    // for older files.
    transfer.Transfer(m_Friction, "friction", TransferMetaFlags(0x800));
    transfer.Transfer(m_Bounciness, "bounciness", TransferMetaFlags(0x800));
}
const ObjectTransferRedirects<PhysicsMaterial2D> PhysicsMaterial2D::kTransferRedirects;

void PhysicsMaterial2D::Reset()
{
    Super::Reset();
    m_Friction = 0.4f;
    m_Bounciness = 0;
}

void PhysicsMaterial2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Friction = Clamped(m_Friction, 0.4f);
    m_Bounciness = Clamped(m_Bounciness, 0.0f);
}
