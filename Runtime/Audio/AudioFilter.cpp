/*
 * Implements the built-in audio filters as components that each own one FMOD unit of a fixed type.
 * The AudioFilter base creates, bypasses and releases the unit, while the subclasses hold the
 * settings, bound them in CheckConsistency and send them to the unit in Update. Loaded data
 * arrives through Transfer, and AwakeFromLoad then calls Update so the unit follows it. Settings
 * live in the component rather than the unit, so Update may run without a unit and simply pushes
 * nothing. The low-pass filter also upgrades its curve after loading, and the reverb filter may
 * replace its settings from a preset table.
 */
#include "Runtime/Audio/AudioFilter.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/ReverbPresets.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Serialize/SerializeCurveTypes.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

namespace
{
constexpr const char* kAudioFilterFile = "Runtime/Audio/AudioFilter";

// NaN takes the default instead of slipping through the clamp.
void Bound(float& value, float low, float high, float fallback)
{
    value = std::isnan(value) ? fallback : std::clamp(value, low, high);
}

template <class T>
void RegisterFilterClass(const char* name)
{
    // The filter classes pass false here, where the AudioFilter base passes true.
    RegisterObjectClass<T>(name, false);
}
}  // namespace

// --- The base ---

const ObjectTransferRedirects<AudioFilter> AudioFilter::kTransferRedirects;

void AudioFilter::RegisterClass()
{
    RegisterObjectClass<AudioFilter>("AudioFilter", true);
}

void RegisterClass_AudioFilter()
{
    // Only hands over the callback; the class itself is registered when RegisterClass runs. The
    // filters below follow the same two steps.
    RegisterInitializeClassCallback(ClassID_AudioFilter, &AudioFilter::RegisterClass, nullptr, nullptr, nullptr);
}

// Only the unit type is recorded here. The unit is created later by Init, so a filter can be
// constructed while audio is not running.
AudioFilter::AudioFilter(MemLabelId label, ObjectCreationMode mode, int dspType) : Super(label, mode), m_DSPType(dspType)
{
}

// Does not release the unit; that is done earlier, in MainThreadCleanup.
AudioFilter::~AudioFilter() = default;

// Does nothing when audio is not running, when a unit already exists or when the type is kNoDSP.
// It can therefore be called repeatedly, and a unit that could not be made earlier is tried again.
void AudioFilter::Init()
{
    AudioManager* manager = GetRunningAudioManager();
    if (manager == nullptr || m_DSP != nullptr || m_DSPType == kNoDSP)
        return;
    if (!CheckFMODCall(manager->GetFMODSystem()->createDSPByType(FMOD_DSP_TYPE(m_DSPType), &m_DSP), kAudioFilterFile,
                       "GetAudioManager().GetFMODSystem()->createDSPByType((FMOD_DSP_TYPE)m_Type, &m_DSP)"))
    {
        // Null is the sign for "no unit" that the other methods test, so a failed creation must
        // not leave anything else in the pointer.
        m_DSP = nullptr;
        return;
    }
    // A unit made for a disabled filter starts bypassed, so it can sit in a chain without changing
    // the sound.
    CheckFMODCall(m_DSP->setBypass(!GetEnabled()), kAudioFilterFile, "m_DSP->setBypass(!GetEnabled())");
}

// Creates the unit on first request. The result is still null when Init could not make one, so
// callers must check it.
FMOD::DSP* AudioFilter::GetDSP()
{
    if (m_DSP == nullptr)
        Init();
    return m_DSP;
}

void AudioFilter::AddToManager()
{
    if (GetRunningAudioManager() == nullptr)
        return;
    if (m_DSP == nullptr)
        Init();
    // Settings are pushed before the bypass is lifted, so the unit does not start processing with
    // old values.
    Update();
    if (m_DSP != nullptr)
        CheckFMODCall(m_DSP->setBypass(false), kAudioFilterFile, "m_DSP->setBypass(false)");
}

void AudioFilter::RemoveFromManager()
{
    // A disabled filter stays in its chain and lets the signal through.
    if (m_DSP != nullptr)
        CheckFMODCall(m_DSP->setBypass(true), kAudioFilterFile, "m_DSP->setBypass(true)");
}

