// Billboards in the real player on Mesa: two assets of one material (a quad
// and a triangle cut-out), batched together; frame 60 against its golden.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Tests/ScreenHarness/ScreenHarness.h"

namespace
{
// An orthographic camera (size 5) 10 units back; both billboards stand on
// y = -2, the second half as wide and lifted by half a unit.
const char* const kBillboards =
    "object 1 GameObject\nset active 1\nref component 2\nref component 3\n"
    "object 2 Transform\nset position 0 0 -10\n"
    "object 3 Camera\nset orthographic 1\nset backgroundColor 0.05 0.05 0.2 1\n"
    "object 4 GameObject\nset name Oak\nset active 1\nref component 5\nref component 6\n"
    "object 5 Transform\nset position -3 -2 0\n"
    "object 6 BillboardRenderer\nref billboard 20\n"
    "object 7 GameObject\nset name Pine\nset active 1\nref component 8\nref component 9\n"
    "object 8 Transform\nset position 3 -2 0\n"
    "object 9 BillboardRenderer\nref billboard 21\n"
    "object 20 BillboardAsset\nset name Oak\nset size 2 3 0\nset image 0 0 1 1\nset image 0 0 1 1 1\n"
    "set vertices 0 0 1 0 1 1 0 1\nset indices 0 1 2 0 2 3\nref material 22\n"
    "object 21 BillboardAsset\nset name Pine\nset size 1 3 0.5\nset image 0 0 1 1\n"
    "set vertices 0 0 1 0 0.5 1\nset indices 0 1 2\nref material 22\n"
    "object 22 Material\nset name Trees\nset color _Color 0.2 0.8 0.3 1\nref shader 23\n"
    "object 23 Shader\nset sample Billboard\n";

int RunBillboards()
{
    ScreenHarnessOptions options;
    options.graphics = ScreenGraphics::Gles3;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(kBillboards);
    harness.Launch();
    harness.RunUntil([&] { return harness.Frame() >= 60; }, "frame 60", 120);
    harness.MatchesGolden("billboards");
    return harness.Finish();
}

TEST(ScreenHarness, TwoBillboardAssetsOfOneMaterialDrawTheirGolden)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunBillboards()), ::testing::ExitedWithCode(0), "");
}
}  // namespace
