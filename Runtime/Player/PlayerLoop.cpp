#include "Runtime/Player/PlayerLoop.h"

#include <cmath>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Interfaces/IAudio.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Player/PlayerStandIns.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Profiler/TimeHelper.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

PlayerLoopCallbacks gPlayerLoopCallbacks = {};
PlayerServices gPlayerServices = {};

namespace
{
FrameStats gFrameStats = {};
bool gInsidePlayerLoop = false;
bool gPresentationPending = false;
bool gIsFirstFrame = false;
int gTargetFrameRate = -1;
PlayerPause gPlayerPause = kPlayerRunning;
int gFocusMessages = -1;  // -1 until the first focus change
void (*gFramerateChanged)() = nullptr;

inline void Call(PlayerLoopCallbacks::Hook hook)
{
    if (hook != nullptr)
        hook();
}

class Timed
{
public:
    explicit Timed(uint64_t& accumulator) : m_Accumulator(accumulator), m_Start(GetProfileTicks()) {}
    ~Timed() { m_Accumulator += GetProfileTicks() - m_Start; }

private:
    uint64_t& m_Accumulator;
    uint64_t m_Start;
};

void DelayedCallPass(int pass)
{
    Timed timed(gFrameStats.coroutines);
    if (auto* delayed = static_cast<DelayedCallManager*>(GetManagerPtrFromContext(ManagerContext::kDelayedCallManager)))
        delayed->Update(pass);
}
}  // namespace

float GetActualTargetFrameRate(int vSyncCount)
{
    float rate;
    if (vSyncCount < 1)
    {
        rate = float(gTargetFrameRate);
    }
    else
    {
        int base = 60;
        if (ScreenManager* screen = GetScreenManagerPtr())
        {
            const int refresh = screen->GetCurrentResolution().refreshRate;
            if (refresh > 0)
                base = refresh;
        }
        rate = float(base) / float(vSyncCount);
    }
    if (rate <= 0)
        return 1000.0f;
    return rate < 1000.0f ? rate : 1000.0f;
}

void PlayerUpdateTime()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    const int vSyncCount = quality != nullptr ? quality->GetVSyncCount() : 0;
    const float rate = GetActualTargetFrameRate(vSyncCount);
    if (TimeManager* time = GetTimeManagerPtr())
    {
        time->m_VSyncFrameRate = vSyncCount >= 1 ? int(rate) : 0;
        time->Update();
    }
}

void PresentAndSync()
{
    GetGfxDevice().PresentFrame();
    gPresentationPending = false;
    gFrameStats = {};
}

void PresentAfterDraw(int presentMode)
{
    if (presentMode == 1 || (presentMode == 0 && !gIsFirstFrame))
        PresentAndSync();
    gIsFirstFrame = true;
}

bool PlayerRender(bool presentNow)
{
    GfxDevice& device = GetGfxDevice();
    while (!device.IsValidState())
    {
        if (!device.HandleInvalidState())
        {
            LogString("Skipped rendering frame because GfxDevice is in invalid state (device lost)");
            return false;
        }
    }
    if (gPlayerServices.renderOffscreenCameras != nullptr)
        gPlayerServices.renderOffscreenCameras();
    if (gPlayerServices.renderCameras != nullptr)
        gPlayerServices.renderCameras();
    if (!device.IsInsideFrame())
        device.BeginFrame();
    Call(gPlayerLoopCallbacks.CanvasManagerRenderOverlays);
    ScreenManager* screen = GetScreenManagerPtr();
    if (screen != nullptr && screen->IsStereoscopic())
    {
        for (int eye = 0; eye < 2; ++eye)
        {
            if (eye == 1)
                device.SetStereoTarget(1);
            if (gPlayerServices.guiRepaint != nullptr)
                gPlayerServices.guiRepaint();
        }
        device.SetStereoTarget(0);
    }
    else if (gPlayerServices.guiRepaint != nullptr)
    {
        gPlayerServices.guiRepaint();
    }
    device.EndGeometryJobFrame();
    gPresentationPending = true;
    if (presentNow)
    {
        device.EndFrame();
        device.PresentFrame();
        gPresentationPending = false;
    }
    return true;
}