void AudioFilter::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // Sends the freshly loaded settings on to a unit that already exists. Without one the values
    // wait in the fields until AddToManager calls Update again.
    Update();
}

// Clearing the pointer after the release makes a second call harmless and lets Init build a new
// unit later.
void AudioFilter::Cleanup()
{
    if (m_DSP == nullptr)
        return;
    CheckFMODCall(m_DSP->release(), kAudioFilterFile, "m_DSP->release()");
    m_DSP = nullptr;
}

void AudioFilter::MainThreadCleanup()
{
    // The unit is released before the base class does its own cleanup.
    Cleanup();
    Super::MainThreadCleanup();
}

// Sends each index and value pair to the unit, or nothing at all when there is no unit. A failing
// call does not stop the loop, so the remaining parameters are still set. Values go out as given;
// the bounds come from CheckConsistency.
void AudioFilter::PushParameters(std::initializer_list<std::pair<int, float>> values)
{
    if (m_DSP == nullptr)
        return;
    for (const auto& [index, value] : values)
        CheckFMODCall(m_DSP->setParameter(index, value), kAudioFilterFile, "m_DSP->setParameter(index, value)");
}

// --- Low-pass ---

const ObjectTransferRedirects<AudioLowPassFilter> AudioLowPassFilter::kTransferRedirects;

void AudioLowPassFilter::RegisterClass()
{
    RegisterFilterClass<AudioLowPassFilter>("AudioLowPassFilter");
}

void RegisterClass_AudioLowPassFilter()
{
    RegisterInitializeClassCallback(ClassID_AudioLowPassFilter, &AudioLowPassFilter::RegisterClass, nullptr, nullptr,
                                    nullptr);
}

AudioLowPassFilter::AudioLowPassFilter(MemLabelId label, ObjectCreationMode mode)
    : Super(label, mode, FMOD_DSP_TYPE_LOWPASS)
{
}

// Bounds the settings and makes sure the curve has at least one key. The fallbacks passed for NaN
// equal the defaults in Reset, here and in the other filters, so a change to one belongs in both.
void AudioLowPassFilter::CheckConsistency()
{
    Super::CheckConsistency();
    Bound(m_CutoffFrequency, 10.0f, 22000.0f, 5000.0f);
    Bound(m_LowpassResonanceQ, 1.0f, 10.0f, 1.0f);
    // An empty curve gets a single key at time 0 derived from the cutoff: 5000 gives 1 - 5000 /
    // 22000, about 0.773, and 22000 gives 0. The cutoff is bounded first, which keeps the value
    // between 0 and 1. A curve that already has keys is left alone, so later cutoff changes do not
    // alter it.
    if (m_LowpassLevelCustomCurve.GetKeyCount() == 0)
    {
        AnimationCurve::Keyframe key{};
        key.value = 1.0f - m_CutoffFrequency / 22000.0f;
        // The two pointers form a half-open range holding just this one key.
        m_LowpassLevelCustomCurve.Assign(&key, &key + 1);
    }
}

void AudioLowPassFilter::Reset()
{
    Super::Reset();
    m_CutoffFrequency = 5000.0f;
    m_LowpassResonanceQ = 1.0f;
    // Default settings use the current curve form, so a pending upgrade must not rescale them.
    m_NeedsCurveUpgrade = false;
    // The keys are removed after the cutoff is reset, so that CheckConsistency finds the curve
    // empty and rebuilds it from 5000. With old keys left in place it would keep them.
    m_LowpassLevelCustomCurve.RemoveKeys(0, m_LowpassLevelCustomCurve.GetKeyCount());
    CheckConsistency();
}

// Only cutoff and resonance go to the unit here; the curve is not one of its parameters.
void AudioLowPassFilter::Update()
{
    PushParameters({{FMOD_DSP_LOWPASS_CUTOFF, m_CutoffFrequency}, {FMOD_DSP_LOWPASS_RESONANCE, m_LowpassResonanceQ}});
}

