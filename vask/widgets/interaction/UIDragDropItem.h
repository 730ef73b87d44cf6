// Picking a widget object up with a touch, carrying it and dropping it: the
// item behaviour on the draggable object, the container that takes dropped
// items and the root under which carried items travel above everything
// else. An item dropped on a container (or a child of one) becomes the
// container's child; dropped anywhere else it goes back where it came from.
// Grids and tables that lose or gain an item lay themselves out again.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "LudraEngine/Vector2.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/widgets/core/WidgetSupport.h"
#include "vask/widgets/input/UICamera.h"

namespace LudraEngine
{
class Collider;
class Collider2D;
class GameObject;
class Transform;
}  // namespace LudraEngine

namespace vask::widgets
{
class UIButton;
class UIDragScrollView;
class UIGrid;
class UIRoot;
class UITable;

class UIDragDropItem : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using GameObject = LudraEngine::GameObject;
    using Items = System::Collections::Generic::List<UIDragDropItem*>;

    enum class Restriction : int32_t
    {
        None = 0,
        // Only a drag at least as much horizontal as vertical.
        Horizontal = 1,
        Vertical = 2,
        // Only after holding still for pressAndHoldDelay.
        PressAndHold = 3,
    };

    KELTO_MEMBER(Restriction, restriction);
    // Carry a copy and leave the item in place.
    KELTO_MEMBER(bool, cloneOnDrag);
    KELTO_MEMBER(float, pressAndHoldDelay);
    KELTO_MEMBER(bool, interactable);

protected:
    KELTO_MEMBER(LudraEngine::Transform*, mTrans, WEXO_STATE);
    // Before the drag the parent it came from; after a drop the new one.
    KELTO_MEMBER(LudraEngine::Transform*, mParent, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Collider*, mCollider, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Collider2D*, mCollider2D, WEXO_STATE);
    KELTO_MEMBER(UIButton*, mButton, WEXO_STATE);
    KELTO_MEMBER(UIRoot*, mRoot, WEXO_STATE);
    KELTO_MEMBER(UIGrid*, mGrid, WEXO_STATE);
    KELTO_MEMBER(UITable*, mTable, WEXO_STATE);
    KELTO_MEMBER(float, mDragStartTime, WEXO_STATE);
    KELTO_MEMBER(UIDragScrollView*, mDragScrollView, WEXO_STATE);
    KELTO_MEMBER(bool, mPressed, WEXO_STATE);
    KELTO_MEMBER(bool, mDragging, WEXO_STATE);
    KELTO_MEMBER(UICamera::MouseOrTouch*, mTouch, WEXO_STATE);
    // A drag without a root above moves by the raw delta, said once.
    KELTO_MEMBER(bool, mWarnedNoRoot, WEXO_STATE);

public:
    // Items whose drag has started and whose drop has not ended.
    KELTO_STATIC_MEMBER(Items*, draggedItems);
    static Items* Dragged();

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_METHOD_DECL(virtual void, Awake, ());
    KELTO_METHOD_DECL(virtual void, OnEnable, ()) {}
    KELTO_METHOD_DECL(virtual void, OnDisable, ());
    KELTO_METHOD_DECL(virtual void, Start, ());
    // The right and middle buttons neither press nor drag.
    KELTO_METHOD_DECL(virtual void, OnPress, (bool isPressed));
    // A press-and-hold drag starts once the delay has passed.
    KELTO_METHOD_DECL(virtual void, Update, ());
    KELTO_METHOD_DECL(virtual void, OnDragStart, ());
    KELTO_METHOD_DECL(virtual void, StartDragging, ());
    KELTO_METHOD_DECL(virtual void, OnDrag, (LudraEngine::Vector2 delta));
    KELTO_METHOD_DECL(virtual void, OnDragEnd, ());
    KELTO_METHOD_DECL(virtual void, OnDragDropStart, ());
    KELTO_METHOD_DECL(virtual void, OnDragDropMove, (LudraEngine::Vector2 delta));
    KELTO_METHOD_DECL(virtual void, OnDragDropRelease, (GameObject * surface));
    KELTO_METHOD_DECL(virtual void, OnDragDropEnd, ());

protected:
    KELTO_METHOD_DECL(void, StopDragging, (GameObject * go));
    KELTO_METHOD_DECL(Kelto::Enumerator, EnableDragScrollView, ());

private:
    // Drag events follow only the touch that pressed the item.
    bool OwnTouch();
    void SetTouchable(bool touchable);
    void FindLayout();
    void RequestLayout();
    void CloneAndCarry();
};
KELTO_ENUM(UIDragDropItem::Restriction)

class UIDragDropContainer : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // What receives dropped items: its own transform when none.
    KELTO_MEMBER(LudraEngine::Transform*, reparentTarget);
    KELTO_METHOD_DECL(virtual void, Start, ());
};

class UIDragDropRoot : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_STATIC_MEMBER(LudraEngine::Transform*, root);
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
};
}  // namespace vask::widgets
