// The script side of the application: the player's state and folders, and
// the forwarding of log entries to script handlers.
#pragma once

#include "LudraEngine/LogType.h"
#include "Runtime/Kelto/System/Delegate.h"

namespace LudraEngine
{
class AsyncOperation;

// The platform a player runs on; 6, 14 and 16 have no name.
enum class RuntimePlatform : int32_t
{
    OSXEditor = 0,
    OSXPlayer = 1,
    WindowsPlayer = 2,
    OSXWebPlayer = 3,
    OSXDashboardPlayer = 4,
    WindowsWebPlayer = 5,
    WindowsEditor = 7,
    IPhonePlayer = 8,
    XBOX360 = 10,
    PS3 = 9,
    Android = 11,
    NaCl = 12,
    FlashPlayer = 15,
    LinuxPlayer = 13,
    WebGLPlayer = 17,
    MetroPlayerX86 = 18,
    WSAPlayerX86 = 18,
    MetroPlayerX64 = 19,
    WSAPlayerX64 = 19,
    MetroPlayerARM = 20,
    WSAPlayerARM = 20,
    WP8Player = 21,
    BlackBerryPlayer = 22,
    TizenPlayer = 23,
    PSP2 = 24,
    PS4 = 25,
    PSM = 26,
    XboxOne = 27,
    SamsungTVPlayer = 28,
};
KELTO_ENUM(RuntimePlatform)

// Whether a platform number, as Application::get_platform gives it, is one of
// the named platforms.
template <typename... Platforms>
constexpr bool PlatformIsOneOf(int32_t platform, Platforms... names)
{
    return ((platform == static_cast<int32_t>(names)) || ...);
}
}

namespace LudraEngine
{
class Application : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // (condition, stackTrace, type).
    using LogCallback = Kelto::Delegate<void(System::String*, System::String*, LogType)>;

    // Calls the main-thread handler when told this is the main thread, then
    // the threaded handler on any thread. Nothing assigns the handlers yet:
    // the engine's log path does not call this (the bridge only requires it).
    KELTO_METHOD_DECL(static void, CallLogCallback, (System::String* logString, System::String* stackTrace, LogType type,
                                bool invokedOnMainThread));

    // Asks the player to end the run at the end of the frame.
    KELTO_METHOD_DECL(static void, Quit, ());
    // The index of the last loaded level.
    KELTO_METHOD_DECL(static int32_t, get_loadedLevel, ());
    // Starts replacing the scene with the level of that build index or name,
    // done within the next frame; nothing waits for it here.
    KELTO_STATIC_OVERLOAD_DECL(void, LoadLevel, (int32_t index));
    KELTO_STATIC_OVERLOAD_DECL(void, LoadLevel, (System::String* name));
    KELTO_METHOD_DECL(static bool, get_isPlaying, ());
    KELTO_METHOD_DECL(static bool, get_isEditor, ());
    // A RuntimePlatform value, IPhonePlayer (8) in this system, as its
    // number: the native callers switch on the numbers.
    KELTO_METHOD_DECL(static int32_t, get_platform, ());
    // The data folder's "Raw" folder.
    KELTO_METHOD_DECL(static System::String*, get_streamingAssetsPath, ());
    // Made when missing; "" when the platform has none or it cannot be made.
    KELTO_METHOD_DECL(static System::String*, get_persistentDataPath, ());
    // Stored by the player and told to the shell.
    KELTO_METHOD_DECL(static void, set_targetFrameRate, (int32_t value));

private:
    // The level by name, or by index for a null name; null when it cannot
    // be resolved (the player logs why).
    KELTO_METHOD_DECL(static AsyncOperation*, LoadLevelAsync, (System::String* levelName, int32_t index, bool additive,
                                          bool mustCompleteNextFrame));

public:
    // Script statics: roots of the collector.
    KELTO_STATIC_MEMBER(LogCallback*, s_LogCallbackHandler, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(LogCallback*, s_LogCallbackHandlerThreaded, .Flags(Kelto::kFieldPrivate));
};
}  // namespace LudraEngine
