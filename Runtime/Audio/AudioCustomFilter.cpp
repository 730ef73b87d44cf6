/*
 * Runs script-written audio filters inside the mixer. An AudioCustomFilter owns one FMOD unit and
 * keeps the enabled flag and script domain that its read callback needs on the mixer thread. For
 * each block the callback borrows an array from AudioScriptBufferManager, copies the samples in,
 * lets the script edit them and copies them back. The script side is reached only through the hook
 * table, so nothing here does any script work until that table is set. Units and pools are made
 * only while audio is running.
 */
#include "Runtime/Audio/AudioCustomFilter.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"

namespace
{
constexpr const char* kCustomFilterFile = "Runtime/Audio/AudioCustomFilter";

// Atomic because the mixer thread reads it in the callback while other threads may set it. Only
// the pointer is kept, so the table must outlive all use of it.
std::atomic<const AudioScriptFilterHooks*> gHooks{nullptr};

}  // namespace

void SetAudioScriptFilterHooks(const AudioScriptFilterHooks* hooks)
{
    gHooks.store(hooks);
}

const AudioScriptFilterHooks* GetAudioScriptFilterHooks()
{
    return gHooks.load();
}

FMOD::DSP* ScriptFilterDSP(Ludra::Component& component, bool create)
{
    // The pointer is read once into a local, so the null check and the call see the same table.
    const AudioScriptFilterHooks* hooks = GetAudioScriptFilterHooks();
    AudioCustomFilter* filter = hooks != nullptr ? hooks->componentFilter(component, create) : nullptr;
    if (filter == nullptr)
        return nullptr;
    // With `create` false neither a filter nor a unit is made, so an existing filter without a
    // unit also gives null.
    return create ? filter->GetOrCreateDSP() : filter->GetDSP();
}

void CleanupScriptFilter(Ludra::Component& component)
{
    const AudioScriptFilterHooks* hooks = GetAudioScriptFilterHooks();
    // Passing false keeps a cleanup from creating a filter just to release it.
    if (AudioCustomFilter* filter = hooks != nullptr ? hooks->componentFilter(component, false) : nullptr)
        filter->Cleanup();
}

// --- The filter ---

AudioCustomFilter::AudioCustomFilter(KeltoBehaviour* behaviour) : m_Behaviour(behaviour)
{
    Init();
}

AudioCustomFilter::~AudioCustomFilter()
{
    // The mixer callback works on this object through a raw pointer, so the unit must be gone
    // before the members are.
    Cleanup();
}

// Leaves the unit null when audio or the script side is not up; GetOrCreateDSP tries again later.
// Calling it with a unit present only refreshes the enabled flag and the domain.
void AudioCustomFilter::Init()
{
    const AudioScriptFilterHooks* hooks = GetAudioScriptFilterHooks();
    AudioManager* manager = GetRunningAudioManager();
    if (manager == nullptr || hooks == nullptr)
        return;
    m_BehaviourEnabled = hooks->isEnabled(m_Behaviour);
    if (m_DSP == nullptr)
    {
        FMOD_DSP_DESCRIPTION description{};
        description.read = &AudioCustomFilter::readCallback;
        description.userdata = this;
        if (!CheckFMODCall(manager->GetFMODSystem()->createDSP(&description, &m_DSP), kCustomFilterFile,
                           "GetAudioManager().GetFMODSystem()->createDSP(&dspdesc, &m_DSP)"))
        {
            m_DSP = nullptr;
        }
        else
        {
            m_DSP->setUserData(this);
            // The unit starts bypassed, so creating it does not yet make the script audible.
            CheckFMODCall(m_DSP->setBypass(true), kCustomFilterFile, "m_DSP->setBypass(true)");
        }
    }
    m_Domain = hooks->currentDomain();
}

FMOD::DSP* AudioCustomFilter::GetOrCreateDSP()
{
    if (m_DSP == nullptr)
        Init();
    return m_DSP;
}

// The caller must not hold the filter array mutex: release waits for the running block, and that
// block may itself be waiting for the mutex. A second call finds no unit and does nothing.
void AudioCustomFilter::Cleanup()
{
    if (m_DSP == nullptr)
        return;
    // Stopping the source takes the unit out of its channel.
    if (m_PlayingSource != nullptr)
        m_PlayingSource->Stop(true);
    m_PlayingSource = nullptr;
    // The kit's release waits for the block in progress and runs no other.
    CheckFMODCall(m_DSP->release(), kCustomFilterFile, "m_DSP->release()");
    m_DSP = nullptr;
}

