// The shell's input: the engine view's touches and the host's keys and
// text, handed to the engine's entry points (the sensors and controllers
// are LudraAppControllerSensors.cpp's).
#include <vector>

#include "Classes/LudraAppController.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/LudraView.h"
#include "Platform/Native/UIKit/Touches.h"
#include "PlatformDependent/iPhonePlayer/LibEntryPoints.h"
#include "Runtime/Input/TouchInput.h"

namespace
{
Vector2f ToVector(const CGPoint& p)
{
    return Vector2f(p.x, p.y);
}

// Positions are taken twice: in the touch's own view, and again in the engine's view, since the
// two can differ in origin and size. A null engineView leaves the three engine fields as
// PlatformTouch's constructor set them, and a touch without a view leaves viewSize so.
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

// Hands the engine two arrays: the measured touches of this callback, and the identities of every
// touch in the event. With one finger in touches and two in event.allTouches, the counts sent are
// 1 and 2. Both arrays are locals, so the pointers hold only until send returns.
void SendTouches(TouchEntryPoint send, const std::vector<UITouch*>& touches, const UIEvent& event)
{
    // Looked up once, so that one batch is measured against one view.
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
    // The null test has to stay first, as the two calls after it need an object.
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->active() && keyboard->isInputViewStillEditing() ? keyboard : nullptr;
}

// The keyboard has first refusal: when TypeKey returns false, the key still reaches the engine's
// key state. Presses and releases take the same route.
void KeyFromHost(const char* name, bool down)
{
    if (KeyboardDelegate* keyboard = EditingKeyboard(); keyboard != nullptr && keyboard->TypeKey(name, down))
        return;
    LudraSetKeyState(LudraStringToKey(name), down);
}

// Follows the same order as KeyFromHost, so text that TypeText declines is added to the engine's
// input string.
void TextFromHost(const char* utf8)
{
    if (KeyboardDelegate* keyboard = EditingKeyboard(); keyboard != nullptr && keyboard->TypeText(utf8))
        return;
    LudraAddInputString(utf8);
}

// Composition text goes straight to the engine, without asking the keyboard. The unused int keeps
// the signature that the handler's composition field takes.
void CompositionFromHost(const char* utf8, int)
{
    LudraSetCompositionString(utf8);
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

// Besides the host's handlers, this registers the controller polling of LudraUpdateJoystickData
// and installs the keyboard service.
void LudraInstallInputHandlers()
{
    HostInputHandler handler;
    handler.key = &KeyFromHost;
    handler.text = &TextFromHost;
    handler.composition = &CompositionFromHost;
    SetHostInputHandler(handler);
    SetJoystickUpdate(&LudraUpdateJoystickData);
    LudraInstallKeyboardService();
}
