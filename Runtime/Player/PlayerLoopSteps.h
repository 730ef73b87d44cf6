// Where the subsystems above the player put their work into a frame.
#pragma once

#include <cstdint>

// The places of a frame that run registered steps, in frame order; the
// frame table in PlayerLoop.cpp shows the loop's own work around them. A
// phase's steps run in the order PlayerLoopStep lists them.
enum class PlayerLoopPhase : uint8_t
{
    kProceduralTextures,    // after time advanced and the device was found valid
    kWebStreams,            // then the preload manager integrates finished loads
    kVisibility,            // when rendering
    kEarlyFrame,            // then input and the frame-start delayed calls
    kTimeStopped,           // when the absolute time scale is at most 1e-6
    kPlatformEvents,
    kFirstFixedStep,        // the first fixed step of the frame, when playing
    kFixedStepAnimation,    // each fixed step after the fixed behaviours, when playing
    kFixedStepPhysics,      // each fixed step, when playing
    kFixedStepLast,         // each fixed step before its delayed calls, when playing
    kAfterFixedSteps,       // when playing
    kGUIEvents,
    kMouseEvents,           // when playing and the build uses mouse events
    kBeforeScriptUpdate,
    kAfterScriptUpdate,     // after script Update and its delayed calls
    kFrameAnimation,        // when playing
    kNetwork,               // when playing
    kAfterFrameAnimation,   // then script LateUpdate, its delayed calls and audio
    kAfterLateUpdate,
    kBeforeRendererUpdate,  // when rendering on a valid device
    kRendererUpdate,        // then the hook event
    kSkinning,              // when rendering on a valid device
    kSendMessages,          // then the update manager and the hook event again
    kBeforeRendering,       // then the frame is drawn, when rendering
    kRenderCameras,         // inside PlayerRender
    kRenderOverlays,        // inside PlayerRender, in the device's frame
    kRenderGUI,             // inside PlayerRender, once per eye
    kAfterRendering,        // then a requested resolution and the input's frame end
    kEndOfFrame,            // then memory maintenance
    kPlatformCallbacks,     // last
    kCount
};

// The registered steps, named as the calls they stand for; each belongs to
// one phase.
enum class PlayerLoopStep : uint8_t
{
    updateSubstance,
    updateAllWebStreams,
    notifyInvisible,
    garbageCollectRenderBuffers,
    TextRenderingGarbageCollect,
    UpdateCanvasRectTransform,
    PhysicsRefreshWhenPaused,
    deliverPlatformEvents,
    PhysicsResetInterpolatedTransformPosition,
    AnimatorFixedUpdateFKMove,
    LegacyFixedAnimationUpdate,
    PhysicsFixedUpdate,
    Physics2DFixedUpdate,
    AnimatorFixedUpdateRetargetIKWrite,
    PhysicsUpdate,
    Physics2DUpdate,
    guiSendQueuedEvents,
    sendMouseEvents,
    AIUpdate,
    WindUpdate,
    AIUpdatePostScript,
    AnimatorUpdateFKMove,
    LegacyAnimationUpdate,
    AnimatorUpdateRetargetIKWrite,
    networkUpdate,
    ParticleSystemBeginUpdateAll,
    ParticlesLegacyUpdateAllParticleSystems,
    PhysicsSkinnedClothUpdate,
    ParticleSystemEndUpdateAll,
    updateAllRenderers,
    GISceneManagerUpdate,
    updateAllSkinnedMeshes,
    processSendMessages,
    AlignCanvasRectTransformWithCamera,
    WillRenderCanvases,
    CanvasManagerEmitWorldGeometry,
    CanvasmanagerEmitScreenSpaceCameraGeometry,
    renderOffscreenCameras,
    renderCameras,
    CanvasManagerRenderOverlays,
    guiRepaint,
    clearIntermediateRenderers,
    guiClearEvents,
    handleShadersWithErrors,
    releaseScriptHandles,
    executeGameCenterCallbacks,
    kCount
};

using PlayerLoopStepFunction = void (*)();

// A subsystem registers each of its steps once, at its class or module
// initialisation, into the step's phase; steps stay for the process. False
// (and an error logged) when the step is not of that phase, the function is
// null, or another function already holds the step.
bool RegisterPlayerLoopStep(PlayerLoopPhase phase, PlayerLoopStep step, PlayerLoopStepFunction function);

// Runs one step's registered function, if any, outside its phase (a
// super-sampled screenshot renders the frame's drawing steps again).
void RunPlayerLoopStep(PlayerLoopStep step);

// Empties every step, for tests that registered their own.
void ClearPlayerLoopSteps();
