// The channel SDK's floating assistant end to end against the channel fake
// on 127.0.0.1, through the SDK's own transport, on a 480 x 320 landscape
// phone of system 8.0 and the virtual clock: the login brings the button
// to the left edge, the first poll finds one new message and pops the
// bubble open for 3 s with the dot on the button, the idle button tucks
// itself away in two steps, a tap on the tab opens the menu with the kept
// entries and the badge on the messages entry, and its forum entry opens
// the web page. No log line holds the token or the message.
#include <gtest/gtest.h>

#include "Platform/Native/UIKit/Touches.h"
#include "TarnwelSDK/Controller/MemberCenter/EmbeddedWebpageViewController.h"
#include "TarnwelSDK/Platform/ZQAssistiveTouch.h"
#include "TarnwelSDK/Platform/ZQAssistiveTouchMenuViewController.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"
#include "TarnwelSDK/TarnwelUIBase/ZQMenuButton.h"
#include "Tests/tools/fakeservers/FakeServers/ChannelFakeTestSupport.h"
#include "Tests/vask/zuv/FrameTestServer.h"

using namespace tarnwel;

class ChannelAssistantEndToEndTest : public ChannelFakeTest
{
protected:
    void SetUp() override
    {
        ChannelFakeTest::SetUp();
        UseDevice("8.0", UIUserInterfaceIdiomPhone, 320, 480);
        UIApplication::Shared().SetStatusBarOrientation(UIInterfaceOrientationLandscapeRight);
        // The scenario's game section names the game's messages.
        vask::zuv::testing::RegisterEnvelopes();
        StartChannel("channel-assistant.txt");
        Listen({kZQPlatformSDKInitNotification, kZQPlatformLoginResultNotification,
                                 kZQSystemNewMessageNotification});
    }
};

TEST_F(ChannelAssistantEndToEndTest, TheLoginBringsTheAssistantItsMessageAndItsMenu)
{
    ZQPlatform& platform = ZQPlatform::shared();
    platform.appId = "1069";
    platform.appKey = "test-app-key";
    platform.serverId = "1";
    platform.submitInit();
    platform.setZQScreenOrientation(24);
    platform.assistivePosition = 3;
    platform.setZQAssistiveTouchHidden(false);
    ASSERT_TRUE(WaitUntil([&] { return Heard(kZQPlatformSDKInitNotification) == 1; }));
    EXPECT_EQ(ZQAssistiveTouch::StartingOrigin(3), (CGPoint {0, 142.5f}));

    ZQUtil::saveMidUserName(std::string("9001"), std::string("ann"));
    ZQUtil::saveMidPassword(std::string("9001"), std::string("emi-1"));
    platform.setIsAutoLogin(true);
    platform.ZQLogin();
    ASSERT_TRUE(WaitUntil([&] { return platform.isLoginingView() != nullptr; }));
    Settle();
    Run(3.1);
    ASSERT_TRUE(WaitUntil([&] { return Heard(kZQPlatformLoginResultNotification) == 1; }));
    ZQAssistiveTouch* assistant = platform.zqAssistiveTouch();
    ASSERT_NE(assistant, nullptr);
    ZQAssistiveTouchButton& button = assistant->assistiveButton();
    EXPECT_EQ(button.Superview(), m_Game.get());
    EXPECT_EQ(button.center, (CGPoint {17, 160}));
    EXPECT_FALSE(button.IsHidden());

    // The first poll: one new message, the bubble for 3 s, then the dot.
    ASSERT_TRUE(WaitUntil([&] { return Heard(kZQSystemNewMessageNotification) == 1; }));
    EXPECT_EQ(ZQUtil::readingMsgsCount(), 1u);
    ASSERT_TRUE(WaitUntil([] { return Shown<ZQAssistiveTouchMenuViewController>() != nullptr; }));
    ZQAssistiveTouchMenuViewController* bubble = Shown<ZQAssistiveTouchMenuViewController>();
    EXPECT_TRUE(bubble->isShowMsg);
    EXPECT_EQ(bubble->messageButton()->TitleForState(UIControlStateNormal), "New season & rewards");
    Run(3.1);
    Settle();
    EXPECT_EQ(platform.messageMenu(), nullptr);
    ASSERT_NE(assistant->msgNumimageView(), nullptr);
    EXPECT_EQ(assistant->msgNumimageView()->Superview(), &button);

    // Idle: half-hidden after 5 s, a tab 3 s later, shrinking toward the
    // edge its centre keeps 17 points from (the half side, rounded down).
    Run(5.05);
    EXPECT_EQ(button.Frame(), (CGRect {-0.5f, 142.5f, 21, 35}));
    Run(3.0);
    EXPECT_EQ(button.Frame(), (CGRect {-0.5f, 142.5f, 14, 35}));

    // A tap on the tab opens the menu: three kept entries, the badge on the
    // messages entry once its list has come.
    m_Game->SendTouch(1, UITouchPhaseBegan, {7, 160});
    m_Game->SendTouch(1, UITouchPhaseEnded, {7, 160});
    ASSERT_TRUE(WaitUntil([] { return Shown<ZQAssistiveTouchMenuViewController>() != nullptr; }));
    ZQAssistiveTouchMenuViewController* menu = Shown<ZQAssistiveTouchMenuViewController>();
    EXPECT_FALSE(menu->isShowMsg);
    ASSERT_EQ(menu->bubbleArray().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(menu->bubbleArray()[i]->Frame().x, 36.0f * float(i)) << i;
    ASSERT_TRUE(WaitUntil([&] { return menu->msgNumimageView() != nullptr && menu->msgNumimageView()->Superview() != nullptr; }));
    EXPECT_EQ(menu->msgNumimageView()->Superview(), menu->bubbleArray()[0]);
    EXPECT_EQ(menu->levelLabel()->text, "LV12 VIP1");

    // The forum entry: the web container asked for its address.
    menu->bubbleArray()[2]->SendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(WaitUntil([] { return Shown<EmbeddedWebpageViewController>() != nullptr; }));
    EXPECT_EQ(Shown<EmbeddedWebpageViewController>()->requestURL(), "https://127.0.0.1/forum");

    std::vector<std::string> lines = Lines();
    EXPECT_TRUE(AnyLineHolds(lines, "secure GET api/list_msg"));
    for (const std::string& line : lines)
        for (const char* secret : {"chtok-8d4e", "emi-6a0c", "New season", "msg-71"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
}
