// The touch-to-mouse simulation: this platform has no mouse, so the touches
// hold the mouse buttons, move the pointer and queue the GUI's mouse events.
#include <cfloat>

#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/IMGUI/Events/GUIEventManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchInput.h"

namespace
{
// What the last call saw, kept to find the changes since then. previousButton serves the GUI
// events, previousActiveCount the key states.
struct MouseSimulationState
{
    unsigned previousActiveCount = 0;
    Vector2f previousPosition;
    bool previousButton[2] = {false, false};
};
MouseSimulationState gSimulation;

void CaptureEventMousePosition(const InputManager& input, InputEvent& event)
{
    event.Init();
    const ScreenManager* screen = GetScreenManagerPtr();
    const float height = screen != nullptr ? float(screen->GetHeight()) : 0.0f;
    // The pointer's y runs up from the bottom while the event's runs down from the top: on a
    // screen 1000 high, 200 becomes 800.
    event.mousePosition = Vector2f(input.mousePosition.x, height - input.mousePosition.y);
    event.delta = Vector2f(input.mouseDelta[0], input.mouseDelta[1]);
    event.pressure = 1.0f;
    event.clickCount = 1;
    // The highest tap count among the active touches wins, and never less than 1, so a double tap
    // arrives as a click count of 2.
    const unsigned active = GetActiveTouchCount();
    for (unsigned i = 0; i < active; ++i)
    {
        Touch touch;
        if (GetTouch(i, touch) && touch.m_TapCount > event.clickCount)
            event.clickCount = touch.m_TapCount;
    }
}

void GenerateAndSendInputDownUpEvent(const InputManager& input, int button, bool down)
{
    InputEvent event;
    CaptureEventMousePosition(input, event);
    event.button = button;
    event.type = down ? InputEvent::kMouseDown : InputEvent::kMouseUp;
    GUIEventManager& queue = GetGUIEventManager();
    queue.QueueEvent(event);
    if (down)
        return;
    // A release also tells the GUI that the pointer left: nothing is hovered
    // once the finger is lifted.
    InputEvent away;
    away.type = InputEvent::kMouseUp;
    away.mousePosition = Vector2f(FLT_MAX, FLT_MAX);
    queue.QueueEvent(away);
}

void SimulateInputEvents(const InputManager& input, const bool held[2])
{
    // The squared length is compared, so movement of 0.001 or less queues nothing.
    const float* d = input.mouseDelta;
    if (d[0] * d[0] + d[1] * d[1] + d[2] * d[2] + d[3] * d[3] > 1e-6f)
    {
        InputEvent event;
        CaptureEventMousePosition(input, event);
        event.type = InputEvent::kMouseMove;
        event.button = 0;
        // A drag needs the button held now and in the previous call. In the frame of a press this
        // queues a plain move to the new place, and the down event follows it. With both buttons
        // dragging, button 1 is reported.
        if (held[0] && gSimulation.previousButton[0])
        {
            event.type = InputEvent::kMouseDrag;
            event.button = 0;
        }
        if (held[1] && gSimulation.previousButton[1])
        {
            event.type = InputEvent::kMouseDrag;
            event.button = 1;
        }
        GetGUIEventManager().QueueEvent(event);
    }
    for (int button = 0; button < 2; ++button)
    {
        if (held[button] != gSimulation.previousButton[button])
        {
            GenerateAndSendInputDownUpEvent(input, button, held[button]);
            gSimulation.previousButton[button] = held[button];
        }
    }
}
}  // namespace

void SimulateMouseInput()
{
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr)
        return;
    const unsigned active = GetActiveTouchCount();
    bool held[3];
    for (unsigned k = 0; k < 3; ++k)
    {
        held[k] = k < active;
        // A button is written while held and once more on release. Going from 2 touches to 1 sets
        // button 0 down and button 1 up, and leaves button 2 alone. The setting gates only these
        // key states, not the pointer or the GUI events.
        if (input->simulateMouseWithTouches && (k < active || k < gSimulation.previousActiveCount))
            input->SetKeyState(kMouseButtonKey0 + int(k), held[k]);
    }
    gSimulation.previousActiveCount = active;

    const unsigned count = GetTouchCount();
    Vector2f sum;
    for (unsigned i = 0; i < count; ++i)
    {
        Touch touch;
        if (GetTouch(i, touch))
            sum += touch.m_Position;
    }
    // With no touches the pointer stays where the last ones left it. Touches at (100, 200) and
    // (300, 400) put it at (200, 300).
    if (count > 0)
    {
        input->mousePosition = Vector2f(sum.x / float(count), sum.y / float(count));
        input->mouseDelta[0] = input->mousePosition.x - gSimulation.previousPosition.x;
        input->mouseDelta[1] = input->mousePosition.y - gSimulation.previousPosition.y;
        input->mouseDelta[2] = 0;
        input->mouseDelta[3] = 0;
        gSimulation.previousPosition = input->mousePosition;
    }
    // Runs last because the events copy the position and movement computed above.
    SimulateInputEvents(*input, held);
}

void ResetMouseSimulation()
{
    gSimulation = MouseSimulationState();
}
