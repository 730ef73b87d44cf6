// The per-scene coordinator of canvas input: it keeps the input modules on
// its own game object and lets the chosen one process each frame, owns the
// selection and sends select and deselect events when it changes, and
// answers raycasts by asking every registered raycaster and sorting their
// hits into one priority order.
#pragma once

#include "LudraEngine/Events/LudraEvent.h"
#include "LudraUI/EventSystems/EventData.h"
#include "LudraUI/EventSystems/UIBehaviour.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace LudraEngine::EventSystems
{
class BaseInputModule;

class EventSystem : public UIBehaviour
{
    KELTO_SCRIPT_CLASS(UIBehaviour)
    KELTO_CLASS_OPTIONS(.Attribute(MenuEntry()))
public:
    using ModuleList = System::Collections::Generic::List<BaseInputModule*>;
    using ResultList = System::Collections::Generic::List<RaycastResult>;
    using Comparison = Kelto::Delegate<int32_t(RaycastResult, RaycastResult)>;

    // Selected when a module activates and nothing else is.
    KELTO_MEMBER(LudraEngine::GameObject*, m_FirstSelected, LUDRA_EVENT_STORED_AS("m_Selected"));
    KELTO_MEMBER(bool, m_sendNavigationEvents, LUDRA_EVENT_STORED);
    // Pixels a pressed pointer travels before a drag begins.
    KELTO_MEMBER(int32_t, m_DragThreshold, LUDRA_EVENT_STORED);

    // The enabled, active modules on this game object, in component order.
    KELTO_MEMBER(ModuleList*, m_SystemInputModules, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(BaseInputModule*, m_CurrentInputModule, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::GameObject*, m_CurrentSelected, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::GameObject*, m_LastSelected, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // Set while a selection change is being delivered.
    KELTO_MEMBER(bool, m_SelectionGuard, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // The record of selection changes made without the caller's record.
    KELTO_MEMBER(BaseEventData*, m_DummyData, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    KELTO_STATIC_MEMBER(Comparison*, s_RaycastComparer, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(EventSystem*, s_Current, .Flags(Kelto::kFieldPrivate));

    KELTO_METHOD_DECL(void, Ctor, ());

    // The event system the canvas controls address: the first enabled one.
    KELTO_STATIC_PROPERTY_DECL(EventSystem*, current, { return s_Current; }, ;)
    KELTO_PROPERTY_DECL(bool, sendNavigationEvents, const { return m_sendNavigationEvents; },
                        { m_sendNavigationEvents = value; })
    KELTO_PROPERTY_DECL(int32_t, pixelDragThreshold, const { return m_DragThreshold; }, { m_DragThreshold = value; })
    KELTO_PROPERTY_GET_DECL(BaseInputModule*, currentInputModule, const { return m_CurrentInputModule; })
    KELTO_PROPERTY_DECL(LudraEngine::GameObject*, firstSelectedGameObject, const { return m_FirstSelected; },
                        { m_FirstSelected = value; })
    KELTO_PROPERTY_GET_DECL(LudraEngine::GameObject*, currentSelectedGameObject, const { return m_CurrentSelected; })
    KELTO_PROPERTY_GET_DECL(LudraEngine::GameObject*, lastSelectedGameObject, const { return m_LastSelected; })
    KELTO_PROPERTY_GET_DECL(bool, alreadySelecting, const { return m_SelectionGuard; })
    KELTO_PROPERTY_GET_DECL(BaseEventData*, baseEventDataCache, ;)

    // Refreshes the module list from this game object's components; every
    // module calls it when it is enabled or disabled.
    KELTO_METHOD_DECL(void, UpdateModules, ());
    // Deselect to the old selection, then select to the new one, with the
    // record given. A change asked for while one is being delivered (from
    // a select or deselect handler) is refused with an error.
    KELTO_OVERLOAD_DECL(void, SetSelectedGameObject, (LudraEngine::GameObject * selected, BaseEventData* pointer));
    KELTO_OVERLOAD_DECL(void, SetSelectedGameObject, (LudraEngine::GameObject * selected))
    {
        SetSelectedGameObject(selected, get_baseEventDataCache());
    }
    // Fills the caller's list with every active raycaster's hits, sorted.
    KELTO_METHOD_DECL(void, RaycastAll, (PointerEventData * eventData, ResultList* raycastResults));
    // Negative when the left result comes first: camera depth, then the
    // raycasters' priorities (between different raycasters only), then
    // sorting layer, sorting order and depth, greater first; then distance
    // and index, smaller first.
    KELTO_METHOD_DECL(static int32_t, RaycastComparer, (RaycastResult lhs, RaycastResult rhs));
    // For the left mouse button's pointer.
    KELTO_OVERLOAD_DECL(bool, IsPointerOverGameObject, ()) { return IsPointerOverGameObject(-1); }
    KELTO_OVERLOAD_DECL(bool, IsPointerOverGameObject, (int32_t pointerId));

    KELTO_METHOD_DECL(void, OnEnable, ()) override;
    KELTO_METHOD_DECL(void, OnDisable, ()) override;
    // Ticks every module, switches to the first that wants activation (it
    // processes from the next frame on) and lets the active one process.
    KELTO_METHOD_DECL(virtual void, Update, ());
    KELTO_METHOD_DECL(System::String*, ToString, ()) override;

private:
    // Deactivates the current module before activating the new one.
    KELTO_METHOD_DECL(void, ChangeEventModule, (BaseInputModule * module));
    static System::Object* MenuEntry();
};
}  // namespace LudraEngine::EventSystems
