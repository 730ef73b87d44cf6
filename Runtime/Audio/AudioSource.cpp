/*
 * Plays a clip, a script filter or any number of overlapping one-shots for one game object through
 * FMOD. Play and PlayOneShot set up the channel groups, obtain a channel, send it the stored
 * settings through AssignProps and settle its pause state last. m_Channel holds the main playback
 * and m_OneShots the others; the playback setters store a value and pass it to both through
 * ForEachChannel. Each update moves the channels and reads the distance curves, while
 * rolloffCallback answers for volume over distance. Stop, UnbindFromChannelInstance and
 * MainThreadCleanup untie channels from the source, which must be done before it is destroyed.
 */
#include "Runtime/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <type_traits>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Serialize/SerializeCurveTypes.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
constexpr const char* kAudioSourceFile = "Runtime/Audio/AudioSource";

bool CheckSourceCall(FMOD_RESULT result, const char* call, std::source_location where = std::source_location::current())
{
    return CheckFMODCall(result, kAudioSourceFile, call, where);
}

FMOD_VECTOR ToFMOD(const Vector3f& v)
{
    return FMOD_VECTOR{v.x, v.y, v.z};
}

void SetSingleKey(AnimationCurve& curve, float value)
{
    // The slopes stay zero, and Assign replaces every key the curve had, so the result is one
    // constant value.
    AnimationCurve::Keyframe key{};
    key.time = 0.0f;
    key.value = value;
    curve.Assign(&key, &key + 1);
}

// Refills an empty curve with its default single key and clamps the value
// of a single key; curves of several keys are left as they are.
void ConsistentCurve(AnimationCurve& curve, float emptyValue, float maxValue)
{
    // With a maximum of 1, a single key of 1.7 becomes 1, while an empty curve gets emptyValue
    // unclamped.
    if (curve.GetKeyCount() == 0)
        SetSingleKey(curve, emptyValue);
    else if (curve.GetKeyCount() == 1)
        curve.GetKeyForWriting(0).value = std::clamp(curve.GetKey(0).value, 0.0f, maxValue);
}

// A distance curve at listener distance d: a single key is its value,
// otherwise the curve at d / max distance within its keys' range.
float ReadDistanceCurve(AnimationCurve& curve, float distance, float maxDistance)
{
    if (curve.GetKeyCount() == 1)
        return curve.GetKey(0).value;
    std::pair<float, float> range = curve.GetRange();
    // The curves run over the share of the maximum distance: at 50 of 200 units t is 0.25. A
    // maximum of zero reads the start of the curve instead of dividing by zero.
    float t = maxDistance > 0.0f ? distance / maxDistance : 0.0f;
    // Held within the keys so that a listener beyond the last key gets that key's value, whatever
    // the curve does outside its range. An empty curve has no range to hold to.
    if (curve.GetKeyCount() > 0)
        t = std::clamp(t, range.first, range.second);
    return curve.Evaluate(t);
}

constexpr int32_t kSimpleEditorFlag = 2048;
}  // namespace

// --- Registration ---

void AudioBehaviour::RegisterClass()
{
    RegisterObjectClass<AudioBehaviour>("AudioBehaviour", true);
}

void AudioSource::RegisterClass()
{
    RegisterObjectClass<AudioSource>("AudioSource", false);
}

void RegisterClass_AudioBehaviour()
{
    RegisterInitializeClassCallback(ClassID_AudioBehaviour, &AudioBehaviour::RegisterClass, nullptr, nullptr, nullptr);
}

void RegisterClass_AudioSource()
{
    RegisterInitializeClassCallback(ClassID_AudioSource, &AudioSource::RegisterClass, &AudioSource::InitializeClass,
                                    nullptr, nullptr);
}

namespace
{
void SourceDidAddComponent(Object* receiver, int, MessageData&)
{
    // A filter added to the object while the source has its groups joins the chain right away;
    // before that, ApplyFilters returns at once. The cast holds because the handler is registered
    // for this class only.
    static_cast<AudioSource*>(receiver)->ApplyFilters();
}
}  // namespace

void AudioSource::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassID, kDidAddComponent, &SourceDidAddComponent, ClassID_Component);
}

const ObjectTransferRedirects<AudioBehaviour> AudioBehaviour::kTransferRedirects;
const ObjectTransferRedirects<AudioSource> AudioSource::kTransferRedirects;

// --- Construction ---

AudioSource::AudioSource(MemLabelId label, ObjectCreationMode mode) : Super(label, mode)
{
    // The schedule entry needs the way back to its source, since the lists link entries and not
    // sources.
    m_ScheduledSource.source = this;
    // Single keys of 1, 0 and 1: full spatial blend, no spread, unchanged reverb mix. The rolloff
    // curve is left empty here; CheckConsistency gives it its keys.
    SetSingleKey(m_PanLevelCustomCurve, 1.0f);
    SetSingleKey(m_SpreadCustomCurve, 0.0f);
    SetSingleKey(m_ReverbZoneMixCustomCurve, 1.0f);
}

AudioSource::~AudioSource() = default;

void AudioSource::MainThreadCleanup()
{
    // Both nodes are members of this object, so leaving them linked would leave the lists pointing
    // at freed memory.
    m_ScheduledSource.RemoveFromList();
    m_Node.RemoveFromList();
    // Playbacks that outlive the source (still loading, or never stopped)
    // must not report back to it; channels are reached on the main thread
    // only, which the destructor need not run on.
    if (m_Channel.IsValid())
        m_Channel->m_AudioSource = nullptr;
    // The channel's pointer to the source is cleared above before the handle is let go, as it
    // cannot be reached through m_Channel afterwards.
    m_Channel.Release();
    while (!m_OneShots.empty())
    {
        OneShot& shot = m_OneShots.front();
        if (shot.channel.IsValid())
            shot.channel->m_AudioSource = nullptr;
        // Unlinking comes before the destructor because the link is part of the record. It also
        // moves front() on to the next record, which is what ends the loop.
        shot.RemoveFromList();
        shot.~OneShot();
        free_alloc_internal(&shot, kMemAudio);
    }
    Super::MainThreadCleanup();
}

