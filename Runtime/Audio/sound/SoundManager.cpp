/*
 * Turns resources and kit sounds into reference-counted sound instances, follows their loading and
 * gives them channels to play on. GetHandle and createSound put an instance on the loading or the
 * loaded list, and Update polls the loading ones, starts the channels that waited and moves the
 * instance on. Letting go of the last handle, or Dispose, only queues the instance on the disposed
 * list; a later pass of Update destroys it once its load has ended. An instance has a single
 * m_Node for these three lists, so entering one means leaving another. Handles, channels and
 * Update belong to the main thread, which the entry points check.
 */
#include "Runtime/Audio/sound/SoundManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/CRC.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

// SoundUserDataTag compares these two texts by address, so pass the arrays themselves to get the
// stored tag.
const char kSoundInstanceUserDataText[] =
    "static const char *SoundUserDataGeneric::GetUserDataString() [T = SoundHandle::Instance]";
const char kChannelInstanceUserDataText[] =
    "static const char *SoundUserDataGeneric::GetUserDataString() [T = SoundChannelInstance]";

namespace
{
constexpr const char* kSoundManagerFile = "Runtime/Audio/sound/SoundManager";

// The default argument is evaluated at the call site, so a failure is logged with the line of the
// caller, not of this wrapper.
bool CheckSoundCall(FMOD_RESULT result, const char* call, std::source_location where = std::source_location::current())
{
    return CheckFMODCall(result, kSoundManagerFile, call, where);
}

void DefaultFatal(const char* message)
{
    std::fprintf(stderr, "%s\n", message);
    std::exit(1);
}

// Never null, since SetAudioFatalHook puts DefaultFatal in place of a null hook; AudioFatal can
// therefore call it unchecked.
AudioFatalHook gFatalHook = &DefaultFatal;

SoundHandle::SharedData* NewSoundShared(SoundHandle::Instance* instance)
{
    void* memory = malloc_internal(sizeof(SoundHandle::SharedData), 16, kMemAudio, 0, __FILE__, __LINE__);
    return new (memory) SoundHandle::SharedData(kMemAudio, instance);
}

SoundHandle::Instance* NewInstance(const StreamedResource& resource, int subsoundIndex, FMOD_MODE mode,
                                   uint32_t flags, SampleClip* clip, int32_t clipInstanceID)
{
    void* memory = malloc_internal(sizeof(SoundHandle::Instance), 16, kMemAudio, 0, __FILE__, __LINE__);
    return new (memory) SoundHandle::Instance(resource, subsoundIndex, mode, flags, clip, clipInstanceID);
}

// Counterpart of NewInstance. The object was built by placement new in memory from
// malloc_internal, so it needs an explicit destructor call and a free under the same label; a
// plain delete would not match.
void DestroyInstance(SoundHandle::Instance* instance)
{
    instance->~Instance();
    free_alloc_internal(instance, kMemAudio);
}

// The kit's results for a channel that could not be started, as messages.
void ReportPlayFailure(FMOD_RESULT result, int32_t clipInstanceID)
{
    if (result == FMOD_ERR_CHANNEL_ALLOC)
        WarningStringObject("Ran out of virtual channels. Sound will not be played.", clipInstanceID);
    else if (result == FMOD_ERR_NOTREADY)
        WarningStringObject(Format("Streaming system overload -- deferring playback. FMOD Error: %s",
                                   FMOD_ErrorString(result))
                                .c_str(),
                            clipInstanceID);
    else
        ErrorStringObject(Format("Sound could not be played. FMOD Error: %s", FMOD_ErrorString(result)).c_str(),
                          clipInstanceID);
}

// Null while there is no audio manager, so callers test the result before using the kit.
FMOD::System* KitSystem()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetFMODSystem() : nullptr;
}
}  // namespace

uint32_t SoundUserDataTag(const char* typeText)
{
    // The two texts are the only ones; each tag is computed once.
    static const uint32_t instanceTag =
        CRCDone(CRCFeed(CRCBegin(), kSoundInstanceUserDataText, std::strlen(kSoundInstanceUserDataText)));
    static const uint32_t channelTag =
        CRCDone(CRCFeed(CRCBegin(), kChannelInstanceUserDataText, std::strlen(kChannelInstanceUserDataText)));
    // Pointer comparison picks the precomputed tag. A copy of the same text at another address
    // falls through to the last line and gets an equal tag, computed anew.
    if (typeText == kSoundInstanceUserDataText)
        return instanceTag;
    if (typeText == kChannelInstanceUserDataText)
        return channelTag;
    return CRCDone(CRCFeed(CRCBegin(), typeText, std::strlen(typeText)));
}

