// Spins particles by an angular velocity over their speed.
#pragma once

#include <algorithm>
#include <cstddef>

#include "Runtime/Math/Vector2.h"
#include "Runtime/ParticleSystem/ParticleSystemCurves.h"
#include "Runtime/ParticleSystem/ParticleSystemParticle.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

// Update adds to rotationalSpeed instead of setting it, so its spin sums with RotationModule's.
// The channel must be reset once per step before either runs, or the spin piles up.
class RotationBySpeedModule : public ParticleSystemModule
{
public:
    // Differs from RotationModule's offset, which keeps the two modules' random inputs apart.
    static constexpr uint32_t kRandomOffset = 0xDEC4AEA1u;

    RotationBySpeedModule() : ParticleSystemModule(false), m_Range(0.0f, 1.0f) {}
    void Update(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
                ParticleSystemParticles& ps, size_t fromIndex, size_t toIndex) const;
    // The range's end moves above its start.
    void CheckConsistency() { m_Range.y = std::max(m_Range.x + 0.001f, m_Range.y); }

    MinMaxCurve& GetCurve() { return m_Curve; }
    // Writable without a check: (3, 1) stays as written until CheckConsistency makes it (3,
    // 3.001).
    Vector2f& Range() { return m_Range; }

    static const char* GetTypeString() { return "RotationBySpeedModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The order of these calls is the order of the stored fields.
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_Curve, "curve");
        transfer.Transfer(m_Range, "range");
    }

private:
    MinMaxCurve m_Curve;
    Vector2f m_Range;
};
