/*
 * Runs the responder chain, the view tree with its geometry, and the windows that feed touches
 * into them. A touch enters through UIWindow::SendTouch, is hit-tested once when it begins, and
 * then goes to the view found, whose default handlers pass it up through NextResponder. The tree
 * is held by plain pointers in both directions, so views do not own their subviews or recognisers,
 * and the destructors clear the links that point back at them. The first responder, the live
 * touches, the window list and the key window are shared by the whole program and used here
 * without locks. Code that relinks a view reads its old window first, then changes the links, then
 * notifies.
 */
#include <algorithm>
#include <cmath>

#include "Platform/Native/UIKit/Gestures.h"
#include "Platform/Native/UIKit/Touches.h"
#include "Platform/Native/UIKit/UIKit.h"

// --- Responders ---

namespace
{
// Not owned; the destructor of UIResponder clears it, so it does not outlive the object it points
// to.
UIResponder* gFirstResponder = nullptr;

// Touches sent through UIWindow::SendTouch, from their start to their end.
struct LiveTouch
{
    UIWindow* window;
    int64_t finger;
    // Owned by the list entry: SendTouch deletes it when the touch ends, or the window's
    // destructor does if the window goes first.
    UITouch* touch;
};
// The vector is allocated once and never destroyed, so views and windows torn down during program
// exit can still walk it.
std::vector<LiveTouch>& LiveTouches()
{
    static std::vector<LiveTouch>* touches = new std::vector<LiveTouch>();
    return *touches;
}
}  // namespace

UIResponder::~UIResponder()
{
    if (gFirstResponder == this)
        gFirstResponder = nullptr;
}

UIResponder* UIResponder::FirstResponder()
{
    return gFirstResponder;
}

// Sets the pointer directly, without asking the old responder to resign or the new one whether it
// can take the role.
void UIResponder::SetFirstResponder(UIResponder* responder)
{
    gFirstResponder = responder;
}

bool UIResponder::IsFirstResponder() const
{
    return gFirstResponder == this;
}

// The new responder is asked first, so its refusal leaves the old one in place. The old one may
// then refuse to resign, and that too leaves the role where it was.
bool UIResponder::BecomeFirstResponder()
{
    if (gFirstResponder == this)
        return true;
    if (!CanBecomeFirstResponder())
        return false;
    if (gFirstResponder != nullptr && !gFirstResponder->ResignFirstResponder())
        return false;
    gFirstResponder = this;
    return true;
}

bool UIResponder::ResignFirstResponder()
{
    // Resigning without holding the role still succeeds and does not disturb the responder that
    // has it.
    if (gFirstResponder == this)
        gFirstResponder = nullptr;
    return true;
}

// The default for all four touch handlers is to hand the touch to the next responder. An override
// that does not call the base stops it there; a touch nobody handles is dropped at the end of the
// chain.
void UIResponder::TouchesBegan(const std::vector<UITouch*>& touches, const UIEvent& event)
{
    if (UIResponder* next = NextResponder())
        next->TouchesBegan(touches, event);
}

void UIResponder::TouchesMoved(const std::vector<UITouch*>& touches, const UIEvent& event)
{
    if (UIResponder* next = NextResponder())
        next->TouchesMoved(touches, event);
}

void UIResponder::TouchesEnded(const std::vector<UITouch*>& touches, const UIEvent& event)
{
    if (UIResponder* next = NextResponder())
        next->TouchesEnded(touches, event);
}

void UIResponder::TouchesCancelled(const std::vector<UITouch*>& touches, const UIEvent& event)
{
    if (UIResponder* next = NextResponder())
        next->TouchesCancelled(touches, event);
}

// --- Views ---

UIView::UIView(const CGRect& frame)
    : bounds {0, 0, frame.width, frame.height}, center {frame.x + frame.width / 2, frame.y + frame.height / 2}
{
}