FMOD_RESULT AudioCustomFilter::readCallback(FMOD_DSP_STATE* state, float* inbuffer, float* outbuffer,
                                            unsigned int length, int inchannels, int)
{
    auto* filter = state != nullptr ? static_cast<AudioCustomFilter*>(state->plugindata) : nullptr;
    const AudioScriptFilterHooks* hooks = GetAudioScriptFilterHooks();
    // Relaxed order is enough, since the flag only gates the block and publishes no other data.
    if (filter == nullptr || hooks == nullptr || !filter->m_BehaviourEnabled.load(std::memory_order_relaxed))
        return FMOD_OK;
    AudioManager* manager = GetAudioManagerPtr();
    AudioScriptBufferManager* buffers = manager != nullptr ? manager->GetScriptBufferManager() : nullptr;
    if (buffers == nullptr)
        return FMOD_OK;
    void* thread = hooks->attachThread(filter->m_Domain);
    {
        // The pooled array is shared by all filters, so the lock spans the copy in, the script
        // call and the copy out.
        std::lock_guard<std::mutex> hold(buffers->m_DSPFilterArrayMutex);
        // Samples are interleaved: 1024 frames of 2 channels make 2048 floats. A negative channel
        // count becomes 0.
        const size_t count = size_t(length) * size_t(std::max(inchannels, 0));
        AudioScriptArray* array = buffers->GetDSPFilterArray(count);
        float* data = array != nullptr ? hooks->arrayData(array) : nullptr;
        if (data != nullptr)
        {
            std::memcpy(data, inbuffer, count * sizeof(float));
            // A script that throws leaves the block as the kit handed it.
            if (hooks->filterRead(filter->m_Behaviour, array, inchannels))
                std::memcpy(outbuffer, hooks->arrayData(array), count * sizeof(float));
        }
    }
    // Reached on every path after the attach, including when no array was available; an early
    // return above would leave the thread attached.
    hooks->detachThread(thread);
    return FMOD_OK;
}

// --- The pooled arrays ---

AudioScriptBufferManager::AudioScriptBufferManager()
{
    Init();
}

AudioScriptBufferManager::~AudioScriptBufferManager()
{
    const AudioScriptFilterHooks* hooks = GetAudioScriptFilterHooks();
    if (hooks == nullptr)
        return;
    // Handle 0 means that no array was held.
    if (m_PCMReadHandle != 0)
        hooks->releaseArray(m_PCMReadHandle);
    if (m_DSPFilterHandle != 0)
        hooks->releaseArray(m_DSPFilterHandle);
}

void AudioScriptBufferManager::Init()
{
    const AudioScriptFilterHooks* hooks = GetAudioScriptFilterHooks();
    AudioManager* manager = GetRunningAudioManager();
    if (manager == nullptr || hooks == nullptr)
        return;
    // Both locks are taken, filter first and then PCM; other code that needs both must keep this
    // order.
    std::lock_guard<std::mutex> filterHold(m_DSPFilterArrayMutex);
    std::lock_guard<std::mutex> pcmHold(m_PCMReadArrayMutex);
    unsigned int bufferLength = 0;
    int buffers = 0, outputChannels = 0, maxInputChannels = 0;
    FMOD::System* system = manager->GetFMODSystem();
    system->getDSPBufferSize(&bufferLength, &buffers);
    system->getSoftwareFormat(nullptr, nullptr, &outputChannels, &maxInputChannels, nullptr, nullptr);
    m_PCMReadArray = hooks->newFloatArray(4096);
    m_PCMReadHandle = m_PCMReadArray != nullptr ? hooks->holdArray(m_PCMReadArray) : 0;
    // Sized for the widest block expected: 1024 frames with 2 output and 6 input channels give
    // 6144 floats.
    m_DSPFilterLength = size_t(bufferLength) * size_t(std::max({outputChannels, maxInputChannels, 0}));
    m_DSPFilterArray = hooks->newFloatArray(m_DSPFilterLength);
    m_DSPFilterHandle = m_DSPFilterArray != nullptr ? hooks->holdArray(m_DSPFilterArray) : 0;
}

AudioScriptArray* AudioScriptBufferManager::Pooled(AudioScriptArray* pool, size_t poolLength, size_t count)
{
    const AudioScriptFilterHooks* hooks = GetAudioScriptFilterHooks();
    if (hooks == nullptr)
        return nullptr;
    // Only an exact match reuses the pool, because the script gets no separate sample count and
    // sees the array's own length.
    if (pool != nullptr && count == poolLength)
        return pool;
    // No handle is taken for a fresh array, unlike the pooled ones.
    AudioScriptArray* fresh = hooks->newFloatArray(count);
    if (fresh != nullptr && pool != nullptr)
        std::memcpy(hooks->arrayData(fresh), hooks->arrayData(pool), std::min(count, poolLength) * sizeof(float));
    return fresh;
}

AudioScriptArray* AudioScriptBufferManager::GetPCMReadArray(size_t count)
{
    // The 4096 must stay equal to the length allocated in Init, or the copy in Pooled would use a
    // wrong bound.
    return Pooled(m_PCMReadArray, m_PCMReadArray != nullptr ? 4096 : 0, count);
}

AudioScriptArray* AudioScriptBufferManager::GetDSPFilterArray(size_t count)
{
    return Pooled(m_DSPFilterArray, m_DSPFilterArray != nullptr ? m_DSPFilterLength : 0, count);
}
