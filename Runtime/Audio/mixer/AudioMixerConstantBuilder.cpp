#include "Runtime/Audio/mixer/AudioMixerConstantBuilder.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Audio/mixer/AudioMixerDSP.h"

namespace audio
{
namespace mixer
{
namespace
{
template <class T>
T* Array(cobrel::memory::Allocator& allocator, size_t count)
{
    return count == 0 ? nullptr : allocator.ConstructArray<T>(count, 16);
}

// Zero-ended names one after another.
char* NameBuffer(cobrel::memory::Allocator& allocator, const std::vector<std::string>& names, uint32_t& size)
{
    std::string joined;
    for (const std::string& name : names)
        joined.append(name.c_str(), std::strlen(name.c_str())).push_back('\0');
    size = uint32_t(joined.size());
    char* buffer = Array<char>(allocator, joined.size());
    if (buffer != nullptr)
        std::memcpy(buffer, joined.data(), joined.size());
    return buffer;
}
}  // namespace

AudioMixerConstant* BuildAudioMixerConstant(const AudioMixerConstantDescription& d,
                                            cobrel::memory::Allocator& allocator)
{
    auto* c = allocator.Construct<AudioMixerConstant>(16);
    if (c == nullptr)
        return nullptr;
    c->groupCount = uint32_t(d.groups.size());
    GroupConstant* groups = Array<GroupConstant>(allocator, d.groups.size());
    LudraGUID* groupGUIDs = Array<LudraGUID>(allocator, d.groups.size());
    std::vector<std::string> groupNames;
    for (size_t i = 0; i < d.groups.size(); ++i)
    {
        const AudioMixerConstantDescription::Group& g = d.groups[i];
        groups[i].parentConstantIndex = g.parent;
        groups[i].volumeIndex = g.volumeIndex;
        groups[i].pitchIndex = g.pitchIndex;
        groups[i].mute = g.mute;
        groups[i].solo = g.solo;
        groups[i].bypassEffects = g.bypassEffects;
        groupGUIDs[i] = g.guid;
        groupNames.push_back(g.name);
    }
    c->groups = groups;
    c->groupGUIDs = groupGUIDs;
    c->groupNameBuffer = NameBuffer(allocator, groupNames, c->groupNameBufferSize);

    c->effectCount = uint32_t(d.effects.size());
    EffectConstant* effects = Array<EffectConstant>(allocator, d.effects.size());
    for (size_t i = 0; i < d.effects.size(); ++i)
    {
        const AudioMixerConstantDescription::Effect& e = d.effects[i];
        effects[i].type = e.type;
        effects[i].groupConstantIndex = e.group;
        effects[i].sendTargetEffectIndex = e.sendTarget;
        effects[i].wetMixLevelIndex = e.wetIndex;
        effects[i].prevEffectIndex = e.previous;
        effects[i].bypass = e.bypass;
        effects[i].numParameters = uint32_t(e.parameters.size());
        uint32_t* parameters = Array<uint32_t>(allocator, e.parameters.size());
        std::copy(e.parameters.begin(), e.parameters.end(), parameters);
        effects[i].parameterIndices = parameters;
    }
    c->effects = effects;
    c->effectGUIDs = Array<LudraGUID>(allocator, d.effects.size());
    c->numSideChainBuffers = d.sideChainBuffers;

    c->snapshotCount = uint32_t(d.snapshots.size());
    SnapshotConstant* snapshots = Array<SnapshotConstant>(allocator, d.snapshots.size());
    std::vector<std::string> snapshotNames;
    for (size_t i = 0; i < d.snapshots.size(); ++i)
    {
        const AudioMixerConstantDescription::Snapshot& s = d.snapshots[i];
        snapshots[i].nameHash = NameHash(s.name.c_str());
        snapshots[i].numValues = uint32_t(s.values.size());
        float* values = Array<float>(allocator, s.values.size());
        std::copy(s.values.begin(), s.values.end(), values);
        snapshots[i].values = values;
        snapshots[i].numTransitions = uint32_t(s.transitions.size());
        uint32_t* types = Array<uint32_t>(allocator, s.transitions.size());
        uint32_t* indices = Array<uint32_t>(allocator, s.transitions.size());
        for (size_t k = 0; k < s.transitions.size(); ++k)
        {
            types[k] = s.transitions[k].first;
            indices[k] = s.transitions[k].second;
        }
        snapshots[i].transitionTypes = types;
        snapshots[i].transitionIndices = indices;
        snapshotNames.push_back(s.name);
    }
    c->snapshots = snapshots;
    c->snapshotGUIDs = Array<LudraGUID>(allocator, d.snapshots.size());
    c->snapshotNameBuffer = NameBuffer(allocator, snapshotNames, c->snapshotNameBufferSize);
    c->pluginEffectNameBuffer = NameBuffer(allocator, d.plugins, c->pluginEffectNameBufferSize);

    c->exposedParameterCount = uint32_t(d.exposed.size());
    uint32_t* names = Array<uint32_t>(allocator, d.exposed.size());
    uint32_t* indices = Array<uint32_t>(allocator, d.exposed.size());
    for (size_t i = 0; i < d.exposed.size(); ++i)
    {
        names[i] = NameHash(d.exposed[i].first.c_str());
        indices[i] = d.exposed[i].second;
    }
    c->exposedParameterNames = names;
    c->exposedParameterIndices = indices;
    return c;
}
}  // namespace mixer
}  // namespace audio
