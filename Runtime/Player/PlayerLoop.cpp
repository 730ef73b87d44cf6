/*
 * Runs a frame by walking the constant table kFrame, whose entries either call a function defined
 * here or run the steps that modules have registered for a phase. PlayerLoop advances time, checks
 * the device, then passes one Frame struct from entry to entry, testing an entry's condition just
 * before it would run. Drawing and presenting are separate: in present mode 1 a frame is presented
 * right after it is drawn, in mode 0 usually early in the next PlayerLoop, and file-level flags
 * carry that debt across. Pause, focus and target frame rate are kept in globals beside it.
 */
#include "Runtime/Player/PlayerLoop.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Interfaces/IAudio.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/PlayerLoopSteps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/PlayerStandIns.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Profiler/RoadWork.h"
#include "Runtime/Profiler/TimeHelper.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
FrameStats gFrameStats = {};
bool gInsidePlayerLoop = false;
// True from the end of a PlayerRender that did not present until the frame is presented or a new
// resolution drops it.
bool gPresentationPending = false;
// Read it by its use: PresentAfterDraw sets it to true after a drawn frame, and false means that
// the next frame drawn in present mode 0 is presented at once instead of waiting for the following
// PlayerLoop.
bool gIsFirstFrame = false;
// Zero or less means that no target is set; the functions that read it each put their own rate in
// its place.
int gTargetFrameRate = -1;
PlayerPause gPlayerPause = kPlayerRunning;
int gFocusMessages = -1;  // -1 until the first focus change
void (*gFramerateChanged)(int) = nullptr;

using Phase = PlayerLoopPhase;
using Step = PlayerLoopStep;

// The step repeats the entry's index so that the order can be checked at compile time; the name
// serves the error messages of RegisterPlayerLoopStep.
struct StepPlace
{
    Step step;
    Phase phase;
    const char* name;
};

