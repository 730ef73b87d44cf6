/*
 * Opens the on-screen keyboard and passes its text and state between scripts and the engine. The
 * shorter Open forms fill in defaults and end in the longest one, which creates the wrapper; its
 * constructor packs the settings and makes the native request. From then on each member is one
 * internal call, with the wrapper as first argument where the member belongs to an instance.
 * Destroy, called by hand or by the finaliser, gives the request back.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/TouchScreenKeyboard.h"

#include "LudraEngine/Application.h"
#include "LudraEngine/InternalCall.h"

namespace LudraEngine
{
// Runs when Open creates the object. The type and flags travel in one struct of 32-bit numbers,
// while the two strings are passed beside it as script objects.
void TouchScreenKeyboard::Ctor(System::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                               bool multiline, bool secure, bool alert, System::String* textPlaceholder)
{
    TouchScreenKeyboard_InternalConstructorHelperArguments arguments;
    // The five fields are each assigned before the call, so nothing depends on what the struct
    // held at first; a field added to it needs its own line here.
    arguments.keyboardType = uint32_t(keyboardType);
    arguments.autocorrection = autocorrection ? 1 : 0;
    arguments.multiline = multiline ? 1 : 0;
    arguments.secure = secure ? 1 : 0;
    arguments.alert = alert ? 1 : 0;
    TouchScreenKeyboard_InternalConstructorHelper(arguments, text, textPlaceholder);
}

void TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper(
    TouchScreenKeyboard_InternalConstructorHelperArguments& arguments, System::String* text,
    System::String* textPlaceholder)
{
    // The wrapper goes first in the pointer type although the script signature does not list it,
    // and the & after the struct's name in the text matches the C++ reference.
    LUDRA_ICALL(fn,
                void (*)(TouchScreenKeyboard*, TouchScreenKeyboard_InternalConstructorHelperArguments&,
                         System::String*, System::String*),
                "LudraEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper("
                "LudraEngine.TouchScreenKeyboard_InternalConstructorHelperArguments&,System.String,System.String)");
    fn(this, arguments, text, textPlaceholder);
}

TouchScreenKeyboard* TouchScreenKeyboard::Open(System::String* text, TouchScreenKeyboardType keyboardType,
                                               bool autocorrection, bool multiline, bool secure, bool alert,
                                               System::String* textPlaceholder)
{
    return Kelto::New<TouchScreenKeyboard>(text, keyboardType, autocorrection, multiline, secure, alert,
                                           textPlaceholder);
}

TouchScreenKeyboard* TouchScreenKeyboard::Open(System::String* text, TouchScreenKeyboardType keyboardType,
                                               bool autocorrection, bool multiline, bool secure)
{
    // Not an alert, and an empty placeholder rather than a null one.
    return Open(text, keyboardType, autocorrection, multiline, secure, false, System::String::Empty());
}

TouchScreenKeyboard* TouchScreenKeyboard::Open(System::String* text, TouchScreenKeyboardType keyboardType,
                                               bool autocorrection, bool multiline)
{
    // Goes straight to the longest form with secure and alert both false, so those two positions
    // must stay in that order.
    return Open(text, keyboardType, autocorrection, multiline, false, false, System::String::Empty());
}

void TouchScreenKeyboard::Destroy()
{
    // Scripts can call this directly and Finalize calls it too, so it may run more than once for
    // one wrapper.
    LUDRA_ICALL(fn, void (*)(TouchScreenKeyboard*), "LudraEngine.TouchScreenKeyboard::Destroy()");
    fn(this);
}

void TouchScreenKeyboard::Finalize()
{
    // The base finaliser runs whatever Destroy does; its error comes after.
    try
    {
        Destroy();
    }
    catch (...)
    {
        // Must come before the rethrow, which leaves the function and skips the call at the end.
        // If this call throws as well, its error replaces the one from Destroy.
        System::Object::Finalize();
        throw;
    }
    // Stands outside the try block: inside it, an error from the base finaliser would be caught
    // and the base would run a second time.
    System::Object::Finalize();
}

// Decided by the running platform alone, without asking for a keyboard; a further platform that
// has one must be added to this list.
bool TouchScreenKeyboard::get_isSupported()
{
    return PlatformIsOneOf(Application::get_platform(), RuntimePlatform::IPhonePlayer, RuntimePlatform::Android,
                           RuntimePlatform::WP8Player, RuntimePlatform::BlackBerryPlayer, RuntimePlatform::TizenPlayer,
                           RuntimePlatform::PSM);
}

System::String* TouchScreenKeyboard::get_text()
{
    LUDRA_ICALL(fn, System::String* (*)(TouchScreenKeyboard*), "LudraEngine.TouchScreenKeyboard::get_text()");
    return fn(this);
}

void TouchScreenKeyboard::set_text(System::String* value)
{
    LUDRA_ICALL(fn, void (*)(TouchScreenKeyboard*, System::String*),
                "LudraEngine.TouchScreenKeyboard::set_text(System.String)");
    fn(this, value);
}

void TouchScreenKeyboard::set_hideInput(bool value)
{
    // A static member, so no wrapper is passed: the setting belongs to no single request.
    LUDRA_ICALL(fn, void (*)(bool), "LudraEngine.TouchScreenKeyboard::set_hideInput(System.Boolean)");
    fn(value);
}

bool TouchScreenKeyboard::get_active()
{
    LUDRA_ICALL(fn, bool (*)(TouchScreenKeyboard*), "LudraEngine.TouchScreenKeyboard::get_active()");
    return fn(this);
}

void TouchScreenKeyboard::set_active(bool value)
{
    LUDRA_ICALL(fn, void (*)(TouchScreenKeyboard*, bool),
                "LudraEngine.TouchScreenKeyboard::set_active(System.Boolean)");
    fn(this, value);
}

bool TouchScreenKeyboard::get_done()
{
    LUDRA_ICALL(fn, bool (*)(TouchScreenKeyboard*), "LudraEngine.TouchScreenKeyboard::get_done()");
    return fn(this);
}

bool TouchScreenKeyboard::get_wasCanceled()
{
    LUDRA_ICALL(fn, bool (*)(TouchScreenKeyboard*), "LudraEngine.TouchScreenKeyboard::get_wasCanceled()");
    return fn(this);
}

KELTO_DEFINE_ENUM(TouchScreenKeyboardType, "LudraEngine.dll", "LudraEngine", "TouchScreenKeyboardType")
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::TouchScreenKeyboard_InternalConstructorHelperArguments)

KELTO_DEFINE(LudraEngine::TouchScreenKeyboard)
