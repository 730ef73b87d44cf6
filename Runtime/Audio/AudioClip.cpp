#include "Runtime/Audio/AudioClip.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
constexpr const char* kAudioClipFile = "Runtime/Audio/AudioClip";
}  // namespace

void SampleClip::RegisterClass()
{
    RegisterObjectClass<SampleClip>("SampleClip", false);
}

void AudioClip::RegisterClass()
{
    RegisterObjectClass<AudioClip>("AudioClip", false);
}

void RegisterClass_SampleClip()
{
    RegisterInitializeClassCallback(ClassID_SampleClip, &SampleClip::RegisterClass, nullptr, nullptr, nullptr);
}

void RegisterClass_AudioClip()
{
    RegisterInitializeClassCallback(ClassID_AudioClip, &AudioClip::RegisterClass, nullptr, nullptr, nullptr);
}

const ObjectTransferRedirects<SampleClip> SampleClip::kTransferRedirects;
const ObjectTransferRedirects<AudioClip> AudioClip::kTransferRedirects;

SampleClip::SampleClip(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}

SampleClip::~SampleClip() = default;

template <class TransferFunction>
void SampleClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

void SampleClip::MainThreadCleanup()
{
    m_ModifiedNode.RemoveFromList();
    Super::MainThreadCleanup();
}

LoadState SampleClip::GetLoadState() const
{
    if (IsAudioDisabled())
        return kUnloaded;
    return SoundHandleAPI::GetLoadState(m_Sound.GetInstance());
}

void SampleClip::LoadBaseSound()
{
    if ((!m_PreloadAudioData && !m_LoadedOnRequest) || m_Resource.m_Source.empty())
        return;
    SoundManager* sounds = GetSoundManager();
    if (sounds == nullptr)
        return;
    const bool hardware = m_CompressionFormat == 4 || m_CompressionFormat == 5;
    FMOD_MODE mode;
    uint32_t flags = 0;
    if (m_IsTrackerFormat)
    {
        mode = hardware ? 0x4032 : 0x4052;
        flags = m_LoadType == 1 ? 2u : 0u;
        if (m_LoadInBackground)
            ErrorStringObject("At present background loading of tracked music files is not supported and will "
                              "therefore block the system. Consider changing the load type of the AudioClip such "
                              "that it is loaded when the scene is initialized.",
                              GetInstanceID());
    }
    else
    {
        mode = hardware ? 0x32 : 0x52;
        if (m_LoadInBackground)
            mode |= FMOD_NONBLOCKING;
    }
    int loadType = m_LoadType;
    if (loadType == 1 && m_Channels > 2 && m_CompressionFormat != 0)
        loadType = 2;
    if (loadType == 2)
    {
        mode |= FMOD_CREATESTREAM;
        flags = 2;
    }
    else if (loadType == 1)
    {
        mode |= FMOD_CREATECOMPRESSEDSAMPLE;
    }
    else if (loadType == 0)
    {
        mode |= FMOD_CREATESAMPLE;
    }
    else
    {
        return;
    }
    m_Sound = sounds->GetHandle(m_Resource, m_SubsoundIndex, mode, flags, this, GetInstanceID());
}

bool SampleClip::LoadAudioData()
{
    if (IsAudioDisabled())
        return true;
    if (m_PreloadAudioData || m_LoadedOnRequest)
        return false;
    m_LoadedOnRequest = true;
    LoadBaseSound();
    if (SoundManager* sounds = GetSoundManager())
        sounds->RegisterModifiedClip(*this);
    return true;
}

bool SampleClip::UnloadAudioData()
{
    if (IsAudioDisabled())
        return true;
    if (m_PreloadAudioData)
    {
        ErrorStringObject("Currently only clips that are not pre-loaded can be unloaded via UnloadAudioData().",
                          GetInstanceID());
        return false;
    }
    if (!m_LoadedOnRequest)
        return false;
    LoadState state = SoundHandleAPI::GetLoadState(m_Sound.GetInstance());
    if (state != kLoaded && state != kFailed)
        WarningStringObject("Dynamically unloading a sound that hasn't finished loading yet. If you see this message "
                            "a lot, some scripts may be doing too many dynamic load/unload operations which will "
                            "negatively affect performance.",
                            GetInstanceID());
    m_LoadedOnRequest = false;
    if (SoundManager* sounds = GetSoundManager())
        sounds->UnloadDynamicClip(*this);
    return true;
}

SoundChannel SampleClip::AllocateChannel(bool paused, uint64_t startTime)
{
    if (IsAudioDisabled())
        return SoundChannel();
    if (m_Sound.GetInstance() == nullptr)
        LoadBaseSound();
    SoundChannel channel = m_Sound.CreateChannel(paused);
    if (channel.IsValid() && startTime != 0)
        CheckFMODCall(channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, unsigned(startTime >> 32),
                                        unsigned(startTime & 0xFFFFFFFFu)),
                      kAudioClipFile,
                      "channel->setDelay (FMOD_DELAYTYPE_DSPCLOCK_START, Ludra_HiWord(startTime), "
                      "Ludra_LoWord(startTime))");
    return channel;
}

AudioClip::AudioClip(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}

template <class TransferFunction>
void AudioClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LoadType, "m_LoadType");
    transfer.Transfer(m_Channels, "m_Channels");
    transfer.Transfer(m_Frequency, "m_Frequency");
    transfer.Transfer(m_BitsPerSample, "m_BitsPerSample");
    transfer.Transfer(m_Length, "m_Length");
    transfer.Transfer(m_IsTrackerFormat, "m_IsTrackerFormat");
    transfer.Align();
    transfer.Transfer(m_SubsoundIndex, "m_SubsoundIndex");
    transfer.Transfer(m_PreloadAudioData, "m_PreloadAudioData");
    transfer.Transfer(m_LoadInBackground, "m_LoadInBackground");
    transfer.Transfer(m_Legacy3D, "m_Legacy3D");
    transfer.Align();
    transfer.Transfer(m_Resource, "m_Resource");
    transfer.Transfer(m_CompressionFormat, "m_CompressionFormat");
    transfer.Align();
}

void AudioClip::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    if ((mode & 0x20) != 0)
        return;
    LoadSound();
}

bool AudioClip::LoadSound()
{
    if (IsAudioDisabled())
        return false;
    m_Sound.Release();
    SoundHandle made = CreateSound();
    if (made.GetInstance() == nullptr)
        return false;
    m_Sound = made;
    return true;
}

SoundHandle AudioClip::CreateSound()
{
    if (IsAudioDisabled())
        return SoundHandle();
    LoadBaseSound();
    return m_Sound;
}

void AudioClip::Cleanup()
{
    m_Sound.Release();
}

void AudioClip::MainThreadCleanup()
{
    m_Sound.Release();
    Super::MainThreadCleanup();
}