// Every registered step with its phase, in the order the frame runs them.
constexpr StepPlace kStepPlaces[] = {
    {Step::updateSubstance, Phase::kProceduralTextures, "updateSubstance"},
    {Step::updateAllWebStreams, Phase::kWebStreams, "updateAllWebStreams"},
    {Step::notifyInvisible, Phase::kVisibility, "notifyInvisible"},
    {Step::garbageCollectRenderBuffers, Phase::kEarlyFrame, "garbageCollectRenderBuffers"},
    {Step::TextRenderingGarbageCollect, Phase::kEarlyFrame, "TextRenderingGarbageCollect"},
    {Step::UpdateCanvasRectTransform, Phase::kEarlyFrame, "UpdateCanvasRectTransform"},
    {Step::PhysicsRefreshWhenPaused, Phase::kTimeStopped, "PhysicsRefreshWhenPaused"},
    {Step::deliverPlatformEvents, Phase::kPlatformEvents, "deliverPlatformEvents"},
    {Step::PhysicsResetInterpolatedTransformPosition, Phase::kFirstFixedStep,
     "PhysicsResetInterpolatedTransformPosition"},
    {Step::AnimatorFixedUpdateFKMove, Phase::kFixedStepAnimation, "AnimatorFixedUpdateFKMove"},
    {Step::LegacyFixedAnimationUpdate, Phase::kFixedStepAnimation, "LegacyFixedAnimationUpdate"},
    {Step::PhysicsFixedUpdate, Phase::kFixedStepPhysics, "PhysicsFixedUpdate"},
    {Step::Physics2DFixedUpdate, Phase::kFixedStepPhysics, "Physics2DFixedUpdate"},
    {Step::AnimatorFixedUpdateRetargetIKWrite, Phase::kFixedStepLast, "AnimatorFixedUpdateRetargetIKWrite"},
    {Step::PhysicsUpdate, Phase::kAfterFixedSteps, "PhysicsUpdate"},
    {Step::Physics2DUpdate, Phase::kAfterFixedSteps, "Physics2DUpdate"},
    {Step::guiSendQueuedEvents, Phase::kGUIEvents, "guiSendQueuedEvents"},
    {Step::sendMouseEvents, Phase::kMouseEvents, "sendMouseEvents"},
    {Step::AIUpdate, Phase::kBeforeScriptUpdate, "AIUpdate"},
    {Step::WindUpdate, Phase::kBeforeScriptUpdate, "WindUpdate"},
    {Step::AIUpdatePostScript, Phase::kAfterScriptUpdate, "AIUpdatePostScript"},
    {Step::AnimatorUpdateFKMove, Phase::kFrameAnimation, "AnimatorUpdateFKMove"},
    {Step::LegacyAnimationUpdate, Phase::kFrameAnimation, "LegacyAnimationUpdate"},
    {Step::AnimatorUpdateRetargetIKWrite, Phase::kFrameAnimation, "AnimatorUpdateRetargetIKWrite"},
    {Step::networkUpdate, Phase::kNetwork, "networkUpdate"},
    {Step::ParticleSystemBeginUpdateAll, Phase::kAfterFrameAnimation, "ParticleSystemBeginUpdateAll"},
    {Step::ParticlesLegacyUpdateAllParticleSystems, Phase::kAfterLateUpdate,
     "ParticlesLegacyUpdateAllParticleSystems"},
    {Step::PhysicsSkinnedClothUpdate, Phase::kBeforeRendererUpdate, "PhysicsSkinnedClothUpdate"},
    {Step::ParticleSystemEndUpdateAll, Phase::kRendererUpdate, "ParticleSystemEndUpdateAll"},
    {Step::updateAllRenderers, Phase::kRendererUpdate, "updateAllRenderers"},
    {Step::GISceneManagerUpdate, Phase::kRendererUpdate, "GISceneManagerUpdate"},
    {Step::updateAllSkinnedMeshes, Phase::kSkinning, "updateAllSkinnedMeshes"},
    {Step::processSendMessages, Phase::kSendMessages, "processSendMessages"},
    {Step::AlignCanvasRectTransformWithCamera, Phase::kBeforeRendering, "AlignCanvasRectTransformWithCamera"},
    {Step::WillRenderCanvases, Phase::kBeforeRendering, "WillRenderCanvases"},
    {Step::CanvasManagerEmitWorldGeometry, Phase::kBeforeRendering, "CanvasManagerEmitWorldGeometry"},
    {Step::CanvasmanagerEmitScreenSpaceCameraGeometry, Phase::kBeforeRendering,
     "CanvasmanagerEmitScreenSpaceCameraGeometry"},
    {Step::renderOffscreenCameras, Phase::kRenderCameras, "renderOffscreenCameras"},
    {Step::renderCameras, Phase::kRenderCameras, "renderCameras"},
    {Step::CanvasManagerRenderOverlays, Phase::kRenderOverlays, "CanvasManagerRenderOverlays"},
    {Step::guiRepaint, Phase::kRenderGUI, "guiRepaint"},
    {Step::clearIntermediateRenderers, Phase::kAfterRendering, "clearIntermediateRenderers"},
    {Step::guiClearEvents, Phase::kEndOfFrame, "guiClearEvents"},
    {Step::handleShadersWithErrors, Phase::kEndOfFrame, "handleShadersWithErrors"},
    {Step::releaseScriptHandles, Phase::kEndOfFrame, "releaseScriptHandles"},
    {Step::executeGameCenterCallbacks, Phase::kPlatformCallbacks, "executeGameCenterCallbacks"},
};
constexpr size_t kStepCount = size_t(Step::kCount);
constexpr size_t kPhaseCount = size_t(Phase::kCount);

// A phase's steps are then one run of the table, and a step's index is its
// place in it.
constexpr bool StepsListedInOrder()
{
    // A step added to the enum but not to the table, or the reverse, stops the build here instead
    // of shifting the entries after it.
    if (std::size(kStepPlaces) != kStepCount)
        return false;
    for (size_t i = 0; i < kStepCount; ++i)
    {
        if (size_t(kStepPlaces[i].step) != i)
            return false;
        // Phases may repeat but not go back. MakePhaseRanges passes over the table once, so an
        // entry whose phase is already behind it would never match, and that step and the ones
        // after it would fall into no range.
        if (i > 0 && kStepPlaces[i].phase < kStepPlaces[i - 1].phase)
            return false;
    }
    return true;
}
static_assert(StepsListedInOrder());

