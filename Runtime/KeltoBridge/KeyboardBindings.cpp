// Internal calls of LudraEngine.TouchScreenKeyboard (the native request
// behind each wrapper, over the engine's on-screen keyboard) and of
// LudraEngine.GUIUtility's clipboard text (the process's copy buffer).
#include <string>

#include "Runtime/Input/KeyboardOnScreen.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/KeltoBridge/KeltoBridge.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/Utilities/CopyPaste.h"

namespace
{
// The settings as the script side packs them: flags as 0 or 1.
struct KeyboardConstructorArguments
{
    // Five 32-bit fields in this order make 20 bytes. The constructor helper receives the struct
    // by reference from the script side, so a change of order or width has to be made on both
    // sides.
    uint32_t keyboardType;
    uint32_t autocorrection;
    uint32_t multiline;
    uint32_t secure;
    uint32_t alert;
};

// A null script string becomes an empty one, so the request's constructor and the setters below
// need no null case of their own.
std::string UTF8Of(ScriptingString* text)
{
    return text != nullptr ? ICallString(text).AsUTF8() : std::string();
}

ScriptingString* NewKeyboardString(const std::string& text)
{
    return scripting_string_new(text.c_str(), text.size());
}

// Tells two kinds of absence apart: a null wrapper raises an exception, while a wrapper whose
// native pointer was cleared gives null, which the callers test for.
KeyboardOnScreen* RequestOf(ScriptingObject* self)
{
    return ScriptingObjectWithIntPtrField<KeyboardOnScreen>(Scripting::RaiseIfNull(self)).GetPtr();
}

// Turns each flag into a bool, any non-zero value counting as true, and stores the new request in
// the wrapper's pointer field. The wrapper holds it there until Destroy deletes it.
void TouchScreenKeyboard_CUSTOM_TouchScreenKeyboard_InternalConstructorHelper(
    ScriptingObject* self, const KeyboardConstructorArguments& arguments, ScriptingString* text,
    ScriptingString* placeholder)
{
    auto* request = new KeyboardOnScreen(UTF8Of(text), arguments.keyboardType, arguments.autocorrection != 0,
                                         arguments.multiline != 0, arguments.secure != 0, arguments.alert != 0,
                                         UTF8Of(placeholder));
    ScriptingObjectWithIntPtrField<KeyboardOnScreen>(Scripting::RaiseIfNull(self)).SetPtr(request);
}

void TouchScreenKeyboard_CUSTOM_Destroy(ScriptingObject* self)
{
    ScriptingObjectWithIntPtrField<KeyboardOnScreen> field(Scripting::RaiseIfNull(self));
    delete field.GetPtr();
    // Clearing the field lets the other calls see that the request is gone, and makes a second
    // Destroy delete null, which does nothing.
    field.SetPtr(nullptr);
}

ScriptingString* TouchScreenKeyboard_Get_Custom_PropText(ScriptingObject* self)
{
    // The text belongs to the one on-screen keyboard, not to the request. The request only decides
    // whether this wrapper may ask, so two live wrappers read the same text.
    return NewKeyboardString(RequestOf(self) != nullptr ? KeyboardOnScreen::getText() : std::string());
}

void TouchScreenKeyboard_Set_Custom_PropText(ScriptingObject* self, ScriptingString* value)
{
    if (RequestOf(self) != nullptr)
        KeyboardOnScreen::setText(UTF8Of(value));
}

// Takes no wrapper, since the setting applies to the keyboard as a whole and needs no open
// request.
void TouchScreenKeyboard_Set_Custom_PropHideInput(bool value)
{
    KeyboardOnScreen::setInputHidden(value);
}

bool TouchScreenKeyboard_Get_Custom_PropActive(ScriptingObject* self)
{
    return RequestOf(self) != nullptr && KeyboardOnScreen::isActive();
}

// Switching off just hides the request. Switching on takes three steps in a fixed order: copy the
// text, reopen, put the text back.
void TouchScreenKeyboard_Set_Custom_PropActive(ScriptingObject* self, bool value)
{
    KeyboardOnScreen* request = RequestOf(self);
    if (request == nullptr)
        return;
    if (!value)
    {
        request->setActive(false);
        return;
    }
    // The request reopens an empty entry; a script's keyboard comes back
    // with the text it had. Copied first: the shell's text is valid only
    // until its next call.
    const std::string current = KeyboardOnScreen::getText();
    // Reopening comes before setText because it starts an empty entry: with "1234" typed, a text
    // set first would be wiped again.
    request->setActive(true);
    KeyboardOnScreen::setText(current);
}

// Once the wrapper is destroyed this is false for good, as is the active state, so a script loop
// that waits for done alone would not end after Destroy.
bool TouchScreenKeyboard_Get_Custom_PropDone(ScriptingObject* self)
{
    return RequestOf(self) != nullptr && KeyboardOnScreen::isDone();
}

bool TouchScreenKeyboard_Get_Custom_PropWasCanceled(ScriptingObject* self)
{
    return RequestOf(self) != nullptr && KeyboardOnScreen::wasCanceled();
}

ScriptingString* GUIUtility_Get_Custom_PropSystemCopyBuffer()
{
    // The local keeps the characters alive until the script string has been made from them.
    const LudraStr text = GetCopyBuffer();
    return scripting_string_new(text.c_str(), text.size());
}

void GUIUtility_Set_Custom_PropSystemCopyBuffer(ScriptingString* value)
{
    // A null value arrives here as an empty string and so empties the buffer.
    SetCopyBuffer(LudraStr(UTF8Of(value).c_str()));
}

// The function comes as an untyped pointer, so the compiler cannot check its parameters against
// the script declaration. Whoever changes a signature above must change the script side too.
void AddKeyboardCall(const char* name, const void* function)
{
    Kelto::AddInternalCall(name, function);
}
#define LUDRA_KEYBOARD_FN(F_) reinterpret_cast<const void*>(&F_)
}  // namespace

