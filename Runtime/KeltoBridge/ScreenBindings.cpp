// Internal calls of LudraEngine.Screen, Cursor and SystemInfo: the screen
// manager, the platform layer's device facts and the graphics capabilities.
#include <string>

#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/KeltoBridge/KeltoBridge.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"

namespace
{
// Passes the length along with the characters, so it need not be found from a terminator.
ScriptingString* NewDeviceString(const std::string& text)
{
    return scripting_string_new(text.c_str(), text.size());
}
// Asks the screen manager on each call and keeps nothing here, so a script sees a changed size the
// next time it reads the property.
int32_t Screen_Get_Custom_PropWidth()
{
    return GetScreenManager().GetWidth();
}
int32_t Screen_Get_Custom_PropHeight()
{
    return GetScreenManager().GetHeight();
}
float Screen_Get_Custom_PropDpi()
{
    return GetScreenManager().GetDPI();
}
void Cursor_Set_Custom_PropVisible(bool value)
{
    GetScreenManager().SetShowCursor(value);
}
// The lock state crosses as a plain 32-bit integer and goes to the screen manager unchanged; the
// meaning of its values is settled there.
void Cursor_Set_Custom_PropLockState(int32_t value)
{
    GetScreenManager().SetLockCursor(value);
}
// Builds a new script string on every call, as do the other text properties below. A script that
// needs the value each frame does better to keep it than to read it again.
ScriptingString* SystemInfo_Get_Custom_PropOperatingSystem()
{
    return NewDeviceString(systeminfo::GetOperatingSystem());
}
ScriptingString* SystemInfo_Get_Custom_PropProcessorType()
{
    return NewDeviceString(systeminfo::GetProcessorType());
}
int32_t SystemInfo_Get_Custom_PropProcessorCount()
{
    return systeminfo::GetProcessorCount();
}
// The size is handed over in megabytes, which fits the 32-bit result: 4 GB is 4096, while the same
// size in bytes, 4294967296, would overflow it.
int32_t SystemInfo_Get_Custom_PropSystemMemorySize()
{
    return systeminfo::GetPhysicalMemoryMB();
}
ScriptingString* SystemInfo_Get_Custom_PropGraphicsDeviceVersion()
{
    // Read from the global capabilities as they stand at the time of the call; the explicit
    // std::string gives the helper the type it takes.
    return NewDeviceString(std::string(gGraphicsCaps.versionString));
}
// Hands the capability value to scripts without any conversion, so its numbering is the one
// scripts compare against.
int32_t SystemInfo_Get_Custom_PropGraphicsShaderLevel()
{
    return gGraphicsCaps.shaderCaps;
}
ScriptingString* SystemInfo_Get_Custom_PropDeviceUniqueIdentifier()
{
    return NewDeviceString(systeminfo::GetDeviceUniqueIdentifier());
}
ScriptingString* SystemInfo_Get_Custom_PropDeviceName()
{
    return NewDeviceString(systeminfo::GetDeviceName());
}
ScriptingString* SystemInfo_Get_Custom_PropDeviceModel()
{
    return NewDeviceString(systeminfo::GetDeviceModel());
}
// Handheld: game code sizes its layouts for a phone.
int32_t SystemInfo_Get_Custom_PropDeviceType()
{
    // A constant that asks nothing of the platform layer, so it is the same on every device.
    return 1;
}

// Drops the function's type, so parameters and result have to be kept in step with the script
// declaration by hand.
void AddScreenCall(const char* name, const void* function)
{
    Kelto::AddInternalCall(name, function);
}
// Needs the name of a function, since it takes the address of its argument. It is undefined again
// after the registration, its only user.
#define LUDRA_SCREEN_FN(F_) reinterpret_cast<const void*>(&F_)
}  // namespace

// Ties each function above to the script property it serves. All of them are static on the script
// side, which is why no function takes a wrapper as its first parameter. A new property needs both
// a function and an entry here: the name is matched as text, so a wrong one is not caught when
// compiling.
void RegisterScreenInternalCalls()
{
    AddScreenCall("LudraEngine.Screen::get_width", LUDRA_SCREEN_FN(Screen_Get_Custom_PropWidth));
    AddScreenCall("LudraEngine.Screen::get_height", LUDRA_SCREEN_FN(Screen_Get_Custom_PropHeight));
    AddScreenCall("LudraEngine.Screen::get_dpi", LUDRA_SCREEN_FN(Screen_Get_Custom_PropDpi));
    AddScreenCall("LudraEngine.Cursor::set_visible", LUDRA_SCREEN_FN(Cursor_Set_Custom_PropVisible));
    AddScreenCall("LudraEngine.Cursor::set_lockState", LUDRA_SCREEN_FN(Cursor_Set_Custom_PropLockState));
    AddScreenCall("LudraEngine.SystemInfo::get_operatingSystem",
                  LUDRA_SCREEN_FN(SystemInfo_Get_Custom_PropOperatingSystem));
    AddScreenCall("LudraEngine.SystemInfo::get_processorType", LUDRA_SCREEN_FN(SystemInfo_Get_Custom_PropProcessorType));
    AddScreenCall("LudraEngine.SystemInfo::get_processorCount",
                  LUDRA_SCREEN_FN(SystemInfo_Get_Custom_PropProcessorCount));
    AddScreenCall("LudraEngine.SystemInfo::get_systemMemorySize",
                  LUDRA_SCREEN_FN(SystemInfo_Get_Custom_PropSystemMemorySize));
    AddScreenCall("LudraEngine.SystemInfo::get_graphicsDeviceVersion",
                  LUDRA_SCREEN_FN(SystemInfo_Get_Custom_PropGraphicsDeviceVersion));
    AddScreenCall("LudraEngine.SystemInfo::get_graphicsShaderLevel",
                  LUDRA_SCREEN_FN(SystemInfo_Get_Custom_PropGraphicsShaderLevel));
    AddScreenCall("LudraEngine.SystemInfo::get_deviceUniqueIdentifier",
                  LUDRA_SCREEN_FN(SystemInfo_Get_Custom_PropDeviceUniqueIdentifier));
    AddScreenCall("LudraEngine.SystemInfo::get_deviceName", LUDRA_SCREEN_FN(SystemInfo_Get_Custom_PropDeviceName));
    AddScreenCall("LudraEngine.SystemInfo::get_deviceModel", LUDRA_SCREEN_FN(SystemInfo_Get_Custom_PropDeviceModel));
    AddScreenCall("LudraEngine.SystemInfo::get_deviceType", LUDRA_SCREEN_FN(SystemInfo_Get_Custom_PropDeviceType));
}
#undef LUDRA_SCREEN_FN
