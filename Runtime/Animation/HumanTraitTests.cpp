/*
 * Checks the name tables where one group ends and the next begins, then the fallback outside them
 * and across a clean-up and rebuild.
 */
#include "Runtime/Animation/HumanTrait.h"

#include "Tests/Runtime/Animation/AnimationTestSupport.h"

TEST(HumanTraitTest, TheTablesNameBonesAndMusclesInTheirIndexOrder)
{
    // Built with the animator class.
    const std::pair<uint32_t, const char*> bones[] = {
        {0, "Hips"}, {23, "Jaw"}, {24, "Left Thumb Proximal"}, {38, "Left Little Distal"},
        {39, "Right Thumb Proximal"}, {53, "Right Little Distal"}, {54, ""}};
    for (const auto& [index, name] : bones)
        EXPECT_EQ(HumanTrait::GetBoneName(index), name) << index;
    // 51 and 52 straddle the step from body to left-hand muscles; 91 is the last entry and 92 the
    // first outside.
    const std::pair<uint32_t, const char*> muscles[] = {
        {0, "Spine Front-Back"}, {51, "Right Hand In-Out"}, {52, "Left Thumb 1 Stretched"},
        {53, "Left Thumb Spread"}, {71, "Left Little 3 Stretched"}, {91, "Right Little 3 Stretched"}, {92, ""}};
    for (const auto& [index, name] : muscles)
        EXPECT_EQ(HumanTrait::GetMuscleName(index), name) << index;
    // 15 and 20 are the first values past a hand's bones and muscles, so only the prefix remains.
    EXPECT_EQ(HumanTrait::GetFingerName(15, true), "Left ");
    EXPECT_EQ(HumanTrait::GetFingerMuscleName(20, false), "Right ");
    HumanTrait::CleanupClass();
    EXPECT_EQ(HumanTrait::GetBoneName(0), "");
    // Rebuilds the shared tables so that later tests find them.
    HumanTrait::InitializeClass();
    EXPECT_EQ(HumanTrait::GetBoneName(0), "Hips");
}
