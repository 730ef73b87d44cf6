/*
 * Requests the runtime class of one event-system type after another and discards what comes back,
 * so the calls matter for their effect alone. The list is kept by hand: a new type is requested
 * here only once it gets a line of its own.
 */
#include "LudraUI/EventSystems/EventSystemsClasses.h"

#include "LudraUI/EventSystems/EventSystem.h"
#include "LudraUI/EventSystems/EventTrigger.h"
#include "LudraUI/EventSystems/ExecuteEvents.h"
#include "LudraUI/EventSystems/InputModules/BaseInputModule.h"
#include "LudraUI/EventSystems/InputModules/PointerInputModule.h"
#include "LudraUI/EventSystems/InputModules/StandaloneInputModule.h"
#include "LudraUI/EventSystems/InputModules/TouchInputModule.h"
#include "LudraUI/EventSystems/Raycasters/BaseRaycaster.h"
#include "LudraUI/EventSystems/Raycasters/PhysicsRaycaster.h"
#include "Runtime/Kelto/Runtime/Kelto.h"

void LudraEngine::EventSystems::DeclareEventSystemsClasses()
{
    // The function is defined under its qualified name, so its body looks names up in
    // LudraEngine::EventSystems and the types need no prefix. UIBehaviour is requested ahead of
    // EventSystem, which derives from it.
    Kelto::ClassOf<UIBehaviour>();
    Kelto::ClassOf<EventSystem>();
    Kelto::ClassOf<BaseEventData>();
    Kelto::ClassOf<AxisEventData>();
    Kelto::ClassOf<PointerEventData>();
    // Types nested in a class are requested separately from the class that holds them.
    Kelto::ClassOf<PointerEventData::InputButton>();
    Kelto::ClassOf<PointerEventData::FramePressState>();
    Kelto::ClassOf<MoveDirection>();
    Kelto::ClassOf<RaycastResult>();
    Kelto::ClassOf<IEventSystemHandler>();
    Kelto::ClassOf<IPointerEnterHandler>();
    Kelto::ClassOf<IPointerExitHandler>();
    Kelto::ClassOf<IPointerDownHandler>();
    Kelto::ClassOf<IPointerUpHandler>();
    Kelto::ClassOf<IPointerClickHandler>();
    Kelto::ClassOf<IBeginDragHandler>();
    Kelto::ClassOf<IInitializePotentialDragHandler>();
    Kelto::ClassOf<IDragHandler>();
    Kelto::ClassOf<IEndDragHandler>();
    Kelto::ClassOf<IDropHandler>();
    Kelto::ClassOf<IScrollHandler>();
    Kelto::ClassOf<IUpdateSelectedHandler>();
    Kelto::ClassOf<ISelectHandler>();
    Kelto::ClassOf<IDeselectHandler>();
    Kelto::ClassOf<IMoveHandler>();
    Kelto::ClassOf<ISubmitHandler>();
    Kelto::ClassOf<ICancelHandler>();
    Kelto::ClassOf<ExecuteEvents>();
    Kelto::ClassOf<EventTriggerType>();
    Kelto::ClassOf<EventTrigger>();
    Kelto::ClassOf<EventTrigger::TriggerEvent>();
    Kelto::ClassOf<EventTrigger::Entry>();
    Kelto::ClassOf<BaseInputModule>();
    Kelto::ClassOf<BaseRaycaster>();
    Kelto::ClassOf<RaycasterManager>();
    Kelto::ClassOf<PhysicsRaycaster>();
    Kelto::ClassOf<PointerInputModule>();
    Kelto::ClassOf<PointerInputModule::MouseButtonEventData>();
    Kelto::ClassOf<PointerInputModule::ButtonState>();
    Kelto::ClassOf<PointerInputModule::MouseState>();
    Kelto::ClassOf<TouchInputModule>();
    // No include carries this type's name; its declaration arrives through one of the headers
    // above, so removing an include that looks unused can break this line.
    Kelto::ClassOf<Physics2DRaycaster>();
    Kelto::ClassOf<StandaloneInputModule>();
    Kelto::ClassOf<StandaloneInputModule::InputMode>();
}
