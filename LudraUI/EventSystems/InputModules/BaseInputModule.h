// The contract between the event system and an input module, which turns
// the engine's input into canvas events: the event system ticks every
// module, activates the first that wants to be, and lets the active one
// process each frame. A module registers with the event system on its own
// game object when it is enabled or disabled.
#pragma once

#include "LudraUI/EventSystems/EventData.h"
#include "LudraUI/EventSystems/UIBehaviour.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace LudraEngine::EventSystems
{
class BaseInputModule : public UIBehaviour
{
    KELTO_SCRIPT_CLASS(UIBehaviour)
    // Adding a module adds an event system beside it.
    KELTO_CLASS_OPTIONS(.Attribute(RequiresEventSystem()))
public:
    using ResultList = System::Collections::Generic::List<RaycastResult>;
    static constexpr float kDefaultMoveDeadZone = 0.6f;

    // The module's scratch list for the event system's raycasts, emptied after each use.
    KELTO_MEMBER(ResultList*, m_RaycastResultCache, .Flags(Kelto::kFieldFamily | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(AxisEventData*, m_AxisEventData, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(EventSystem*, m_EventSystem, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(BaseEventData*, m_BaseEventData, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_PROPERTY_GET_DECL(EventSystem*, eventSystem, const { return m_EventSystem; })

    // The active module's frame: called by the event system once a frame.
    KELTO_METHOD_DECL(virtual void, Process, ()) = 0;
    // The module's one move record, reset and filled for this input.
    KELTO_METHOD_DECL(virtual AxisEventData*, GetAxisEventData, (float x, float y, float moveDeadZone));
    // The module's one plain record, reset.
    KELTO_METHOD_DECL(virtual BaseEventData*, GetBaseEventData, ());
    KELTO_METHOD_DECL(virtual bool, IsPointerOverGameObject, (int32_t /*pointerId*/)) { return false; }
    // Enabled and on an object active in the hierarchy.
    KELTO_METHOD_DECL(virtual bool, ShouldActivateModule, ());
    KELTO_METHOD_DECL(virtual void, DeactivateModule, ()) {}
    KELTO_METHOD_DECL(virtual void, ActivateModule, ()) {}
    KELTO_METHOD_DECL(virtual void, UpdateModule, ()) {}
    KELTO_METHOD_DECL(virtual bool, IsModuleSupported, ()) { return true; }

    KELTO_METHOD_DECL(void, OnEnable, ()) override;
    KELTO_METHOD_DECL(void, OnDisable, ()) override;

    // The first result with a live object, in list order; the all-zero
    // result when there is none.
    KELTO_METHOD_DECL(static RaycastResult, FindFirstRaycast, (ResultList * candidates));
    // Below the dead zone no direction; otherwise the larger axis decides,
    // equal magnitudes counting as vertical.
    KELTO_STATIC_OVERLOAD_DECL(MoveDirection, DetermineMoveDirection, (float x, float y))
    {
        return DetermineMoveDirection(x, y, kDefaultMoveDeadZone);
    }
    KELTO_STATIC_OVERLOAD_DECL(MoveDirection, DetermineMoveDirection, (float x, float y, float deadZone));
    // The nearest object that both are or lie under; null when either is
    // gone or they share no ancestor.
    KELTO_METHOD_DECL(static LudraEngine::GameObject*, FindCommonRoot,
                      (LudraEngine::GameObject * g1, LudraEngine::GameObject* g2));
    // Exit to the old object and each ancestor below the common root, then
    // enter to the new one and each ancestor below it, each its own event;
    // the record's pointerEnter keeps the old object until both are sent.
    KELTO_METHOD_DECL(static void, HandlePointerExitAndEnter,
                      (PointerEventData * currentPointerData, LudraEngine::GameObject* newEnterTarget));

private:
    static System::Object* RequiresEventSystem();
};
}  // namespace LudraEngine::EventSystems
