/*
 * Drives view controllers, windows, navigation and device settings, and compares what they do with
 * an expected sequence. Screens append their calls to a log vector owned by the test, so calls
 * from several controllers interleave in one list. A test starts a transition, lets time pass with
 * Run or host.Refresh so that the later callbacks can arrive, then checks the log and the links
 * between controllers. Controllers and views are passed by address, so declaration order and
 * explicit resets decide which of two linked objects goes first.
 */
#include <memory>
#include <string>
#include <vector>

#include "Platform/Native/UIKit/Host.h"
#include "Platform/Native/UIKit/NavigationController.h"
#include "Tests/Platform/Native/UIKit/UIKitTestSupport.h"

namespace
{
using ControllersTest = UIKitTest;

// Records its life cycle as "name:call".
class Screen : public UIViewController
{
public:
    // The log is held by reference, so a test declares it before the screens that write to it.
    Screen(std::vector<std::string>& log, std::string name) : m_Log(log), m_Name(std::move(name)) {}
    void ViewDidLoad() override { Note("load"); }
    void ViewWillAppear(bool) override { Note("will-appear"); }
    void ViewDidAppear(bool) override { Note("did-appear"); }
    void ViewWillDisappear(bool) override { Note("will-disappear"); }
    void ViewDidDisappear(bool) override { Note("did-disappear"); }
    // The two calls before the turn carry the new orientation and the one after it the old:
    // turning from 1 to 4 logs "will-rotate 4", "animate 4", "did-rotate from 1".
    void WillRotateToInterfaceOrientation(int o, double) override { Note("will-rotate " + std::to_string(o)); }
    void WillAnimateRotationToInterfaceOrientation(int o, double) override { Note("animate " + std::to_string(o)); }
    void DidRotateFromInterfaceOrientation(int o) override { Note("did-rotate from " + std::to_string(o)); }
    bool ShouldAutorotate() override { return autorotates; }
    unsigned SupportedInterfaceOrientations() override { return mask; }
    // The mask has one bit per orientation number. Orientation 3 tests the bit worth 8, so a mask
    // of 2 admits just orientation 1, and 24 (8 + 16) admits 3 and 4.
    bool ShouldAutorotateToInterfaceOrientation(int o) override { return (mask & (1u << o)) != 0; }
    const char* ClassName() const override { return m_Name.c_str(); }
    void Note(const std::string& what) { m_Log.push_back(m_Name + ":" + what); }
    bool autorotates = true;
    // 30 is 2 + 4 + 8 + 16, so a screen accepts orientations 1 to 4 until a test narrows the mask.
    unsigned mask = 30;

private:
    std::vector<std::string>& m_Log;
    std::string m_Name;
};

// Drops the lines that contain the part anywhere and keeps the rest in order. Passing "A:" removes
// A's entries but leaves the completion entries, which carry no screen name.
std::vector<std::string> Without(const std::vector<std::string>& log, const std::string& part)
{
    std::vector<std::string> kept;
    for (const std::string& line : log)
    {
        if (line.find(part) == std::string::npos)
            kept.push_back(line);
    }
    return kept;
}
}  // namespace

// The log is filtered once per screen, so the test fixes the order of each screen's calls against
// the completions, but not how A's calls interleave with B's.
TEST_F(ControllersTest, PresentingAndDismissingRunEachCallOnceInOrderOnTheVirtualClock)
{
    UIApplicationDelegate delegate;
    HeadlessHost host;
    host.Launch(delegate);
    std::vector<std::string> log;
    UIWindow window(UIScreen::MainScreen()->bounds);
    Screen a(log, "A"), b(log, "B"), c(log, "C");
    window.SetRootViewController(&a);
    window.MakeKeyAndVisible();
    // Drops the entries from installing the root, so that the lists below hold transition calls
    // alone.
    log.clear();

    a.PresentViewController(&b, true, [&] { log.push_back("present completion"); });
    // The links and the view's place in the window are checked before a frame is run: they must
    // hold as soon as the call returns, while the transition is still going on.
    EXPECT_EQ(a.PresentedViewController(), &b);
    EXPECT_EQ(b.PresentingViewController(), &a);
    EXPECT_EQ(b.view->Superview(), &window);
    // A second presentation while B shows is refused; its completion never runs.
    a.PresentViewController(&c, false, [&] { log.push_back("second completion"); });
    EXPECT_TRUE(testlog::Contains("Attempt to present C on A"));
    // Turns the transition's length into frames. The cast drops less than one frame, so one more
    // is enough to reach the end.
    host.Refresh(int(UIViewController::kTransitionSeconds * HeadlessHost::kRefreshRate) + 1);
    a.DismissViewController(true, [&] { log.push_back("dismiss completion"); });
    host.Refresh(30);
    // Entries of C would show up in this list too, so it also proves that the refused screen was
    // not even loaded.
    EXPECT_EQ(Without(log, "A:"), (std::vector<std::string> {"B:load", "B:will-appear", "B:did-appear", "present completion",
                                                               "B:will-disappear", "B:did-disappear", "dismiss completion"}));
    EXPECT_EQ(Without(log, "B:"), (std::vector<std::string> {"A:will-disappear", "A:did-disappear", "present completion",
                                                               "A:will-appear", "A:did-appear", "dismiss completion"}));
    EXPECT_EQ(a.PresentedViewController(), nullptr);
    EXPECT_EQ(b.view->Superview(), nullptr);
    host.Terminate();
}