void AudioSource::Reset()
{
    Super::Reset();
    m_PlayOnAwake = true;
    m_Volume = 1.0f;
    m_Pitch = 1.0f;
    m_Loop = false;
    m_Mute = false;
    m_Priority = 128;
    m_DopplerLevel = 1.0f;
    m_MinDistance = 1.0f;
    m_MaxDistance = 500.0f;
    m_Pan = 0.0f;
    m_RolloffMode = kRolloffLogarithmic;
    m_BypassEffects = m_BypassListenerEffects = m_BypassReverbZones = false;
    m_IgnoreListenerPause = false;
    m_InsideConeAngle = m_OutsideConeAngle = 360.0f;
    m_OutsideConeVolume = 1.0f;
    // The curves are only emptied here; CheckConsistency below refills them with its defaults. Its
    // default for the pan level is 0, unlike the 1 a newly constructed source has.
    m_RolloffCustomCurve.RemoveKeys(0, m_RolloffCustomCurve.GetKeyCount());
    m_PanLevelCustomCurve.RemoveKeys(0, m_PanLevelCustomCurve.GetKeyCount());
    m_SpreadCustomCurve.RemoveKeys(0, m_SpreadCustomCurve.GetKeyCount());
    m_ReverbZoneMixCustomCurve.RemoveKeys(0, m_ReverbZoneMixCustomCurve.GetKeyCount());
    CheckConsistency();
}

void AudioSource::CheckConsistency()
{
    Super::CheckConsistency();
    // NaN fails every comparison: it takes the default instead of slipping
    // through the clamps.
    auto bounded = [](float value, float low, float high, float fallback) {
        return std::isnan(value) ? fallback : std::clamp(value, low, high);
    };
    m_Volume = bounded(m_Volume, 0.0f, 1.0f, 1.0f);
    m_Priority = std::clamp(m_Priority, 0, 256);
    m_Pitch = bounded(m_Pitch, -3.0f, 3.0f, 1.0f);
    m_DopplerLevel = bounded(m_DopplerLevel, 0.0f, 5.0f, 1.0f);
    // The minimum is settled before the maximum, which must lie just above it: 1 and 0.5 become 1
    // and 1.000001. At large distances the tiny step is lost in float rounding, so code that
    // divides by the range still has to check it.
    m_MinDistance = std::isnan(m_MinDistance) ? 1.0f : std::max(m_MinDistance, 0.0f);
    if (std::isnan(m_MaxDistance) || m_MaxDistance < m_MinDistance + 0.000001f)
        m_MaxDistance = std::isnan(m_MaxDistance) ? std::max(500.0f, m_MinDistance + 0.000001f)
                                                  : m_MinDistance + 0.000001f;
    m_Pan = bounded(m_Pan, -1.0f, 1.0f, 0.0f);
    m_OutsideConeVolume = bounded(m_OutsideConeVolume, 0.0f, 1.0f, 1.0f);

    // An empty rolloff curve gets two keys, falling from 1 at the source to 0 at the maximum
    // distance. ConsistentCurve could only give it a single constant, so it is used here just for
    // the one-key clamp.
    if (m_RolloffCustomCurve.GetKeyCount() == 0)
    {
        AnimationCurve::Keyframe keys[2]{};
        keys[0].value = 1.0f;
        keys[1].time = 1.0f;
        m_RolloffCustomCurve.Assign(keys, keys + 2);
    }
    else if (m_RolloffCustomCurve.GetKeyCount() == 1)
    {
        ConsistentCurve(m_RolloffCustomCurve, 0.0f, 1.0f);
    }
    ConsistentCurve(m_PanLevelCustomCurve, 0.0f, 1.0f);
    ConsistentCurve(m_SpreadCustomCurve, 0.0f, 1.0f);
    // The reverb mix may go up to 1.1, because UpdateParameters turns values above 1 into a boost.
    ConsistentCurve(m_ReverbZoneMixCustomCurve, 1.0f, 1.1f);

    // Older data did not know 2D clips: such a clip played without a
    // spatial blend, which is what a single key of 0 gives now.
    if (m_UpgradedFromOldVersion && m_PanLevelCustomCurve.GetKeyCount() == 1)
    {
        AudioClip* clip = m_AudioClip;
        if (clip != nullptr && !clip->m_Legacy3D)
        {
            // Only a single-key curve is changed, so a blend drawn with several keys survives the
            // upgrade. The reverb mix goes to 0 along with it.
            m_PanLevelCustomCurve.GetKeyForWriting(0).value = 0.0f;
            if (m_ReverbZoneMixCustomCurve.GetKeyCount() > 0)
                m_ReverbZoneMixCustomCurve.GetKeyForWriting(0).value = 0.0f;
        }
    }
}

// --- Stored form ---

template <class TransferFunction>
void AudioSource::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    // Only SafeBinaryRead can meet older versions. For the other transfer types the conversion
    // branches are not compiled at all.
    constexpr bool kConverting = std::is_same_v<TransferFunction, SafeBinaryRead>;
    if constexpr (kConverting)
    {
        if (!transfer.IsCurrentVersion())
            m_UpgradedFromOldVersion = true;
        if (transfer.IsOldVersion(1))
        {
            // These three are no longer fields; they are read into locals and live on only in the
            // shape of the rolloff curve built from them.
            float minVolume = 0.0f, maxVolume = 1.0f, rolloffFactor = 0.1f;
            transfer.Transfer(m_AudioClip, "m_audioClip");
            transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake");
            transfer.Transfer(m_Volume, "m_Volume");
            transfer.Transfer(m_Pitch, "m_Pitch");
            transfer.Transfer(minVolume, "m_MinVolume");
            transfer.Transfer(maxVolume, "m_MaxVolume");
            transfer.Transfer(rolloffFactor, "m_RolloffFactor");
            transfer.Transfer(m_Loop, "Loop");
            // Must follow the reads above, as it uses the loaded m_Volume.
            CreateOpenALRolloff(rolloffFactor, minVolume, maxVolume);
            m_RolloffMode = kRolloffCustom;
            // Version 1 data has its own shorter list of fields, so the current list below must
            // not be read from it.
            return;
        }
    }
    transfer.Transfer(m_OutputAudioMixerGroup, "OutputAudioMixerGroup");
    transfer.Transfer(m_AudioClip, "m_audioClip");
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake", kSimpleEditorFlag);
    // Align closes each run of bools so that the wider values after it start on an aligned offset.
    // A bool added to a run belongs before its Align.
    transfer.Align();
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(m_Loop, "Loop");
    transfer.Transfer(m_Mute, "Mute");
    transfer.Align();
    transfer.Transfer(m_Priority, "Priority");
    transfer.Transfer(m_DopplerLevel, "DopplerLevel");
    transfer.Transfer(m_MinDistance, "MinDistance");
    transfer.Transfer(m_MaxDistance, "MaxDistance");
    transfer.Transfer(m_Pan, "Pan2D");
    transfer.Transfer(m_RolloffMode, "rolloffMode");
    transfer.Transfer(m_BypassEffects, "BypassEffects");
    transfer.Transfer(m_BypassListenerEffects, "BypassListenerEffects");
    transfer.Transfer(m_BypassReverbZones, "BypassReverbZones");
    transfer.Align();
    transfer.Transfer(m_RolloffCustomCurve, "rolloffCustomCurve");
    transfer.Transfer(m_PanLevelCustomCurve, "panLevelCustomCurve");
    transfer.Transfer(m_SpreadCustomCurve, "spreadCustomCurve");
    transfer.Transfer(m_ReverbZoneMixCustomCurve, "reverbZoneMixCustomCurve");
    if constexpr (kConverting)
    {
        // Version 2 kept the distance curves in distance units.
        if (transfer.IsOldVersion(2) && m_MaxDistance > 0.0f && std::isfinite(m_MaxDistance))
        {
            // With a maximum of 500, a key at 250 moves to 0.5. This has to come after
            // m_MaxDistance is read, and the check above also turns away NaN, which is not greater
            // than zero.
            ScaleCurveTime(m_RolloffCustomCurve, 1.0f / m_MaxDistance);
            ScaleCurveTime(m_PanLevelCustomCurve, 1.0f / m_MaxDistance);
            ScaleCurveTime(m_SpreadCustomCurve, 1.0f / m_MaxDistance);
        }
    }
}
// The template body lives in this file, so the stream types other files link against are
// instantiated here.
template void AudioSource::Transfer(StreamedBinaryWrite<false>&);
template void AudioSource::Transfer(StreamedBinaryRead<false>&);