// Finishes the upgrade that Transfer can only flag, because the scale depends on the AudioSource
// of the same game object. Without a source, or with an unusable distance, the curve stays as
// loaded.
void AudioLowPassFilter::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    if (!m_NeedsCurveUpgrade)
        return;
    // Older data kept the curve in distance units.
    m_NeedsCurveUpgrade = false;
    GameObject* go = GetGameObjectPtr();
    auto* source = go != nullptr ? static_cast<AudioSource*>(go->QueryComponentImplementation(ClassID_AudioSource))
                                 : nullptr;
    // Turns distances into fractions of the maximum: with a maximum of 500, a key at 250 moves to
    // 0.5. Zero would divide by zero, and an infinite maximum would scale every key time to 0.
    if (source != nullptr && source->GetMaxDistance() > 0.0f && std::isfinite(source->GetMaxDistance()))
        ScaleCurveTime(m_LowpassLevelCustomCurve, 1.0f / source->GetMaxDistance());
}

template <class TransferFunction>
void AudioLowPassFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Must come before the IsCurrentVersion test below, which compares the data with this number.
    // Raising it would mark curves already stored as fractions for scaling again.
    transfer.SetVersion(3);
    // The version test is compiled only for SafeBinaryRead; the other transfer types never set the
    // flag.
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
    {
        if (!transfer.IsCurrentVersion())
            m_NeedsCurveUpgrade = true;
    }
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_LowpassResonanceQ, "m_LowpassResonanceQ");
    // The stored name differs from the field name and has to stay as it is for existing data to
    // match.
    transfer.Transfer(m_LowpassLevelCustomCurve, "lowpassLevelCustomCurve");
}

// --- High-pass ---

const ObjectTransferRedirects<AudioHighPassFilter> AudioHighPassFilter::kTransferRedirects;

void AudioHighPassFilter::RegisterClass()
{
    RegisterFilterClass<AudioHighPassFilter>("AudioHighPassFilter");
}

void RegisterClass_AudioHighPassFilter()
{
    RegisterInitializeClassCallback(ClassID_AudioHighPassFilter, &AudioHighPassFilter::RegisterClass, nullptr,
                                    nullptr, nullptr);
}

AudioHighPassFilter::AudioHighPassFilter(MemLabelId label, ObjectCreationMode mode)
    : Super(label, mode, FMOD_DSP_TYPE_HIGHPASS)
{
}

// The cutoff and resonance ranges match those of the low-pass filter, but there is no curve to
// fill.
void AudioHighPassFilter::CheckConsistency()
{
    Super::CheckConsistency();
    Bound(m_CutoffFrequency, 10.0f, 22000.0f, 5000.0f);
    Bound(m_HighpassResonanceQ, 1.0f, 10.0f, 1.0f);
}

// Sets the fields only; the unit keeps its old values until the next Update.
void AudioHighPassFilter::Reset()
{
    Super::Reset();
    m_CutoffFrequency = 5000.0f;
    m_HighpassResonanceQ = 1.0f;
}

void AudioHighPassFilter::Update()
{
    PushParameters({{FMOD_DSP_HIGHPASS_CUTOFF, m_CutoffFrequency}, {FMOD_DSP_HIGHPASS_RESONANCE, m_HighpassResonanceQ}});
}

template <class TransferFunction>
void AudioHighPassFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_HighpassResonanceQ, "m_HighpassResonanceQ");
}

// --- Echo ---

const ObjectTransferRedirects<AudioEchoFilter> AudioEchoFilter::kTransferRedirects;

void AudioEchoFilter::RegisterClass()
{
    RegisterFilterClass<AudioEchoFilter>("AudioEchoFilter");
}

void RegisterClass_AudioEchoFilter()
{
    RegisterInitializeClassCallback(ClassID_AudioEchoFilter, &AudioEchoFilter::RegisterClass, nullptr, nullptr,
                                    nullptr);
}

AudioEchoFilter::AudioEchoFilter(MemLabelId label, ObjectCreationMode mode) : Super(label, mode, FMOD_DSP_TYPE_ECHO)
{
}