void SetAudioFatalHook(AudioFatalHook hook)
{
    gFatalHook = hook != nullptr ? hook : &DefaultFatal;
}

void AudioFatal(const char* message)
{
    gFatalHook(message);
}

// Reports and then goes through the fatal hook. The default hook ends the process, but a hook that
// returns lets the calling method carry on.
void __audio_mainthread_check_internal(const char* function)
{
    if (Thread::CurrentThreadIsMainThread())
        return;
    LudraStr message = Format("Function %s may only be called from main thread!", function);
    ErrorString(message.c_str());
    AudioFatal(message.c_str());
}

void SoundManagerWatchDog::Update(double startTime, const char* file, int line)
{
    // startTime is taken once before the loop, so the limit covers the whole loop and not one
    // pass: a loop begun at 100.0 may run until 115.0 and is reported on the first check after
    // that.
    if (GetTimeSinceStartup() - startTime <= 15.0)
        return;
    LudraStr message = Format("Stuck in loop at %s line %d", file, line);
    printf_console("%s\n", message.c_str());
    ErrorString(message.c_str());
    AudioFatal(message.c_str());
}

SoundManager* GetSoundManager()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetSoundManager() : nullptr;
}

LoadState SoundHandleAPI::GetLoadState(const SoundHandle::Instance* instance)
{
    // A null instance reads as kUnloaded, so the result of GetInstance can be passed without a
    // test.
    return instance != nullptr ? instance->m_LoadState : kUnloaded;
}

// --- SoundHandle ---

SoundHandle::SoundHandle(Instance* instance) : m_Data(instance != nullptr ? instance->m_WeakPtrData : nullptr)
{
    // An instance already disposed has no shared data left, so a handle made from it is empty.
    if (m_Data != nullptr)
        m_Data->Retain();
}

SoundHandle::SoundHandle(const SoundHandle& other) : m_Data(other.m_Data)
{
    if (m_Data != nullptr)
        m_Data->Retain();
}

namespace
{
// Drops one reference; a sound left with only its own may be disposed.
void LetGo(SoundHandle::SharedData* data)
{
    if (data == nullptr)
        return;
    // The instance is fetched before the reference is dropped, because data must not be touched
    // after what may have been its last Release. A null here means the sound was disposed and only
    // the shared block was still held.
    SoundHandle::Instance* instance = data->Get();
    data->Release();
    if (instance != nullptr)
        instance->ReleaseIfNotReferenced();
}
}  // namespace

SoundHandle& SoundHandle::operator=(const SoundHandle& other)
{
    // The new reference is taken before the old one is dropped. On self-assignment of a sole
    // handle the count goes 2, 3, 2; the other order would pass through 1 and dispose the sound.
    if (other.m_Data != nullptr)
        other.m_Data->Retain();
    SharedData* old = m_Data;
    m_Data = other.m_Data;
    LetGo(old);
    return *this;
}

SoundHandle::~SoundHandle()
{
    Release();
}

void SoundHandle::Release()
{
    // The member is emptied before the reference goes, so a second Release, or the destructor
    // after a Release, finds nothing to drop.
    SharedData* old = m_Data;
    m_Data = nullptr;
    LetGo(old);
}

SoundHandle::Instance* SoundHandle::operator->() const
{
    return GetInstance();
}

SoundHandle::Instance* SoundHandle::GetInstance() const
{
    __audio_mainthread_check_internal("SoundHandle::Instance* SoundHandle::GetInstance() const");
    // Null both for an empty handle and for a sound disposed while the handle was held, so callers
    // have to test it each time.
    return m_Data != nullptr ? m_Data->Get() : nullptr;
}

SoundChannel SoundHandle::CreateChannel(bool paused)
{
    Instance* instance = GetInstance();
    if (instance == nullptr || instance->m_LoadState == kFailed)
        return SoundChannel();
    // The handle is passed by reference because a stream that is already playing redirects it to a
    // second instance.
    return instance->CreateChannel(*this, paused);
}

// --- SoundHandle::Instance ---

SoundHandle::Instance::Instance(const StreamedResource& resource, int subsoundIndex, FMOD_MODE mode, uint32_t flags,
                                SampleClip* clip, int32_t clipInstanceID)
    : m_SubsoundIndex(subsoundIndex),
      m_Mode(mode),
      m_PreResolvedClip(clip),
      m_ClipInstanceID(clipInstanceID),
      m_Flags(flags),
      m_Resource(resource)
{
    // The kit is given the address of m_UserData as the sound's user data, so the instance must
    // stay at its address while the kit holds the sound.
    m_UserData.tag = SoundUserDataTag(kSoundInstanceUserDataText);
    m_UserData.object = this;
    m_UserData.typeText = kSoundInstanceUserDataText;
    m_WeakPtrData = NewSoundShared(this);
}

