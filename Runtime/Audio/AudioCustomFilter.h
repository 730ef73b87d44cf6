// Script filters: a script behaviour with an "OnAudioFilterRead" method
// becomes a unit of the sound kit whose blocks the kit's mixer thread hands
// to the script in a pooled float array. The script side lends what the
// audio service cannot see of it through AudioScriptFilterHooks.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "Platform/Native/FMOD/fmod.h"

class KeltoBehaviour;
class AudioSource;
class AudioListener;
// A script float array, opaque to the audio service.
struct AudioScriptArray;
namespace Ludra
{
class Component;
}

// Set by the script bridge at start-up; every member must be filled.
struct AudioScriptFilterHooks
{
    // The script filter of a component that is a script behaviour, else null;
    // `create` makes it (and its unit) when the script has "OnAudioFilterRead"
    // and its game object is active.
    class AudioCustomFilter* (*componentFilter)(Ludra::Component& component, bool create);
    bool (*isEnabled)(KeltoBehaviour* behaviour);
    int32_t (*instanceID)(KeltoBehaviour* behaviour);
    // The current script domain, and attaching the calling thread to one.
    void* (*currentDomain)();
    void* (*attachThread)(void* domain);
    void (*detachThread)(void* thread);
    // Script float arrays, held alive by a handle while pooled.
    AudioScriptArray* (*newFloatArray)(size_t count);
    float* (*arrayData)(AudioScriptArray* array);
    size_t (*arrayLength)(AudioScriptArray* array);
    uint32_t (*holdArray)(AudioScriptArray* array);
    void (*releaseArray)(uint32_t handle);
    // Calls "OnAudioFilterRead" (array, channels); false when it threw, the
    // exception then logged with the behaviour's instance id.
    bool (*filterRead)(KeltoBehaviour* behaviour, AudioScriptArray* array, int channels);
};
void SetAudioScriptFilterHooks(const AudioScriptFilterHooks* hooks);
const AudioScriptFilterHooks* GetAudioScriptFilterHooks();

// The unit of a component that is a script behaviour with a filter, else
// null (created when `create` is set).
FMOD::DSP* ScriptFilterDSP(Ludra::Component& component, bool create);
// Releases the unit of a component's script filter, if any.
void CleanupScriptFilter(Ludra::Component& component);

class AudioCustomFilter
{
public:
    explicit AudioCustomFilter(KeltoBehaviour* behaviour);
    virtual ~AudioCustomFilter();
    AudioCustomFilter(const AudioCustomFilter&) = delete;
    AudioCustomFilter& operator=(const AudioCustomFilter&) = delete;

    // Creates the unit, bypassed, when audio runs and there is none.
    void Init();
    FMOD::DSP* GetOrCreateDSP();
    FMOD::DSP* GetDSP() const { return m_DSP; }
    // Stops the source it plays for, then releases the unit under the kit's
    // mix lock, so no block runs on it afterwards.
    void Cleanup();

    // The kit's read callback (mixer thread).
    static FMOD_RESULT readCallback(FMOD_DSP_STATE* state, float* inbuffer, float* outbuffer, unsigned int length,
                                    int inchannels, int outchannels);

    KeltoBehaviour* GetBehaviour() const { return m_Behaviour; }
    // The behaviour's enabled state as the mixer thread sees it.
    void SetBehaviourEnabled(bool enabled) { m_BehaviourEnabled.store(enabled, std::memory_order_relaxed); }
    AudioSource* GetPlayingSource() const { return m_PlayingSource; }
    void SetPlayingSource(AudioSource* source) { m_PlayingSource = source; }
    AudioListener* GetListener() const { return m_Listener; }
    void SetListener(AudioListener* listener) { m_Listener = listener; }

    bool m_SavedBypassState = false;

private:
    void* m_Domain = nullptr;
    FMOD::DSP* m_DSP = nullptr;
    KeltoBehaviour* m_Behaviour = nullptr;
    std::atomic<bool> m_BehaviourEnabled{false};
    AudioSource* m_PlayingSource = nullptr;
    AudioListener* m_Listener = nullptr;
};

// The two pooled script arrays handed to script filters and to the script
// sample readers of clips. The caller holds the matching lock.
class AudioScriptBufferManager
{
public:
    AudioScriptBufferManager();
    ~AudioScriptBufferManager();
    AudioScriptBufferManager(const AudioScriptBufferManager&) = delete;
    AudioScriptBufferManager& operator=(const AudioScriptBufferManager&) = delete;

    // The pooled array when `count` is its length, else a fresh array of
    // `count` holding the pool's first elements; null without a script side.
    AudioScriptArray* GetPCMReadArray(size_t count);
    AudioScriptArray* GetDSPFilterArray(size_t count);
    size_t GetDSPFilterArrayLength() const { return m_DSPFilterLength; }

    std::mutex m_DSPFilterArrayMutex;
    std::mutex m_PCMReadArrayMutex;

private:
    void Init();
    static AudioScriptArray* Pooled(AudioScriptArray* pool, size_t poolLength, size_t count);

    AudioScriptArray* m_PCMReadArray = nullptr;
    uint32_t m_PCMReadHandle = 0;
    AudioScriptArray* m_DSPFilterArray = nullptr;
    uint32_t m_DSPFilterHandle = 0;
    size_t m_DSPFilterLength = 0;
};
