/*
 * Hands input queries from scripts to the engine's registered functions and returns their answers
 * unchanged. Each method keeps its own function pointer in a local static, looked up by full name
 * on the first call, so later calls go straight through it. The input state stays on the engine
 * side; only the pointers are kept here. The methods are static, so the argument lists carry no
 * object.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Input.h"

#include "LudraEngine/InternalCall.h"

namespace LudraEngine
{
bool Input::GetKeyInt(int32_t key)
{
    // If the lookup raises, the static stays uninitialised and the next call looks the name up
    // again.
    LUDRA_ICALL(fn, bool (*)(int32_t), "LudraEngine.Input::GetKeyInt(System.Int32)");
    return fn(key);
}
bool Input::GetKeyDownInt(int32_t key)
{
    LUDRA_ICALL(fn, bool (*)(int32_t), "LudraEngine.Input::GetKeyDownInt(System.Int32)");
    return fn(key);
}
bool Input::GetKeyUpInt(int32_t key)
{
    LUDRA_ICALL(fn, bool (*)(int32_t), "LudraEngine.Input::GetKeyUpInt(System.Int32)");
    return fn(key);
}
bool Input::GetMouseButton(int32_t button)
{
    LUDRA_ICALL(fn, bool (*)(int32_t), "LudraEngine.Input::GetMouseButton(System.Int32)");
    return fn(button);
}
bool Input::GetMouseButtonDown(int32_t button)
{
    LUDRA_ICALL(fn, bool (*)(int32_t), "LudraEngine.Input::GetMouseButtonDown(System.Int32)");
    return fn(button);
}
bool Input::GetMouseButtonUp(int32_t button)
{
    LUDRA_ICALL(fn, bool (*)(int32_t), "LudraEngine.Input::GetMouseButtonUp(System.Int32)");
    return fn(button);
}
float Input::GetAxis(System::String* axisName)
{
    LUDRA_ICALL(fn, float (*)(System::String*), "LudraEngine.Input::GetAxis(System.String)");
    return fn(axisName);
}
float Input::GetAxisRaw(System::String* axisName)
{
    LUDRA_ICALL(fn, float (*)(System::String*), "LudraEngine.Input::GetAxisRaw(System.String)");
    return fn(axisName);
}
bool Input::GetButtonDown(System::String* buttonName)
{
    LUDRA_ICALL(fn, bool (*)(System::String*), "LudraEngine.Input::GetButtonDown(System.String)");
    return fn(buttonName);
}
bool Input::GetButtonUp(System::String* buttonName)
{
    LUDRA_ICALL(fn, bool (*)(System::String*), "LudraEngine.Input::GetButtonUp(System.String)");
    return fn(buttonName);
}
bool Input::get_anyKeyDown()
{
    LUDRA_ICALL(fn, bool (*)(), "LudraEngine.Input::get_anyKeyDown()");
    return fn();
}
Vector3 Input::get_mousePosition()
{
    // The pointer type is not checked against the registered function, so the return type and
    // parameters written here must match it exactly.
    LUDRA_ICALL(fn, Vector3 (*)(), "LudraEngine.Input::get_mousePosition()");
    return fn();
}
Vector2 Input::get_mouseScrollDelta()
{
    LUDRA_ICALL(fn, Vector2 (*)(), "LudraEngine.Input::get_mouseScrollDelta()");
    return fn();
}
int32_t Input::get_touchCount()
{
    LUDRA_ICALL(fn, int32_t (*)(), "LudraEngine.Input::get_touchCount()");
    return fn();
}
Touch Input::GetTouch(int32_t index)
{
    LUDRA_ICALL(fn, Touch (*)(int32_t), "LudraEngine.Input::GetTouch(System.Int32)");
    return fn(index);
}
System::String* Input::get_inputString()
{
    LUDRA_ICALL(fn, System::String* (*)(), "LudraEngine.Input::get_inputString()");
    return fn();
}
System::String* Input::get_compositionString()
{
    LUDRA_ICALL(fn, System::String* (*)(), "LudraEngine.Input::get_compositionString()");
    return fn();
}
void Input::set_imeCompositionMode(IMECompositionMode value)
{
    LUDRA_ICALL(fn, void (*)(int32_t),
                "LudraEngine.Input::set_imeCompositionMode(LudraEngine.IMECompositionMode)");
    // The lookup name carries the enum type, but the function takes its integer: Off goes across
    // as 2.
    fn(int32_t(value));
}
// set_compositionCursorPos passes its own by-value parameter here, so the reference is good only
// during the call.
void Input::INTERNAL_set_compositionCursorPos(Vector2& value)
{
    LUDRA_ICALL(fn, void (*)(Vector2&), "LudraEngine.Input::INTERNAL_set_compositionCursorPos(LudraEngine.Vector2&)");
    fn(value);
}

// The enum macro is used inside the namespace with a short name, so assembly and namespace are
// spelled out; the class macro below takes the qualified name instead.
KELTO_DEFINE_ENUM(KeyCode, "LudraEngine.dll", "LudraEngine", "KeyCode")
KELTO_DEFINE_ENUM(TouchPhase, "LudraEngine.dll", "LudraEngine", "TouchPhase")
KELTO_DEFINE_ENUM(IMECompositionMode, "LudraEngine.dll", "LudraEngine", "IMECompositionMode")
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::Touch)

KELTO_DEFINE(LudraEngine::Input)
