/*
 * Checks that a particle store keeps its channels consistent through switching channels on,
 * resizing, merging, killing and re-pointing at a foreign buffer. The expectations rely on
 * MakeStore numbering the seeds from 1 by slot, so a seed tells which particle ended up where. The
 * last test follows only the count of particles that hold the uniform module velocity.
 */
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/ParticleSystem/ParticleSystemParticle.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestSupport.h"

TEST(ParticleStoreTest, AccumulatorChannelsAreZeroedAndLoweringTheCountKeepsResizeToTheActiveOnes)
{
    ParticleSystemParticles ps;
    particletest::MakeStore(ps, 5);
    ps.SetUsesEmitAccumulator(2);
    ASSERT_EQ(ps.numEmitAccumulators, 2);
    for (int c = 0; c < 2; ++c)
    {
        ASSERT_EQ(ps.emitAccumulator[c].size(), 5u);
        for (float v : ps.emitAccumulator[c])
            EXPECT_EQ(v, 0.0f);
    }
    ps.SetUsesEmitAccumulator(1);
    ps.array_resize(8);
    EXPECT_EQ(ps.emitAccumulator[0].size(), 8u);
    // The second accumulator is inactive after the count drops to 1, so the resize to 8 passes it
    // by.
    EXPECT_EQ(ps.emitAccumulator[1].size(), 5u);
}

TEST(ParticleStoreTest, OptionalChannelsFillForParticlesAlreadyHeld)
{
    ParticleSystemParticles ps;
    particletest::MakeStore(ps, 3);
    // The channels are switched on after the particles exist and no resize follows, so the switch
    // itself has to supply the defaults.
    ps.SetUsesAxisOfRotation();
    ps.SetUsesRotationalSpeed();
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(ps.axisOfRotation[i], Vector3f(0.0f, 1.0f, 0.0f));
        EXPECT_EQ(ps.rotationalSpeed[i], 0.0f);
    }
}

TEST(ParticleStoreTest, ExternalBufferLayoutCountsEveryPresentChannel)
{
    struct Case
    {
        bool axis, speed;
        int accumulators;
        size_t floats;
    };
    // Ten particles take 15 floats each without optional channels. The axis adds 3, the rotational
    // speed 1 and each accumulator 1, which gives 21 and 17 floats for the other two cases.
    for (const Case& c : {Case{false, false, 0, 150}, Case{true, true, 2, 210}, Case{false, true, 1, 170}})
    {
        ParticleSystemParticles ps;
        if (c.axis)
            ps.SetUsesAxisOfRotation();
        if (c.speed)
            ps.SetUsesRotationalSpeed();
        ps.SetUsesEmitAccumulator(c.accumulators);
        // Sized for the largest case, 10 × 21 floats. The store does not own it, so it has to
        // outlive the accesses below.
        std::vector<float> buffer(210, -1.0f);
        EXPECT_EQ(ps.array_assign_external(buffer.data(), 10), c.floats);
        EXPECT_EQ(ps.array_size(), 10u);
        ps.velocity[0] = Vector3f(7.0f, 7.0f, 7.0f);
        EXPECT_EQ(buffer[30], 7.0f);  // velocity follows the 30 floats of position
    }
    EXPECT_EQ(ParticleSystemParticles::GetParticleSize(), 84u);
}

TEST(ParticleStoreTest, MergeCopiesIntoPlaceAndAnEmptySourceChangesNothing)
{
    ParticleSystemParticles dst, src, empty;
    particletest::MakeStore(dst, 4);
    particletest::MakeStore(src, 2);
    src.lifetime[1] = 0.25f;
    dst.array_merge_preallocated(empty, 0, false, false);
    EXPECT_EQ(dst.randomSeed[0], 1u);
    // The destination already has 4 slots, and the 2 source particles land in slots 2 and 3. Slot
    // 3 therefore shows the source's slot 1, with seed 2.
    dst.array_merge_preallocated(src, 2, false, false);
    EXPECT_EQ(dst.lifetime[3], 0.25f);
    EXPECT_EQ(dst.randomSeed[3], 2u);
}

TEST(ParticleStoreTest, KillingMovesTheLastParticleIntoTheSlot)
{
    ParticleSystemParticles ps;
    particletest::MakeStore(ps, 3);
    // Seeds 1, 2, 3 become 3, 2 after the kill, and the swap then gives 2, 3.
    ps.KillParticle(0);
    ASSERT_EQ(ps.array_size(), 2u);
    EXPECT_EQ(ps.randomSeed[0], 3u);
    ps.element_swap(0, 1);
    EXPECT_EQ(ps.randomSeed[0], 2u);
}

TEST(ParticleStoreTest, MovesAndResizesLowerTheCountOfParticlesHoldingTheUniformModuleVelocity)
{
    // Ten particles hold it; each operation leaves the count at `after`.
    struct Case
    {
        const char* name;
        void (*operation)(ParticleSystemParticles&);
        size_t after;
    };
    // With 12 particles and a count of 10, slots 10 and 11 lie above it. Killing slot 3 copies
    // slot 11 there and lowers the count to 3, and the shrink to 11 that follows does not raise
    // it. Killing slot 11 copies it onto itself, which is above the count.
    const Case cases[] = {
        {"shrink", [](ParticleSystemParticles& ps) { ps.array_resize(6); }, 6},
        {"grow", [](ParticleSystemParticles& ps) { ps.array_resize(14); }, 10},
        {"kill, the last not holding it", [](ParticleSystemParticles& ps) { ps.KillParticle(3); }, 3},
        {"kill the last", [](ParticleSystemParticles& ps) { ps.KillParticle(11); }, 10},
        {"assign from above", [](ParticleSystemParticles& ps) { ps.element_assign(2, 11); }, 2},
        {"assign within", [](ParticleSystemParticles& ps) { ps.element_assign(2, 7); }, 10},
        {"swap across", [](ParticleSystemParticles& ps) { ps.element_swap(11, 4); }, 4},
        {"swap within", [](ParticleSystemParticles& ps) { ps.element_swap(1, 8); }, 10},
        {"swap above", [](ParticleSystemParticles& ps) { ps.element_swap(10, 11); }, 10},
        {"written", [](ParticleSystemParticles& ps) { ps.ModuleVelocitiesWrittenFrom(5); }, 5},
        {"merge", [](ParticleSystemParticles& ps)
         {
             ParticleSystemParticles src;
             particletest::MakeStore(src, 3);
             ps.array_merge_preallocated(src, 8, false, false);
         },
         8},
    };
    for (const Case& c : cases)
    {
        ParticleSystemParticles ps;
        particletest::MakeStore(ps, 12);
        // Set by hand without writing any velocity, since only the bookkeeping is compared.
        ps.uniformModuleVelocityCount = 10;
        c.operation(ps);
        EXPECT_EQ(ps.uniformModuleVelocityCount, c.after) << c.name;
    }
    ParticleSystemParticles ps;
    particletest::MakeStore(ps, 4);
    ps.uniformModuleVelocityCount = 4;
    std::vector<float> buffer(84 * 4);
    ps.array_assign_external(buffer.data(), 4);
    // Re-pointing drops the count to 0 even though the number of particles stays 4.
    EXPECT_EQ(ps.uniformModuleVelocityCount, 0u);
}
