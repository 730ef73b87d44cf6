/*
 * Checks Emit with small numbers that can be followed by hand, then the clamping of stored
 * settings. The Emit tests pass the same state from call to call, because the fraction carried in
 * its accumulator decides when the next particle starts.
 */
#include <gtest/gtest.h>

#include "Runtime/ParticleSystem/Modules/EmissionModule.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestSupport.h"

namespace
{
ParticleSystemEmissionData Rate(float rate)
{
    ParticleSystemEmissionData d;
    d.rate.SetScalar(rate);
    return d;
}
}  // namespace

// Each step adds 10 * 0.025 = 0.25 particles. The accumulator reaches 1 on the fourth step, index
// 3, and again on the eighth, which makes two particles.
TEST(EmissionModuleTest, ARateOfTenOverQuarterSteps)
{
    const ParticleSystemEmissionData d = Rate(10.0f);
    ParticleSystemEmissionState state;
    int started = 0, firstStep = -1;
    for (int step = 0; step < 8; ++step)
    {
        unsigned long amount = 0, continuous = 0;
        EmissionModule::Emit(state, amount, continuous, d, Vector3f::zero, 0.0f, 0.025f, 0.025f, 5.0f);
        EXPECT_EQ(state.spacing, 4.0f);
        if (amount != 0 && firstStep < 0)
            firstStep = step;
        started += int(amount);
    }
    EXPECT_EQ(started, 2);
    EXPECT_EQ(firstStep, 3);
}

TEST(EmissionModuleTest, AWrappingStepCountsBothEndsAndFiresBurstsOnEitherSide)
{
    ParticleSystemEmissionData d = Rate(100.0f);
    d.burstCount = 2;
    d.burstTime[0] = 0.0f;
    d.burstTime[1] = 1.995f;
    d.burstParticleCount[0] = 5;
    d.burstParticleCount[1] = 7;
    ParticleSystemEmissionState state;
    unsigned long amount = 0, continuous = 0;
    EmissionModule::Emit(state, amount, continuous, d, Vector3f::zero, 1.99f, 0.02f, 0.03f, 2.0f);
    // The sum is compared because rounding may leave the count just under 3, which gives 2 whole
    // particles and a fraction close to 1.
    EXPECT_NEAR(float(continuous) + state.accumulator, 3.0f, 1e-4f);  // 0.02 + 0.01 seconds at 100
    // The burst at 0 lies before the new time 0.02 and the one at 1.995 lies after the old time
    // 1.99, so both fire: 5 + 7 = 12.
    EXPECT_EQ(amount, continuous + 12u);
    d.burstCount = 0;
    EmissionModule::Emit(state, amount, continuous, d, Vector3f::zero, 1.99f, 0.02f, 0.03f, 2.0f);
    EXPECT_EQ(amount, continuous);
}

TEST(EmissionModuleTest, DistanceModeAtRestStartsNothingAndKeepsTheAccumulator)
{
    ParticleSystemEmissionData d = Rate(10.0f);
    d.type = ParticleSystemEmissionData::kEmissionTypeDistance;
    ParticleSystemEmissionState state;
    state.accumulator = 0.5f;
    // Starting at 9 shows that Emit overwrites its outputs instead of adding to them.
    unsigned long amount = 9, continuous = 9;
    EmissionModule::Emit(state, amount, continuous, d, Vector3f::zero, 0.0f, 0.1f, 0.1f, 5.0f);
    EXPECT_EQ(amount, 0u);
    EXPECT_EQ(state.accumulator, 0.5f);
    // Speed 5 * rate 10 * 0.1 seconds = 5, plus the 0.5 kept from before: 5 particles start and
    // 0.5 stays.
    EmissionModule::Emit(state, amount, continuous, d, Vector3f(0.0f, 5.0f, 0.0f), 0.0f, 0.1f, 0.1f, 5.0f);
    EXPECT_EQ(amount, 5u);
}

TEST(EmissionModuleTest, ReadingClampsBurstTimesAndCountsAndRoundTrips)
{
    EmissionModule m;
    // Written past the checks on purpose: the bytes hold the bad values, and the clamping happens
    // only after they are read back.
    m.GetEmissionData().burstCount = 9;
    m.GetEmissionData().burstTime[1] = -1.0f;
    m.GetEmissionData().rate.SetScalar(-3.0f);
    const std::vector<uint8_t> bytes = transfertest::Write(m);
    EmissionModule read;
    transfertest::Read(read, bytes);
    read.CheckConsistency();
    EXPECT_EQ(read.GetEmissionDataRef().burstCount, 4);
    EXPECT_EQ(read.GetEmissionDataRef().burstTime[1], 0.0f);
    EXPECT_EQ(read.GetEmissionDataRef().rate.GetScalar(), 0.0f);
    particletest::ExpectRoundTrip(read);
}
