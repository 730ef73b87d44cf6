// Description setters for audio mixers, their groups and snapshots, the
// filter components and reverb zones:
//   object <id> AudioMixer: lines that build its constant, in order:
//     set group <parent> <volume value> <pitch value> <name> [mute] [solo] [bypass]
//       (the first group is the master, parent -1; group i has GUID i + 1)
//     set effect <type> <group> [wet <value>] [send <effect>] [bypass]
//       [parameters <value>...]
//     set snapshot <name> <value>...
//     set transition <snapshot> <curve> <value>
//     set exposed <name> <value>
//     set plugin <name> (effect type 1000 + k names the k-th)
//     set sideChains <count>
//     set suspendThreshold <dB>; set enableSuspend 0|1
//     ref output, ref masterGroup <AudioMixerGroup id>; ref snapshots,
//     ref startSnapshot <AudioMixerSnapshot id>
//     The writer refuses a mixer whose constant the runtime would refuse.
//   object <id> AudioMixerGroup: set groupIndex <index of its group>;
//     ref mixer <AudioMixer id>; ref children <AudioMixerGroup id>
//   object <id> AudioMixerSnapshot: ref mixer <AudioMixer id>
//   object <id> AudioSource: ref outputAudioMixerGroup <AudioMixerGroup id>
//   object <id> AudioLowPassFilter / AudioHighPassFilter: set cutoff,
//     resonance <float>
//   object <id> AudioEchoFilter: set delay <ms>; set decayRatio, wetMix,
//     dryMix <float>
//   object <id> AudioDistortionFilter: set level <float>
//   object <id> AudioChorusFilter: set dryMix, wetMix1, wetMix2, wetMix3,
//     delay, rate, depth <float>
//   object <id> AudioReverbFilter: set preset <int>; set dryLevel, room,
//     decayTime <float>
//   object <id> AudioReverbZone: set minDistance, maxDistance <float>;
//     set preset <int>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Audio/mixer/AudioMixerConstantBuilder.h"
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"
#include "tools/assetwriter/AssetWriter/AudioDescription.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/DescriptionLines.h"

