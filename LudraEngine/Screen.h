// What game code asks about the device: the screen's size and density, the
// pointer (no effect on this platform) and the hardware and system facts.
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine
{
class Screen : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(static int32_t, get_width, ());
    KELTO_METHOD_DECL(static int32_t, get_height, ());
    KELTO_METHOD_DECL(static float, get_dpi, ());
};

class Cursor : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(static void, set_visible, (bool value));
    // A CursorLockMode: None 0, Locked 1, Confined 2.
    KELTO_METHOD_DECL(static void, set_lockState, (int32_t value));
};

class SystemInfo : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(static System::String*, get_operatingSystem, ());
    KELTO_METHOD_DECL(static System::String*, get_processorType, ());
    KELTO_METHOD_DECL(static int32_t, get_processorCount, ());
    // Megabytes.
    KELTO_METHOD_DECL(static int32_t, get_systemMemorySize, ());
    KELTO_METHOD_DECL(static System::String*, get_graphicsDeviceVersion, ());
    KELTO_METHOD_DECL(static int32_t, get_graphicsShaderLevel, ());
    KELTO_METHOD_DECL(static System::String*, get_deviceUniqueIdentifier, ());
    KELTO_METHOD_DECL(static System::String*, get_deviceName, ());
    KELTO_METHOD_DECL(static System::String*, get_deviceModel, ());
    // A DeviceType: Unknown 0, Handheld 1, Console 2, Desktop 3.
    KELTO_METHOD_DECL(static int32_t, get_deviceType, ());
};
}  // namespace LudraEngine