void AudioEchoFilter::CheckConsistency()
{
    Super::CheckConsistency();
    // Compared as a signed number: 2^31 and more read as negative, so the lower bound.
    m_Delay = uint32_t(std::clamp(int32_t(m_Delay), 10, 5000));
    Bound(m_DecayRatio, 0.0f, 1.0f, 0.5f);
    Bound(m_WetMix, 0.0f, 1.0f, 1.0f);
    Bound(m_DryMix, 0.0f, 1.0f, 1.0f);
}

// All values lie inside the bounds of CheckConsistency, so unlike the low-pass Reset it need not
// call it.
void AudioEchoFilter::Reset()
{
    Super::Reset();
    m_Delay = 500;
    m_DecayRatio = 0.5f;
    m_WetMix = 1.0f;
    m_DryMix = 1.0f;
}

void AudioEchoFilter::Update()
{
    // The unit's channel count (parameter 2) stays the kit's.
    PushParameters({{FMOD_DSP_ECHO_DELAY, float(m_Delay)},
                    {FMOD_DSP_ECHO_DECAYRATIO, m_DecayRatio},
                    {FMOD_DSP_ECHO_DRYMIX, m_DryMix},
                    {FMOD_DSP_ECHO_WETMIX, m_WetMix}});
}

template <class TransferFunction>
void AudioEchoFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Delay, "m_Delay");
    transfer.Transfer(m_DecayRatio, "m_DecayRatio");
    transfer.Transfer(m_WetMix, "m_WetMix");
    transfer.Transfer(m_DryMix, "m_DryMix");
}

// --- Distortion ---

const ObjectTransferRedirects<AudioDistortionFilter> AudioDistortionFilter::kTransferRedirects;

void AudioDistortionFilter::RegisterClass()
{
    RegisterFilterClass<AudioDistortionFilter>("AudioDistortionFilter");
}

void RegisterClass_AudioDistortionFilter()
{
    RegisterInitializeClassCallback(ClassID_AudioDistortionFilter, &AudioDistortionFilter::RegisterClass, nullptr,
                                    nullptr, nullptr);
}

AudioDistortionFilter::AudioDistortionFilter(MemLabelId label, ObjectCreationMode mode)
    : Super(label, mode, FMOD_DSP_TYPE_DISTORTION)
{
}

// The level is a fraction: 1.5 becomes 1, a negative value becomes 0 and NaN becomes 0.5.
void AudioDistortionFilter::CheckConsistency()
{
    Super::CheckConsistency();
    Bound(m_DistortionLevel, 0.0f, 1.0f, 0.5f);
}

void AudioDistortionFilter::Reset()
{
    Super::Reset();
    m_DistortionLevel = 0.5f;
}

void AudioDistortionFilter::Update()
{
    PushParameters({{FMOD_DSP_DISTORTION_LEVEL, m_DistortionLevel}});
}

template <class TransferFunction>
void AudioDistortionFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DistortionLevel, "m_DistortionLevel");
}

// --- Chorus ---

const ObjectTransferRedirects<AudioChorusFilter> AudioChorusFilter::kTransferRedirects;

void AudioChorusFilter::RegisterClass()
{
    RegisterFilterClass<AudioChorusFilter>("AudioChorusFilter");
}

void RegisterClass_AudioChorusFilter()
{
    RegisterInitializeClassCallback(ClassID_AudioChorusFilter, &AudioChorusFilter::RegisterClass, nullptr, nullptr,
                                    nullptr);
}

AudioChorusFilter::AudioChorusFilter(MemLabelId label, ObjectCreationMode mode)
    : Super(label, mode, FMOD_DSP_TYPE_CHORUS)
{
}

// The delay alone has a lower bound above zero, so 0 becomes 0.1. The mixes, rate and depth may
// all be 0.
void AudioChorusFilter::CheckConsistency()
{
    Super::CheckConsistency();
    Bound(m_DryMix, 0.0f, 1.0f, 0.5f);
    Bound(m_WetMix1, 0.0f, 1.0f, 0.5f);
    Bound(m_WetMix2, 0.0f, 1.0f, 0.5f);
    Bound(m_WetMix3, 0.0f, 1.0f, 0.5f);
    Bound(m_Delay, 0.1f, 100.0f, 40.0f);
    Bound(m_Rate, 0.0f, 20.0f, 0.8f);
    Bound(m_Depth, 0.0f, 1.0f, 0.03f);
}

