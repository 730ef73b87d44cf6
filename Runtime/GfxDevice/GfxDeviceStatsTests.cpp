/*
 * Checks the screen memory formula, including negative arguments and a zero sample count, and that
 * the counters add up, survive a copy and return to zero on a reset.
 */
#include "Runtime/GfxDevice/GfxDeviceStats.h"

#include <gtest/gtest.h>

TEST(GfxDeviceStats, ScreenMemory)
{
    GfxDeviceStats stats;
    EXPECT_EQ(stats.GetScreenBytes(), 49152);
    stats.SetScreenParams(1024, 768, 4, 4, 0, 4);
    EXPECT_EQ(stats.GetScreenBytes(), 15728640);
    // A negative sample count keeps the 4 set before, so the size stays the same.
    stats.SetScreenParams(1024, 768, 4, 4, 0, -1);
    EXPECT_EQ(stats.GetScreenSamples(), 4);
    EXPECT_EQ(stats.GetScreenBytes(), 15728640);
    // The three byte sizes are kept at 4, 4 and 0, and 0 samples weigh as one: 100 * 8 = 800
    // bytes.
    stats.SetScreenParams(10, 10, -1, -1, -1, 0);
    EXPECT_EQ(stats.GetScreenBytes(), 10 * 10 * (4 + 1 * (4 + 0)));
}

TEST(GfxDeviceStats, ResetClearsTheDrawCounters)
{
    GfxDeviceStats stats;
    stats.AddBatch();
    stats.AddDrawCall(10, 30);
    stats.AddStaticBatch(1, 2, 3);
    stats.AddDynamicBatch(4, 5, 6, 100);
    stats.AddSetPass();
    stats.AddSkinnedMesh(24);
    stats.AddSkinnedMesh(8);
    stats.AddGrab();
    EXPECT_EQ(stats.GetSkinnedMeshes(), 2);
    EXPECT_EQ(stats.GetSkinnedVertices(), 32);
    GfxDeviceStats copy;
    // The copy is taken before the reset, while the counters still hold their sums.
    copy.CopyAllDrawStats(stats);
    EXPECT_EQ(copy.GetSkinnedVertices(), 32);
    EXPECT_EQ(copy.GetGrabs(), 1);
    EXPECT_EQ(stats.GetDrawStats().triangles, 10);
    EXPECT_EQ(stats.GetDrawStats().trianglesCopy, 10);
    EXPECT_EQ(stats.GetDrawStats().dynamicBatchingTicks, 100);
    stats.ResetFrame();
    EXPECT_EQ(stats.GetDrawStats().batches, 0);
    EXPECT_EQ(stats.GetDrawStats().staticBatchedObjects, 0);
    EXPECT_EQ(stats.GetDrawStats().dynamicBatchingTicks, 0);
    EXPECT_EQ(stats.GetSkinnedMeshes(), 0);
    EXPECT_EQ(stats.GetGrabs(), 0);
}
