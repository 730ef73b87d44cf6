// The filter components: each puts one built-in unit of the sound kit on
// the signal of the audio source or listener of its game object (which
// hang the unit where they want it), and ties the unit's bypass to its own
// enabled state. A subclass holds its settings and pushes them as the
// unit's parameters in its Update.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "Platform/Native/FMOD/fmod.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/AnimationCurve.h"

// The unit is a pointer that starts null and is filled on demand, so a filter can exist, load and
// change its settings while audio is off. The subclasses' setters only store a value;
// CheckConsistency pulls it into range, and Update carries it to the unit through PushParameters.
class AudioFilter : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID_AudioFilter;
    using Super = Behaviour;
    static void RegisterClass();
    static const ObjectTransferRedirects<AudioFilter> kTransferRedirects;
    // The DSP type of a filter that has no unit.
    static constexpr int kNoDSP = 0x10000;

    AudioFilter(MemLabelId label, ObjectCreationMode mode, int dspType = kNoDSP);
    ~AudioFilter() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Stores the Behaviour part alone. The unit and its type are not saved: the type is a
    // constructor argument and the unit is made again at run time.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    // Creates the unit when audio runs and there is none.
    void Init();
    // The unit, created first when missing; null with audio disabled.
    FMOD::DSP* GetDSP();
    // Does not create a unit, so it can show that none is left after a clean-up, where GetDSP
    // would make a new one just by being asked.
    FMOD::DSP* GetExistingDSP() const { return m_DSP; }
    // AudioListener::Cleanup calls this on the built-in filters of its game object.
    void Cleanup();

protected:
    // Sets each (parameter, value) on the unit, when there is one.
    void PushParameters(std::initializer_list<std::pair<int, float>> values);

private:
    int m_DSPType;
    // Null until the unit is created, and again after the clean-up. Disabling the filter does not
    // clear it: the unit stays in its chain, bypassed, with its parameters kept.
    FMOD::DSP* m_DSP = nullptr;
};

// Besides its two settings this filter has a curve that lets the distance to the listener drive
// the cutoff. The source's Update evaluates the curve and writes the result back into the cutoff,
// so the getter then returns the computed value.
class AudioLowPassFilter final : public AudioFilter
{
public:
    static constexpr int32_t kClassID = ClassID_AudioLowPassFilter;
    using Super = AudioFilter;
    static void RegisterClass();
    static const ObjectTransferRedirects<AudioLowPassFilter> kTransferRedirects;

    AudioLowPassFilter(MemLabelId label, ObjectCreationMode mode);
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    // Also repairs the curve: an empty one gets a single key made from the cutoff, with value 1 -
    // cutoff / 22000. A cutoff of 11000 gives 0.5.
    void CheckConsistency() override;
    // Leaves the curve with one key at time 0, made from the default cutoff: 1 - 5000 / 22000,
    // about 0.773.
    void Reset() override;
    void Update() override;
    // Brings a curve stored by version 2 up to date. Its key times were distances and are divided
    // by the source's maximum distance, so a key at 10 with a maximum of 20 moves to 0.5.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float GetCutoffFrequency() const { return m_CutoffFrequency; }
    // Takes any number as it is, even NaN. The range is applied by CheckConsistency, and the unit
    // hears of the change at the next Update.
    void SetCutoffFrequency(float hz) { m_CutoffFrequency = hz; }
    float GetLowpassResonanceQ() const { return m_LowpassResonanceQ; }
    void SetLowpassResonanceQ(float q) { m_LowpassResonanceQ = q; }
    // Hands out the curve itself, to be edited in place. A caller that removes all its keys gets
    // one back from CheckConsistency.
    AnimationCurve& GetCustomLowpassLevelCurve() { return m_LowpassLevelCustomCurve; }

private:
    // In hertz. CheckConsistency cuts 30000 to 22000 and turns NaN into the default, 5000.
    float m_CutoffFrequency = 5000.0f;
    // At least 1, so 0.5 is raised to 1.
    float m_LowpassResonanceQ = 1.0f;
    // Key times are the distance as a fraction of the source's maximum distance. Values fall as
    // the cutoff rises: 0 stands for 22000 Hz.
    AnimationCurve m_LowpassLevelCustomCurve;
    bool m_NeedsCurveUpgrade = false;
};

// Has the same two settings as the low-pass filter but no curve, so distance does not move its
// cutoff and it needs no load step of its own.
class AudioHighPassFilter final : public AudioFilter
{
public:
    static constexpr int32_t kClassID = ClassID_AudioHighPassFilter;
    using Super = AudioFilter;
    static void RegisterClass();
    static const ObjectTransferRedirects<AudioHighPassFilter> kTransferRedirects;

    AudioHighPassFilter(MemLabelId label, ObjectCreationMode mode);
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void CheckConsistency() override;
    void Reset() override;
    void Update() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float GetCutoffFrequency() const { return m_CutoffFrequency; }
    void SetCutoffFrequency(float hz) { m_CutoffFrequency = hz; }
    float GetHighpassResonanceQ() const { return m_HighpassResonanceQ; }
    void SetHighpassResonanceQ(float q) { m_HighpassResonanceQ = q; }

private:
    float m_CutoffFrequency = 5000.0f;
    float m_HighpassResonanceQ = 1.0f;
};

