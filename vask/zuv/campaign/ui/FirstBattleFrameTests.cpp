// The battle's frame of the first battle road (the ctest
// HeadlessPlayerPlaysTheFirstBattleRoad names the PNG the headless player
// wrote, the golden folder and the driver that drew it; without them this
// is skipped): the ford's backdrop and the battle's figures on the stage.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Tests/ScreenHarness/GoldenFrames.h"

TEST(FirstBattleFrame, TheFirstBattleRoadsBattleFrameMatchesItsGolden)
{
    const char* path = std::getenv("LUDRA_FIRST_BATTLE_FRAME");
    const char* goldens = std::getenv("LUDRA_GOLDEN_FOLDER");
    if (path == nullptr || goldens == nullptr)
        GTEST_SKIP() << "LUDRA_FIRST_BATTLE_FRAME and LUDRA_GOLDEN_FOLDER name no frame";
    FrameImage frame;
    std::string error;
    ASSERT_TRUE(ReadFrameImage(path, frame, error)) << error;
    const char* driver = std::getenv("LUDRA_FRAME_DRIVER");
    const char* update = std::getenv("LUDRA_UPDATE_GOLDEN");
    std::string folder = path;
    folder = folder.substr(0, folder.find_last_of('/') == std::string::npos ? 0 : folder.find_last_of('/'));
    const GoldenCheck check = CheckGoldenFrame(frame, "first-battle-600", goldens, folder.empty() ? "." : folder,
                                               driver != nullptr ? driver : "", update != nullptr && std::string(update) == "1");
    EXPECT_TRUE(check.matched) << check.message;
}
