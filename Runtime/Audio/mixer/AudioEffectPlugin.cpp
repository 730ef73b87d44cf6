/*
 * Turns effect definitions exported by plugins into FMOD DSP units. The registry copies each
 * definition into a reference-counted description, and CreateDSP allocates one state per unit,
 * which the static callbacks find again to forward the kit's calls to the plugin's functions. A
 * description lives until its definition and its last state have let go of it. Tracked states also
 * sit in a ring on their definition, so that dropping a definition first releases the units still
 * made from it. Clock, rate and state bits come from one shared master clock.
 */
#include "Runtime/Audio/mixer/AudioEffectPlugin.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Audio/AudioManager.h"

namespace
{
// Returns null for a count of 0, which Free accepts, so empty tables need no special case. Memory
// is aligned to at least 16 bytes and zeroed; types with constructors still need placement new on
// top.
template <class T>
T* AllocateZeroed(size_t count = 1)
{
    if (count == 0)
        return nullptr;
    void* memory = malloc_internal(sizeof(T) * count, alignof(T) < 16 ? 16 : alignof(T), kMemAudio, 0, __FILE__,
                                   __LINE__);
    std::memset(memory, 0, sizeof(T) * count);
    return static_cast<T*>(memory);
}

void Free(void* memory)
{
    if (memory != nullptr)
        free_alloc_internal(memory, kMemAudio);
}

// The user data of the unit wins over plugindata, which is the fallback when there is no instance,
// the call fails or the pointer is null. InternalRelease clears both, so a callback after it finds
// no state.
LudraAudioEffectState* StateOf(FMOD_DSP_STATE* dspState)
{
    if (dspState == nullptr)
        return nullptr;
    void* data = nullptr;
    if (dspState->instance == nullptr || dspState->instance->getUserData(&data) != FMOD_OK)
        data = nullptr;
    return static_cast<LudraAudioEffectState*>(data != nullptr ? data : dspState->plugindata);
}

// The two state bits, the clock and the rate, from the master clock.
void Refresh(LudraAudioEffectState& state)
{
    AudioMasterDSPInternal& clock = g_AudioMasterDSPInternal;
    // The low two bits are replaced and the others kept: state flags 5 with clock bits 2 become 6.
    // This is how flags set at creation last through each refresh.
    const uint32_t bits = clock.flags.load(std::memory_order_relaxed) & 3u;
    state.flags.store((state.flags.load(std::memory_order_relaxed) & ~3u) | bits, std::memory_order_relaxed);
    state.currdsptick = clock.dspTick.load(std::memory_order_relaxed);
    // A negative rate is raised to 0 first; cast directly, it would become a huge unsigned number.
    state.samplerate = uint32_t(std::max(clock.sampleRate.load(std::memory_order_relaxed), 0));
}

FMOD_RESULT Result(int result)
{
    return result == 0 ? FMOD_OK : FMOD_ERR_UNSUPPORTED;
}

void Unlink(LudraAudioEffectState& state)
{
    // A null ringNext means the state is in no ring, which covers untracked definitions and a
    // second call. Inside a ring the neighbours are never null, because the definition's own node
    // closes it.
    if (state.ringNext == nullptr)
        return;
    state.ringPrev->ringNext = state.ringNext;
    state.ringNext->ringPrev = state.ringPrev;
    state.ringPrev = state.ringNext = nullptr;
}

FMOD_RESULT InternalCreate(FMOD_DSP_STATE* dspState)
{
    LudraAudioEffectState* state = dspState != nullptr ? static_cast<LudraAudioEffectState*>(dspState->plugindata)
                                                       : nullptr;
    // Here the state must already be in plugindata, with no look at the unit's user data. When the
    // plugin's create fails, the state is left alone, since CreateDSP still holds it and frees it.
    if (state == nullptr)
        return FMOD_ERR_INVALID_HANDLE;
    Refresh(*state);
    const LudraAudioEffectDefinition& definition = state->description->definition;
    if (definition.create != nullptr && definition.create(state) != 0)
        return FMOD_ERR_UNSUPPORTED;
    dspState->plugindata = state;
    return FMOD_OK;
}

// The plugin's release runs while the state is still whole and linked. After that the state leaves
// the ring, gives up its reference and is freed, even if the plugin reported a failure; the result
// is kept in a local so that it outlives the state.
FMOD_RESULT InternalRelease(FMOD_DSP_STATE* dspState)
{
    LudraAudioEffectState* state = StateOf(dspState);
    if (state == nullptr)
        return FMOD_ERR_INVALID_HANDLE;
    if (dspState->instance != nullptr)
        dspState->instance->setUserData(nullptr);
    dspState->plugindata = nullptr;
    const LudraAudioEffectDefinition& definition = state->description->definition;
    int result = definition.release != nullptr ? definition.release(state) : 0;
    Unlink(*state);
    // The definition reference above points into the description, which may be gone after this
    // line, so the plugin's function has to be called before it.
    state->description->Release();
    state->~LudraAudioEffectState();
    Free(state);
    return Result(result);
}

FMOD_RESULT InternalReset(FMOD_DSP_STATE* dspState)
{
    LudraAudioEffectState* state = StateOf(dspState);
    if (state == nullptr)
        return FMOD_ERR_INVALID_HANDLE;
    // A plugin may leave a callback null. The call then counts as done and reports FMOD_OK, as in
    // the position and parameter callbacks below.
    auto reset = state->description->definition.reset;
    return Result(reset != nullptr ? reset(state) : 0);
}

FMOD_RESULT InternalSetPosition(FMOD_DSP_STATE* dspState, unsigned int position)
{
    LudraAudioEffectState* state = StateOf(dspState);
    if (state == nullptr)
        return FMOD_ERR_INVALID_HANDLE;
    auto setposition = state->description->definition.setposition;
    return Result(setposition != nullptr ? setposition(state, position) : 0);
}

FMOD_RESULT InternalSetParameter(FMOD_DSP_STATE* dspState, int index, float value)
{
    LudraAudioEffectState* state = StateOf(dspState);
    if (state == nullptr)
        return FMOD_ERR_INVALID_HANDLE;
    auto set = state->description->definition.setfloatparameter;
    return Result(set != nullptr ? set(state, index, value) : 0);
}

FMOD_RESULT InternalGetParameter(FMOD_DSP_STATE* dspState, int index, float* value, char* valuestr)
{
    LudraAudioEffectState* state = StateOf(dspState);
    if (state == nullptr)
        return FMOD_ERR_INVALID_HANDLE;
    auto get = state->description->definition.getfloatparameter;
    return Result(get != nullptr ? get(state, index, value, valuestr) : 0);
}

// A side-chain buffer is good for the tick its senders wrote it in: a target
// that skipped a tick clears it first, and one that read it clears it after.
FMOD_RESULT InternalRead(FMOD_DSP_STATE* dspState, float* in, float* out, unsigned int length, int inchannels,
                         int outchannels)
{
    auto* state = dspState != nullptr ? static_cast<LudraAudioEffectState*>(dspState->plugindata) : nullptr;
    if (state == nullptr)
        return FMOD_ERR_INVALID_HANDLE;
    // The tick has to be refreshed before the comparison below, or the block would be measured
    // against the previous tick.
    Refresh(*state);
    const bool target = state->sidechainbuffer != nullptr &&
                        (state->flags.load(std::memory_order_relaxed) & kLudraAudioEffectStateFlags_IsSideChainTarget);
    // The side-chain buffer must hold at least this many floats, as the clears below use the same
    // size. The channel count is raised to 0 first, since a negative one would turn into a huge
    // size.
    const size_t samples = size_t(length) * size_t(std::max(inchannels, 0));
    // In step means that exactly one block has passed since the last read. With blocks of 1024 and
    // a last tick of 4096, tick 5120 is in step: the buffer is read, then cleared. Tick 6144 is
    // not, so the stale buffer is cleared before the plugin sees it.
    const bool valid = state->currdsptick - state->prevdsptick == uint64_t(length);
    if (target && !valid)
        std::memset(state->sidechainbuffer, 0, samples * sizeof(float));
    // Without a process function the input is passed on unchanged, so the effect is transparent
    // and not silent.
    auto process = state->description->definition.process;
    int result = process != nullptr ? process(state, in, out, length, inchannels, outchannels) : 0;
    if (process == nullptr)
        std::memcpy(out, in, samples * sizeof(float));
    if (target && valid)
        std::memset(state->sidechainbuffer, 0, samples * sizeof(float));
    // Stored even when the plugin reports an error, so that one failed block does not put the next
    // one out of step.
    state->prevdsptick = state->currdsptick;
    return Result(result);
}
}  // namespace