namespace mixerdescription
{
using audio::mixer::AudioMixerConstantDescription;

// The lists each described mixer's constant is built from, again after
// every line; by instance identifier, which no later object reuses.
AudioMixerConstantDescription& Staged(const Object& object)
{
    static std::map<int32_t, AudioMixerConstantDescription> staged;
    return staged[object.GetInstanceID()];
}

bool Rebuild(Object& object)
{
    auto& mixer = static_cast<AudioMixer&>(object);
    mixer.SetConstant(BuildAudioMixerConstant(Staged(object), mixer.GetAllocator()));
    return mixer.GetConstant() != nullptr;
}

bool Index(std::istringstream& in, long long low, long long high, uint32_t& out)
{
    std::string word;
    long long value;
    if (!(in >> word) || !ParseDescriptionIntIn(word, low, high, value))
        return false;
    out = uint32_t(value);
    return true;
}

bool Group(Object& object, const std::string& value)
{
    std::istringstream in(value);
    AudioMixerConstantDescription::Group group;
    std::string parent, word;
    long long p;
    if (!(in >> parent) || !ParseDescriptionIntIn(parent, -1, 65535, p) || !Index(in, 0, 1 << 20, group.volumeIndex) ||
        !Index(in, 0, 1 << 20, group.pitchIndex) || !(in >> group.name))
        return false;
    group.parent = int32_t(p);
    while (in >> word)
    {
        if (word == "mute")
            group.mute = true;
        else if (word == "solo")
            group.solo = true;
        else if (word == "bypass")
            group.bypassEffects = true;
        else
            return false;
    }
    auto& groups = Staged(object).groups;
    group.guid.data[0] = uint32_t(groups.size() + 1);
    groups.push_back(group);
    return Rebuild(object);
}

bool Effect(Object& object, const std::string& value)
{
    std::istringstream in(value);
    AudioMixerConstantDescription::Effect effect;
    std::string type, word;
    long long t;
    if (!(in >> type) || !ParseDescriptionIntIn(type, -5, 1 << 20, t) || !Index(in, 0, 65535, effect.group))
        return false;
    effect.type = int32_t(t);
    while (in >> word)
    {
        if (word == "wet" && Index(in, 0, 1 << 20, effect.wetIndex))
            continue;
        if (word == "send" && Index(in, 0, 65535, effect.sendTarget))
            continue;
        if (word == "bypass")
        {
            effect.bypass = true;
            continue;
        }
        if (word != "parameters")
            return false;
        uint32_t index;
        while (Index(in, 0, 1 << 20, index))
            effect.parameters.push_back(index);
        if (!in.eof())
            return false;
    }
    Staged(object).effects.push_back(effect);
    return Rebuild(object);
}

bool Snapshot(Object& object, const std::string& value)
{
    std::istringstream in(value);
    AudioMixerConstantDescription::Snapshot snapshot;
    if (!(in >> snapshot.name))
        return false;
    std::string rest;
    std::getline(in, rest);
    std::istringstream numbers(rest);
    float v;
    while (numbers >> v)
        snapshot.values.push_back(v);
    if (!numbers.eof())
        return false;
    Staged(object).snapshots.push_back(snapshot);
    return Rebuild(object);
}

bool Transition(Object& object, const std::string& value)
{
    std::istringstream in(value);
    uint32_t snapshot, curve, index;
    auto& snapshots = Staged(object).snapshots;
    if (!Index(in, 0, 65535, snapshot) || !Index(in, 0, 5, curve) || !Index(in, 0, 1 << 20, index) ||
        snapshot >= snapshots.size())
        return false;
    snapshots[snapshot].transitions.emplace_back(curve, index);
    return Rebuild(object);
}

bool Exposed(Object& object, const std::string& value)
{
    std::istringstream in(value);
    std::string name;
    uint32_t index;
    if (!(in >> name) || !Index(in, 0, 1 << 20, index))
        return false;
    Staged(object).exposed.emplace_back(name, index);
    return Rebuild(object);
}

bool Plugin(Object& object, const std::string& value)
{
    if (value.empty() || value.size() > 31)
        return false;
    Staged(object).plugins.push_back(value);
    return Rebuild(object);
}

bool SideChains(Object& object, const std::string& value)
{
    long long n;
    if (!ParseDescriptionIntIn(value, 0, 4096, n))
        return false;
    Staged(object).sideChainBuffers = uint32_t(n);
    return Rebuild(object);
}

bool SuspendThreshold(Object& object, const std::string& value)
{
    return ParseDescriptionFloat(value, static_cast<AudioMixer&>(object).m_SuspendThreshold);
}

bool EnableSuspend(Object& object, const std::string& value)
{
    long long on;
    if (!ParseDescriptionIntIn(value, 0, 1, on))
        return false;
    static_cast<AudioMixer&>(object).m_EnableSuspend = on == 1;
    return true;
}

bool CheckMixer(Object& object, std::string& reason)
{
    audio::mixer::AudioMixerConstant* constant = static_cast<AudioMixer&>(object).GetConstant();
    const char* problem = "it has no groups";
    if (constant != nullptr && audio::mixer::CheckAudioMixerConstant(*constant, &problem))
        return true;
    reason = std::string("a mixer the runtime would refuse: ") + problem;
    return false;
}

// A reference field of the object that holds targets of one class.
template <class Owner, class Target, PPtr<Target> Owner::*Member>
bool Reference(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(Target::kClassID))
        return false;
    static_cast<Owner&>(object).*Member = static_cast<Target*>(&target);
    return true;
}

// A list of references: the target joins its end.
template <class Owner, class Target, std::vector<PPtr<Target>> Owner::*Member>
bool Append(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(Target::kClassID))
        return false;
    (static_cast<Owner&>(object).*Member).emplace_back(static_cast<Target*>(&target));
    return true;
}

