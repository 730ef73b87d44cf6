/*
 * Checks the active height and the flexible pixel size adjustment on newly constructed roots,
 * without calling Awake or Start. Screen sizes and heights are passed in directly, so the results
 * don't depend on the real screen. Both tests rely on the constructor's defaults: a 1280x720
 * design and height limits of 320 and 1536.
 */
#include <gtest/gtest.h>

#include "vask/widgets/render/UIRoot.h"

using LudraEngine::Vector2;
using vask::widgets::UIRoot;

namespace
{
class UIRootTest : public ::testing::Test
{
protected:
    void SetUp() override { Kelto::Initialize(); }
};
}  // namespace

TEST_F(UIRootTest, TheActiveHeightFollowsTheScalingStyleAndTheFittingRule)
{
    struct Case
    {
        UIRoot::Scaling style;
        bool fitWidth, fitHeight, shrinkPortrait;
        Vector2 screen;
        int32_t expected;
    };
    const Vector2 ipad(2048, 1536), retina(2732, 2048), portrait(768, 1024), fourThree(1024, 768), wide(2100, 900);
    // The first row sits exactly on the maximum and passes unchanged, while the second lies above
    // it. The last row repeats the Fill case before it, so ConstrainedOnMobiles has to give the
    // same height as Constrained.
    const Case cases[] = {
        {UIRoot::Scaling::Flexible, false, true, false, ipad, 1536},
        {UIRoot::Scaling::Flexible, false, true, false, retina, 1536},  // clamped to the maximum
        {UIRoot::Scaling::Flexible, false, true, true, portrait, 1365},  // round(1024 / 0.75)
        {UIRoot::Scaling::Flexible, false, true, false, Vector2(400, 200), 320},  // raised to the minimum
        {UIRoot::Scaling::Constrained, false, true, false, wide, 720},  // fit height: any screen
        {UIRoot::Scaling::Constrained, true, false, false, fourThree, 960},  // fit width: 1280 / (4/3)
        {UIRoot::Scaling::Constrained, true, true, false, fourThree, 960},  // fit: 16:9 is wider than 4:3
        {UIRoot::Scaling::Constrained, true, true, false, wide, 720},  // fit on 21:9
        {UIRoot::Scaling::Constrained, false, false, false, fourThree, 720},  // fill on 4:3
        {UIRoot::Scaling::Constrained, false, false, false, wide, 549},  // fill on 21:9: round(1280 / (21/9))
        {UIRoot::Scaling::ConstrainedOnMobiles, false, false, false, wide, 549},
    };
    for (const Case& c : cases)
    {
        UIRoot* root = Kelto::New<UIRoot>();
        root->scalingStyle = c.style;
        root->fitWidth = c.fitWidth;
        root->fitHeight = c.fitHeight;
        root->shrinkPortraitUI = c.shrinkPortrait;
        EXPECT_EQ(root->ActiveHeightFor(c.screen), c.expected) << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(UIRootTest, TheFlexiblePixelSizeAdjustmentIsOneWithinTheBounds)
{
    UIRoot* root = Kelto::New<UIRoot>();
    // The maximum itself is still within bounds. Beyond the limits the ratio is limit over height,
    // 1536 / 2048 and 320 / 160, and these quotients are exact in binary, so comparing floats for
    // equality holds.
    EXPECT_EQ(root->GetPixelSizeAdjustment(1536), 1.0f);
    EXPECT_EQ(root->GetPixelSizeAdjustment(2048), 0.75f);
    EXPECT_EQ(root->GetPixelSizeAdjustment(160), 2.0f);
    EXPECT_EQ(root->GetPixelSizeAdjustment(1), 160.0f) << "a height below 2 counts as 2";
}
