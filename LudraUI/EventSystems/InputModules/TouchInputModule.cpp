#include "LudraUI/EventSystems/InputModules/TouchInputModule.h"

#include <string>

#include "LudraEngine/Attributes.h"
#include "LudraUI/EventSystems/ExecuteEvents.h"

namespace LudraEngine::EventSystems
{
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
    LudraEngine::GameObject* over = Kelto::NotNull(pointerEvent)->get_pointerCurrentRaycast().get_gameObject();
    if (pressed)
        ProcessPress(pointerEvent, over, true);
    if (released)
    {
        ProcessRelease(pointerEvent, over);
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
