// Scales particles when they are drawn by a factor over their speed.
#pragma once

#include <algorithm>
#include <cstddef>

#include "Runtime/Math/Vector2.h"
#include "Runtime/ParticleSystem/ParticleSystemCurves.h"
#include "Runtime/ParticleSystem/ParticleSystemParticle.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

class SizeBySpeedModule : public ParticleSystemModule
{
public:
    // Shifts the particle's random seed, so that its random factor here differs from the one
    // SizeModule draws with another offset.
    static constexpr uint32_t kRandomOffset = 0xF3857F6Fu;

    SizeBySpeedModule() : ParticleSystemModule(false), m_Range(0.0f, 1.0f) {}
    // Multiplies in place, so it combines with SizeModule in either order. sizes is indexed by
    // particle, not from fromIndex.
    void Update(const ParticleSystemParticles& ps, float* sizes, size_t fromIndex, size_t toIndex) const;
    // The range's start moves below its end.
    void CheckConsistency() { m_Range.x = std::min(m_Range.x, m_Range.y - 0.001f); }

    MinMaxCurve& GetCurve() { return m_Curve; }
    // Gives write access without a check; call CheckConsistency afterwards. With both ends at 5,
    // the start becomes 4.999.
    Vector2f& Range() { return m_Range; }

    static const char* GetTypeString() { return "SizeBySpeedModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_Curve, "curve");
        transfer.Transfer(m_Range, "range");
    }

private:
    MinMaxCurve m_Curve;
    Vector2f m_Range;
};
