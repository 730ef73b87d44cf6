// What connects a scroll view with the widgets inside it: a forwarder that
// lets touches on an item drive the scroll view above it, a component that
// centres the child nearest the window's middle (paging to a neighbour after
// a long enough drag) whenever a drag or the momentum ends, and one that
// centres the clicked item.
#pragma once

#include "LudraEngine/Component.h"
#include "LudraEngine/Vector2.h"
#include "LudraEngine/Vector3.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/widgets/core/WidgetSupport.h"
#include "vask/widgets/tween/SpringPosition.h"

namespace LudraEngine
{
class GameObject;
class Transform;
}  // namespace LudraEngine

namespace vask::widgets
{
class UIScrollView;

class UIDragScrollView : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // Found in the parents when left empty.
    KELTO_MEMBER(UIScrollView*, scrollView);

private:
    // The older name of the reference, moved into scrollView on enable.
    KELTO_MEMBER(UIScrollView*, draggablePanel, WEXO_STORED);
    KELTO_MEMBER(LudraEngine::Transform*, mTrans, WEXO_STATE);
    KELTO_MEMBER(UIScrollView*, mScroll, WEXO_STATE);
    KELTO_MEMBER(bool, mAutoFind, WEXO_STATE);
    KELTO_MEMBER(bool, mStarted, WEXO_STATE);

public:
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, FindScrollView, ());
    KELTO_METHOD_DECL(void, OnPress, (bool pressed));
    KELTO_METHOD_DECL(void, OnDrag, (LudraEngine::Vector2 delta));
    KELTO_METHOD_DECL(void, OnScroll, (float delta));
    KELTO_METHOD_DECL(void, OnPan, (LudraEngine::Vector2 delta));

private:
    bool Forwards();
};

class UICenterOnChild : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using OnCenterCallback = Kelto::Delegate<void(LudraEngine::GameObject*)>;

    KELTO_MEMBER(float, springStrength);
    // Screen distance a drag must cover to page to the neighbouring child;
    // 0 disables paging. Kept non-negative.
    KELTO_MEMBER(float, nextPageThreshold);
    KELTO_MEMBER(SpringPanel::OnFinished*, onFinished, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(OnCenterCallback*, onCenter, WEXO_PUBLIC_STATE);

private:
    KELTO_MEMBER(UIScrollView*, mScrollView, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::GameObject*, mCenteredObject, WEXO_STATE);

public:
    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_PROPERTY_GET_DECL(LudraEngine::GameObject*, centeredObject, { return mCenteredObject; })
    KELTO_METHOD_DECL(void, Start, ()) { Recenter(); }
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, OnDragFinished, ())
    {
        if (get_enabled())
            Recenter();
    }
    KELTO_METHOD_DECL(void, OnValidate, ());
    // Picks the child nearest the window's centre (or its neighbour when
    // paging) and springs the panel to it.
    KELTO_METHOD_DECL(void, Recenter, ());
    KELTO_OVERLOAD_DECL(void, CenterOn, (LudraEngine::Transform * target));
    KELTO_OVERLOAD_DECL(void, CenterOn, (LudraEngine::Transform * target, LudraEngine::Vector3 panelCenter));

private:
    // Links to the scroll view in the parents once; false without one.
    bool Link();
    LudraEngine::Vector3 PanelCenter();
};

class UICenterOnClick : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, OnClick, ());

private:
    KELTO_MEMBER(bool, mWarned, WEXO_STATE);
};
}  // namespace vask::widgets