UIView::~UIView()
{
    // A touch may outlast the view it began in. With its view cleared, later phases still update
    // the touch but are delivered to nobody.
    for (LiveTouch& live : LiveTouches())
    {
        if (live.touch->view == this)
            live.touch->view = nullptr;
    }
    if (m_Controller != nullptr)
    {
        if (m_Controller->view == this)
            m_Controller->view = nullptr;
        m_Controller->m_LinkedView = nullptr;
    }
    for (UIGestureRecognizer* recognizer : m_Recognizers)
        recognizer->m_View = nullptr;
    // Runs while the subviews are still linked, so leaving a window is reported down the whole
    // subtree and a first responder inside it is asked to resign. Only afterwards are the children
    // cut loose; they are not deleted.
    UIView::RemoveFromSuperview();
    for (UIView* child : m_Subviews)
        child->m_Superview = nullptr;
}

// Derived from bounds, center and transform rather than stored. Bounds of 100 by 50 centred on
// (60, 45) give {10, 20, 100, 50}; with a quarter turn the corners span 25 to each side and 50 up
// and down, giving {35, -5, 50, 100}.
CGRect UIView::Frame() const
{
    const float w = bounds.width, h = bounds.height;
    if (transform.IsIdentity())
        return {center.x - w / 2, center.y - h / 2, w, h};
    // The box around the transformed bounds.
    const CGPoint corners[4] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {-w / 2, h / 2}, {w / 2, h / 2}};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const CGPoint& corner : corners)
    {
        CGAffineTransform linear = transform;
        // The translation is dropped from the corners because the return below adds it once to the
        // box.
        linear.tx = linear.ty = 0;
        const CGPoint p = linear.Apply(corner);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {center.x + float(transform.tx) + x0, center.y + float(transform.ty) + y0, x1 - x0, y1 - y0};
}

// The bounds origin is kept, so a scrolled view stays scrolled. Under a transform just the center
// moves and the size stays, since the frame is then a box around the view and not its own size.
void UIView::SetFrame(const CGRect& frame)
{
    center = {frame.x + frame.width / 2, frame.y + frame.height / 2};
    if (transform.IsIdentity())
        SetBounds({bounds.x, bounds.y, frame.width, frame.height});
}

void UIView::SetBounds(const CGRect& newBounds)
{
    const CGSize oldSize = bounds.size();
    bounds = newBounds;
    // A change of origin alone needs neither layout nor autoresizing.
    if (oldSize == newBounds.size())
        return;
    SetNeedsLayout();
    if (autoresizesSubviews)
        Autoresize(oldSize, newBounds.size());
}

namespace
{
// Shares a change of length among the flexible parts of a line (margin,
// size, margin) in proportion to their lengths, or equally when they are
// all empty.
void Distribute(float delta, bool flex[3], float lengths[3])
{
    // For example, lengths 20, 60 and 40 with the last two flexible and a delta of 30 have a total
    // of 100, so the size grows by 18 to 78 and the far margin by 12 to 52.
    float total = 0;
    int count = 0;
    for (int i = 0; i < 3; ++i)
    {
        if (flex[i])
        {
            // A negative margin, from a child that overhangs its parent, counts as empty and so
            // takes no share while another flexible part has length.
            total += std::max(0.0f, lengths[i]);
            ++count;
        }
    }
    // With nothing flexible the near margin and the size stay as they are; this also keeps the
    // equal split from dividing by zero.
    if (count == 0)
        return;
    for (int i = 0; i < 3; ++i)
    {
        if (flex[i])
            lengths[i] += total > 0 ? delta * std::max(0.0f, lengths[i]) / total : delta / float(count);
    }
}
}  // namespace

// Works on a copy of the list, so the loop stays valid if resizing a child changes the subviews.
// Each child's new size goes through SetFrame and SetBounds, which carries the resizing on to its
// own subviews.
void UIView::Autoresize(CGSize oldSize, CGSize newSize)
{
    const std::vector<UIView*> children = m_Subviews;
    for (UIView* child : children)
    {
        const unsigned mask = child->autoresizingMask;
        if (mask == 0)
            continue;
        const CGRect f = child->Frame();
        bool flexX[3] = {(mask & UIViewAutoresizingFlexibleLeftMargin) != 0, (mask & UIViewAutoresizingFlexibleWidth) != 0,
                         (mask & UIViewAutoresizingFlexibleRightMargin) != 0};
        bool flexY[3] = {(mask & UIViewAutoresizingFlexibleTopMargin) != 0, (mask & UIViewAutoresizingFlexibleHeight) != 0,
                         (mask & UIViewAutoresizingFlexibleBottomMargin) != 0};
        // Near margin, size and far margin add up to the parent's old length. The far margin takes
        // its share of the change but is not written back, as the new frame implies it.
        float xs[3] = {f.x, f.width, oldSize.width - f.x - f.width};
        float ys[3] = {f.y, f.height, oldSize.height - f.y - f.height};
        Distribute(newSize.width - oldSize.width, flexX, xs);
        Distribute(newSize.height - oldSize.height, flexY, ys);
        child->SetFrame({xs[0], ys[0], xs[1], ys[1]});
    }
}

