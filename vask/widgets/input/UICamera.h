// The behaviour that makes an engine camera deliver input to what it renders.
// Every enabled input camera sits in one list, highest camera depth first;
// the first enabled one of it (the event handler) turns the frame's touches,
// mouse buttons, keys and controller axes into press, drag, drop, click,
// double-click and long-press events, ray-casting each pointer through every
// camera of the list, front to back, to find the topmost interactive object
// under it. Events reach objects as engine messages (Notify) and the global
// callback lists below.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "LudraEngine/Input.h"
#include "LudraEngine/KeyCode.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Physics2D.h"
#include "LudraEngine/Plane.h"
#include "LudraEngine/Ray.h"
#include "LudraEngine/Resources.h"
#include "LudraEngine/Vector2.h"
#include "LudraEngine/Vector3.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/widgets/core/BetterList.h"
#include "vask/widgets/core/WidgetSupport.h"

namespace LudraEngine
{
class Camera;
class GameObject;
class Transform;
}  // namespace LudraEngine

namespace vask::widgets
{
class UICamera : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
    // Added beside an engine camera, which it brings along when missing.
    KELTO_CLASS_OPTIONS(.Attribute(Requirement()))
public:
    using GameObject = LudraEngine::GameObject;
    using KeyCode = LudraEngine::KeyCode;
    using Vector2 = LudraEngine::Vector2;
    using Vector3 = LudraEngine::Vector3;

    enum class EventType : int32_t
    {
        World_3D = 0,
        UI_3D = 1,
        World_2D = 2,
        UI_2D = 3,
    };
    enum class ControlScheme : int32_t
    {
        Mouse = 0,
        Touch = 1,
        Controller = 2,
    };
    enum class ClickNotification : int32_t
    {
        None = 0,
        Always = 1,
        BasedOnDelta = 2,
    };

    // The state of one pointer: a mouse button, a touch or the controller.
    class MouseOrTouch : public System::Object
    {
        KELTO_SCRIPT_CLASS(System::Object)
    public:
        KELTO_MEMBER(KeyCode, key);
        KELTO_MEMBER(Vector2, pos);
        KELTO_MEMBER(Vector2, lastPos);
        // The first drag step of a press carries the whole movement since the press.
        KELTO_MEMBER(Vector2, delta);
        KELTO_MEMBER(Vector2, totalDelta);
        KELTO_MEMBER(LudraEngine::Camera*, pressedCam);
        KELTO_MEMBER(GameObject*, last);
        KELTO_MEMBER(GameObject*, current);
        KELTO_MEMBER(GameObject*, pressed);
        KELTO_MEMBER(GameObject*, dragged);
        KELTO_MEMBER(float, pressTime);
        KELTO_MEMBER(float, clickTime);
        KELTO_MEMBER(ClickNotification, clickNotification);
        KELTO_MEMBER(bool, touchBegan);
        KELTO_MEMBER(bool, pressStarted);
        KELTO_MEMBER(bool, dragStarted);
        // Coming mouse steps whose movement counts as none.
        KELTO_MEMBER(int32_t, ignoreDelta);

        KELTO_METHOD_DECL(void, Ctor, ())
        {
            clickNotification = ClickNotification::Always;
            touchBegan = true;
        }
        KELTO_PROPERTY_GET_DECL(float, deltaTime, ;)
        // Over an interface object: one under a root, not the fall-through object.
        KELTO_PROPERTY_GET_DECL(bool, isOverUI, ;)
    };

    // A ray-cast candidate.
    struct DepthEntry
    {
        KELTO_SCRIPT_VALUE()
    public:
        KELTO_MEMBER(int32_t, depth);
        KELTO_MEMBER(LudraEngine::RaycastHit, hit);
        KELTO_MEMBER(Vector3, point);
        KELTO_MEMBER(GameObject*, go);
        static bool ListEquals(const DepthEntry& a, const DepthEntry& b)
        {
            return a.depth == b.depth && a.go.Get() == b.go.Get();
        }
    };