int SoundHandle::Instance::ReferenceCount() const
{
    // Includes the instance's own reference, and is 0 once Dispose has let go of the shared data.
    return m_WeakPtrData != nullptr ? m_WeakPtrData->GetRefCount() : 0;
}

void SoundHandle::Instance::LeaveRing()
{
    // The ring is circular and an instance alone in it is its own neighbour, so leaving twice or
    // leaving a ring of one changes nothing.
    m_RingPrev->m_RingNext = m_RingNext;
    m_RingNext->m_RingPrev = m_RingPrev;
    m_RingPrev = m_RingNext = this;
}

void SoundHandle::Instance::JoinRingAfter(Instance& other)
{
    // Any former ring is left first, so that its links stay whole. With a ring A, B, joining C
    // after A gives A, C, B.
    LeaveRing();
    m_RingPrev = &other;
    m_RingNext = other.m_RingNext;
    other.m_RingNext->m_RingPrev = this;
    other.m_RingNext = this;
}

// Advances the load by at most one step per call: kLoadingBase goes to kLoadingSubSound, or
// straight to kLoaded for a file without subsounds, and kLoadingSubSound goes to kLoaded. Either
// can end in kFailed. In other states the call does nothing, so polling a finished sound is
// harmless.
void SoundHandle::Instance::UpdateLoadState()
{
    FMOD_OPENSTATE state = FMOD_OPENSTATE_LOADING;
    if (m_LoadState == kLoadingBase)
    {
        if (m_FSB == nullptr || m_FSB->getOpenState(&state, nullptr, nullptr, nullptr) != FMOD_OK)
        {
            // A query that fails is taken as a failed load only if the kit also reported the error
            // state; otherwise the state is kept and the next poll asks again.
            if (m_FSB != nullptr && state == FMOD_OPENSTATE_ERROR)
                m_LoadState = kFailed;
            return;
        }
        if (state == FMOD_OPENSTATE_READY)
        {
            CheckSoundCall(m_FSB->setUserData(&m_UserData), "m_FSB->setUserData(&m_UserData)");
            int numSubSounds = 0;
            CheckSoundCall(m_FSB->getNumSubSounds(&numSubSounds), "m_FSB->getNumSubSounds(&numSubSounds)");
            if (numSubSounds < 1)
            {
                // Without subsounds the opened file is itself the sound. The pointer moves over
                // instead of being copied, so that just one of the two members stands for it at
                // release.
                m_Sound = m_FSB;
                m_FSB = nullptr;
                m_LoadState = kLoaded;
            }
            else if (m_FSB->getSubSound(m_SubsoundIndex, &m_Sound) == FMOD_OK)
            {
                // The subsound has an open state of its own, so it is polled separately before it
                // counts as loaded. If getSubSound fails, the state stays kLoadingBase and the
                // next poll tries again.
                m_LoadState = kLoadingSubSound;
            }
        }
        else if (state == FMOD_OPENSTATE_ERROR)
        {
            m_LoadState = kFailed;
        }
    }
    else if (m_LoadState == kLoadingSubSound)
    {
        if (m_Sound == nullptr || m_Sound->getOpenState(&state, nullptr, nullptr, nullptr) != FMOD_OK)
            return;
        if (state == FMOD_OPENSTATE_READY)
        {
            CheckSoundCall(m_Sound->setUserData(&m_UserData), "m_Sound->setUserData(&m_UserData)");
            m_LoadState = kLoaded;
        }
        else if (state == FMOD_OPENSTATE_ERROR)
        {
            m_LoadState = kFailed;
        }
    }
}

