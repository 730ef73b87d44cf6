// The on-screen keyboard as scripts open it: one request per wrapper, all
// addressing the shell's one keyboard, whose text and state they report.
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine
{
enum class TouchScreenKeyboardType : int32_t
{
    Default = 0,
    ASCIICapable = 1,
    NumbersAndPunctuation = 2,
    URL = 3,
    NumberPad = 4,
    PhonePad = 5,
    NamePhonePad = 6,
    EmailAddress = 7,
};
KELTO_ENUM(TouchScreenKeyboardType)

// The settings handed to the native request, flags as 0 or 1.
struct TouchScreenKeyboard_InternalConstructorHelperArguments
{
    KELTO_VALUETYPE(TouchScreenKeyboard_InternalConstructorHelperArguments)
public:
    uint32_t keyboardType;
    uint32_t autocorrection;
    uint32_t multiline;
    uint32_t secure;
    uint32_t alert;
};

class TouchScreenKeyboard : public System::Object
{
    KELTO_CLASS(TouchScreenKeyboard, System::Object)
    KELTO_FINALIZER()
public:
    // The native request, owned: made by the constructor, freed by Destroy.
    KELTO_MEMBER(void*, m_Ptr, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    void Ctor(System::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline,
              bool secure, bool alert, System::String* textPlaceholder);
    static TouchScreenKeyboard* Open(System::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                     bool multiline, bool secure, bool alert, System::String* textPlaceholder);
    static TouchScreenKeyboard* Open(System::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                     bool multiline, bool secure);
    static TouchScreenKeyboard* Open(System::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                     bool multiline);
    // Frees the request; the keyboard stays as it is.
    void Destroy();
    void Finalize() override;
    // True on the handheld platforms that have an on-screen keyboard.
    static bool get_isSupported();
    // "" and nothing without a native request.
    System::String* get_text();
    void set_text(System::String* value);
    static void set_hideInput(bool value);
    bool get_active();
    void set_active(bool value);
    bool get_done();
    bool get_wasCanceled();

private:
    void TouchScreenKeyboard_InternalConstructorHelper(TouchScreenKeyboard_InternalConstructorHelperArguments& arguments,
                                                       System::String* text, System::String* textPlaceholder);
};
}  // namespace LudraEngine
