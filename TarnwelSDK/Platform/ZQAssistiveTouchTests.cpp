/*
 * Checks the floating button of the assistant: where it starts, what counts as a tap, when the
 * message dot shows and which pictures it wears. A test makes a key window where the button needs
 * one to sit on, then builds the assistant, which reads its position from the shared platform
 * while it is constructed. Touches are sent through the window, and Run lets time pass for the
 * button's delayed changes. Waiting messages are set in ZQUtil and take effect on the button when
 * addMessagelogoShow is called.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Platform/Native/UIKit/Touches.h"
#include "TarnwelSDK/External/JsonValue.h"
#include "TarnwelSDK/Platform/ZQAssistiveTouch.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "Tests/TarnwelSDK/TarnwelSdkTestSupport.h"

using namespace tarnwel;

// The assistant on the game's window, made at the platform's position.
class ZQAssistiveTouchTest : public TarnwelSdkTest
{
protected:
    // The window has to be key before an assistant is made, because the button attaches itself to
    // the key window.
    void MakeGame()
    {
        m_Game = std::make_unique<UIWindow>(UIScreen::MainScreen()->bounds);
        m_Game->MakeKeyAndVisible();
    }
    void TearDown() override
    {
        // The button is a subview of the game window, so the assistant goes first and the window
        // after it, both before the base fixture takes its state down.
        m_Assistant.reset();
        m_Game.reset();
        TarnwelSdkTest::TearDown();
    }
    std::unique_ptr<UIWindow> m_Game;
    std::unique_ptr<ZQAssistiveTouch> m_Assistant;
};

// The first half asks StartingOrigin alone, the second half builds assistants and reads where the
// button ends up. Positions 0, 7 and 9 have no place of their own and fall back to that of
// position 3, the middle of the left edge: (568 - 35) / 2 = 266.5.
TEST_F(ZQAssistiveTouchTest, TheStartingPlaceFollowsThePositionOrTheCoordinate)
{
    UseDevice("8.0", UIUserInterfaceIdiomPhone, 320, 568);
    const float H = 568;
    struct Case
    {
        int position;
        CGPoint origin;
    };
    for (const Case& c : {Case {1, {0, 0}}, Case {3, {0, (H - 35) / 2}}, Case {0, {0, (H - 35) / 2}},
                          Case {7, {0, (H - 35) / 2}}, Case {6, {285, H - 35}}})
        EXPECT_EQ(ZQAssistiveTouch::StartingOrigin(c.position), c.origin) << c.position;
    // Landscape right before 8.0: the portrait screen's coordinates.
    UseDevice("7.1", UIUserInterfaceIdiomPhone, 320, 568);
    UIApplication::Shared().SetStatusBarOrientation(UIInterfaceOrientationLandscapeRight);
    EXPECT_EQ(ZQAssistiveTouch::StartingOrigin(4), (CGPoint {160, 551}));
    EXPECT_EQ(ZQAssistiveTouch::StartingOrigin(9), (CGPoint {0, (H - 35) / 2}));

    // Made hidden on the key window, and snapped to the left edge.
    UseDevice("8.0", UIUserInterfaceIdiomPhone, 320, 568);
    MakeGame();
    // The position is read in the constructor, so it must be set before the assistant is made.
    ZQPlatform::shared().assistivePosition = 3;
    m_Assistant = std::make_unique<ZQAssistiveTouch>();
    ZQAssistiveTouchButton& button = m_Assistant->assistiveButton();
    EXPECT_TRUE(button.IsHidden());
    EXPECT_EQ(button.Superview(), m_Game.get());
    // The origin of 266.5 plus half the 35 point button gives the centre 284. Snapping puts x at
    // 17, not 17.5, and on the right edge at 320 - 17 = 303.
    EXPECT_EQ(button.center, (CGPoint {17, 284}));

    // A coordinate wins, even off screen: clamped into it, then snapped.
    ZQPlatform::shared().assistiveCoordinate = {1000, -50};
    // The assignment destroys the earlier assistant, so the button is fetched anew from here on
    // instead of through the reference above.
    m_Assistant = std::make_unique<ZQAssistiveTouch>();
    EXPECT_EQ(m_Assistant->assistiveButton().center, (CGPoint {303, 37}));
    // One that is no number is none.
    ZQPlatform::shared().assistiveCoordinate = {std::numeric_limits<float>::quiet_NaN(), 4};
    // Comparisons with NaN are false, so clamping alone could not be relied on to catch it; the
    // position set earlier, 3, takes over again.
    m_Assistant = std::make_unique<ZQAssistiveTouch>();
    EXPECT_EQ(m_Assistant->assistiveButton().center, (CGPoint {17, 284}));
}

// A single point of movement between touch down and touch up is enough to make a drag, which
// leaves the count at 0. The touch that stays in place is counted once.
TEST_F(ZQAssistiveTouchTest, ATapReachesTheHandleButADragDoesNot)
{
    MakeGame();
    m_Assistant = std::make_unique<ZQAssistiveTouch>();
    int taps = 0;
    m_Assistant->touchHandle = [&](ZQAssistiveTouch& assistant) {
        EXPECT_EQ(&assistant, m_Assistant.get());
        ++taps;
    };
    // A new assistant starts hidden, so it has to be shown before it can take touches.
    m_Assistant->setAssistiveTouchHiden(false, nullptr);
    ZQAssistiveTouchButton& button = m_Assistant->assistiveButton();
    // A copy, since the button's own centre may change while it is dragged.
    const CGPoint at = button.center;
    m_Game->SendTouch(1, UITouchPhaseBegan, at);
    m_Game->SendTouch(1, UITouchPhaseMoved, {at.x + 1, at.y});
    m_Game->SendTouch(1, UITouchPhaseEnded, {at.x + 1, at.y});
    EXPECT_EQ(taps, 0);
    // Aims at the current centre rather than the saved one, because the drag may have left the
    // button elsewhere.
    m_Game->SendTouch(1, UITouchPhaseBegan, button.center);
    m_Game->SendTouch(1, UITouchPhaseEnded, button.center);
    EXPECT_EQ(taps, 1);
}

// Goes through the dot's whole life: no message, one message, the button half hidden, and no
// message again.
TEST_F(ZQAssistiveTouchTest, TheDotShowsWhileMessagesWaitAndGoesWithoutTouchingTheImages)
{
    UIImage::RegisterImage("TarnwelSDK.bundle/tqx_float_msgShow.png", {10, 12});
    MakeGame();
    m_Assistant = std::make_unique<ZQAssistiveTouch>();
    ZQAssistiveTouchButton& button = m_Assistant->assistiveButton();
    button.normalImage = UIImage::WithSize({35, 35});
    m_Assistant->addMessagelogoShow();
    // Without waiting messages the call creates no dot and does not put the prepared image on the
    // button either.
    EXPECT_EQ(m_Assistant->msgNumimageView(), nullptr);
    EXPECT_EQ(button.ImageForState(UIControlStateNormal), nullptr);

    ZQSystemMsgInfo message;
    message.msgID = "m1";
    ZQUtil::setReadingMsgs(std::vector<ZQSystemMsgInfo> {message});
    m_Assistant->addMessagelogoShow();
    ASSERT_NE(m_Assistant->msgNumimageView(), nullptr);
    EXPECT_EQ(m_Assistant->msgNumimageView()->Superview(), &button);
    // The dot takes its picture's size, 10 x 12, and starts at 27, so it reaches 2 points past the
    // 35 point button.
    EXPECT_EQ(m_Assistant->msgNumimageView()->Frame(), (CGRect {35 - 5 - 3, 0, 10, 12}));
    EXPECT_EQ(m_Assistant->msgNumimageView()->tag, 99);
    EXPECT_EQ(button.ImageForState(UIControlStateHighlighted), button.normalImage);

    // Half-hidden on the left, the dot follows to x 0.
    button.hideHalfLeftImage = UIImage::WithSize({21, 35});
    // Long enough for the idle button to slide half out of sight and change to its half-hidden
    // picture.
    Run(5.0);
    EXPECT_EQ(m_Assistant->msgNumimageView()->Frame().x, 0);

    // Kept so that the last check can show the same image object is still on the button after the
    // dot has gone.
    std::shared_ptr<UIImage> shown = button.ImageForState(UIControlStateNormal);
    ZQUtil::setReadingMsgs(std::vector<ZQSystemMsgInfo> {});
    m_Assistant->addMessagelogoShow();
    EXPECT_EQ(m_Assistant->msgNumimageView()->Superview(), nullptr);
    EXPECT_EQ(shown, button.hideHalfLeftImage);
    EXPECT_EQ(button.ImageForState(UIControlStateNormal), shown);
}

// The bundle the SDK ships draws the button: the icon set of a player whose
// set names addresses is the placeholders while nothing is downloaded (a key
// without an address gives none), the tap image faces the button's side
// (the middle counts as the right), and the dot has its picture's size.
TEST_F(ZQAssistiveTouchTest, TheShippedBundleDrawsTheIconSetTheTapImageAndTheDot)
{
    CopyBundlePictures(LUDRA_SOURCE_ROOT "/TarnwelSDK/Resources/TarnwelSDK.bundle");
    // Every address but the one for hiding fully on the right is given, which makes that image the
    // case without a picture.
    const std::string drogue = R"("normal":"https://cdn/n.png","stare_left":"https://cdn/l.png",)"
                               R"("stare_right":"https://cdn/r.png","peep_left":"https://cdn/pl.png",)"
                               R"("peep_right":"https://cdn/pr.png","hide_left":"https://cdn/hl.png")";
    std::optional<JsonValue> reply = ParseJson(R"({"mid":"9001","username":"ann","drogue":{)" + drogue + "}}").value;
    ASSERT_TRUE(reply);
    ZQPlatform::shared().setUserInformation(UserInfomation::userInfomationWithDictionary(&*reply));
    UseDevice("8.0", UIUserInterfaceIdiomPhone, 320, 568);
    MakeGame();
    m_Assistant = std::make_unique<ZQAssistiveTouch>();
    ZQAssistiveTouchButton& button = m_Assistant->assistiveButton();
    // The icon set is built from the user's addresses, so the login above must come first.
    button.setButtonIconState();
    struct Case
    {
        std::shared_ptr<UIImage> image;
        const char* name;  // none: no image
        CGSize size;
    };
    // The table copies the image pointers as they are now, after the set was built. The narrower
    // pictures belong to the hidden states: 21 points wide for half hidden and 14 for fully
    // hidden, against 35.
    const Case cases[] = {
        {button.normalImage, "tqx_floating_icon_normal.png", {35, 35}},
        {button.showLeftImage, "float_show_left.png", {35, 35}},
        {button.showRightImage, "float_show_right.png", {35, 35}},
        {button.hideHalfLeftImage, "float_hide-leftHalf.png", {21, 35}},
        {button.hideHalfRightImage, "float_hide-rightHalf.png", {21, 35}},
        {button.hideAllLeftImage, "float_hide-left.png", {14, 35}},
        {button.hideAllRightImage, nullptr, {}},
    };
    for (const Case& c : cases)
    {
        if (c.name == nullptr)
        {
            EXPECT_EQ(c.image, nullptr);
            continue;
        }
        ASSERT_NE(c.image, nullptr) << c.name;
        EXPECT_EQ(c.image->Name(), std::string("TarnwelSDK.bundle/") + c.name);
        EXPECT_EQ(c.image->Size(), c.size) << c.name;
    }
    EXPECT_EQ(button.ImageForState(UIControlStateHighlighted), button.normalImage);

    m_Assistant->setButtonImage();
    EXPECT_EQ(button.ImageForState(UIControlStateNormal), button.showLeftImage);
    // 160 is exactly half of the 320 point screen, the borderline that must choose the right-hand
    // image.
    button.center = {160, 200};
    m_Assistant->setButtonImage();
    EXPECT_EQ(button.ImageForState(UIControlStateNormal), button.showRightImage);

    ZQSystemMsgInfo message;
    message.msgID = "m1";
    ZQUtil::setReadingMsgs(std::vector<ZQSystemMsgInfo>{message});
    m_Assistant->addMessagelogoShow();
    ASSERT_NE(m_Assistant->msgNumimageView(), nullptr);
    EXPECT_EQ(m_Assistant->msgNumimageView()->Frame(), (CGRect{35 - 5 - 3, 0, 10, 10}));
    // Showing the dot also puts the normal image back in place of the tap image set just before.
    EXPECT_EQ(button.ImageForState(UIControlStateNormal), button.normalImage);
}