// Returns an empty channel if nothing can play, a running one if the sound is loaded, or a pending
// one that buffers its parameters. The handle may come back pointing at another instance, so the
// caller must go on with that one.
SoundChannel SoundHandle::Instance::CreateChannel(SoundHandle& handle, bool paused)
{
    __audio_mainthread_check_internal("SoundChannel SoundHandle::Instance::CreateChannel(SoundHandle&, bool)");
    SoundManager* manager = GetSoundManager();
    FMOD::System* system = KitSystem();
    if (m_LoadState == kFailed || manager == nullptr || system == nullptr)
        return SoundChannel();
    if (m_Disposed)
    {
        ErrorStringObject("Error: Trying to play disposed sound!\n", m_ClipInstanceID);
        return SoundChannel();
    }
    if ((m_Flags & 2u) != 0 && !m_ChannelInstances.empty())
    {
        // A stream feeds one channel: a second playback opens the resource again.
        SoundHandle second = manager->GetHandle(m_Resource, m_SubsoundIndex, m_Mode, m_Flags, m_PreResolvedClip,
                                                m_ClipInstanceID);
        Instance* other = second.GetInstance();
        if (other == nullptr)
            return SoundChannel();
        // Joining the ring lets DynamicUnload reach this extra instance from the first one, whose
        // clip knows nothing of it.
        other->JoinRingAfter(*this);
        if (other->m_LoadState == kFailed)
        {
            manager->DisposeSound(*other);
            return SoundChannel();
        }
        handle = second;
        // The recursion goes one level deep: the new instance has no channels yet, so it does not
        // take the stream branch again.
        if (other->m_LoadState == kLoaded)
            return other->CreateChannel(handle, paused);
        SoundChannel deferred = SoundChannel::Create(handle, paused);
        // The channel joins the lists of the second instance, since it is that instance's load
        // which will start it.
        other->m_PendingChannels.push_back(deferred->m_PendingNode);
        other->m_ChannelInstances.push_back(deferred->m_InstanceNode);
        return deferred;
    }
    if (m_LoadState == kLoaded)
    {
        SoundChannel channel = SoundChannel::Create(handle, paused);
        FMOD::Channel* kitChannel = nullptr;
        // The third argument starts the channel paused, so nothing is heard before its parameters
        // are in place.
        FMOD_RESULT result = system->playSound(-1, m_Sound, true, &kitChannel);
        if (result == FMOD_OK && kitChannel != nullptr)
        {
            m_ChannelInstances.push_back(channel->m_InstanceNode);
            channel->SetFMODChannel(kitChannel);
            return channel;
        }
        ReportPlayFailure(result, m_ClipInstanceID);
        // A kit that is not ready keeps the channel as pending and the caller gets a valid one.
        // Other failures destroy the channel below and return an empty one.
        if (result == FMOD_ERR_NOTREADY)
        {
            m_PendingChannels.push_back(channel->m_PendingNode);
            m_ChannelInstances.push_back(channel->m_InstanceNode);
            return channel;
        }
        // The raw pointer is taken before the weak handle is released, as it cannot be had from
        // the handle afterwards. No list holds this channel's instance or pending node yet, so it
        // can be destroyed here.
        SoundChannelInstance* unused = channel.GetInstance();
        channel.Release();
        unused->~SoundChannelInstance();
        free_alloc_internal(unused, kMemAudio);
        return SoundChannel();
    }
    // Still loading: the channel waits, its parameters buffered.
    SoundChannel deferred = SoundChannel::Create(handle, paused);
    // A waiting channel is on two lists: the pending one, which Update walks when the load ends,
    // and the list of channels, through which Dispose and the destructor find it.
    m_PendingChannels.push_back(deferred->m_PendingNode);
    m_ChannelInstances.push_back(deferred->m_InstanceNode);
    return deferred;
}

void SoundHandle::Instance::ReleaseIfNotReferenced()
{
    // A count of 1 is the instance's own reference: with one handle out it is 2, and releasing
    // that handle brings it here. A sound still loading is left on its list. Disposal merely
    // queues the instance, so it is still valid when this returns.
    if (ReferenceCount() == 1 && (m_LoadState == kLoaded || m_LoadState == kFailed))
    {
        if (SoundManager* manager = GetSoundManager())
            manager->DisposeSound(*this);
    }
}

// Ends the channels, empties the handles and queues the instance for destruction. The object
// itself outlives the call, which DynamicUnload and ReleaseSoundsOfClip rely on.
void SoundHandle::Instance::Dispose()
{
    // Holds the count above 1 while the channels let go of their handles, so that none of them
    // triggers ReleaseIfNotReferenced halfway through.
    SoundHandle self(this);
    double start = GetTimeSinceStartup();
    while (!m_ChannelInstances.empty())
    {
        SoundManagerWatchDog::Update(start, kSoundManagerFile, __LINE__);
        SoundChannelInstance* channel = m_ChannelInstances.front().GetData();
        if (channel->m_FMODChannel == nullptr)
        {
            // A pending channel has no kit channel to end it: it leaves now.
            channel->Stop();
            channel->m_InstanceNode.RemoveFromList();
            continue;
        }
        channel->Stop();
        if (channel->m_InstanceNode.IsInList() && m_ChannelInstances.front().GetData() == channel)
            channel->m_InstanceNode.RemoveFromList();
    }
    if (m_WeakPtrData != nullptr)
    {
        // Clear makes the handles still held elsewhere read null, and Release gives up the
        // instance's own reference; the shared block stays for those handles.
        m_WeakPtrData->Clear();
        m_WeakPtrData->Release();
        m_WeakPtrData = nullptr;
    }
    LeaveRing();
    if (SoundManager* manager = GetSoundManager())
        manager->DisposeSound(*this);
}