void ProcessMouseInWindow()
{
    InputManager* input = GetInputManagerPtr();
    ScreenManager* screen = GetScreenManagerPtr();
    if (input == nullptr || screen == nullptr)
        return;
    const bool inside = input->mouseX >= 0 && input->mouseX <= float(screen->GetWidth()) && input->mouseY >= 0 &&
                        input->mouseY <= float(screen->GetHeight());
    screen->SetCursorInsideWindow(inside);
}

void PlayerLoop(bool batchMode, bool performRendering, PlayerLoopHookEvent* hookEvent)
{
    // A re-entrant call is refused before it advances time: a frame started
    // from inside a frame must not change the clocks of the running one.
    if (gInsidePlayerLoop)
    {
        ErrorString("PlayerLoop called recursively!");
        return;
    }
    // 1.
    PlayerUpdateTime();
    // 2.
    gInsidePlayerLoop = true;
    GfxDevice& device = GetGfxDevice();
    // 3.
    if (!device.IsValidState() && !device.HandleInvalidState())
    {
        LogString("Skipped frame because GfxDevice is in invalid state (device lost)");
        gInsidePlayerLoop = false;
        return;
    }
    // 4.
    if (gPlayerServices.updateSubstance != nullptr)
        gPlayerServices.updateSubstance();
    // 5.
    if (!batchMode)
        ProcessMouseInWindow();
    // 6.
    const int presentMode = device.GetPresentMode();
    const bool playing = IsWorldPlaying();
    // 7.
    if (presentMode == 0)
    {
        if (!batchMode && gPresentationPending)
            PresentAndSync();
        device.ResetFrameStats();
    }
    // 8.
    if (gPlayerServices.updateAllWebStreams != nullptr)
        gPlayerServices.updateAllWebStreams();
    GetPreloadManager().UpdatePreloading();
    // 9.
    if (performRendering && gPlayerServices.notifyInvisible != nullptr)
        gPlayerServices.notifyInvisible();
    // 10.
    if (gPlayerServices.garbageCollectRenderBuffers != nullptr)
        gPlayerServices.garbageCollectRenderBuffers();
    // 11.
    Call(gPlayerLoopCallbacks.TextRenderingGarbageCollect);
    Call(gPlayerLoopCallbacks.UpdateCanvasRectTransform);
    // 12.
    InputManager* input = GetInputManagerPtr();
    if (playing && input != nullptr)
        input->ProcessInput();
    // 13.
    DelayedCallPass(DelayedCallManager::kDelayedCallFrameStart);
    // 14.
    TimeManager* time = GetTimeManagerPtr();
    if (time != nullptr && std::fabs(time->GetTimeScale()) <= 1e-6f)
        Call(gPlayerLoopCallbacks.PhysicsRefreshWhenPaused);
    // 15.
    if (gPlayerServices.deliverPlatformEvents != nullptr)
        gPlayerServices.deliverPlatformEvents();
    // 16.
    int steps = 0;
    while (time != nullptr && time->StepFixedTime())
    {
        if (playing)
        {
            if (steps == 0)
                Call(gPlayerLoopCallbacks.PhysicsResetInterpolatedTransformPosition);
            if (IAudio* audio = GetIAudio())
                audio->FixedUpdate();
            {
                Timed timed(gFrameStats.fixedBehaviourManager);
                GetFixedBehaviourManager().Update();
            }
            {
                Timed timed(gFrameStats.animation);
                Call(gPlayerLoopCallbacks.AnimatorFixedUpdateFKMove);
                Call(gPlayerLoopCallbacks.LegacyFixedAnimationUpdate);
            }
            {
                Timed timed(gFrameStats.fixedPhysics);
                Call(gPlayerLoopCallbacks.PhysicsFixedUpdate);
                Call(gPlayerLoopCallbacks.Physics2DFixedUpdate);
            }
            Call(gPlayerLoopCallbacks.AnimatorFixedUpdateRetargetIKWrite);
            DelayedCallPass(DelayedCallManager::kDelayedCallFixedStep);
        }
        ++steps;
    }
    gFrameStats.fixedUpdateCount = steps;
    // 17.
    if (playing)
    {
        Call(gPlayerLoopCallbacks.PhysicsUpdate);
        Call(gPlayerLoopCallbacks.Physics2DUpdate);
    }
    // 18.
    const bool textFieldBefore = input != nullptr && input->GetTextFieldInput();
    if (gPlayerServices.guiSendQueuedEvents != nullptr)
        gPlayerServices.guiSendQueuedEvents();
    // 19.
    BuildSettings* build = GetBuildSettingsPtr();
    if (playing && build != nullptr && build->usesOnMouseEvents && gPlayerServices.sendMouseEvents != nullptr)
        gPlayerServices.sendMouseEvents();
    // 20.
    Call(gPlayerLoopCallbacks.AIUpdate);
    Call(gPlayerLoopCallbacks.WindUpdate);
    // 21.
    {
        Timed timed(gFrameStats.dynamicBehaviourManager);
        GetBehaviourManager().Update();
    }
    DelayedCallPass(DelayedCallManager::kDelayedCallFramePhase);
    Call(gPlayerLoopCallbacks.AIUpdatePostScript);
    // 22.
    if (playing)
    {
        {
            Timed timed(gFrameStats.animation);
            Call(gPlayerLoopCallbacks.AnimatorUpdateFKMove);
            Call(gPlayerLoopCallbacks.LegacyAnimationUpdate);
            Call(gPlayerLoopCallbacks.AnimatorUpdateRetargetIKWrite);
        }
        if (gPlayerServices.networkUpdate != nullptr)
            gPlayerServices.networkUpdate();
    }
    // 23.
    Call(gPlayerLoopCallbacks.ParticleSystemBeginUpdateAll);
    // 24.
    {
        Timed timed(gFrameStats.dynamicBehaviourManager);
        GetLateBehaviourManager().Update();
    }
    DelayedCallPass(DelayedCallManager::kDelayedCallFramePhase);
    if (IAudio* audio = GetIAudio())
        audio->Update();
    Call(gPlayerLoopCallbacks.ParticlesLegacyUpdateAllParticleSystems);
    // 25.
    if (performRendering && device.IsValidState())
        Call(gPlayerLoopCallbacks.PhysicsSkinnedClothUpdate);
    // 26.
    Call(gPlayerLoopCallbacks.ParticleSystemEndUpdateAll);
    if (gPlayerServices.updateAllRenderers != nullptr)
        gPlayerServices.updateAllRenderers();
    Call(gPlayerLoopCallbacks.GISceneManagerUpdate);
    // 27.
    if (hookEvent != nullptr)
        hookEvent->Invoke();
    // 28.
    if (performRendering && device.IsValidState() && gPlayerServices.updateAllSkinnedMeshes != nullptr)
    {
        Timed timed(gFrameStats.skinMesh);
        gPlayerServices.updateAllSkinnedMeshes();
    }
    // 29.
    if (gPlayerServices.processSendMessages != nullptr)
        gPlayerServices.processSendMessages();
    GetUpdateManager().Update();
    if (hookEvent != nullptr)
        hookEvent->Invoke();
    // 30.
    if (performRendering && device.IsValidState())
    {
        if (IAudio* audio = GetIAudio())
            audio->UpdateVideoTextures();
    }
    // 31.
    Call(gPlayerLoopCallbacks.AlignCanvasRectTransformWithCamera);
    Call(gPlayerLoopCallbacks.WillRenderCanvases);
    Call(gPlayerLoopCallbacks.CanvasManagerEmitWorldGeometry);
    Call(gPlayerLoopCallbacks.CanvasmanagerEmitScreenSpaceCameraGeometry);
    // 32.
    if (performRendering)
    {
        Timed timed(gFrameStats.render);
        if (!batchMode)
            PlayerRender(false);
        if (auto* delayed = static_cast<DelayedCallManager*>(GetManagerPtrFromContext(ManagerContext::kDelayedCallManager)))
            delayed->Update(DelayedCallManager::kDelayedCallEndOfFrame);
        if (!batchMode)
        {
            device.EndFrame();
            PresentAfterDraw(presentMode);
        }
    }
    // 33.
    if (gPlayerServices.clearIntermediateRenderers != nullptr)
        gPlayerServices.clearIntermediateRenderers();
    if (ScreenManager* screen = GetScreenManagerPtr(); screen != nullptr && screen->SetRequestedResolution())
    {
        gPresentationPending = false;
        gIsFirstFrame = false;
    }
    // 34.
    if (input != nullptr)
        input->InputEndFrame();
    if (gPlayerServices.guiClearEvents != nullptr)
        gPlayerServices.guiClearEvents();
    if (gPlayerServices.handleShadersWithErrors != nullptr)
        gPlayerServices.handleShadersWithErrors();
    // 35.
    if (input != nullptr && !textFieldBefore && input->GetTextFieldInput())
        input->ResetInputAxes();
    // 36.
    GetMemoryManager().FrameMaintenance(false);
    if (gPlayerServices.executeGameCenterCallbacks != nullptr)
        gPlayerServices.executeGameCenterCallbacks();
    // 37.
    if (presentMode == 1)
        device.ResetFrameStats();
    // 38.
    gInsidePlayerLoop = false;
}

