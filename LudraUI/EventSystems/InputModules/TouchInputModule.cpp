#include "LudraUI/EventSystems/InputModules/TouchInputModule.h"

#include <string>

#include "LudraEngine/Attributes.h"
#include "LudraEngine/Time.h"
#include "LudraUI/EventSystems/ExecuteEvents.h"

namespace LudraEngine::EventSystems
{
namespace
{
LudraEngine::Vector2 MousePosition()
{
    const LudraEngine::Vector3 at = LudraEngine::Input::get_mousePosition();
    return LudraEngine::Vector2(at.x, at.y);
}
}  // namespace

System::Object* TouchInputModule::MenuEntry()
{
    return Kelto::New<LudraEngine::AddComponentMenu>(Kelto::Str("Event/Touch Input Module"));
}

bool TouchInputModule::UseFakeInput()
{
    return !LudraEngine::Input::get_touchSupported();
}

void TouchInputModule::UpdateModule()
{
    m_LastMousePosition = m_MousePosition;
    m_MousePosition = MousePosition();
}

bool TouchInputModule::IsModuleSupported()
{
    return m_AllowActivationOnStandalone || LudraEngine::Input::get_touchSupported();
}

bool TouchInputModule::ShouldActivateModule()
{
    if (!PointerInputModule::ShouldActivateModule())
        return false;
    if (UseFakeInput())
    {
        const bool down = LudraEngine::Input::GetMouseButtonDown(0);
        const bool moved = (m_MousePosition - m_LastMousePosition).get_sqrMagnitude() > 0.0f;
        return down || moved;
    }
    for (int32_t i = 0; i < LudraEngine::Input::get_touchCount(); ++i)
    {
        const LudraEngine::TouchPhase phase = LudraEngine::Input::GetTouch(i).get_phase();
        if (phase == LudraEngine::TouchPhase::Began || phase == LudraEngine::TouchPhase::Moved ||
            phase == LudraEngine::TouchPhase::Stationary)
            return true;
    }
    return false;
}

void TouchInputModule::Process()
{
    if (UseFakeInput())
        FakeTouches();
    else
        ProcessTouchEvents();
}

void TouchInputModule::FakeTouches()
{
    MouseButtonEventData* left = GetMousePointerEventData()->GetButtonState(InputButton::Left)->get_eventData();
    PointerEventData* record = left->buttonData;
    if (left->PressedThisFrame())
        record->set_delta(LudraEngine::Vector2(0.0f, 0.0f));
    ProcessTouchPress(record, left->PressedThisFrame(), left->ReleasedThisFrame());
    if (LudraEngine::Input::GetMouseButton(0))
    {
        ProcessMove(record);
        ProcessDrag(record);
    }
}

// The count is read again each time: a handler may not change the engine's
// touches, but reading it fresh costs nothing and never overruns.
void TouchInputModule::ProcessTouchEvents()
{
    for (int32_t i = 0; i < LudraEngine::Input::get_touchCount(); ++i)
        ProcessTouch(LudraEngine::Input::GetTouch(i));
}

void TouchInputModule::ProcessTouch(LudraEngine::Touch touch)
{
    bool pressed = false;
    bool released = false;
    PointerEventData* record = GetTouchPointerEventData(touch, pressed, released);
    ProcessTouchPress(record, pressed, released);
    if (!released)
    {
        ProcessMove(record);
        ProcessDrag(record);
    }
    else
    {
        RemovePointerData(record);
    }
}

void TouchInputModule::ProcessTouchPress(PointerEventData* pointerEvent, bool pressed, bool released)
{
    Kelto::NotNull(pointerEvent);
    LudraEngine::GameObject* over = pointerEvent->get_pointerCurrentRaycast().get_gameObject();
    if (pressed)
    {
        pointerEvent->set_eligibleForClick(true);
        pointerEvent->set_delta(LudraEngine::Vector2(0.0f, 0.0f));
        pointerEvent->set_dragging(false);
        pointerEvent->set_useDragThreshold(true);
        pointerEvent->set_pressPosition(pointerEvent->get_position());
        pointerEvent->set_pointerPressRaycast(pointerEvent->get_pointerCurrentRaycast());
        DeselectIfSelectionChanged(over, pointerEvent);
        // A touch has no hover before it lands: its enter comes before the down.
        if (LudraEngine::Object::op_Inequality(pointerEvent->get_pointerEnter(), over))
        {
            HandlePointerExitAndEnter(pointerEvent, over);
            pointerEvent->set_pointerEnter(over);
        }
        LudraEngine::GameObject* newPressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
            over, pointerEvent, ExecuteEvents::get_pointerDownHandler());
        if (LudraEngine::Object::op_Equality(newPressed, nullptr))
            newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        const float time = LudraEngine::Time::get_unscaledTime();
        if (LudraEngine::Object::op_Equality(newPressed, pointerEvent->get_lastPress()))
        {
            const float sincePrevious = time - pointerEvent->get_clickTime();
            pointerEvent->set_clickCount(sincePrevious < kDoubleClickSeconds ? pointerEvent->get_clickCount() + 1 : 1);
            pointerEvent->set_clickTime(time);
        }
        else
        {
            pointerEvent->set_clickCount(1);
        }
        pointerEvent->set_pointerPress(newPressed);
        pointerEvent->set_rawPointerPress(over);
        pointerEvent->set_clickTime(time);
        pointerEvent->set_pointerDrag(ExecuteEvents::GetEventHandler<IDragHandler>(over));
        if (LudraEngine::Object::op_Inequality(pointerEvent->get_pointerDrag(), nullptr))
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(pointerEvent->get_pointerDrag(), pointerEvent,
                                                                    ExecuteEvents::get_initializePotentialDrag());
    }
    if (released)
    {
        ExecuteEvents::Execute<IPointerUpHandler>(pointerEvent->get_pointerPress(), pointerEvent,
                                                  ExecuteEvents::get_pointerUpHandler());
        LudraEngine::GameObject* upHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        if (LudraEngine::Object::op_Inequality(pointerEvent->get_pointerPress(), nullptr) &&
            LudraEngine::Object::op_Equality(pointerEvent->get_pointerPress(), upHandler) &&
            pointerEvent->get_eligibleForClick())
            ExecuteEvents::Execute<IPointerClickHandler>(pointerEvent->get_pointerPress(), pointerEvent,
                                                         ExecuteEvents::get_pointerClickHandler());
        else if (LudraEngine::Object::op_Inequality(pointerEvent->get_pointerDrag(), nullptr))
            ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, pointerEvent, ExecuteEvents::get_dropHandler());
        pointerEvent->set_eligibleForClick(false);
        pointerEvent->set_pointerPress(nullptr);
        pointerEvent->set_rawPointerPress(nullptr);
        if (LudraEngine::Object::op_Inequality(pointerEvent->get_pointerDrag(), nullptr) &&
            pointerEvent->get_dragging())
            ExecuteEvents::Execute<IEndDragHandler>(pointerEvent->get_pointerDrag(), pointerEvent,
                                                    ExecuteEvents::get_endDragHandler());
        pointerEvent->set_dragging(false);
        pointerEvent->set_pointerDrag(nullptr);
        // A lifted finger leaves nothing hovered.
        ExecuteEvents::ExecuteHierarchy<IPointerExitHandler>(pointerEvent->get_pointerEnter(), pointerEvent,
                                                             ExecuteEvents::get_pointerExitHandler());
        pointerEvent->set_pointerEnter(nullptr);
    }
}

void TouchInputModule::DeactivateModule()
{
    PointerInputModule::DeactivateModule();
    ClearSelection();
}

System::String* TouchInputModule::ToString()
{
    std::string text;
    if (UseFakeInput())
    {
        text = "Touch input module, the mouse standing in for touches";
        PointerEventData* left = GetLastPointerEventData(kMouseLeftId);
        if (left != nullptr)
            text += "\n" + left->ToString()->ToUTF8();
        return Kelto::Str(text);
    }
    text = "Touch input module";
    m_PointerData->ForEach([&](int32_t id, PointerEventData* record) {
        text += "\nPointer " + std::to_string(id) + ": " + (record != nullptr ? record->ToString()->ToUTF8() : "null");
    });
    return Kelto::Str(text);
}
}  // namespace LudraEngine::EventSystems

KELTO_DEFINE(LudraEngine::EventSystems::TouchInputModule)