// Walks to the top of the tree on every call and caches nothing, so the answer changes as soon as
// a link does.
UIWindow* UIView::Window() const
{
    const UIView* top = this;
    while (top->m_Superview != nullptr)
        top = top->m_Superview;
    return const_cast<UIView*>(top)->AsWindow();
}

// A view counts as its own descendant; a null argument gives false.
bool UIView::IsDescendantOfView(const UIView* view) const
{
    for (const UIView* v = this; v != nullptr; v = v->m_Superview)
    {
        if (v == view)
            return true;
    }
    return false;
}

// Searches depth first, the view itself before its subviews and those from back to front, so the
// first match wins when tags repeat.
UIView* UIView::ViewWithTag(int wanted)
{
    if (tag == wanted)
        return this;
    for (UIView* child : m_Subviews)
    {
        if (UIView* found = child->ViewWithTag(wanted))
            return found;
    }
    return nullptr;
}

void UIView::AddSubview(UIView* view)
{
    InsertSubviewAtIndex(view, m_Subviews.size());
}

void UIView::InsertSubviewAtIndex(UIView* view, size_t index)
{
    // Refusing the view itself and its ancestors keeps the tree free of cycles, which would make
    // the walks up the superviews endless.
    if (view == nullptr || view == this || IsDescendantOfView(view))
        return;
    // Must be read before the links change, because MovedToWindow compares it with the window
    // found afterwards.
    UIWindow* oldWindow = view->Window();
    if (view->m_Superview == this)
    {
        m_Subviews.erase(std::find(m_Subviews.begin(), m_Subviews.end(), view));
    }
    else if (view->m_Superview != nullptr)
    {
        auto& siblings = view->m_Superview->m_Subviews;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), view), siblings.end());
    }
    view->m_Superview = this;
    // The index counts positions after the view has left its old place, and one past the end is
    // clamped to the front.
    m_Subviews.insert(m_Subviews.begin() + std::ptrdiff_t(std::min(index, m_Subviews.size())), view);
    view->SetNeedsLayout();
    view->DidMoveToSuperview();
    view->MovedToWindow(oldWindow);
}

void UIView::InsertSubviewBelow(UIView* view, UIView* sibling)
{
    auto found = std::find(m_Subviews.begin(), m_Subviews.end(), sibling);
    if (found == m_Subviews.end())
    {
        AddSubview(view);
        return;
    }
    size_t index = size_t(found - m_Subviews.begin());
    if (view != nullptr && view->m_Superview == this)
    {
        // Taking the view out first shifts later siblings down by one. In [A, B, C], moving A
        // below C finds index 2, lowers it to 1, and gives [B, A, C].
        const size_t current = size_t(std::find(m_Subviews.begin(), m_Subviews.end(), view) - m_Subviews.begin());
        if (current < index)
            --index;
    }
    InsertSubviewAtIndex(view, index);
}

void UIView::InsertSubviewAbove(UIView* view, UIView* sibling)
{
    auto found = std::find(m_Subviews.begin(), m_Subviews.end(), sibling);
    if (found == m_Subviews.end())
    {
        AddSubview(view);
        return;
    }
    size_t index = size_t(found - m_Subviews.begin()) + 1;
    if (view != nullptr && view->m_Superview == this)
    {
        // The same shift as for inserting below: in [A, B, C], moving A above B starts at index 2,
        // is lowered to 1, and gives [B, A, C].
        const size_t current = size_t(std::find(m_Subviews.begin(), m_Subviews.end(), view) - m_Subviews.begin());
        if (current < index)
            --index;
    }
    InsertSubviewAtIndex(view, index);
}

