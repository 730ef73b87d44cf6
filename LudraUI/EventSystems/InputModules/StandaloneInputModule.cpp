/*
 * Turns the mouse and the named virtual axes and buttons into events, one pass of Process per
 * frame. The selected object gets its update event first; if that event is used, navigation is
 * skipped, and a used move in turn holds back submit and cancel. The mouse pass follows in either
 * case and works on the shared MouseState records, left button first, then right, then middle,
 * then scrolling. Handlers run in the middle of these passes and may end the module's turn, so
 * StillCurrent is asked after press handling before a record is touched again. m_NextAction
 * carries the repeat time of held directions from frame to frame.
 */
#include "LudraUI/EventSystems/InputModules/StandaloneInputModule.h"

#include <limits>

#include "LudraEngine/Attributes.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Time.h"
#include "LudraUI/EventSystems/EventSystem.h"
#include "LudraUI/EventSystems/ExecuteEvents.h"
#include "LudraUI/UI/Core/EngineObjects.h"
#include "LudraUI/UI/UIAssembly.h"

namespace LudraEngine::EventSystems
{
namespace
{
// A fresh press of the axis's button counts as a full step its way.
float FullStepOnPress(float value, bool pressed)
{
    // A press with a raw value of 0 has no side to step to, so it stays 0. On the press frame 0.05
    // becomes 1 and -0.05 becomes -1; without a press both pass unchanged.
    if (!pressed || value == 0.0f)
        return value;
    return value < 0.0f ? -1.0f : 1.0f;
}
}  // namespace

System::Object* StandaloneInputModule::MenuEntry()
{
    return Kelto::New<LudraEngine::AddComponentMenu>(Kelto::Str("Event/Standalone Input Module"));
}

System::Object* StandaloneInputModule::ModeIsObsolete()
{
    return Kelto::New<System::ObsoleteAttribute>(Kelto::Str(
        "Mode is no longer needed on input module as it handles both mouse and keyboard simultaneously."));
}

// The input manager's own virtual axes and buttons.
void StandaloneInputModule::Ctor()
{
    PointerInputModule::Ctor();
    m_HorizontalAxis = Kelto::Str("Horizontal");
    m_VerticalAxis = Kelto::Str("Vertical");
    m_SubmitButton = Kelto::Str("Submit");
    m_CancelButton = Kelto::Str("Cancel");
    // Ten moves a second, so a held direction repeats about every 0.1 seconds.
    m_InputActionsPerSecond = 10.0f;
}

bool StandaloneInputModule::IsModuleSupported()
{
    return m_AllowActivationOnMobileDevice || LudraEngine::Input::get_mousePresent();
}

// Every input is read, in this order, whichever answers first.
bool StandaloneInputModule::ShouldActivateModule()
{
    // The base class can refuse before any axis or button is read.
    if (!PointerInputModule::ShouldActivateModule())
        return false;
    bool wanted = LudraEngine::Input::GetButtonDown(m_SubmitButton);
    wanted |= LudraEngine::Input::GetButtonDown(m_CancelButton);
    // No dead zone applies here: any deflection that is not approximately 0 is enough to ask for
    // activation.
    wanted |= !LudraEngine::Mathf::Approximately(LudraEngine::Input::GetAxisRaw(m_HorizontalAxis), 0.0f);
    wanted |= !LudraEngine::Mathf::Approximately(LudraEngine::Input::GetAxisRaw(m_VerticalAxis), 0.0f);
    wanted |= MouseMoved();
    wanted |= LudraEngine::Input::GetMouseButtonDown(0);
    return wanted;
}

// The selection comes back as it was.
void StandaloneInputModule::ActivateModule()
{
    PointerInputModule::ActivateModule();
    EventSystem* system = get_eventSystem();
    if (UI::IsGone(system))
        return;
    // Three candidates in order: the current selection, the last one, then the configured first
    // one. Each is tried only when the one before is null or destroyed, so a live current
    // selection is simply set again.
    LudraEngine::GameObject* toSelect = system->get_currentSelectedGameObject();
    if (UI::IsGone(toSelect))
        toSelect = system->get_lastSelectedGameObject();
    if (UI::IsGone(toSelect))
        toSelect = system->get_firstSelectedGameObject();
    system->SetSelectedGameObject(toSelect, GetBaseEventData());
}

void StandaloneInputModule::DeactivateModule()
{
    PointerInputModule::DeactivateModule();
    ClearSelection();
}

void StandaloneInputModule::Process()
{
    bool usedEvent = SendUpdateEventToSelectedObject();
    // Read after the update event, because its handler is free to change or destroy the event
    // system.
    EventSystem* system = get_eventSystem();
    if (!UI::IsGone(system) && system->get_sendNavigationEvents())
    {
        // The move's answer replaces usedEvent, so the test below sees whichever of the two events
        // ran last. The answer of submit and cancel is dropped, since nothing later depends on it.
        if (!usedEvent)
            usedEvent = SendMoveEventToSelectedObject();
        if (!usedEvent)
            SendSubmitEventToSelectedObject();
    }
    ProcessMouseEvent();
}

bool StandaloneInputModule::SendUpdateEventToSelectedObject()
{
    EventSystem* system = get_eventSystem();
    if (UI::IsGone(system) || UI::IsGone(system->get_currentSelectedGameObject()))
        return false;
    BaseEventData* data = GetBaseEventData();
    ExecuteEvents::Execute<IUpdateSelectedHandler>(system->get_currentSelectedGameObject(), data,
                                                   ExecuteEvents::get_updateSelectedHandler());
    // The flag is read from the same record the handler received: a handler that marks it used
    // keeps the navigation events from being sent this frame.
    return data->get_used();
}

bool StandaloneInputModule::SendMoveEventToSelectedObject()
{
    // Unscaled time keeps advancing when the game's time scale is 0, so held directions still
    // repeat in a paused game's menus.
    const float time = LudraEngine::Time::get_unscaledTime();
    if (!AllowMoveEventProcessing(time))
        return false;
    const LudraEngine::Vector2 movement = GetRawMoveVector();
    AxisEventData* axisEventData = GetAxisEventData(movement.x, movement.y, kDefaultMoveDeadZone);
    // The test below uses the vector stored in the record, not the local movement, so it judges
    // exactly what the handler will read.
    const LudraEngine::Vector2 moveVector = axisEventData->get_moveVector();
    EventSystem* system = get_eventSystem();
    if ((!LudraEngine::Mathf::Approximately(moveVector.x, 0.0f) ||
         !LudraEngine::Mathf::Approximately(moveVector.y, 0.0f)) &&
        !UI::IsGone(system))
        ExecuteEvents::Execute<IMoveHandler>(system->get_currentSelectedGameObject(), axisEventData,
                                             ExecuteEvents::get_moveHandler());
    // A rate of 0 never repeats; a negative or not-a-number rate read from a
    // file is taken the same way rather than as a move every frame.
    m_NextAction = m_InputActionsPerSecond > 0.0f ? time + 1.0f / m_InputActionsPerSecond
                                                 : std::numeric_limits<float>::infinity();
    return axisEventData->get_used();
}

bool StandaloneInputModule::SendSubmitEventToSelectedObject()
{
    // The selection is checked once here but fetched again for each event, so the record goes to
    // whatever is selected at that moment.
    EventSystem* system = get_eventSystem();
    if (UI::IsGone(system) || UI::IsGone(system->get_currentSelectedGameObject()))
        return false;
    BaseEventData* data = GetBaseEventData();
    if (LudraEngine::Input::GetButtonDown(m_SubmitButton))
        ExecuteEvents::Execute<ISubmitHandler>(system->get_currentSelectedGameObject(), data,
                                               ExecuteEvents::get_submitHandler());
    // A submit handler may have moved the selection: cancel goes to the new one.
    if (LudraEngine::Input::GetButtonDown(m_CancelButton))
        ExecuteEvents::Execute<ICancelHandler>(system->get_currentSelectedGameObject(), data,
                                               ExecuteEvents::get_cancelHandler());
    // Submit and cancel share one record, so the flag is read once, after both had their chance.
    return data->get_used();
}

// The comparison is strict. At 10 moves a second, a pass at 3.0 sets m_NextAction to about 3.1: a
// frame at 3.05 is refused unless an axis button went down in it, and one at 3.12 passes. A fresh
// press also gets through when m_NextAction is infinite, which is how a rate of 0 still allows
// single steps.
bool StandaloneInputModule::AllowMoveEventProcessing(float time)
{
    const bool horizontal = LudraEngine::Input::GetButtonDown(m_HorizontalAxis);
    const bool vertical = LudraEngine::Input::GetButtonDown(m_VerticalAxis);
    return horizontal || vertical || time > m_NextAction;
}

// Each axis is widened on its own: a fresh horizontal press at -0.3 with the vertical axis held at
// 0.4 gives (-1, 0.4).
LudraEngine::Vector2 StandaloneInputModule::GetRawMoveVector()
{
    const float x = LudraEngine::Input::GetAxisRaw(m_HorizontalAxis);
    const float y = LudraEngine::Input::GetAxisRaw(m_VerticalAxis);
    return LudraEngine::Vector2(FullStepOnPress(x, LudraEngine::Input::GetButtonDown(m_HorizontalAxis)),
                                FullStepOnPress(y, LudraEngine::Input::GetButtonDown(m_VerticalAxis)));
}

// Only the left button's record hovers; the other two share its position
// and hit but send no enter or exit of their own. A press or release may
// close the menu that holds the event system: the rest of the frame would
// then reach records the module no longer holds, so it ends there.
void StandaloneInputModule::ProcessMouseEvent()
{
    MouseState* mouseData = GetMousePointerEventData();
    // Both answers cover all the buttons, so a right or middle click alone is enough to run the
    // whole pass, the left button's steps included.
    const bool pressed = mouseData->AnyPressesThisFrame();
    const bool released = mouseData->AnyReleasesThisFrame();
    MouseButtonEventData* left = mouseData->GetButtonState(InputButton::Left)->get_eventData();
    if (!UseMouse(pressed, released, left->buttonData))
        return;
    // The press step comes before move and drag, so that ProcessDrag sees the record as this
    // frame's press or release left it.
    ProcessMousePress(left);
    if (!StillCurrent())
        return;
    ProcessMove(left->buttonData);
    ProcessDrag(left->buttonData);
    MouseButtonEventData* right = mouseData->GetButtonState(InputButton::Right)->get_eventData();
    ProcessMousePress(right);
    if (!StillCurrent())
        return;
    ProcessDrag(right->buttonData);
    MouseButtonEventData* middle = mouseData->GetButtonState(InputButton::Middle)->get_eventData();
    ProcessMousePress(middle);
    if (!StillCurrent())
        return;
    ProcessDrag(middle->buttonData);

    // Scrolling belongs to no button, so it is sent once, with the left record. The squared length
    // catches both directions and both axes: a delta of (0, -1) gives 1.
    PointerEventData* leftRecord = left->buttonData;
    if (!LudraEngine::Mathf::Approximately(leftRecord->get_scrollDelta().get_sqrMagnitude(), 0.0f))
    {
        // The object under the pointer is first resolved to its scroll handler, and the event then
        // starts from that handler rather than from the object that was hit.
        LudraEngine::GameObject* scrollHandler =
            ExecuteEvents::GetEventHandler<IScrollHandler>(leftRecord->get_pointerCurrentRaycast().get_gameObject());
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(scrollHandler, leftRecord, ExecuteEvents::get_scrollHandler());
    }
}

// The record is looked at only when no button changed. IsPointerMoving runs before IsScrolling, so
// the one null check covers both. A button held over a resting pointer gives false, and no drag
// step runs that frame.
bool StandaloneInputModule::UseMouse(bool pressed, bool released, PointerEventData* pointerData)
{
    return pressed || released || Kelto::NotNull(pointerData)->IsPointerMoving() || pointerData->IsScrolling();
}

void StandaloneInputModule::ProcessMousePress(MouseButtonEventData* data)
{
    PointerEventData* pointerEvent = Kelto::NotNull(Kelto::NotNull(data)->buttonData);
    // Taken once, before any handler runs, so a press and a release in the same frame act on the
    // same object. The two tests below are independent for that case: a quick click runs both,
    // press first.
    LudraEngine::GameObject* over = pointerEvent->get_pointerCurrentRaycast().get_gameObject();
    if (data->PressedThisFrame())
        ProcessPress(pointerEvent, over, false);
    if (data->ReleasedThisFrame())
    {
        ProcessRelease(pointerEvent, over);
        // What lies under the released pointer gets fresh enters, unless a
        // click handler ended the module's frame.
        if (StillCurrent() && LudraEngine::Object::op_Inequality(over, pointerEvent->get_pointerEnter()))
        {
            // The call with no target clears what the record had entered; the second call then
            // starts from nothing, so even parents common to the old and new targets are entered
            // again.
            HandlePointerExitAndEnter(pointerEvent, nullptr);
            HandlePointerExitAndEnter(pointerEvent, over);
        }
    }
}
KELTO_DEFINE_ENUM_WITH(StandaloneInputModule::InputMode, LudraEngine::UI::kKeltoAssembly, "LudraEngine.EventSystems",
                       "StandaloneInputModule/InputMode", &StandaloneInputModule::ModeIsObsolete)
}  // namespace LudraEngine::EventSystems

KELTO_DEFINE(LudraEngine::EventSystems::StandaloneInputModule)
