// What game code asks about the device: the screen's size and density, the
// pointer (no effect on this platform) and the hardware and system facts.
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine
{
class Screen : public System::Object
{
    KELTO_CLASS(Screen, System::Object)
public:
    static int32_t get_width();
    static int32_t get_height();
    static float get_dpi();
};

class Cursor : public System::Object
{
    KELTO_CLASS(Cursor, System::Object)
public:
    static void set_visible(bool value);
    // A CursorLockMode: None 0, Locked 1, Confined 2.
    static void set_lockState(int32_t value);
};

class SystemInfo : public System::Object
{
    KELTO_CLASS(SystemInfo, System::Object)
public:
    static System::String* get_operatingSystem();
    static System::String* get_processorType();
    static int32_t get_processorCount();
    // Megabytes.
    static int32_t get_systemMemorySize();
    static System::String* get_graphicsDeviceVersion();
    static int32_t get_graphicsShaderLevel();
    static System::String* get_deviceUniqueIdentifier();
    static System::String* get_deviceName();
    static System::String* get_deviceModel();
    // A DeviceType: Unknown 0, Handheld 1, Console 2, Desktop 3.
    static int32_t get_deviceType();
};
}  // namespace LudraEngine
