// The shell's input: the engine view's touches, the host's keys, text and
// accelerometer samples, and the controllers' state each frame, handed to
// the engine's entry points.
#include <cstdio>
#include <vector>

#include "Classes/LudraAppController.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/LudraView.h"
#include "Platform/Native/UIKit/Touches.h"
#include "PlatformDependent/iPhonePlayer/LibEntryPoints.h"
#include "Runtime/Input/TouchInput.h"

bool gCompensateSensors = true;

namespace
{
Vector2f ToVector(const CGPoint& p)
{
    return Vector2f(p.x, p.y);
}

PlatformTouch MeasureTouch(const UITouch& touch, const UIView* engineView)
{
    PlatformTouch out;
    out.identity = touch.identity;
    out.view = touch.view;
    out.phase = touch.phase;
    out.tapCount = touch.tapCount;
    out.timestamp = touch.timestamp;
    out.location = ToVector(touch.LocationInView(touch.view));
    out.previousLocation = ToVector(touch.PreviousLocationInView(touch.view));
    if (touch.view != nullptr)
        out.viewSize = Vector2f(touch.view->bounds.width, touch.view->bounds.height);
    if (engineView != nullptr)
    {
        out.engineLocation = ToVector(touch.LocationInView(engineView));
        out.enginePreviousLocation = ToVector(touch.PreviousLocationInView(engineView));
        out.engineViewSize = Vector2f(engineView->bounds.width, engineView->bounds.height);
    }
    return out;
}

using TouchEntryPoint = void (*)(const PlatformTouch*, int, const uint64_t*, int);

void SendTouches(TouchEntryPoint send, const std::vector<UITouch*>& touches, const UIEvent& event)
{
    const UIView* engineView = LudraGetGLView();
    std::vector<PlatformTouch> measured;
    measured.reserve(touches.size());
    for (const UITouch* touch : touches)
        measured.push_back(MeasureTouch(*touch, engineView));
    std::vector<uint64_t> all;
    all.reserve(event.allTouches.size());
    for (const UITouch* touch : event.allTouches)
        all.push_back(touch->identity);
    send(measured.data(), int(measured.size()), all.data(), int(all.size()));
}

// While the on-screen keyboard's input view edits, typing goes there.
KeyboardDelegate* EditingKeyboard()
{
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->active() && keyboard->isInputViewStillEditing() ? keyboard : nullptr;
}

void KeyFromHost(const char* name, bool down)
{
    if (KeyboardDelegate* keyboard = EditingKeyboard(); keyboard != nullptr && keyboard->TypeKey(name, down))
        return;
    LudraSetKeyState(LudraStringToKey(name), down);
}

void TextFromHost(const char* utf8)
{
    if (KeyboardDelegate* keyboard = EditingKeyboard(); keyboard != nullptr && keyboard->TypeText(utf8))
        return;
    LudraAddInputString(utf8);
}

void CompositionFromHost(const char* utf8, int)
{
    LudraSetCompositionString(utf8);
}

void AccelerationFromHost(float x, float y, float z, double time)
{
    Vector3f a(x, y, z);
    if (gCompensateSensors)
        a = iphone::CompensateSensorVector(a, LudraCurrentOrientation());
    LudraDidAccelerate(a.x, a.y, a.z, time);
}

// Both the key of the joystick's own button and the key of that button on
// any joystick.
void SetJoystickButtonState(int joystick, int button, bool pressed)
{
    char name[48];
    std::snprintf(name, sizeof name, "joystick %d button %d", joystick, button);
    LudraSetKeyState(LudraStringToKey(name), pressed);
    std::snprintf(name, sizeof name, "joystick button %d", button);
    LudraSetKeyState(LudraStringToKey(name), pressed);
}

void SetButton(int joystick, int number, float value)
{
    SetJoystickButtonState(joystick, number, value > 0.5f);
    // The axis of the same number holds the value truncated: 1 only when
    // fully pressed.
    LudraSetJoystickPosition(joystick, number, float(int(value)));
}
}  // namespace

void LudraView::TouchesBegan(const std::vector<UITouch*>& touches, const UIEvent& event)
{
    SendTouches(&LudraSendTouchesBegin, touches, event);
}

void LudraView::TouchesMoved(const std::vector<UITouch*>& touches, const UIEvent& event)
{
    SendTouches(&LudraSendTouchesMoved, touches, event);
}

void LudraView::TouchesEnded(const std::vector<UITouch*>& touches, const UIEvent& event)
{
    SendTouches(&LudraSendTouchesEnded, touches, event);
}

void LudraView::TouchesCancelled(const std::vector<UITouch*>& touches, const UIEvent& event)
{
    SendTouches(&LudraSendTouchesCancelled, touches, event);
}

void LudraUpdateJoystickData()
{
    std::vector<GameControllerState>& controllers = GameControllers();
    for (size_t i = 0; i < controllers.size(); ++i)
    {
        GameControllerState& c = controllers[i];
        const int j = int(i) + 1;
        if (c.extended)
        {
            LudraSetJoystickPosition(j, 0, c.leftX);
            LudraSetJoystickPosition(j, 1, -c.leftY);
            LudraSetJoystickPosition(j, 2, c.rightX);
            LudraSetJoystickPosition(j, 3, -c.rightY);
        }
        else
        {
            LudraSetJoystickPosition(j, 0, c.dpadX);
            LudraSetJoystickPosition(j, 1, -c.dpadY);
        }
        SetButton(j, 4, c.dpadUp);
        SetButton(j, 5, c.dpadRight);
        SetButton(j, 6, c.dpadDown);
        SetButton(j, 7, c.dpadLeft);
        SetButton(j, 14, c.a);
        SetButton(j, 13, c.b);
        SetButton(j, 12, c.y);
        SetButton(j, 15, c.x);
        SetButton(j, 8, c.leftShoulder);
        SetButton(j, 9, c.rightShoulder);
        if (c.extended)
        {
            SetButton(j, 10, c.leftTrigger);
            SetButton(j, 11, c.rightTrigger);
        }
        // Pause shows as button 0 for one frame; only the first four
        // controllers have a pause flag.
        const bool paused = i < 4 && c.pausePressed;
        if (i < 4)
            c.pausePressed = false;
        SetJoystickButtonState(j, 0, paused);
    }
}

void LudraInstallInputHandlers()
{
    HostInputHandler handler;
    handler.key = &KeyFromHost;
    handler.text = &TextFromHost;
    handler.composition = &CompositionFromHost;
    handler.acceleration = &AccelerationFromHost;
    SetHostInputHandler(handler);
    SetJoystickUpdate(&LudraUpdateJoystickData);
    LudraInstallKeyboardService();
}