// --- Descriptions ---

AudioEffectInternalDescription* AudioEffectInternalDescription::Create(const LudraAudioEffectDefinition& definition)
{
    auto* description = AllocateZeroed<AudioEffectInternalDescription>();
    new (description) AudioEffectInternalDescription{};
    description->definition = definition;
    // A definition without a parameter table counts as having no parameters, whatever number it
    // states. The corrected count is stored as well, because Release uses it to free the texts.
    const uint32_t count = definition.paramdefs != nullptr ? definition.numparameters : 0;
    description->definition.numparameters = count;
    description->parameters = AllocateZeroed<LudraAudioParameterDefinition>(count);
    description->fmodParameters = AllocateZeroed<FMOD_DSP_PARAMETERDESC>(count);
    description->descriptionTexts = AllocateZeroed<char*>(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        LudraAudioParameterDefinition& parameter = description->parameters[i];
        parameter = definition.paramdefs[i];
        // The last character is overwritten so that the name and unit end within their fields even
        // when the plugin filled them completely.
        parameter.name[sizeof parameter.name - 1] = '\0';
        parameter.unit[sizeof parameter.unit - 1] = '\0';
        const char* text = parameter.description != nullptr ? parameter.description : "";
        // One byte more than the text, already zero, serves as the terminator; the copy below
        // leaves it out. A missing description becomes an allocated empty text, so Release can
        // treat each entry alike.
        description->descriptionTexts[i] = AllocateZeroed<char>(std::strlen(text) + 1);
        std::memcpy(description->descriptionTexts[i], text, std::strlen(text));
        parameter.description = description->descriptionTexts[i];
        FMOD_DSP_PARAMETERDESC& fmod = description->fmodParameters[i];
        fmod.min = parameter.min;
        fmod.max = parameter.max;
        fmod.defaultval = parameter.defaultval;
        std::memcpy(fmod.name, parameter.name, sizeof fmod.name);
        std::memcpy(fmod.label, parameter.unit, sizeof fmod.label);
        fmod.description = description->descriptionTexts[i];
    }
    description->definition.paramdefs = description->parameters;
    description->definition.name[sizeof description->definition.name - 1] = '\0';
    FMOD_DSP_DESCRIPTION& fmod = description->fmod;
    std::memcpy(fmod.name, description->definition.name, sizeof fmod.name);
    fmod.read = &InternalRead;
    fmod.create = &InternalCreate;
    fmod.release = &InternalRelease;
    fmod.reset = &InternalReset;
    fmod.setposition = &InternalSetPosition;
    fmod.setparameter = &InternalSetParameter;
    fmod.getparameter = &InternalGetParameter;
    fmod.numparameters = int(count);
    fmod.paramdesc = description->fmodParameters;
    description->references = 1;
    return description;
}

