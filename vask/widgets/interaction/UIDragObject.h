// Moving things with a finger: dragging a target (a window, a map, a
// panel's content) along a plane facing the camera with momentum, a spring
// back into a panel and wheel scrolling; resizing a widget by one of its
// corners or edges; and a camera that moves instead of the content, with
// the forwarder that hands it a touchable object's press, drag and scroll.
// Timed by the toolkit's unscaled clock.
#pragma once

#include <cstdint>

#include "LudraEngine/Bounds.h"
#include "LudraEngine/Component.h"
#include "LudraEngine/Plane.h"
#include "LudraEngine/Vector2.h"
#include "LudraEngine/Vector3.h"
#include "vask/widgets/core/Pivot.h"
#include "vask/widgets/core/WidgetSupport.h"

namespace LudraEngine
{
class Camera;
class Transform;
}  // namespace LudraEngine

namespace vask::widgets
{
class UIPanel;
class UIRect;
class UIRoot;
class UIWidget;

class UIDragObject : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Vector3 = LudraEngine::Vector3;

    enum class DragEffect : int32_t
    {
        None = 0,
        Momentum = 1,
        MomentumAndSpring = 2,
    };

    KELTO_MEMBER(LudraEngine::Transform*, target);
    // Found from the target's parent when none.
    KELTO_MEMBER(UIPanel*, panelRegion);
    KELTO_MEMBER(Vector3, scrollMomentum);
    KELTO_MEMBER(bool, restrictWithinPanel);
    // The target's own widget when none.
    KELTO_MEMBER(UIRect*, contentRect);
    KELTO_MEMBER(DragEffect, dragEffect);
    KELTO_MEMBER(float, momentumAmount);

protected:
    // Per axis of the target's space.
    KELTO_MEMBER(Vector3, scale, WEXO_STORED);
    // Older: becomes scrollMomentum when enabled.
    KELTO_MEMBER(float, scrollWheelFactor, WEXO_STORED);

private:
    KELTO_MEMBER(LudraEngine::Plane, mPlane, WEXO_STATE);
    KELTO_MEMBER(Vector3, mTargetPos, WEXO_STATE);
    KELTO_MEMBER(Vector3, mLastPos, WEXO_STATE);
    KELTO_MEMBER(Vector3, mMomentum, WEXO_STATE);
    KELTO_MEMBER(Vector3, mScroll, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Bounds, mBounds, WEXO_STATE);
    KELTO_MEMBER(int32_t, mTouchID, WEXO_STATE);
    KELTO_MEMBER(bool, mStarted, WEXO_STATE);
    KELTO_MEMBER(bool, mPressed, WEXO_STATE);

public:
    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_PROPERTY_DECL(Vector3, dragMovement, { return scale; }, { scale = value; })
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ()) { mStarted = false; }
    // Presses and releases are ignored while the time scale lies strictly
    // between 0 and 0.01, and for the right and middle buttons.
    KELTO_METHOD_DECL(void, OnPress, (bool pressed));
    // The first drag event of a press moves nothing.
    KELTO_METHOD_DECL(void, OnDrag, (LudraEngine::Vector2 delta));
    KELTO_METHOD_DECL(void, OnScroll, (float delta));
    KELTO_METHOD_DECL(void, LateUpdate, ());
    // Snaps the target to whole units and drops momentum and scrolling.
    KELTO_METHOD_DECL(void, CancelMovement, ());
    KELTO_METHOD_DECL(void, CancelSpring, ());

private:
    void FindPanel();
    void UpdateBounds();
    void Move(Vector3 worldDelta);
};
KELTO_ENUM(UIDragObject::DragEffect)

class UIDragResize : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(UIWidget*, target);
    // The corner or edge that is dragged.
    KELTO_MEMBER(Pivot, pivot);
    KELTO_MEMBER(int32_t, minWidth);
    KELTO_MEMBER(int32_t, minHeight);
    KELTO_MEMBER(int32_t, maxWidth);
    KELTO_MEMBER(int32_t, maxHeight);
    KELTO_MEMBER(bool, updateAnchors);

private:
    KELTO_MEMBER(LudraEngine::Plane, mPlane, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Vector3, mRayPos, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Vector3, mLocalPos, WEXO_STATE);
    KELTO_MEMBER(int32_t, mWidth, WEXO_STATE);
    KELTO_MEMBER(int32_t, mHeight, WEXO_STATE);
    KELTO_MEMBER(bool, mDragging, WEXO_STATE);

public:
    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_METHOD_DECL(void, OnDragStart, ());
    // Each step resizes from the drag's start by the whole movement.
    KELTO_METHOD_DECL(void, OnDrag, (LudraEngine::Vector2 delta));
    KELTO_METHOD_DECL(void, OnDragEnd, ()) { mDragging = false; }
};

class UIDraggableCamera : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Vector2 = LudraEngine::Vector2;

    // Whose widgets' world bounds limit the camera; required.
    KELTO_MEMBER(LudraEngine::Transform*, rootForBounds);
    KELTO_MEMBER(Vector2, scale);
    KELTO_MEMBER(float, scrollWheelFactor);
    KELTO_MEMBER(UIDragObject::DragEffect, dragEffect);
    // The first drag event of a press is swallowed.
    KELTO_MEMBER(bool, smoothDragStart);
    KELTO_MEMBER(float, momentumAmount);

private:
    KELTO_MEMBER(LudraEngine::Camera*, mCam, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Transform*, mTrans, WEXO_STATE);
    KELTO_MEMBER(bool, mPressed, WEXO_STATE);
    KELTO_MEMBER(Vector2, mMomentum, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Bounds, mBounds, WEXO_STATE);
    KELTO_MEMBER(float, mScroll, WEXO_STATE);
    KELTO_MEMBER(UIRoot*, mRoot, WEXO_STATE);
    KELTO_MEMBER(bool, mDragStarted, WEXO_STATE);

public:
    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_PROPERTY_DECL(Vector2, currentMomentum, { return mMomentum; }, { mMomentum = value; })
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, Press, (bool isPressed));
    KELTO_METHOD_DECL(void, Drag, (Vector2 delta));
    // A turn against the pending scroll drops it first.
    KELTO_METHOD_DECL(void, Scroll, (float delta));
    KELTO_METHOD_DECL(bool, ConstrainToBounds, (bool immediate));
    KELTO_METHOD_DECL(LudraEngine::Vector3, CalculateConstrainOffset, ());

private:
    void StopSpring();
};

class UIDragCamera : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // Found on the object or above it when none.
    KELTO_MEMBER(UIDraggableCamera*, draggableCamera);

    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, OnPress, (bool isPressed));
    KELTO_METHOD_DECL(void, OnDrag, (LudraEngine::Vector2 delta));
    KELTO_METHOD_DECL(void, OnScroll, (float delta));

private:
    bool Forwards();
};
}  // namespace vask::widgets
