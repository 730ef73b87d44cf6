/*
 * Checks the cell's layout per device idiom, the local image of the messages item and the look
 * that touches leave behind. The first test calls the button directly, while the second sends
 * touches through a key window so that they reach the tracking overrides. Image requests are read
 * back from the shared loader.
 */
#include <gtest/gtest.h>

#include "Platform/Native/UIKit/Touches.h"
#include "TarnwelSDK/TarnwelUIBase/ZQButton.h"
#include "Tests/TarnwelSDK/TarnwelSdkTestSupport.h"

using namespace tarnwel;

using ZQButtonTest = TarnwelSdkTest;

TEST_F(ZQButtonTest, IconAndTitleSitSideBySideAndTheMessagesItemStaysLocal)
{
    for (int idiom : {UIUserInterfaceIdiomPhone, UIUserInterfaceIdiomPad})
    {
        UseDevice("8.0", idiom, 320, 568);
        ZQButton button({0, 0, 80, 40}, {"论坛", "https://127.0.0.1/a.png", "https://127.0.0.1/a-on.png"});
        // Phone: x = (80 - 30 - 40) / 2 + 5 = 10, y = (40 - 30) / 2 = 5. Pad: x = (80 - 25 - 40) /
        // 2 + 5 = 12.5, y = (40 - 25) / 2 = 7.5.
        const CGRect icon = idiom == UIUserInterfaceIdiomPad ? CGRect {12.5f, 7.5f, 25, 25} : CGRect {10, 5, 30, 30};
        EXPECT_EQ(button.ivIcon()->Frame(), icon);
        EXPECT_EQ(button.lbTitle()->Frame(), (CGRect {icon.MaxX() + 5, 12.5f, 35, 15}));
        EXPECT_EQ(button.lbTitle()->text, "论坛");
    }
    UIImage::RegisterImage("TarnwelSDK.bundle/msg.png", {30, 30});
    UIImage::RegisterImage("TarnwelSDK.bundle/msg-on.png", {30, 30});
    // The buttons in the loop had web addresses; their requests must not count in the empty check
    // below.
    ImageLoader::Shared().Reset();
    ZQButton messages({0, 0, 80, 40}, {"消息", "msg", "msg-on"});
    messages.setSubviews(UIControlStateHighlighted);
    EXPECT_EQ(messages.ivIcon()->image->Name(), "TarnwelSDK.bundle/msg-on.png");
    EXPECT_TRUE(ImageLoader::Shared().Requested().empty());
}

TEST_F(ZQButtonTest, ATouchHighlightsItAndOnlyOneEndingOutsideTurnsItBack)
{
    UIWindow window(UIScreen::MainScreen()->bounds);
    window.MakeKeyAndVisible();
    ZQButton button({20, 20, 80, 40}, {"论坛", "https://127.0.0.1/a.png", "https://127.0.0.1/a-on.png"});
    window.AddSubview(&button);
    const UIColor orange = ZQUtil::colorWithHex("ff6700");
    const UIColor grey = ZQUtil::colorWithHex("d5d5d5");
    // States other than 0, 1 and 4 change nothing.
    button.setSubviews(2);
    EXPECT_EQ(button.lbTitle()->textColor, grey);

    window.SendTouch(1, UITouchPhaseBegan, {50, 40});
    EXPECT_EQ(button.lbTitle()->textColor, orange);
    EXPECT_EQ(button.backgroundColor, ZQUtil::colorWithHex("1f1e1e"));
    // The frame spans 20 to 100 across and 20 to 60 down, so this touch ends inside.
    window.SendTouch(1, UITouchPhaseEnded, {50, 40});
    EXPECT_EQ(button.lbTitle()->textColor, orange);
    EXPECT_EQ(button.backgroundColor, UIColor::Clear());
    // The last request is still the highlighted image: ending inside asks for no normal one.
    EXPECT_EQ(ImageLoader::Shared().Requested().back(), "https://127.0.0.1/a-on.png");

    window.SendTouch(1, UITouchPhaseBegan, {50, 40});
    window.SendTouch(1, UITouchPhaseMoved, {200, 300});
    window.SendTouch(1, UITouchPhaseEnded, {200, 300});
    EXPECT_EQ(button.lbTitle()->textColor, grey);
    // The button is a local destroyed before the window, so it is detached first.
    button.RemoveFromSuperview();
}
