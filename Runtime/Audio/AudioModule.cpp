/*
 * Implements the IAudio interface through which the engine core drives audio, passing its calls on
 * to the audio manager, the clips and the script filters. InitializeAudioModule builds the object
 * in audio memory and installs it; CleanupAudioModule uninstalls, destroys and frees it.
 * RegisterModule_Audio enrols these two with the module manager as start-up and clean-up
 * callbacks, while RegisterAudioClasses enrols the class list on its own. The manager is looked up
 * again on each call, so calls that arrive while there is none do nothing.
 */
#include "Runtime/Audio/AudioModule.h"

#include <new>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Audio/AudioFormats.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Interfaces/IAudio.h"
#include "Runtime/Modules/ModuleManager.h"

namespace
{
// Holds no state of its own, so installing or removing it loses nothing but the route to the
// manager.
class AudioModule final : public IAudio
{
public:
    void SetListenerPause(bool paused) override
    {
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->SetListenerPause(paused);
    }
    void SetApplicationPause(bool paused) override
    {
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->SetApplicationPause(paused);
    }
    void FixedUpdate() override
    {
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->FixedUpdate();
    }
    void Update() override
    {
        AudioManager* manager = GetAudioManagerPtr();
        if (manager == nullptr)
            return;
        // The manager goes first, then its sounds, then the finished downloads. Without a manager
        // the early return skips all three, so completed downloads wait too.
        manager->Update();
        if (SoundManager* sounds = manager->GetSoundManager())
            sounds->Update();
        AudioClip::LoadCompletedDownloads();
    }
    // This build plays no movies: there are no video textures to drive.
    void StopVideoTextures() override {}
    void UpdateVideoTextures() override {}
    void PauseVideoTextures() override {}
    void SuspendVideoTextures() override {}
    void ResumeVideoTextures() override {}
    // A new clip streaming from the download; a download it cannot play
    // leaves no clip behind.
    AudioClip* CreateAudioClipFromWWW(WWW& download, bool realtimeStream, bool compressed, int32_t soundType) override
    {
        auto* clip =
            static_cast<AudioClip*>(Object::Produce(ClassID_AudioClip, 0, kMemBaseObject, kCreateAndRegister));
        if (clip == nullptr)
            return nullptr;
        clip->EnableLegacyMode();
        clip->Reset();
        // The stream is set up last, on a clip that has already been reset. On failure the clip is
        // already a registered object, so it has to go through DestroySingleObject rather than a
        // plain delete.
        if (clip->InitStream(&download, nullptr, realtimeStream, compressed, soundType))
            return clip;
        DestroySingleObject(clip);
        return nullptr;
    }
    bool IsFormatSupportedByPlatform(const char* extension) override
    {
        return ::IsFormatSupportedByPlatform(extension);
    }
    FMOD::DSP* GetOrCreateDSPFromCustomFilter(AudioCustomFilter* filter) override
    {
        return filter != nullptr ? filter->GetOrCreateDSP() : nullptr;
    }
    AudioCustomFilter* CreateAudioCustomFilter(KeltoBehaviour* behaviour) override
    {
        void* memory = malloc_internal(sizeof(AudioCustomFilter), 16, kMemAudio, 0, __FILE__, __LINE__);
        // Built by placement new in memory labelled kMemAudio, so it must be given back through
        // DeleteAudioCustomFilter and not with delete.
        return new (memory) AudioCustomFilter(behaviour);
    }
    void DeleteAudioCustomFilter(AudioCustomFilter* filter) override
    {
        if (filter == nullptr)
            return;
        // Undoes the placement new by hand: the destructor first, then the memory, with the same
        // label it was allocated under.
        filter->~AudioCustomFilter();
        free_alloc_internal(filter, kMemAudio);
    }
    FMOD::DSP* GetDSPFromAudioCustomFilter(AudioCustomFilter* filter) override
    {
        return filter != nullptr ? filter->GetDSP() : nullptr;
    }
    // A script filter's unit follows its behaviour: bypassed while it is
    // disabled, and the mixer thread sees the same state.
    void SetBypassOnDSP(FMOD::DSP* dsp, bool bypass) override
    {
        if (dsp == nullptr)
            return;
        // The unit's user data is read as its AudioCustomFilter. A unit that carries none still
        // gets its bypass flag set, just without a filter to tell.
        void* data = nullptr;
        if (dsp->getUserData(&data) == FMOD_OK && data != nullptr)
            static_cast<AudioCustomFilter*>(data)->SetBehaviourEnabled(!bypass);
        dsp->setBypass(bypass);
    }
    void AudioManagerAwakeFromLoad(int32_t awakeMode) override
    {
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->AwakeFromLoad(awakeMode);
    }
};

void RegisterModuleICalls_Audio()
{
}

void InitializeModule_Audio()
{
    InitializeAudioModule();
}

void CleanupModule_Audio()
{
    CleanupAudioModule();
}
}  // namespace

void InitializeAudioModule()
{
    void* memory = malloc_internal(sizeof(AudioModule), 16, kMemAudio, 0, __FILE__, __LINE__);
    SetIAudio(new (memory) AudioModule);
}

void CleanupAudioModule()
{
    // The interface is cleared before the object is destroyed, so that GetIAudio cannot hand out a
    // half-destroyed module. A second call finds null and does nothing.
    IAudio* audio = GetIAudio();
    SetIAudio(nullptr);
    if (audio != nullptr)
    {
        // Destroyed through the interface, then freed by the same address and label that
        // InitializeAudioModule allocated with.
        audio->~IAudio();
        free_alloc_internal(audio, kMemAudio);
    }
}

void RegisterModuleClasses_Audio(ClassRegistrationContext&)
{
    RegisterClass_AudioManager();
    RegisterClass_AudioListener();
    RegisterClass_AudioSource();
    RegisterClass_AudioClip();
    RegisterClass_AudioBehaviour();
    RegisterClass_SampleClip();
    RegisterClass_AudioReverbFilter();
    RegisterClass_AudioHighPassFilter();
    RegisterClass_AudioChorusFilter();
    RegisterClass_AudioReverbZone();
    RegisterClass_AudioEchoFilter();
    RegisterClass_AudioLowPassFilter();
    RegisterClass_AudioDistortionFilter();
    RegisterClass_AudioFilter();
    RegisterClass_AudioMixer();
    RegisterClass_AudioMixerGroup();
    RegisterClass_AudioMixerSnapshot();
}

void RegisterAudioClasses()
{
    RegisterModuleClassRegistration(&RegisterModuleClasses_Audio);
}

void RegisterModule_Audio()
{
    ModuleManager& modules = ModuleManager::Get();
    modules.registerBindings.Register(&RegisterModuleICalls_Audio);
    modules.initialize.Register(&InitializeModule_Audio);
    modules.cleanup.Register(&CleanupModule_Audio);
}
