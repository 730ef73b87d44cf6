// Engine-wide events that several modules care about, delivered through a
// fixed set of callback arrays. Registration, firing and removal all happen on
// the main thread; the arrays take no locks.
#pragma once

#include "Runtime/Core/Callbacks/CallbackArray.h"

class AwakeFromLoadQueue;
class Camera;
struct CullingOutput;
struct RendererCullData;

struct GlobalCallbacks
{
    CallbackArray<> levelLoadRandomReset;
    CallbackArray<> scriptDomainReloaded;
    CallbackArray<> didUnloadScene;
    // Level path, the awake queue and the awake mode of the finished load.
    CallbackArray<const char*, AwakeFromLoadQueue&, int> sceneLoadedBeforeAwake;
    CallbackArray<const char*, AwakeFromLoadQueue&, int> sceneLoadedAfterAwake;
    CallbackArray<> cleanupAfterLoad;
    CallbackArray<> unused6;
    CallbackArray<> initializedPreloadedPlugins;
    CallbackArray<> initializedEngineGraphics;
    CallbackArray<> unused9;
    CallbackArray<> unused10;
    CallbackArray<> playerCleanupStarting;
    CallbackArray<> unused12;
    CallbackArray<> enterPlayModePostStart;
    CallbackArray<> exitPlayMode;
    CallbackArray<Camera&> cameraWillRender;
    CallbackArray<Camera&> standaloneCameraWillRender;
    // One camera's visible indices and the renderer lists they index.
    CallbackArray<const CullingOutput&, const RendererCullData*> cullingOutputReady;

    static GlobalCallbacks& Get();
};
