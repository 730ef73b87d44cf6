/*
 * Runs the base screen, its navigation controller and the skinned controls in simulated windows,
 * and checks what a user or the platform would notice: frames, colours, focus, window state and
 * notifications. Touches and control events are sent through the window or the control, so the
 * wiring is tested along with the handlers. Run gives presentations and animated pops time to
 * finish before the results are read. Windows and screens are locals, so the order in which they
 * are declared and let go matters.
 */
#include <gtest/gtest.h>

#include "Platform/Native/UIKit/Touches.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelUIBase/ZQBaseViewController.h"
#include "Tests/TarnwelSDK/TarnwelSdkTestSupport.h"

using namespace tarnwel;

using ZQBaseViewControllerTest = TarnwelSdkTest;

TEST_F(ZQBaseViewControllerTest, RotationFollowsThePlatformsMask)
{
    struct Case
    {
        unsigned mask;
        std::vector<int> allowed;
    };
    // Orientation n is allowed when the mask holds 1 << n, so 26 = 2 + 8 + 16 gives 1, 3 and 4.
    // The last two rows are masks outside the known set: 6 would give 1 and 2 if read bit by bit,
    // yet nothing is allowed.
    const Case cases[] = {
        {2, {1}}, {4, {2}}, {8, {3}}, {16, {4}}, {24, {3, 4}}, {26, {1, 3, 4}}, {30, {1, 2, 3, 4}}, {6, {}}, {0, {}},
    };
    ZQBaseViewController screen;
    auto navigation = ZQBaseViewController::navigationViewControllerWithRoot(&screen);
    for (const Case& c : cases)
    {
        ZQPlatform::shared().setZQScreenOrientation(c.mask);
        // The two classes override the rotation methods separately, so each mask is put to both.
        // They were made before the mask was set, which shows that it is read at each call.
        for (UIViewController* controller : {static_cast<UIViewController*>(&screen),
                                             static_cast<UIViewController*>(navigation.get())})
        {
            std::vector<int> allowed;
            for (int orientation = 1; orientation <= 4; ++orientation)
                if (controller->ShouldAutorotateToInterfaceOrientation(orientation))
                    allowed.push_back(orientation);
            EXPECT_EQ(allowed, c.allowed) << c.mask;
            // The mask itself is handed on unchanged, even 6 and 0, which the older question
            // refuses.
            EXPECT_EQ(controller->SupportedInterfaceOrientations(), c.mask);
        }
    }
    for (bool rotate : {false, true})
    {
        ZQPlatform::shared().setZQAutoRotate(rotate);
        EXPECT_EQ(screen.ShouldAutorotate(), rotate);
        EXPECT_EQ(navigation->ShouldAutorotate(), rotate);
    }
    EXPECT_FALSE(navigation->DisablesAutomaticKeyboardDismissal());
}

TEST_F(ZQBaseViewControllerTest, TheContentSitsUnderTheBarOnAPadOnly)
{
    // The -1 is a device that reports no idiom; it has to be laid out like the phone.
    for (int idiom : {int(UIUserInterfaceIdiomPhone), int(UIUserInterfaceIdiomPad), -1})
    {
        UseDevice("8.0", idiom, 320, 568);
        ZQBaseViewController screen;
        // Asking for the view loads it, and mainView and the back button are made only then.
        screen.View();
        ASSERT_NE(screen.mainView, nullptr);
        // The height stays 568 on the pad too; the content is moved down by 44, not shortened.
        EXPECT_EQ(screen.mainView->Frame(), (CGRect {0, idiom == UIUserInterfaceIdiomPad ? 44.0f : 0.0f, 320, 568}));
        EXPECT_EQ(screen.mainView->autoresizingMask, unsigned(UIViewAutoresizingFlexibleWidth));
        ASSERT_NE(screen.NavigationItem().leftBarButtonItem, nullptr);
        auto* back = static_cast<UIButton*>(screen.NavigationItem().leftBarButtonItem->customView);
        EXPECT_EQ(back->TitleForState(UIControlStateNormal), "返回");
    }
}