// Tells a subtree that its window changed, parents before children. A move within the same window
// stops here, and a first responder that ends up in no window is asked to resign before
// DidMoveToWindow runs.
void UIView::MovedToWindow(UIWindow* oldWindow)
{
    UIWindow* window = Window();
    if (window == oldWindow)
        return;
    if (window == nullptr && IsFirstResponder())
        ResignFirstResponder();
    DidMoveToWindow();
    const std::vector<UIView*> children = m_Subviews;
    for (UIView* child : children)
        child->MovedToWindow(oldWindow);
}

void UIView::RemoveFromSuperview()
{
    if (m_Superview == nullptr)
        return;
    UIWindow* oldWindow = Window();
    auto& siblings = m_Superview->m_Subviews;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // Both directions of the link are cut before any notification, so the handlers see the view
    // already detached. The view itself is not deleted.
    m_Superview = nullptr;
    DidMoveToSuperview();
    MovedToWindow(oldWindow);
}

// The end of the list is the front, which HitTest tries first. Reordering sends no notification
// and asks for no layout.
void UIView::BringSubviewToFront(UIView* view)
{
    auto it = std::find(m_Subviews.begin(), m_Subviews.end(), view);
    if (it == m_Subviews.end())
        return;
    m_Subviews.erase(it);
    m_Subviews.push_back(view);
}

void UIView::SendSubviewToBack(UIView* view)
{
    auto it = std::find(m_Subviews.begin(), m_Subviews.end(), view);
    if (it == m_Subviews.end())
        return;
    m_Subviews.erase(it);
    m_Subviews.insert(m_Subviews.begin(), view);
}

void UIView::ExchangeSubviewAtIndex(size_t first, size_t second)
{
    if (first < m_Subviews.size() && second < m_Subviews.size())
        std::swap(m_Subviews[first], m_Subviews[second]);
}

void UIView::LayoutIfNeeded()
{
    if (m_NeedsLayout)
    {
        // Cleared before the call, so a flag set again while LayoutSubviews runs survives for the
        // next pass.
        m_NeedsLayout = false;
        LayoutSubviews();
    }
    // Copied after the view's own layout, so subviews added by it are laid out in this pass too.
    const std::vector<UIView*> children = m_Subviews;
    for (UIView* child : children)
        child->LayoutIfNeeded();
}

void UIView::SizeToFit()
{
    const CGSize size = SizeThatFits(bounds.size());
    const CGRect frame = Frame();
    SetFrame({frame.x, frame.y, size.width, size.height});
}

// Measures the point from the middle of the bounds, transforms it, and places it around center.
// With bounds {0, 100, 200, 100}, center (150, 80) and no transform, (10, 120) becomes (-90, -30)
// and then (60, 50).
CGPoint UIView::ToSuperview(const CGPoint& p) const
{
    const CGPoint local {p.x - bounds.x - bounds.width / 2, p.y - bounds.y - bounds.height / 2};
    const CGPoint turned = transform.Apply(local);
    return {center.x + turned.x, center.y + turned.y};
}

// Undoes ToSuperview step by step in reverse order, so a change to one must be matched in the
// other.
CGPoint UIView::FromSuperview(const CGPoint& p) const
{
    const CGPoint turned = transform.Inverted().Apply({p.x - center.x, p.y - center.y});
    return {turned.x + bounds.x + bounds.width / 2, turned.y + bounds.y + bounds.height / 2};
}

// Applies the top view's own center and transform as well, so a window's position is part of the
// result.
CGPoint UIView::ToScreen(const CGPoint& p) const
{
    CGPoint q = p;
    for (const UIView* v = this; v != nullptr; v = v->m_Superview)
        q = v->ToSuperview(q);
    return q;
}

CGPoint UIView::FromScreen(const CGPoint& p) const
{
    // The way down must start at the top view, while the links lead upwards, so the chain is
    // collected first and walked backwards.
    std::vector<const UIView*> chain;
    for (const UIView* v = this; v != nullptr; v = v->m_Superview)
        chain.push_back(v);
    CGPoint q = p;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        q = (*it)->FromSuperview(q);
    return q;
}