    // One touch as a replacement touch source reports it.
    class Touch : public System::Object
    {
        KELTO_SCRIPT_CLASS(System::Object)
    public:
        KELTO_MEMBER(int32_t, fingerId);
        KELTO_MEMBER(LudraEngine::TouchPhase, phase);
        KELTO_MEMBER(Vector2, position);
        KELTO_MEMBER(int32_t, tapCount);
    };

    using VoidDelegate = Kelto::Delegate<void(GameObject*)>;
    using BoolDelegate = Kelto::Delegate<void(GameObject*, bool)>;
    using FloatDelegate = Kelto::Delegate<void(GameObject*, float)>;
    using VectorDelegate = Kelto::Delegate<void(GameObject*, Vector2)>;
    using ObjectDelegate = Kelto::Delegate<void(GameObject*, GameObject*)>;
    using KeyCodeDelegate = Kelto::Delegate<void(GameObject*, KeyCode)>;
    using MoveDelegate = Kelto::Delegate<void(Vector2)>;
    using GetKeyStateFunc = Kelto::Delegate<bool(KeyCode)>;
    using GetAxisFunc = Kelto::Delegate<float(System::String*)>;
    using GetAnyKeyFunc = Kelto::Delegate<bool()>;
    using GetTouchCountCallback = Kelto::Delegate<int32_t()>;
    using GetTouchCallback = Kelto::Delegate<Touch*(int32_t)>;
    using OnScreenResize = Kelto::Delegate<void()>;
    using OnCustomInput = Kelto::Delegate<void()>;
    using OnSchemeChange = Kelto::Delegate<void()>;

    KELTO_MEMBER(EventType, eventType);
    KELTO_MEMBER(bool, eventsGoToColliders);
    KELTO_MEMBER(LudraEngine::LayerMask, eventReceiverMask);
    KELTO_MEMBER(bool, debug);
    KELTO_MEMBER(bool, useMouse);
    KELTO_MEMBER(bool, useTouch);
    KELTO_MEMBER(bool, allowMultiTouch);
    KELTO_MEMBER(bool, useKeyboard);
    KELTO_MEMBER(bool, useController);
    KELTO_MEMBER(bool, stickyTooltip);
    KELTO_MEMBER(float, tooltipDelay);
    KELTO_MEMBER(bool, longPressTooltip);
    KELTO_MEMBER(float, mouseDragThreshold);
    KELTO_MEMBER(float, mouseClickThreshold);
    KELTO_MEMBER(float, touchDragThreshold);
    KELTO_MEMBER(float, touchClickThreshold);
    KELTO_MEMBER(float, rangeDistance);
    KELTO_MEMBER(System::String*, horizontalAxisName);
    KELTO_MEMBER(System::String*, verticalAxisName);
    KELTO_MEMBER(System::String*, horizontalPanAxisName);
    KELTO_MEMBER(System::String*, verticalPanAxisName);
    KELTO_MEMBER(System::String*, scrollAxisName);
    // Stored only.
    KELTO_MEMBER(bool, commandClick);
    KELTO_MEMBER(KeyCode, submitKey0);
    KELTO_MEMBER(KeyCode, submitKey1);
    // Read by an input field being edited, not here.
    KELTO_MEMBER(KeyCode, cancelKey0);
    KELTO_MEMBER(KeyCode, cancelKey1);

