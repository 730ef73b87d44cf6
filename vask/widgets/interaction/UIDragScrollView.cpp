/*
 * Passes an item's input to its scroll view and centres the view on one of its children.
 * UIDragScrollView keeps track of which view it belongs to and forwards press, drag, scroll and
 * pan. UICenterOnChild hooks itself into the view's and its scroll bars' drag-finished callbacks,
 * picks a child in Recenter and starts a spring on the panel in CenterOn. UICenterOnClick goes
 * through that component when a parent has one, and otherwise moves the panel itself.
 */
#include "vask/widgets/interaction/UIDragScrollView.h"

#include <cmath>
#include <limits>

#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Quaternion.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UIWrapContent.h"
#include "vask/widgets/render/UIPanel.h"

namespace vask::widgets
{
using LudraEngine::GameObject;
using LudraEngine::Transform;
using LudraEngine::Vector3;

void UIDragScrollView::OnEnable()
{
    mTrans = get_transform();
    // A view set in the older field is moved over once, unless scrollView is already set.
    if (scrollView == nullptr && draggablePanel != nullptr)
    {
        scrollView = draggablePanel;
        draggablePanel = nullptr;
    }
    // Before Start has run the search is left to Start, so it is not done twice.
    if (mStarted && (mAutoFind || mScroll == nullptr))
        FindScrollView();
}

void UIDragScrollView::Start()
{
    mStarted = true;
    FindScrollView();
}

// A view found in the parents is followed when the item moves under another.
void UIDragScrollView::FindScrollView()
{
    UIScrollView* found = WexoTools::FindInParents<UIScrollView>(get_gameObject());
    // A view that was assigned and differs from the one in the parents is kept, as long as
    // mAutoFind is off.
    if (scrollView == nullptr || (mAutoFind && !Same(found, scrollView.Get())))
    {
        scrollView = found;
        mAutoFind = true;
    }
    else if (Same(scrollView.Get(), found))
        mAutoFind = true;
    // Remembers the view as set here, so that OnPress can notice when other code has assigned a
    // different one.
    mScroll = scrollView;
}

bool UIDragScrollView::Forwards()
{
    return scrollView != nullptr && WexoTools::GetActive(this);
}

void UIDragScrollView::OnPress(bool pressed)
{
    // If the search set view A and other code then assigned B, the two fields differ. B is
    // accepted and mAutoFind goes off, so the release below does not replace it with a parent's
    // view.
    if (mAutoFind && !Same(mScroll.Get(), scrollView.Get()))
    {
        mScroll = scrollView;
        mAutoFind = false;
    }
    if (!Forwards())
        return;
    scrollView->Press(pressed);
    // The item may have been moved under another view during the drag. The search comes after the
    // release has been passed on, so the view that got the press also gets its end.
    if (!pressed && mAutoFind)
    {
        scrollView = WexoTools::FindInParents<UIScrollView>(get_gameObject());
        mScroll = scrollView;
    }
}

void UIDragScrollView::OnDrag(LudraEngine::Vector2)
{
    if (Forwards())
        scrollView->Drag();
}

void UIDragScrollView::OnScroll(float delta)
{
    if (Forwards())
        scrollView->Scroll(delta);
}

void UIDragScrollView::OnPan(LudraEngine::Vector2 delta)
{
    if (Forwards())
        scrollView->OnPan(delta);
}

void UICenterOnChild::Ctor()
{
    KeltoBehaviour::Ctor();
    springStrength = 8.0f;
}

void UICenterOnChild::OnEnable()
{
    if (mScrollView != nullptr)
    {
        mScrollView->centerOnChild = this;
        Recenter();
    }
}

void UICenterOnChild::OnDisable()
{
    if (mScrollView != nullptr)
        mScrollView->centerOnChild = nullptr;
}

void UICenterOnChild::OnValidate()
{
    // Recenter compares the drag with both the positive and the negative threshold, and takes 0 as
    // paging switched off.
    nextPageThreshold = std::fabs(nextPageThreshold);
}

// Finds the view and hooks into it, and returns whether there is one. The early return matters:
// combining the callbacks again would run OnDragFinished twice for one drag. Handlers that were
// already attached are kept. Without a view the component warns and disables itself.
bool UICenterOnChild::Link()
{
    if (mScrollView != nullptr)
        return true;
    mScrollView = WexoTools::FindInParents<UIScrollView>(get_gameObject());
    if (mScrollView == nullptr)
    {
        LudraEngine::Debug::LogWarning(
            System::String::Concat(System::String::Concat(WexoTools::GetTypeName<UICenterOnChild>(),
                                                          Kelto::Str(" needs a ")),
                                   System::String::Concat(WexoTools::GetTypeName<UIScrollView>(),
                                                          Kelto::Str(" on one of its parents; it is disabled"))),
            this);
        set_enabled(false);
        return false;
    }
    // Made once and kept for the life of the link.
    mScrollView->centerOnChild = this;
    using Done = UIScrollView::OnDragNotification;
    mScrollView->onDragFinished =
        Done::Combine(mScrollView->onDragFinished, Done::Bind<&UICenterOnChild::OnDragFinished>(this));
    using BarDone = UIProgressBar::OnDragFinished;
    UIProgressBar* bars[2] = {mScrollView->horizontalScrollBar, mScrollView->verticalScrollBar};
    for (UIProgressBar* bar : bars)
        if (bar != nullptr)
            bar->onDragFinished = BarDone::Combine(bar->onDragFinished, BarDone::Bind<&UICenterOnChild::OnDragFinished>(this));
    return true;
}

// The midpoint of two opposite corners: (0, 0) and (400, 200) give (200, 100). The view and its
// panel must be set.
Vector3 UICenterOnChild::PanelCenter()
{
    Kelto::Array<Vector3>* corners = mScrollView->get_panel()->get_worldCorners();
    return ((*corners)[2] + (*corners)[0]) * 0.5f;
}

void UICenterOnChild::Recenter()
{
    if (!Link() || mScrollView->get_panel() == nullptr)
        return;
    Transform* trans = get_transform();
    if (trans->get_childCount() == 0)
        return;
    const Vector3 panelCenter = PanelCenter();
    // Where the momentum would carry the window: the child nearest that wins.
    Vector3 velocity = mScrollView->get_currentMomentum() * mScrollView->momentumAmount;
    // Works on a local copy, so the view's own momentum is not damped by this look ahead.
    const Vector3 moveDelta = WexoMath::SpringDampen(velocity, 9.0f, 2.0f);
    // Subtracted because content that moves right brings what lies on the left into the window.
    const Vector3 picking = panelCenter - moveDelta * 0.01f;

    // With a grid the children come in the grid's order, otherwise in the transform's.
    UIGrid* grid = GetComponent<UIGrid>();
    System::Collections::Generic::List<Transform*>* list = grid != nullptr ? grid->GetChildList() : nullptr;
    const int32_t count = list != nullptr ? list->get_Count() : trans->get_childCount();
    auto candidate = [&](int32_t i) { return list != nullptr ? list->get_Item(i) : trans->GetChild(i); };
    float best = std::numeric_limits<float>::max();
    Transform* closest = nullptr;
    int32_t index = 0;
    int32_t activeIndex = 0;
    for (int32_t i = 0, active = 0; i < count; ++i)
    {
        Transform* t = candidate(i);
        if (!t->get_gameObject()->get_activeInHierarchy())
            continue;
        const float d = (t->get_position() - picking).get_sqrMagnitude();
        // Squared distances are enough for comparing, and on a tie the earlier child stays.
        if (d < best)
        {
            best = d;
            closest = t;
            index = i;
            activeIndex = active;
        }
        ++active;
    }

    UICamera::MouseOrTouch* touch = UICamera::currentTouch;
    // Paging applies when the drag ended nearest to the child that is already centred. If it got
    // as far as another child, that one is taken as it is. With a threshold of 50, a horizontal
    // drag of 30 falls back to the centred child, while one of 80 turns the page.
    if (nextPageThreshold > 0.0f && touch != nullptr && closest != nullptr && Alive(mCenteredObject) &&
        Same(mCenteredObject->get_transform(), candidate(index)))
    {
        const Vector3 total = trans->get_rotation() * Vector3(touch->totalDelta.x, touch->totalDelta.y, 0);
        float delta = 0;
        switch (mScrollView->movement)
        {
        case UIScrollView::Movement::Horizontal: delta = total.x; break;
        case UIScrollView::Movement::Vertical: delta = total.y; break;
        default: delta = total.get_magnitude(); break;
        }
        // A drag towards the end pages back, one towards the start forwards;
        // a recycling list wraps past its ends.
        const bool wraps = GetComponent<UIWrapContent>() != nullptr;
        if (delta > nextPageThreshold)
            closest = candidate(activeIndex > 0 ? activeIndex - 1 : (wraps ? count - 1 : 0));
        else if (delta < -nextPageThreshold)
            closest = candidate(activeIndex < count - 1 ? activeIndex + 1 : (wraps ? 0 : count - 1));
    }
    // When no child is active, closest is null, and CenterOn then clears the centred object.
    CenterOn(closest, panelCenter);
}

void UICenterOnChild::CenterOn(Transform* target)
{
    if (mScrollView != nullptr && mScrollView->get_panel() != nullptr)
        CenterOn(target, PanelCenter());
}

// Starts the spring that brings the target to panelCenter and reports the new centred object. A
// null target or a missing panel clears it, and onCenter is still called, with null.
void UICenterOnChild::CenterOn(Transform* target, Vector3 panelCenter)
{
    UIPanel* panel = mScrollView != nullptr ? mScrollView->get_panel() : nullptr;
    if (target != nullptr && panel != nullptr)
    {
        Transform* pt = panel->get_cachedTransform();
        mCenteredObject = target->get_gameObject();
        // Both points are taken into the panel's space, and the panel moves against their
        // difference. With the target at x 300, the centre at 100 and the panel at -50, the offset
        // is 200 and the panel goes to -250. An axis the view cannot move along gets 0 and stays
        // put.
        Vector3 offset = pt->InverseTransformPoint(target->get_position()) - pt->InverseTransformPoint(panelCenter);
        if (!mScrollView->get_canMoveHorizontally())
            offset.x = 0;
        if (!mScrollView->get_canMoveVertically())
            offset.y = 0;
        offset.z = 0;
        SpringPanel::Begin(panel->get_cachedGameObject(), pt->get_localPosition() - offset, springStrength)->onFinished =
            onFinished;
    }
    else
        mCenteredObject = nullptr;
    // Called as the spring starts; onFinished is the one handed to the spring.
    if (onCenter != nullptr)
        onCenter->Invoke(mCenteredObject);
}

void UICenterOnClick::OnClick()
{
    UICenterOnChild* center = WexoTools::FindInParents<UICenterOnChild>(get_gameObject());
    UIPanel* panel = WexoTools::FindInParents<UIPanel>(get_gameObject());
    // A centring component on a parent decides alone: when it is disabled the click does nothing,
    // and the panel is not moved by the code below either.
    if (center != nullptr)
    {
        if (center->get_enabled())
            center->CenterOn(get_transform());
        return;
    }
    if (panel == nullptr || panel->get_clipping() == UIDrawCall::Clipping::None)
        return;
    // The spring needs the view's axes: a clipping panel without a view has none.
    UIScrollView* sv = panel->GetComponent<UIScrollView>();
    if (sv == nullptr)
    {
        // Warns once for each component, not at each click.
        if (!mWarned)
            LudraEngine::Debug::LogWarning(Kelto::Str("A click centres only inside a scroll view; the panel has none"),
                                           this);
        mWarned = true;
        return;
    }
    Transform* pt = panel->get_cachedTransform();
    // Here offset is the panel's new local position, not a difference, so a locked axis takes the
    // panel's present coordinate instead of 0. For an item at (120, -300) in a view that moves
    // vertically, with the panel at x 10, the panel goes to (10, 300).
    Vector3 offset = -pt->InverseTransformPoint(get_transform()->get_position());
    if (!sv->get_canMoveHorizontally())
        offset.x = pt->get_localPosition().x;
    if (!sv->get_canMoveVertically())
        offset.y = pt->get_localPosition().y;
    SpringPanel::Begin(panel->get_cachedGameObject(), offset, 6.0f);
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UIDragScrollView)
KELTO_DEFINE(vask::widgets::UICenterOnChild)
KELTO_DEFINE(vask::widgets::UICenterOnClick)