bool GroupIndex(Object& object, const std::string& value)
{
    long long index;
    if (!ParseDescriptionIntIn(value, 0, 65535, index))
        return false;
    static_cast<AudioMixerGroup&>(object).m_GroupID = LudraGUID(uint32_t(index + 1), 0, 0, 0);
    return true;
}

bool SourceOutput(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(AudioMixerGroup::kClassID))
        return false;
    static_cast<AudioSource&>(object).SetOutputAudioMixerGroup(static_cast<AudioMixerGroup*>(&target));
    return true;
}

// A float field stored as it is; the consistency check bounds it on load.
template <class T, float T::*Member>
bool Float(Object& object, const std::string& value)
{
    return ParseDescriptionFloat(value, static_cast<T&>(object).*Member);
}

template <class T, int T::*Member>
bool Whole(Object& object, const std::string& value)
{
    long long v;
    if (!ParseDescriptionIntIn(value, -1000000, 1000000, v))
        return false;
    static_cast<T&>(object).*Member = int(v);
    return true;
}

bool EchoDelay(Object& object, const std::string& value)
{
    long long v;
    if (!ParseDescriptionIntIn(value, 0, 0xFFFFFFFFll, v))
        return false;
    static_cast<AudioEchoFilter&>(object).SetDelay(uint32_t(v));
    return true;
}
}  // namespace mixerdescription