void SetPlayerPauseState(PlayerPause pause)
{
    gPlayerPause = pause;
}

void SetPlayerPause(PlayerPause pause)
{
    if (pause == gPlayerPause || (gPlayerPause == kPlayerPausedApplication && pause == kPlayerPaused))
        return;
    if (GetBuildSettingsPtr() == nullptr)
        return;
    if (IAudio* audio = GetIAudio())
        audio->SetApplicationPause(pause != kPlayerRunning);
    if (TimeManager* time = GetTimeManagerPtr())
        time->SetPause(pause != kPlayerRunning);
    if (pause == kPlayerPausedApplication)
    {
        GetScreenManager().SetCursorInsideWindow(false);
        GetScreenManager().SetAllowCursorLock(false);
    }
    gPlayerPause = pause;
}

PlayerPause GetPlayerPause()
{
    return gPlayerPause;
}

void SetPlayerFocus(bool focus)
{
    BuildSettings* build = GetBuildSettingsPtr();
    if (build == nullptr)
        return;
    if (gFocusMessages < 0)
        gFocusMessages = build->GetNumericVersion() > GetNumericVersion("2.6.1f3") ? 1 : 0;
    if (!focus)
    {
        if (InputManager* input = GetInputManagerPtr())
            input->ResetInputAxes();
    }
    if (gFocusMessages == 1)
    {
        MessageData data;
        data.SetBool(focus);
        SendMessageToEveryone(kPlayerFocus, data);
    }
}

int GetTargetFrameRate()
{
    return gTargetFrameRate;
}

void SetTargetFrameRate(int rate)
{
    gTargetFrameRate = rate;
    if (gFramerateChanged != nullptr)
        gFramerateChanged();
}

void SetFramerateChangeCallback(void (*callback)())
{
    gFramerateChanged = callback;
}

int LudraGetTargetFPS()
{
    if (gTargetFrameRate <= 0)
        return 30;
    return gTargetFrameRate > 60 ? 60 : gTargetFrameRate;
}

const FrameStats& GetFrameStats()
{
    return gFrameStats;
}