void AudioSource::CreateOpenALRolloff(float rolloffFactor, float minVolume, float maxVolume)
{
    const float volume = m_Volume;
    const float maxDistance = m_MaxDistance;
    // Gain falls as volume / (1 + rolloff * (x - 1)), held between the two limits. With volume 1,
    // rolloff 0.1 and limits 0 and 1, x = 11 gives 0.5, while x = 0 gives 1.11 and is cut to 1. A
    // denominator of zero or less counts as no attenuation.
    auto gain = [&](float x) {
        float denominator = rolloffFactor * (x - 1.0f) + 1.0f;
        float k = denominator > 0.0f ? 1.0f / denominator : 1.0f;
        return std::max(std::min(volume * k, maxVolume), minVolume);
    };
    m_RolloffCustomCurve.RemoveKeys(0, m_RolloffCustomCurve.GetKeyCount());
    AnimationCurve::Keyframe first{};
    first.value = gain(0.0f);
    m_RolloffCustomCurve.AddKey(first);
    // The doubling keeps the count bounded whatever the stored distance.
    for (float x = 0.1f; x < maxDistance && std::isfinite(x); x *= 2.0f)
    {
        AnimationCurve::Keyframe key{};
        key.time = x;
        key.value = gain(x);
        // The slopes are measured over a tenth of x to either side separately, so a corner where
        // the gain meets a limit stays a corner.
        const float step = x / 10.0f;
        key.inSlope = (key.value - gain(x - step)) / step;
        key.outSlope = (gain(x + step) - key.value) / step;
        m_RolloffCustomCurve.AddKey(key);
    }
    // The doubling stops short of the maximum distance, so the curve is closed with a key exactly
    // there.
    if (std::isfinite(maxDistance) && maxDistance > 0.0f)
    {
        AnimationCurve::Keyframe last{};
        last.time = maxDistance;
        last.value = gain(maxDistance);
        m_RolloffCustomCurve.AddKey(last);
    }
}

// --- Attenuation ---

float AudioSource::CalculateVolumeModifierForDistance(float distance)
{
    // An unknown rolloff mode keeps this value and plays at full volume.
    float attenuation = 1.0f;
    switch (m_RolloffMode)
    {
        case kRolloffLogarithmic:
        {
            float d = distance;
            AudioManager* manager = GetAudioManagerPtr();
            float scale = manager != nullptr ? manager->m_RolloffScale : 1.0f;
            // The global scale stretches only the part beyond the minimum distance. With minimum
            // 1, distance 4 and scale 2, d is 1 + 2 * 3 = 7 and the gain 1/7; with scale 1 it is
            // 1/4.
            if (distance > m_MinDistance && scale != 1.0f)
                d = m_MinDistance + scale * (distance - m_MinDistance);
            // Inside the minimum distance the ratio exceeds 1 and the final clamp brings it back
            // to full volume. The lower bound on d avoids dividing by zero. The maximum distance
            // plays no part in this mode.
            attenuation = m_MinDistance / std::max(0.000001f, d);
            break;
        }
        case kRolloffLinear:
        {
            // From 1 to 501 units, a distance of 251 gives 250 / 500 = 0.5. An empty range would
            // divide by zero, so it gives full volume.
            float range = m_MaxDistance - m_MinDistance;
            attenuation = range > 0.0f ? (m_MaxDistance - distance) / range : 1.0f;
            break;
        }
        case kRolloffCustom:
            attenuation = m_MaxDistance > 0.0f ? m_RolloffCustomCurve.Evaluate(distance / m_MaxDistance) : 1.0f;
            break;
        default:
            break;
    }
    // NaN would pass through the clamp and on to the mixer, so it becomes full volume.
    return std::isnan(attenuation) ? 1.0f : std::clamp(attenuation, 0.0f, 1.0f);
}

float AudioSource::rolloffCallback(FMOD::Channel* channel, float distance)
{
    // The way back from FMOD's channel to the source runs through its user data, and each step may
    // fail: no data, data of another kind, or an instance whose source has been cleared. Each such
    // case plays at full volume.
    void* data = nullptr;
    if (channel == nullptr || channel->getUserData(&data) != FMOD_OK || data == nullptr)
        return 1.0f;
    auto* userData = static_cast<SoundUserDataGeneric*>(data);
    // The tag tells what the generic user data describes; it has to match before the object is
    // cast to a channel instance.
    if (userData->tag != SoundUserDataTag(kChannelInstanceUserDataText) || userData->object == nullptr)
        return 1.0f;
    auto* instance = static_cast<SoundChannelInstance*>(userData->object);
    // The owner is checked with dynamic_cast since it need not be an AudioSource. A cleared
    // pointer simply gives null.
    auto* source = dynamic_cast<AudioSource*>(instance->m_AudioSource);
    return source != nullptr ? source->CalculateVolumeModifierForDistance(distance) : 1.0f;
}

// --- Groups ---

void AudioSource::CreateFMODGroups()
{
    AudioManager* manager = GetRunningAudioManager();
    if (manager == nullptr)
        return;
    FMOD::System* system = manager->GetFMODSystem();
    // The groups are created once and kept across playbacks until Cleanup releases them, so
    // calling this again only refreshes the routing.
    if (m_dryGroup == nullptr)
        CheckSourceCall(system->createChannelGroup("ASrcDryGroup", &m_dryGroup),
                        "GetAudioManager().GetFMODSystem()->createChannelGroup(\"ASrcDryGroup\", &m_dryGroup)");
    if (m_wetGroup == nullptr)
        CheckSourceCall(system->createChannelGroup("ASrcWetGroup", &m_wetGroup),
                        "GetAudioManager().GetFMODSystem()->createChannelGroup(\"ASrcWetGroup\", &m_wetGroup)");
    ConfigureFMODGroups();
}