TEST_F(ControllersTest, StylesDecideWhetherThePresenterDisappearsAndADismissalTakesWhatLiesAbove)
{
    std::vector<std::string> log;
    UIWindow window(UIScreen::MainScreen()->bounds);
    Screen root(log, "root"), over(log, "over"), top(log, "top");
    window.SetRootViewController(&root);
    log.clear();
    over.modalPresentationStyle = UIModalPresentationOverFullScreen;
    root.PresentViewController(&over, false);
    // Lets the unanimated presentation settle before the next one starts.
    Run(0);
    over.PresentViewController(&top, false);
    Run(0);
    // The root has no entries because the over-full-screen style leaves it visible. The top screen
    // uses the default style, so the screen below it disappears, and its did-disappear comes after
    // the newcomer's did-appear.
    EXPECT_EQ(log, (std::vector<std::string> {"over:load", "over:will-appear", "over:did-appear", "top:load",
                                              "over:will-disappear", "top:will-appear", "top:did-appear",
                                              "over:did-disappear"}));
    log.clear();
    // Dismissing from the root takes both screens above it. The middle one had already disappeared
    // under the top one and the root had stayed visible, so neither gets a call.
    root.DismissViewController(false);
    Run(0);
    EXPECT_EQ(log, (std::vector<std::string> {"top:will-disappear", "top:did-disappear"}));
    EXPECT_EQ(over.PresentingViewController(), nullptr);
    EXPECT_EQ(top.PresentingViewController(), nullptr);
    // A presented screen that presents nothing asks its presenter.
    root.PresentViewController(&top, false);
    Run(0);
    log.clear();
    top.DismissViewController(false);
    Run(0);
    // The did-calls swap places compared with presenting: here the leaving screen finishes before
    // the one that comes back.
    EXPECT_EQ(log, (std::vector<std::string> {"top:will-disappear", "root:will-appear", "top:did-disappear", "root:did-appear"}));
    EXPECT_TRUE(testlog::Lines().empty());
    // Nothing presented: nothing happens, no completion.
    bool ran = false;
    root.DismissViewController(false, [&] { ran = true; });
    // A full second passes, so a completion that was merely late would be caught.
    Run(1);
    EXPECT_FALSE(ran);
}

TEST_F(ControllersTest, AControllerThatGoesDuringATransitionOrInAStackIsNeverCalledAgain)
{
    std::vector<std::string> log;
    UIWindow window(UIScreen::MainScreen()->bounds);
    Screen a(log, "A"), c(log, "C");
    window.SetRootViewController(&a);
    window.MakeKeyAndVisible();
    auto b = std::make_unique<Screen>(log, "B");
    bool completed = false;
    a.PresentViewController(b.get(), true, [&] { completed = true; });
    // Cleared after the start and before the reset, so the log shows just what runs once B is
    // gone.
    log.clear();
    b.reset();
    Run(1);
    // A has begun to disappear and still gets its closing call. B gets nothing and the completion
    // is dropped with it.
    EXPECT_EQ(log, (std::vector<std::string> {"A:did-disappear"}));
    EXPECT_FALSE(completed);
    EXPECT_EQ(a.PresentedViewController(), nullptr);
    a.PresentViewController(&c, false, [&] { completed = true; });
    Run(0);
    // A new presentation works, so the broken-off one left A free to present.
    EXPECT_TRUE(completed);

    // One pushed and gone before its push ends leaves the stack; the
    // navigation controller can go after its children.
    auto navigation = std::make_unique<UINavigationController>(nullptr);
    auto root = std::make_unique<Screen>(log, "root");
    navigation->PushViewController(root.get(), false);
    // Takes C away first, since a controller that is already presenting refuses a second
    // presentation.
    a.DismissViewController(false);
    Run(0);
    a.PresentViewController(navigation.get(), false);
    Run(0);
    auto pushed = std::make_unique<Screen>(log, "pushed");
    navigation->PushViewController(pushed.get(), true);
    log.clear();
    pushed.reset();
    Run(1);
    // The root's disappearance is finished although the screen that covered it is gone, and the
    // stack drops the dead entry without a pop.
    EXPECT_EQ(log, (std::vector<std::string> {"root:did-disappear"}));
    EXPECT_EQ(navigation->ViewControllers(), (std::vector<UIViewController*> {root.get()}));
    root.reset();
    EXPECT_TRUE(navigation->ViewControllers().empty());
    EXPECT_TRUE(navigation->ChildViewControllers().empty());
}

