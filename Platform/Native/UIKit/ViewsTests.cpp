/*
 * Exercises the UIKit layer from the caller's side: geometry between nested views, autoresizing,
 * subview order, hit testing, the key window and touch delivery. Views and windows are owned by
 * the tests and joined by raw pointers through AddSubview, so a parent refers to its children
 * without owning them. The touch tests push phases into a window with SendTouch, using one number
 * per touch and points in window coordinates, then read back what the hit view, its recognisers or
 * its control actions saw. State shared across windows, such as the notification centre's
 * observers, is put back by the test that changed it.
 */
#include <memory>
#include <string>
#include <vector>

#include "Platform/Native/UIKit/Controls.h"
#include "Platform/Native/UIKit/Gestures.h"
#include "Platform/Native/UIKit/Touches.h"
#include "Tests/Platform/Native/UIKit/UIKitTestSupport.h"

namespace
{
using ViewsTest = UIKitTest;

// The list runs from back to front: index 0 is drawn behind the others and the last entry is the
// front view.
std::vector<UIView*> Order(const UIView& parent)
{
    return parent.Subviews();
}

// Overrides all four touch callbacks without calling the base, so the log holds exactly what was
// delivered and in what order. Only the first touch of each delivery is noted.
struct TouchLog : UIView
{
    using UIView::UIView;
    std::vector<std::string> log;
    void TouchesBegan(const std::vector<UITouch*>& t, const UIEvent&) override { Note("began", *t[0]); }
    void TouchesMoved(const std::vector<UITouch*>& t, const UIEvent&) override { Note("moved", *t[0]); }
    void TouchesEnded(const std::vector<UITouch*>& t, const UIEvent&) override { Note("ended", *t[0]); }
    void TouchesCancelled(const std::vector<UITouch*>& t, const UIEvent&) override { Note("cancelled", *t[0]); }
    void Note(const char* what, const UITouch& touch)
    {
        // The position is taken in this view's own coordinates, and the int casts below cut
        // fractions towards zero to keep the expected texts simple.
        const CGPoint p = touch.LocationInView(this);
        log.push_back(std::string(what) + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    }
};
}  // namespace

TEST_F(ViewsTest, FrameCentreAndBoundsStayInStepAndConvertThroughOriginsAndTransforms)
{
    UIView root(CGRect {0, 0, 320, 568});
    UIView panel(CGRect {15, 174, 290, 220});
    UIView field(CGRect {10, 45, 270, 40});
    root.AddSubview(&panel);
    panel.AddSubview(&field);
    // The centre lies in the parent's coordinates: 15 + 290 / 2 = 160 and 174 + 220 / 2 = 284.
    EXPECT_EQ(panel.center, (CGPoint {160, 284}));
    // Each parent's origin is added on the way up: x is 10 + 15 = 25 and y is 45 + 174 = 219.
    EXPECT_EQ(field.ConvertRect(field.bounds, &root), (CGRect {25, 219, 270, 40}));
    EXPECT_EQ(root.ConvertPointFromView({0, 0}, &field), (CGPoint {25, 219}));
    // A bounds origin (a scrolled view) moves what it holds.
    panel.SetBounds({0, 30, 290, 220});
    // The bounds origin is subtracted on the way up, so y is 45 - 30 + 174 = 189.
    EXPECT_EQ(field.ConvertPoint({0, 0}, &root), (CGPoint {25, 189}));
    // A half turn about the centre.
    panel.SetBounds({0, 0, 290, 220});
    panel.transform = CGAffineTransform::Rotation(3.14159265358979);
    // Without the turn the corner sits at (25, 219). Turned by half about the centre (160, 284) it
    // lands at (320 - 25, 568 - 219) = (295, 349), which the sums below spell out. The comparison
    // is approximate because pi is rounded.
    const CGPoint turned = field.ConvertPoint({0, 0}, &root);
    EXPECT_NEAR(turned.x, 15 + 290 - 10, 1e-3);
    EXPECT_NEAR(turned.y, 174 + 220 - 45, 1e-3);
    // A half turn maps the rectangle onto itself, so the frame keeps its left edge and width
    // although the transform is no longer the identity.
    const CGRect box = panel.Frame();
    EXPECT_NEAR(box.x, 15, 1e-3);
    EXPECT_NEAR(box.width, 290, 1e-3);
}

TEST_F(ViewsTest, SubviewsFollowTheirAutoresizingMasks)
{
    UIView parent(CGRect {0, 0, 320, 480});
    UIView fill(CGRect {0, 0, 320, 480});
    UIView widthOnly(CGRect {10, 20, 300, 40});
    UIView rightPinned(CGRect {250, 0, 70, 30});
    UIView fixed(CGRect {5, 5, 10, 10});
    fill.autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    widthOnly.autoresizingMask = UIViewAutoresizingFlexibleWidth;
    rightPinned.autoresizingMask = UIViewAutoresizingFlexibleLeftMargin;
    for (UIView* v : {&fill, &widthOnly, &rightPinned, &fixed})
        parent.AddSubview(v);
    // The parent gains 160 in width and loses 160 in height. The flexible part takes the whole
    // difference: widthOnly grows from 300 to 460, while rightPinned moves from x 250 to 410 and
    // keeps its right edge on the parent's. A view without a mask stays as it was.
    parent.SetFrame({0, 0, 480, 320});
    EXPECT_EQ(fill.Frame(), (CGRect {0, 0, 480, 320}));
    EXPECT_EQ(widthOnly.Frame(), (CGRect {10, 20, 460, 40}));
    EXPECT_EQ(rightPinned.Frame(), (CGRect {410, 0, 70, 30}));
    EXPECT_EQ(fixed.Frame(), (CGRect {5, 5, 10, 10}));
}

TEST_F(ViewsTest, ZOrderMovesAndTagsFindViews)
{
    UIView parent, a, b, c, d;
    a.tag = 1;
    c.tag = 99;
    parent.AddSubview(&a);
    parent.AddSubview(&b);
    parent.AddSubview(&c);
    // The indices refer to the current order, so a, b, c becomes a, c, b.
    parent.ExchangeSubviewAtIndex(1, 2);
    EXPECT_EQ(Order(parent), (std::vector<UIView*> {&a, &c, &b}));
    parent.SendSubviewToBack(&b);
    parent.BringSubviewToFront(&a);
    EXPECT_EQ(Order(parent), (std::vector<UIView*> {&b, &c, &a}));
    parent.InsertSubviewBelow(&d, &c);
    // The view b is already a subview, so inserting it again moves it rather than listing it
    // twice: b, d, c, a becomes d, c, a, b.
    parent.InsertSubviewAbove(&b, &a);
    EXPECT_EQ(Order(parent), (std::vector<UIView*> {&d, &c, &a, &b}));
    EXPECT_EQ(parent.ViewWithTag(99), &c);
    EXPECT_EQ(parent.ViewWithTag(7), nullptr);
    // Moving a view to another parent takes it out of the first.
    a.AddSubview(&d);
    EXPECT_EQ(Order(parent), (std::vector<UIView*> {&c, &a, &b}));
    // A view cannot go inside itself.
    d.AddSubview(&parent);
    EXPECT_EQ(parent.Superview(), nullptr);
}

TEST_F(ViewsTest, HitTestingSkipsHiddenTransparentAndInertViews)
{
    UIWindow window(CGRect {0, 0, 320, 568});
    UIView back(CGRect {0, 0, 320, 568});
    UIView front(CGRect {100, 100, 50, 50});
    window.AddSubview(&back);
    back.AddSubview(&front);
    // A hidden window (every window until it is shown) takes no touch.
    EXPECT_EQ(window.HitTest({120, 120}, nullptr), nullptr);
    window.SetHidden(false);
    EXPECT_EQ(window.HitTest({120, 120}, nullptr), &front);
    // The right and bottom edges are outside.
    EXPECT_EQ(window.HitTest({150, 120}, nullptr), &back);
    front.alpha = 0;
    EXPECT_EQ(window.HitTest({120, 120}, nullptr), &back);
    // Alpha is restored first so that hiding alone accounts for the next result.
    front.alpha = 1;
    front.SetHidden(true);
    EXPECT_EQ(window.HitTest({120, 120}, nullptr), &back);
    front.SetHidden(false);
    // Switching off interaction removes the whole subtree: front is visible and enabled again, yet
    // the touch goes past it to the window.
    back.userInteractionEnabled = false;
    EXPECT_EQ(window.HitTest({120, 120}, nullptr), &window);
}

TEST_F(ViewsTest, WindowsPassTheKeyRoleToTheFrontVisibleWindowAndSayWhen)
{
    std::vector<std::string> log;
    UIWindow game(CGRect {0, 0, 320, 568});
    UIWindow sdk(CGRect {0, 0, 320, 568});
    sdk.windowLevel = UIWindowLevelNormal + 1;
    auto note = [&](const char* what) {
        // The text pointer is captured by value because it is a parameter of the outer lambda,
        // gone once that returns; log and game outlive the observers and are captured by
        // reference.
        return [&log, what, &game](const Notification& n) { log.push_back(std::string(what) + (n.object == &game ? " game" : " sdk")); };
    };
    // Both observers are added before any window becomes key, otherwise the first "key game" entry
    // would be missed.
    const int became = NotificationCenter::DefaultCenter().AddObserver(UIWindowDidBecomeKeyNotification, note("key"));
    const int resigned = NotificationCenter::DefaultCenter().AddObserver(UIWindowDidResignKeyNotification, note("resign"));
    EXPECT_FALSE(sdk.IsVisible());
    game.MakeKeyAndVisible();
    sdk.MakeKeyAndVisible();
    EXPECT_EQ(UIWindow::KeyWindow(), &sdk);
    // What the SDK does when it closes a screen: resign, then hide.
    sdk.ResignKeyWindow();
    sdk.SetHidden(true);
    EXPECT_EQ(UIWindow::KeyWindow(), &game);
    EXPECT_EQ(log, (std::vector<std::string> {"key game", "resign game", "key sdk", "resign sdk", "key game"}));
    // The handlers refer to locals of this test, so they must be gone before it returns.
    NotificationCenter::DefaultCenter().RemoveObserver(became);
    NotificationCenter::DefaultCenter().RemoveObserver(resigned);
    // A hidden window still counts among the windows.
    EXPECT_EQ(UIWindow::Windows().size(), 2u);
}

TEST_F(ViewsTest, TouchesGoToTheHitViewInItsCoordinatesAndTapsCancelThem)
{
    UIWindow window(CGRect {0, 0, 320, 568});
    TouchLog view(CGRect {100, 200, 100, 100});
    window.AddSubview(&view);
    window.MakeKeyAndVisible();
    window.SendTouch(1, UITouchPhaseBegan, {110, 210});
    window.SendTouch(1, UITouchPhaseMoved, {150, 230});
    // The touch stays with the view it began on, even outside its bounds: (300, 500) less the
    // origin (100, 200) gives 200,300.
    window.SendTouch(1, UITouchPhaseEnded, {300, 500});
    EXPECT_EQ(view.log, (std::vector<std::string> {"began 10,10", "moved 50,30", "ended 200,300"}));

    int taps = 0;
    UITapGestureRecognizer tap;
    tap.AddAction([&](UIGestureRecognizer*) { ++taps; });
    view.AddGestureRecognizer(&tap);
    view.log.clear();
    window.SendTouch(2, UITouchPhaseBegan, {120, 220});
    // A drift of 2 by 1 still counts as a tap, and the view then gets a cancel in place of the
    // end.
    window.SendTouch(2, UITouchPhaseEnded, {122, 221});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(view.log, (std::vector<std::string> {"began 20,20", "cancelled 22,21"}));
    // A touch that travelled is no tap.
    window.SendTouch(3, UITouchPhaseBegan, {120, 220});
    // This one travels 60 across, so the recogniser leaves it alone and the view sees a normal end
    // at 180 - 100 = 80.
    window.SendTouch(3, UITouchPhaseEnded, {180, 220});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(view.log.back(), "ended 80,20");
    tap.enabled = false;
    tap.SimulateTap();
    EXPECT_EQ(taps, 1);
}

TEST_F(ViewsTest, AHandlerThatFreesTheViewOfItsTouchEndsTheTouchThere)
{
    UIWindow window(CGRect {0, 0, 320, 568});
    window.MakeKeyAndVisible();
    int later = 0;
    // A tap on a backdrop closes it: the recogniser and its view go in its first action.
    auto backdrop = std::make_unique<TouchLog>(CGRect {0, 0, 320, 568});
    auto tap = std::make_unique<UITapGestureRecognizer>();
    tap->AddAction([&](UIGestureRecognizer*) {
        // The recogniser is destroyed while its own action runs, so the code that called it must
        // touch neither it nor the view afterwards. The second action, which would raise later,
        // must not run.
        tap.reset();
        backdrop.reset();
    });
    tap->AddAction([&](UIGestureRecognizer*) { ++later; });
    backdrop->AddGestureRecognizer(tap.get());
    window.AddSubview(backdrop.get());
    window.SendTouch(1, UITouchPhaseBegan, {10, 10});
    window.SendTouch(1, UITouchPhaseEnded, {10, 10});
    EXPECT_EQ(backdrop, nullptr);
    // A close button and a field freed by their own actions.
    auto close = std::make_unique<UIControl>(CGRect {10, 10, 40, 40});
    auto field = std::make_unique<UITextField>(CGRect {10, 100, 100, 30});
    for (UIControl* control : {close.get(), static_cast<UIControl*>(field.get())})
    {
        // The control pointer is copied because the loop variable changes on each pass, while the
        // owning pointers are captured by reference so that the action can empty them.
        control->AddAction([&, control](UIControl*) { control == close.get() ? close.reset() : field.reset(); },
                           UIControlEventTouchUpInside);
        control->AddAction([&](UIControl*) { ++later; }, UIControlEventTouchUpInside);
        window.AddSubview(control);
    }
    window.SendTouch(2, UITouchPhaseBegan, {20, 20});
    window.SendTouch(2, UITouchPhaseEnded, {20, 20});
    window.SendTouch(3, UITouchPhaseBegan, {20, 110});
    window.SendTouch(3, UITouchPhaseEnded, {20, 110});
    EXPECT_EQ(close, nullptr);
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(later, 0);
    // The freed field must not remain registered as first responder.
    EXPECT_EQ(UIResponder::FirstResponder(), nullptr);
}
