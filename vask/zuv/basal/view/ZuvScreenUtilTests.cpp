#include <gtest/gtest.h>

#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/basal/view/ZuvScreenUtil.h"

using vask::zuv::basal::ZuvScreenRatioType;
using vask::zuv::basal::ZuvScreenUtil;

TEST(ZuvScreenUtil, RatioTypeHeightAndCameraSizeFollowTheScreen)
{
    struct Case
    {
        int w, h;
        ZuvScreenRatioType type;
        int uiHeight;
        float cameraSize;
    };
    const Case cases[] = {
        {1136, 640, ZuvScreenRatioType::R1609, 721, 3.6056337f},  // 16:9 (563 thousandths)
        {1280, 800, ZuvScreenRatioType::R1610, 800, 4.0f},        // 625 itself
        {1024, 768, ZuvScreenRatioType::R1610, 960, 4.8f},        // 4:3
        {1600, 999, ZuvScreenRatioType::R1609, 799, 3.99600f},    // 624.375 rounds down
        {1600, 1001, ZuvScreenRatioType::R1610, 801, 4.00400f},   // 625.625 rounds up
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ZuvScreenUtil::CountRatioType(c.w, c.h), c.type) << c.w << "x" << c.h;
        EXPECT_EQ(ZuvScreenUtil::CountUIHeight(c.w, c.h), c.uiHeight) << c.w << "x" << c.h;
        EXPECT_NEAR(ZuvScreenUtil::CountCameraSize(c.w, c.h), c.cameraSize, 1e-4f) << c.w << "x" << c.h;
    }
}

TEST(ZuvLudraUtil, PaletteMarkupAndTheGreyChoice)
{
    using vask::zuv::basal::ZuvLudraUtil;
    using vask::zuv::basal::domain::ZuvColor;
    EXPECT_EQ(ZuvLudraUtil::GetAndSetColorStr(Kelto::Str("Gold"), ZuvColor::GOLD)->ToUTF8(), "[ffc800]Gold[-]");
    EXPECT_EQ(ZuvLudraUtil::GetAndSetColorStr(Kelto::Str(""), ZuvColor::BLUE)->ToUTF8(), "[2b8dff][-]");
    EXPECT_EQ(ZuvLudraUtil::GetGreyColor(true), ZuvColor::GREY);
    EXPECT_EQ(ZuvLudraUtil::GetGreyColor(false), ZuvColor::WHITE);
}