SoundHandle::Instance::~Instance()
{
    // Handles read empty first, so that channels letting go of this sound
    // do not dispose it again.
    if (m_WeakPtrData != nullptr)
    {
        m_WeakPtrData->Clear();
        m_WeakPtrData->Release();
        m_WeakPtrData = nullptr;
    }
    double start = GetTimeSinceStartup();
    while (!m_ChannelInstances.empty())
    {
        SoundManagerWatchDog::Update(start, kSoundManagerFile, __LINE__);
        SoundChannelInstance* channel = m_ChannelInstances.front().GetData();
        // Unlinked before the stop, so the loop moves on whether the end report comes during Stop
        // or later.
        channel->m_InstanceNode.RemoveFromList();
        if (channel->m_FMODChannel != nullptr)
        {
            channel->Stop();  // its end report destroys it
            continue;
        }
        // A channel that never got a kit channel gets no end report: it
        // goes with its sound.
        channel->m_PendingNode.RemoveFromList();
        channel->~SoundChannelInstance();
        free_alloc_internal(channel, kMemAudio);
    }
    LeaveRing();
    // Releasing the opened file also frees the subsounds taken from it, so m_Sound is released by
    // itself only if there is no m_FSB.
    if (m_FSB != nullptr)
        CheckSoundCall(m_FSB->release(), "m_FSB->release()");
    else if (m_Sound != nullptr)
        CheckSoundCall(m_Sound->release(), "m_Sound->release()");
    m_Node.RemoveFromList();
    m_PendingChannels.clear();
}

// --- SoundManager ---

SoundManager::SoundManager()
{
    GlobalCallbacks::Get().exitPlayMode.Register(&SoundManager::OnExitPlayModeStatic);
}

SoundManager::~SoundManager()
{
    GlobalCallbacks::Get().exitPlayMode.Unregister(&SoundManager::OnExitPlayModeStatic);
    FMOD::System* system = KitSystem();
    double start = GetTimeSinceStartup();
    // Loads have to end before their sounds can be destroyed, so the manager and the kit are both
    // driven until the loading list is empty.
    while (!m_LoadingSounds.empty())
    {
        SoundManagerWatchDog::Update(start, kSoundManagerFile, __LINE__);
        Update();
        if (system != nullptr)
            system->update();
        if (!m_LoadingSounds.empty())
            Thread::Sleep(0.001);
    }
    // Dispose takes the front sound off this list through GetSoundManager, so that must still
    // return this manager here, or the loop would not end.
    while (!m_LoadedSounds.empty())
        m_LoadedSounds.front().GetData()->Dispose();
    FlushDisposedSounds();
    m_AllChannels.clear();
    m_ModifiedClips.clear();
}

void SoundManager::OnExitPlayModeStatic()
{
    if (SoundManager* sounds = GetSoundManager())
        sounds->OnExitPlayMode();
}

void SoundManager::OnExitPlayMode()
{
    __audio_mainthread_check_internal("void SoundManager::OnExitPlayMode()");
    double start = GetTimeSinceStartup();
    for (auto it = m_ModifiedClips.begin(); it != m_ModifiedClips.end();)
    {
        SoundManagerWatchDog::Update(start, kSoundManagerFile, __LINE__);
        SampleClip* clip = it->GetData();
        ++it;  // unloading or reloading takes the clip off the list
        // Clips that are preloaded, or not loaded on request, must have their data back after play
        // mode and are reloaded; the others just drop it and load again when asked.
        if (clip->m_PreloadAudioData || !clip->IsLoadedOnRequest())
        {
            // Reload belongs to AudioClip, so the class is checked before the cast.
            if (clip->GetClassIDVirtualInternal() == ClassID_AudioClip)
                static_cast<AudioClip*>(clip)->Reload();
        }
        else
        {
            clip->UnloadAudioData();
        }
    }
}

void SoundManager::RegisterModifiedClip(SampleClip& clip)
{
    m_ModifiedClips.push_back(clip.m_ModifiedNode);
}

void SoundManager::UnloadDynamicClip(SampleClip& clip)
{
    // The ring is unloaded while the clip's handle still leads to it; after ReleaseSound the other
    // instances could not be found from the clip.
    if (SoundHandle::Instance* instance = clip.GetSoundHandle().GetInstance())
        DynamicUnload(*instance);
    clip.ReleaseSound();
    clip.m_ModifiedNode.RemoveFromList();
}