void AudioSource::ConfigureFMODGroups()
{
    AudioManager* manager = GetRunningAudioManager();
    // Both groups must exist, since the dry group may have to hang below the wet one. Before the
    // first Play this makes the call a no-op.
    if (manager == nullptr || m_dryGroup == nullptr || m_wetGroup == nullptr)
        return;
    // A mixer group that cannot answer leaves the source on the manager's groups.
    AudioMixerGroup* output = m_OutputAudioMixerGroup;
    AudioMixer* mixer = output != nullptr ? output->GetAudioMixer() : nullptr;
    FMOD::ChannelGroup* target = mixer != nullptr ? mixer->GetFMODChannelGroup(output->m_GroupID) : nullptr;
    // The bypass and ignore-volume flags choose among the manager's four groups only when no mixer
    // group was found; a mixer group takes precedence over both.
    if (target == nullptr && m_BypassListenerEffects)
        target = m_IgnoreListenerVolume ? manager->GetChannelGroup_NoFX_IgnoreVolume()
                                        : manager->GetChannelGroup_NoFX_UseVolume();
    else if (target == nullptr)
        target = m_IgnoreListenerVolume ? manager->GetChannelGroup_FX_IgnoreVolume()
                                        : manager->GetChannelGroup_FX_UseVolume();
    if (target == nullptr)
        return;
    // The channels play into the dry group, and ApplyFilters puts the filter units on the wet
    // group. Normally dry feeds wet and wet feeds the target; with effects bypassed, dry feeds the
    // target directly and the filters are left out. Groups are moved only if their parent differs,
    // as AssignProps comes through here each time.
    FMOD::ChannelGroup* parent = nullptr;
    CheckSourceCall(m_dryGroup->getParentGroup(&parent), "m_dryGroup->getParentGroup(&parentGroup)");
    if (m_BypassEffects)
    {
        if (parent != target)
            CheckSourceCall(target->addGroup(m_dryGroup), "newParentGroup->addGroup(m_dryGroup)");
    }
    else
    {
        if (parent != m_wetGroup)
            CheckSourceCall(m_wetGroup->addGroup(m_dryGroup), "m_wetGroup->addGroup(m_dryGroup)");
        // Reset so that a failed query reads as having no parent, which attaches the group again,
        // and not as the dry group's parent.
        parent = nullptr;
        CheckSourceCall(m_wetGroup->getParentGroup(&parent), "m_wetGroup->getParentGroup(&parentGroup)");
        if (parent != target)
            CheckSourceCall(target->addGroup(m_wetGroup), "newParentGroup->addGroup(m_wetGroup)");
    }
    // Built-in filter units are also switched off while bypassed. Script filter units are left as
    // they are here.
    if (GameObject* go = GetGameObjectPtr())
    {
        for (int i = 0; i < go->GetComponentCount(); ++i)
        {
            Ludra::Component* entry = go->GetComponentPtrAtIndex(i);
            if (entry == nullptr)
                continue;  // already gone while the object is destroyed
            Ludra::Component& component = *entry;
            if (!component.IsDerivedFrom(ClassID_AudioFilter))
                continue;
            if (FMOD::DSP* dsp = static_cast<AudioFilter&>(component).GetDSP())
                CheckSourceCall(dsp->setActive(!m_BypassEffects), "dsp->setActive(!m_BypassEffects)");
        }
    }
}

bool AudioSource::GetFilterComponents(std::vector<FMOD::DSP*>& dsps, bool create) const
{
    GameObject* go = GetGameObjectPtr();
    if (go == nullptr)
        return false;
    // Units are collected in component order. ApplyFilters builds the chain in that order, and
    // PlayScriptFilter takes the first one as its sound.
    for (int i = 0; i < go->GetComponentCount(); ++i)
    {
        Ludra::Component* entry = go->GetComponentPtrAtIndex(i);
        if (entry == nullptr)
            continue;  // already gone while the object is destroyed
        Ludra::Component& component = *entry;
        FMOD::DSP* dsp = nullptr;
        if (component.IsDerivedFrom(ClassID_AudioFilter))
            dsp = static_cast<AudioFilter&>(component).GetDSP();
        else
            dsp = ScriptFilterDSP(component, create);
        if (dsp != nullptr)
            dsps.push_back(dsp);
    }
    return !dsps.empty();
}

void AudioSource::ApplyFilters()
{
    if (m_wetGroup == nullptr)
        return;
    std::vector<FMOD::DSP*> dsps;
    GetFilterComponents(dsps, true);
    for (FMOD::DSP* dsp : dsps)
    {
        // This unit is the sound itself, played on its own channel, so it must not sit in the
        // group's chain as well.
        if (dsp == m_PlayingDSP)
            continue;
        // Removing first makes the call repeatable: each unit ends up in the chain once, and the
        // whole chain is rebuilt in the current component order.
        CheckSourceCall(dsp->remove(), "dsp->remove()");
        CheckSourceCall(m_wetGroup->addDSP(dsp, nullptr), "m_wetGroup->addDSP(dsp, 0)");
    }
}

// --- Playback ---

template <class Fn>
void AudioSource::ForEachChannel(Fn&& fn)
{
    // The flag tells fn whether it has a one-shot. fn must not free one-shot records, because the
    // loop steps on from the current record after the call.
    if (m_Channel.IsValid())
        fn(*m_Channel.GetInstance(), false);
    for (List<OneShot>::iterator it = m_OneShots.begin(); it != m_OneShots.end(); ++it)
    {
        if (it->channel.IsValid())
            fn(*it->channel.GetInstance(), true);
    }
}

void AudioSource::Play(double time)
{
    if (IsAudioDisabled())
        return;
    if (!IsActiveAndEnabled())
    {
        WarningStringObject("Can not play a disabled audio source", GetInstanceID());
        return;
    }
    // Groups and routing must be ready before a channel is assigned to them.
    CreateFMODGroups();
    ResumeOutputMixer();
    AudioClip* clip = m_AudioClip;
    // Playing an unloaded clip starts its loading; the channel below is requested without waiting
    // here for the data.
    if (clip != nullptr && clip->GetLoadState() == kUnloaded)
        clip->LoadAudioData();
    if (m_Channel.IsValid())
    {
        m_Channel->setChannelGroup(m_dryGroup);
        // A paused channel resumes with the current settings instead of
        // starting over.
        if (m_Channel->m_Paused)
        {
            AssignProps();
            m_SourcePaused = false;
            UpdatePauseState();
            return;
        }
        // A channel that is not paused is restarted: the old one stops and a new one is made
        // below. The one-shots keep playing.
        Stop(false);
    }
    if (!m_Channel.IsValid() && clip == nullptr)
    {
        // Without a clip, a script filter may be the sound. On success it has bound m_Channel
        // itself, so the allocation below is passed over.
        if (!PlayScriptFilter())
            return;
    }
    if (!m_Channel.IsValid())
    {
        m_Channel = clip->AllocateChannel(true, 0);
        if (!m_Channel.IsValid())
            return;
        // Counted only once a channel was obtained, so failed plays leave the count alone.
        clip->m_PlayCount.fetch_add(1, std::memory_order_seq_cst);
        m_Channel->m_AudioSource = this;
    }
    // Routing, filters, settings, position and start time are all in place before the pause state
    // is settled, which comes last so that the sound does not begin with old values.
    m_Channel->setChannelGroup(m_dryGroup);
    ApplyFilters();
    AssignProps();
    UpdateParameters(m_Channel);
    m_Channel->SetPositionPCM(0);
    GetAudioManager().ScheduleSource(this, time);
    m_SourcePaused = false;
    UpdatePauseState();
}