    // The class's state, one set for the program.
    KELTO_STATIC_MEMBER(BetterList<UICamera*>*, list);
    KELTO_STATIC_MEMBER(GetKeyStateFunc*, GetKeyDown);
    KELTO_STATIC_MEMBER(GetKeyStateFunc*, GetKeyUp);
    KELTO_STATIC_MEMBER(GetKeyStateFunc*, GetKey);
    KELTO_STATIC_MEMBER(GetAxisFunc*, GetAxis);
    // Never consulted: the processing reads the engine's any-key flag.
    KELTO_STATIC_MEMBER(GetAnyKeyFunc*, GetAnyKeyDown);
    KELTO_STATIC_MEMBER(OnScreenResize*, onScreenResize);
    KELTO_STATIC_MEMBER(OnCustomInput*, onCustomInput);
    KELTO_STATIC_MEMBER_DECL(bool, showTooltips);
    KELTO_STATIC_MEMBER_DECL(Vector3, lastWorldPosition);
    KELTO_STATIC_MEMBER(LudraEngine::RaycastHit, lastHit);
    KELTO_STATIC_MEMBER(UICamera*, current);
    KELTO_STATIC_MEMBER(LudraEngine::Camera*, currentCamera);
    KELTO_STATIC_MEMBER(OnSchemeChange*, onSchemeChange);
    KELTO_STATIC_MEMBER_DECL(int32_t, currentTouchID);
    KELTO_STATIC_MEMBER(MouseOrTouch*, currentTouch);
    KELTO_STATIC_MEMBER(GameObject*, fallThrough);
    KELTO_STATIC_MEMBER(VoidDelegate*, onClick);
    KELTO_STATIC_MEMBER(VoidDelegate*, onDoubleClick);
    KELTO_STATIC_MEMBER(VoidDelegate*, onDragStart);
    KELTO_STATIC_MEMBER(VoidDelegate*, onDragEnd);
    KELTO_STATIC_MEMBER(BoolDelegate*, onHover);
    KELTO_STATIC_MEMBER(BoolDelegate*, onPress);
    KELTO_STATIC_MEMBER(BoolDelegate*, onSelect);
    KELTO_STATIC_MEMBER(BoolDelegate*, onTooltip);
    KELTO_STATIC_MEMBER(FloatDelegate*, onScroll);
    KELTO_STATIC_MEMBER(VectorDelegate*, onDrag);
    KELTO_STATIC_MEMBER(VectorDelegate*, onPan);
    KELTO_STATIC_MEMBER(ObjectDelegate*, onDragOver);
    KELTO_STATIC_MEMBER(ObjectDelegate*, onDragOut);
    KELTO_STATIC_MEMBER(ObjectDelegate*, onDrop);
    KELTO_STATIC_MEMBER(KeyCodeDelegate*, onKey);
    KELTO_STATIC_MEMBER(KeyCodeDelegate*, onNavigate);
    KELTO_STATIC_MEMBER(MoveDelegate*, onMouseMove);
    KELTO_STATIC_MEMBER(MouseOrTouch*, controller);
    KELTO_STATIC_MEMBER(BetterList<MouseOrTouch*>*, activeTouches);
    // True only while drag events are being sent.
    KELTO_STATIC_MEMBER_DECL(bool, isDragging);
    KELTO_STATIC_MEMBER(GetTouchCountCallback*, GetInputTouchCount);
    KELTO_STATIC_MEMBER(GetTouchCallback*, GetInputTouch);

    KELTO_METHOD_DECL(void, Ctor, ());

    KELTO_PROPERTY_GET_DECL(LudraEngine::Camera*, cachedCamera, ;)
    KELTO_PROPERTY_GET_DECL(bool, handlesEvents, { return Same(get_eventHandler(), this); })