void AudioEffectInternalDescription::Release()
{
    // fetch_sub returns the count before the decrease, so 1 marks the last holder and any higher
    // value leaves the description alone.
    if (references.fetch_sub(1) != 1)
        return;
    // The texts go before the array that points to them, and numparameters is read before the
    // destructor ends the object.
    for (uint32_t i = 0; i < definition.numparameters; ++i)
        Free(descriptionTexts[i]);
    Free(descriptionTexts);
    Free(fmodParameters);
    Free(parameters);
    this->~AudioEffectInternalDescription();
    Free(this);
}

// --- Definitions ---

AudioEffectInternalDefinition::AudioEffectInternalDefinition(const LudraAudioEffectDefinition* definition,
                                                             bool trackInstances)
    : m_Description(AudioEffectInternalDescription::Create(*definition)), m_Tracking(trackInstances)
{
    // A node that points to itself is an empty ring. It stays in place as the end mark, which
    // spares the linking code any null checks.
    m_Ring.ringPrev = m_Ring.ringNext = &m_Ring;
}

AudioEffectInternalDefinition::~AudioEffectInternalDefinition()
{
    // Each release takes its state out of the ring.
    while (m_Tracking && m_Ring.ringNext != &m_Ring)
    {
        LudraAudioEffectState* state = m_Ring.ringNext;
        if (state->dsp == nullptr || state->dsp->release() != FMOD_OK)
            Unlink(*state);
    }
    m_Description->Release();
}

