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
    KELTO_SCRIPT_VALUE()
public:
    KELTO_MEMBER(uint32_t, keyboardType);
    KELTO_MEMBER(uint32_t, autocorrection);
    KELTO_MEMBER(uint32_t, multiline);
    KELTO_MEMBER(uint32_t, secure);
    KELTO_MEMBER(uint32_t, alert);
};

class TouchScreenKeyboard : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_FINALIZER()
public:
    // The native request, owned: made by the constructor, freed by Destroy.
    KELTO_MEMBER(void*, m_Ptr, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    void Ctor(System::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline,
              bool secure, bool alert, System::String* textPlaceholder);
    KELTO_STATIC_OVERLOAD_DECL(TouchScreenKeyboard*, Open, (System::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                     bool multiline, bool secure, bool alert, System::String* textPlaceholder));
    KELTO_STATIC_OVERLOAD_DECL(TouchScreenKeyboard*, Open, (System::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                     bool multiline, bool secure));
    KELTO_STATIC_OVERLOAD_DECL(TouchScreenKeyboard*, Open, (System::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                     bool multiline));
    // Frees the request; the keyboard stays as it is.
    KELTO_METHOD_DECL(void, Destroy, ());
    KELTO_METHOD_DECL(void, Finalize, ()) override;
    // True on the handheld platforms that have an on-screen keyboard.
    KELTO_STATIC_PROPERTY_GET_DECL(bool, isSupported, ;)
    // "" and nothing without a native request.
    KELTO_PROPERTY_DECL(System::String*, text, ;, ;)
    KELTO_METHOD_DECL(static void, set_hideInput, (bool value));
    KELTO_PROPERTY_DECL(bool, active, ;, ;)
    KELTO_PROPERTY_GET_DECL(bool, done, ;)
    KELTO_PROPERTY_GET_DECL(bool, wasCanceled, ;)

private:
    KELTO_METHOD_DECL(void, TouchScreenKeyboard_InternalConstructorHelper, (TouchScreenKeyboard_InternalConstructorHelperArguments& arguments,
                                                       System::String* text, System::String* textPlaceholder));
};
}  // namespace LudraEngine