void AudioChorusFilter::Reset()
{
    Super::Reset();
    // The dry signal and the three wet taps share one default, the same 0.5 that each falls back
    // to on NaN.
    m_DryMix = m_WetMix1 = m_WetMix2 = m_WetMix3 = 0.5f;
    m_Delay = 40.0f;
    m_Rate = 0.8f;
    m_Depth = 0.03f;
}

void AudioChorusFilter::Update()
{
    // The feedback (parameter 7) stays the kit's.
    PushParameters({{FMOD_DSP_CHORUS_DRYMIX, m_DryMix},
                    {FMOD_DSP_CHORUS_WETMIX1, m_WetMix1},
                    {FMOD_DSP_CHORUS_WETMIX2, m_WetMix2},
                    {FMOD_DSP_CHORUS_WETMIX3, m_WetMix3},
                    {FMOD_DSP_CHORUS_DELAY, m_Delay},
                    {FMOD_DSP_CHORUS_RATE, m_Rate},
                    {FMOD_DSP_CHORUS_DEPTH, m_Depth}});
}

template <class TransferFunction>
void AudioChorusFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DryMix, "m_DryMix");
    transfer.Transfer(m_WetMix1, "m_WetMix1");
    transfer.Transfer(m_WetMix2, "m_WetMix2");
    transfer.Transfer(m_WetMix3, "m_WetMix3");
    transfer.Transfer(m_Delay, "m_Delay");
    transfer.Transfer(m_Rate, "m_Rate");
    transfer.Transfer(m_Depth, "m_Depth");
}

// --- Reverb ---

const ObjectTransferRedirects<AudioReverbFilter> AudioReverbFilter::kTransferRedirects;

void AudioReverbFilter::RegisterClass()
{
    RegisterFilterClass<AudioReverbFilter>("AudioReverbFilter");
}

void RegisterClass_AudioReverbFilter()
{
    RegisterInitializeClassCallback(ClassID_AudioReverbFilter, &AudioReverbFilter::RegisterClass, nullptr, nullptr,
                                    nullptr);
}

AudioReverbFilter::AudioReverbFilter(MemLabelId label, ObjectCreationMode mode)
    : Super(label, mode, FMOD_DSP_TYPE_SFXREVERB)
{
}

// Bounds the settings that a user or loaded data may supply. The preset number is not checked
// here, since GetReverbPreset deals with numbers outside its table. Values that Update copies from
// a preset do not pass through these bounds at that point.
void AudioReverbFilter::CheckConsistency()
{
    Super::CheckConsistency();
    Bound(m_DryLevel, -10000.0f, 0.0f, 0.0f);
    Bound(m_Room, -10000.0f, 0.0f, 0.0f);
    Bound(m_RoomHF, -10000.0f, 0.0f, 0.0f);
    Bound(m_RoomRolloff, 0.0f, 10.0f, 10.0f);
    Bound(m_DecayTime, 0.1f, 20.0f, 1.0f);
    Bound(m_DecayHFRatio, 0.1f, 2.0f, 0.5f);
    // The fallback is the lower bound, not 0, so a NaN level gives the quietest reflections.
    Bound(m_ReflectionsLevel, -10000.0f, 1000.0f, -10000.0f);
    Bound(m_ReverbLevel, -10000.0f, 2000.0f, 0.0f);
    Bound(m_ReverbDelay, 0.0f, 0.1f, 0.04f);
    Bound(m_Diffusion, 0.0f, 100.0f, 100.0f);
    Bound(m_Density, 0.0f, 100.0f, 100.0f);
    Bound(m_HFReference, 20.0f, 20000.0f, 5000.0f);
    Bound(m_RoomLF, -10000.0f, 0.0f, 0.0f);
    Bound(m_LFReference, 20.0f, 10000.0f, 250.0f);
    // Only NaN is replaced here; any other delay is kept as it is.
    if (std::isnan(m_ReflectionsDelay))
        m_ReflectionsDelay = 0.0f;
}

