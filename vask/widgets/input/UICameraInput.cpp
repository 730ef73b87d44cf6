// The input camera's frame: touches, the three mouse buttons, submit keys,
// controller axes and keys, the screen-size check, and the press and release
// step every kind of pointer shares.
#include <cmath>

#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Input.h"
#include "LudraEngine/Screen.h"
#include "LudraEngine/Time.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/debug/WexoDebug.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/input/UIInput.h"
#include "vask/widgets/interaction/UIKeyNavigation.h"
#include "vask/widgets/interaction/UIPopupList.h"
#include "vask/widgets/render/UIRoot.h"

namespace vask::widgets
{
using LudraEngine::Input;
using LudraEngine::Vector2;

namespace
{
// Left as a square to save the root. What it is compared with must be squared too, as ProcessTouch
// does with its thresholds.
float SquaredLength(Vector2 v)
{
    return v.x * v.x + v.y * v.y;
}

float Now()
{
    return RealTime::get_time();
}
}  // namespace

// Runs for the one handling camera and returns at once for the others, so a frame's input is not
// processed twice. Pointers go first, then custom input, then keys and axes, and last the scroll
// and tooltip work on the hovered object.
void UICamera::Update()
{
    if (!get_handlesEvents())
        return;
    current = this;
    WexoDebug::set_debugRaycast(debug);
    // The mouse is not left out when touch is on: ProcessTouches calls ProcessMouse itself in
    // frames without touches. Calling both here would run the mouse twice.
    if (useTouch)
        ProcessTouches();
    else if (useMouse)
        ProcessMouse();
    Fire(onCustomInput.Get());
    if ((useKeyboard || useController) && !get_disableController())
        ProcessOthers();
    if (useMouse && Alive(mHover))
    {
        // Kept in a local because the scroll callbacks may change mHover; the message then still
        // goes to the object the callbacks were given.
        GameObject* hover = mHover;
        if (!NoText(scrollAxisName))
        {
            const float scroll = GetAxis->Invoke(scrollAxisName);
            if (scroll != 0)
            {
                Fire(onScroll.Get(), hover, scroll);
                Send(hover, Message::OnScroll, Kelto::Box(scroll));
            }
        }
        // A tooltip time of zero means that none is waiting. Otherwise the tooltip opens once its
        // time has passed, or at once while a shift key is held.
        if (showTooltips && mTooltipTime != 0 && !UIPopupList::get_isOpen() &&
            (mTooltipTime < Now() || GetKey->Invoke(KeyCode::LeftShift) || GetKey->Invoke(KeyCode::RightShift)))
        {
            // Tooltip handlers find the primary mouse button as the current pointer, since the
            // steps above have already cleared or replaced it.
            currentTouch = (*mMouse)[0];
            currentTouchID = -1;
            ShowTooltip(mHover);
        }
    }
    // An object that was switched off while showing its tooltip would otherwise leave it open.
    if (Alive(mTooltip) && !WexoTools::GetActive(mTooltip.Get()))
        ShowTooltip(nullptr);
    // The current camera is valid only while the frame's events are sent; code that runs later
    // must not count on it.
    current = nullptr;
    currentTouchID = -100;
}

// Compares the screen with the size seen last and does nothing while both match. On a change the
// anchors are told first, so resize callbacks run after that broadcast.
void UICamera::LateUpdate()
{
    if (!get_handlesEvents())
        return;
    const int32_t w = LudraEngine::Screen::get_width();
    const int32_t h = LudraEngine::Screen::get_height();
    if (w == mWidth && h == mHeight)
        return;
    // Stored before anyone is told, so one change of size is announced once.
    mWidth = w;
    mHeight = h;
    UIRoot::Broadcast(NameOf(Message::UpdateAnchors));
    Fire(onScreenResize.Get());
}

// Takes each touch through the same steps: find its record, measure the movement, ray-cast, then
// press and release. Frames with no touch may fall through to the mouse.
void UICamera::ProcessTouches()
{
    // The replacement sources for the count and for the touches are tested separately. Set both
    // together, or the count of one source will index the touches of the other.
    const int32_t count = GetInputTouchCount != nullptr ? GetInputTouchCount->Invoke() : Input::get_touchCount();
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t fingerId = 0;
        LudraEngine::TouchPhase phase = LudraEngine::TouchPhase::Began;
        Vector2 position;
        int32_t tapCount = 0;
        if (GetInputTouch != nullptr)
        {
            Touch* t = Kelto::NotNull(GetInputTouch->Invoke(i));
            fingerId = t->fingerId;
            phase = t->phase;
            position = t->position;
            tapCount = t->tapCount;
        }
        else
        {
            const LudraEngine::Touch t = Input::GetTouch(i);
            fingerId = t.get_fingerId();
            phase = t.get_phase();
            position = t.get_position();
            tapCount = t.get_tapCount();
        }
        // Without multi-touch every finger shares record 1, and the loop stops after the first
        // touch: finger 7 is handled as id 1.
        currentTouchID = allowMultiTouch ? fingerId : 1;
        currentTouch = GetTouch(currentTouchID, true);
        MouseOrTouch* touch = currentTouch;
        // A new record has touchBegan set, so a touch first seen in a later phase than Began still
        // gets its press. The flag is cleared below so that this happens once.
        const bool pressed = phase == LudraEngine::TouchPhase::Began || touch->touchBegan;
        const bool unpressed = phase == LudraEngine::TouchPhase::Ended || phase == LudraEngine::TouchPhase::Canceled;
        touch->touchBegan = false;
        // Must come before the position is overwritten. On the first step the old position means
        // nothing, but the press step resets totalDelta and returns before adding this movement.
        touch->delta = position - touch->pos;
        touch->pos = position;
        set_currentKey(KeyCode::None);
        Raycast(touch);
        // A held touch goes on with the camera it was pressed under, whatever camera the ray cast
        // has just left in currentCamera.
        if (pressed)
            touch->pressedCam = currentCamera;
        else if (Alive(touch->pressed))
            currentCamera = touch->pressedCam;
        // The record of a finger is removed when it lifts, and its clickTime with it. A tap count
        // above one stands in for that: the time is set to now, so the release in ProcessRelease
        // falls within the double-click window.
        if (tapCount > 1)
            touch->clickTime = Now();
        ProcessTouch(pressed, unpressed);
        // Only after ProcessTouch, which still needs the record to send the release, click or
        // drop.
        if (unpressed)
            RemoveTouch(currentTouchID);
        touch->last = nullptr;
        currentTouch = nullptr;
        if (!allowMultiTouch)
            break;
    }
    if (count == 0)
    {
        // The first frame without touches only clears the flag, and the mouse starts one frame
        // later. With touch counts 1, 0, 0 the frames run touch, nothing, mouse.
        if (mUsingTouchEvents)
        {
            mUsingTouchEvents = false;
            return;
        }
        if (useMouse)
            ProcessMouse();
    }
    else
        mUsingTouchEvents = true;
}

