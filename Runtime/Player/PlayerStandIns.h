// The player's view of subsystems that are not built yet: the time and input
// managers, the quality settings, and the global and level managers that
// only need to exist. Each sits behind the name the engine uses for it, so
// that the real subsystem replaces it without changing the callers.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Graphics/ScreenManager.h"

// --- Screen manager: Runtime/Graphics/ScreenManager.h ---

// --- Time manager ---

class TimeManager final : public GlobalGameManager, public TimeManagerClocks
{
public:
    static constexpr int32_t kClassID = ClassID_TimeManager;
    using Super = GlobalGameManager;
    static const ObjectTransferRedirects<TimeManager> kTransferRedirects;
    static void RegisterClass() { RegisterObjectClass<TimeManager>("TimeManager", false); }

    TimeManager(MemLabelId label, ObjectCreationMode mode);
    ~TimeManager() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Advances the frame clock once per frame.
    void Update();
    // True while another fixed step is due this frame; advances the fixed clock.
    bool StepFixedTime();
    void SetPause(bool) { m_AfterPause = true; }
    void ResetTime();
    void DidFinishLoadingLevel() { m_FirstFrameAfterReset = true; }

    double GetFixedTime() const override { return m_FixedTime; }
    double GetFrameTime() const override { return m_FrameTime; }
    double GetActiveTime() const override { return m_InsideFixedStep ? m_FixedTime : m_FrameTime; }
    int32_t GetFrameCount() const override { return m_FrameCount; }
    double GetRealtime() const;
    float GetDeltaTime() const { return m_DeltaTime; }
    float GetTimeScale() const { return m_TimeScale; }
    void SetTimeScale(float scale) { m_TimeScale = scale; }
    float GetFixedDeltaTime() const { return m_FixedTimestep; }
    void SetFixedDeltaTime(float step) { m_FixedTimestep = step; }
    void SetMaximumDeltaTime(float step) { m_MaximumTimestep = step; }
    int32_t m_VSyncFrameRate = -1;

private:
    double m_FrameTime = 0;
    double m_FixedTime = 0;
    double m_LastRealtime = 0;
    float m_DeltaTime = 0;
    float m_FixedTimestep = 0.02f;
    float m_MaximumTimestep = 1.0f / 3.0f;
    float m_TimeScale = 1.0f;
    int32_t m_FrameCount = 0;
    bool m_FirstFrameAfterReset = true;
    bool m_AfterPause = false;
    bool m_InsideFixedStep = false;
};

TimeManager& GetTimeManager();
TimeManager* GetTimeManagerPtr();
// Tests drive time by hand: the source returns seconds since start-up.
using RealtimeSource = double (*)();
void SetRealtimeSource(RealtimeSource source);

// --- Input manager ---

class InputManager final : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = ClassID_InputManager;
    using Super = GlobalGameManager;
    static const ObjectTransferRedirects<InputManager> kTransferRedirects;
    static void RegisterClass() { RegisterObjectClass<InputManager>("InputManager", false); }

    InputManager(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    void ProcessInput() {}
    void InputEndFrame() {}
    void ResetInputAxes() { ++m_AxesResets; }
    bool GetTextFieldInput() const { return m_TextFieldInput; }
    void SetTextFieldInput(bool input) { m_TextFieldInput = input; }
    bool GetShouldQuit() const { return m_ShouldQuit; }
    void SetShouldQuit(bool quit) { m_ShouldQuit = quit; }
    float mouseX = 0;
    float mouseY = 0;
    int m_AxesResets = 0;

private:
    bool m_TextFieldInput = false;
    bool m_ShouldQuit = false;
};

InputManager& GetInputManager();
InputManager* GetInputManagerPtr();

// --- Quality settings ---

class QualitySettings final : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = ClassID_QualitySettings;
    using Super = GlobalGameManager;
    static const ObjectTransferRedirects<QualitySettings> kTransferRedirects;
    static void RegisterClass() { RegisterObjectClass<QualitySettings>("QualitySettings", false); }

    QualitySettings(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_VSyncCount, "vSyncCount");
    }
    int32_t GetVSyncCount() const { return m_VSyncCount; }
    void SetVSyncCount(int32_t count) { m_VSyncCount = count; }
    void ApplySettings(int, bool) {}

private:
    int32_t m_VSyncCount = 0;
};

QualitySettings* GetQualitySettingsPtr();

// Registers the stand-in classes (the managers above and the global and
// level managers that only need to exist).
void RegisterPlayerStandInClasses();
