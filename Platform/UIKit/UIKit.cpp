#include "Platform/UIKit/UIKit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

// --- Geometry ---

CGAffineTransform CGAffineTransform::Rotation(double radians)
{
    CGAffineTransform t;
    t.a = std::cos(radians);
    t.b = std::sin(radians);
    t.c = -std::sin(radians);
    t.d = std::cos(radians);
    return t;
}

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
    text += slash != nullptr ? slash + 1 : (source != nullptr ? source : "?");
    text += ": ";
    text += message;
    throw PlatformAssertionFailure(text);
}

// --- Notifications ---

// The process-wide objects here are never destroyed: they are used until the
// process ends, after the engine's memory manager (which serves operator
// new) has been taken down.
NotificationCenter& NotificationCenter::DefaultCenter()
{
    static NotificationCenter* center = new NotificationCenter();
    return *center;
}

int NotificationCenter::AddObserver(const std::string& name, std::function<void(const Notification&)> observer)
{
    m_Entries.push_back({m_NextToken, name, std::move(observer)});
    return m_NextToken++;
}

void NotificationCenter::RemoveObserver(int token)
{
    m_Entries.erase(std::remove_if(m_Entries.begin(), m_Entries.end(), [token](const Entry& e) { return e.token == token; }),
                    m_Entries.end());
}

void NotificationCenter::Post(const std::string& name, const void* object, const NotificationInfo& userInfo)
{
    Notification notification {name, object, userInfo};
    // Observers added or removed by an observer take effect from the next post.
    const std::vector<Entry> entries = m_Entries;
    for (const Entry& entry : entries)
    {
        const bool stillThere = std::any_of(m_Entries.begin(), m_Entries.end(),
                                            [&](const Entry& e) { return e.token == entry.token; });
        if (entry.name == name && stillThere)
            entry.observer(notification);
    }
}

// --- The main queue ---

MainQueue& MainQueue::Get()
{
    static MainQueue* queue = new MainQueue();
    return *queue;
}

void MainQueue::DispatchAsync(std::function<void()> block)
{
    m_Blocks.push_back(std::move(block));
}

void MainQueue::PerformAfterDelay(std::function<void()> block, double seconds)
{
    m_Delayed.push_back({m_Now + (seconds > 0 ? seconds : 0), std::move(block)});
}

int MainQueue::RunTurn(double now)
{
    m_Now = now;
    std::vector<std::function<void()>> blocks;
    blocks.swap(m_Blocks);
    std::vector<std::function<void()>> due;
    for (auto it = m_Delayed.begin(); it != m_Delayed.end();)
    {
        if (it->due <= now)
        {
            due.push_back(std::move(it->block));
            it = m_Delayed.erase(it);
        }
        else
        {
            ++it;
        }
    }
    for (auto& block : due)
        block();
    for (auto& block : blocks)
        block();
    return int(blocks.size() + due.size());
}

void MainQueue::Clear()
{
    m_Blocks.clear();
    m_Delayed.clear();
    m_Now = 0;
}

// --- The display link ---

namespace
{
std::vector<DisplayLink*>& Links()
{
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
    if (!m_InRunLoop)
        Links().push_back(this);
    m_InRunLoop = true;
}

void DisplayLink::Refresh()
{
    if (m_Paused)
        return;
    if (++m_Counter < m_FrameInterval)
        return;
    m_Counter = 0;
    m_Action();
}

void DisplayLink::RefreshAll()
{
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
    RemoveFromSuperview();
    for (UIView* child : m_Subviews)
        child->m_Superview = nullptr;
}

void UIView::SetBounds(const CGRect& newBounds)
{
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
        m_NeedsLayout = false;
        LayoutSubviews();
    }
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