// Moves the shared mouse position, ray-casts when needed, updates hover and tooltip, then runs a
// press and release step for each button. The three records share position and target but keep
// their own press and drag state.
void UICamera::ProcessMouse()
{
    // True for any button down or held, while justPressed needs one that went down this frame.
    // With several buttons held, the highest one sets the current key.
    bool isPressed = false;
    bool justPressed = false;
    for (int32_t b = 0; b < 3; ++b)
    {
        if (Input::GetMouseButtonDown(b))
        {
            set_currentKey(KeyCode(int32_t(KeyCode::Mouse0) + b));
            justPressed = true;
            isPressed = true;
        }
        else if (Input::GetMouseButton(b))
        {
            set_currentKey(KeyCode(int32_t(KeyCode::Mouse0) + b));
            isPressed = true;
        }
    }
    if (get_currentScheme() == ControlScheme::Touch)
        return;

    MouseOrTouch* mouse = (*mMouse)[0];
    currentTouch = mouse;
    const LudraEngine::Vector3 at = Input::get_mousePosition();
    const Vector2 pos(at.x, at.y);
    // The position is still updated below, so the first step that counts is measured from the
    // newest place, not from where the ignoring began.
    if (mouse->ignoreDelta != 0)
    {
        --mouse->ignoreDelta;
        mouse->delta = Vector2(0, 0);
    }
    else
        mouse->delta = pos - mouse->pos;
    const float moved = SquaredLength(mouse->delta);
    mouse->pos = pos;
    mLastPos = pos;

    bool posChanged = false;
    if (get_currentScheme() != ControlScheme::Mouse)
    {
        // Too little movement to take over from another scheme, so buttons and hover are skipped
        // as well. The position was already stored, so slow drift does not add up: steps of 0.03
        // give 0.0009 each and never pass.
        if (moved < 0.001f)
            return;
        set_currentKey(KeyCode::Mouse0);
        posChanged = true;
    }
    else
        posChanged = moved > 0.001f;

    for (int32_t b = 1; b < 3; ++b)
    {
        (*mMouse)[b]->pos = mouse->pos;
        (*mMouse)[b]->delta = mouse->delta;
    }

    // A resting pointer with no button held is cast again only after 0.02 seconds, which still
    // notices objects that move under it. Movement or a button casts at once.
    if (isPressed || posChanged || mNextRaycast < Now())
    {
        mNextRaycast = Now() + 0.02f;
        Raycast(mouse);
        for (int32_t b = 0; b < 3; ++b)
            (*mMouse)[b]->current = mouse->current;
    }

    const bool highlightChanged = !Same(mouse->last.Get(), mouse->current.Get());
    // Read before the button loop, which clears the pressed object on release; the hover test
    // below needs to know that one was held when the frame began.
    const bool wasPressed = Alive(mouse->pressed);
    // While the primary button holds an object, hover stays where it was; ProcessRelease brings it
    // up to date.
    if (!wasPressed)
        set_hoveredObject(mouse->current);

    currentTouchID = -1;
    if (highlightChanged)
        set_currentKey(KeyCode::Mouse0);

    // Movement puts off a waiting tooltip by the full delay, or closes one already shown. With
    // stickyTooltip on, only a change of the object under the pointer does so.
    if (!isPressed && posChanged && (!stickyTooltip || highlightChanged))
    {
        if (mTooltipTime != 0)
            mTooltipTime = Now() + tooltipDelay;
        else if (Alive(mTooltip))
            ShowTooltip(nullptr);
    }

    if (posChanged && onMouseMove != nullptr)
    {
        onMouseMove->Invoke(currentTouch->delta);
        currentTouch = nullptr;
    }

    // When a press or release comes together with a new target, the old object loses its hover
    // before the button events go out.
    if (highlightChanged && (justPressed || (wasPressed && !isPressed)))
        set_hoveredObject(nullptr);

    for (int32_t b = 0; b < 3; ++b)
    {
        const bool down = Input::GetMouseButtonDown(b);
        const bool up = Input::GetMouseButtonUp(b);
        currentTouch = (*mMouse)[b];
        // Buttons 0, 1 and 2 become pointer ids -1, -2 and -3, the ids GetTouch understands.
        currentTouchID = -1 - b;
        set_currentKey(KeyCode(int32_t(KeyCode::Mouse0) + b));
        if (down)
        {
            currentTouch->pressedCam = currentCamera;
            currentTouch->pressTime = Now();
        }
        else if (Alive(currentTouch->pressed))
            currentCamera = currentTouch->pressedCam;
        // Called even for a button that did not change this frame, because drag steps and the long
        // press of a held button happen in there.
        ProcessTouch(down, up);
    }

    // Hover is settled once more after the button events, and the tooltip delay starts afresh for
    // the new target.
    if (!isPressed && highlightChanged)
    {
        currentTouch = mouse;
        mTooltipTime = Now() + tooltipDelay;
        currentTouchID = -1;
        set_currentKey(KeyCode::Mouse0);
        set_hoveredObject(currentTouch->current);
    }

    currentTouch = nullptr;
    // Updated only after all buttons have run: ProcessPress compares last with current to notice
    // that the pointer entered another object.
    mouse->last = mouse->current;
    for (int32_t b = 1; b < 3; ++b)
        (*mMouse)[b]->last = mouse->last;
}

