#include <gtest/gtest.h>

#include <numbers>

#include "Platform/Native/UIKit/Animation.h"
#include "Platform/Native/UIKit/Controls.h"
#include "TarnwelSDK/Controller/ZQKeyboardHelper.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "Tests/Platform/Native/UIKit/UIKitTestSupport.h"

using namespace tarnwel;

namespace
{
const CGRect kBegin {0, 480, 320, 216};
const CGRect kEnd {0, 264, 320, 216};
constexpr CGSize kButton {40, 30};

void PostKeyboard(const char* name, const CGRect& begin, const CGRect& end)
{
    NotificationInfo info;
    info[UIKeyboardFrameBeginUserInfoKey] = UserInfoValue::Rect(begin);
    info[UIKeyboardFrameEndUserInfoKey] = UserInfoValue::Rect(end);
    info[UIKeyboardAnimationDurationUserInfoKey] = UserInfoValue::Number(0.25);
    info[UIKeyboardAnimationCurveUserInfoKey] = UserInfoValue::Number(7);
    NotificationCenter::DefaultCenter().Post(name, nullptr, info);
}
}  // namespace

TEST(KeyboardButtonPlacementTest, EachOrientationStartsAtTheKeyboardsEdgeAndEndsAtItsOtherEdge)
{
    struct Case
    {
        int orientation;
        bool before8;
        float startX, startY;
        double angle;
        std::optional<float> endX, endY;
    };
    const double pi = std::numbers::pi;
    const CGRect landB {0, 0, 162, 480};
    const CGRect landE {158, 0, 162, 480};
    const Case cases[] = {
        {UIInterfaceOrientationPortrait, false, 280, 480, 0, std::nullopt, 234},
        {UIInterfaceOrientationPortraitUpsideDown, true, 0, 480, pi, std::nullopt, 216},
        {UIInterfaceOrientationLandscapeLeft, true, 0, 0, -pi / 2, 162 - 40, std::nullopt},
        {UIInterfaceOrientationLandscapeRight, true, 0, 480 - 30, pi / 2, 162, std::nullopt},
        {UIInterfaceOrientationLandscapeLeft, false, 162 - 40, 0, 0, std::nullopt, -30},
    };
    for (const Case& c : cases)
    {
        bool land = UIInterfaceOrientationIsLandscape(c.orientation);
        KeyboardButtonPlacement p =
            PlaceKeyboardButton(c.orientation, c.before8, land ? landB : kBegin, land ? landE : kEnd, kButton);
        EXPECT_EQ(p.startX, c.startX) << c.orientation << c.before8;
        EXPECT_EQ(p.startY, c.startY) << c.orientation << c.before8;
        EXPECT_DOUBLE_EQ(p.angle, c.angle) << c.orientation;
        EXPECT_EQ(p.endX, c.endX) << c.orientation << c.before8;
        EXPECT_EQ(p.endY, c.endY) << c.orientation << c.before8;
    }
}

class ZQKeyboardHelperTest : public UIKitTest
{
};

TEST_F(ZQKeyboardHelperTest, TheButtonRidesTheKeyboardOnlyInTheTargetWindow)
{
    UseDevice("8.0", UIUserInterfaceIdiomPhone, 320, 480);
    UIImage::RegisterImage(std::string("TarnwelSDK.bundle/") + ZQKeyboardHelper::kImageName, kButton);
    ZQKeyboardHelper& helper = ZQKeyboardHelper::sharedKeyboardHelper();
    UIWindow game(UIScreen::MainScreen()->bounds);
    UIWindow sdk(UIScreen::MainScreen()->bounds);
    helper.setTargetWindow(&sdk);
    UIButton& button = helper.helperButton();
    // The shared helper may have been made by an earlier test, before the
    // image was known: its button takes the image's size as when made.
    button.SetImage(UIImage::ImageNamed(std::string("TarnwelSDK.bundle/") + ZQKeyboardHelper::kImageName),
                    UIControlStateNormal);
    button.SetFrame({button.Frame().x, button.Frame().y, kButton.width, kButton.height});
    ViewAnimationLog().clear();

    sdk.MakeKeyAndVisible();
    PostKeyboard(UIKeyboardWillShowNotification, kBegin, kEnd);
    EXPECT_EQ(button.Superview(), &sdk);
    EXPECT_EQ(button.Frame(), (CGRect {280, 234, 40, 30}));
    ASSERT_EQ(ViewAnimationLog().size(), 1u);
    EXPECT_EQ(ViewAnimationLog()[0].identifier, ZQKeyboardHelper::kAnimationIdentifier);
    EXPECT_EQ(ViewAnimationLog()[0].curve, 7);
    EXPECT_DOUBLE_EQ(ViewAnimationLog()[0].duration, 0.25);
    PostKeyboard(UIKeyboardDidShowNotification, kBegin, kEnd);
    EXPECT_EQ(button.Frame(), (CGRect {280, 234, 40, 30}));
    EXPECT_EQ(ViewAnimationLog().size(), 1u);

    // A tap ends editing in every window.
    UITextField field({0, 0, 100, 30});
    game.AddSubview(&field);
    ASSERT_TRUE(field.BecomeFirstResponder());
    button.SendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_FALSE(field.IsFirstResponder());
    field.RemoveFromSuperview();

    // The will-hide slide takes it away when it ends.
    PostKeyboard(UIKeyboardWillHideNotification, kEnd, kBegin);
    EXPECT_EQ(button.Frame().y, 480);
    EXPECT_EQ(button.Superview(), &sdk);
    Run(1);
    EXPECT_EQ(button.Superview(), nullptr);

    // Another window is key: not shown, and detached at once.
    PostKeyboard(UIKeyboardWillShowNotification, kBegin, kEnd);
    game.MakeKeyAndVisible();
    PostKeyboard(UIKeyboardDidShowNotification, kBegin, kEnd);
    EXPECT_EQ(button.Superview(), nullptr);
    helper.setTargetWindow(nullptr);
}