TEST_F(ControllersTest, NavigationPushesPopsAndShowsOnlyItsTop)
{
    std::vector<std::string> log;
    UIWindow window(UIScreen::MainScreen()->bounds);
    Screen base(log, "base"), first(log, "first"), second(log, "second"), third(log, "third");
    window.SetRootViewController(&base);
    UINavigationController navigation(&first);
    base.PresentViewController(&navigation, false);
    Run(0);
    EXPECT_EQ(first.view->Superview(), navigation.view);
    EXPECT_EQ(first.NavigationController(), &navigation);
    navigation.PushViewController(&second, false);
    // Pushed while no time has passed since the previous push, and both must still end up on the
    // stack in order.
    navigation.PushViewController(&third, true);
    Run(1);
    EXPECT_EQ(navigation.ViewControllers(), (std::vector<UIViewController*> {&first, &second, &third}));
    // Covered screens stay on the stack, but their views leave the hierarchy once the push has
    // ended.
    EXPECT_EQ(navigation.view->Subviews(), (std::vector<UIView*> {third.view}));
    log.clear();
    // The removed controllers come back from bottom to top. The second one gets no calls because
    // the third already covered it.
    EXPECT_EQ(navigation.PopToRootViewController(false), (std::vector<UIViewController*> {&second, &third}));
    Run(0);
    EXPECT_EQ(log, (std::vector<std::string> {"third:will-disappear", "first:will-appear", "third:did-disappear",
                                              "first:did-appear"}));
    // The last controller cannot be popped: the answer is null and the stack stays as it is.
    EXPECT_EQ(navigation.PopViewController(false), nullptr);
    EXPECT_EQ(third.ParentViewController(), nullptr);
    // A child's dismissal goes through its navigation controller.
    log.clear();
    first.DismissViewController(false);
    Run(0);
    EXPECT_EQ(base.PresentedViewController(), nullptr);
    EXPECT_EQ(Without(log, "base:"), (std::vector<std::string> {"first:will-disappear", "first:did-disappear"}));
    navigation.NavigationItem().leftBarButtonItem = std::make_shared<UIBarButtonItem>();
    EXPECT_NE(navigation.NavigationItem().leftBarButtonItem, nullptr);
}

// The chain climbs button, panel, the controller's view, then steps to the controller itself and
// from there to the window.
TEST_F(ControllersTest, ResponderChainRunsFromViewsToTheirControllers)
{
    std::vector<std::string> log;
    UIWindow window(UIScreen::MainScreen()->bounds);
    Screen screen(log, "screen");
    window.SetRootViewController(&screen);
    UIView panel, button;
    screen.view->AddSubview(&panel);
    panel.AddSubview(&button);
    EXPECT_EQ(button.NextResponder(), &panel);
    EXPECT_EQ(panel.NextResponder(), screen.view);
    EXPECT_EQ(screen.view->NextResponder(), &screen);
    EXPECT_EQ(screen.NextResponder(), &window);
    // Just the view that a controller holds as its own answers with that controller. A view deeper
    // inside gets null, although its responder chain leads there.
    EXPECT_EQ(panel.ViewController(), nullptr);
    EXPECT_EQ(screen.view->ViewController(), &screen);
    EXPECT_EQ(screen.view->Frame(), window.bounds);
}

// The app hands its one root view from one orientation's controller to the
// next by setting `view`: whichever of a view and the controller it answers
// to goes first, the other forgets it.
TEST_F(ControllersTest, AViewHandedOnByItsControllersForgetsWhicheverGoesFirst)
{
    // Everything lives on the heap so that the test can pick the order of destruction.
    auto shared = std::make_unique<UIView>(UIScreen::MainScreen()->bounds);
    auto from = std::make_unique<UIViewController>();
    auto to = std::make_unique<UIViewController>();
    from->view = shared.get();
    EXPECT_EQ(from->View(), shared.get());
    EXPECT_EQ(shared->ViewController(), from.get());
    // Letting go of the view must break the link at both ends, not just in the controller.
    from->view = nullptr;
    EXPECT_EQ(shared->ViewController(), nullptr);
    to->view = shared.get();
    // Asked for it, the controller that holds the view now takes it over
    // while the earlier one lives on.
    to->View();
    EXPECT_EQ(shared->ViewController(), to.get());
    EXPECT_EQ(shared->NextResponder(), to.get());
    // The earlier controller's end must not clear the link that the view now has to its new one.
    from.reset();
    EXPECT_EQ(shared->ViewController(), to.get());
    shared.reset();
    // The view's end resets the pointer, so the controller is left with no dangling address and
    // counts as not loaded.
    EXPECT_EQ(to->view, nullptr);
    EXPECT_FALSE(to->IsViewLoaded());
}

