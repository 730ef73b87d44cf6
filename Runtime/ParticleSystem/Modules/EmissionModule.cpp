/*
 * Turns a time interval into a number of particles to start, and keeps the emission settings in
 * range. Emit works out a fractional count from the rate, adds the fraction left in the caller's
 * state, hands out the whole part and stores the rest for the next call. Bursts are added last, in
 * time mode only.
 */
#include "Runtime/ParticleSystem/Modules/EmissionModule.h"

#include <algorithm>
#include <cmath>

EmissionModule::EmissionModule() : ParticleSystemModule(true)
{
}

void EmissionModule::CheckConsistency()
{
    ParticleSystemEmissionData& d = m_EmissionData;
    d.rate.SetScalar(std::max(d.rate.GetScalar(), 0.0f));
    // Stored counts above the four slots read as four.
    d.burstCount = std::min<uint8_t>(d.burstCount, ParticleSystemEmissionData::kMaxNumBursts);
    // The comparison is false for NaN, so a NaN time becomes 0 just as a negative one does.
    for (int i = 0; i < d.burstCount; ++i)
        d.burstTime[i] = d.burstTime[i] > 0.0f ? d.burstTime[i] : 0.0f;
}

namespace
{
float RateAt(const MinMaxCurve& rate, float t)
{
    return std::max(rate.Evaluate(t, 1.0f), 0.0f);
}
}  // namespace

void EmissionModule::Emit(ParticleSystemEmissionState& state, unsigned long& amount, unsigned long& continuous,
                          const ParticleSystemEmissionData& data, const Vector3f& emitterVelocity, float fromT,
                          float toT, float dt, float length)
{
    float count;
    const bool distance = data.type != ParticleSystemEmissionData::kEmissionTypeTime;
    const float t0 = std::max(fromT, 0.0f);
    const float t1 = std::max(toT, 0.0f);
    const bool wrapped = t1 < t0;
    if (distance)
        count = Magnitude(emitterVelocity) * RateAt(data.rate, toT / length) * dt;
    else if (!wrapped)
        count = (t1 - t0) * RateAt(data.rate, t1 / length);
    else
        count = t1 * RateAt(data.rate, t1 / length) + (length - t0) * RateAt(data.rate, 1.0f);

    // The gap between two particles in steps: a count of 0.25 gives 4. Tiny counts take 1, which
    // avoids a division by zero.
    state.spacing = count >= 0.0001f ? 1.0f / count : 1.0f;
    const float total = count + state.accumulator;
    // A non-finite count (a non-finite rate from stored data) starts nothing.
    const float whole = std::isfinite(total) ? std::min(std::trunc(total), 2147483648.0f) : 0.0f;
    if (std::isfinite(total))
        state.accumulator = total - whole;
    // The cap of 2^31 fits an unsigned long even where that has 32 bits; converting a float out of
    // range would be undefined.
    amount = continuous = static_cast<unsigned long>(whole);
    if (distance)
        return;

    const int bursts = std::min<int>(data.burstCount, ParticleSystemEmissionData::kMaxNumBursts);
    float upper = t1;
    if (wrapped)
    {
        for (int i = 0; i < bursts; ++i)
            if (data.burstTime[i] >= 0.0f && data.burstTime[i] < t1)
                amount += data.burstParticleCount[i];
        upper = length + 0.0001f;
    }
    // The start is included and the end is not, so a burst on the border of two steps fires once,
    // in the later one. After a wrap t1 < t0, so no burst is counted by both loops.
    for (int i = 0; i < bursts; ++i)
        if (data.burstTime[i] >= t0 && data.burstTime[i] < upper)
            amount += data.burstParticleCount[i];
}
