/*
 * Pins down the settings' stored form and the clock. Settings are written and read back through
 * the transfer helpers, so the clamping done at the end of a read is seen from outside, and Tick
 * is called directly on a bare state.
 */
#include <gtest/gtest.h>

#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestSupport.h"

TEST(ParticleSettingsTest, ReadingClampsLengthDelayAndSpeed)
{
    struct Case
    {
        float length, speed;
        float wantLength, wantSpeed;
    };
    for (const Case& c : {Case{0.0f, 1.0f, 0.1f, 1.0f}, Case{0.05f, -1.0f, 0.1f, 0.0f}, Case{500000.0f, 2.0f, 100000.0f, 2.0f}})
    {
        ParticleSystemReadOnlyState written;
        written.lengthInSec = c.length;
        written.speed = c.speed;
        written.startDelay = -3.0f;
        // The writer checks too; read what an unchecked writer would store.
        std::vector<uint8_t> bytes = transfertest::WriteWith([&](auto& w) {
            w.Transfer(written.lengthInSec, "lengthInSec");
            w.Transfer(written.startDelay, "startDelay");
            w.Transfer(written.speed, "speed");
        });
        // The three floats take 12 bytes; the 8 zero bytes stand for the seed and the four bools,
        // which the read expects as well.
        bytes.resize(bytes.size() + 8, 0);
        ParticleSystemReadOnlyState read;
        transfertest::Read(read, bytes);
        EXPECT_EQ(read.lengthInSec, c.wantLength) << c.length;
        EXPECT_EQ(read.speed, c.wantSpeed);
        EXPECT_EQ(read.startDelay, 0.0f);
    }
}

TEST(ParticleSettingsTest, StoredFormIsTwentyBytesAndReadsBack)
{
    ParticleSystemReadOnlyState s;
    s.lengthInSec = 3.0f;
    s.randomSeed = 0x01020304;
    s.prewarm = true;
    s.moveWithTransform = false;
    const std::vector<uint8_t> bytes = transfertest::Write(s);
    // Four 4-byte values make 16 bytes and the four bools add 4.
    EXPECT_EQ(bytes.size(), 20u);
    ParticleSystemReadOnlyState read;
    transfertest::Read(read, bytes);
    // Comparing the bytes instead of single members covers every stored setting at once.
    EXPECT_EQ(transfertest::Write(read), bytes);
}

TEST(ParticleStateTest, TickWrapsALoopingCycleAndStopsAnotherAtItsEnd)
{
    for (bool looping : {true, false})
    {
        ParticleSystemReadOnlyState ro;
        ro.lengthInSec = 1.0f;
        ro.looping = looping;
        ParticleSystemState state;
        EXPECT_TRUE(state.restartPending);
        // 0.99 + 0.02 runs 0.01 past the length of 1: a looping cycle keeps that excess, a
        // one-shot is cut to exactly 1.
        state.systemTime = 0.99f;
        state.Tick(ro, 0.02f);
        if (looping)
        {
            EXPECT_NEAR(state.systemTime, 0.01f, 1e-6f);
            EXPECT_EQ(state.loopCount, 1);
        }
        else
        {
            EXPECT_EQ(state.systemTime, 1.0f);
            EXPECT_EQ(state.loopCount, 0);
        }
    }
}
