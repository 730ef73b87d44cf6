/*
 * Drives the pointer events of the base class from fingers, or from the left mouse button when the
 * engine reports no touch support. Both paths meet in ProcessTouchPress, which runs the press and
 * release of one record; hover and drag follow only while the contact lasts. A release exits the
 * hovered object and clears pointerEnter, so no move step may run after it in the same frame. Real
 * touches also drop their record at that point. StillCurrent is asked after the press step because
 * a handler may have ended the module's turn.
 */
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

bool TouchInputModule::IsModuleSupported()
{
    return m_AllowActivationOnStandalone || LudraEngine::Input::get_touchSupported();
}

// Touches that have ended or been cancelled do not count: with one finger lifting and a second one
// resting, the second gives true, while the lifting finger alone gives false. Without touch
// support, a left press or any mouse movement is enough.
bool TouchInputModule::ShouldActivateModule()
{
    if (!PointerInputModule::ShouldActivateModule())
        return false;
    if (UseFakeInput())
    {
        return LudraEngine::Input::GetMouseButtonDown(0) || MouseMoved();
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
    // A finger lands without having travelled, so the distance the mouse covered on its way to the
    // press is not passed on as movement of the simulated touch.
    if (left->PressedThisFrame())
        record->set_delta(LudraEngine::Vector2(0.0f, 0.0f));
    ProcessTouchPress(record, left->PressedThisFrame(), left->ReleasedThisFrame());
    // A mouse moves without a button down but a finger does not, so hover and drag need the button
    // held. On the release frame this also keeps ProcessMove from entering again what
    // ProcessTouchPress has just exited.
    if (StillCurrent() && LudraEngine::Input::GetMouseButton(0))
    {
        ProcessMove(record);
        ProcessDrag(record);
    }
}

// The count is read again each time: a handler may not change the engine's
// touches, but reading it fresh costs nothing and never overruns. A handler
// that ends the module's frame (closing the menu that holds the event
// system) leaves the later fingers unprocessed.
void TouchInputModule::ProcessTouchEvents()
{
    for (int32_t i = 0; i < LudraEngine::Input::get_touchCount() && StillCurrent(); ++i)
        ProcessTouch(LudraEngine::Input::GetTouch(i));
}

void TouchInputModule::ProcessTouch(LudraEngine::Touch touch)
{
    bool pressed = false;
    bool released = false;
    // Fills in both flags along with the record.
    PointerEventData* record = GetTouchPointerEventData(touch, pressed, released);
    ProcessTouchPress(record, pressed, released);
    if (!StillCurrent())
        return;
    if (!released)
    {
        ProcessMove(record);
        ProcessDrag(record);
    }
    else
    {
        // Comes last, since the release step above still needs the record.
        RemovePointerData(record);
    }
}

void TouchInputModule::ProcessTouchPress(PointerEventData* pointerEvent, bool pressed, bool released)
{
    // Read before any handler runs, so a tap that begins and ends within one frame presses and
    // releases over the same object.
    LudraEngine::GameObject* over = Kelto::NotNull(pointerEvent)->get_pointerCurrentRaycast().get_gameObject();
    if (pressed)
        ProcessPress(pointerEvent, over, true);
    if (released)
    {
        ProcessRelease(pointerEvent, over);
        // A lifted finger leaves nothing hovered.
        ExecuteEvents::ExecuteHierarchy<IPointerExitHandler>(pointerEvent->get_pointerEnter(), pointerEvent,
                                                             ExecuteEvents::get_pointerExitHandler());
        // Cleared only after the exit event, which is addressed through this very field.
        pointerEvent->set_pointerEnter(nullptr);
    }
}

void TouchInputModule::DeactivateModule()
{
    PointerInputModule::DeactivateModule();
    ClearSelection();
}

// The simulated touch lists the left button's record, if there is one; real touches list every
// stored record with its id, a null one as "null".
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
