// The engine's entry points for the platform shell, in the order of a
// process's life: RuntimeInitialize, PlayerInitEngineNoGraphics,
// PlayerInitEngineGraphics, PlayerLoadFirstLevel, one PlayerLoop per frame,
// PlayerCleanup and RuntimeCleanup. All run on the main thread.
#pragma once

#include <string>

// The file of project settings, global managers and the first scene.
inline constexpr const char* kMainData = "mainData";

// Start-up's calls into the script bridge, installed by it; an empty slot is
// not called. The shader system and assets, built-in textures and per-frame
// values are called directly. The frame's calls are in PlayerLoopSteps.h.
struct PlayerServices
{
    using Call = void (*)();
    Call runtimeInitializeOnLoad;  // the script bridge's invoker is installed separately
};
extern PlayerServices gPlayerServices;

void RuntimeInitialize();
void RuntimeCleanup();
bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationFolder);
bool PlayerInitEngineGraphics(bool batchMode);
void PlayerLoadFirstLevel();
// False: a script cancelled the quit and the engine keeps running.
bool PlayerCleanup(bool forceQuit);
// Whether the engine's start has begun (its persistent manager, made first,
// exists): a start that failed before it has nothing of the engine to clean up.
bool PlayerEngineStarted();
bool NotifyPlayerQuit(bool forceQuit);

bool InitializeEngineNoGraphics();
bool InitializeEngineGraphics(bool batchMode);
void CleanupEngine();
void CleanupAllObjects();
void AddPathRemapsForBuiltinResources(const std::string& applicationFolder);

// The player's calls into the script runtime, installed by whoever starts that
// runtime (the front); an empty slot is not called. The shell's start-up
// initialises the runtime from the managed-code folder before the engine
// starts (false ends the start); the clean-up after a load collects every
// generation; PlayerCleanup shuts the runtime down once the engine's objects
// are gone.
struct PlayerScriptRuntime
{
    bool (*initialize)(const char* managedFolder) = nullptr;
    void (*collectAllGenerations)() = nullptr;
    void (*cleanup)() = nullptr;
};
void SetPlayerScriptRuntime(const PlayerScriptRuntime& runtime);
const PlayerScriptRuntime& GetPlayerScriptRuntime();
void GiveDebuggerChanceToAttachIfRequired();

namespace systeminfo
{
// The RuntimePlatform value scripts read: 8 (the phone player) unless an
// override is set.
int GetRuntimePlatform();
// For tests that take another platform's road (a text field edited in place
// on a desktop player, 1): a value of 0 or more is answered instead of the
// device's own; a negative value ends the override. Process wide.
void SetRuntimePlatformOverride(int platform);
bool IsPlatformWebPlayer(int platform);
}  // namespace systeminfo

// Native plug-ins, added by the platform layer.
struct LudraPluginEntry
{
    void (*load)() = nullptr;
    void (*unload)() = nullptr;
    void (*renderEvent)(int eventID) = nullptr;
    int (*audioEffectDefinitions)(void* output) = nullptr;
};
bool PluginsAdd(const LudraPluginEntry& entry);
int PluginsGetCount();
void PluginsRenderMarker(int eventID);
int GetAudioEffectDefinitions(int index, void* output);
void PluginsInitializePreloadedPlugins();
// Registers the player's classes with the class registry (once).
void RegisterPlayerClasses();