// Follows the steps of ProcessTouches with the primary button's record under touch id 1. The
// record is in activeTouches from button down to button up, and idle frames return early.
void UICamera::ProcessFakeTouches()
{
    const bool down = Input::GetMouseButtonDown(0);
    const bool up = Input::GetMouseButtonUp(0);
    if (!down && !up && !Input::GetMouseButton(0))
        return;
    currentTouchID = 1;
    currentTouch = (*mMouse)[0];
    MouseOrTouch* touch = currentTouch;
    touch->touchBegan = down;
    if (down)
    {
        touch->pressTime = Now();
        activeTouches->Add(touch);
    }
    const LudraEngine::Vector3 at = Input::get_mousePosition();
    const Vector2 pos(at.x, at.y);
    touch->delta = pos - touch->pos;
    touch->pos = pos;
    Raycast(touch);
    if (down)
        touch->pressedCam = currentCamera;
    else if (Alive(touch->pressed))
        currentCamera = touch->pressedCam;
    set_currentKey(KeyCode::None);
    ProcessTouch(down, up);
    if (up)
        activeTouches->Remove(touch);
    touch->last = nullptr;
    currentTouch = nullptr;
}

// Handles submit keys as the press and release of the controller pointer, then axis navigation,
// panning, and at last a key event for each key that went down.
void UICamera::ProcessOthers()
{
    currentTouchID = -100;
    currentTouch = controller;

    // Down and up are looked for separately, so a key tapped within one frame yields both, and
    // ProcessTouch then sends press and release together. Keypad Enter counts as submit when
    // either submit key is Return.
    bool submitDown = false;
    bool submitUp = false;
    if (submitKey0 != KeyCode::None && GetKeyDown->Invoke(submitKey0))
    {
        set_currentKey(submitKey0);
        submitDown = true;
    }
    else if (submitKey1 != KeyCode::None && GetKeyDown->Invoke(submitKey1))
    {
        set_currentKey(submitKey1);
        submitDown = true;
    }
    else if ((submitKey0 == KeyCode::Return || submitKey1 == KeyCode::Return) && GetKeyDown->Invoke(KeyCode::KeypadEnter))
    {
        set_currentKey(submitKey0);
        submitDown = true;
    }
    if (submitKey0 != KeyCode::None && GetKeyUp->Invoke(submitKey0))
    {
        set_currentKey(submitKey0);
        submitUp = true;
    }
    else if (submitKey1 != KeyCode::None && GetKeyUp->Invoke(submitKey1))
    {
        set_currentKey(submitKey1);
        submitUp = true;
    }
    else if ((submitKey0 == KeyCode::Return || submitKey1 == KeyCode::Return) && GetKeyUp->Invoke(KeyCode::KeypadEnter))
    {
        set_currentKey(submitKey0);
        submitUp = true;
    }

    if (submitDown)
        controller->pressTime = Now();
    if ((submitDown || submitUp) && get_currentScheme() == ControlScheme::Controller)
    {
        controller->current = get_controllerNavigationObject();
        ProcessTouch(submitDown, submitUp);
        controller->last = controller->current;
    }

    // Remembers the arrow key sent as navigation, so the key loop below does not send the same key
    // again as a key event.
    KeyCode lastKey = KeyCode::None;
    if (useController)
    {
        // Gives the controller a new target when the old one is gone or inactive, so that keys
        // still have a receiver.
        if (!get_disableController() && get_currentScheme() == ControlScheme::Controller &&
            !(Alive(controller->current) && controller->current->get_activeInHierarchy()))
            controller->current = get_controllerNavigationObject();

        struct Axis
        {
            System::String* name;
            KeyCode positive;
            KeyCode negative;
        };
        const Axis axes[2] = {{verticalAxisName, KeyCode::UpArrow, KeyCode::DownArrow},
                              {horizontalAxisName, KeyCode::RightArrow, KeyCode::LeftArrow}};
        // Vertical comes first, and both axes share the repeat timer in GetDirection. When both
        // are pushed fully, the vertical one takes the step and the horizontal one gets zero.
        for (const Axis& axis : axes)
        {
            if (NoText(axis.name))
                continue;
            const int32_t d = GetDirection(axis.name);
            if (d == 0)
                continue;
            ShowTooltip(nullptr);
            set_currentScheme(ControlScheme::Controller);
            controller->current = get_controllerNavigationObject();
            if (GameObject* target = controller->current; Alive(target))
            {
                lastKey = d > 0 ? axis.positive : axis.negative;
                Fire(onNavigate.Get(), target, lastKey);
                Send(target, Message::OnNavigate, Kelto::Box(lastKey));
            }
        }

        const float x = NoText(horizontalPanAxisName) ? 0.0f : GetAxis->Invoke(horizontalPanAxisName);
        const float y = NoText(verticalPanAxisName) ? 0.0f : GetAxis->Invoke(verticalPanAxisName);
        if (x != 0 || y != 0)
        {
            ShowTooltip(nullptr);
            set_currentScheme(ControlScheme::Controller);
            controller->current = get_controllerNavigationObject();
            if (GameObject* target = controller->current; Alive(target))
            {
                // The axis value is a speed: an axis at 1 in a frame of 0.02 seconds pans by 0.02.
                // Unscaled time keeps panning alive while the game's time is slowed or stopped.
                const float dt = LudraEngine::Time::get_unscaledDeltaTime();
                const Vector2 delta(x * dt, y * dt);
                Fire(onPan.Get(), target, delta);
                Send(target, Message::OnPan, Kelto::Box(delta));
            }
        }
    }

    if (Input::get_anyKeyDown())
    {
        Kelto::Array<KeyCode>* keys = WexoTools::Keys();
        for (int32_t i = 0; i < keys->m_Length; ++i)
        {
            const KeyCode key = (*keys)[i];
            if (key == lastKey || !GetKeyDown->Invoke(key))
                continue;
            // Key codes are ordered: those below Mouse0 belong to the keyboard, those from
            // JoystickButton0 up to controllers.
            if (!useKeyboard && int32_t(key) < int32_t(KeyCode::Mouse0))
                continue;
            if (!useController && int32_t(key) >= int32_t(KeyCode::JoystickButton0))
                continue;
            if (!useMouse)
                continue;
            set_currentKey(key);
            GameObject* target = controller->current;
            Fire(onKey.Get(), target, key);
            Send(target, Message::OnKey, Kelto::Box(key));
        }
    }
    currentTouch = nullptr;
}