FMOD::DSP* AudioEffectInternalDefinition::CreateDSP(FMOD::System* system, void* effectData, float* sideChainBuffer)
{
    FMOD::DSP* dsp = nullptr;
    if (system == nullptr)
        return nullptr;
    // A kit type makes a built-in unit. It gets no state, so the effect data and side-chain buffer
    // are not used and the unit is not tracked.
    if (m_FMODType != 0)
        return system->createDSPByType(FMOD_DSP_TYPE(m_FMODType), &dsp) == FMOD_OK ? dsp : nullptr;
    auto* state = AllocateZeroed<LudraAudioEffectState>();
    new (state) LudraAudioEffectState{};
    state->structsize = 64;
    state->effectdata = effectData;
    state->sidechainbuffer = sideChainBuffer;
    state->internal = &g_AudioMasterDSPInternal;
    state->description = m_Description;
    // Each state holds its own reference, so the description outlasts the definition for units
    // that are still alive.
    m_Description->AddReference();
    if (IsSideChainTarget())
        state->flags = kLudraAudioEffectStateFlags_IsSideChainTarget;
    if (m_Tracking)
    {
        // The state joins at the tail, just before the definition's node. With A already in the
        // ring, B ends up between A and the node. The old tail must be read through ringPrev
        // before the last assignment replaces it.
        state->ringNext = &m_Ring;
        state->ringPrev = m_Ring.ringPrev;
        m_Ring.ringPrev->ringNext = state;
        m_Ring.ringPrev = state;
    }
    // The description is shared by the definition's units, so its userdata carries the state for
    // this one call and is cleared on both ways out. Two calls on the same definition must
    // therefore not overlap.
    m_Description->fmod.userdata = state;
    if (system->createDSP(&m_Description->fmod, &dsp) != FMOD_OK || dsp == nullptr)
    {
        // On failure the steps above are taken back here: ring entry, reference, then the state's
        // memory.
        m_Description->fmod.userdata = nullptr;
        Unlink(*state);
        m_Description->Release();
        state->~LudraAudioEffectState();
        Free(state);
        return nullptr;
    }
    m_Description->fmod.userdata = nullptr;
    // Set once the kit has returned the unit, so the plugin's create callback still sees a null
    // dsp.
    state->dsp = dsp;
    return dsp;
}

// --- The registry ---

namespace
{
std::atomic<const AudioEffectPluginSource*> gPluginSource{nullptr};
std::vector<AudioEffectInternalDefinition*>* gDefinitions = nullptr;
}  // namespace

void SetAudioEffectPluginSource(const AudioEffectPluginSource* source)
{
    // The pointer is kept, not a copy, so the source has to stay alive as long as definitions are
    // asked for.
    gPluginSource = source;
}

// Brings the list in line with what the plugins export now: entries are marked absent, found names
// are marked present or added, and the rest are deleted. The returned array is the list's own
// storage, so a later call may change it under the caller.
AudioEffectInternalDefinition** GetAudioEffectDefinitions(int* count)
{
    *count = 0;
    if (IsAudioDisabled())
        return nullptr;
    if (gDefinitions == nullptr)
    {
        gDefinitions = new std::vector<AudioEffectInternalDefinition*>;
        // Up to 1024 entries can be added without moving the array handed to callers.
        gDefinitions->reserve(1024);
    }
    std::vector<AudioEffectInternalDefinition*>& list = *gDefinitions;
    // Entries with a kit type count as present from the start, because no plugin exports them and
    // the sweep below would delete them.
    for (AudioEffectInternalDefinition* definition : list)
        definition->m_Present = definition->m_FMODType != 0;
    const AudioEffectPluginSource* source = gPluginSource.load();
    const int plugins = source != nullptr ? source->count() : 0;
    for (int p = 0; p < plugins; ++p)
    {
        LudraAudioEffectDefinition** exported = nullptr;
        const int found = source->definitions(p, &exported);
        for (int d = 0; d < found && exported != nullptr; ++d)
        {
            const LudraAudioEffectDefinition* definition = exported[d];
            if (definition == nullptr)
                continue;
            // The extra zeroed byte ends a name that fills its whole field, which strcmp needs.
            char name[sizeof definition->name + 1] = {};
            std::memcpy(name, definition->name, sizeof definition->name);
            // The name alone identifies an effect. If two plugins export the same name, the first
            // one listed is kept and the second adds nothing; a known entry also keeps the copy
            // made when it was added.
            auto listed = std::find_if(list.begin(), list.end(), [&](AudioEffectInternalDefinition* entry) {
                return std::strcmp(entry->GetName(), name) == 0;
            });
            if (listed != list.end())
                (*listed)->m_Present = true;
            else
            {
                auto* added = new AudioEffectInternalDefinition(definition, true);
                added->m_Present = true;
                list.push_back(added);
            }
        }
    }
    for (size_t i = 0; i < list.size();)
    {
        if (list[i]->m_Present)
        {
            ++i;
            continue;
        }
        // Deleting a definition also releases its tracked units. The last entry moves into the gap
        // and the index stays put so that it is checked too: with A gone, {A, B, C} becomes {C,
        // B}, so the order is not stable.
        delete list[i];
        list[i] = list.back();
        list.pop_back();
    }
    *count = int(list.size());
    return list.empty() ? nullptr : list.data();
}

// Deletes the definitions, and with them their tracked units, so the kit has to be still running.
// The null pointer lets a later request build the list afresh.
void CleanupAudioEffectDefinitions()
{
    if (gDefinitions == nullptr)
        return;
    for (AudioEffectInternalDefinition* definition : *gDefinitions)
        delete definition;
    delete gDefinitions;
    gDefinitions = nullptr;
}
