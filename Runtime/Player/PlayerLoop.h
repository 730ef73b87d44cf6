// One frame of the engine, its frame-rate decision, presentation, frame
// statistics, and the application's pause and focus notifications.
#pragma once

#include <cstdint>

// Filled by modules at their class or module initialisation; nothing
// clears them. The loop calls each set slot at its fixed point of the frame.
struct PlayerLoopCallbacks
{
    using Hook = void (*)();
    Hook AIUpdate;
    Hook AIUpdatePostScript;
    Hook AnimatorFixedUpdateRetargetIKWrite;
    Hook AnimatorUpdateRetargetIKWrite;
    Hook AnimatorUpdateFKMove;
    Hook AnimatorFixedUpdateFKMove;
    Hook PhysicsFixedUpdate;
    Hook PhysicsUpdate;
    Hook PhysicsRefreshWhenPaused;
    Hook PhysicsSkinnedClothUpdate;
    Hook PhysicsResetInterpolatedTransformPosition;
    Hook Physics2DUpdate;
    Hook Physics2DFixedUpdate;
    Hook LegacyFixedAnimationUpdate;
    Hook LegacyAnimationUpdate;
    Hook CanvasManagerEmitWorldGeometry;
    Hook CanvasmanagerEmitScreenSpaceCameraGeometry;
    Hook CanvasManagerRenderOverlays;
    Hook UpdateCanvasRectTransform;
    Hook AlignCanvasRectTransformWithCamera;
    Hook WillRenderCanvases;
    Hook unused21;
    Hook unused22;
    Hook TextRenderingGarbageCollect;
    Hook ParticleSystemBeginUpdateAll;
    Hook ParticleSystemEndUpdateAll;
    Hook ParticlesLegacyUpdateAllParticleSystems;
    Hook WindUpdate;
    Hook GISceneManagerUpdate;
    Hook unused29;
};
extern PlayerLoopCallbacks gPlayerLoopCallbacks;

// The frame's calls into subsystems that are reached through installed
// functions: rendering, the immediate-mode GUI, web streams, native-to-script
// messages, skinning, procedural textures, networking, the platform's
// events, and the script bridge. An empty slot is not called.
struct PlayerServices
{
    using Call = void (*)();
    Call updateSubstance;                // procedural textures, not forced
    Call updateAllWebStreams;
    Call notifyInvisible;                // the scene's visibility marks
    Call garbageCollectRenderBuffers;    // older than 15 frames
    Call guiSendQueuedEvents;
    Call sendMouseEvents;                // "DoSendMouseEvents" of "SendMouseEvents"
    Call networkUpdate;                  // network manager and master server
    Call updateAllRenderers;
    Call updateAllSkinnedMeshes;
    Call processSendMessages;            // native-to-script messages
    Call renderOffscreenCameras;
    Call renderCameras;
    Call guiRepaint;
    Call clearIntermediateRenderers;
    Call guiClearEvents;
    Call handleShadersWithErrors;
    Call deliverPlatformEvents;
    Call executeGameCenterCallbacks;
    Call initializeShaders;
    Call loadDefaultShaders;
    Call cleanupShaders;
    Call updateGlobalShaderProperties;  // with the time manager's time
    Call runtimeInitializeOnLoad;       // the script bridge's invoker is installed separately
};
extern PlayerServices gPlayerServices;

enum PlayerPause
{
    kPlayerRunning = 0,
    kPlayerPaused = 1,
    kPlayerPausedApplication = 2,
};

struct FrameStats
{
    uint64_t fixedBehaviourManager;
    uint64_t fixedPhysics;
    uint64_t dynamicBehaviourManager;
    uint64_t coroutines;
    uint64_t skinMesh;
    uint64_t animation;
    uint64_t render;
    int32_t fixedUpdateCount;
};

// Called twice per frame when given to PlayerLoop.
class PlayerLoopHookEvent
{
public:
    virtual ~PlayerLoopHookEvent() = default;
    virtual void Invoke() = 0;
};

void PlayerLoop(bool batchMode, bool performRendering, PlayerLoopHookEvent* hookEvent);
void PlayerUpdateTime();
float GetActualTargetFrameRate(int vSyncCount);
bool PlayerRender(bool presentNow);
void PresentAndSync();
void PresentAfterDraw(int presentMode);
void SetPlayerPause(PlayerPause pause);
PlayerPause GetPlayerPause();
void SetPlayerFocus(bool focus);
void ProcessMouseInWindow();
int GetTargetFrameRate();
void SetTargetFrameRate(int rate);
const FrameStats& GetFrameStats();
// The shell is told when the target frame rate changes.
void SetFramerateChangeCallback(void (*callback)());
// The shell paces its display link from this.
int LudraGetTargetFPS();
// Forces the next pause state without the checks (quit handling).
void SetPlayerPauseState(PlayerPause pause);
