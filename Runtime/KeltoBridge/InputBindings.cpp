// Internal calls of LudraEngine.Input: the input manager's key sets, axes,
// pointer and text, and the platform input layer's touches. Before the input
// manager exists every query answers false, 0 or "".
#include <string>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchInput.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/KeltoBridge/KeltoBridge.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Scripting.h"

namespace
{
// Codes 1 to 569 are keys, 0 is none; anything else is refused.
bool CheckKeyCode(int32_t key)
{
    // One unsigned comparison covers both ends of the range. Key 1 becomes 0 and passes, key 0
    // wraps to 4294967295 and key -1 to 4294967294, so both fall out together with codes that are
    // too large.
    if (uint32_t(key) - 1u > uint32_t(kKeyCount - 2))
    {
        // Scripts may ask about no key at all; that answers false quietly, where other codes out
        // of range raise an exception.
        if (key == 0)
            return false;
        Scripting::RaiseArgumentException("Invalid KeyCode enum.");
    }
    return true;
}

// Turns a button index from 0 to 6 into its key code, so that mouse buttons are answered from the
// same key sets as the keyboard. The unsigned cast refuses negative indexes too, since -1 becomes
// 4294967295.
int32_t MouseButtonKey(int32_t button)
{
    if (uint32_t(button) > 6u)
        Scripting::RaiseArgumentException("Invalid mouse button index.");
    return kMouseButtonKey0 + button;
}

// A null script string becomes an empty name, so the axis lookup runs with a valid string instead
// of reading through null.
std::string AxisName(ScriptingString* name)
{
    return name != nullptr ? ICallString(name).AsUTF8() : std::string();
}

// The byte length is passed along with the pointer, so the end of the text does not have to be
// found by searching for a terminator.
ScriptingString* NewInputString(const std::string& text)
{
    return scripting_string_new(text.c_str(), text.size());
}

// The code is checked before the manager is fetched, so an invalid code raises an exception even
// when there is no input manager. The down and up queries follow the same order.
bool Input_CUSTOM_GetKeyInt(int32_t key)
{
    if (!CheckKeyCode(key))
        return false;
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr && input->GetKey(key);
}
bool Input_CUSTOM_GetKeyDownInt(int32_t key)
{
    if (!CheckKeyCode(key))
        return false;
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr && input->GetKeyDown(key);
}
bool Input_CUSTOM_GetKeyUpInt(int32_t key)
{
    if (!CheckKeyCode(key))
        return false;
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr && input->GetKeyUp(key);
}
// MouseButtonKey has already refused a bad index, so the key needs no CheckKeyCode here.
bool Input_CUSTOM_GetMouseButton(int32_t button)
{
    const int32_t key = MouseButtonKey(button);
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr && input->GetKey(key);
}
bool Input_CUSTOM_GetMouseButtonDown(int32_t button)
{
    const int32_t key = MouseButtonKey(button);
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr && input->GetKeyDown(key);
}
bool Input_CUSTOM_GetMouseButtonUp(int32_t button)
{
    const int32_t key = MouseButtonKey(button);
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr && input->GetKeyUp(key);
}
// The name is converted only when there is a manager to ask. The raw axis and the two button
// queries work the same way.
float Input_CUSTOM_GetAxis(ScriptingString* name)
{
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr ? input->GetAxis(AxisName(name)) : 0.0f;
}
float Input_CUSTOM_GetAxisRaw(ScriptingString* name)
{
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr ? input->GetAxisRaw(AxisName(name)) : 0.0f;
}
bool Input_CUSTOM_GetButtonDown(ScriptingString* name)
{
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr && input->GetButtonDown(AxisName(name));
}
bool Input_CUSTOM_GetButtonUp(ScriptingString* name)
{
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr && input->GetButtonUp(AxisName(name));
}
bool Input_Get_Custom_PropAnyKeyDown()
{
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr && input->GetAnyKeyThisFrame();
}
// The pointer has two coordinates; the third is filled with 0 because scripts expect a three-part
// vector.
Vector3f Input_Get_Custom_PropMousePosition()
{
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr ? Vector3f(input->mousePosition.x, input->mousePosition.y, 0.0f) : Vector3f();
}
Vector2f Input_Get_Custom_PropMouseScrollDelta()
{
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr ? input->GetMouseScrollDelta() : Vector2f();
}
// Touches are read from the platform input layer, so this call and GetTouch do not need the input
// manager.
int32_t Input_Get_Custom_PropTouchCount()
{
    return int32_t(GetTouchCount());
}
// Returns a copy of one touch of the frame. Valid indexes run from 0 to the touch count less one:
// with one touch, 0 is accepted, while 1 and -1 raise an exception.
Touch Input_CUSTOM_GetTouch(int32_t index)
{
    Touch touch;
    // Gives the vectors a defined value; the other fields are left to GetTouch, and the record is
    // returned only if that reports success.
    touch.m_Position = touch.m_RawPosition = touch.m_PositionDelta = Vector2f();
    if (index < 0 || unsigned(index) >= GetTouchCount())
        Scripting::RaiseArgumentException("Index out of bounds.");
    // The index has passed the bounds check by now, so a failure is not the script's mistake and
    // is raised as an internal error, not as an argument error.
    if (!GetTouch(unsigned(index), touch))
        Scripting::RaiseKeltoException("Internal error.");
    return touch;
}
ScriptingString* Input_Get_Custom_PropInputString()
{
    const InputManager* input = GetInputManagerPtr();
    return NewInputString(input != nullptr ? input->inputString : std::string());
}
ScriptingString* Input_Get_Custom_PropCompositionString()
{
    const InputManager* input = GetInputManagerPtr();
    return NewInputString(input != nullptr ? input->compositionString : std::string());
}
// A mode set before the manager exists is dropped, not remembered for later; the cursor position
// below is treated the same way.
void Input_Set_Custom_PropImeCompositionMode(int32_t mode)
{
    if (InputManager* input = GetInputManagerPtr())
        input->imeCompositionMode = mode;
}
void Input_CUSTOM_INTERNAL_set_compositionCursorPos(const Vector2f& position)
{
    if (InputManager* input = GetInputManagerPtr())
        input->compositionCursorPos = position;
}

void AddInputCall(const char* name, const void* function)
{
    Kelto::AddInternalCall(name, function);
}
// The callbacks have differing signatures, and this reduces them to the one untyped pointer that
// registration takes. The compiler can then no longer compare them with the script declarations,
// so parameters and return types have to be kept in step by hand.
#define LUDRA_INPUT_FN(F_) reinterpret_cast<const void*>(&F_)
}  // namespace