// Update pushes parameters 0, 1, 3 and 4 of the echo unit; parameter 2 is left as the unit has it.
class AudioEchoFilter final : public AudioFilter
{
public:
    static constexpr int32_t kClassID = ClassID_AudioEchoFilter;
    using Super = AudioFilter;
    static void RegisterClass();
    static const ObjectTransferRedirects<AudioEchoFilter> kTransferRedirects;

    AudioEchoFilter(MemLabelId label, ObjectCreationMode mode);
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void CheckConsistency() override;
    void Reset() override;
    void Update() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    uint32_t GetDelay() const { return m_Delay; }
    void SetDelay(uint32_t ms) { m_Delay = ms; }
    float GetDecayRatio() const { return m_DecayRatio; }
    void SetDecayRatio(float ratio) { m_DecayRatio = ratio; }
    float GetWetMix() const { return m_WetMix; }
    void SetWetMix(float mix) { m_WetMix = mix; }
    float GetDryMix() const { return m_DryMix; }
    void SetDryMix(float mix) { m_DryMix = mix; }

private:
    // Whole milliseconds from 10 to 5000: 5 becomes 10 and 6000 becomes 5000. A value of 2^31 or
    // more ends at 10, as a negative number would, not at 5000.
    uint32_t m_Delay = 500;
    float m_DecayRatio = 0.5f;
    float m_WetMix = 1.0f;
    float m_DryMix = 1.0f;
};

class AudioDistortionFilter final : public AudioFilter
{
public:
    static constexpr int32_t kClassID = ClassID_AudioDistortionFilter;
    using Super = AudioFilter;
    static void RegisterClass();
    static const ObjectTransferRedirects<AudioDistortionFilter> kTransferRedirects;

    AudioDistortionFilter(MemLabelId label, ObjectCreationMode mode);
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void CheckConsistency() override;
    void Reset() override;
    void Update() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float GetDistortionLevel() const { return m_DistortionLevel; }
    void SetDistortionLevel(float level) { m_DistortionLevel = level; }

private:
    float m_DistortionLevel = 0.5f;
};

// Mix levels and depth are public fields and the other two settings have accessors, but both kinds
// are stored unchecked and need CheckConsistency and Update to take effect.
class AudioChorusFilter final : public AudioFilter
{
public:
    static constexpr int32_t kClassID = ClassID_AudioChorusFilter;
    using Super = AudioFilter;
    static void RegisterClass();
    static const ObjectTransferRedirects<AudioChorusFilter> kTransferRedirects;

    AudioChorusFilter(MemLabelId label, ObjectCreationMode mode);
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void CheckConsistency() override;
    void Reset() override;
    void Update() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float GetDelay() const { return m_Delay; }
    void SetDelay(float ms) { m_Delay = ms; }
    float GetRate() const { return m_Rate; }
    void SetRate(float hz) { m_Rate = hz; }

    float m_DryMix = 0.5f;
    float m_WetMix1 = 0.5f;
    float m_WetMix2 = 0.5f;
    float m_WetMix3 = 0.5f;
    float m_Depth = 0.03f;

private:
    // In milliseconds and above zero: a delay of 0 is raised to 0.1.
    float m_Delay = 40.0f;
    // In hertz, at most 20.
    float m_Rate = 0.8f;
};

// The preset number decides where the settings come from. A preset from 0 to 26 overwrites the
// fields in Update, so values set by hand are lost; other numbers, negative ones included, leave
// them alone.
class AudioReverbFilter final : public AudioFilter
{
public:
    static constexpr int32_t kClassID = ClassID_AudioReverbFilter;
    using Super = AudioFilter;
    static void RegisterClass();
    static const ObjectTransferRedirects<AudioReverbFilter> kTransferRedirects;
    // The preset number that keeps the filter's own fields.
    static constexpr int kUserPreset = 27;

    AudioReverbFilter(MemLabelId label, ObjectCreationMode mode);
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void CheckConsistency() override;
    void Reset() override;
    // Applies the preset (0 to 26) to the fields, then pushes them.
    void Update() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Not part of a preset: a dry level of -300 is still -300 after preset 0 has been applied.
    float m_DryLevel = 0.0f;
    float m_Room = 0.0f;
    float m_RoomHF = 0.0f;
    // At most 10, which is also the default.
    float m_RoomRolloff = 10.0f;
    float m_DecayTime = 1.0f;
    float m_DecayHFRatio = 0.5f;
    float m_ReflectionsLevel = -10000.0f;
    float m_ReverbLevel = 0.0f;
    float m_ReverbDelay = 0.04f;
    float m_Diffusion = 100.0f;
    float m_Density = 100.0f;
    float m_HFReference = 5000.0f;
    float m_RoomLF = 0.0f;
    float m_LFReference = 250.0f;
    float m_ReflectionsDelay = 0.0f;
    // A new filter starts on its own fields.
    int m_ReverbPreset = kUserPreset;
};

void RegisterClass_AudioFilter();
void RegisterClass_AudioLowPassFilter();
void RegisterClass_AudioHighPassFilter();
void RegisterClass_AudioEchoFilter();
void RegisterClass_AudioDistortionFilter();
void RegisterClass_AudioChorusFilter();
void RegisterClass_AudioReverbFilter();