void AudioSource::ResumeOutputMixer()
{
    AudioMixerGroup* output = m_OutputAudioMixerGroup;
    if (AudioMixer* mixer = output != nullptr ? output->GetAudioMixer() : nullptr)
        mixer->ResumeProcessing();
}

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroup* group)
{
    m_OutputAudioMixerGroup = group;
    // Moves the groups at once, so a source that is already playing changes its output without a
    // restart.
    ConfigureFMODGroups();
}

AudioMixerGroup* AudioSource::GetOutputAudioMixerGroup() const
{
    return m_OutputAudioMixerGroup;
}

bool AudioSource::PlayScriptFilter()
{
    std::vector<FMOD::DSP*> dsps;
    if (!GetFilterComponents(dsps, true))
        return false;
    // Only the first unit is played; any others act as effects on the wet group.
    FMOD::DSP* dsp = dsps.front();
    void* data = nullptr;
    dsp->getUserData(&data);
    // A unit without user data is a built-in filter, which can change sound but has none of its
    // own to play.
    if (data == nullptr)
    {
        GameObject* go = GetGameObjectPtr();
        WarningStringObject(std::string("Only custom filters can be played. Please add a custom filter or an audioclip "
                                        "to the audiosource (") +
                                (go != nullptr ? go->GetName() : "") + ").",
                            GetInstanceID());
        return false;
    }
    auto* filter = static_cast<AudioCustomFilter*>(data);
    // One unit cannot serve two chains, so a filter already claimed by the listener stays with it.
    if (filter->GetListener() != nullptr)
    {
        WarningStringObject(
            "GameObject has both an AudioSource and an AudioListener attached. While built-in filters like lowpass "
            "are instantiated separately, the custom script DSP filter components may only be used by either the "
            "AudioSource or AudioListener at a time. In this case it was attached to the AudioListener first, so it "
            "remains connected to this.",
            GetInstanceID());
        return false;
    }
    FMOD::System* system = GetAudioManager().GetFMODSystem();
    // Claimed before playback starts, so both assignments must be undone if playDSP fails below.
    filter->SetPlayingSource(this);
    m_PlayingDSP = dsp;
    // The unit may still hang in the wet group's chain from an earlier ApplyFilters, so it is
    // taken out before it is played as a sound.
    CheckSourceCall(m_PlayingDSP->remove(), "m_PlayingDSP->remove()");
    FMOD::Channel* channel = nullptr;
    // The index -1 lets FMOD pick a free channel. The channel starts paused so that mode and
    // frequency are set before anything is heard.
    FMOD_RESULT result = system->playDSP(-1, m_PlayingDSP, true, &channel);
    if (result != FMOD_OK)
    {
        if (result == FMOD_ERR_CHANNEL_ALLOC)
            WarningStringObject("Ran out of virtual channels. Sound will not be played.", GetInstanceID());
        else
            ErrorStringObject(std::string("Sound could not be played. FMOD Error: ") + FMOD_ErrorString(result),
                              GetInstanceID());
        filter->SetPlayingSource(nullptr);
        m_PlayingDSP = nullptr;
        return false;
    }
    CheckSourceCall(channel->setMode(FMOD_LOOP_NORMAL | FMOD_3D | FMOD_SOFTWARE), "fmodChannel->setMode (mode)");
    // The channel runs at the mixer's own output rate, so the filter's samples are played one for
    // one without a change of pitch.
    int rate = 0;
    CheckSourceCall(system->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr),
                    "GetAudioManager().GetFMODSystem()->getSoftwareFormat(&samplerate, NULL, NULL, NULL, NULL, NULL)");
    CheckSourceCall(channel->setFrequency(float(rate)), "fmodChannel->setFrequency(samplerate)");
    // There is no clip behind this channel, hence the empty sound handle.
    m_Channel = SoundChannel::Create(SoundHandle(), true);
    m_Channel->SetFMODChannel(channel);
    m_Channel->m_AudioSource = this;
    return true;
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale)
{
    if (IsAudioDisabled())
        return;
    if (!IsActiveAndEnabled())
    {
        WarningStringObject("Can not play a disabled audio source", GetInstanceID());
        return;
    }
    if (clip == nullptr)
        return;
    CreateFMODGroups();
    ResumeOutputMixer();
    if (clip->GetLoadState() == kUnloaded)
        clip->LoadAudioData();
    // Each one-shot owns a record of its own, so several can overlap. The record is freed when its
    // channel unbinds or when the source is cleaned up.
    void* memory = malloc_internal(sizeof(OneShot), alignof(OneShot), kMemAudio, 0, __FILE__, __LINE__);
    auto* shot = new (memory) OneShot;
    shot->channel = clip->AllocateChannel(true, 0);
    // The record is not in the list yet, so it is simply destroyed and freed again.
    if (!shot->channel.IsValid())
    {
        shot->~OneShot();
        free_alloc_internal(shot, kMemAudio);
        return;
    }
    clip->m_PlayCount.fetch_add(1, std::memory_order_seq_cst);
    SoundChannelInstance& instance = *shot->channel.GetInstance();
    instance.m_IsOneShot = true;
    // The scale is kept apart from the source's volume. SetVolume later rewrites only m_Volume, so
    // the shot keeps its own scale.
    instance.m_OneShotVolume = volumeScale;
    instance.UpdateVolume();
    instance.SetLoop(false);
    instance.m_AudioSource = this;
    ApplyFilters();
    if (m_dryGroup != nullptr)
        instance.setChannelGroup(m_dryGroup);
    FMOD_VECTOR position = ToFMOD(WorldPosition());
    // The shot starts with zero velocity, so there is no Doppler shift until an update has worked
    // out the real one.
    FMOD_VECTOR still{0, 0, 0};
    instance.set3DAttributes(&position, &still);
    // Must come before AssignProps, which reaches channels only through the list.
    m_OneShots.push_back(*shot);
    AssignProps();
    // One-shots are not scheduled, so the source is handed to the manager directly.
    GetAudioManager().AddAudioSource(this);
    m_SourcePaused = false;
    UpdatePauseState();
}

