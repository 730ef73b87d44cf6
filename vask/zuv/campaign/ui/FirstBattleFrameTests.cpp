// The battle's frame of the first battle road (the ctest
// HeadlessPlayerPlaysTheFirstBattleRoad names the PNG the headless player
// wrote, the golden folder and the driver that drew it; without them this
// is skipped): the ford's backdrop and the battle's figures on the stage.
#include <gtest/gtest.h>

#include <string>

#include "Tests/ScreenHarness/GoldenFrames.h"

TEST(FirstBattleFrame, TheFirstBattleRoadsBattleFrameMatchesItsGolden)
{
    const RoadFrameCheck road = CheckRoadFrame("LUDRA_FIRST_BATTLE_FRAME", "first-battle-600");
    if (road.skipped)
        GTEST_SKIP() << road.check.message;
    EXPECT_TRUE(road.check.matched) << road.check.message;
}
