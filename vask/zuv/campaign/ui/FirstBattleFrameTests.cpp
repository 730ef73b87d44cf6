// The battle's frame of the first battle road (the ctest
// HeadlessPlayerPlaysTheFirstBattleRoad names the PNG the headless player
// wrote, its log, the golden folder and the driver that drew it; without
// them these are skipped): the ford's backdrop, the battle screen and the
// battle's figures on the stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Tests/ScreenHarness/GoldenFrames.h"

namespace
{
// A fighter as the player's log says the frame shows it ("Battle frame:
// ..." lines): its figure, camp and formation place, and its figure's
// rectangle in the frame's pixels.
struct Fighter
{
    std::string avatar;
    bool attacking = false;
    int row = 0, column = 0;
    float left = 0, top = 0, right = 0, bottom = 0;
};

std::vector<Fighter> FightersOfTheLog(const std::string& path)
{
    std::vector<Fighter> fighters;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
    {
        if (line.rfind("Battle frame: ", 0) != 0)
            continue;
        // "Battle frame: <name>, <avatar>, <camp> camp, row r, column c, figure at (l, t) to (r, b)"
        const size_t avatarAt = line.find(", ") + 2;
        const size_t campAt = line.find(", ", avatarAt) + 2;
        Fighter f;
        f.avatar = line.substr(avatarAt, campAt - 2 - avatarAt);
        char camp[16] = {};
        if (std::sscanf(line.c_str() + campAt, "%15s camp, row %d, column %d, figure at (%f, %f) to (%f, %f)", camp,
                        &f.row, &f.column, &f.left, &f.top, &f.right, &f.bottom) == 7)
        {
            f.attacking = std::string(camp) == "attack";
            fighters.push_back(f);
        }
    }
    return fighters;
}

// The colour of each figure's picture in the figures' atlas of the sample
// data (tools/assetwriter/battle-bundles.txt).
const std::map<std::string, std::vector<int>> kPictureColours = {
    {"avatar_lord", {80, 120, 230}},
    {"avatar_wolf", {150, 135, 120}},
    {"avatar_bear", {110, 75, 50}},
};

bool Near(const uint8_t* pixel, const std::vector<int>& colour)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(pixel[c]) - colour[size_t(c)]) > 6)
            return false;
    return true;
}
}  // namespace

TEST(FirstBattleFrame, TheFirstBattleRoadsBattleFrameMatchesItsGolden)
{
    const RoadFrameCheck road = CheckRoadFrame("LUDRA_FIRST_BATTLE_FRAME", "first-battle-600");
    if (road.skipped)
        GTEST_SKIP() << road.check.message;
    EXPECT_TRUE(road.check.matched) << road.check.message;
}

// Each fighter of both formations is its picture in the rectangle of its
// formation place: the picture's pixels lie in that rectangle and fill a
// good part of it, the attackers stand left of the middle and the
// defenders right of it, and a camp's nearer row stands lower, its front
// column nearer the middle (every figure once stood at one place, the
// lord on top of both beasts).
TEST(FirstBattleFrame, EachFighterStandsItsPictureAtItsFormationPlace)
{
    const char* framePath = std::getenv("LUDRA_FIRST_BATTLE_FRAME");
    const char* logPath = std::getenv("LUDRA_FIRST_BATTLE_LOG");
    if (framePath == nullptr || logPath == nullptr)
        GTEST_SKIP() << "LUDRA_FIRST_BATTLE_FRAME and LUDRA_FIRST_BATTLE_LOG name no frame";
    FrameImage frame;
    std::string error;
    ASSERT_TRUE(ReadFrameImage(framePath, frame, error)) << error;
    const std::vector<Fighter> fighters = FightersOfTheLog(logPath);
    ASSERT_EQ(fighters.size(), 3u) << "the lord and the ford's wolf and bear";
    for (const Fighter& f : fighters)
    {
        const auto colour = kPictureColours.find(f.avatar);
        ASSERT_NE(colour, kPictureColours.end()) << f.avatar;
        int left = frame.width, right = -1, top = frame.height, bottom = -1, count = 0;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
                if (Near(&frame.rgb[(size_t(y) * size_t(frame.width) + size_t(x)) * 3], colour->second))
                {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                    ++count;
                }
        ASSERT_GT(count, 0) << f.avatar << "'s picture is nowhere in the frame";
        const float width = f.right - f.left, height = f.bottom - f.top;
        EXPECT_TRUE(left >= f.left - 2 && right <= f.right + 2 && top >= f.top - 2 && bottom <= f.bottom + 2)
            << f.avatar << "'s picture at (" << left << ", " << top << ") to (" << right << ", " << bottom
            << "), outside its place's (" << f.left << ", " << f.top << ") to (" << f.right << ", " << f.bottom << ")";
        EXPECT_GT(float(right - left), 0.4f * width) << f.avatar;
        EXPECT_GT(float(bottom - top), 0.4f * height) << f.avatar;
        EXPECT_GT(float(count), 0.12f * width * height) << f.avatar << " fills too little of its place";
        const float middle = (f.left + f.right) / 2;
        EXPECT_EQ(middle < frame.width / 2.0f, f.attacking) << f.avatar << " stands on the wrong side";
    }
    for (const Fighter& a : fighters)
        for (const Fighter& b : fighters)
            if (&a != &b && a.attacking == b.attacking)
            {
                if (a.row > b.row)
                {
                    EXPECT_GT(a.bottom, b.bottom) << a.avatar << " stands in a nearer row than " << b.avatar;
                }
                if (a.column > b.column)
                {
                    EXPECT_LT(std::abs((a.left + a.right) / 2 - frame.width / 2.0f),
                              std::abs((b.left + b.right) / 2 - frame.width / 2.0f))
                        << a.avatar << " stands in a column nearer the front than " << b.avatar;
                }
                EXPECT_FALSE(a.left == b.left && a.top == b.top) << a.avatar << " and " << b.avatar << " at one place";
            }
}
