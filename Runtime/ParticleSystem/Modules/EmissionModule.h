// How many particles a system starts in a time interval: a rate per second
// or per unit of distance the emitter moves, and up to four bursts.
#pragma once

#include <cstdint>

#include "Runtime/Math/Vector3.h"
#include "Runtime/ParticleSystem/ParticleSystemCurves.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

// Slot i of burstTime belongs with slot i of burstParticleCount, and only the first burstCount
// slots take part. The default of 30 particles has no effect while burstCount is 0.
struct ParticleSystemEmissionData
{
    enum { kMaxNumBursts = 4 };
    enum Type
    {
        kEmissionTypeTime = 0,
        kEmissionTypeDistance = 1
    };

    // A plain integer, so a stored value outside the enum can end up here; Emit treats anything
    // but kEmissionTypeTime as distance.
    int32_t type = kEmissionTypeTime;
    MinMaxCurve rate;
    float burstTime[kMaxNumBursts] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint16_t burstParticleCount[kMaxNumBursts] = {30, 30, 30, 30};
    uint8_t burstCount = 0;
};

class EmissionModule : public ParticleSystemModule
{
public:
    EmissionModule();

    // amount: every particle to start; continuous: those from the rate.
    static void Emit(ParticleSystemEmissionState& state, unsigned long& amount, unsigned long& continuous,
                     const ParticleSystemEmissionData& data, const Vector3f& emitterVelocity, float fromT,
                     float toT, float dt, float length);

    void CheckConsistency();
    const ParticleSystemEmissionData& GetEmissionDataRef() const { return m_EmissionData; }
    // Values written through this reference stay unchecked until CheckConsistency runs.
    ParticleSystemEmissionData& GetEmissionData() { return m_EmissionData; }

    static const char* GetTypeString() { return "EmissionModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    ParticleSystemEmissionData m_EmissionData;
};

// Nothing is clamped here, so CheckConsistency has to follow a read. The order of the calls is the
// order of the stored fields; moving one changes the layout.
template <class TransferFunction>
void EmissionModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    ParticleSystemEmissionData& d = m_EmissionData;
    transfer.Transfer(d.type, "m_Type");
    transfer.Transfer(d.rate, "rate");
    static const char* const kCountNames[] = {"cnt0", "cnt1", "cnt2", "cnt3"};
    static const char* const kTimeNames[] = {"time0", "time1", "time2", "time3"};
    // The four slots are transferred whatever burstCount says, so the values of unused slots are
    // kept too.
    for (int i = 0; i < ParticleSystemEmissionData::kMaxNumBursts; ++i)
        transfer.Transfer(d.burstParticleCount[i], kCountNames[i]);
    for (int i = 0; i < ParticleSystemEmissionData::kMaxNumBursts; ++i)
        transfer.Transfer(d.burstTime[i], kTimeNames[i]);
    transfer.Transfer(d.burstCount, "m_BurstCount");
    // The count just before is a single byte, hence the alignment.
    transfer.Align();
}