void AudioSource::Stop(bool stopOneShots)
{
    // A schedule belongs to the playback being stopped; left set, the flags would make the next
    // unpause shift delays on a new channel.
    m_HasScheduledStartDelay = false;
    m_HasScheduledEndDelay = false;
    if (m_Channel.IsValid())
    {
        // Stopping may end the instance at once, which unbinds it from here.
        SoundChannel channel = m_Channel;
        channel->Stop();
    }
    m_Channel.Release();
    // A script filter is detached from both the channel and this source, so that it can be claimed
    // again afterwards.
    if (m_PlayingDSP != nullptr)
    {
        CheckSourceCall(m_PlayingDSP->remove(), "m_PlayingDSP->remove()");
        void* data = nullptr;
        CheckSourceCall(m_PlayingDSP->getUserData(&data), "m_PlayingDSP->getUserData((void**)&filter)");
        if (data != nullptr)
            static_cast<AudioCustomFilter*>(data)->SetPlayingSource(nullptr);
        m_PlayingDSP = nullptr;
    }
    if (stopOneShots && !m_OneShots.empty())
    {
        // Each stop may free its record: take the channels out first.
        std::vector<SoundChannel> stopList;
        for (List<OneShot>::iterator it = m_OneShots.begin(); it != m_OneShots.end(); ++it)
        {
            // The shared data identifies the playback, so each one is put on the list, and
            // stopped, just once.
            if (std::find_if(stopList.begin(), stopList.end(), [&](const SoundChannel& c) {
                    return c.GetSharedData() == it->channel.GetSharedData();
                }) == stopList.end())
                stopList.push_back(it->channel);
        }
        for (SoundChannel& channel : stopList)
        {
            // Checked again here because an earlier stop may already have ended this channel.
            if (channel.IsValid())
                channel->Stop();
        }
    }
    // While one-shots still sound, the filters stay attached and the manager keeps updating the
    // source. Only with none left are the units removed and the source taken off the manager.
    if (m_OneShots.empty())
    {
        std::vector<FMOD::DSP*> dsps;
        GetFilterComponents(dsps, false);
        for (FMOD::DSP* dsp : dsps)
            CheckSourceCall(dsp->remove(), "dsp->remove()");
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->RemoveAudioSource(this);
    }
}

bool AudioSource::IsPlaying() const
{
    // Only the main playback counts: a source with nothing but one-shots sounding answers false.
    if (!m_Channel.IsValid())
        return false;
    bool playing = false;
    if (m_Channel->isPlaying(&playing) != FMOD_OK)
        return false;
    return playing;
}

void AudioSource::SetAudioClip(AudioClip* clip)
{
    const int32_t id = clip != nullptr ? clip->GetInstanceID() : 0;
    // Setting the same clip again leaves its playback running. Any other clip, or none, stops
    // everything first, one-shots included, so nothing plays on with the old clip.
    if (id == m_AudioClip.GetInstanceID())
        return;
    Stop(true);
    m_AudioClip = clip;
}

AudioClip* AudioSource::GetAudioClip() const
{
    return m_AudioClip;
}

void AudioSource::AssignProps()
{
    // Sends each stored setting through its setter, so a new channel gets them all and the bounds
    // are applied again. Existing channels are refreshed as well.
    ConfigureFMODGroups();
    SetOutsideConeAngle(m_OutsideConeAngle);
    SetInsideConeAngle(m_InsideConeAngle);
    SetOutsideConeVolume(m_OutsideConeVolume);
    SetDopplerLevel(m_DopplerLevel);
    SetPitch(m_Pitch);
    SetPriority(m_Priority);
    // The minimum goes before the maximum, because SetMaxDistance raises its value to the current
    // minimum.
    SetMinDistance(m_MinDistance);
    SetMaxDistance(m_MaxDistance);
    SetPan(m_Pan);
    SetVolume(m_Volume);
    SetLoop(m_Loop);
    SetMute(m_Mute);
}

// --- Setters ---

void AudioSource::SetVolume(float volume)
{
    volume = std::clamp(volume, 0.0f, 1.0f);
    // The clamp returns NaN unchanged, so testing afterwards still catches it. The old volume then
    // stays.
    if (std::isnan(volume))
        return;
    m_Volume = volume;
    ForEachChannel([&](SoundChannelInstance& instance, bool) {
        instance.m_Volume = volume;
        instance.UpdateVolume();
    });
}

void AudioSource::SetPitch(float pitch)
{
    if (std::isinf(pitch))
    {
        WarningStringObject("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!", GetInstanceID());
        return;
    }
    if (std::isnan(pitch))
    {
        WarningStringObject("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!", GetInstanceID());
        return;
    }
    if (AudioClip* clip = m_AudioClip)
    {
        // Playing backwards needs decoded samples to step through. The pitch is refused only if
        // both the format and the load type are non-zero; the old pitch then stays.
        if (pitch < 0.0f && clip->GetCompressionFormat() != 0 && clip->m_LoadType != 0)
        {
            WarningStringObject("Attempt to set pitch to a negative value in AudioSource::SetPitch ignored! This is "
                                "only supported for AudioClips which are stored in an uncompressed format or will be "
                                "decompressed at load time.",
                                GetInstanceID());
            return;
        }
        // A movie's sound cannot run backwards: -1 becomes 0, which holds it still.
        if (clip->GetMovie() != nullptr)
            pitch = std::clamp(pitch, 0.0f, 3.0f);
    }
    m_Pitch = pitch;
    ForEachChannel([&](SoundChannelInstance& instance, bool) {
        instance.m_Pitch = pitch;
        instance.UpdatePitch();
    });
}

void AudioSource::SetLoop(bool loop)
{
    m_Loop = loop;
    // One-shots are told false whatever the source does, since a looping one would never end and
    // free its record.
    ForEachChannel([&](SoundChannelInstance& instance, bool oneShot) { instance.SetLoop(oneShot ? false : loop); });
}

void AudioSource::SetMute(bool mute)
{
    m_Mute = mute;
    ForEachChannel([&](SoundChannelInstance& instance, bool) { instance.setMute(mute); });
}

void AudioSource::SetPriority(int priority)
{
    // FMOD counts 0 as the most important and 256 as the least.
    m_Priority = std::clamp(priority, 0, 256);
    ForEachChannel([&](SoundChannelInstance& instance, bool) { instance.setPriority(m_Priority); });
}

void AudioSource::SetDopplerLevel(float level)
{
    // NaN keeps the old level, but the channels are still sent the current one. The distance, pan
    // and cone volume setters work the same way.
    if (!std::isnan(level))
        m_DopplerLevel = std::clamp(level, 0.0f, 5.0f);
    ForEachChannel([&](SoundChannelInstance& instance, bool) { instance.set3DDopplerLevel(m_DopplerLevel); });
}

