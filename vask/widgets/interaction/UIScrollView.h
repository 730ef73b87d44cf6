// Makes a clipped panel's content scrollable: the panel's object moves while
// its clip offset moves back, so the window stays and the content slides.
// Presses, drags, the wheel and pans move it; momentum decays after release,
// a spring brings the content back inside the window, scroll bars follow
// and drive it, fade in and out, and a centring component can take over the
// end of a drag.
#pragma once

#include "LudraEngine/Bounds.h"
#include "LudraEngine/Component.h"
#include "LudraEngine/Plane.h"
#include "LudraEngine/Vector2.h"
#include "LudraEngine/Vector3.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/widgets/core/BetterList.h"
#include "vask/widgets/core/Pivot.h"
#include "vask/widgets/core/WidgetSupport.h"

namespace LudraEngine
{
class Transform;
}  // namespace LudraEngine

namespace vask::widgets
{
class UICenterOnChild;
class UIPanel;
class UIProgressBar;

class UIScrollView : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    enum class Movement : int32_t
    {
        Horizontal = 0,
        Vertical = 1,
        Unrestricted = 2,
        Custom = 3,
    };
    enum class DragEffect : int32_t
    {
        None = 0,
        Momentum = 1,
        MomentumAndSpring = 2,
    };
    enum class ShowCondition : int32_t
    {
        Always = 0,
        OnlyIfNeeded = 1,
        WhenDragging = 2,
    };
    using OnDragNotification = Kelto::Delegate<void()>;

    // The enabled scroll views; each adds itself while enabled.
    KELTO_STATIC_MEMBER(BetterList<UIScrollView*>*, list);
    static BetterList<UIScrollView*>* Enabled();