int32_t UICamera::GetDirection(KeyCode up, KeyCode down)
{
    PrepareState();
    if (GetKeyDown->Invoke(up))
    {
        set_currentKey(up);
        return 1;
    }
    if (GetKeyDown->Invoke(down))
    {
        set_currentKey(down);
        return -1;
    }
    return 0;
}

int32_t UICamera::GetDirection(KeyCode up0, KeyCode up1, KeyCode down0, KeyCode down1)
{
    PrepareState();
    const KeyCode keys[4] = {up0, up1, down0, down1};
    // Both up keys are tested before the down keys, so up wins when keys of both directions go
    // down in one frame.
    for (int32_t i = 0; i < 4; ++i)
        if (GetKeyDown->Invoke(keys[i]))
        {
            set_currentKey(keys[i]);
            return i < 2 ? 1 : -1;
        }
    return 0;
}

int32_t UICamera::GetDirection(System::String* axis)
{
    PrepareState();
    const float now = Now();
    // The timer is shared by all axes, so a step on one also holds back the others until it runs
    // out.
    if (now <= mNextEvent || NoText(axis))
        return 0;
    const float v = GetAxis->Invoke(axis);
    // Only a step restarts the timer. An axis at 0.8 returns 1 and is then silent for a quarter
    // second; one at 0.7 returns 0 and costs no wait.
    if (v > 0.75f || v < -0.75f)
    {
        set_currentKey(KeyCode::JoystickButton0);
        mNextEvent = now + 0.25f;
        return v > 0 ? 1 : -1;
    }
    return 0;
}

