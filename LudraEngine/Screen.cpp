/*
 * Answers questions about the screen and the device, and sets the pointer's state, by passing each
 * call straight to the engine. No answer is stored here, so a repeated call asks the engine again.
 * Each method names its engine function by a signature string that holds the parameter types but
 * not the return type, so a changed return type has to be matched in fn by hand.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Screen.h"

#include "LudraEngine/InternalCall.h"

namespace LudraEngine
{
int32_t Screen::get_width()
{
    LUDRA_ICALL(fn, int32_t (*)(), "LudraEngine.Screen::get_width()");
    return fn();
}
int32_t Screen::get_height()
{
    LUDRA_ICALL(fn, int32_t (*)(), "LudraEngine.Screen::get_height()");
    return fn();
}
float Screen::get_dpi()
{
    LUDRA_ICALL(fn, float (*)(), "LudraEngine.Screen::get_dpi()");
    return fn();
}
void Cursor::set_visible(bool value)
{
    LUDRA_ICALL(fn, void (*)(bool), "LudraEngine.Cursor::set_visible(System.Boolean)");
    fn(value);
}
// The signature names the enum CursorLockMode, while the value travels as its int32_t number, with
// no range check here.
void Cursor::set_lockState(int32_t value)
{
    LUDRA_ICALL(fn, void (*)(int32_t), "LudraEngine.Cursor::set_lockState(LudraEngine.CursorLockMode)");
    fn(value);
}
// The string getters here and below return what the engine gives them as it is, without a null
// check.
System::String* SystemInfo::get_operatingSystem()
{
    LUDRA_ICALL(fn, System::String* (*)(), "LudraEngine.SystemInfo::get_operatingSystem()");
    return fn();
}
System::String* SystemInfo::get_processorType()
{
    LUDRA_ICALL(fn, System::String* (*)(), "LudraEngine.SystemInfo::get_processorType()");
    return fn();
}
int32_t SystemInfo::get_processorCount()
{
    LUDRA_ICALL(fn, int32_t (*)(), "LudraEngine.SystemInfo::get_processorCount()");
    return fn();
}
int32_t SystemInfo::get_systemMemorySize()
{
    LUDRA_ICALL(fn, int32_t (*)(), "LudraEngine.SystemInfo::get_systemMemorySize()");
    return fn();
}
System::String* SystemInfo::get_graphicsDeviceVersion()
{
    LUDRA_ICALL(fn, System::String* (*)(), "LudraEngine.SystemInfo::get_graphicsDeviceVersion()");
    return fn();
}
int32_t SystemInfo::get_graphicsShaderLevel()
{
    LUDRA_ICALL(fn, int32_t (*)(), "LudraEngine.SystemInfo::get_graphicsShaderLevel()");
    return fn();
}
System::String* SystemInfo::get_deviceUniqueIdentifier()
{
    LUDRA_ICALL(fn, System::String* (*)(), "LudraEngine.SystemInfo::get_deviceUniqueIdentifier()");
    return fn();
}
System::String* SystemInfo::get_deviceName()
{
    LUDRA_ICALL(fn, System::String* (*)(), "LudraEngine.SystemInfo::get_deviceName()");
    return fn();
}
System::String* SystemInfo::get_deviceModel()
{
    LUDRA_ICALL(fn, System::String* (*)(), "LudraEngine.SystemInfo::get_deviceModel()");
    return fn();
}
// The enum's number comes back as a plain int32_t, the same convention set_lockState uses for its
// argument.
int32_t SystemInfo::get_deviceType()
{
    LUDRA_ICALL(fn, int32_t (*)(), "LudraEngine.SystemInfo::get_deviceType()");
    return fn();
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::Screen)

KELTO_DEFINE(LudraEngine::Cursor)

KELTO_DEFINE(LudraEngine::SystemInfo)
