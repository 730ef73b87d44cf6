/*
 * Turns raw mouse and touch input into per-pointer event records and delivers the hover, press,
 * drag and release events that follow from them. One record per pointer id lives in a map and is
 * reused across frames, so a delta is measured against the position left by the previous sample.
 * Sampling comes first: it fills position, delta and the current raycast hit, which the move,
 * press and drag steps then read. Press stores the press object, drag object and click count in
 * the record, drag may cancel that press, and release uses up what is left. Clearing the selection
 * drops all records, so the next sample of any pointer starts afresh.
 */
#include "LudraUI/EventSystems/InputModules/PointerInputModule.h"

#include <string>

#include "LudraEngine/Time.h"
#include "LudraUI/EventSystems/EventSystem.h"
#include "LudraUI/EventSystems/ExecuteEvents.h"
#include "LudraUI/UI/Core/EngineObjects.h"

namespace LudraEngine::EventSystems
{
void PointerInputModule::MouseState::Ctor()
{
    m_TrackedButtons = Kelto::New<ButtonList>();
}

bool PointerInputModule::MouseState::AnyPressesThisFrame()
{
    for (int32_t i = 0; i < m_TrackedButtons->get_Count(); ++i)
        if (m_TrackedButtons->get_Item(i)->get_eventData()->PressedThisFrame())
            return true;
    return false;
}

bool PointerInputModule::MouseState::AnyReleasesThisFrame()
{
    for (int32_t i = 0; i < m_TrackedButtons->get_Count(); ++i)
        if (m_TrackedButtons->get_Item(i)->get_eventData()->ReleasedThisFrame())
            return true;
    return false;
}

// Finds the entry by linear search and adds one on a miss, so there is at most one entry per
// button and the result is never null.
PointerInputModule::ButtonState* PointerInputModule::MouseState::GetButtonState(InputButton button)
{
    for (int32_t i = 0; i < m_TrackedButtons->get_Count(); ++i)
        if (m_TrackedButtons->get_Item(i)->get_button() == button)
            return m_TrackedButtons->get_Item(i);
    auto* state = Kelto::New<ButtonState>();
    state->set_button(button);
    state->set_eventData(Kelto::New<MouseButtonEventData>());
    // Added only once its event data is set, because the two Any scans read through get_eventData
    // without a null check.
    m_TrackedButtons->Add(state);
    return state;
}

// Overwrites the button's existing event data in place, so a caller that keeps the MouseState sees
// the new frame's values in the same objects.
void PointerInputModule::MouseState::SetButtonState(InputButton button, FramePressState stateForMouseButton,
                                                    PointerEventData* data)
{
    MouseButtonEventData* eventData = GetButtonState(button)->get_eventData();
    eventData->buttonState = stateForMouseButton;
    eventData->buttonData = data;
}

void PointerInputModule::Ctor()
{
    BaseInputModule::Ctor();
    m_PointerData = Kelto::New<PointerMap>();
    m_MouseState = Kelto::New<MouseState>();
}

// Shifts the current position into the last one before sampling again; in the other order both
// would be equal and MouseMoved would never report movement.
void PointerInputModule::UpdateModule()
{
    m_LastMousePosition = m_MousePosition;
    m_MousePosition = MousePosition();
}

// Both positions get the same value, so MouseMoved stays false until an UpdateModule samples a
// different position.
void PointerInputModule::ActivateModule()
{
    BaseInputModule::ActivateModule();
    m_MousePosition = MousePosition();
    m_LastMousePosition = m_MousePosition;
}

// False covers two cases: the record already existed, or it is missing and create is false.
// Callers tell them apart by data, which is null only in the second case if the map holds no null
// records.
bool PointerInputModule::GetPointerData(int32_t id, PointerEventData*& data, bool create)
{
    PointerEventData* found = nullptr;
    if (m_PointerData->TryGetValue(id, found))
    {
        data = found;
        return false;
    }
    data = nullptr;
    if (!create)
        return false;
    data = Kelto::New<PointerEventData>(get_eventSystem());
    data->set_pointerId(id);
    m_PointerData->Add(id, data);
    return true;
}

// Once removed, the same id counts as new: the next touch sample with it creates a record and
// reports pressed again.
void PointerInputModule::RemovePointerData(PointerEventData* data)
{
    m_PointerData->Remove(Kelto::NotNull(data)->get_pointerId());
}

// Works on the position already stored in the record, so callers set that first. The scratch list
// is shared by all pointers and emptied after use, so one pointer's hits don't leak into the next
// one's.
void PointerInputModule::RaycastInto(PointerEventData* data)
{
    // A module without its event system (logged when enabled) finds nothing.
    if (LudraEngine::Object::op_Inequality(get_eventSystem(), nullptr))
        get_eventSystem()->RaycastAll(data, m_RaycastResultCache);
    data->set_pointerCurrentRaycast(FindFirstRaycast(m_RaycastResultCache));
    m_RaycastResultCache->Clear();
}

PointerEventData* PointerInputModule::GetTouchPointerEventData(LudraEngine::Touch input, bool& pressed, bool& released)
{
    PointerEventData* data = nullptr;
    const bool created = GetPointerData(input.get_fingerId(), data, true);
    data->Reset();
    // Pressed and released can both be true: a finger first seen in phase Ended has just had its
    // record created, so the caller gets a full press and release in one frame.
    pressed = created || input.get_phase() == LudraEngine::TouchPhase::Began;
    released = input.get_phase() == LudraEngine::TouchPhase::Canceled || input.get_phase() == LudraEngine::TouchPhase::Ended;
    if (created)
        data->set_position(input.get_position());
    // Must run before the position is overwritten below. A finger going from (100, 50) to (103,
    // 54) gets delta (3, 4); on a press the delta is zero even if a kept record still holds an old
    // position.
    data->set_delta(pressed ? LudraEngine::Vector2(0.0f, 0.0f) : input.get_position() - data->get_position());
    data->set_position(input.get_position());
    data->set_button(InputButton::Left);
    RaycastInto(data);
    return data;
}

// Copies only what the buttons share: position, movement, scroll, hit and hover. Press object,
// drag object, click count, button and pointer id are left alone, so each button keeps its own
// press cycle.
void PointerInputModule::CopyFromTo(PointerEventData* from, PointerEventData* to)
{
    Kelto::NotNull(from);
    Kelto::NotNull(to);
    to->set_position(from->get_position());
    to->set_delta(from->get_delta());
    to->set_scrollDelta(from->get_scrollDelta());
    to->set_pointerCurrentRaycast(from->get_pointerCurrentRaycast());
    to->set_pointerEnter(from->get_pointerEnter());
    to->set_worldPosition(from->get_worldPosition());
    to->set_worldNormal(from->get_worldNormal());
}

// The combined case has to be tested first: with down and up both true, testing down alone would
// return Pressed and the release would be lost.
PointerEventData::FramePressState PointerInputModule::PressStateOf(bool down, bool up)
{
    if (down && up)
        return FramePressState::PressedAndReleased;
    if (down)
        return FramePressState::Pressed;
    if (up)
        return FramePressState::Released;
    return FramePressState::NotChanged;
}

PointerEventData::FramePressState PointerInputModule::StateForMouseButton(int32_t buttonId)
{
    return PressStateOf(LudraEngine::Input::GetMouseButtonDown(buttonId), LudraEngine::Input::GetMouseButtonUp(buttonId));
}

LudraEngine::Vector2 PointerInputModule::MousePosition()
{
    const LudraEngine::Vector3 at = LudraEngine::Input::get_mousePosition();
    return LudraEngine::Vector2(at.x, at.y);
}

bool PointerInputModule::MouseMoved() const
{
    return (m_MousePosition - m_LastMousePosition).get_sqrMagnitude() > 0.0f;
}

// Meant to be asked again after handlers have run, since the answer can change within a frame. The
// event system is checked for being gone before it is dereferenced.
bool PointerInputModule::StillCurrent()
{
    EventSystem* system = get_eventSystem();
    return get_isActiveAndEnabled() && !UI::IsGone(system) && system->get_currentInputModule() == this;
}

// Samples the left record in full, then copies it to the right and middle ones. Each call consumes
// the movement: a second call at an unchanged position yields a zero delta. The returned
// MouseState is the module's single instance and is overwritten by the next call.
PointerInputModule::MouseState* PointerInputModule::GetMousePointerEventData()
{
    PointerEventData* left = nullptr;
    const bool created = GetPointerData(kMouseLeftId, left, true);
    left->Reset();
    // A new record has no earlier position, so it takes the current one first and its first delta
    // comes out as zero instead of a jump.
    if (created)
        left->set_position(MousePosition());
    const LudraEngine::Vector2 position = MousePosition();
    left->set_delta(position - left->get_position());
    left->set_position(position);
    left->set_scrollDelta(LudraEngine::Input::get_mouseScrollDelta());
    left->set_button(InputButton::Left);
    RaycastInto(left);

    PointerEventData* right = nullptr;
    GetPointerData(kMouseRightId, right, true);
    // Has to follow the left record's raycast, otherwise the copy would carry the previous frame's
    // hit.
    CopyFromTo(left, right);
    right->set_button(InputButton::Right);
    PointerEventData* middle = nullptr;
    GetPointerData(kMouseMiddleId, middle, true);
    CopyFromTo(left, middle);
    middle->set_button(InputButton::Middle);

    m_MouseState->SetButtonState(InputButton::Left, StateForMouseButton(0), left);
    m_MouseState->SetButtonState(InputButton::Right, StateForMouseButton(1), right);
    m_MouseState->SetButtonState(InputButton::Middle, StateForMouseButton(2), middle);
    return m_MouseState;
}

// Returns null for a pointer that has no record.
PointerEventData* PointerInputModule::GetLastPointerEventData(int32_t id)
{
    PointerEventData* data = nullptr;
    GetPointerData(id, data, false);
    return data;
}

bool PointerInputModule::ShouldStartDrag(LudraEngine::Vector2 pressPos, LudraEngine::Vector2 currentPos,
                                         float threshold, bool useDragThreshold)
{
    if (!useDragThreshold)
        return true;
    // Compares squares, which avoids a square root. With threshold 10, a move of (6, 8) gives 100
    // >= 100 and starts the drag; (6, 7) gives 85 and does not.
    return (pressPos - currentPos).get_sqrMagnitude() >= threshold * threshold;
}

// The hover target is the record's current raycast hit, so the record must have been sampled this
// frame.
void PointerInputModule::ProcessMove(PointerEventData* pointerEvent)
{
    HandlePointerExitAndEnter(pointerEvent, Kelto::NotNull(pointerEvent)->get_pointerCurrentRaycast().get_gameObject());
}

void PointerInputModule::ProcessDrag(PointerEventData* pointerEvent)
{
    Kelto::NotNull(pointerEvent);
    // A pointer that did not move gets neither a begin nor a drag event, even in the middle of a
    // drag.
    if (!(pointerEvent->get_delta().get_sqrMagnitude() > 0.0f))
        return;
    const bool hasDrag = LudraEngine::Object::op_Inequality(pointerEvent->get_pointerDrag(), nullptr);
    if (hasDrag && !pointerEvent->get_dragging())
    {
        // Without an event system the threshold is 0, so any movement starts the drag.
        const float threshold = LudraEngine::Object::op_Inequality(get_eventSystem(), nullptr)
                                    ? static_cast<float>(get_eventSystem()->get_pixelDragThreshold())
                                    : 0.0f;
        if (ShouldStartDrag(pointerEvent->get_pressPosition(), pointerEvent->get_position(), threshold,
                            pointerEvent->get_useDragThreshold()))
        {
            ExecuteEvents::Execute<IBeginDragHandler>(pointerEvent->get_pointerDrag(), pointerEvent,
                                                      ExecuteEvents::get_beginDragHandler());
            // Set after the begin event, so the begin handler still sees dragging as false.
            pointerEvent->set_dragging(true);
        }
    }
    // Not an else branch: the frame that begins a drag also sends its first drag event. The drag
    // object is tested again because the begin handler may have cleared or destroyed it.
    if (pointerEvent->get_dragging() && LudraEngine::Object::op_Inequality(pointerEvent->get_pointerDrag(), nullptr))
    {
        if (LudraEngine::Object::op_Inequality(pointerEvent->get_pointerPress(), pointerEvent->get_pointerDrag()))
        {
            ExecuteEvents::Execute<IPointerUpHandler>(pointerEvent->get_pointerPress(), pointerEvent,
                                                      ExecuteEvents::get_pointerUpHandler());
            // With eligibility gone, ProcessRelease cannot send a click for this press and goes to
            // its drop branch instead.
            pointerEvent->set_eligibleForClick(false);
            pointerEvent->set_pointerPress(nullptr);
            pointerEvent->set_rawPointerPress(nullptr);
        }
        ExecuteEvents::Execute<IDragHandler>(pointerEvent->get_pointerDrag(), pointerEvent,
                                             ExecuteEvents::get_dragHandler());
    }
}

void PointerInputModule::ProcessPress(PointerEventData* pointerEvent, LudraEngine::GameObject* over, bool enterFirst)
{
    pointerEvent->set_eligibleForClick(true);
    // A ProcessDrag on this record before the next sample returns early because of the zero delta.
    pointerEvent->set_delta(LudraEngine::Vector2(0.0f, 0.0f));
    pointerEvent->set_dragging(false);
    // Reset on each press and before the potential-drag event below, so a handler of that event
    // can switch the threshold off for this press.
    pointerEvent->set_useDragThreshold(true);
    pointerEvent->set_pressPosition(pointerEvent->get_position());
    pointerEvent->set_pointerPressRaycast(pointerEvent->get_pointerCurrentRaycast());
    DeselectIfSelectionChanged(over, pointerEvent);
    if (enterFirst && LudraEngine::Object::op_Inequality(pointerEvent->get_pointerEnter(), over))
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
        // The gap runs from the previous press, not from the first of the series. Presses of one
        // object at 1.0, 1.2 and 1.4 s count 1, 2, 3; another at 1.8 s is 0.4 s later and starts
        // again at 1.
        const float sincePrevious = time - pointerEvent->get_clickTime();
        pointerEvent->set_clickCount(sincePrevious < kDoubleClickSeconds ? pointerEvent->get_clickCount() + 1 : 1);
    }
    else
    {
        pointerEvent->set_clickCount(1);
    }
    pointerEvent->set_pointerPress(newPressed);
    pointerEvent->set_rawPointerPress(over);
    // Stored only after the gap above was measured against the old value.
    pointerEvent->set_clickTime(time);
    pointerEvent->set_pointerDrag(ExecuteEvents::GetEventHandler<IDragHandler>(over));
    if (LudraEngine::Object::op_Inequality(pointerEvent->get_pointerDrag(), nullptr))
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(pointerEvent->get_pointerDrag(), pointerEvent,
                                                                ExecuteEvents::get_initializePotentialDrag());
}