// Half open: begin is the first step and end is one past the last, so equal values mean a phase
// without steps. Both are bytes, which limits the table to 255 steps.
struct StepRange
{
    uint8_t begin;
    uint8_t end;
};

constexpr auto MakePhaseRanges()
{
    std::array<StepRange, kPhaseCount> ranges = {};
    // The step index is not reset between phases, so each range starts where the one before ended.
    // For kEarlyFrame three steps come earlier in the table, at indices 0 to 2, and its own three
    // take 3 to 5: begin is 3 and end is 6.
    for (size_t phase = 0, step = 0; phase < kPhaseCount; ++phase)
    {
        ranges[phase].begin = uint8_t(step);
        while (step < kStepCount && size_t(kStepPlaces[step].phase) == phase)
            ++step;
        ranges[phase].end = uint8_t(step);
    }
    return ranges;
}
constexpr std::array<StepRange, kPhaseCount> kPhaseSteps = MakePhaseRanges();

// Indexed by the step's value. A null slot is a step that nobody has registered, which is normal
// and is passed over when its phase runs.
PlayerLoopStepFunction gSteps[kStepCount] = {};

// Steps run in table order, whatever the order in which they were registered. The phase must be
// below kCount, which is no valid index into kPhaseSteps; table entries with a function of their
// own carry kCount, and Run does not bring them here.
void RunPhase(Phase phase)
{
    const StepRange range = kPhaseSteps[size_t(phase)];
    for (size_t step = range.begin; step < range.end; ++step)
    {
        if (gSteps[step] != nullptr)
            gSteps[step]();
    }
}
}  // namespace

bool RegisterPlayerLoopStep(PlayerLoopPhase phase, PlayerLoopStep step, PlayerLoopStepFunction function)
{
    // The cast to an unsigned type also turns a negative value into a huge one, so this single
    // comparison guards both ends of the table lookup below.
    if (size_t(step) >= kStepCount)
    {
        ErrorString("Unknown player loop step");
        return false;
    }
    const StepPlace& place = kStepPlaces[size_t(step)];
    // The phase adds nothing to where the step is stored. The caller names it so that a wrong idea
    // of when the step runs is reported at registration.
    if (place.phase != phase)
    {
        ErrorString(Format("The player loop step %s does not belong to that phase", place.name).c_str());
        return false;
    }
    if (function == nullptr)
    {
        ErrorString(Format("The player loop step %s was registered without a function", place.name).c_str());
        return false;
    }
    PlayerLoopStepFunction& slot = gSteps[size_t(step)];
    // Registering the same function twice succeeds and changes nothing, so an installer can run
    // again. A different function is refused and the first stays in place; to replace it,
    // ClearPlayerLoopSteps has to empty the slots first.
    if (slot != nullptr && slot != function)
    {
        ErrorString(Format("The player loop step %s is already registered", place.name).c_str());
        return false;
    }
    slot = function;
    return true;
}

// Runs one step outside the frame table, so none of the phase conditions in kFrame is tested. An
// unknown or unregistered step does nothing.
void RunPlayerLoopStep(PlayerLoopStep step)
{
    if (size_t(step) < kStepCount && gSteps[size_t(step)] != nullptr)
        gSteps[size_t(step)]();
}

void ClearPlayerLoopSteps()
{
    for (PlayerLoopStepFunction& slot : gSteps)
        slot = nullptr;
}