void AudioSource::SetMinDistance(float distance)
{
    if (!std::isnan(distance))
        m_MinDistance = std::max(distance, 0.0f);
    ForEachChannel(
        [&](SoundChannelInstance& instance, bool) { instance.set3DMinMaxDistance(m_MinDistance, m_MaxDistance); });
}

void AudioSource::SetMaxDistance(float distance)
{
    // With a minimum of 10, asking for 4 gives 10. Equal distances are allowed here.
    if (!std::isnan(distance))
        m_MaxDistance = std::max(distance, m_MinDistance);
    ForEachChannel(
        [&](SoundChannelInstance& instance, bool) { instance.set3DMinMaxDistance(m_MinDistance, m_MaxDistance); });
}

void AudioSource::SetPan(float pan)
{
    if (!std::isnan(pan))
        m_Pan = std::clamp(pan, -1.0f, 1.0f);
    ForEachChannel([&](SoundChannelInstance& instance, bool) { instance.setPan(m_Pan); });
}

void AudioSource::SetInsideConeAngle(float angle)
{
    m_InsideConeAngle = angle;
    ForEachChannel([&](SoundChannelInstance& instance, bool) {
        // FMOD takes the three cone settings in a single call, so each of the cone setters sends
        // all of them.
        instance.set3DConeSettings(m_InsideConeAngle, m_OutsideConeAngle, m_OutsideConeVolume);
    });
}

void AudioSource::SetOutsideConeAngle(float angle)
{
    m_OutsideConeAngle = angle;
    ForEachChannel([&](SoundChannelInstance& instance, bool) {
        instance.set3DConeSettings(m_InsideConeAngle, m_OutsideConeAngle, m_OutsideConeVolume);
    });
}

void AudioSource::SetOutsideConeVolume(float volume)
{
    if (!std::isnan(volume))
        m_OutsideConeVolume = std::clamp(volume, 0.0f, 1.0f);
    ForEachChannel([&](SoundChannelInstance& instance, bool) {
        instance.set3DConeSettings(m_InsideConeAngle, m_OutsideConeAngle, m_OutsideConeVolume);
    });
}

// --- Pause and schedule ---

void AudioSource::UpdatePauseState()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return;
    // Covers pauses decided by the manager. The source's own pause is the separate m_SourcePaused
    // flag.
    const bool pause = manager->ShouldSourcePause(m_IgnoreListenerPause);
    // m_PauseDSPTime is 0 while there is no manager pause, so only the first call of a pause
    // records the clock and repeated calls do not move it.
    if (pause && m_PauseDSPTime == 0)
    {
        m_PauseDSPTime = manager->GetRealDSPTime();
    }
    else if (!pause && m_PauseDSPTime != 0)
    {
        const uint64_t now = manager->GetRealDSPTime();
        // A scheduled start or end is a point on the DSP clock, which ran on during the pause.
        // Paused at 48000 and resumed at 96000, it moves 48000 ticks later. If the clock reads
        // earlier than the recorded time, nothing is added, which avoids unsigned wrap-around.
        if (m_HasScheduledStartDelay || m_HasScheduledEndDelay)
            CorrectScheduledTimeAfterUnpause(now > m_PauseDSPTime ? now - m_PauseDSPTime : 0);
        m_PauseDSPTime = 0;
    }
    ForEachChannel([&](SoundChannelInstance& instance, bool) {
        // Either cause is enough to hold the channel, so lifting one does not start a source the
        // other still pauses.
        instance.m_Paused = pause || m_SourcePaused;
        instance.UpdatePauseState();
    });
}

void AudioSource::CorrectScheduledTimeAfterUnpause(uint64_t ticks)
{
    if (!m_Channel.IsValid())
        return;
    auto shift = [&](FMOD_DELAYTYPE type) {
        unsigned high = 0, low = 0;
        CheckSourceCall(m_Channel->getDelay(type, &high, &low), "m_Channel->getDelay(type, &hi, &lo)");
        // The clock comes as two 32-bit halves and is joined before adding, so a carry is not
        // lost: 0 and 0xFFFFFFFF plus one tick become 1 and 0.
        const uint64_t clock = ((uint64_t(high) << 32) | low) + ticks;
        CheckSourceCall(m_Channel->setDelay(type, unsigned(clock >> 32), unsigned(clock & 0xFFFFFFFFu)),
                        "m_Channel->setDelay(type, hi, lo)");
    };
    if (m_HasScheduledStartDelay)
        shift(FMOD_DELAYTYPE_DSPCLOCK_START);
    if (m_HasScheduledEndDelay)
        shift(FMOD_DELAYTYPE_DSPCLOCK_END);
}

void AudioSource::UnbindFromChannelInstance(WeakPtrSharedData* channel)
{
    // Reached when a playback ends. For the main channel the schedule flags go with it, and the
    // manager is told to drop the scheduled start.
    if (channel != nullptr && channel == m_Channel.GetSharedData())
    {
        m_Channel.Release();
        m_HasScheduledStartDelay = false;
        m_HasScheduledEndDelay = false;
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->UnScheduleSource(this);
        return;
    }
    for (List<OneShot>::iterator it = m_OneShots.begin(); it != m_OneShots.end();)
    {
        OneShot& shot = *it;
        // Stepped on before the record is freed, since the link to the next one lies inside it.
        ++it;
        if (shot.channel.GetSharedData() == channel)
        {
            shot.RemoveFromList();
            shot.~OneShot();
            free_alloc_internal(&shot, kMemAudio);
        }
    }
}

// --- Per-frame update ---

Vector3f AudioSource::WorldPosition() const
{
    GameObject* go = GetGameObjectPtr();
    Transform* transform = go != nullptr ? go->QueryComponentTransform() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
}

// A body's own velocity, else the position change over the frame.
Vector3f AudioSource::Velocity(const Vector3f& position) const
{
    GameObject* go = GetGameObjectPtr();
    IPhysics* physics = GetIPhysics();
    if (go != nullptr && physics != nullptr)
    {
        // The exact type is looked up, and its pointer is only passed on to the physics interface
        // and not used here.
        if (const auto* body = reinterpret_cast<const Rigidbody*>(go->QueryComponentExactTypeImplementation(ClassID_Rigidbody)))
            return physics->GetRigidBodyVelocity(*body);
    }
    TimeManager* time = GetTimeManagerPtr();
    // A move of 0.5 units at an inverse delta of 50 per second gives 25 units per second. Without
    // a time manager the velocity is zero.
    const float inverseDelta = time != nullptr ? time->GetInvDeltaTime() : 0.0f;
    return (position - m_LastPosition) * inverseDelta;
}