void PointerInputModule::ProcessRelease(PointerEventData* pointerEvent, LudraEngine::GameObject* over)
{
    ExecuteEvents::Execute<IPointerUpHandler>(pointerEvent->get_pointerPress(), pointerEvent,
                                              ExecuteEvents::get_pointerUpHandler());
    // A click needs the handler under the release point to be the press object itself. Press A and
    // release over B, and the two differ: no click is sent, and B gets a drop if the press had a
    // drag object.
    LudraEngine::GameObject* upHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // A press nothing took, released over nothing that clicks, is a click
    // on no object: it still ends here, so an undragged tap drops nothing.
    if (LudraEngine::Object::op_Equality(pointerEvent->get_pointerPress(), upHandler) &&
        pointerEvent->get_eligibleForClick())
        ExecuteEvents::Execute<IPointerClickHandler>(pointerEvent->get_pointerPress(), pointerEvent,
                                                     ExecuteEvents::get_pointerClickHandler());
    else if (LudraEngine::Object::op_Inequality(pointerEvent->get_pointerDrag(), nullptr))
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, pointerEvent, ExecuteEvents::get_dropHandler());
    pointerEvent->set_eligibleForClick(false);
    pointerEvent->set_pointerPress(nullptr);
    pointerEvent->set_rawPointerPress(nullptr);
    // Runs before dragging and the drag object are reset, as it needs both; a press that never
    // passed the drag threshold gets no end event.
    if (LudraEngine::Object::op_Inequality(pointerEvent->get_pointerDrag(), nullptr) && pointerEvent->get_dragging())
        ExecuteEvents::Execute<IEndDragHandler>(pointerEvent->get_pointerDrag(), pointerEvent,
                                                ExecuteEvents::get_endDragHandler());
    pointerEvent->set_dragging(false);
    pointerEvent->set_pointerDrag(nullptr);
}