// Goes through screen coordinates, so the two views need not share a superview or a window. A null
// target means this view's window, or the screen if it has none.
CGPoint UIView::ConvertPoint(const CGPoint& point, const UIView* toView) const
{
    const CGPoint screen = ToScreen(point);
    const UIView* target = toView != nullptr ? toView : Window();
    return target != nullptr ? target->FromScreen(screen) : screen;
}

CGPoint UIView::ConvertPointFromView(const CGPoint& point, const UIView* fromView) const
{
    const UIView* source = fromView != nullptr ? fromView : Window();
    const CGPoint screen = source != nullptr ? source->ToScreen(point) : point;
    return FromScreen(screen);
}

namespace
{
// Starting from the first corner makes the box right for negative coordinates too.
CGRect BoxOf(const CGPoint (&corners)[4])
{
    float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
    for (const CGPoint& c : corners)
    {
        x0 = std::min(x0, c.x);
        y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

// All four corners are converted because a rotation can make any of them the outermost. The result
// is the upright box around them, so converting a rectangle there and back through a rotation can
// enlarge it.
CGRect UIView::ConvertRect(const CGRect& r, const UIView* toView) const
{
    const CGPoint corners[4] = {ConvertPoint({r.x, r.y}, toView), ConvertPoint({r.MaxX(), r.y}, toView),
                                ConvertPoint({r.x, r.MaxY()}, toView), ConvertPoint({r.MaxX(), r.MaxY()}, toView)};
    return BoxOf(corners);
}

CGRect UIView::ConvertRectFromView(const CGRect& r, const UIView* fromView) const
{
    const CGPoint corners[4] = {ConvertPointFromView({r.x, r.y}, fromView), ConvertPointFromView({r.MaxX(), r.y}, fromView),
                                ConvertPointFromView({r.x, r.MaxY()}, fromView),
                                ConvertPointFromView({r.MaxX(), r.MaxY()}, fromView)};
    return BoxOf(corners);
}

bool UIView::PointInside(const CGPoint& point, const UIEvent*) const
{
    return bounds.Contains(point);
}

// Takes the point in this view's own coordinates and tries the subviews from front to back. The
// PointInside test comes first, so a subview is not hit where it sticks out of its parent, unless
// PointInside is overridden.
UIView* UIView::HitTest(const CGPoint& point, const UIEvent* event)
{
    if (IsHidden() || !userInteractionEnabled || alpha < 0.01f || !PointInside(point, event))
        return nullptr;
    const std::vector<UIView*> children = m_Subviews;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        if (UIView* hit = (*it)->HitTest((*it)->FromSuperview(point), event))
            return hit;
    }
    return this;
}

bool UIView::EndEditing(bool force)
{
    UIResponder* responder = UIResponder::FirstResponder();
    // A first responder that is not a view, or none at all, gives null here, and there is then
    // nothing to end.
    auto* view = dynamic_cast<UIView*>(responder);
    if (view == nullptr || !view->IsDescendantOfView(this))
        return true;
    const bool resigned = view->ResignFirstResponder();
    // Force is a second step, taken just when the view refuses to resign; the answer is then true
    // regardless.
    if (!resigned && force)
        view->EndEditingForced();
    return resigned || force;
}

void UIView::AddGestureRecognizer(UIGestureRecognizer* recognizer)
{
    if (recognizer == nullptr || recognizer->m_View == this)
        return;
    // A recogniser belongs to one view at a time, so adding it elsewhere takes it from the old
    // view first.
    if (recognizer->m_View != nullptr)
        recognizer->m_View->RemoveGestureRecognizer(recognizer);
    recognizer->m_View = this;
    m_Recognizers.push_back(recognizer);
}

void UIView::RemoveGestureRecognizer(UIGestureRecognizer* recognizer)
{
    auto found = std::find(m_Recognizers.begin(), m_Recognizers.end(), recognizer);
    if (found == m_Recognizers.end())
        return;
    m_Recognizers.erase(found);
    recognizer->m_View = nullptr;
}

UIViewController* UIView::ViewController() const
{
    // The controller's view can be reassigned, so the back link counts only while the controller
    // still points at this view.
    return m_Controller != nullptr && m_Controller->view == this ? m_Controller : nullptr;
}

UIResponder* UIView::NextResponder() const
{
    // A controller sits between its view and what comes after it, so it sees touches its view
    // passes on.
    if (UIViewController* controller = ViewController())
        return controller;
    return m_Superview;
}

// --- Windows ---

namespace
{
UIWindow* gKeyWindow = nullptr;
// Counts windows being shown, giving each a larger number than those shown before it.
uint64_t gShownCount = 0;

std::vector<UIWindow*>& WindowList()
{
    static std::vector<UIWindow*>* windows = new std::vector<UIWindow*>();
    return *windows;
}

void PostKeyChange(const char* name, UIWindow* window)
{
    NotificationCenter::DefaultCenter().Post(name, window);
}


}  // namespace

UIWindow* UIWindow::FrontVisibleWindow(const UIWindow* except)
{
    UIWindow* best = nullptr;
    for (UIWindow* window : WindowList())
    {
        if (window == except || !window->IsVisible())
            continue;
        // The higher level wins, and among equals the window shown last. A level 1 window shown
        // first beats two at level 0; without it, of two at level 0 shown third and fifth, the
        // fifth is chosen.
        if (best == nullptr || window->windowLevel > best->windowLevel ||
            (window->windowLevel == best->windowLevel && window->m_Shown > best->m_Shown))
            best = window;
    }
    return best;
}

UIWindow::UIWindow(const CGRect& frame) : UIView(frame)
{
    // Named explicitly to skip the window's own SetHidden, which would post notifications and
    // could hand on the key role during construction.
    UIView::SetHidden(true);
    WindowList().push_back(this);
}

UIWindow::~UIWindow()
{
    // A destroyed key window leaves no key window; no notification is posted and no other window
    // takes over.
    if (gKeyWindow == this)
        gKeyWindow = nullptr;
    auto& windows = WindowList();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    auto& touches = LiveTouches();
    for (auto it = touches.begin(); it != touches.end();)
    {
        if (it->window == this)
        {
            delete it->touch;
            it = touches.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

const std::vector<UIWindow*>& UIWindow::Windows()
{
    return WindowList();
}

UIWindow* UIWindow::KeyWindow()
{
    return gKeyWindow;
}

void UIWindow::MakeKeyWindow()
{
    if (gKeyWindow == this)
        return;
    if (UIWindow* old = gKeyWindow)
    {
        // Cleared before posting, so observers of the resignation find no key window rather than
        // the old one.
        gKeyWindow = nullptr;
        PostKeyChange(UIWindowDidResignKeyNotification, old);
    }
    gKeyWindow = this;
    PostKeyChange(UIWindowDidBecomeKeyNotification, this);
}

void UIWindow::MakeKeyAndVisible()
{
    SetHidden(false);
    MakeKeyWindow();
}

void UIWindow::ResignKeyWindow()
{
    if (gKeyWindow != this)
        return;
    gKeyWindow = nullptr;
    PostKeyChange(UIWindowDidResignKeyNotification, this);
}

void UIWindow::SetHidden(bool hidden)
{
    // Showing a window that is already visible does nothing, so it does not renew its place among
    // windows of the same level.
    if (hidden == IsHidden())
        return;
    UIView::SetHidden(hidden);
    if (!hidden)
    {
        m_Shown = ++gShownCount;
        NotificationCenter::DefaultCenter().Post(UIWindowDidBecomeVisibleNotification, this);
        return;
    }
    NotificationCenter::DefaultCenter().Post(UIWindowDidBecomeHiddenNotification, this);
    // A hidden window gives the key role to the front-most visible one.
    if (gKeyWindow == this || gKeyWindow == nullptr)
    {
        // If this window held the key role, MakeKeyWindow posts its resignation before the
        // successor's notification. Without a successor, ResignKeyWindow posts it, or does nothing
        // if there was no key window.
        if (UIWindow* next = FrontVisibleWindow(this))
            next->MakeKeyWindow();
        else
            ResignKeyWindow();
    }
}

void UIWindow::SetRootViewController(UIViewController* controller)
{
    if (controller == m_Root)
        return;
    UIViewController* old = m_Root;
    // The transitions are nested: both controllers hear the beginning before the new view is
    // added, and the end after it, the old one first each time.
    if (old != nullptr)
        old->BeginAppearanceTransition(false, false);
    m_Root = controller;
    if (controller != nullptr)
    {
        // Read before View(), which may load the view. A view loaded here is fitted to the window
        // and made to follow its size; one that existed keeps its frame and mask.
        const bool loads = controller->view == nullptr;
        UIView* view = controller->View();
        if (loads && view != nullptr)
        {
            view->SetFrame(bounds);
            view->autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
        }
        controller->BeginAppearanceTransition(true, false);
        if (view != nullptr && view->Superview() != this)
            AddSubview(view);
    }
    if (old != nullptr)
        old->EndAppearanceTransition();
    if (controller != nullptr)
        controller->EndAppearanceTransition();
}

void UIWindow::SendTouch(int64_t finger, int phase, CGPoint point, double time)
{
    auto& touches = LiveTouches();
    auto found = std::find_if(touches.begin(), touches.end(),
                              [&](const LiveTouch& t) { return t.window == this && t.finger == finger; });
    if (phase == UITouchPhaseBegan)
    {
        if (found != touches.end())
            return;
        // The view is chosen once, so later phases go to it even after the finger has left its
        // bounds. A touch that hits nothing is not recorded, and its later phases are ignored.
        UIView* hit = HitTest(point, nullptr);
        if (hit == nullptr)
            return;
        auto* touch = new UITouch;
        touch->identity = uint64_t(finger) + 1;
        touch->view = hit;
        touch->window = this;
        touch->timestamp = time;
        touch->location = touch->previousLocation = point;
        touch->startLocation = point;
        touches.push_back({this, finger, touch});
        // Adding to the vector may move its storage, so the iterator is taken anew.
        found = touches.end() - 1;
    }
    if (found == touches.end())
        return;
    // Copied out because a handler may start or end other touches and so move the list's storage.
    LiveTouch live = *found;
    UITouch* touch = live.touch;
    touch->previousLocation = touch->location;
    touch->location = point;
    touch->timestamp = time;
    touch->phase = phase;
    const bool ends = phase == UITouchPhaseEnded || phase == UITouchPhaseCancelled;
    // Taken off the list before any handler runs, so a handler that destroys the window does not
    // delete the touch a second time.
    if (ends)
        touches.erase(found);
    UIView* view = touch->view;
    // A recogniser's action may free the view (a tap beside a panel closes
    // it); the view then hears nothing more of the touch.
    const std::weak_ptr<bool> viewAlive = view != nullptr ? view->Liveness() : std::weak_ptr<bool>();
    // A tap recogniser on the way up sees the touch end first; a tap it
    // recognises cancels the touch in the view.
    bool recognised = false;
    if (phase == UITouchPhaseEnded)
    {
        // Asks the recognisers of the view, then of each superview, until one accepts. Both loops
        // stop at once on success, as the action may have freed the view being visited.
        for (UIView* v = view; v != nullptr; v = v->Superview())
        {
            for (UIGestureRecognizer* recognizer : std::vector<UIGestureRecognizer*>(v->GestureRecognizers()))
            {
                if (recognizer->TouchEnded(*touch))
                {
                    recognised = true;
                    break;
                }
            }
            if (recognised)
                break;
        }
    }
    const std::vector<UITouch*> set {touch};
    UIEvent event;
    event.allTouches = set;
    if (view != nullptr && !viewAlive.expired())
    {
        // After a recognised tap the view that got TouchesBegan gets TouchesCancelled instead of
        // TouchesEnded, so it can drop its pressed state without acting.
        if (recognised)
            view->TouchesCancelled(set, event);
        else if (phase == UITouchPhaseBegan)
            view->TouchesBegan(set, event);
        else if (phase == UITouchPhaseMoved)
            view->TouchesMoved(set, event);
        else if (phase == UITouchPhaseEnded)
            view->TouchesEnded(set, event);
        else
            view->TouchesCancelled(set, event);
    }
    // The touch lives until its last handler returns, so handlers must not keep the pointer beyond
    // that.
    if (ends)
        delete touch;
}
