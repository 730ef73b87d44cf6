/*
 * Turns presses, drags and wheel turns into movement of a target, resizing of a widget or movement
 * of a camera. In UIDragObject, OnPress fixes the touch, the bounds and the drag plane, OnDrag
 * moves the target and builds up momentum, and LateUpdate spends that momentum once the touch is
 * released. UIDragResize takes a snapshot when a drag starts and works out later steps from it.
 * UIDraggableCamera follows the same press, drag and glide pattern but moves itself against the
 * drag, with its input handed on by UIDragCamera. Springs that pull back into bounds are switched
 * off when a new press begins.
 */
#include "vask/widgets/interaction/UIDragObject.h"

#include <algorithm>
#include <cmath>

#include "LudraEngine/Application.h"
#include "LudraEngine/Camera.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Quaternion.h"
#include "LudraEngine/Rect.h"
#include "LudraEngine/Screen.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/tween/SpringPosition.h"

namespace vask::widgets
{
using LudraEngine::Transform;
using LudraEngine::Vector2;
using LudraEngine::Vector3;

namespace
{
// Damping shrinks momentum without a clear end, so below this length LateUpdate treats it as
// standing still.
constexpr float kMomentumEnd = 0.0001f;

// The right and middle mouse buttons move nothing.
bool OtherButton()
{
    return UICamera::currentTouchID == -2 || UICamera::currentTouchID == -3;
}

// Switches a running spring off but leaves the component in place. Without this the spring would
// go on pulling against a finger or a glide. A null component or one without a spring is fine.
void DisableSpring(LudraEngine::Component* on)
{
    if (on == nullptr)
        return;
    if (SpringPosition* sp = on->GetComponent<SpringPosition>(); sp != nullptr)
        sp->set_enabled(false);
}
}  // namespace

void UIDragObject::Ctor()
{
    KeltoBehaviour::Ctor();
    dragEffect = DragEffect::MomentumAndSpring;
    momentumAmount = 35;
    scale = Vector3(1, 1, 0);
}

void UIDragObject::OnEnable()
{
    if (scrollWheelFactor != 0)
    {
        // The old factor is cleared once converted, so enabling again does not overwrite a
        // scrollMomentum set since then.
        scrollMomentum = scale * scrollWheelFactor;
        scrollWheelFactor = 0;
    }
    if (LudraEngine::Application::get_isPlaying() && contentRect == nullptr && target != nullptr)
        if (UIWidget* w = target->GetComponent<UIWidget>(); w != nullptr)
            contentRect = w;
    mTargetPos = target != nullptr ? target->get_position() : Vector3(0, 0, 0);
}

// The search starts at the parent, so a panel on the target itself is not taken. Without a panel
// the restriction is switched off, which gives the callers their rule: after this call,
// restrictWithinPanel implies that panelRegion is set.
void UIDragObject::FindPanel()
{
    panelRegion = target != nullptr ? UIPanel::Find(target->get_parent()) : nullptr;
    if (panelRegion == nullptr)
        restrictWithinPanel = false;
}

// Measures the content in the panel's space. The caller must make sure that panelRegion is set.
void UIDragObject::UpdateBounds()
{
    Transform* space = panelRegion->get_cachedTransform();
    if (contentRect != nullptr)
    {
        Kelto::Array<Vector3>* corners = contentRect->get_worldCorners();
        // The box starts as a point at the first corner; started at the origin, it would take in
        // the origin as well.
        mBounds = LudraEngine::Bounds(space->InverseTransformPoint((*corners)[0]), Vector3(0, 0, 0));
        for (int32_t i = 1; i < 4; ++i)
            mBounds.Encapsulate(space->InverseTransformPoint((*corners)[i]));
    }
    else
        mBounds = WexoMath::CalculateRelativeWidgetBounds(space, target);
}

void UIDragObject::OnPress(bool pressed)
{
    const float timeScale = LudraEngine::Time::get_timeScale();
    if (OtherButton() || (timeScale < 0.01f && timeScale != 0))
        return;
    if (!get_enabled() || !get_gameObject()->get_activeInHierarchy() || target == nullptr)
        return;
    if (pressed)
    {
        // While one touch holds the target, a second press is ignored and mTouchID stays with the
        // first.
        if (mPressed)
            return;
        mTouchID = UICamera::currentTouchID;
        mPressed = true;
        mStarted = false;
        // Comes before UpdateBounds, because it rounds the target's position and the bounds must
        // be measured where the target ends up.
        CancelMovement();
        if (restrictWithinPanel && panelRegion == nullptr)
            FindPanel();
        if (restrictWithinPanel)
            UpdateBounds();
        CancelSpring();
        // The drag plane is turned like the panel, or like the camera when there is no panel, and
        // passes through the touched point, so the target keeps its depth under the finger.
        const LudraEngine::Quaternion facing = panelRegion != nullptr
                                                   ? panelRegion->get_cachedTransform()->get_rotation()
                                                   : Kelto::NotNull(UICamera::currentCamera.Get())->get_transform()->get_rotation();
        mPlane = LudraEngine::Plane(facing * Vector3(0, 0, -1), UICamera::lastWorldPosition);
    }
    else if (mPressed && mTouchID == UICamera::currentTouchID)
    {
        mPressed = false;
        // With MomentumAndSpring the target may be dragged outside and is brought back here, on
        // release. The other effects are held inside by OnDrag, step by step.
        if (restrictWithinPanel && dragEffect == DragEffect::MomentumAndSpring && panelRegion != nullptr &&
            panelRegion->ConstrainTargetToBounds(target, mBounds, false))
            CancelMovement();
    }
}

void UIDragObject::OnDrag(Vector2 delta)
{
    (void)delta;
    if (!mPressed || mTouchID != UICamera::currentTouchID || !get_enabled() ||
        !get_gameObject()->get_activeInHierarchy() || target == nullptr)
        return;
    UICamera::MouseOrTouch* touch = Kelto::NotNull(UICamera::currentTouch.Get());
    touch->clickNotification = UICamera::ClickNotification::BasedOnDelta;
    const LudraEngine::Ray ray =
        Kelto::NotNull(UICamera::currentCamera.Get())->ScreenPointToRay(Vector3(touch->pos.x, touch->pos.y, 0));
    float dist = 0;
    // A miss leaves mLastPos alone, so the next hit carries the whole movement since the last one.
    if (!mPlane.Raycast(ray, dist))
        return;
    const Vector3 currentPos = ray.GetPoint(dist);
    Vector3 offset = currentPos - mLastPos;
    mLastPos = currentPos;
    // mLastPos may still hold a point from an earlier drag. The first event just replaces it;
    // using the difference would make the target jump.
    if (!mStarted)
    {
        mStarted = true;
        offset = Vector3(0, 0, 0);
    }
    // The scale applies along the target's own axes, so the offset is turned into its space and
    // back. With a scale of (1, 0, 0), a target rotated by 90 degrees slides along its own x axis,
    // which is vertical in the world.
    if (offset.x != 0 || offset.y != 0)
        offset = target->TransformDirection(Vector3::Scale(target->InverseTransformDirection(offset), scale));
    // With the default momentumAmount of 35, a step adds 0.35 * 0.67 = 0.2345 of its offset: 10
    // units add 2.345.
    if (dragEffect != DragEffect::None)
        mMomentum = Vector3::Lerp(mMomentum, mMomentum + offset * (0.01f * momentumAmount), 0.67f);
    const Vector3 before = target->get_localPosition();
    Move(offset);
    if (!restrictWithinPanel || panelRegion == nullptr)
        return;
    // The bounds are shifted by the movement really made, rounding included, instead of being
    // measured again at each step.
    mBounds.set_center(mBounds.get_center() + (target->get_localPosition() - before));
    if (dragEffect != DragEffect::MomentumAndSpring && panelRegion->ConstrainTargetToBounds(target, mBounds, true))
        CancelMovement();
}

void UIDragObject::Move(Vector3 worldDelta)
{
    if (panelRegion == nullptr)
    {
        target->set_position(target->get_position() + worldDelta);
        return;
    }
    // mTargetPos collects the movement unrounded, while the target is shown at whole local units.
    // Steps of 0.4 local units from 0 put it at 0, 1 and 1; adding them to the rounded position
    // would leave it at 0 for good.
    mTargetPos = mTargetPos + worldDelta;
    target->set_position(mTargetPos);
    Vector3 after = target->get_localPosition();
    after.x = std::round(after.x);
    after.y = std::round(after.y);
    target->set_localPosition(after);
    if (UIScrollView* view = panelRegion->GetComponent<UIScrollView>(); view != nullptr)
        view->UpdateScrollbars(true);
}

void UIDragObject::OnScroll(float delta)
{
    if (get_enabled() && get_gameObject()->get_activeInHierarchy())
        mScroll = mScroll - scrollMomentum * (delta * 0.05f);
}

void UIDragObject::LateUpdate()
{
    if (target == nullptr)
        return;
    const float dt = RealTime::get_deltaTime();
    // OnScroll stores the turn negated, so subtracting it speeds the target up in the turn's
    // direction. With scrollMomentum.y at 20, a delta of 1 makes mScroll.y -1 and adds 1 to the
    // momentum. The rest of mScroll fades over the following frames and keeps feeding it.
    mMomentum = mMomentum - mScroll;
    mScroll = WexoMath::SpringLerp(mScroll, Vector3(0, 0, 0), 20, dt);
    if (mMomentum.get_magnitude() < kMomentumEnd)
        return;
    if (mPressed)
    {
        // OnDrag moves the target during a press, so the step is thrown away and just the damping
        // counts. A finger that rests before letting go therefore leaves little momentum.
        WexoMath::SpringDampen(mMomentum, 9, dt);
        return;
    }
    // Needed even without the restriction, since Move rounds and updates scroll bars for a target
    // inside a panel.
    if (panelRegion == nullptr)
        FindPanel();
    Move(WexoMath::SpringDampen(mMomentum, 9, dt));
    if (restrictWithinPanel && panelRegion != nullptr)
    {
        // The glide has moved the target, so the bounds are measured again before the check. A
        // correction ends the glide; if none is needed, a leftover spring is switched off so that
        // it does not pull the target back.
        UpdateBounds();
        if (panelRegion->ConstrainTargetToBounds(target, mBounds, dragEffect == DragEffect::None))
            CancelMovement();
        else
            CancelSpring();
    }
    // Damps a second time in the frame, so a free glide fades faster than momentum does during a
    // press.
    WexoMath::SpringDampen(mMomentum, 9, dt);
    if (mMomentum.get_magnitude() < kMomentumEnd)
        CancelMovement();
}

void UIDragObject::CancelMovement()
{
    if (target != nullptr)
    {
        const Vector3 pos = target->get_localPosition();
        target->set_localPosition(Vector3(std::round(pos.x), std::round(pos.y), std::round(pos.z)));
    }
    // Read after the rounding, so that the next Move starts from where the target really is.
    mTargetPos = target != nullptr ? target->get_position() : Vector3(0, 0, 0);
    mMomentum = Vector3(0, 0, 0);
    mScroll = Vector3(0, 0, 0);
}

void UIDragObject::CancelSpring()
{
    DisableSpring(target.Get());
}

// --- Resizing.

void UIDragResize::Ctor()
{
    KeltoBehaviour::Ctor();
    pivot = Pivot::BottomRight;
    minWidth = 100;
    minHeight = 100;
    maxWidth = 100000;
    maxHeight = 100000;
}

// Records the pointer, position and size that OnDrag measures from. If the ray misses the widget's
// plane, mDragging stays unset and the drag does nothing.
void UIDragResize::OnDragStart()
{
    if (target == nullptr)
        return;
    Kelto::Array<Vector3>* corners = target->get_worldCorners();
    mPlane = LudraEngine::Plane((*corners)[0], (*corners)[1], (*corners)[3]);
    const LudraEngine::Ray ray = UICamera::get_currentRay();
    float dist = 0;
    if (!mPlane.Raycast(ray, dist))
        return;
    mRayPos = ray.GetPoint(dist);
    mLocalPos = target->get_cachedTransform()->get_localPosition();
    mWidth = target->get_width();
    mHeight = target->get_height();
    mDragging = true;
}

void UIDragResize::OnDrag(Vector2 delta)
{
    (void)delta;
    if (!mDragging || target == nullptr)
        return;
    const LudraEngine::Ray ray = UICamera::get_currentRay();
    float dist = 0;
    if (!mPlane.Raycast(ray, dist))
        return;
    Transform* t = target->get_cachedTransform();
    // Back to the starting state before measuring, so steps do not add up: a pointer that goes
    // past a size limit and returns finds the same size at the same place.
    t->set_localPosition(mLocalPos);
    target->set_width(mWidth);
    target->set_height(mHeight);
    // The widget is moved for a moment to turn the world movement into its parent's units, and the
    // inverse rotation then turns it to the widget's own axes. For a widget rotated by 90 degrees,
    // 10 units upwards become (10, 0) and change the width.
    t->set_position(t->get_position() + (ray.GetPoint(dist) - mRayPos));
    const Vector3 localDelta =
        LudraEngine::Quaternion::Inverse(t->get_localRotation()) * (t->get_localPosition() - mLocalPos);
    t->set_localPosition(mLocalPos);
    WexoMath::ResizeWidget(target, pivot, localDelta.x, localDelta.y, minWidth, minHeight, maxWidth, maxHeight);
    if (updateAnchors)
        target->BroadcastMessage(UICamera::NameOf(UICamera::Message::UpdateAnchors), nullptr,
                                 LudraEngine::SendMessageOptions::DontRequireReceiver);
}

// --- The draggable camera.

void UIDraggableCamera::Ctor()
{
    KeltoBehaviour::Ctor();
    scale = Vector2(1, 1);
    dragEffect = UIDragObject::DragEffect::MomentumAndSpring;
    smoothDragStart = true;
    momentumAmount = 35;
}

void UIDraggableCamera::Start()
{
    mCam = GetComponent<LudraEngine::Camera>();
    mTrans = get_transform();
    mRoot = WexoTools::FindInParents<UIRoot>(get_gameObject());
    if (rootForBounds == nullptr)
    {
        LudraEngine::Debug::LogError(
            System::String::Concat(WexoTools::GetHierarchy(get_gameObject()),
                                   Kelto::Str(" needs a root for bounds to be dragged; it is disabled")),
            this);
        // Update measures rootForBounds without checking it, so the component must not run without
        // one.
        set_enabled(false);
    }
}

// Returns how far the camera's view lies outside mBounds, to be subtracted from its position, or
// zero when there is nothing to limit it. It does not measure mBounds; Press and Update do that
// beforehand.
LudraEngine::Vector3 UIDraggableCamera::CalculateConstrainOffset()
{
    if (rootForBounds == nullptr || rootForBounds->get_childCount() == 0 || mCam == nullptr)
        return Vector3(0, 0, 0);
    const LudraEngine::Rect rect = mCam->get_rect();
    const float w = static_cast<float>(LudraEngine::Screen::get_width());
    const float h = static_cast<float>(LudraEngine::Screen::get_height());
    // The camera's rect is a fraction of the screen: an xMin of 0.5 on a width of 1920 gives pixel
    // 960.
    const Vector3 bottomLeft = mCam->ScreenToWorldPoint(Vector3(rect.get_xMin() * w, rect.get_yMin() * h, 0));
    const Vector3 topRight = mCam->ScreenToWorldPoint(Vector3(rect.get_xMax() * w, rect.get_yMax() * h, 0));
    const Vector3 min = mBounds.get_min();
    const Vector3 max = mBounds.get_max();
    const Vector2 offset = WexoMath::ConstrainRect(Vector2(min.x, min.y), Vector2(max.x, max.y),
                                                   Vector2(bottomLeft.x, bottomLeft.y), Vector2(topRight.x, topRight.y));
    return Vector3(offset.x, offset.y, 0);
}

// Returns whether the camera had to be corrected, which callers use to drop momentum or to keep
// the spring running.
bool UIDraggableCamera::ConstrainToBounds(bool immediate)
{
    if (mTrans == nullptr || rootForBounds == nullptr)
        return false;
    const Vector3 offset = CalculateConstrainOffset();
    if (offset.get_sqrMagnitude() <= 0)
        return false;
    if (immediate)
        mTrans->set_position(mTrans->get_position() - offset);
    else
    {
        SpringPosition* sp = SpringPosition::Begin(get_gameObject(), mTrans->get_position() - offset, 13);
        sp->ignoreTimeScale = true;
        // The target given to the spring is a world position, so it must run in world space.
        sp->worldSpace = true;
    }
    return true;
}

void UIDraggableCamera::StopSpring()
{
    DisableSpring(this);
}

void UIDraggableCamera::Press(bool isPressed)
{
    if (isPressed)
        mDragStarted = false;
    if (rootForBounds == nullptr)
        return;
    mPressed = isPressed;
    if (isPressed)
    {
        // Measured once per press; Drag checks against this box without measuring again.
        mBounds = WexoMath::CalculateAbsoluteWidgetBounds(rootForBounds);
        mMomentum = Vector2(0, 0);
        mScroll = 0;
        StopSpring();
    }
    else if (dragEffect == UIDragObject::DragEffect::MomentumAndSpring)
        ConstrainToBounds(false);
}

void UIDraggableCamera::Drag(Vector2 delta)
{
    if (smoothDragStart && !mDragStarted)
    {
        mDragStarted = true;
        return;
    }
    if (UICamera::currentTouch != nullptr)
        UICamera::currentTouch->clickNotification = UICamera::ClickNotification::BasedOnDelta;
    // A step is at most the screen's size.
    const float w = static_cast<float>(LudraEngine::Screen::get_width());
    const float h = static_cast<float>(LudraEngine::Screen::get_height());
    // A part that is not finite counts as 0, because NaN would get through the clamp and stay in
    // the position and the momentum.
    delta = Vector2(std::clamp(std::isfinite(delta.x) ? delta.x : 0.0f, -w, w),
                    std::clamp(std::isfinite(delta.y) ? delta.y : 0.0f, -h, h));
    if (mRoot != nullptr)
        delta = delta * mRoot->get_pixelSizeAdjustment();
    // The camera moves against the finger so that the content seems to follow it: 10 units to the
    // right move the camera by -10 at a scale of 1.
    const Vector2 offset = Vector2::Scale(delta, Vector2(-scale.x, -scale.y));
    mTrans->set_localPosition(mTrans->get_localPosition() + Vector3(offset.x, offset.y, 0));
    mMomentum = Vector2::Lerp(mMomentum, mMomentum + offset * (0.01f * momentumAmount), 0.67f);
    if (dragEffect != UIDragObject::DragEffect::MomentumAndSpring && ConstrainToBounds(true))
    {
        mMomentum = Vector2(0, 0);
        mScroll = 0;
    }
}

void UIDraggableCamera::Scroll(float delta)
{
    if (!get_enabled() || !get_gameObject()->get_activeInHierarchy())
        return;
    // With 0.3 pending and a factor of 0.5, a delta of -1 gives -0.5 and not -0.2, so the reversal
    // takes hold at once.
    if (LudraEngine::Mathf::Sign(mScroll) != LudraEngine::Mathf::Sign(delta))
        mScroll = 0;
    mScroll += delta * scrollWheelFactor;
}

void UIDraggableCamera::Update()
{
    const float dt = RealTime::get_deltaTime();
    if (mPressed)
    {
        StopSpring();
        mScroll = 0;
    }
    else
    {
        mMomentum = mMomentum + scale * (mScroll * 20);
        mScroll = WexoMath::SpringLerp(mScroll, 0, 20, dt);
        if (mMomentum.get_magnitude() > 0.01f)
        {
            const Vector2 step = WexoMath::SpringDampen(mMomentum, 9, dt);
            mTrans->set_localPosition(mTrans->get_localPosition() + Vector3(step.x, step.y, 0));
            // Must follow the move and precede the check, which compares the camera's new view
            // with this box.
            mBounds = WexoMath::CalculateAbsoluteWidgetBounds(rootForBounds);
            if (!ConstrainToBounds(dragEffect == UIDragObject::DragEffect::None))
                StopSpring();
            // SpringDampen has already damped the momentum for this frame; the call at the end
            // serves a press or a camera that is nearly still.
            return;
        }
        mScroll = 0;
    }
    WexoMath::SpringDampen(mMomentum, 9, dt);
}

void UIDragCamera::Awake()
{
    if (draggableCamera == nullptr)
        draggableCamera = WexoTools::FindInParents<UIDraggableCamera>(get_gameObject());
}

// The gate for all three forwarded events: a disabled or inactive object, or one without a camera,
// passes nothing on.
bool UIDragCamera::Forwards()
{
    return get_enabled() && get_gameObject()->get_activeInHierarchy() && draggableCamera != nullptr;
}

void UIDragCamera::OnPress(bool isPressed)
{
    if (Forwards())
        draggableCamera->Press(isPressed);
}

void UIDragCamera::OnDrag(Vector2 delta)
{
    if (Forwards())
        draggableCamera->Drag(delta);
}

void UIDragCamera::OnScroll(float delta)
{
    if (Forwards())
        draggableCamera->Scroll(delta);
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UIDragObject)
KELTO_DEFINE(vask::widgets::UIDragResize)
KELTO_DEFINE(vask::widgets::UIDraggableCamera)
KELTO_DEFINE(vask::widgets::UIDragCamera)
namespace vask::widgets
{
KELTO_DEFINE_ENUM(UIDragObject::DragEffect, ::Kelto::kGameAssembly, "vask.widgets", "UIDragObject/DragEffect")
}