// --- The press and release step.

void UICamera::ProcessTouch(bool pressed, bool released)
{
    MouseOrTouch* touch = currentTouch;
    if (touch == nullptr)
        return;
    if (pressed)
        mTooltipTime = Now() + tooltipDelay;
    const bool isMouse = get_currentScheme() == ControlScheme::Mouse;
    float drag = isMouse ? mouseDragThreshold : touchDragThreshold;
    float click = isMouse ? mouseClickThreshold : touchClickThreshold;
    // Squared to match SquaredLength. A threshold of 10 becomes 100: a movement of (6, 7) gives 85
    // and stays below it, (8, 7) gives 113 and passes.
    drag *= drag;
    click *= click;

    // With an object held, the old press is released before a new one begins. With none held, the
    // order is reversed, so a pointer that goes down and up in one frame still makes a full click.
    if (Alive(touch->pressed))
    {
        if (released)
            ProcessRelease(isMouse, drag);
        ProcessPress(pressed, click, drag);
        // A long press needs the pointer still on the pressed object, no drag begun, and the
        // tooltip delay passed.
        if (Same(touch->pressed.Get(), touch->current.Get()) && mTooltipTime != 0 &&
            touch->clickNotification != ClickNotification::None && !touch->dragStarted &&
            touch->get_deltaTime() > tooltipDelay)
        {
            // Zero keeps the long press from repeating during this press, and the None below keeps
            // the release from also counting as a click.
            mTooltipTime = 0;
            touch->clickNotification = ClickNotification::None;
            if (longPressTooltip)
                ShowTooltip(touch->pressed);
            Send(touch->current, Message::LongPress, nullptr);
        }
    }
    else if (isMouse || pressed || released)
    {
        ProcessPress(pressed, click, drag);
        if (released)
            ProcessRelease(isMouse, drag);
    }
}

