/*
 * Carries a widget object under a touch and drops it into a container or back where it came from.
 * A press records the touch that owns the gesture; a drag start or an elapsed hold leads through
 * StartDragging to OnDragDropStart, which lifts the item to the drag root, makes it untouchable
 * and asks its grid or table for a new layout. Release, drag end and disabling meet in
 * StopDragging, where mDragging lets just one of them drop the item. In clone mode a copy takes
 * over the touch and is destroyed on drop.
 */
#include "vask/widgets/interaction/UIDragDropItem.h"

#include <algorithm>
#include <cmath>

#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Physics2D.h"
#include "LudraEngine/Screen.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/YieldInstructions.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIButtonColor.h"
#include "vask/widgets/interaction/UIDragScrollView.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UITable.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/tween/SpringPosition.h"
#include "vask/widgets/tween/UITweens.h"

namespace vask::widgets
{
using LudraEngine::Transform;
using LudraEngine::Vector2;
using LudraEngine::Vector3;

namespace
{
template <class T>
T* Above(Transform* t)
{
    return t != nullptr ? WexoTools::FindInParents<T>(t) : nullptr;
}

void SetLocalZ(Transform* t, float z)
{
    Vector3 pos = t->get_localPosition();
    pos.z = z;
    t->set_localPosition(pos);
}

// A drag step is at most the screen's size: a larger one comes from
// broken input, and would throw the item out of sight.
Vector2 Bounded(Vector2 delta)
{
    const float w = static_cast<float>(LudraEngine::Screen::get_width());
    const float h = static_cast<float>(LudraEngine::Screen::get_height());
    // Finiteness is tested before clamping because clamp passes NaN through. On a 320-pixel-wide
    // screen an x of 500 becomes 320, while an infinite x becomes 0, not 320.
    return Vector2(std::clamp(std::isfinite(delta.x) ? delta.x : 0.0f, -w, w),
                   std::clamp(std::isfinite(delta.y) ? delta.y : 0.0f, -h, h));
}
}  // namespace

UIDragDropItem::Items* UIDragDropItem::Dragged()
{
    if (draggedItems == nullptr)
        draggedItems = Kelto::New<Items>();
    return draggedItems;
}

void UIDragDropItem::Ctor()
{
    KeltoBehaviour::Ctor();
    pressAndHoldDelay = 1.0f;
    interactable = true;
}

void UIDragDropItem::Awake()
{
    mTrans = get_transform();
    mCollider = GetComponent<LudraEngine::Collider>();
    mCollider2D = GetComponent<LudraEngine::Collider2D>();
}

void UIDragDropItem::OnDisable()
{
    if (mDragging)
        StopDragging(UICamera::get_hoveredObject());
}

void UIDragDropItem::Start()
{
    mButton = GetComponent<UIButton>();
    mDragScrollView = GetComponent<UIDragScrollView>();
}

bool UIDragDropItem::OwnTouch()
{
    // The null test matters: with no touch held and none current, the two pointers would compare
    // equal.
    return interactable && get_enabled() && mTouch != nullptr && UICamera::currentTouch.Get() == mTouch.Get();
}

void UIDragDropItem::OnPress(bool isPressed)
{
    if (!interactable || UICamera::currentTouchID == -2 || UICamera::currentTouchID == -3)
        return;
    if (isPressed)
    {
        // A second finger landing on a held item must not replace the owning touch or restart the
        // hold.
        if (mPressed)
            return;
        mTouch = UICamera::currentTouch.Get();
        mDragStartTime = RealTime::get_time() + pressAndHoldDelay;
        mPressed = true;
    }
    else if (mPressed && mTouch.Get() == UICamera::currentTouch.Get())
    {
        mPressed = false;
        // A drag the hold started ends with the release when the touch never
        // moved far enough for the camera to send a drag end; it would stay
        // carried and untouchable otherwise.
        if (mDragging)
            StopDragging(UICamera::get_hoveredObject());
        // Cleared after the drop, so a drag end arriving later from this touch fails OwnTouch.
        mTouch = nullptr;
    }
}

void UIDragDropItem::Update()
{
    if (restriction == Restriction::PressAndHold && mPressed && !mDragging && mDragStartTime < RealTime::get_time())
        StartDragging();
}

void UIDragDropItem::OnDragStart()
{
    if (!OwnTouch() || restriction == Restriction::PressAndHold)
        return;
    const Vector2 delta = mTouch->totalDelta;
    // Compares the whole movement since the press: (30, 10) is refused here, while an exact
    // diagonal such as (20, 20) passes both restrictions.
    if (restriction == Restriction::Vertical && std::fabs(delta.x) > std::fabs(delta.y))
        return;
    if (restriction == Restriction::Horizontal && std::fabs(delta.x) < std::fabs(delta.y))
        return;
    StartDragging();
}

void UIDragDropItem::StartDragging()
{
    if (!interactable || mDragging)
        return;
    if (cloneOnDrag)
        CloneAndCarry();
    else
    {
        mDragging = true;
        OnDragDropStart();
    }
}

void UIDragDropItem::CloneAndCarry()
{
    // The original's mDragging stays false in clone mode, so without this Update would make
    // another copy each frame once the hold had elapsed.
    mPressed = false;
    GameObject* clone = WexoTools::AddChild(mTrans->get_parent()->get_gameObject(), get_gameObject());
    Transform* ct = clone->get_transform();
    ct->set_localPosition(mTrans->get_localPosition());
    ct->set_localRotation(mTrans->get_localRotation());
    ct->set_localScale(mTrans->get_localScale());
    if (auto* color = clone->GetComponent<UIButtonColor>(); color != nullptr)
        if (auto* own = GetComponent<UIButtonColor>(); own != nullptr)
            color->set_defaultColor(own->get_defaultColor());
    // The touch now carries the copy: the rest of the gesture goes to it.
    if (mTouch != nullptr && Same(mTouch->pressed.Get(), get_gameObject()))
    {
        mTouch->current = clone;
        mTouch->pressed = clone;
        mTouch->dragged = clone;
        mTouch->last = clone;
    }
    UIDragDropItem* item = Kelto::NotNull(clone->GetComponent<UIDragDropItem>());
    // The copy received no press of its own, so its gesture state is set by hand. Calling its
    // StartDragging instead would clone again, as the copy is in clone mode too.
    item->mTouch = mTouch.Get();
    item->mPressed = true;
    item->mDragging = true;
    // Run early because OnDragDropStart already needs the button and scroll view found here.
    item->Start();
    item->OnDragDropStart();
    // A hold starts its drag from Update, where no touch need be current; handlers of the two
    // messages below may read it.
    if (UICamera::currentTouch == nullptr)
        UICamera::currentTouch = mTouch.Get();
    mTouch = nullptr;
    // The real release now goes to the copy, so the original is told here that press and hover are
    // over. Its own OnPress ignores this, mPressed being false already.
    UICamera::Notify(get_gameObject(), UICamera::NameOf(UICamera::Message::OnPress), Kelto::Box(false));
    UICamera::Notify(get_gameObject(), UICamera::NameOf(UICamera::Message::OnHover), Kelto::Box(false));
}

void UIDragDropItem::OnDrag(Vector2 delta)
{
    // A swipe refused by the restriction still sends drag events, hence the mDragging test.
    if (!OwnTouch() || !mDragging)
        return;
    float scale = 1.0f;
    if (mRoot != nullptr)
        scale = mRoot->get_pixelSizeAdjustment();
    else if (!mWarnedNoRoot)
    {
        mWarnedNoRoot = true;
        LudraEngine::Debug::LogWarning(Kelto::Str("A dragged item without an interface root above moves by the raw "
                                                  "drag"),
                                       this);
    }
    // The bound applies in pixels, before scaling: at two units a pixel, a 10-pixel step moves the
    // item 20 units.
    OnDragDropMove(Bounded(delta) * scale);
}

void UIDragDropItem::OnDragEnd()
{
    if (OwnTouch())
        StopDragging(UICamera::get_hoveredObject());
}

void UIDragDropItem::StopDragging(GameObject* go)
{
    if (!mDragging)
        return;
    // Cleared before the release handler runs, so an OnDisable reached from inside it does not
    // drop the item twice.
    mDragging = false;
    OnDragDropRelease(go);
}

void UIDragDropItem::SetTouchable(bool touchable)
{
    // The button goes first because its switch turns its collider and also shows the disabled
    // state. While carried, the item must not be hit itself, or it would hide the surface below
    // it.
    if (mButton != nullptr)
        mButton->set_isEnabled(touchable);
    else if (mCollider != nullptr)
        mCollider->set_enabled(touchable);
    else if (mCollider2D != nullptr)
        mCollider2D->set_enabled(touchable);
}

void UIDragDropItem::FindLayout()
{
    mGrid = Above<UIGrid>(mParent);
    mTable = Above<UITable>(mParent);
}

void UIDragDropItem::RequestLayout()
{
    if (mTable != nullptr)
        mTable->set_repositionNow(true);
    if (mGrid != nullptr)
        mGrid->set_repositionNow(true);
}

void UIDragDropItem::OnDragDropStart()
{
    // Dragged() creates the list on first use, so the direct access on the next line is valid. The
    // test keeps an item from being listed twice, since Remove takes out one entry.
    if (!Dragged()->Contains(this))
        draggedItems->Add(this);
    if (mDragScrollView != nullptr)
        mDragScrollView->set_enabled(false);
    SetTouchable(false);
    // Parent, root and layout are read before the move to the drag root; afterwards the search
    // would start from the wrong place and the way back would be lost.
    mParent = mTrans->get_parent();
    mRoot = Above<UIRoot>(mParent);
    FindLayout();
    if (UIDragDropRoot::root != nullptr)
        mTrans->set_parent(UIDragDropRoot::root);
    SetLocalZ(mTrans, 0);
    // A running tween or spring would keep writing the position against the drag. Neither is
    // switched on again after the drop.
    if (auto* tp = GetComponent<TweenPosition>(); tp != nullptr)
        tp->set_enabled(false);
    if (auto* sp = GetComponent<SpringPosition>(); sp != nullptr)
        sp->set_enabled(false);
    WexoTools::MarkParentAsChanged(get_gameObject());
    RequestLayout();
}

void UIDragDropItem::OnDragDropMove(Vector2 delta)
{
    mTrans->set_localPosition(mTrans->get_localPosition() + Vector3(delta.x, delta.y, 0));
}

void UIDragDropItem::OnDragDropRelease(GameObject* surface)
{
    if (cloneOnDrag)
    {
        // A carried copy is over once dropped: it leaves the list of carried
        // items with its object.
        Dragged()->Remove(this);
        WexoTools::Destroy(get_gameObject());
        return;
    }
    SetTouchable(true);
    // The surface may be null or already destroyed; both count as a drop on nothing and lead back
    // to mParent.
    UIDragDropContainer* container = Alive(surface) ? WexoTools::FindInParents<UIDragDropContainer>(surface) : nullptr;
    if (container != nullptr)
    {
        mTrans->set_parent(container->reparentTarget != nullptr ? container->reparentTarget.Get()
                                                                  : container->get_transform());
        SetLocalZ(mTrans, 0);
    }
    else
        mTrans->set_parent(mParent);
    mParent = mTrans->get_parent();
    // Searched again from the new parent, so the layout request below reaches the grid or table
    // that gained the item.
    FindLayout();
    if (mDragScrollView != nullptr)
        StartCoroutine(EnableDragScrollView().Get());
    WexoTools::MarkParentAsChanged(get_gameObject());
    RequestLayout();
    OnDragDropEnd();
}

void UIDragDropItem::OnDragDropEnd()
{
    Dragged()->Remove(this);
}

Kelto::Enumerator UIDragDropItem::EnableDragScrollView()
{
    // The scroll view stays off until the frame ends, so the gesture that dropped the item does
    // not also scroll it.
    co_yield Kelto::New<LudraEngine::WaitForEndOfFrame>();
    if (mDragScrollView != nullptr)
        mDragScrollView->set_enabled(true);
}

void UIDragDropContainer::Start()
{
    if (reparentTarget == nullptr)
        reparentTarget = get_transform();
}

void UIDragDropRoot::OnEnable()
{
    root = get_transform();
}

void UIDragDropRoot::OnDisable()
{
    // With two roots, enabling B after A makes B current; disabling A afterwards must leave B in
    // place.
    if (root.Get() == get_transform())
        root = nullptr;
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UIDragDropItem)
KELTO_DEFINE(vask::widgets::UIDragDropContainer)
KELTO_DEFINE(vask::widgets::UIDragDropRoot)
namespace vask::widgets
{
KELTO_DEFINE_ENUM(UIDragDropItem::Restriction, ::Kelto::kGameAssembly, "vask.widgets", "UIDragDropItem/Restriction")
}