// Dismissing the navigation controller hides the window it was in, then
// runs the completion; the older form (no completion) hides it at once,
// before the dismissal has ended. Before 6.0 either also tells the platform
// once that a window became key.
TEST_F(ZQBaseViewControllerTest, DismissalHidesTheSdkWindowThenRunsTheCompletion)
{
    // Four runs: both ways of dismissing, each on a system before 6.0 and on 6.0 itself, the first
    // version that gets no posting.
    for (bool older : {false, true})
        for (const char* version : {"5.1", "6.0"})
        {
            UseDevice(version, UIUserInterfaceIdiomPhone, 320, 568);
            int keyPosts = 0;
            NotificationCenter::DefaultCenter().AddObserver(
                this,
                [&](const Notification& n) {
                    // Only postings without an object count, as that is how the dismissal sends
                    // its own; one that names a window is ignored.
                    if (n.object == nullptr)
                        ++keyPosts;
                },
                UIWindowDidBecomeKeyNotification);
            UIWindow window(UIScreen::MainScreen()->bounds);
            UIViewController root;
            window.SetRootViewController(&root);
            window.MakeKeyAndVisible();
            ZQBaseViewController screen;
            auto navigation = ZQBaseViewController::navigationViewControllerWithRoot(&screen);
            root.PresentViewController(navigation.get(), false);
            Run(0.1);
            bool hiddenFirst = false;
            if (older)
            {
                navigation->DismissModalViewController(false);
                // Read before Run, so it holds only if the window was hidden and lost the key
                // status inside the call itself.
                hiddenFirst = window.IsHidden() && !window.IsKeyWindow();
            }
            else
                navigation->DismissViewController(false, [&] { hiddenFirst = window.IsHidden(); });
            Run(0.1);
            EXPECT_TRUE(hiddenFirst) << version << older;
            EXPECT_FALSE(window.IsKeyWindow());
            EXPECT_EQ(root.PresentedViewController(), nullptr);
            EXPECT_EQ(keyPosts, std::string(version) == "5.1" ? 1 : 0) << version << older;
            // The observer captures keyPosts by reference, and that variable ends with this pass
            // of the loop.
            NotificationCenter::DefaultCenter().RemoveObserver(this);
            // The root was declared after the window and is destroyed before it, so the window
            // must drop its pointer first.
            window.ForgetRootViewController();
        }
}

// The bundle the SDK ships skins the navigation bar and tiles the screens'
// background with "bg.png".
TEST_F(ZQBaseViewControllerTest, TheShippedBundleSkinsTheBarAndTheBackground)
{
    CopyBundlePictures(LUDRA_SOURCE_ROOT "/TarnwelSDK/Resources/TarnwelSDK.bundle");
    ZQBaseViewController screen;
    auto navigation = ZQBaseViewController::navigationViewControllerWithRoot(&screen);
    ASSERT_NE(navigation->NavigationBar().backgroundImage, nullptr);
    // The code asks for "bg.png" alone; the name found shows that the picture came from the SDK's
    // bundle.
    EXPECT_EQ(navigation->NavigationBar().backgroundImage->Name(), "TarnwelSDK.bundle/bg.png");
    // The bar is skinned by the factory, but the background is set in ViewDidLoad, so the view has
    // to be loaded first.
    screen.View();
    ASSERT_NE(screen.view->backgroundColor.pattern, nullptr);
    EXPECT_EQ(screen.view->backgroundColor.pattern->Name(), "TarnwelSDK.bundle/bg.png");
}

