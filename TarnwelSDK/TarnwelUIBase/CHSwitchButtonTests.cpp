#include <gtest/gtest.h>

#include "Platform/Native/UIKit/Animation.h"
#include "TarnwelSDK/TarnwelUIBase/CHSwitchButton.h"
#include "Tests/TarnwelSDK/TarnwelSdkTestSupport.h"

using namespace tarnwel;

namespace
{
struct SwitchListener : SwitchButtonDelegate
{
    std::vector<bool> told;
    void switchButton(CHSwitchButton&, bool value) override { told.push_back(value); }
};
}  // namespace

using CHSwitchButtonTest = TarnwelSdkTest;

TEST_F(CHSwitchButtonTest, ItKeepsItsAspectAndSlidesItsHandleByTheTravel)
{
    CHSwitchButton button({10, 10, 39, 99}, false);
    EXPECT_TRUE(button.isOn());
    EXPECT_EQ(button.Frame(), (CGRect {10, 10, 39, 13}));
    EXPECT_EQ(button.ivHandle()->Frame(), (CGRect {18.5f, 1, 19.5f, 11}));
    EXPECT_EQ(button.ivOff()->Frame(), (CGRect {17.5f, 0, 39, 13}));
    EXPECT_EQ(button.viewSwitch()->Subviews().back(), button.ivOn());
    EXPECT_TRUE(button.Layer().masksToBounds);

    const CGRect handle = button.ivHandle()->Frame();
    const CGRect tracks = button.viewSwitch()->Frame();
    button.setOn(false);
    EXPECT_EQ(button.ivHandle()->Frame().x, 1);
    EXPECT_EQ(button.viewSwitch()->Frame().x, -17.5f);
    EXPECT_EQ(button.viewSwitch()->Subviews().back(), button.ivOff());
    button.setOn(false);
    EXPECT_EQ(button.ivHandle()->Frame().x, 1);
    button.setOn(true);
    EXPECT_EQ(button.ivHandle()->Frame(), handle);
    EXPECT_EQ(button.viewSwitch()->Frame(), tracks);
}

TEST_F(CHSwitchButtonTest, ATapSlidesItAndTellsTheDelegateAtTheStart)
{
    CHSwitchButton button({0, 0, 75, 30});
    SwitchListener listener;
    button.delegate = &listener;
    ViewAnimationLog().clear();
    button.SendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_FALSE(button.isOn());
    EXPECT_EQ(listener.told, std::vector<bool> {false});
    ASSERT_EQ(ViewAnimationLog().size(), 1u);
    EXPECT_EQ(ViewAnimationLog()[0].duration, 0.25);
    button.SendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(listener.told, (std::vector<bool> {false, true}));
    // The state it has, with the delegate asked: nothing moves, it is told.
    const CGRect handle = button.ivHandle()->Frame();
    button.setOn(true, false, true);
    EXPECT_EQ(listener.told, (std::vector<bool> {false, true, true}));
    button.setOn(true, false, false);
    EXPECT_EQ(listener.told.size(), 3u);
    EXPECT_EQ(button.ivHandle()->Frame(), handle);
}