// Binds each native function to a "Namespace.Class::method" name. The names are plain strings, so
// a misspelt one still compiles but does not match the script method it is meant for.
void RegisterKeyboardInternalCalls()
{
    AddKeyboardCall("LudraEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper",
                    LUDRA_KEYBOARD_FN(TouchScreenKeyboard_CUSTOM_TouchScreenKeyboard_InternalConstructorHelper));
    AddKeyboardCall("LudraEngine.TouchScreenKeyboard::Destroy", LUDRA_KEYBOARD_FN(TouchScreenKeyboard_CUSTOM_Destroy));
    AddKeyboardCall("LudraEngine.TouchScreenKeyboard::get_text",
                    LUDRA_KEYBOARD_FN(TouchScreenKeyboard_Get_Custom_PropText));
    AddKeyboardCall("LudraEngine.TouchScreenKeyboard::set_text",
                    LUDRA_KEYBOARD_FN(TouchScreenKeyboard_Set_Custom_PropText));
    AddKeyboardCall("LudraEngine.TouchScreenKeyboard::set_hideInput",
                    LUDRA_KEYBOARD_FN(TouchScreenKeyboard_Set_Custom_PropHideInput));
    AddKeyboardCall("LudraEngine.TouchScreenKeyboard::get_active",
                    LUDRA_KEYBOARD_FN(TouchScreenKeyboard_Get_Custom_PropActive));
    AddKeyboardCall("LudraEngine.TouchScreenKeyboard::set_active",
                    LUDRA_KEYBOARD_FN(TouchScreenKeyboard_Set_Custom_PropActive));
    AddKeyboardCall("LudraEngine.TouchScreenKeyboard::get_done",
                    LUDRA_KEYBOARD_FN(TouchScreenKeyboard_Get_Custom_PropDone));
    AddKeyboardCall("LudraEngine.TouchScreenKeyboard::get_wasCanceled",
                    LUDRA_KEYBOARD_FN(TouchScreenKeyboard_Get_Custom_PropWasCanceled));
    AddKeyboardCall("LudraEngine.GUIUtility::get_systemCopyBuffer",
                    LUDRA_KEYBOARD_FN(GUIUtility_Get_Custom_PropSystemCopyBuffer));
    AddKeyboardCall("LudraEngine.GUIUtility::set_systemCopyBuffer",
                    LUDRA_KEYBOARD_FN(GUIUtility_Set_Custom_PropSystemCopyBuffer));
}
#undef LUDRA_KEYBOARD_FN