    KELTO_STATIC_PROPERTY_DECL(ControlScheme, currentScheme, ;, ;)
    KELTO_STATIC_PROPERTY_DECL(KeyCode, currentKey, { return mCurrentKey; }, ;)
    KELTO_STATIC_PROPERTY_DECL(GameObject*, hoveredObject, ;, ;)
    KELTO_STATIC_PROPERTY_DECL(GameObject*, selectedObject, ;, ;)
    KELTO_STATIC_PROPERTY_DECL(GameObject*, controllerNavigationObject, ;, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(GameObject*, tooltipObject, { return mTooltip; })
    KELTO_STATIC_PROPERTY_GET_DECL(bool, isOverUI, ;)
    KELTO_STATIC_PROPERTY_DECL(Vector2, lastTouchPosition, { return mLastPos; }, { mLastPos = value; })
    KELTO_STATIC_PROPERTY_DECL(Vector2, lastEventPosition, ;, { mLastPos = value; })
    KELTO_STATIC_PROPERTY_GET_DECL(LudraEngine::Ray, currentRay, ;)
    KELTO_STATIC_PROPERTY_DECL(GameObject*, genericEventHandler, { return mGenericHandler; }, { mGenericHandler = value; })
    KELTO_STATIC_PROPERTY_GET_DECL(UICamera*, eventHandler, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(LudraEngine::Camera*, mainCamera, ;)
    KELTO_STATIC_PROPERTY_DECL(bool, disableController, ;, { mDisableController = value; })
    KELTO_STATIC_PROPERTY_GET_DECL(bool, inputHasFocus, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(bool, stickyPress, { return true; })
    KELTO_STATIC_PROPERTY_GET_DECL(int32_t, touchCount, { return CountInputSources(); })
    KELTO_STATIC_PROPERTY_GET_DECL(int32_t, dragCount, ;)

    // Sends the message with its one argument (or none) to go, and a copy to
    // the generic handler; nothing to an absent or inactive go.
    KELTO_METHOD_DECL(static void, Notify, (GameObject * go, System::String* funcName, System::Object* obj));
    // The topmost interactive object under a screen point (pixels), through
    // every camera of the list in order.
    KELTO_STATIC_OVERLOAD_DECL(bool, Raycast, (Vector3 inPos));
    KELTO_STATIC_OVERLOAD_DECL(void, Raycast, (MouseOrTouch * touch));
    KELTO_STATIC_OVERLOAD_DECL(bool, IsVisible, (DepthEntry & de)) { return IsVisible(de.point, de.go); }
    // The point is inside every panel's clip region above go.
    KELTO_STATIC_OVERLOAD_DECL(bool, IsVisible, (Vector3 worldPoint, GameObject* go));
    KELTO_METHOD_DECL(static bool, IsHighlighted, (GameObject * go)) { return Same(get_hoveredObject(), go); }
    KELTO_METHOD_DECL(static bool, IsPressed, (GameObject * go));
    KELTO_METHOD_DECL(static int32_t, CountInputSources, ());
    // The first camera of the list whose culling mask holds the layer.
    KELTO_METHOD_DECL(static UICamera*, FindCameraForLayer, (int32_t layer));
    // False when go already shows the tooltip.
    KELTO_METHOD_DECL(static bool, ShowTooltip, (GameObject * go));
    KELTO_METHOD_DECL(static void, HideTooltip, ()) { ShowTooltip(nullptr); }
    // The body above trans, stopping at a panel.
    KELTO_METHOD_DECL(static LudraEngine::Rigidbody*, FindRootRigidbody, (LudraEngine::Transform * trans));
    KELTO_METHOD_DECL(static LudraEngine::Rigidbody2D*, FindRootRigidbody2D, (LudraEngine::Transform * trans));
    KELTO_METHOD_DECL(static int32_t, CompareFunc, (UICamera * a, UICamera* b));

    // Input processing, one frame of each kind.
    KELTO_METHOD_DECL(void, ProcessTouches, ());
    KELTO_METHOD_DECL(void, ProcessMouse, ());
    KELTO_METHOD_DECL(void, ProcessOthers, ());
    // One press and release step of currentTouch.
    KELTO_METHOD_DECL(void, ProcessTouch, (bool pressed, bool released));
    // The primary mouse button as a touch; nothing here calls it.
    KELTO_METHOD_DECL(void, ProcessFakeTouches, ());
    KELTO_METHOD_DECL(static MouseOrTouch*, GetMouse, (int32_t button));
    // The record of a pointer id: -1 to -3 the mouse buttons, else a touch.
    KELTO_METHOD_DECL(static MouseOrTouch*, GetTouch, (int32_t id, bool createIfMissing));
    KELTO_METHOD_DECL(static void, RemoveTouch, (int32_t id));
    KELTO_STATIC_OVERLOAD_DECL(int32_t, GetDirection, (KeyCode up, KeyCode down));
    KELTO_STATIC_OVERLOAD_DECL(int32_t, GetDirection, (KeyCode up0, KeyCode up1, KeyCode down0, KeyCode down1));
    // A navigation step of the axis: at most one every quarter second.
    KELTO_STATIC_OVERLOAD_DECL(int32_t, GetDirection, (System::String * axis));
    // The object's 3D collider is enabled.
    KELTO_METHOD_DECL(static bool, HasCollider, (GameObject * go));

protected:
    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, LateUpdate, ());

private:
    KELTO_MEMBER(LudraEngine::Camera*, mCam, WEXO_STATE);
    KELTO_MEMBER(float, mNextRaycast, WEXO_STATE);

    KELTO_STATIC_MEMBER_DECL(bool, mDisableController);
    KELTO_STATIC_MEMBER_DECL(Vector2, mLastPos);
    KELTO_STATIC_MEMBER_DECL(KeyCode, mCurrentKey);
    KELTO_STATIC_MEMBER_DECL(bool, mInputFocus);
    KELTO_STATIC_MEMBER(GameObject*, mGenericHandler);
    KELTO_STATIC_MEMBER(Kelto::Array<MouseOrTouch*>*, mMouse);
    KELTO_STATIC_MEMBER(BetterList<int32_t>*, mTouchIDs);
    KELTO_STATIC_MEMBER_DECL(int32_t, mWidth);
    KELTO_STATIC_MEMBER_DECL(int32_t, mHeight);
    KELTO_STATIC_MEMBER(GameObject*, mTooltip);
    KELTO_STATIC_MEMBER_DECL(float, mTooltipTime);
    KELTO_STATIC_MEMBER(GameObject*, mRayHitObject);
    KELTO_STATIC_MEMBER(GameObject*, mHover);
    KELTO_STATIC_MEMBER(GameObject*, mSelected);
    KELTO_STATIC_MEMBER(DepthEntry, mHit);
    KELTO_STATIC_MEMBER(BetterList<DepthEntry>*, mHits);
    KELTO_STATIC_MEMBER_DECL(LudraEngine::Plane, m2DPlane);
    KELTO_STATIC_MEMBER_DECL(float, mNextEvent);
    KELTO_STATIC_MEMBER_DECL(int32_t, mNotifying);
    KELTO_STATIC_MEMBER_DECL(bool, mUsingTouchEvents);
    // The message names, made once (Notify takes them as texts).
    KELTO_STATIC_MEMBER(Kelto::Array<System::String*>*, mNames);
    static System::Object* Requirement();

public:
    // The messages the camera sends, by index into the names.
    enum class Message : int32_t
    {
        OnHover,
        OnPress,
        OnSelect,
        OnClick,
        OnDoubleClick,
        OnDragStart,
        OnDrag,
        OnDragOver,
        OnDragOut,
        OnDragEnd,
        OnDrop,
        OnScroll,
        OnKey,
        OnNavigate,
        OnPan,
        OnTooltip,
        LongPress,
        UpdateAnchors,
        Count,
    };
    static System::String* NameOf(Message m);
    // The class's records and default sources, made on first use.
    static void PrepareState();

private:
    // Invokes a callback list that is set.
    template <class D, class... A>
    static void Fire(D* callbacks, A... args)
    {
        if (callbacks != nullptr)
            callbacks->Invoke(args...);
    }
    static void Send(GameObject* go, Message m, System::Object* obj) { Notify(go, NameOf(m), obj); }
    static bool RaycastCamera(UICamera* cam, Vector3 inPos);
    static bool Accept(GameObject* go, Vector3 point);
    static bool SelectOnPress(GameObject* pressed);
    // The borrowed event context of the hover and selection setters.
    static bool OpenContext(UICamera*& previous);
    static void SwitchToLayerCamera(GameObject* go);
    static void CloseContext(bool borrowed, UICamera* previous);
    void ProcessPress(bool pressed, float click, float drag);
    void ProcessRelease(bool isMouse, float drag);
};
KELTO_ENUM(UICamera::EventType)
KELTO_ENUM(UICamera::ControlScheme)
KELTO_ENUM(UICamera::ClickNotification)
}  // namespace vask::widgets