void AudioReverbFilter::Reset()
{
    Super::Reset();
    m_DryLevel = m_Room = m_RoomHF = m_ReverbLevel = m_RoomLF = 0.0f;
    m_RoomRolloff = 10.0f;
    m_DecayTime = 1.0f;
    m_DecayHFRatio = 0.5f;
    m_ReflectionsLevel = -10000.0f;
    m_ReverbDelay = 0.04f;
    m_Diffusion = m_Density = 100.0f;
    m_HFReference = 5000.0f;
    m_LFReference = 250.0f;
    m_ReflectionsDelay = 0.0f;
    // With the user preset Update copies no table row, so the defaults set above survive it.
    m_ReverbPreset = kUserPreset;
}

// Applies the chosen preset, if any, and then pushes the settings. The preset is written into the
// fields even when there is no unit, so the component shows the preset's values, and switching
// back to the user preset continues from them.
void AudioReverbFilter::Update()
{
    // A negative number is the user preset too: only the table's rows are read.
    if (const FMOD_REVERB_PROPERTIES* preset = GetReverbPreset(m_ReverbPreset))
    {
        // The table's level fields are converted to float, as the parameters are floats. Dry level
        // and reflections delay are not taken from the row, so they keep the component's own
        // values under any preset.
        m_Room = float(preset->Room);
        m_RoomHF = float(preset->RoomHF);
        m_RoomLF = float(preset->RoomLF);
        m_ReflectionsLevel = float(preset->Reflections);
        m_ReverbLevel = float(preset->Reverb);
        m_DecayTime = preset->DecayTime;
        m_DecayHFRatio = preset->DecayHFRatio;
        m_ReverbDelay = preset->ReverbDelay;
        m_HFReference = preset->HFReference;
        m_LFReference = preset->LFReference;
        m_Diffusion = preset->Diffusion;
        m_Density = preset->Density;
    }
    // Runs for presets and user settings alike, always from the fields, so the copy above has to
    // come first.
    PushParameters({{FMOD_DSP_SFXREVERB_DRYLEVEL, m_DryLevel},
                    {FMOD_DSP_SFXREVERB_ROOM, m_Room},
                    {FMOD_DSP_SFXREVERB_ROOMHF, m_RoomHF},
                    {FMOD_DSP_SFXREVERB_DECAYTIME, m_DecayTime},
                    {FMOD_DSP_SFXREVERB_DECAYHFRATIO, m_DecayHFRatio},
                    {FMOD_DSP_SFXREVERB_REFLECTIONSLEVEL, m_ReflectionsLevel},
                    {FMOD_DSP_SFXREVERB_REFLECTIONSDELAY, m_ReflectionsDelay},
                    {FMOD_DSP_SFXREVERB_REVERBLEVEL, m_ReverbLevel},
                    {FMOD_DSP_SFXREVERB_REVERBDELAY, m_ReverbDelay},
                    {FMOD_DSP_SFXREVERB_DIFFUSION, m_Diffusion},
                    {FMOD_DSP_SFXREVERB_DENSITY, m_Density},
                    {FMOD_DSP_SFXREVERB_HFREFERENCE, m_HFReference},
                    {FMOD_DSP_SFXREVERB_ROOMLF, m_RoomLF},
                    {FMOD_DSP_SFXREVERB_LFREFERENCE, m_LFReference}});
}

template <class TransferFunction>
void AudioReverbFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DryLevel, "m_DryLevel");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_RoomRolloff, "m_RoomRolloff");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_ReflectionsLevel, "m_ReflectionsLevel");
    transfer.Transfer(m_ReverbLevel, "m_ReverbLevel");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
    transfer.Transfer(m_LFReference, "m_LFReference");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    // Stored next to the values themselves. After loading, a number naming a table row makes
    // Update overwrite the copied fields again, so their stored values count only under the user
    // preset.
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
}