// Ties script method names to the functions above. The names are plain strings, so renaming a
// script method means changing its string here as well.
void RegisterInputInternalCalls()
{
    AddInputCall("LudraEngine.Input::GetKeyInt", LUDRA_INPUT_FN(Input_CUSTOM_GetKeyInt));
    AddInputCall("LudraEngine.Input::GetKeyDownInt", LUDRA_INPUT_FN(Input_CUSTOM_GetKeyDownInt));
    AddInputCall("LudraEngine.Input::GetKeyUpInt", LUDRA_INPUT_FN(Input_CUSTOM_GetKeyUpInt));
    AddInputCall("LudraEngine.Input::GetMouseButton", LUDRA_INPUT_FN(Input_CUSTOM_GetMouseButton));
    AddInputCall("LudraEngine.Input::GetMouseButtonDown", LUDRA_INPUT_FN(Input_CUSTOM_GetMouseButtonDown));
    AddInputCall("LudraEngine.Input::GetMouseButtonUp", LUDRA_INPUT_FN(Input_CUSTOM_GetMouseButtonUp));
    AddInputCall("LudraEngine.Input::GetAxis", LUDRA_INPUT_FN(Input_CUSTOM_GetAxis));
    AddInputCall("LudraEngine.Input::GetAxisRaw", LUDRA_INPUT_FN(Input_CUSTOM_GetAxisRaw));
    AddInputCall("LudraEngine.Input::GetButtonDown", LUDRA_INPUT_FN(Input_CUSTOM_GetButtonDown));
    AddInputCall("LudraEngine.Input::GetButtonUp", LUDRA_INPUT_FN(Input_CUSTOM_GetButtonUp));
    AddInputCall("LudraEngine.Input::get_anyKeyDown", LUDRA_INPUT_FN(Input_Get_Custom_PropAnyKeyDown));
    AddInputCall("LudraEngine.Input::get_mousePosition", LUDRA_INPUT_FN(Input_Get_Custom_PropMousePosition));
    AddInputCall("LudraEngine.Input::get_mouseScrollDelta", LUDRA_INPUT_FN(Input_Get_Custom_PropMouseScrollDelta));
    AddInputCall("LudraEngine.Input::get_touchCount", LUDRA_INPUT_FN(Input_Get_Custom_PropTouchCount));
    AddInputCall("LudraEngine.Input::GetTouch", LUDRA_INPUT_FN(Input_CUSTOM_GetTouch));
    AddInputCall("LudraEngine.Input::get_inputString", LUDRA_INPUT_FN(Input_Get_Custom_PropInputString));
    AddInputCall("LudraEngine.Input::get_compositionString", LUDRA_INPUT_FN(Input_Get_Custom_PropCompositionString));
    AddInputCall("LudraEngine.Input::set_imeCompositionMode", LUDRA_INPUT_FN(Input_Set_Custom_PropImeCompositionMode));
    AddInputCall("LudraEngine.Input::INTERNAL_set_compositionCursorPos",
                 LUDRA_INPUT_FN(Input_CUSTOM_INTERNAL_set_compositionCursorPos));
}
#undef LUDRA_INPUT_FN
