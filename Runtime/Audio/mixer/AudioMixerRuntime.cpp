/*
 * Turns an AudioMixerConstant into a live FMOD graph and drives it: channel groups nested as in
 * the constant, effect units with wet and dry paths, and one block of memory for the running
 * state. Creation checks the constant first, because the later code indexes with its numbers
 * unchecked. From then on each update blends the start values towards the target snapshot, lays
 * exposed overrides on top, and sends the units just the values that changed. Setters write into
 * the shared memory and clear its settled flag; their effect is heard at the next update. A new
 * mixer hangs under a muted group, so it stays silent until AssignOutputGroup moves it to a real
 * parent, and destruction releases the units before the memory they run on.
 */
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <source_location>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Utilities/LogAssert.h"

namespace audio
{
namespace mixer
{
namespace
{
// Marks an optional index as absent: an effect with no wet level of its own, or a send with no
// target.
constexpr uint32_t kNone = ~0u;
constexpr const char* kRuntimeFile = "Runtime/Audio/mixer/AudioMixerRuntime.cpp";
// Minus infinity stands for "no value". In exposedValues it means that no override is set; in
// previousValues it differs from any finite value, so the first comparison reports a change.
const float kUnset = -std::numeric_limits<float>::infinity();

// Logs a failed FMOD call and hands back whether it succeeded, so a caller can go on or give up.
// The default argument is evaluated where Check is called, so the logged line is the caller's and
// not one in here.
bool Check(FMOD_RESULT result, std::source_location where = std::source_location::current())
{
    if (result == FMOD_OK)
        return true;
    printf_console("FMOD error in %s line %d: code=%s (%d)\n", kRuntimeFile, int(where.line()),
                   FMOD_ErrorString(result), int(result));
    return false;
}

// Gives zeroed memory and runs no constructors, so a fresh record starts with null pointers, zero
// levels and clear flags, which the creation code relies on. A count of zero gives null. The
// alignment is at least 16 bytes even for plain floats.
template <class T>
T* Allocate(cobrel::memory::Allocator& allocator, size_t count)
{
    if (count == 0)
        return nullptr;
    void* memory = allocator.Allocate(sizeof(T) * count, alignof(T) < 16 ? 16 : alignof(T));
    if (memory != nullptr)
        std::memset(memory, 0, sizeof(T) * count);
    return static_cast<T*>(memory);
}

// Takes null, since an array made for zero elements is null.
void Release(cobrel::memory::Allocator& allocator, void* memory)
{
    if (memory != nullptr)
        allocator.Deallocate(memory);
}

bool ValueIndex(uint32_t index, uint32_t p)
{
    return index < p;
}

bool OptionalIndex(uint32_t index, uint32_t limit)
{
    return index == kNone || index < limit;
}

// The next zero-ended name of a buffer, never past its end.
const char* NextName(const AudioMixerConstant& constant, uint32_t& at, char* out, size_t capacity)
{
    size_t n = 0;
    const char* buffer = constant.groupNameBuffer.IsNull() ? nullptr : constant.groupNameBuffer.Get();
    while (buffer != nullptr && at < constant.groupNameBufferSize && buffer[at] != '\0')
    {
        // One place is kept for the closing zero. A name too long for the output is cut, but the
        // position still moves over all of it, so the next call starts at the next name: 300
        // characters into 256 bytes give 255, and the position moves on by 301.
        if (n + 1 < capacity)
            out[n++] = buffer[at];
        ++at;
    }
    if (at < constant.groupNameBufferSize)
        ++at;  // the zero
    out[n] = '\0';
    return out;
}

// The four kinds made from the mixer's own definitions: -5 is Duck Volume, -4 Receive, -3 Send and
// -2 the embedded fader. Type -1 is not among them; it is made as an FMOD unit.
bool IsOwnKind(int32_t type)
{
    return type >= -5 && type <= -2;
}

// FMOD units and plug-ins (types from 0 up) are bypassed when their wet level is zero, or when
// their group or the effect itself asks for it. A send is bypassed on a zero level alone and
// ignores the two bypass fields. The other negative types are never bypassed by this rule.
bool WantsBypass(const AudioMixerConstant& constant, const EffectRecord& record, const EffectConstant& effect)
{
    const float wet = record.wetLevel.load(std::memory_order_relaxed);
    const bool wanted = wet == 0.0f || constant.groups[effect.groupConstantIndex].bypassEffects || effect.bypass;
    return (wanted && effect.type >= 0) || (wet == 0.0f && effect.type == -3);
}

void ApplyBypass(const AudioMixerConstant& constant, EffectRecord& record, const EffectConstant& effect)
{
    if (record.dsp == nullptr)
        return;
    const bool bypass = WantsBypass(constant, record, effect);
    bool current = false;
    // The unit is asked for its present state first, so an unchanged bypass costs no set call.
    if (Check(record.dsp->getBypass(&current)) && current != bypass)
        Check(record.dsp->setBypass(bypass));
}

// Sets up the meters of an embedded fader for the given sample rate, which must be above zero
// because it divides. The hold decay is about 10^(-0.5 / rate), so that applying it rate times
// leaves about 0.316 of a level. The hold length is two seconds in samples, 96000 at 48 kHz.
void InitAttenuation(FaderState& state, float rate)
{
    state.meanSquareCoefficient = AudioMeasurement_GetTimeConstant(0.99f, 0.3f * rate);
    state.peakRelease = 1.0f - AudioMeasurement_GetTimeConstant(0.9f, 1.7f * rate);
    state.holdDecay = FastExp2(3.322996f * (-0.5f / rate));
    state.holdLength = int32_t(2.0f * rate);
    state.flags.fetch_or(FaderState::kApplyGain);
}
}  // namespace

// Stops at the first broken rule and points problem at a fixed text; on success problem is left
// untouched. The order matters: counts and pointers are tested before the entries behind them are
// read.
bool CheckAudioMixerConstant(const AudioMixerConstant& c, const char** problem)
{
    auto fail = [&](const char* text) {
        *problem = text;
        return false;
    };
    if (c.groupCount == 0 || c.groups.IsNull() || c.groupGUIDs.IsNull())
        return fail("it has no groups");
    if (c.snapshotCount == 0 || c.snapshots.IsNull())
        return fail("it has no snapshots");
    // The first snapshot sets the number of values for the whole mixer. The value arrays have this
    // length, and a blend walks the start values and the target in step, so the other snapshots
    // must match it.
    const uint32_t p = c.snapshots[0].numValues;
    const uint32_t g = c.groupCount, e = c.effectCount;
    for (uint32_t s = 0; s < c.snapshotCount; ++s)
    {
        const SnapshotConstant& snapshot = c.snapshots[s];
        if (snapshot.numValues != p || (p > 0 && snapshot.values.IsNull()))
            return fail("a snapshot holds another number of values than the first");
        for (uint32_t k = 0; k < snapshot.numTransitions; ++k)
        {
            if (snapshot.transitionIndices.IsNull() || snapshot.transitionTypes.IsNull() ||
                !ValueIndex(snapshot.transitionIndices[k], p))
                return fail("a transition names a value past the snapshots' values");
        }
    }
    // Group 0 is the master, the root of the tree. A negative parent index means that it has none.
    if (c.groups[0].parentConstantIndex >= 0)
        return fail("its master group has a parent");
    // Every parent is checked before any chain is walked: a chain reaches
    // later groups, whose parents it follows.
    for (uint32_t i = 0; i < g; ++i)
    {
        const GroupConstant& group = c.groups[i];
        if (i > 0 && (group.parentConstantIndex < 0 || uint32_t(group.parentConstantIndex) >= g))
            return fail("a group's parent is not one of its groups");
        if (!ValueIndex(group.volumeIndex, p) || !ValueIndex(group.pitchIndex, p))
            return fail("a group names a value past the snapshots' values");
    }
    // Every chain of parents reaches the master. A group is marked once its
    // chain is known to, so each group is walked through once.
    std::vector<uint8_t> reaches(g, 0);
    reaches[0] = 1;
    for (uint32_t i = 1; i < g; ++i)
    {
        uint32_t at = i, steps = 0;
        // At most g moves are made, so a loop cannot hang the walk. With three groups where 1 and
        // 2 are each other's parent, the walk from 1 goes to 2, 1 and 2, then stops on an unmarked
        // group, and the constant is refused.
        while (reaches[at] == 0 && steps++ < g)
            at = uint32_t(c.groups[at].parentConstantIndex);
        if (reaches[at] == 0)
            return fail("its groups' parents form a loop");
        // The same chain is walked again to mark it, ending at the first group already marked. If
        // 1 hangs under 3 and 3 under the master, the walk from 1 marks both, and the later turn
        // for 3 ends at once.
        for (at = i; reaches[at] == 0; at = uint32_t(c.groups[at].parentConstantIndex))
            reaches[at] = 1;
    }
    if (e > 0 && (c.effects.IsNull() || c.effectGUIDs.IsNull()))
        return fail("its effects are missing");
    for (uint32_t i = 0; i < e; ++i)
    {
        const EffectConstant& effect = c.effects[i];
        if (effect.groupConstantIndex >= g)
            return fail("an effect belongs to no group");
        if (!OptionalIndex(effect.wetMixLevelIndex, p))
            return fail("an effect's wet level is past the snapshots' values");
        if (!OptionalIndex(effect.sendTargetEffectIndex, e) || !OptionalIndex(effect.prevEffectIndex, e))
            return fail("an effect names an effect the mixer does not have");
        for (uint32_t k = 0; k < effect.numParameters; ++k)
        {
            if (effect.parameterIndices.IsNull() || !ValueIndex(effect.parameterIndices[k], p))
                return fail("an effect parameter is past the snapshots' values");
        }
    }
    for (uint32_t i = 0; i < c.exposedParameterCount; ++i)
    {
        if (c.exposedParameterIndices.IsNull() || c.exposedParameterNames.IsNull() ||
            !ValueIndex(c.exposedParameterIndices[i], p))
            return fail("an exposed parameter is past the snapshots' values");
    }
    return true;
}

float InterpolateValue(float a, float b, float t, uint32_t curve)
{
    // Equal ends return without arithmetic, so a value that is the same in both snapshots stays
    // exact whatever the curve.
    if (a == b)
        return b;
    switch (curve)
    {
        case 0:
            return a + t * (b - a);
        case 1:
        {
            // A smooth start and end: a quarter of the way in time gives 3 × 0.0625 − 2 × 0.015625
            // = 0.156 of the way in value. At the same point the squared curve below gives 0.0625
            // and the square root curve 0.5.
            const float u = std::max(t, 0.0f);
            return a + (3.0f * u * u - 2.0f * u * u * u) * (b - a);
        }
        case 2:
            return a + t * t * (b - a);
        case 3:
            return a + std::sqrt(std::max(t, 0.0f)) * (b - a);
        case 4:
            // Jumps to the target as soon as the progress has left zero. The next case is its
            // opposite and holds the start value until the progress reaches 1.
            return t > 1e-9f ? b : a;
        case 5:
            return t < 1.0f ? a : b;
        default:
            return 0.0f;
    }
}

// Plug-in types count from 1000 and select a name by its position in a buffer of zero-ended names.
// A type below 1000, or one past the last name, gives an empty text. The result is the caller's
// own buffer.
const char* PluginEffectName(const AudioMixerConstant& c, uint32_t type, char* out, size_t capacity)
{
    out[0] = '\0';
    if (type < 1000 || c.pluginEffectNameBuffer.IsNull())
        return out;
    const char* buffer = c.pluginEffectNameBuffer.Get();
    uint32_t at = 0;
    // Each zero passed is one name skipped. For type 1002 and the names A, B and C, k starts at 2,
    // the zeros at 1 and 3 are counted, and the position stops at 4, where C begins.
    for (uint32_t k = type - 1000; k > 0 && at < c.pluginEffectNameBufferSize; ++at)
    {
        if (buffer[at] == '\0')
            --k;
    }
    size_t n = 0;
    while (at < c.pluginEffectNameBufferSize && buffer[at] != '\0')
    {
        if (n + 1 < capacity)
            out[n++] = buffer[at];
        ++at;
    }
    out[n] = '\0';
    return out;
}

// Goes from type number to name and from name to a registered definition, so the numbers in the
// constant do not depend on the order in which plug-ins were registered. Null means that the type
// has no name or that no definition bears it.
AudioEffectInternalDefinition* FindAudioEffectDefinition(const AudioMixerConstant& c, uint32_t type)
{
    char name[64];
    if (PluginEffectName(c, type, name, sizeof name)[0] == '\0')
        return nullptr;
    int count = 0;
    AudioEffectInternalDefinition** definitions = GetAudioEffectDefinitions(&count);
    for (int i = 0; i < count; ++i)
    {
        if (std::strcmp(definitions[i]->GetName(), name) == 0)
            return definitions[i];
    }
    return nullptr;
}

// --- Lookups ---

int GetSnapshotIndex(const AudioMixerConstant& c, const char* name)
{
    // Names are compared by their CRC-32 alone, as the constant stores no text for them; the first
    // match wins, and -1 means none.
    const uint32_t hash = NameHash(name);
    for (uint32_t i = 0; i < c.snapshotCount && !c.snapshots.IsNull(); ++i)
    {
        if (c.snapshots[i].nameHash == hash)
            return int(i);
    }
    return -1;
}

int GetExposedPropertyIndex(const AudioMixerConstant& c, const char* name)
{
    const uint32_t hash = NameHash(name);
    for (uint32_t i = 0; i < c.exposedParameterCount && !c.exposedParameterNames.IsNull(); ++i)
    {
        if (c.exposedParameterNames[i] == hash)
            return int(i);
    }
    return -1;
}

// Overrides whatever the snapshots give for this value until it is cleared. The index is used
// unchecked and should come from GetExposedPropertyIndex after a test for -1. Clearing settled is
// what makes a mixer at rest compute its values again.
void SetExposedProperty(const AudioMixerMemory& memory, int index, float value)
{
    memory.exposedValues[index] = value;
    memory.settled = false;
}

// Hands the value back to the snapshots. It takes the blended value at the next update, with no
// fade from the override.
void ClearExposedProperty(const AudioMixerMemory& memory, int index)
{
    memory.exposedValues[index] = kUnset;
    memory.settled = false;
}

void ClearExposedParameterValues(const AudioMixerConstant& c, const AudioMixerMemory& memory)
{
    for (uint32_t i = 0; i < c.exposedParameterCount; ++i)
        memory.exposedValues[i] = kUnset;
    memory.settled = false;
}

int FindGroupIndex(const AudioMixerConstant& c, const LudraGUID& guid)
{
    for (uint32_t i = 0; i < c.groupCount && !c.groupGUIDs.IsNull(); ++i)
    {
        if (std::memcmp(&c.groupGUIDs[i], &guid, sizeof guid) == 0)
            return int(i);
    }
    return -1;
}

// Gives the FMOD group that a sound should play into. For a muted group this is the shared mute
// group, so the sound runs there in silence and bypasses the group's effects. Null means that the
// mixer has no such group.
FMOD::ChannelGroup* FindChannelGroup(const AudioMixerConstant& c, const AudioMixerMemory& memory,
                                     const LudraGUID& guid)
{
    const int index = FindGroupIndex(c, guid);
    if (index < 0)
        return nullptr;
    return memory.muteFlags[index] != 0 ? memory.muteGroup : memory.channelGroups[index];
}

void AssignOutputGroup(const AudioMixerConstant&, const AudioMixerMemory& memory, FMOD::ChannelGroup* parent)
{
    // Moves the master group out of the mute group it was put under at creation, which makes the
    // mixer audible.
    if (parent != nullptr && memory.channelGroups[0] != nullptr)
        Check(parent->addGroup(memory.channelGroups[0]));
}

// Records the mute for FindChannelGroup and tells the effects of this one group about it. Child
// groups are not visited, so the caller must pass each group with its final state.
void SetResultingMuteState(const AudioMixerConstant& c, const AudioMixerMemory& memory, int group, bool muted)
{
    memory.muteFlags[group] = muted ? 1 : 0;
    for (uint32_t i = 0; i < c.effectCount; ++i)
    {
        const EffectConstant& effect = c.effects[i];
        // The mixer's own kinds are left out because the user data is read as a plug-in state
        // below. A unit with no user data is passed over.
        if (effect.groupConstantIndex != uint32_t(group) || effect.type < 0 || memory.effects[i].dsp == nullptr)
            continue;
        void* data = nullptr;
        if (!Check(memory.effects[i].dsp->getUserData(&data)) || data == nullptr)
            continue;
        auto* state = static_cast<LudraAudioEffectState*>(data);
        // Single bits are set and cleared atomically, so the other flags of the state survive.
        if (muted)
            state->flags.fetch_or(kLudraAudioEffectStateFlags_IsMuted);
        else
            state->flags.fetch_and(~uint32_t(kLudraAudioEffectStateFlags_IsMuted));
    }
}

// Needed after a bypass field of the constant has changed: the per-frame update looks at an
// effect's bypass only when its wet level has changed.
void UpdateBypass(const AudioMixerConstant& c, AudioMixerMemory& memory)
{
    for (uint32_t i = 0; i < c.effectCount; ++i)
        ApplyBypass(c, memory.effects[i], c.effects[i]);
}

// Switches the whole mixer on or off at the head unit of the master group. FMOD does not process
// an inactive unit or what feeds it, so a suspended mixer costs almost nothing.
void SetSuspended(AudioMixerMemory& memory, bool suspend)
{
    FMOD::DSP* head = nullptr;
    if (memory.channelGroups[0] == nullptr || !Check(memory.channelGroups[0]->getDSPHead(&head)) || head == nullptr)
        return;
    bool active = false;
    Check(head->getActive(&active));
    if (active && !suspend)
    {
        FMOD::System* system = nullptr;
        int rate = 0;
        if (Check(head->getSystemObject(&system)) && system != nullptr)
            Check(system->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr));
        // WakeOrSuspend suspends only at a countdown of exactly 0. Loading it with the sample
        // rate, 48000 at 48 kHz, on each call while channels play keeps that moment away.
        memory.groupFaderStates[0].suspendCountdown.store(rate, std::memory_order_relaxed);
    }
    Check(head->setActive(!suspend));
}

// Looks at the group's own channels first and then goes down into its child groups, ending at the
// first channel found playing. Failed queries count as "not playing" and are not logged.
bool IsAnyChannelPlaying(FMOD::ChannelGroup* group)
{
    if (group == nullptr)
        return false;
    int channels = 0;
    if (group->getNumChannels(&channels) == FMOD_OK)
    {
        for (int i = 0; i < channels; ++i)
        {
            FMOD::Channel* channel = nullptr;
            bool playing = false;
            if (group->getChannel(i, &channel) == FMOD_OK && channel != nullptr &&
                channel->isPlaying(&playing) == FMOD_OK && playing)
                return true;
        }
    }
    int groups = 0;
    if (group->getNumGroups(&groups) != FMOD_OK)
        return false;
    for (int i = 0; i < groups; ++i)
    {
        FMOD::ChannelGroup* child = nullptr;
        if (group->getGroup(i, &child) == FMOD_OK && IsAnyChannelPlaying(child))
            return true;
    }
    return false;
}

void TransitionToSnapshot(AudioMixerMemory& memory, int index, float duration)
{
    // A new target starts from the values as they are now, so changing course halfway through a
    // blend makes no jump. Naming the present target again keeps the progress and changes only the
    // pace: halfway through a 2 second blend, a call with 4 seconds makes the remaining half last
    // 2.
    if (index != memory.targetSnapshot)
    {
        std::memcpy(memory.startValues, memory.currentValues, sizeof(float) * memory.parameterCount);
        memory.progress = 0.0f;
        memory.targetSnapshot = index;
    }
    memory.duration = duration;
    memory.settled = false;
}

// --- Creation ---

AudioMixerMemory* CreateAudioMixerMemory(const AudioMixerConstant& c, FMOD::System* system,
                                         cobrel::memory::Allocator& allocator, int startSnapshot, bool enableSuspend,
                                         const char* mixerName)
{
    // Builds in a fixed order: groups, side-chain buffers, effect units, group faders, dry paths,
    // values, then a first update. Each step uses what the earlier ones made. The memory keeps a
    // pointer to the constant, so the constant must outlive it.
    if (system == nullptr || c.snapshotCount == 0)
        return nullptr;
    const char* problem = nullptr;
    if (!CheckAudioMixerConstant(c, &problem))
    {
        ErrorString(std::string("The audio mixer ") + (mixerName != nullptr ? mixerName : "") +
                    " cannot play: " + problem + ".");
        return nullptr;
    }
    const uint32_t g = c.groupCount, e = c.effectCount;
    // A snapshot number out of range is pulled in: of three snapshots, -1 starts the first and 7
    // the last.
    const int start = startSnapshot < 0 ? 0 : std::min(startSnapshot, int(c.snapshotCount) - 1);
    const uint32_t p = c.snapshots[0].numValues;

    AudioMixerMemory* memory = Allocate<AudioMixerMemory>(allocator, 1);
    if (memory == nullptr)
        return nullptr;
    AudioMixerMemory& m = *memory;
    m.constant = &c;
    m.parameterCount = p;
    m.channelGroups = Allocate<FMOD::ChannelGroup*>(allocator, g);
    m.groupFaderUnits = Allocate<FMOD::DSP*>(allocator, g);
    m.attenuationStates = Allocate<FaderState>(allocator, g);
    m.groupFaderStates = Allocate<FaderState>(allocator, g);
    m.effects = Allocate<EffectRecord>(allocator, e);
    m.muteFlags = Allocate<uint8_t>(allocator, g);

    // A group muted for good. It receives the sounds of muted groups and is the master's first
    // parent.
    Check(system->createChannelGroup("MuteGroup", &m.muteGroup));
    if (m.muteGroup != nullptr)
        Check(m.muteGroup->setMute(true));

    int rate = 0, outputChannels = 0;
    Check(system->getSoftwareFormat(&rate, nullptr, &outputChannels, nullptr, nullptr, nullptr));
    // These stand in when FMOD gives no format. The rate must not be zero, since the meter
    // settings divide by it.
    if (rate <= 0)
        rate = 48000;
    if (outputChannels <= 0)
        outputChannels = 8;
    unsigned int bufferLength = 0;
    int buffers = 0;
    Check(system->getDSPBufferSize(&bufferLength, &buffers));

    uint32_t nameAt = 0;
    for (uint32_t i = 0; i < g; ++i)
    {
        // Each group starts with its own fader applying the volume. An embedded fader among its
        // effects takes this over below.
        m.groupFaderStates[i].flags = FaderState::kApplyGain;
        char name[256];
        // The names lie in group order, so one must be taken for each group, even if creating that
        // group then fails.
        NextName(c, nameAt, name, sizeof name);
        Check(system->createChannelGroup(name, &m.channelGroups[i]));
    }
    if (m.muteGroup != nullptr && m.channelGroups[0] != nullptr)
        Check(m.muteGroup->addGroup(m.channelGroups[0]));
    // This is a loop of its own because a parent may have a higher index than its child; all
    // groups must exist before they are joined.
    for (uint32_t i = 1; i < g; ++i)
    {
        FMOD::ChannelGroup* parent = m.channelGroups[c.groups[i].parentConstantIndex];
        if (parent != nullptr && m.channelGroups[i] != nullptr)
            Check(parent->addGroup(m.channelGroups[i]));
    }

    // At most one side-chain buffer per effect.
    const size_t bufferSamples = size_t(bufferLength) * size_t(outputChannels);
    // The buffers come from one block, each holding a full DSP block for all output channels: 1024
    // samples and 8 channels make 8192 floats. Effects that ask after the last buffer is gone keep
    // a null pointer.
    m.sideChainBuffers = std::min(c.numSideChainBuffers, e);
    m.sideChainPool = Allocate<float>(allocator, size_t(m.sideChainBuffers) * bufferSamples);
    uint32_t handedOut = 0;
    auto takeBuffer = [&](EffectRecord& record) {
        if (handedOut < m.sideChainBuffers && m.sideChainPool != nullptr)
            record.sideChainBuffer = m.sideChainPool + size_t(handedOut++) * bufferSamples;
    };
    // Buffers are handed out before any unit is made, because a send may come earlier in the list
    // than its target and needs the target's buffer when it is created.
    for (uint32_t i = 0; i < e; ++i)
    {
        const int32_t type = c.effects[i].type;
        if (type == -5 || type == -4)
            takeBuffer(m.effects[i]);
        else if (type == 0 || type >= 1000)
        {
            AudioEffectInternalDefinition* definition = FindAudioEffectDefinition(c, uint32_t(type));
            if (definition != nullptr && definition->IsSideChainTarget())
                takeBuffer(m.effects[i]);
        }
    }

    for (uint32_t i = 0; i < e; ++i)
    {
        const EffectConstant& effect = c.effects[i];
        EffectRecord& record = m.effects[i];
        FMOD::ChannelGroup* group = m.channelGroups[effect.groupConstantIndex];
        int fmodType = 1;
        if (IsOwnKind(effect.type))
        {
            if (effect.type == -3)
            {
                const uint32_t target = effect.sendTargetEffectIndex;
                if (target == kNone || m.effects[target].sideChainBuffer == nullptr)
                    continue;  // a send to nothing has no unit
                // The send shares its target's buffer, which is how the sound gets from one group
                // to another. The pool owns the memory, so neither record frees it.
                record.sideChainBuffer = m.effects[target].sideChainBuffer;
            }
            const MixerEffectKind kind = effect.type == -5   ? kDuckVolume
                                         : effect.type == -4 ? kReceive
                                         : effect.type == -3 ? kSend
                                                             : kEmbeddedFader;
            AudioEffectInternalDefinition definition(&GetMixerEffectDefinition(kind), false);
            if (kind == kEmbeddedFader)
            {
                FaderState& attenuation = m.attenuationStates[effect.groupConstantIndex];
                InitAttenuation(attenuation, float(rate));
                // The embedded fader now applies the volume at its own place in the effect chain.
                // Without clearing this bit the group's own fader would apply it a second time.
                // With the bit gone, the loop over the groups below makes no fader unit for this
                // group.
                m.groupFaderStates[effect.groupConstantIndex].flags.fetch_and(~uint32_t(FaderState::kApplyGain));
                record.dsp = definition.CreateDSP(system, &attenuation, nullptr);
            }
            else
            {
                // The unit is given the address of its record and later reads the wet level from
                // there. The effects array must therefore neither move nor be freed while the unit
                // lives.
                record.dsp = definition.CreateDSP(system, &record, record.sideChainBuffer);
            }
            if (record.dsp != nullptr)
            {
                // Kept out of the signal until levels and connections are set; the bypass is
                // lifted near the end of creation.
                Check(record.dsp->setBypass(true));
                if (group != nullptr)
                    Check(group->addDSP(record.dsp, nullptr));
            }
        }
        else if (effect.type == -1 || (effect.type >= 1 && effect.type <= 999))
        {
            fmodType = effect.type == -1 ? 1 : effect.type;
            if (!Check(system->createDSPByType(FMOD_DSP_TYPE(fmodType), &record.dsp)))
            {
                // Resets the pointer after a failure, since later code takes a pointer that is not
                // null for a working unit.
                record.dsp = nullptr;
                ErrorString("Could not initialise internal audio effect");
            }
            else if (group != nullptr)
                Check(group->addDSP(record.dsp, nullptr));
        }
        else
        {
            fmodType = 0;
            AudioEffectInternalDefinition* definition = FindAudioEffectDefinition(c, uint32_t(effect.type));
            char name[64];
            // The text may lie in the local name buffer, which therefore has to live as long as
            // this pointer.
            const char* shown = definition != nullptr ? definition->GetName()
                                                      : PluginEffectName(c, uint32_t(effect.type), name, sizeof name);
            if (definition != nullptr)
                record.dsp = definition->CreateDSP(system, nullptr, record.sideChainBuffer);
            if (record.dsp == nullptr)
            {
                ErrorString(std::string("Audio effect ") + shown +
                            " could not be found. Check that the project contains the correct native audio plugin "
                            "libraries and that the importer settings are set up correctly.");
                // A loaded plug-in whose unit failed goes on to the
                // instantiation failure below; a missing one stops here.
                if (definition == nullptr)
                    continue;
            }
            else if (group != nullptr)
                Check(group->addDSP(record.dsp, nullptr));
        }
        if (record.dsp == nullptr)
            ErrorString("AudioMixer: Instantiation of DSP effect of type " + std::to_string(fmodType) +
                        " failed. The target platform does not seem to support it.\n");
    }

    // Runs after the effects, since they decide which groups still need a fader of their own.
    for (uint32_t i = 0; i < g; ++i)
    {
        FaderState& state = m.groupFaderStates[i];
        if ((state.flags.load() & (FaderState::kApplyGain | FaderState::kMeter)) == 0)
            continue;
        AudioEffectInternalDefinition definition(&GetMixerEffectDefinition(kVUFader), false);
        m.groupFaderUnits[i] = definition.CreateDSP(system, &state, nullptr);
        if (m.groupFaderUnits[i] != nullptr)
        {
            Check(m.groupFaderUnits[i]->setBypass(true));
            if (m.channelGroups[i] != nullptr)
                Check(m.channelGroups[i]->addDSP(m.groupFaderUnits[i], nullptr));
        }
    }

    for (uint32_t i = 0; i < e; ++i)
    {
        EffectRecord& record = m.effects[i];
        const EffectConstant& effect = c.effects[i];
        record.wetConnection = record.dryConnection = nullptr;
        // A missing unit counts as fully dry. The level is only a start value; the first update
        // replaces it where the effect has a wet level among the snapshot values.
        record.wetLevel = record.dsp != nullptr ? 1.0f : 0.0f;
        if (record.dsp == nullptr || effect.wetMixLevelIndex == kNone || effect.type == -5 || effect.type == -4 ||
            effect.type == -3)
            continue;
        // Joins the unit's input straight to its output, beside the path through the unit. The mix
        // of the two connections then sets wet against dry. This has to wait until the units are
        // in their chains, because the neighbours are read from the finished graph.
        FMOD::DSP *input = nullptr, *output = nullptr;
        if (!Check(record.dsp->getInput(0, &input, nullptr)) ||
            !Check(record.dsp->getOutput(0, &output, &record.wetConnection)) || input == nullptr || output == nullptr)
            continue;
        Check(output->addInput(input, &record.dryConnection));
    }

    m.startValues = Allocate<float>(allocator, p);
    m.currentValues = Allocate<float>(allocator, p);
    m.previousValues = Allocate<float>(allocator, p);
    m.changed = Allocate<uint8_t>(allocator, p);
    m.exposedValues = Allocate<float>(allocator, c.exposedParameterCount);
    // Zeros would not do here: a volume of 0 dB would equal the previous value, never count as
    // changed, and leave the fader's target gain at its zeroed start, which is silence.
    for (uint32_t i = 0; i < p; ++i)
        m.previousValues[i] = kUnset;
    for (uint32_t i = 0; i < c.exposedParameterCount; ++i)
        m.exposedValues[i] = kUnset;
    // With the blend already complete, the first update goes straight to the start snapshot.
    m.progress = 1.0f;
    m.duration = 0.0f;
    m.targetSnapshot = start;
    m.settled = false;
    if (p > 0)
        std::memcpy(m.startValues, c.snapshots[0].values.Get(), sizeof(float) * p);

    // Must come before the first update, which bypasses effects whose wet level is zero; lifting
    // the bypass afterwards would undo that.
    for (uint32_t i = 0; i < e; ++i)
    {
        if (m.effects[i].dsp != nullptr)
            Check(m.effects[i].dsp->setBypass(false));
    }
    for (uint32_t i = 0; i < g; ++i)
    {
        if (m.groupFaderUnits[i] != nullptr)
            Check(m.groupFaderUnits[i]->setBypass(false));
    }
    if (enableSuspend)
        m.groupFaderStates[0].flags.fetch_or(FaderState::kTrackSuspend);
    // Sends the start values to the units. The threshold lies far above any usual level, so a
    // mixer with suspending enabled can start suspended when nothing is playing.
    UpdateAudioMixerMemory(c, m, 0.0f, system, 10000.0f);
    return memory;
}

// --- Per frame ---

namespace
{
// Later steps overwrite earlier ones: a linear blend of all values, then the values with a curve
// of their own, then the exposed overrides. The result is compared with the last one sent, and the
// changed flags decide which FMOD calls are made.
void UpdateValuesAndUnits(const AudioMixerConstant& c, AudioMixerMemory& m)
{
    const uint32_t p = m.parameterCount;
    const SnapshotConstant& target = c.snapshots[m.targetSnapshot];
    const float* to = target.values.IsNull() ? nullptr : target.values.Get();
    const float t = m.progress;
    for (uint32_t i = 0; i < p; ++i)
    {
        // The linear curve, as InterpolateValue gives it.
        const float a = m.startValues[i], b = to[i];
        m.currentValues[i] = a == b ? b : a + t * (b - a);
    }
    for (uint32_t k = 0; k < target.numTransitions; ++k)
    {
        const uint32_t i = target.transitionIndices[k];
        m.currentValues[i] = InterpolateValue(m.startValues[i], to[i], m.progress, target.transitionTypes[k]);
    }
    for (uint32_t i = 0; i < c.exposedParameterCount; ++i)
    {
        // Applied last, so an override wins over the snapshot. If two exposed parameters name the
        // same value, the later one counts.
        if (m.exposedValues[i] != kUnset)
            m.currentValues[c.exposedParameterIndices[i]] = m.exposedValues[i];
    }
    // What the groups and effects below read is the changed flags, so the
    // previous values can take the current ones in the same pass.
    for (uint32_t i = 0; i < p; ++i)
    {
        const float value = m.currentValues[i];
        m.changed[i] = value != m.previousValues[i] ? 1 : 0;
        m.previousValues[i] = value;
    }

    for (uint32_t i = 0; i < c.groupCount; ++i)
    {
        const GroupConstant& group = c.groups[i];
        if (m.changed[group.volumeIndex])
        {
            const float gain = DecibelsToGain(m.currentValues[group.volumeIndex]);
            // A group has two fader states, one for the embedded fader and one for its own. The
            // gain goes to the state whose kApplyGain bit is set. A volume of -6 dB gives a gain
            // of about 0.5, and -80 dB gives 0.
            for (FaderState* state : {&m.attenuationStates[i], &m.groupFaderStates[i]})
            {
                if ((state->flags.load(std::memory_order_relaxed) & FaderState::kApplyGain) == 0)
                    continue;
                state->targetGain.store(gain, std::memory_order_relaxed);
                if (m.channelGroups[i] != nullptr)
                    Check(m.channelGroups[i]->setAudibilityFactor(gain));
            }
        }
        if (m.changed[group.pitchIndex] && m.channelGroups[i] != nullptr)
            Check(m.channelGroups[i]->setPitch(m.currentValues[group.pitchIndex]));
    }
    for (uint32_t i = 0; i < c.effectCount; ++i)
    {
        const EffectConstant& effect = c.effects[i];
        EffectRecord& record = m.effects[i];
        if (effect.wetMixLevelIndex == kNone || !m.changed[effect.wetMixLevelIndex] || record.dsp == nullptr)
            continue;
        const float wet = DecibelsToGain(m.currentValues[effect.wetMixLevelIndex]);
        // Stored before ApplyBypass is called below, which reads it back. A level of -80 dB gives
        // wet 0 and dry 1, and an FMOD unit or plug-in is then bypassed as well; -6 dB gives about
        // half of each.
        record.wetLevel.store(wet, std::memory_order_relaxed);
        if (record.wetConnection != nullptr)
            Check(record.wetConnection->setMix(wet));
        // The previous effect's level does not scale the dry path.
        if (record.dryConnection != nullptr)
            Check(record.dryConnection->setMix(1.0f - wet));
        ApplyBypass(c, record, effect);
    }
    for (uint32_t i = 0; i < c.effectCount; ++i)
    {
        const EffectConstant& effect = c.effects[i];
        FMOD::DSP* dsp = m.effects[i].dsp;
        if (dsp == nullptr)
            continue;
        for (uint32_t k = 0; k < effect.numParameters; ++k)
        {
            // The place in the list is the unit's own parameter number, while the entry says which
            // snapshot value feeds it.
            const uint32_t index = effect.parameterIndices[k];
            if (m.changed[index])
                Check(dsp->setParameter(int(k), m.currentValues[index]));
        }
    }
    // The next update, with the same inputs and the target reached, would
    // compute the same values bit for bit.
    m.settled = m.progress == 1.0f;
}

void WakeOrSuspend(AudioMixerMemory& m, FMOD::System* system, float suspendThreshold)
{
    // Nothing playing anywhere spares the walk through the groups.
    int playing = 0;
    if (system != nullptr && system->getChannelsPlaying(&playing) == FMOD_OK && playing > 0 &&
        IsAnyChannelPlaying(m.channelGroups[0]))
    {
        // Called on each update while something plays: it wakes a suspended mixer, and on an
        // active one it reloads the countdown.
        SetSuspended(m, false);
        return;
    }
    FaderState& master = m.groupFaderStates[0];
    // Three things must hold: the master tracks its level, that level is below the threshold, and
    // the countdown has run out. The -1 stored below fails the last test, so a suspended mixer is
    // not suspended again on each update.
    if ((master.flags.load(std::memory_order_relaxed) & FaderState::kTrackSuspend) != 0 &&
        master.suspendLevel.load(std::memory_order_relaxed) < suspendThreshold && master.suspendCountdown.load(std::memory_order_relaxed) == 0)
    {
        master.suspendCountdown.store(-1, std::memory_order_relaxed);
        SetSuspended(m, true);
    }
}
}  // namespace

void UpdateAudioMixerMemory(const AudioMixerConstant& c, AudioMixerMemory& m, float deltaTime, FMOD::System* system,
                            float suspendThreshold)
{
    // Progress is a share of the duration: 0.02 s of a 0.5 s blend adds 0.04, so the target is
    // reached after about 25 updates. A duration of zero arrives at once and never divides.
    m.progress = m.duration > 0.0f ? m.progress + deltaTime / m.duration : 1.0f;
    m.progress = std::min(m.progress, 1.0f);
    // A mixer at rest spends nothing on values that cannot have changed.
    if (!(m.settled && m.progress == 1.0f))
        UpdateValuesAndUnits(c, m);
    // Runs for a settled mixer too, since sounds start and stop without any value changing.
    WakeOrSuspend(m, system, suspendThreshold);
}

// --- Destruction ---

void DestroyAudioMixerMemory(AudioMixerMemory* memory, const AudioMixerConstant& c, FMOD::System* system,
                             cobrel::memory::Allocator& allocator)
{
    // Needs the constant the memory was made from, because its counts give the lengths of the
    // arrays walked here.
    if (memory == nullptr)
        return;
    AudioMixerMemory& m = *memory;
    // Each release waits for the block in progress: no unit runs on a state
    // or a side-chain buffer freed below.
    for (uint32_t i = 0; i < c.effectCount; ++i)
    {
        if (m.effects[i].dsp != nullptr)
            Check(m.effects[i].dsp->release());
    }
    for (uint32_t i = 0; i < c.groupCount; ++i)
    {
        // A group's fader unit is released before the group it was added to.
        if (m.groupFaderUnits[i] != nullptr)
            Check(m.groupFaderUnits[i]->release());
        if (m.channelGroups[i] != nullptr)
            Check(m.channelGroups[i]->release());
    }
    if (m.muteGroup != nullptr)
        Check(m.muteGroup->release());
    if (system != nullptr)
        Check(system->update());
    for (void* array : {static_cast<void*>(m.channelGroups), static_cast<void*>(m.groupFaderUnits),
                        static_cast<void*>(m.attenuationStates), static_cast<void*>(m.groupFaderStates),
                        static_cast<void*>(m.effects), static_cast<void*>(m.startValues),
                        static_cast<void*>(m.currentValues), static_cast<void*>(m.previousValues),
                        static_cast<void*>(m.changed), static_cast<void*>(m.exposedValues),
                        static_cast<void*>(m.muteFlags), static_cast<void*>(m.sideChainPool)})
        Release(allocator, array);
    // Freed last, because the array pointers above are read from it.
    Release(allocator, memory);
}
}  // namespace mixer
}  // namespace audio