// With vertical sync the rate comes from the display and the target rate is ignored: a 60 Hz
// screen with a count of 2 gives 30. Without it the target rate is used. The result is always
// above zero and at most 1000, so the initial target of -1 gives 1000.
float GetActualTargetFrameRate(int vSyncCount)
{
    float rate;
    if (vSyncCount < 1)
    {
        rate = float(gTargetFrameRate);
    }
    else
    {
        // Used when there is no screen manager or when it reports a refresh rate of zero or less.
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
    const int vSyncCount = quality != nullptr ? quality->GetCurrent().vSyncCount : 0;
    const float rate = GetActualTargetFrameRate(vSyncCount);
    if (TimeManager* time = GetTimeManagerPtr())
    {
        // Set before Update so that this frame's value is in place when the clock advances. Zero
        // stands for no vertical sync, and the fraction is cut off: 75 Hz with a count of 2 is
        // 37.5 and is stored as 37.
        time->m_VSyncFrameRate = vSyncCount >= 1 ? int(rate) : 0;
        time->Update();
    }
}

void PresentAndSync()
{
    RoadWorkSpan draws(RoadWork::Draws);
    if (IsGfxDevice())
        GetGfxDevice().PresentFrame();
    // Cleared even without a device, so that no later frame tries to present this one. The
    // statistics are zeroed with it and therefore gather what is timed between one present and the
    // next.
    gPresentationPending = false;
    gFrameStats = {};
}

void PresentAfterDraw(int presentMode)
{
    // In mode 0 the first drawn frame finds the flag false and is presented here. The flag is then
    // true, so the second frame is left pending and PresentPendingFrame shows it early in the
    // third PlayerLoop. Mode 1 presents here every time, and any other mode does not present here
    // at all.
    if (presentMode == 1 || (presentMode == 0 && !gIsFirstFrame))
        PresentAndSync();
    gIsFirstFrame = true;
}

bool PlayerRender(bool presentNow)
{
    if (!IsGfxDevice())
        return false;
    RoadWorkSpan draws(RoadWork::Draws);
    GfxDevice& device = GetGfxDevice();
    // Each successful HandleInvalidState is followed by a new test of the state, so drawing starts
    // only once the device reports itself valid. A failed one gives up on this drawing and leaves
    // the pending flag as it was.
    while (!device.IsValidState())
    {
        if (!device.HandleInvalidState())
        {
            LogString("Skipped rendering frame because GfxDevice is in invalid state (device lost)");
            return false;
        }
    }
    RunPhase(Phase::kRenderCameras);
    // The camera steps may leave a frame open on the device. One is begun only if they did not, so
    // that the overlays and the GUI are drawn inside a frame either way.
    if (!device.IsInsideFrame())
        device.BeginFrame();
    RunPhase(Phase::kRenderOverlays);
    ScreenManager* screen = GetScreenManagerPtr();
    if (screen != nullptr && screen->IsStereoscopic())
    {
        // The GUI steps run once per eye. Eye 0 draws to the target already selected, which is why
        // target 0 has to be restored after the loop: without that the next drawing would start on
        // eye 1.
        for (int eye = 0; eye < 2; ++eye)
        {
            if (eye == 1)
                device.SetStereoTarget(1);
            RunPhase(Phase::kRenderGUI);
        }
        device.SetStereoTarget(0);
    }
    else
    {
        RunPhase(Phase::kRenderGUI);
    }
    device.EndGeometryJobFrame();
    gPresentationPending = true;
    // With presentNow the frame is closed and shown here and nothing stays pending. Otherwise the
    // device's frame is still open on return and the caller must end it, as DrawAndPresent does
    // after the end-of-frame delayed calls.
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
    const Vector2f mouse = input->mousePosition;
    // Both edges count as inside: in a window 800 wide, x from 0 to 800 is accepted.
    const bool inside = mouse.x >= 0 && mouse.x <= float(screen->GetWidth()) && mouse.y >= 0 &&
                        mouse.y <= float(screen->GetHeight());
    screen->SetCursorInsideWindow(inside);
}

namespace
{
// What the phases of one frame share.
struct Frame
{
    bool batchMode;
    bool performRendering;
    PlayerLoopHookEvent* hookEvent;
    GfxDevice* device;  // null without a graphics device
    int presentMode;
    bool playing;              // the world plays; read once, early in the frame
    bool textFieldBefore;      // a text field had focus before the GUI events
    int fixedStep;             // of the fixed steps taken so far this frame
};

// When a phase runs.
enum When : uint8_t
{
    kAlways,
    kNotBatchMode,
    kPlaying,
    kFirstFixedStep,          // and playing
    kTimeStopped,             // the absolute time scale is at most 1e-6
    kMouseEventsWanted,       // playing, and the build uses mouse events
    kRendering,
    kRenderingOnValidDevice,
};

// Evaluated anew for every entry. Conditions on the device, the time scale or the build settings
// therefore see changes made by earlier phases of the same frame, whereas playing keeps the value
// that ReadFrameState stored.
bool Holds(When when, const Frame& frame)
{
    switch (when)
    {
        case kAlways:
            return true;
        case kNotBatchMode:
            return !frame.batchMode;
        case kPlaying:
            return frame.playing;
        case kFirstFixedStep:
            return frame.playing && frame.fixedStep == 0;
        case kTimeStopped:
        {
            TimeManager* time = GetTimeManagerPtr();
            // Without a time manager time does not count as stopped. The world need not be playing
            // for this condition to hold.
            return time != nullptr && std::fabs(time->GetTimeScale()) <= 1e-6f;
        }
        case kMouseEventsWanted:
        {
            BuildSettings* build = GetBuildSettingsPtr();
            return frame.playing && build != nullptr && build->usesOnMouseEvents;
        }
        case kRendering:
            return frame.performRendering;
        case kRenderingOnValidDevice:
            // The device can be lost partway through a frame, so its state is asked again for each
            // entry that needs it.
            return frame.performRendering && frame.device != nullptr && frame.device->IsValidState();
    }
    return false;
}

// The loop's own work.

void MouseInWindow(Frame&)
{
    ProcessMouseInWindow();
}

void ReadFrameState(Frame& frame)
{
    // Without a device mode 1 is assumed, which makes PresentPendingFrame return at once. The
    // entries ahead of this one in kFrame still see mode 0 and a world that is not playing, so
    // none of them may depend on either.
    frame.presentMode = frame.device != nullptr ? frame.device->GetPresentMode() : 1;
    frame.playing = IsWorldPlaying();
}

void PresentPendingFrame(Frame& frame)
{
    // Mode 0 shows the frame drawn by the previous PlayerLoop here, before this one does its main
    // work, and then resets the device's statistics. In mode 1 the reset waits for
    // ResetStatsAfterPresent at the end of the frame.
    if (frame.presentMode != 0)
        return;
    if (!frame.batchMode && gPresentationPending)
        PresentAndSync();
    if (frame.device != nullptr)
        frame.device->ResetFrameStats();
}

void UpdatePreloading(Frame&)
{
    GetPreloadManager().UpdatePreloading();
}

void ProcessInput(Frame&)
{
    if (InputManager* input = GetInputManagerPtr())
        input->ProcessInput();
}

// Each pass names the point in the frame that is calling, and Update receives it. A missing
// manager stays null through the cast and is skipped.
void DelayedCalls(int pass)
{
    if (auto* delayed = static_cast<DelayedCallManager*>(GetManagerPtrFromContext(ManagerContext::kDelayedCallManager)))
        delayed->Update(pass);
}

void FrameStartDelayedCalls(Frame&)
{
    DelayedCalls(DelayedCallManager::kDelayedCallFrameStart);
}

void FixedStepAudio(Frame&)
{
    if (IAudio* audio = GetIAudio())
        audio->FixedUpdate();
}

void FixedBehaviours(Frame&)
{
    GetFixedBehaviourManager().Update();
}

void FixedStepDelayedCalls(Frame&)
{
    DelayedCalls(DelayedCallManager::kDelayedCallFixedStep);
}

void RememberTextFieldFocus(Frame& frame)
{
    // Has to run before the GUI and mouse events, which can move the focus;
    // ResetAxesOnNewTextFocus compares against this value at the end of the frame.
    InputManager* input = GetInputManagerPtr();
    frame.textFieldBefore = input != nullptr && input->GetTextFieldInput();
}

void ScriptUpdate(Frame&)
{
    GetBehaviourManager().Update();
}

// Stands twice in kFrame, after the scripts' Update and again after their LateUpdate, with the
// same pass value both times.
void FrameDelayedCalls(Frame&)
{
    DelayedCalls(DelayedCallManager::kDelayedCallFramePhase);
}

void ScriptLateUpdate(Frame&)
{
    GetLateBehaviourManager().Update();
}

void AudioUpdate(Frame&)
{
    if (IAudio* audio = GetIAudio())
        audio->Update();
}

// Called at two places in each frame, after the renderer update and after the update manager, so
// whatever the event invokes must expect two calls per frame.
void HookEvent(Frame& frame)
{
    if (frame.hookEvent != nullptr)
        frame.hookEvent->Invoke();
}

void UpdateManagerUpdate(Frame&)
{
    GetUpdateManager().Update();
}

void VideoTextures(Frame&)
{
    if (IAudio* audio = GetIAudio())
        audio->UpdateVideoTextures();
}

// The end-of-frame delayed calls run after drawing, before presenting.
void DrawAndPresent(Frame& frame)
{
    if (!frame.batchMode)
        PlayerRender(false);
    // Also runs in batch mode, where nothing is drawn. The whole phase depends on
    // performRendering, however, so a frame without rendering does not make these calls.
    DelayedCalls(DelayedCallManager::kDelayedCallEndOfFrame);
    if (!frame.batchMode)
    {
        // The frame that PlayerRender left open is closed before it can be presented.
        if (frame.device != nullptr)
            frame.device->EndFrame();
        PresentAfterDraw(frame.presentMode);
    }
}

// A new resolution makes the next frame present as soon as it is drawn.
void ApplyRequestedResolution(Frame&)
{
    if (ScreenManager* screen = GetScreenManagerPtr(); screen != nullptr && screen->SetRequestedResolution())
    {
        // A frame drawn before the change is dropped and not shown at the new size. Clearing the
        // second flag makes PresentAfterDraw present the next one at once in mode 0.
        gPresentationPending = false;
        gIsFirstFrame = false;
    }
}

void InputEndFrame(Frame&)
{
    if (InputManager* input = GetInputManagerPtr())
        input->InputEndFrame();
}

// Typing into a field that just took focus must not also move the axes.
void ResetAxesOnNewTextFocus(Frame& frame)
{
    InputManager* input = GetInputManagerPtr();
    // Only a change from no focus to focus within this frame counts. A field that already had
    // focus before the GUI events leaves the axes alone.
    if (input != nullptr && !frame.textFieldBefore && input->GetTextFieldInput())
        input->ResetInputAxes();
}

void MemoryMaintenance(Frame&)
{
    GetMemoryManager().FrameMaintenance(false);
}

void ResetStatsAfterPresent(Frame& frame)
{
    if (frame.presentMode == 1 && frame.device != nullptr)
        frame.device->ResetFrameStats();
}

// A phase of the frame does the loop's own work or runs the steps registered
// into it, when its condition holds, adding its clock ticks to one
// accumulator of the frame statistics if it is timed.
struct FramePhase
{
    // Null means that the entry runs registered steps instead.
    void (*own)(Frame&);
    Phase steps;
    When when;
    // Points to a member of FrameStats, not to one object. Several entries may share an
    // accumulator: the scripts' Update and LateUpdate both add to dynamicBehaviourManager.
    uint64_t FrameStats::*timedAs;
    bool eachFixedStep;
};

// kCount only fills the unused steps field, since Run looks at the function first.
constexpr FramePhase Own(void (*own)(Frame&), When when = kAlways, uint64_t FrameStats::*timedAs = nullptr)
{
    return {own, Phase::kCount, when, timedAs, false};
}

constexpr FramePhase Steps(Phase phase, When when = kAlways, uint64_t FrameStats::*timedAs = nullptr)
{
    return {nullptr, phase, when, timedAs, false};
}

// Consecutive phases marked so run once per fixed time step, zero or more
// times a frame.
constexpr FramePhase EachFixedStep(FramePhase phase)
{
    // Marked entries must stay together. A second group further down would call StepFixedTime
    // after it had just answered false, and would overwrite the count of fixed steps left by the
    // first group.
    phase.eachFixedStep = true;
    return phase;
}

// One frame, after time has advanced and the device was found valid.
constexpr FramePhase kFrame[] = {
    Steps(Phase::kProceduralTextures),
    Own(&MouseInWindow, kNotBatchMode),
    Own(&ReadFrameState),
    Own(&PresentPendingFrame),
    Steps(Phase::kWebStreams),
    Own(&UpdatePreloading),
    Steps(Phase::kVisibility, kRendering),
    Steps(Phase::kEarlyFrame),
    Own(&ProcessInput, kPlaying),
    Own(&FrameStartDelayedCalls, kAlways, &FrameStats::coroutines),
    Steps(Phase::kTimeStopped, kTimeStopped),
    Steps(Phase::kPlatformEvents),
    EachFixedStep(Steps(Phase::kFirstFixedStep, kFirstFixedStep)),
    EachFixedStep(Own(&FixedStepAudio, kPlaying)),
    EachFixedStep(Own(&FixedBehaviours, kPlaying, &FrameStats::fixedBehaviourManager)),
    EachFixedStep(Steps(Phase::kFixedStepAnimation, kPlaying, &FrameStats::animation)),
    EachFixedStep(Steps(Phase::kFixedStepPhysics, kPlaying, &FrameStats::fixedPhysics)),
    EachFixedStep(Steps(Phase::kFixedStepLast, kPlaying)),
    EachFixedStep(Own(&FixedStepDelayedCalls, kPlaying, &FrameStats::coroutines)),
    Steps(Phase::kAfterFixedSteps, kPlaying),
    Own(&RememberTextFieldFocus),
    Steps(Phase::kGUIEvents),
    Steps(Phase::kMouseEvents, kMouseEventsWanted),
    Steps(Phase::kBeforeScriptUpdate),
    Own(&ScriptUpdate, kAlways, &FrameStats::dynamicBehaviourManager),
    Own(&FrameDelayedCalls, kAlways, &FrameStats::coroutines),
    Steps(Phase::kAfterScriptUpdate),
    Steps(Phase::kFrameAnimation, kPlaying, &FrameStats::animation),
    Steps(Phase::kNetwork, kPlaying),
    Steps(Phase::kAfterFrameAnimation),
    Own(&ScriptLateUpdate, kAlways, &FrameStats::dynamicBehaviourManager),
    Own(&FrameDelayedCalls, kAlways, &FrameStats::coroutines),
    Own(&AudioUpdate),
    Steps(Phase::kAfterLateUpdate),
    Steps(Phase::kBeforeRendererUpdate, kRenderingOnValidDevice),
    Steps(Phase::kRendererUpdate),
    Own(&HookEvent),
    Steps(Phase::kSkinning, kRenderingOnValidDevice, &FrameStats::skinMesh),
    Steps(Phase::kSendMessages),
    Own(&UpdateManagerUpdate),
    Own(&HookEvent),
    Own(&VideoTextures, kRenderingOnValidDevice),
    Steps(Phase::kBeforeRendering),
    Own(&DrawAndPresent, kRendering, &FrameStats::render),
    Steps(Phase::kAfterRendering),
    Own(&ApplyRequestedResolution),
    Own(&InputEndFrame),
    Steps(Phase::kEndOfFrame),
    Own(&ResetAxesOnNewTextFocus),
    Own(&MemoryMaintenance),
    Steps(Phase::kPlatformCallbacks),
    Own(&ResetStatsAfterPresent),
};

void Run(const FramePhase& phase, Frame& frame)
{
    // A phase that does not hold is not timed either, so its accumulator keeps its value.
    if (!Holds(phase.when, frame))
        return;
    const uint64_t start = phase.timedAs != nullptr ? GetProfileTicks() : 0;
    if (phase.own != nullptr)
        phase.own(frame);
    else
        RunPhase(phase.steps);
    // Added after the work: presenting inside it zeroes the statistics.
    if (phase.timedAs != nullptr)
        gFrameStats.*phase.timedAs += GetProfileTicks() - start;
}

// Returns the phase after the fixed-step ones.
const FramePhase* RunFixedSteps(const FramePhase* first, const FramePhase* last, Frame& frame)
{
    const FramePhase* end = first;
    // The caller enters with a marked entry, so this moves forward by at least one and the walk
    // over the table cannot stall.
    while (end != last && end->eachFixedStep)
        ++end;
    TimeManager* time = GetTimeManagerPtr();
    // The whole group runs for one time step before the next is taken. With two steps due, all
    // marked entries are visited with fixedStep 0 and again with 1, the kFirstFixedStep entry runs
    // only the first time, and the count ends at 2. In a world that is not playing the steps are
    // still taken and counted, but their phases do not run.
    for (frame.fixedStep = 0; time != nullptr && time->StepFixedTime(); ++frame.fixedStep)
    {
        for (const FramePhase* phase = first; phase != end; ++phase)
            Run(*phase, frame);
    }
    gFrameStats.fixedUpdateCount = frame.fixedStep;
    return end;
}
}  // namespace

void PlayerLoop(bool batchMode, bool performRendering, PlayerLoopHookEvent* hookEvent)
{
    // A re-entrant call is refused before it advances time: a frame started
    // from inside a frame must not change the clocks of the running one.
    if (gInsidePlayerLoop)
    {
        ErrorString("PlayerLoop called recursively!");
        return;
    }
    PlayerUpdateTime();
    // Every way out from here on must clear the flag again, or all later calls would be refused as
    // recursive.
    gInsidePlayerLoop = true;
    GfxDevice* device = GetUncheckedGfxDevice();
    // Time has advanced; nothing else of the frame runs.
    if (device != nullptr && !device->IsValidState() && !device->HandleInvalidState())
    {
        LogString("Skipped frame because GfxDevice is in invalid state (device lost)");
        gInsidePlayerLoop = false;
        return;
    }
    Frame frame{batchMode, performRendering, hookEvent, device, 0, false, false, 0};
    const FramePhase* const last = std::end(kFrame);
    for (const FramePhase* phase = std::begin(kFrame); phase != last;)
    {
        // RunFixedSteps handles the whole marked group and returns the entry behind it, so the
        // index is not advanced again here.
        if (phase->eachFixedStep)
        {
            phase = RunFixedSteps(phase, last, frame);
            continue;
        }
        Run(*phase, frame);
        ++phase;
    }
    gInsidePlayerLoop = false;
}

// Records the state alone: audio, the clock and the cursor are not told. SetPlayerPause is the one
// that passes the change on.
void SetPlayerPauseState(PlayerPause pause)
{
    gPlayerPause = pause;
}

void SetPlayerPause(PlayerPause pause)
{
    // An application pause is not weakened to a plain pause; only kPlayerRunning ends it here. The
    // other direction goes through, so a plain pause can become an application pause.
    if (pause == gPlayerPause || (gPlayerPause == kPlayerPausedApplication && pause == kPlayerPaused))
        return;
    // Nothing is recorded in this case, so the same request can be repeated once the build
    // settings exist.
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
    // Decided once, at the first focus change that finds build settings, and kept from then on.
    // The version must be strictly newer: content built with exactly 2.6.1f3 gets no focus
    // message, though its axes are still reset when focus goes.
    if (gFocusMessages < 0)
        gFocusMessages = build->GetNumericVersion() > GetNumericVersion("2.6.1f3") ? 1 : 0;
    // The platform's own input reset does nothing here; the axes are reset
    // so that a key or button held while focus went does not stay down.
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
    // Called on every set, even if the rate is the same as before, and after the new value is
    // stored, so a callback that reads the target rate sees the new one.
    if (gFramerateChanged != nullptr)
        gFramerateChanged(rate);
}

// Holds a single callback: a new one replaces the old and null removes it. It is not called with
// the current rate on being set.
void SetFramerateChangeCallback(void (*callback)(int frameRate))
{
    gFramerateChanged = callback;
}

// Unlike GetActualTargetFrameRate it ignores vertical sync and stays between 1 and 60: no target
// gives 30, 45 stays 45 and 120 becomes 60.
int LudraGetTargetFPS()
{
    if (gTargetFrameRate <= 0)
        return 30;
    return gTargetFrameRate > 60 ? 60 : gTargetFrameRate;
}

// Refers to the live counters, which running phases add to and PresentAndSync zeroes. Copy the
// values if they must outlast the next present.
const FrameStats& GetFrameStats()
{
    return gFrameStats;
}