// Moves the selection to the pressed object, or to nothing for a press on empty space. Returns
// false, and sends nothing, when it is already selected.
bool UICamera::SelectOnPress(GameObject* pressed)
{
    if (Same(pressed, mSelected.Get()))
        return false;
    mInputFocus = false;
    if (Alive(mSelected))
    {
        GameObject* old = mSelected;
        // Sent while mSelected still names the old object; the new one is stored only afterwards.
        Send(old, Message::OnSelect, Kelto::Box(false));
        Fire(onSelect.Get(), old, false);
    }
    mSelected = pressed;
    // Lets controller navigation go on from an object picked by pointer, if it takes part in key
    // navigation.
    if (Alive(pressed) && pressed->GetComponent<UIKeyNavigation>() != nullptr)
        controller->current = pressed;
    if (Alive(mSelected))
    {
        GameObject* selected = mSelected;
        // Worked out before the selection callbacks, so they already see whether an input field
        // has the focus.
        mInputFocus = selected->get_activeInHierarchy() && selected->GetComponent<UIInput>() != nullptr;
        Fire(onSelect.Get(), selected, true);
        Send(selected, Message::OnSelect, Kelto::Box(true));
    }
    return true;
}

// Has two uses: with pressed set it starts a new press and returns; otherwise it moves a held
// press on, starting and feeding its drag.
void UICamera::ProcessPress(bool pressed, float click, float drag)
{
    MouseOrTouch* touch = currentTouch;
    if (pressed)
    {
        if (Alive(mTooltip))
            ShowTooltip(nullptr);
        touch->pressStarted = true;
        // An object still held from an earlier press gets its release first, so its press and
        // release messages stay paired.
        if (GameObject* previous = touch->pressed; previous != nullptr)
        {
            if (Alive(previous))
                Fire(onPress.Get(), previous, false);
            Send(previous, Message::OnPress, Kelto::Box(false));
        }
        touch->pressed = touch->current;
        touch->dragged = touch->current;
        touch->clickNotification = ClickNotification::BasedOnDelta;
        touch->totalDelta = Vector2(0, 0);
        touch->dragStarted = false;
        if (GameObject* now = touch->pressed; Alive(now))
            Fire(onPress.Get(), now, true);
        Send(touch->pressed, Message::OnPress, Kelto::Box(true));
        // Closed a second time because a press handler may just have opened one.
        if (Alive(mTooltip))
            ShowTooltip(nullptr);
        SelectOnPress(touch->pressed);
        return;
    }

    // Nothing to do without a held object, or when the pointer neither moved nor changed target; a
    // drag at rest therefore sends no drag events.
    if (!Alive(touch->pressed) ||
        ((touch->delta.x == 0 && touch->delta.y == 0) && Same(touch->current.Get(), touch->last.Get())))
        return;

    touch->totalDelta = touch->totalDelta + touch->delta;
    const float mag = SquaredLength(touch->totalDelta);
    bool justStarted = false;

    // Reaching another object starts the drag at any distance. The last object gets its drag-over
    // here, and the steps below then send it drag-out and the new one drag-over, so the messages
    // stay paired.
    if (!touch->dragStarted && !Same(touch->last.Get(), touch->current.Get()))
    {
        touch->dragStarted = true;
        touch->delta = touch->totalDelta;
        isDragging = true;
        Fire(onDragStart.Get(), touch->dragged.Get());
        Send(touch->dragged, Message::OnDragStart, nullptr);
        Fire(onDragOver.Get(), touch->last.Get(), touch->dragged.Get());
        Send(touch->last, Message::OnDragOver, touch->dragged.Get());
        isDragging = false;
    }
    else if (!touch->dragStarted && drag < mag)
    {
        // The first step hands over all movement so far, so the dragged object does not lag
        // behind. With a threshold of 10, steps of 3, 3 and 6 along one axis start the drag on the
        // third, with a delta of 12.
        justStarted = true;
        touch->dragStarted = true;
        touch->delta = touch->totalDelta;
    }

    if (!touch->dragStarted)
        return;
    if (Alive(mTooltip))
        ShowTooltip(nullptr);
    isDragging = true;
    // Read before the callbacks, since a handler may write to clickNotification. A click that was
    // already cancelled is cancelled again below, whatever a handler has set.
    const bool wasCancelled = touch->clickNotification == ClickNotification::None;
    if (justStarted)
    {
        Fire(onDragStart.Get(), touch->dragged.Get());
        Send(touch->dragged, Message::OnDragStart, nullptr);
        Fire(onDragOver.Get(), touch->current.Get(), touch->dragged.Get());
        Send(touch->current, Message::OnDragOver, touch->dragged.Get());
    }
    else if (!Same(touch->last.Get(), touch->current.Get()))
    {
        Fire(onDragOut.Get(), touch->last.Get(), touch->dragged.Get());
        Send(touch->last, Message::OnDragOut, touch->dragged.Get());
        Fire(onDragOver.Get(), touch->current.Get(), touch->dragged.Get());
        Send(touch->current, Message::OnDragOver, touch->dragged.Get());
    }
    Fire(onDrag.Get(), touch->dragged.Get(), touch->delta);
    Send(touch->dragged, Message::OnDrag, Kelto::Box(touch->delta));
    // Keeps the next step from sending the same drag-out and drag-over again.
    touch->last = touch->current;
    isDragging = false;
    if (wasCancelled)
        touch->clickNotification = ClickNotification::None;
    else if (touch->clickNotification == ClickNotification::BasedOnDelta && click < mag)
        touch->clickNotification = ClickNotification::None;
}