TEST_F(ControllersTest, BoundsFollowTheStatusBarFromEightOnAndRotationAsksTheTopController)
{
    struct Case
    {
        const char* version;
        CGSize landscape;
    };
    for (const Case& c : {Case {"7.1", {320, 568}}, Case {"8.0", {568, 320}}})
    {
        UseDevice(c.version, UIUserInterfaceIdiomPhone, 320, 568);
        UIApplication::Shared().SetStatusBarOrientation(3);
        // In orientation 3 the 320 by 568 screen keeps its portrait size on 7.1 and becomes 568 by
        // 320 on 8.0.
        EXPECT_EQ(UIScreen::MainScreen()->bounds.size(), c.landscape) << c.version;
        UIApplication::Shared().SetStatusBarOrientation(1);
        EXPECT_EQ(UIScreen::MainScreen()->bounds.size(), (CGSize {320, 568})) << c.version;
    }
    // The loop leaves the device on 8.0 in orientation 1, and the rotation below starts from
    // there.
    std::vector<std::string> log;
    UIWindow window(UIScreen::MainScreen()->bounds);
    Screen root(log, "root"), top(log, "top");
    window.SetRootViewController(&root);
    window.MakeKeyAndVisible();
    root.PresentViewController(&top, false);
    Run(0);
    log.clear();
    top.mask = 2;
    EXPECT_FALSE(UIApplication::Shared().RotateInterface(4));
    // The mask now admits orientation 4, so the refusal that follows comes from autorotates alone.
    top.mask = 24;
    top.autorotates = false;
    EXPECT_FALSE(UIApplication::Shared().RotateInterface(4));
    top.autorotates = true;
    EXPECT_TRUE(UIApplication::Shared().RotateInterface(4));
    // The calls go in three rounds, the presenter before the presented screen in each. The two
    // refused attempts left no entries.
    EXPECT_EQ(log, (std::vector<std::string> {"root:will-rotate 4", "top:will-rotate 4", "root:animate 4", "top:animate 4",
                                              "root:did-rotate from 1", "top:did-rotate from 1"}));
    // The window that filled the screen follows it, and so do the views in it.
    EXPECT_EQ(window.bounds.size(), (CGSize {568, 320}));
    EXPECT_EQ(top.view->Frame(), (CGRect {0, 0, 568, 320}));
    EXPECT_EQ(UIApplication::Shared().StatusBarFrame(), (CGRect {0, 0, 568, 20}));
    // Before 6.0 the older question decides.
    UseDevice("5.1", UIUserInterfaceIdiomPhone, 320, 480);
    top.mask = 2;
    top.autorotates = true;
    // For orientation 3 the older question tests 2 against 8 and answers no, although autorotates
    // is true.
    EXPECT_FALSE(UIApplication::Shared().RotateInterface(3));
    UIApplication::Shared().statusBarHidden = true;
    EXPECT_EQ(UIApplication::Shared().StatusBarFrame(), CGRect());
}

TEST_F(ControllersTest, TheDeviceReportsItsProfileAndReadsItsVersionAsANumber)
{
    struct Case
    {
        const char* version;
        float number;
    };
    // Reading stops where the number ends: "8.0.2" gives 8.0, and text with no leading digits
    // gives 0.
    for (const Case& c : {Case {"8.0.2", 8.0f}, Case {"7.1", 7.1f}, Case {"10", 10}, Case {"x", 0}})
    {
        UseDevice(c.version, UIUserInterfaceIdiomPad, 768, 1024);
        EXPECT_FLOAT_EQ(UIDevice::CurrentDevice().SystemVersionNumber(), c.number) << c.version;
    }
    EXPECT_EQ(UIDevice::CurrentDevice().UserInterfaceIdiom(), UIUserInterfaceIdiomPad);
    // An idiom of -1 makes a device that reports none, and the query then falls back to the phone.
    UseDevice("8.0", -1, 320, 568);
    EXPECT_FALSE(UIDevice::CurrentDevice().ReportsUserInterfaceIdiom());
    EXPECT_EQ(UIDevice::CurrentDevice().UserInterfaceIdiom(), UIUserInterfaceIdiomPhone);
    EXPECT_EQ(UIDevice::CurrentDevice().Model(), "iPhone7,2");
    EXPECT_TRUE(UIApplication::Shared().OpenURL("http://mail.example.com"));
    EXPECT_EQ(UIApplication::Shared().openedURLs, (std::vector<std::string> {"http://mail.example.com"}));
}
