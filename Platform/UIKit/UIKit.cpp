/*
 * Holds the application's geometry, display links, screens, views and key window as plain
 * in-memory state. Refreshes come in through DisplayLink::RefreshAll, and screen changes go out
 * through the notification centre. Views form a tree of raw pointers in which AddSubview and
 * RemoveFromSuperview keep parent and child in step. SetNeedsLayout only marks a view;
 * LayoutIfNeeded later walks the tree from the top down and clears the marks.
 */
#include "Platform/UIKit/UIKit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

// --- Geometry (Geometry.h) ---

CGAffineTransform CGAffineTransform::Rotation(double radians)
{
    CGAffineTransform t;
    t.a = std::cos(radians);
    t.b = std::sin(radians);
    t.c = -std::sin(radians);
    t.d = std::cos(radians);
    return t;
}

// A transform with a zero determinant has no inverse and is returned unchanged. For a scale of 2
// with tx = 10 the determinant is 4, giving a scale of 0.5 and tx = -20 / 4 = -5, so 18 maps back
// to 4.
CGAffineTransform CGAffineTransform::Inverted() const
{
    const double determinant = a * d - b * c;
    if (determinant == 0)
        return *this;
    CGAffineTransform t;
    t.a = d / determinant;
    t.b = -b / determinant;
    t.c = -c / determinant;
    t.d = a / determinant;
    t.tx = (c * ty - d * tx) / determinant;
    t.ty = (b * tx - a * ty) / determinant;
    return t;
}

// The result applies this transform first and then o, so order matters: a move by 10 followed by a
// scale of 2 gives tx = 20, the reverse gives tx = 10.
CGAffineTransform CGAffineTransform::Concat(const CGAffineTransform& o) const
{
    CGAffineTransform t;
    t.a = a * o.a + b * o.c;
    t.b = a * o.b + b * o.d;
    t.c = c * o.a + d * o.c;
    t.d = c * o.b + d * o.d;
    t.tx = tx * o.a + ty * o.c + o.tx;
    t.ty = tx * o.b + ty * o.d + o.ty;
    return t;
}

// --- The assertion handler ---

void PlatformAssertionFailed(const char* source, const char* message)
{
    std::string text = "Assertion failure in ";
    const char* slash = source != nullptr ? std::strrchr(source, '/') : nullptr;
    // Keeps only the file name, so "a/b/View.cpp" becomes "View.cpp"; a null source is shown as
    // "?".
    text += slash != nullptr ? slash + 1 : (source != nullptr ? source : "?");
    text += ": ";
    text += message;
    throw PlatformAssertionFailure(text);
}

// --- The display link ---

namespace
{
std::vector<DisplayLink*>& Links()
{
    // Allocated once and not freed, so a link destroyed during program exit still finds the list.
    static std::vector<DisplayLink*>* links = new std::vector<DisplayLink*>();
    return *links;
}
}  // namespace

DisplayLink::DisplayLink(std::function<void()> action) : m_Action(std::move(action))
{
}

DisplayLink::~DisplayLink()
{
    auto& links = Links();
    links.erase(std::remove(links.begin(), links.end(), this), links.end());
}

void DisplayLink::SetFrameInterval(int interval)
{
    m_FrameInterval = interval < 1 ? 1 : interval;
}

void DisplayLink::AddToRunLoop()
{
    // A second call must not add the link again, or each refresh would count twice for it.
    if (!m_InRunLoop)
        Links().push_back(this);
    m_InRunLoop = true;
}

void DisplayLink::Refresh()
{
    if (m_Paused)
        return;
    // With an interval of 2 the first refresh raises the counter to 1 and returns, and the second
    // fires and resets it. Paused refreshes are not counted, so the counter resumes where it
    // stood.
    if (++m_Counter < m_FrameInterval)
        return;
    m_Counter = 0;
    m_Action();
}

void DisplayLink::RefreshAll()
{
    // Iterates over a copy, so an action may add a link without upsetting the loop; the new link
    // sees its first refresh next time.
    const std::vector<DisplayLink*> links = Links();
    for (DisplayLink* link : links)
        link->Refresh();
}

// --- Screens ---

namespace
{
UIScreen gMainScreen;
bool gAnimationsEnabled = true;
}  // namespace

UIScreen* UIScreen::MainScreen()
{
    return &gMainScreen;
}

namespace
{
std::vector<UIScreen*>& ScreenList()
{
    // The main screen is put in first and DisconnectScreen refuses to remove it, so it stays at
    // index 0.
    static std::vector<UIScreen*>* screens = new std::vector<UIScreen*> {&gMainScreen};
    return *screens;
}
}  // namespace

const std::vector<UIScreen*>& UIScreen::Screens()
{
    return ScreenList();
}