void SoundManager::ReleaseSoundsOfClip(const SampleClip& clip)
{
    __audio_mainthread_check_internal("void SoundManager::ReleaseSoundsOfClip(const SampleClip&)");
    // The stream thread reads a script clip's samples through the clip
    // itself, and a playing channel keeps its sound alive past the clip's
    // own handle; the kit calls nothing of a sound once its release returns.
    // Sounds still loading read their files, never the clip.
    std::vector<SoundHandle::Instance*> made;
    // The matches are gathered first because Dispose and DestroyInstance move or unlink nodes,
    // which would upset a walk of these lists.
    for (List<ListNode<SoundHandle::Instance>>* list : {&m_LoadedSounds, &m_DisposedSounds})
    {
        for (auto it = list->begin(); it != list->end(); ++it)
        {
            SoundHandle::Instance* instance = it->GetData();
            if (instance->m_PreResolvedClip == &clip &&
                (instance->m_LoadState == kLoaded || instance->m_LoadState == kFailed))
                made.push_back(instance);
        }
    }
    for (SoundHandle::Instance* instance : made)
    {
        if (!instance->m_Disposed)
            instance->Dispose();
        // Destroyed at once instead of on the next Update, so the kit has released the sound
        // before the clip's samples go away.
        DestroyInstance(instance);
    }
}

// Opens the resource anew on each call; equal arguments do not share an instance. A non-blocking
// mode returns a handle to a sound still loading, while a blocking one is polled here first.
// Failure gives an empty handle.
SoundHandle SoundManager::GetHandle(const StreamedResource& resource, int subsoundIndex, FMOD_MODE mode,
                                    uint32_t flags, SampleClip* clip, int32_t clipInstanceID)
{
    __audio_mainthread_check_internal("SoundHandle SoundManager::GetHandle(const StreamedResource&, int, FMOD_MODE, "
                                      "uint32_t, SampleClip*)");
    FMOD::System* system = KitSystem();
    if (system == nullptr)
        return SoundHandle();
    SoundHandle::Instance* instance = NewInstance(resource, subsoundIndex, mode, flags, clip, clipInstanceID);
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize = kFMODCreateSoundExInfoSizeTag;
    const bool nonBlocking = (mode & FMOD_NONBLOCKING) != 0;
    if (nonBlocking)
    {
        m_LoadingSounds.push_back(instance->m_Node);
    }
    else
    {
        m_LoadedSounds.push_back(instance->m_Node);
        // The blocking path suggests a bank to the kit. The non-blocking path leaves the type
        // unknown, so the retry below does not apply to it.
        info.suggestedsoundtype = FMOD_SOUND_TYPE_BANK;
    }
    info.userdata = &instance->m_UserData;
    // The kit's fields are 32 bits wide and get the low 32 bits, so offset and size must stay
    // below 4 GiB: an offset of 0x100000010 would arrive as 0x10.
    info.fileoffset = unsigned(resource.m_Offset & 0xFFFFFFFFu);
    info.length = unsigned(resource.m_Size & 0xFFFFFFFFu);
    FMOD_RESULT result = system->createSound(resource.m_Source.c_str(), mode, &info, &instance->m_FSB);
    // The file is not of the suggested type, so the kit is asked once more to find the type
    // itself.
    if (result == FMOD_ERR_FORMAT && info.suggestedsoundtype != FMOD_SOUND_TYPE_UNKNOWN)
    {
        info.suggestedsoundtype = FMOD_SOUND_TYPE_UNKNOWN;
        result = system->createSound(resource.m_Source.c_str(), mode, &info, &instance->m_FSB);
    }
    if (result != FMOD_OK)
    {
        ErrorStringObject(Format("Error: Cannot create FMOD::Sound instance for resource %s, (%s)",
                                 resource.m_Source.c_str(), FMOD_ErrorString(result))
                              .c_str(),
                          clipInstanceID);
        // Cleared so that the destructor does not release a sound that was never made. The
        // destructor also takes the instance off the list it joined above.
        instance->m_FSB = nullptr;
        DestroyInstance(instance);
        return SoundHandle();
    }
    SoundHandle handle(instance);
    if (!nonBlocking && !AwaitLoading(*instance))
    {
        // Dropping the handle brings the count from 2 to 1 on a failed sound, which queues it for
        // disposal, and Update destroys it later. The direct destruction below is for an instance
        // that was not queued, such as when no manager could be reached.
        handle = SoundHandle();
        if (instance->m_WeakPtrData == nullptr || instance->m_Disposed)
            return SoundHandle();
        DestroyInstance(instance);
        return SoundHandle();
    }
    return handle;
}

