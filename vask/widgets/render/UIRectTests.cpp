/*
 * Runs a table of cases through AnchorPoint::SetToNearest, with a new object for each row, and
 * compares the relative and absolute values it stores.
 */
#include <gtest/gtest.h>

#include "vask/widgets/render/UIRect.h"

using vask::widgets::AnchorPoint;

namespace
{
class AnchorPointTest : public ::testing::Test
{
protected:
    void SetUp() override { Kelto::Initialize(); }
};
}  // namespace

TEST_F(AnchorPointTest, SetToNearestPicksTheStrictlyNearestPairAndTiesFallThrough)
{
    struct Case
    {
        float abs0, abs1, abs2;
        float relative;
        int32_t absolute;
    };
    // A tie between the first two hands the result to the third even when that is the farthest: 5,
    // 5, 9 gives relative 1 and absolute 9.
    const Case cases[] = {
        {5, 5, 9, 1.0f, 9},      // neither of the first two is strictly nearer
        {1, 5, 9, 0.0f, 1},
        {5, -2, 9, 0.5f, -2},
        {4, 4, 4, 1.0f, 4},
        {2.5f, 7, 9, 0.0f, 3},   // floor(2.5 + 0.5)
        {-2.5f, 7, 9, 0.0f, -2}, // floor(-2.5 + 0.5)
    };
    for (const Case& c : cases)
    {
        AnchorPoint* a = Kelto::New<AnchorPoint>();
        a->SetToNearest(c.abs0, c.abs1, c.abs2);
        EXPECT_EQ(a->relative, c.relative) << c.abs0 << " " << c.abs1 << " " << c.abs2;
        EXPECT_EQ(a->absolute, c.absolute) << c.abs0 << " " << c.abs1 << " " << c.abs2;
    }
}
