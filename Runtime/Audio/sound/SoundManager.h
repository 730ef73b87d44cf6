// The sound layer between the engine and the kit: reference-counted weak
// handles to loaded or loading kit sounds, the sound manager that polls
// their loads and disposes them once nothing refers to them, and the
// channel instances (SoundChannel.h) made from them. Main thread only;
// every operation checks it.
#pragma once

#include <cstdint>

#include "Platform/Native/FMOD/fmod.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/File/StreamedResource.h"
#include "Runtime/Utilities/WeakPtr.h"

class SampleClip;
class SoundChannel;
class SoundChannelInstance;

// The record handed to the kit as a sound's or channel's user data: a tag
// that tells kit callbacks what the object is, the object and its type text.
struct SoundUserDataGeneric
{
    uint32_t tag = 0;
    void* object = nullptr;
    const char* typeText = nullptr;
};
extern const char kSoundInstanceUserDataText[];
extern const char kChannelInstanceUserDataText[];
// A CRC-32 of the type text, computed once per text.
uint32_t SoundUserDataTag(const char* typeText);

// Logs "Function %s may only be called from main thread!" off the main
// thread and ends the process through the audio fatal hook.
void __audio_mainthread_check_internal(const char* function);
// How a fatal audio error ends: the default prints and exits with code 1;
// tests install a hook that fails the test instead.
using AudioFatalHook = void (*)(const char* message);
void SetAudioFatalHook(AudioFatalHook hook);
void AudioFatal(const char* message);

// Guards every loop that waits on the kit or walks a list: more than 15
// seconds since `startTime` prints and logs "Stuck in loop at %s line %d"
// and ends the process.
struct SoundManagerWatchDog
{
    static void Update(double startTime, const char* file, int line);
};

enum LoadState : int
{
    kUnloaded = 0,
    kLoadingBase = 1,
    kLoadingSubSound = 2,
    kLoaded = 3,
    kFailed = 4,
};

class SoundHandle
{
public:
    class Instance;
    using SharedData = WeakPtrSharedObjectData<Instance>;

    SoundHandle() = default;
    explicit SoundHandle(Instance* instance);
    SoundHandle(const SoundHandle& other);
    SoundHandle& operator=(const SoundHandle& other);
    ~SoundHandle();

    void Release();
    // A channel of this sound, started paused; empty for an empty or failed sound.
    SoundChannel CreateChannel(bool paused);
    // The instance, or null when the handle is empty or its sound is gone.
    Instance* operator->() const;
    Instance* GetInstance() const;
    bool IsValid() const { return GetInstance() != nullptr; }

private:
    SharedData* m_Data = nullptr;
};

class SoundHandle::Instance
{
public:
    Instance(const StreamedResource& resource, int subsoundIndex, FMOD_MODE mode, uint32_t flags, SampleClip* clip,
             int32_t clipInstanceID);
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    // One poll of the load.
    void UpdateLoadState();
    SoundChannel CreateChannel(SoundHandle& handle, bool paused);
    void Dispose();
    void ReleaseIfNotReferenced();
    int ReferenceCount() const;

    ListNode<Instance> m_Node{this};
    SoundUserDataGeneric m_UserData;
    int m_SubsoundIndex = -1;
    List<ListNode<SoundChannelInstance>> m_ChannelInstances;
    FMOD::Sound* m_FSB = nullptr;
    FMOD::Sound* m_Sound = nullptr;
    LoadState m_LoadState = kLoadingBase;
    FMOD_MODE m_Mode = 0;
    SampleClip* m_PreResolvedClip = nullptr;
    int32_t m_ClipInstanceID = 0;
    // Bit 1 (value 2): the sound feeds one channel at a time (streams).
    uint32_t m_Flags = 0;
    StreamedResource m_Resource;
    List<ListNode<SoundChannelInstance>> m_PendingChannels;
    // The ring of instances made for the same clip (a ring of one alone).
    Instance* m_RingPrev = this;
    Instance* m_RingNext = this;
    int m_UpdateCount = 0;
    bool m_Disposed = false;
    SharedData* m_WeakPtrData = nullptr;

    void LeaveRing();
    void JoinRingAfter(Instance& other);
};

class SoundManager
{
public:
    SoundManager();
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Creates an instance of the resource and starts loading it.
    SoundHandle GetHandle(const StreamedResource& resource, int subsoundIndex, FMOD_MODE mode, uint32_t flags,
                          SampleClip* clip, int32_t clipInstanceID = 0);
    FMOD_RESULT createSound(const char* name, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo, SoundHandle& handle,
                            uint32_t flags, SampleClip* clip, int32_t clipInstanceID = 0);
    SoundHandle GetHandleFromFMODSound(FMOD::Sound* sound, uint32_t flags, SampleClip* clip,
                                       int32_t clipInstanceID = 0);
    bool AwaitLoading(SoundHandle::Instance& instance);

    void Update();
    void UpdateChannels();
    void FlushDisposedSounds();
    void DisposeSound(SoundHandle::Instance& instance);
    void DynamicUnload(SoundHandle::Instance& instance);
    // Clips whose audio data was loaded on request.
    void RegisterModifiedClip(SampleClip& clip);
    void UnloadDynamicClip(SampleClip& clip);
    // Ends the channels of every loaded sound made for the clip and releases
    // the sounds now, so that no kit thread calls back into a clip that goes.
    void ReleaseSoundsOfClip(const SampleClip& clip);

    // Leaving play mode: every clip loaded on request that still is unloads
    // its data; any other clip of the list loads its sound again.
    void OnExitPlayMode();
    static void OnExitPlayModeStatic();

    // Starts a pending channel on its loaded sound; false when the kit refused.
    bool StartPendingChannel(SoundHandle::Instance& instance, SoundChannelInstance& channel);

    List<ListNode<SoundChannelInstance>> m_AllChannels;
    List<ListNode<SoundHandle::Instance>> m_LoadingSounds;
    List<ListNode<SoundHandle::Instance>> m_LoadedSounds;
    List<ListNode<SoundHandle::Instance>> m_DisposedSounds;
    List<ListNode<SampleClip>> m_ModifiedClips;
};

// The audio manager's sound manager; null while the sound system is not running.
SoundManager* GetSoundManager();

namespace SoundHandleAPI
{
LoadState GetLoadState(const SoundHandle::Instance* instance);
}