UIScreen* UIScreen::ConnectScreen(float width, float height, float scale)
{
    UIScreen* screen = new UIScreen();
    screen->bounds = {0, 0, width, height};
    screen->scale = scale;
    screen->nativeScale = scale;
    ScreenList().push_back(screen);
    // Posted once the screen is in the list, so observers that read Screens() find it there.
    NotificationCenter::DefaultCenter().Post(UIScreenDidConnectNotification, screen);
    return screen;
}

void UIScreen::DisconnectScreen(UIScreen* screen)
{
    std::vector<UIScreen*>& list = ScreenList();
    auto found = std::find(list.begin(), list.end(), screen);
    if (screen == nullptr || screen == &gMainScreen || found == list.end())
        return;
    list.erase(found);
    // Posted after the removal but before the delete: observers see the shortened list and can
    // still read the screen. The pointer is dead once this method returns.
    NotificationCenter::DefaultCenter().Post(UIScreenDidDisconnectNotification, screen);
    delete screen;
}

void UIScreen::SetMainScreen(float width, float height, float scale)
{
    gMainScreen.bounds = {0, 0, width, height};
    gMainScreen.scale = scale;
    gMainScreen.nativeScale = scale;
}

// --- Views ---

UIView::UIView(const CGRect& frame) : bounds {0, 0, frame.width, frame.height}
{
}

UIView::~UIView()
{
    // Clears the links in both directions, so neither the parent nor a child keeps a pointer to
    // this view.
    RemoveFromSuperview();
    for (UIView* child : m_Subviews)
        child->m_Superview = nullptr;
}

void UIView::SetBounds(const CGRect& newBounds)
{
    // A change of origin alone causes no layout and does not reach the children.
    const bool resized = newBounds.width != bounds.width || newBounds.height != bounds.height;
    bounds = newBounds;
    if (resized)
    {
        SetNeedsLayout();
        if (autoresizesSubviews)
        {
            for (UIView* child : m_Subviews)
            {
                if ((child->autoresizingMask & (kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight)) != 0)
                    child->SetBounds({0, 0, newBounds.width, newBounds.height});
            }
        }
    }
}

void UIView::AddSubview(UIView* view)
{
    if (view == nullptr || view == this)
        return;
    // Leaving the old parent first keeps a view under a single superview. Adding it again to the
    // same parent moves it to the end of the list.
    view->RemoveFromSuperview();
    view->m_Superview = this;
    m_Subviews.push_back(view);
    view->SetNeedsLayout();
}

void UIView::RemoveFromSuperview()
{
    if (m_Superview == nullptr)
        return;
    auto& siblings = m_Superview->m_Subviews;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_Superview = nullptr;
}

void UIView::BringSubviewToFront(UIView* view)
{
    auto it = std::find(m_Subviews.begin(), m_Subviews.end(), view);
    if (it == m_Subviews.end())
        return;
    m_Subviews.erase(it);
    m_Subviews.push_back(view);
}

void UIView::LayoutIfNeeded()
{
    if (m_NeedsLayout)
    {
        // Cleared before the call, so a request made inside LayoutSubviews survives for the next
        // pass.
        m_NeedsLayout = false;
        LayoutSubviews();
    }
    // Copied because a child's layout may change this list during the walk.
    const std::vector<UIView*> children = m_Subviews;
    for (UIView* child : children)
        child->LayoutIfNeeded();
}

namespace
{
UIWindow* gKeyWindow = nullptr;
}

void UIWindow::MakeKeyAndVisible()
{
    m_Visible = true;
    gKeyWindow = this;
}

UIWindow* UIWindow::KeyWindow()
{
    return gKeyWindow;
}

UIWindow::~UIWindow()
{
    // Another window may have become key since, and that one must stay.
    if (gKeyWindow == this)
        gKeyWindow = nullptr;
}

void UIWindow::SetRootViewController(UIViewController* controller)
{
    if (controller == m_Root)
        return;
    UIViewController* old = m_Root;
    if (old != nullptr)
        old->ViewWillDisappear(false);
    // Both "will" calls come before the "did" calls, and the old controller goes first in each
    // pair. RootViewController() already returns the new controller when its ViewWillAppear runs.
    m_Root = controller;
    if (controller != nullptr)
    {
        controller->ViewWillAppear(false);
        if (controller->view != nullptr && controller->view->Superview() != this)
            AddSubview(controller->view);
    }
    if (old != nullptr)
        old->ViewDidDisappear(false);
    if (controller != nullptr)
        controller->ViewDidAppear(false);
}

// --- The application ---

UIApplication& UIApplication::Shared()
{
    static UIApplication* application = new UIApplication();
    return *application;
}

void UIApplication::SetAnimationsEnabled(bool enabled)
{
    gAnimationsEnabled = enabled;
}

bool UIApplication::AreAnimationsEnabled()
{
    return gAnimationsEnabled;
}