// Ends the press in a fixed order: drag-out and drag-end, press off, hover, then either a click or
// a drop. The record is emptied at the end even when the pressed object is gone.
void UICamera::ProcessRelease(bool isMouse, float drag)
{
    MouseOrTouch* touch = currentTouch;
    if (touch == nullptr)
        return;
    touch->pressStarted = false;
    if (Alive(touch->pressed))
    {
        GameObject* pressed = touch->pressed;
        if (touch->dragStarted)
        {
            Fire(onDragOut.Get(), touch->last.Get(), touch->dragged.Get());
            Send(touch->last, Message::OnDragOut, touch->dragged.Get());
            Fire(onDragEnd.Get(), touch->dragged.Get());
            Send(touch->dragged, Message::OnDragEnd, nullptr);
        }
        Fire(onPress.Get(), pressed, false);
        Send(pressed, Message::OnPress, Kelto::Box(false));
        if (isMouse && HasCollider(pressed))
        {
            // An object that is already hovered is sent its hover event directly; any other target
            // goes through the hover setter.
            if (Same(mHover.Get(), touch->current.Get()))
            {
                GameObject* hover = touch->current;
                Fire(onHover.Get(), hover, true);
                Send(hover, Message::OnHover, Kelto::Box(true));
            }
            else
                set_hoveredObject(touch->current);
        }
        // The click path is taken on the object itself or after a small movement, and a drag that
        // ends there sends no drop. The controller has no distance rule and must end on the object
        // it pressed.
        if (Same(touch->dragged.Get(), touch->current.Get()) ||
            (get_currentScheme() != ControlScheme::Controller && touch->clickNotification != ClickNotification::None &&
             SquaredLength(touch->totalDelta) < drag))
        {
            if (touch->clickNotification != ClickNotification::None && Same(touch->pressed.Get(), touch->current.Get()))
            {
                ShowTooltip(nullptr);
                const float t = Now();
                Fire(onClick.Get(), pressed);
                Send(pressed, Message::OnClick, nullptr);
                // A pointer that never clicked has no earlier click to pair with,
                // however soon after the start it clicks.
                if (touch->clickTime > 0 && touch->clickTime + 0.35f > t)
                {
                    Fire(onDoubleClick.Get(), pressed);
                    Send(pressed, Message::OnDoubleClick, nullptr);
                }
                // Stored after a double click too. Clicks at 10.0, 10.3 and 10.6 give a double
                // click on the second and again on the third, while one at 10.4 after 10.0 is
                // single.
                touch->clickTime = t;
            }
        }
        else if (touch->dragStarted)
        {
            Fire(onDrop.Get(), touch->current.Get(), touch->dragged.Get());
            Send(touch->current, Message::OnDrop, touch->dragged.Get());
        }
    }
    // Cleared last, because the drop and click tests above still read these fields.
    touch->dragStarted = false;
    touch->pressed = nullptr;
    touch->dragged = nullptr;
}
}  // namespace vask::widgets
