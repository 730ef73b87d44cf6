/*
 * Checks the speed table on both ways it gets its levels, from JSON text and from a list assigned
 * in code. Both hand the levels over out of order and read them back by position, so they rest on
 * the sort in the Levels setter.
 */
#include <gtest/gtest.h>

#include <string>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "vask/zuv/battlestage/StageSpeed.h"
#include "vask/zuv/util/JsonUtil.h"

using namespace vask::zuv::battlestage;
using vask::zuv::util::JsonUtil;

namespace
{
class StageSpeedTest : public ::testing::Test
{
protected:
    void SetUp() override { Kelto::Initialize(); }
};
}  // namespace

TEST_F(StageSpeedTest, TheTableReadsByNameAndItsLevelsSortByIndex)
{
    // The rows come with indexes 2, 0, 1, and one has a Colour key that StageSpeed has no property
    // for, which must not stop the read.
    const char* text = R"({"Levels": [
        {"PLevel": 30, "VIPLevel": 5, "Speed": 3.0, "Tips": "level 30 or VIP 5", "Index": 2},
        {"PLevel": 0, "VIPLevel": 0, "Speed": 1.0, "Tips": "", "Index": 0},
        {"PLevel": 10, "VIPLevel": 2, "Speed": 2.0, "Tips": "level 10 or VIP 2", "Index": 1, "Colour": "red"}]})";
    auto* pack = JsonUtil::ToObject<StageSpeedPack>(Kelto::Str(text));
    ASSERT_NE(pack, nullptr);
    ASSERT_NE(pack->get_Levels(), nullptr);
    EXPECT_EQ(pack->get_MaxIndex(), 2);
    const float speeds[] = {1.0f, 2.0f, 3.0f};
    for (int32_t i = 0; i < 3; ++i)
    {
        StageSpeed* level = pack->get_Levels()->get_Item(i);
        EXPECT_EQ(level->get_Index(), i);
        EXPECT_EQ(level->get_Speed(), speeds[i]) << i;
    }
    StageSpeed* last = pack->get_Levels()->get_Item(2);
    EXPECT_EQ(last->get_PLevel(), 30);
    EXPECT_EQ(last->get_VIPLevel(), 5);
    EXPECT_EQ(last->get_Tips()->ToUTF8(), "level 30 or VIP 5");

    // Set from code: the same list, sorted in place; equal indexes keep their order.
    auto* levels = Kelto::New<StageSpeedPack::LevelList>();
    // PLevel records the position at which each level was added, so the two levels of Index 1 can
    // be told apart after the sort.
    for (int32_t index : {1, 0, 1})
    {
        auto* level = Kelto::New<StageSpeed>();
        level->set_Index(index);
        level->set_PLevel(levels->get_Count());
        levels->Add(level);
    }
    auto* made = Kelto::New<StageSpeedPack>();
    EXPECT_EQ(made->get_MaxIndex(), -1);
    made->set_Levels(levels);
    EXPECT_EQ(made->get_Levels(), levels);
    // A sort that let equal levels pass each other would give 1, 2, 0 here.
    EXPECT_EQ(levels->get_Item(0)->get_PLevel(), 1);
    EXPECT_EQ(levels->get_Item(1)->get_PLevel(), 0);
    EXPECT_EQ(levels->get_Item(2)->get_PLevel(), 2);
}