void RegisterAudioMixerDescriptionSetters()
{
    using namespace mixerdescription;
    SetDescriptionFieldSetter("AudioMixer", "group", &Group);
    SetDescriptionFieldSetter("AudioMixer", "effect", &Effect);
    SetDescriptionFieldSetter("AudioMixer", "snapshot", &Snapshot);
    SetDescriptionFieldSetter("AudioMixer", "transition", &Transition);
    SetDescriptionFieldSetter("AudioMixer", "exposed", &Exposed);
    SetDescriptionFieldSetter("AudioMixer", "plugin", &Plugin);
    SetDescriptionFieldSetter("AudioMixer", "sideChains", &SideChains);
    SetDescriptionFieldSetter("AudioMixer", "suspendThreshold", &SuspendThreshold);
    SetDescriptionFieldSetter("AudioMixer", "enableSuspend", &EnableSuspend);
    SetDescriptionReferenceSetter("AudioMixer", "output",
                                  &Reference<AudioMixer, AudioMixerGroup, &AudioMixer::m_OutputGroup>);
    SetDescriptionReferenceSetter("AudioMixer", "masterGroup",
                                  &Reference<AudioMixer, AudioMixerGroup, &AudioMixer::m_MasterGroup>);
    SetDescriptionReferenceSetter("AudioMixer", "snapshots",
                                  &Append<AudioMixer, AudioMixerSnapshot, &AudioMixer::m_Snapshots>);
    SetDescriptionReferenceSetter("AudioMixer", "startSnapshot",
                                  &Reference<AudioMixer, AudioMixerSnapshot, &AudioMixer::m_StartSnapshot>);
    SetDescriptionObjectCheck("AudioMixer", &CheckMixer);
    SetDescriptionFieldSetter("AudioMixerGroup", "groupIndex", &GroupIndex);
    SetDescriptionReferenceSetter("AudioMixerGroup", "mixer",
                                  &Reference<AudioMixerGroup, AudioMixer, &AudioMixerGroup::m_AudioMixer>);
    SetDescriptionReferenceSetter("AudioMixerGroup", "children",
                                  &Append<AudioMixerGroup, AudioMixerGroup, &AudioMixerGroup::m_Children>);
    SetDescriptionReferenceSetter("AudioMixerSnapshot", "mixer",
                                  &Reference<AudioMixerSnapshot, AudioMixer, &AudioMixerSnapshot::m_AudioMixer>);
    SetDescriptionReferenceSetter("AudioSource", "outputAudioMixerGroup", &SourceOutput);

    SetDescriptionFieldSetter("AudioLowPassFilter", "cutoff",
                              &SetDescriptionFloat<AudioLowPassFilter, &AudioLowPassFilter::SetCutoffFrequency>);
    SetDescriptionFieldSetter("AudioLowPassFilter", "resonance",
                              &SetDescriptionFloat<AudioLowPassFilter, &AudioLowPassFilter::SetLowpassResonanceQ>);
    SetDescriptionFieldSetter("AudioHighPassFilter", "cutoff",
                              &SetDescriptionFloat<AudioHighPassFilter, &AudioHighPassFilter::SetCutoffFrequency>);
    SetDescriptionFieldSetter("AudioHighPassFilter", "resonance",
                              &SetDescriptionFloat<AudioHighPassFilter, &AudioHighPassFilter::SetHighpassResonanceQ>);
    SetDescriptionFieldSetter("AudioEchoFilter", "delay", &EchoDelay);
    SetDescriptionFieldSetter("AudioEchoFilter", "decayRatio",
                              &SetDescriptionFloat<AudioEchoFilter, &AudioEchoFilter::SetDecayRatio>);
    SetDescriptionFieldSetter("AudioEchoFilter", "wetMix", &SetDescriptionFloat<AudioEchoFilter, &AudioEchoFilter::SetWetMix>);
    SetDescriptionFieldSetter("AudioEchoFilter", "dryMix", &SetDescriptionFloat<AudioEchoFilter, &AudioEchoFilter::SetDryMix>);
    SetDescriptionFieldSetter("AudioDistortionFilter", "level",
                              &SetDescriptionFloat<AudioDistortionFilter, &AudioDistortionFilter::SetDistortionLevel>);
    SetDescriptionFieldSetter("AudioChorusFilter", "dryMix", &Float<AudioChorusFilter, &AudioChorusFilter::m_DryMix>);
    SetDescriptionFieldSetter("AudioChorusFilter", "wetMix1", &Float<AudioChorusFilter, &AudioChorusFilter::m_WetMix1>);
    SetDescriptionFieldSetter("AudioChorusFilter", "wetMix2", &Float<AudioChorusFilter, &AudioChorusFilter::m_WetMix2>);
    SetDescriptionFieldSetter("AudioChorusFilter", "wetMix3", &Float<AudioChorusFilter, &AudioChorusFilter::m_WetMix3>);
    SetDescriptionFieldSetter("AudioChorusFilter", "depth", &Float<AudioChorusFilter, &AudioChorusFilter::m_Depth>);
    SetDescriptionFieldSetter("AudioChorusFilter", "delay",
                              &SetDescriptionFloat<AudioChorusFilter, &AudioChorusFilter::SetDelay>);
    SetDescriptionFieldSetter("AudioChorusFilter", "rate", &SetDescriptionFloat<AudioChorusFilter, &AudioChorusFilter::SetRate>);
    SetDescriptionFieldSetter("AudioReverbFilter", "preset",
                              &Whole<AudioReverbFilter, &AudioReverbFilter::m_ReverbPreset>);
    SetDescriptionFieldSetter("AudioReverbFilter", "dryLevel", &Float<AudioReverbFilter, &AudioReverbFilter::m_DryLevel>);
    SetDescriptionFieldSetter("AudioReverbFilter", "room", &Float<AudioReverbFilter, &AudioReverbFilter::m_Room>);
    SetDescriptionFieldSetter("AudioReverbFilter", "decayTime", &Float<AudioReverbFilter, &AudioReverbFilter::m_DecayTime>);
    SetDescriptionFieldSetter("AudioReverbZone", "minDistance", &Float<AudioReverbZone, &AudioReverbZone::m_MinDistance>);
    SetDescriptionFieldSetter("AudioReverbZone", "maxDistance", &Float<AudioReverbZone, &AudioReverbZone::m_MaxDistance>);
    SetDescriptionFieldSetter("AudioReverbZone", "preset", &Whole<AudioReverbZone, &AudioReverbZone::m_ReverbPreset>);
}