FMOD_RESULT SoundManager::createSound(const char* name, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo,
                                      SoundHandle& handle, uint32_t flags, SampleClip* clip, int32_t clipInstanceID)
{
    __audio_mainthread_check_internal("FMOD_RESULT SoundManager::createSound(const char*, FMOD_MODE, "
                                      "FMOD_CREATESOUNDEXINFO*, SoundHandle&, uint32_t, SampleClip*)");
    FMOD::System* system = KitSystem();
    if (system == nullptr)
    {
        handle = SoundHandle();
        return FMOD_ERR_UNINITIALIZED;
    }
    SoundHandle::Instance* instance = NewInstance(StreamedResource(), -1, mode, flags, clip, clipInstanceID);
    // With no bank to step through, the state is set to kLoaded from the start and UpdateLoadState
    // leaves it alone. A non-blocking sound still goes on the loading list, and the next Update
    // moves it over.
    instance->m_LoadState = kLoaded;
    const bool nonBlocking = (mode & FMOD_NONBLOCKING) != 0;
    (nonBlocking ? m_LoadingSounds : m_LoadedSounds).push_back(instance->m_Node);
    // Written into the caller's structure, replacing any user data it held.
    if (exinfo != nullptr)
        exinfo->userdata = &instance->m_UserData;
    FMOD_RESULT result = system->createSound(name, mode, exinfo, &instance->m_Sound);
    if (result != FMOD_OK)
    {
        instance->m_Sound = nullptr;
        DestroyInstance(instance);
        handle = SoundHandle();
        return result;
    }
    SoundHandle made(instance);
    if (nonBlocking || AwaitLoading(*instance))
    {
        handle = made;
        return FMOD_OK;
    }
    made = SoundHandle();
    DestroyInstance(instance);
    handle = SoundHandle();
    return FMOD_ERR_FILE_NOTFOUND;
}

// Wraps a kit sound made elsewhere. The instance takes ownership, since its destructor releases
// the sound.
SoundHandle SoundManager::GetHandleFromFMODSound(FMOD::Sound* sound, uint32_t flags, SampleClip* clip,
                                                 int32_t clipInstanceID)
{
    __audio_mainthread_check_internal("SoundHandle SoundManager::GetHandleFromFMODSound(FMOD::Sound*, uint32_t, "
                                      "SampleClip*)");
    if (sound == nullptr)
        return SoundHandle();
    double start = GetTimeSinceStartup();
    for (auto it = m_LoadedSounds.begin(); it != m_LoadedSounds.end(); ++it)
    {
        SoundManagerWatchDog::Update(start, kSoundManagerFile, __LINE__);
        SoundHandle::Instance* existing = it->GetData();
        // One kit sound keeps one instance; two would both release it. The flags and clip passed
        // in are ignored when an instance is found.
        if (existing->m_LoadState == kLoaded && existing->m_Sound == sound)
            return SoundHandle(existing);
    }
    SoundHandle::Instance* instance = NewInstance(StreamedResource(), -1, 0, flags, clip, clipInstanceID);
    instance->m_Sound = sound;
    CheckSoundCall(sound->getMode(&instance->m_Mode), "sound->getMode(&instance->m_Mode)");
    instance->m_LoadState = kLoaded;
    m_LoadedSounds.push_back(instance->m_Node);
    return SoundHandle(instance);
}

// Two polls match the two load steps of a blocking open: the first goes from the file to its
// subsound, the second from the subsound to loaded. A sound still loading after both counts as
// success; kFailed alone gives false.
bool SoundManager::AwaitLoading(SoundHandle::Instance& instance)
{
    if (instance.m_LoadState == kLoaded || instance.m_LoadState == kFailed)
        return instance.m_LoadState == kLoaded;
    instance.UpdateLoadState();
    if (instance.m_LoadState == kLoaded || instance.m_LoadState == kFailed)
        return instance.m_LoadState == kLoaded;
    instance.UpdateLoadState();
    return instance.m_LoadState != kFailed;
}

bool SoundManager::StartPendingChannel(SoundHandle::Instance& instance, SoundChannelInstance& channel)
{
    FMOD::System* system = KitSystem();
    FMOD::Channel* kitChannel = nullptr;
    FMOD_RESULT result = system != nullptr ? system->playSound(-1, instance.m_Sound, true, &kitChannel)
                                           : FMOD_ERR_UNINITIALIZED;
    if (result != FMOD_OK || kitChannel == nullptr)
    {
        ReportPlayFailure(result, instance.m_ClipInstanceID);
        return false;
    }
    // The kit channel is set first, because without one the parameters would go back into the
    // buffer. The pause state comes last, so that the sound is not heard before its parameters and
    // volume are applied.
    channel.SetFMODChannel(kitChannel);
    channel.ApplyBufferedParameters();
    channel.UpdateVolume();
    channel.UpdatePauseState();
    return true;
}