void AudioSource::Update()
{
    // Mode 0 means undecided and is resolved from the game object on the first update. After that,
    // mode 2 works here and mode 1 in FixedUpdate, so only one of them moves the source.
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObjectPtr());
    if (m_VelocityUpdateMode == 2)
        DoUpdate();
}

void AudioSource::FixedUpdate()
{
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObjectPtr());
    if (m_VelocityUpdateMode == 1)
        DoUpdate();
}

void AudioSource::DoUpdate()
{
    if (!IsActiveAndEnabled())
        return;
    for (List<OneShot>::iterator it = m_OneShots.begin(); it != m_OneShots.end();)
    {
        // The channel is copied and the iterator moved on before the call, so the loop does not
        // depend on the record staying in the list.
        SoundChannel channel = it->channel;
        ++it;
        if (channel.IsValid())
            UpdateParameters(channel);
    }
    if (m_Channel.IsValid())
        UpdateParameters(m_Channel);
}

bool AudioSource::UpdateParameters(const SoundChannel& channel)
{
    if (!channel.IsValid())
        return false;
    SoundChannelInstance& instance = *channel.GetInstance();
    bool playing = false;
    // Only a dead handle stops the update; other errors are passed over.
    if (instance.isPlaying(&playing) == FMOD_ERR_INVALID_HANDLE)
        return false;
    GameObject* go = GetGameObjectPtr();
    Transform* transform = go != nullptr ? go->QueryComponentTransform() : nullptr;
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
    const Vector3f velocity = Velocity(position);
    Vector3f cone = transform != nullptr ? QuaternionToEuler(transform->GetRotation()) : Vector3f(0, 0, 0);
    const float length = Magnitude(cone);
    cone = length > Vector3f::epsilon ? cone / length : Vector3f(0, 0, 0);
    FMOD_VECTOR orientation = ToFMOD(cone);
    instance.set3DConeOrientation(&orientation);
    FMOD_VECTOR p = ToFMOD(position), v = ToFMOD(velocity);
    instance.set3DAttributes(&p, &v);

    AudioManager* manager = GetAudioManagerPtr();
    AudioListener* listener = manager != nullptr ? manager->GetAudioListener() : nullptr;
    // Without a listener there is no distance, so pan level, reverb, spread and cutoff keep the
    // values they had.
    if (listener != nullptr)
    {
        const float distance = Magnitude(position - listener->GetPosition());
        instance.set3DPanLevel(ReadDistanceCurve(m_PanLevelCustomCurve, distance, m_MaxDistance));
        float mix = m_BypassReverbZones ? 0.0f : ReadDistanceCurve(m_ReverbZoneMixCustomCurve, distance, m_MaxDistance);
        FMOD_REVERB_CHANNELPROPERTIES reverb{};
        // The current properties are read first so that writing them back changes only the room
        // level.
        instance.getReverbProperties(&reverb);
        // Room is in hundredths of a decibel. A mix of 1.1 gives +1000, 0.5 gives about -602, and
        // 0 takes the floor of -10000, since its logarithm would be minus infinity.
        if (mix > 1.0f)
            reverb.Room = int(10000.0f * (mix - 1.0f));
        else if (mix > 0.0f)
            reverb.Room = int(2000.0f * std::log10(mix));
        else
            reverb.Room = -10000;
        instance.setReverbProperties(&reverb);
        // The curve's 0 to 1 maps to degrees, so 0.25 spreads over 90. A source without a clip is
        // left alone.
        if (m_AudioClip.GetInstanceID() != 0)
            instance.set3DSpread(ReadDistanceCurve(m_SpreadCustomCurve, distance, m_MaxDistance) * 360.0f);
        auto* lowpass =
            go != nullptr ? static_cast<AudioLowPassFilter*>(go->QueryComponentImplementation(ClassID_AudioLowPassFilter))
                          : nullptr;
        // The cutoff follows distance only when its curve has at least two keys; a single key
        // leaves the filter's own frequency in force.
        if (lowpass != nullptr && lowpass->GetCustomLowpassLevelCurve().GetKeyCount() >= 2)
        {
            AnimationCurve& curve = lowpass->GetCustomLowpassLevelCurve();
            std::pair<float, float> range = curve.GetRange();
            float t = m_MaxDistance > 0.0f ? distance / m_MaxDistance : 0.0f;
            // A curve value of 0 gives 22000 Hz and a value of 1 gives 10 Hz, so higher values
            // muffle more; 0.5 gives 11005 Hz.
            lowpass->SetCutoffFrequency(22000.0f - 21990.0f * curve.Evaluate(std::clamp(t, range.first, range.second)));
            lowpass->Update();
        }
    }
    m_LastPosition = position;
    return true;
}

// --- Life cycle ---

void AudioSource::AwakeFromLoad(AwakeFromLoadMode mode)
{
    if (IsActiveAndEnabled())
    {
        AssignProps();
        // Starting the last position where the object stands keeps the first measured velocity
        // from being the jump from an old position.
        if ((mode & (kDidLoadFromDisk | kInstantiateOrCreateFromCodeAwakeFromLoad | kActivateAwakeFromLoad)) != 0)
            m_LastPosition = WorldPosition();
    }
    Super::AwakeFromLoad(mode);
}

void AudioSource::AddToManager()
{
    // Automatic playback starts as the source is added, but only while the world is playing.
    if (m_PlayOnAwake && IsWorldPlaying())
        Play(0.0);
}

void AudioSource::RemoveFromManager()
{
    Stop(true);
    Cleanup();
}

void AudioSource::Cleanup()
{
    // Playback ends first, since filters and groups are about to be released beneath it.
    Stop(true);
    if (GameObject* go = GetGameObjectPtr())
    {
        for (int i = 0; i < go->GetComponentCount(); ++i)
        {
            Ludra::Component* entry = go->GetComponentPtrAtIndex(i);
            if (entry == nullptr)
                continue;  // already gone while the object is destroyed
            Ludra::Component& component = *entry;
            // Filters are cleaned up before the groups because their units may still hang in the
            // wet group's chain.
            if (component.IsDerivedFrom(ClassID_AudioFilter))
                static_cast<AudioFilter&>(component).Cleanup();
            else
                CleanupScriptFilter(component);
        }
    }
    // The dry group goes first, as it may be a child of the wet one.
    if (m_dryGroup != nullptr)
        CheckSourceCall(m_dryGroup->release(), "m_dryGroup->release()");
    if (m_wetGroup != nullptr)
        CheckSourceCall(m_wetGroup->release(), "m_wetGroup->release()");
    // Null tells CreateFMODGroups to build new groups on the next Play, and keeps ApplyFilters and
    // ConfigureFMODGroups away from the released ones.
    m_dryGroup = nullptr;
    m_wetGroup = nullptr;
}