// Answers from the hover object last stored in the record, without a new raycast; an id without a
// record gives false.
bool PointerInputModule::IsPointerOverGameObject(int32_t pointerId)
{
    PointerEventData* last = GetLastPointerEventData(pointerId);
    return last != nullptr && LudraEngine::Object::op_Inequality(last->get_pointerEnter(), nullptr);
}

// The records are gathered before the exits go out: an exit handler may
// touch the module's records, which would break a walk over the map.
void PointerInputModule::ClearSelection()
{
    BaseEventData* baseEventData = GetBaseEventData();
    System::Collections::Generic::List<PointerEventData*>* records =
        Kelto::New<System::Collections::Generic::List<PointerEventData*>>();
    m_PointerData->ForEach([&](int32_t, PointerEventData* record) { records->Add(record); });
    for (int32_t i = 0; i < records->get_Count(); ++i)
        HandlePointerExitAndEnter(records->get_Item(i), nullptr);
    // Comes after the exits, so records that a handler adds meanwhile are dropped as well.
    m_PointerData->Clear();
    if (LudraEngine::Object::op_Inequality(get_eventSystem(), nullptr))
        get_eventSystem()->SetSelectedGameObject(nullptr, baseEventData);
}

// Only ever clears the selection; selecting the new object is left to others. Pressing something
// whose select handler is already selected changes nothing, and neither does pressing empty space
// with nothing selected, since both sides are null.
void PointerInputModule::DeselectIfSelectionChanged(LudraEngine::GameObject* currentOverGo, BaseEventData* pointerEvent)
{
    EventSystem* system = get_eventSystem();
    if (LudraEngine::Object::op_Equality(system, nullptr))
        return;
    LudraEngine::GameObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
    if (LudraEngine::Object::op_Inequality(selectHandler, system->get_currentSelectedGameObject()))
        system->SetSelectedGameObject(nullptr, pointerEvent);
}

System::String* PointerInputModule::ToString()
{
    std::string text = "Pointer input module of type: " + GetType()->get_FullName()->ToUTF8() + "\n";
    m_PointerData->ForEach([&](int32_t id, PointerEventData* record) {
        if (record == nullptr)
            return;
        text += "\nPointer: " + std::to_string(id) + "\n" + record->ToString()->ToUTF8();
    });
    return Kelto::Str(text);
}
}  // namespace LudraEngine::EventSystems

KELTO_DEFINE(LudraEngine::EventSystems::PointerInputModule)
KELTO_DEFINE(LudraEngine::EventSystems::PointerInputModule::MouseButtonEventData)
KELTO_DEFINE(LudraEngine::EventSystems::PointerInputModule::ButtonState)
KELTO_DEFINE(LudraEngine::EventSystems::PointerInputModule::MouseState)