void SoundManager::UpdateChannels()
{
    double start = GetTimeSinceStartup();
    for (auto it = m_AllChannels.begin(); it != m_AllChannels.end(); ++it)
    {
        SoundManagerWatchDog::Update(start, kSoundManagerFile, __LINE__);
        it->GetData()->Update();
    }
}

void SoundManager::Update()
{
    __audio_mainthread_check_internal("void SoundManager::Update()");
    UpdateChannels();
    double start = GetTimeSinceStartup();
    for (auto it = m_LoadingSounds.begin(); it != m_LoadingSounds.end();)
    {
        SoundManagerWatchDog::Update(start, kSoundManagerFile, __LINE__);
        SoundHandle::Instance* instance = it->GetData();
        ++it;  // the instance may move to another list
        ++instance->m_UpdateCount;
        instance->UpdateLoadState();
        if (instance->m_LoadState == kLoaded)
        {
            if (instance->m_PendingChannels.empty())
            {
                m_LoadedSounds.push_back(instance->m_Node);
                continue;
            }
            bool attempted = false;
            for (auto pending = instance->m_PendingChannels.begin(); pending != instance->m_PendingChannels.end();)
            {
                SoundChannelInstance* channel = pending->GetData();
                // Advanced before the channel is unlinked, which would invalidate the iterator.
                ++pending;
                if (channel->m_StopRequested)
                {
                    channel->m_PendingNode.RemoveFromList();
                    continue;
                }
                // Set even if the start then fails; that channel stays pending and the sound is
                // kept.
                attempted = true;
                if (StartPendingChannel(*instance, *channel))
                    channel->m_PendingNode.RemoveFromList();
            }
            // Nobody wants the sound any more if all waiting channels asked to stop. With two
            // waiting and both stopped it is disposed; with one stopped and one tried it goes to
            // the loaded list.
            if (!attempted)
                DisposeSound(*instance);
            else
                m_LoadedSounds.push_back(instance->m_Node);
        }
        else if (instance->m_LoadState == kFailed)
        {
            DisposeSound(*instance);
        }
    }
    // Runs after the loading pass, so a sound that failed or was abandoned above is destroyed
    // within the same Update.
    for (auto it = m_DisposedSounds.begin(); it != m_DisposedSounds.end();)
    {
        SoundManagerWatchDog::Update(start, kSoundManagerFile, __LINE__);
        SoundHandle::Instance* instance = it->GetData();
        ++it;
        if (instance->m_LoadState != kLoaded && instance->m_LoadState != kFailed)
        {
            // Still loading: poll it so that its load can end.
            instance->UpdateLoadState();
            continue;
        }
        DestroyInstance(instance);
    }
}

void SoundManager::FlushDisposedSounds()
{
    FMOD::System* system = KitSystem();
    double start = GetTimeSinceStartup();
    // Update destroys what has finished loading, so further passes are needed just for disposed
    // sounds whose load is still running.
    while (!m_DisposedSounds.empty())
    {
        SoundManagerWatchDog::Update(start, kSoundManagerFile, __LINE__);
        Update();
        if (system != nullptr)
            system->update();
        if (!m_DisposedSounds.empty())
            Thread::Sleep(0.01);
    }
}

void SoundManager::DisposeSound(SoundHandle::Instance& instance)
{
    // Makes repeated disposal harmless, since handles, channels and Dispose can each ask for it.
    // The flag also makes CreateChannel refuse the sound while it waits to be destroyed.
    if (instance.m_Disposed)
        return;
    m_DisposedSounds.push_back(instance.m_Node);
    instance.m_Disposed = true;
}

void SoundManager::DynamicUnload(SoundHandle::Instance& instance)
{
    // Every instance of the ring goes, starting with the given one.
    SoundHandle::Instance* next = instance.m_RingNext;
    instance.Dispose();
    double start = GetTimeSinceStartup();
    // With a ring A, B, C and A given, A is disposed above, B in the loop, and C is then its own
    // neighbour, which ends the loop and leaves C to the last lines. An instance alone in its ring
    // skips both.
    while (next != &instance && next->m_RingNext != next)
    {
        SoundManagerWatchDog::Update(start, kSoundManagerFile, __LINE__);
        SoundHandle::Instance* after = next->m_RingNext;
        next->Dispose();
        next = after;
    }
    if (next != &instance)
        next->Dispose();
}