TEST_F(ZQBaseViewControllerTest, TheFactoriesSizeTheirControls)
{
    // The close button takes its 35 x 30 from this registration. No picture is registered for the
    // back button, which therefore ends up with a zero frame.
    UIImage::RegisterImage("TarnwelSDK.bundle/tqx_Shut_down.png", {35, 30});
    UIImage::RegisterImage("TarnwelSDK.bundle/tqx_Edit-box_send_bg1", {20, 32});
    struct Case
    {
        const char* name;
        std::unique_ptr<UIView> control;
        CGRect frame;
    };
    // The wide buttons leave 13 points on each side: 320 - 2 * 13 = 294. The red one has a fixed
    // width of 280.
    Case cases[] = {
        {"orange", ZQBaseView::bigOrangeButtonWithTitle("a"), {13, 0, 294, 48}},
        {"login", ZQBaseView::bigLoginButtonWithTitle("a"), {13, 0, 294, 48}},
        {"blue", ZQBaseView::bigLightBlueButtonWithTitle("a"), {13, 0, 294, 48}},
        {"red", ZQBaseView::bigRedButtonWithTitle("a"), {20, 0, 280, 44}},
        {"close", ZQBaseView::closeButton(), {0, 0, 35, 30}},
        {"back, no image", ZQBaseView::goBackButton(), {0, 0, 0, 0}},
        {"send code", ZQBaseView::sendVerifyCodeButton(), {0, 0, 70, 32}},
        {"title", ZQBaseView::labelWithTitle("t"), {0, 0, 320, 30}},
        {"split", ZQBaseView::splitView(), {0, 0, 100, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.control->Frame(), c.frame) << c.name;
    // On a wider screen the orange button grows to 375 - 26 = 349, while the red one keeps its
    // size and place.
    UseDevice("8.0", UIUserInterfaceIdiomPhone, 375, 667);
    EXPECT_EQ(ZQBaseView::bigOrangeButtonWithTitle("a")->Frame(), (CGRect {13, 0, 349, 48}));
    EXPECT_EQ(ZQBaseView::bigRedButtonWithTitle("a")->Frame(), (CGRect {20, 0, 280, 44}));
}

// A touch on a base view's background makes every live field resign.
TEST_F(ZQBaseViewControllerTest, ATouchOnTheBackgroundPutsTheKeyboardAway)
{
    UIWindow window(UIScreen::MainScreen()->bounds);
    window.MakeKeyAndVisible();
    ZQBaseView background(window.bounds);
    window.AddSubview(&background);
    auto field = ZQBaseTextField::textFieldWithLeftImage("missing", "name", {10, 10, 200, 40});
    background.AddSubview(field.get());
    ASSERT_TRUE(field->BecomeFirstResponder());
    // Phase 0 is a touch that begins and 3 one that ends. The point (300, 500) lies outside the
    // field, which spans 10 to 210 across and 10 to 50 down, so the background gets the touch.
    window.SendTouch(1, 0, {300, 500});
    window.SendTouch(1, 3, {300, 500});
    EXPECT_FALSE(field->IsFirstResponder());
    // The base view also ends editing everywhere, plain fields included.
    UIWindow other(UIScreen::MainScreen()->bounds);
    // A plain UITextField does not listen for the SDK's notification, and this one sits in another
    // window, so its resigning must come from the base view's wider call.
    UITextField plain({0, 0, 100, 30});
    other.AddSubview(&plain);
    ASSERT_TRUE(plain.BecomeFirstResponder());
    window.SendTouch(3, 0, {300, 500});
    window.SendTouch(3, 3, {300, 500});
    EXPECT_FALSE(plain.IsFirstResponder());
    // No image: an 11-point margin; replaced: 18.
    EXPECT_EQ(field->LeftView()->Frame(), (CGRect {0, 0, 11, 40}));
    field->setLeftImageWithImageName("missing");
    EXPECT_EQ(field->LeftView()->Frame(), (CGRect {0, 0, 18, 40}));
    auto captioned = ZQBaseTextField::textFieldWithLeftString(std::string("名字"), "x", {0, 0, 200, 40});
    // Two characters at 14 points plus 10 make a width of 38, and the height is the field's 40
    // less 2 at the top and bottom.
    EXPECT_EQ(captioned->LeftView()->Frame(), (CGRect {1, 2, 2 * 14 + 10, 36}));
    // A missing caption gives no left view at all, unlike a missing image, which still leaves a
    // margin.
    EXPECT_EQ(ZQBaseTextField::textFieldWithLeftString(std::nullopt, "x", {0, 0, 200, 40})->LeftView(), nullptr);
    // With the base view out of the window, only the scroll view can make the field resign from
    // here on.
    background.RemoveFromSuperview();

    // A scroll view passes the touch on first, then the fields resign; a
    // field gone before the next posting is no longer called.
    struct Counting : UIView
    {
        using UIView::UIView;
        int began = 0;
        void TouchesBegan(const std::vector<UITouch*>&, const UIEvent&) override { ++began; }
    } holder(window.bounds);
    window.AddSubview(&holder);
    ZQScrollView scroll(holder.bounds);
    holder.AddSubview(&scroll);
    scroll.AddSubview(field.get());
    // The plain field holds the focus here to tell the two backgrounds apart: the scroll view only
    // posts the notification, which this field does not hear.
    ASSERT_TRUE(plain.BecomeFirstResponder());
    window.SendTouch(4, 0, {300, 500});
    window.SendTouch(4, 3, {300, 500});
    EXPECT_TRUE(plain.IsFirstResponder()) << "the scroll view ends no editing of its own";
    ASSERT_TRUE(field->BecomeFirstResponder());
    window.SendTouch(2, 0, {300, 500});
    window.SendTouch(2, 3, {300, 500});
    // One for each of the two touches that began on the scroll view.
    EXPECT_EQ(holder.began, 2);
    EXPECT_FALSE(field->IsFirstResponder());
    field.reset();
    // Nothing is asserted after this: a field still registered would be called here after its
    // destruction.
    NotificationCenter::DefaultCenter().Post(kKeyboardShouldHideNotification, nullptr);
    holder.RemoveFromSuperview();
}

TEST_F(ZQBaseViewControllerTest, TheCheckBoxShowsItsState)
{
    UIImage::RegisterImage("TarnwelSDK.bundle/tqx_cb_glossy_on.png", {20, 20});
    UIImage::RegisterImage("TarnwelSDK.bundle/tqx_cb_glossy_off.png", {20, 20});
    // Type 1 selects the glossy images registered above; type 0 would look for the account list's.
    auto box = ZQCheckBox::checkBox("remember", true, 1);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(box->ImageForState(UIControlStateNormal), box->checkedImage);
    // The tap goes through the button's own action, so this also proves that the constructor or
    // factory connected onButton.
    box->SendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(box->ImageForState(UIControlStateNormal), box->unCheckedImage);
    // ZQCheckBox overrides SetFrame, so the insets are read only after a frame has been given.
    box->SetFrame({0, 0, 100, 20});
    EXPECT_EQ(box->imageEdgeInsets.left, 3);
    EXPECT_EQ(box->titleEdgeInsets.left, 4);
}

// The back button pops the screen; at the root there is nothing to pop.
TEST_F(ZQBaseViewControllerTest, TheBackButtonPopsTheScreen)
{
    UIWindow window(UIScreen::MainScreen()->bounds);
    ZQBaseViewController root, second;
    auto navigation = ZQBaseViewController::navigationViewControllerWithRoot(&root);
    window.SetRootViewController(navigation.get());
    window.MakeKeyAndVisible();
    navigation->PushViewController(&second, false);
    Run(0.1);
    // The button is reached through the bar item, as a user would reach it. The item exists only
    // once the screen's view has loaded, so a screen must have been shown before this is called on
    // it.
    auto back = [](ZQBaseViewController& screen) {
        static_cast<UIButton*>(screen.NavigationItem().leftBarButtonItem->customView)
            ->SendActionsForControlEvents(UIControlEventTouchUpInside);
    };
    back(second);
    // The pop is animated, so the stack is compared only after a full second.
    Run(1.0);
    EXPECT_EQ(navigation->ViewControllers(), std::vector<UIViewController*> {&root});
    back(root);
    Run(1.0);
    EXPECT_EQ(navigation->ViewControllers(), std::vector<UIViewController*> {&root});
    // The navigation controller is destroyed before the window, which must not keep pointing at
    // it.
    window.ForgetRootViewController();
}

// A link label is orange until touched, darker while pressed, and tells its
// delegate of a completed tap only.
TEST_F(ZQBaseViewControllerTest, ALinkLabelTellsItsDelegateOfACompletedTap)
{
    struct Delegate : ZQUILabelDelegate
    {
        std::vector<int> tags;
        void myLabelTouchesWtihTag(ZQUILabel&, int tag) override { tags.push_back(tag); }
    } delegate;
    UIWindow window(UIScreen::MainScreen()->bounds);
    window.MakeKeyAndVisible();
    ZQUILabel label({0, 0, 200, 40});
    // The delegate gets this tag along with the label, so 7 is the value to look for below.
    label.tag = 7;
    label.delegate = &delegate;
    window.AddSubview(&label);
    EXPECT_EQ(label.textColor, UIColor::Orange());
    window.SendTouch(1, UITouchPhaseBegan, {10, 10});
    EXPECT_EQ(label.textColor, ZQUtil::colorWithHex("de5f21"));
    window.SendTouch(1, UITouchPhaseCancelled, {10, 10});
    EXPECT_TRUE(delegate.tags.empty());
    // A cancelled touch leaves the pressed colour, since the label handles only the beginning and
    // the end of a touch.
    EXPECT_EQ(label.textColor, ZQUtil::colorWithHex("de5f21"));
    window.SendTouch(2, UITouchPhaseBegan, {10, 10});
    window.SendTouch(2, UITouchPhaseEnded, {10, 10});
    // Exactly one entry: the cancelled touch added none and the finished one added the label's tag
    // once.
    EXPECT_EQ(delegate.tags, std::vector<int> {7});
    EXPECT_EQ(label.textColor, ZQUtil::colorWithHex("ff6b22"));
    label.RemoveFromSuperview();
}