    KELTO_MEMBER(Movement, movement);
    KELTO_MEMBER(DragEffect, dragEffect);
    KELTO_MEMBER(bool, restrictWithinPanel);
    KELTO_MEMBER(bool, disableDragIfFits);
    KELTO_MEMBER(bool, smoothDragStart);
    KELTO_MEMBER(bool, iOSDragEmulation);
    KELTO_MEMBER(float, scrollWheelFactor);
    KELTO_MEMBER(float, momentumAmount);
    KELTO_MEMBER(float, dampenStrength);
    KELTO_MEMBER(UIProgressBar*, horizontalScrollBar);
    KELTO_MEMBER(UIProgressBar*, verticalScrollBar);
    KELTO_MEMBER(ShowCondition, showScrollBars);
    KELTO_MEMBER(LudraEngine::Vector2, customMovement);
    KELTO_MEMBER(Pivot, contentPivot);
    KELTO_MEMBER(OnDragNotification*, onDragStarted, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(OnDragNotification*, onDragFinished, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(OnDragNotification*, onMomentumMove, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(OnDragNotification*, onStoppedMoving, WEXO_PUBLIC_STATE);

private:
    // Older axis factors and reset position, converted on Awake.
    KELTO_MEMBER(LudraEngine::Vector3, scale, WEXO_STORED);
    KELTO_MEMBER(LudraEngine::Vector2, relativePositionOnReset, WEXO_STORED);

public:
    // Set by the centring component that takes over the end of a drag.
    KELTO_MEMBER(UICenterOnChild*, centerOnChild);

    KELTO_METHOD_DECL(void, Ctor, ());

    KELTO_PROPERTY_GET_DECL(UIPanel*, panel, { return mPanel; })
    KELTO_PROPERTY_GET_DECL(bool, isDragging, { return mPressed && mDragStarted; })
    KELTO_PROPERTY_GET_DECL(bool, canMoveHorizontally, ;)
    KELTO_PROPERTY_GET_DECL(bool, canMoveVertically, ;)
    KELTO_PROPERTY_DECL(LudraEngine::Vector3, currentMomentum, { return mMomentum; }, {
        mMomentum = value;
        mShouldMove = true;
    })
    KELTO_METHOD_DECL(virtual LudraEngine::Bounds, get_bounds, ());
    KELTO_METHOD_DECL(virtual bool, get_shouldMoveHorizontally, ());
    KELTO_METHOD_DECL(virtual bool, get_shouldMoveVertically, ());
    KELTO_METHOD_DECL(virtual bool, get_shouldMove, ());

    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(Kelto::Enumerator, Start, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, LateUpdate, ());

    KELTO_OVERLOAD_DECL(bool, RestrictWithinBounds, (bool instant)) { return RestrictWithinBounds(instant, true, true); }
    // Moves the content back inside the clip window; true when it had to.
    KELTO_OVERLOAD_DECL(bool, RestrictWithinBounds, (bool instant, bool horizontal, bool vertical));
    KELTO_METHOD_DECL(void, DisableSpring, ());
    KELTO_OVERLOAD_DECL(void, UpdateScrollbars, ()) { UpdateScrollbars(true); }
    // Sets both bars from the content's position.
    KELTO_VIRTUAL_OVERLOAD_DECL(void, UpdateScrollbars, (bool recalculateBounds));
    KELTO_OVERLOAD_DECL(void, UpdateScrollbars,
                        (UIProgressBar * slider, float contentMin, float contentMax, float contentSize, float viewSize,
                         bool inverted));
    // Places the content at a relative position, 0 to 1 per axis.
    KELTO_METHOD_DECL(virtual void, SetDragAmount, (float x, float y, bool updateScrollbars));
    KELTO_METHOD_DECL(void, InvalidateBounds, ()) { mCalculatedBounds = false; }
    KELTO_METHOD_DECL(void, ResetPosition, ());
    // Re-applies the bars' values to the content's position.
    KELTO_METHOD_DECL(void, UpdatePosition, ());
    KELTO_METHOD_DECL(void, OnScrollBar, ());
    KELTO_METHOD_DECL(virtual void, MoveRelative, (LudraEngine::Vector3 relative));
    KELTO_METHOD_DECL(void, MoveAbsolute, (LudraEngine::Vector3 absolute));
    KELTO_METHOD_DECL(void, Press, (bool pressed));
    KELTO_METHOD_DECL(void, Drag, ());
    KELTO_METHOD_DECL(void, Scroll, (float delta));
    KELTO_METHOD_DECL(void, OnPan, (LudraEngine::Vector2 delta));

protected:
    KELTO_MEMBER(LudraEngine::Transform*, mTrans, WEXO_STATE);
    KELTO_MEMBER(UIPanel*, mPanel, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Plane, mPlane, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Vector3, mLastPos, WEXO_STATE);
    KELTO_MEMBER(bool, mPressed, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Vector3, mMomentum, WEXO_STATE);
    KELTO_MEMBER(float, mScroll, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Bounds, mBounds, WEXO_STATE);
    KELTO_MEMBER(bool, mCalculatedBounds, WEXO_STATE);
    KELTO_MEMBER(bool, mShouldMove, WEXO_STATE);
    KELTO_MEMBER(bool, mIgnoreCallbacks, WEXO_STATE);
    // The touch that owns the drag; -10 when none does.
    KELTO_MEMBER(int32_t, mDragID, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Vector2, mDragStartOffset, WEXO_STATE);
    KELTO_MEMBER(bool, mDragStarted, WEXO_STATE);

private:
    KELTO_MEMBER(bool, mStarted, WEXO_STATE);

    void CheckScrollbars();
    // Fades the bars towards their visibility at the frame's unscaled time.
    void FadeScrollbars(float delta);
    // The momentum loop after a release.
    void Coast(float delta);
    bool PanelClips();
    bool CentringActive();
};
KELTO_ENUM(UIScrollView::Movement)
KELTO_ENUM(UIScrollView::DragEffect)
KELTO_ENUM(UIScrollView::ShowCondition)
}  // namespace vask::widgets
