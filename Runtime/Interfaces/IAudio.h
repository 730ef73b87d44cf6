// The interface the audio module publishes; the core only stores and returns it.
#pragma once

#include <cstdint>

namespace FMOD
{
class DSP;
}
class AudioClip;
class AudioCustomFilter;
class KeltoBehaviour;
class WWW;

class IAudio
{
public:
    virtual void SetListenerPause(bool paused) = 0;
    virtual void SetApplicationPause(bool paused) = 0;
    virtual void FixedUpdate() = 0;
    virtual void Update() = 0;
    virtual void StopVideoTextures() = 0;
    virtual void UpdateVideoTextures() = 0;
    virtual void PauseVideoTextures() = 0;
    virtual void SuspendVideoTextures() = 0;
    virtual void ResumeVideoTextures() = 0;
    // A clip streaming from a download, or null when it cannot.
    virtual AudioClip* CreateAudioClipFromWWW(WWW& download, bool realtimeStream, bool compressed,
                                              int32_t soundType) = 0;
    virtual bool IsFormatSupportedByPlatform(const char* extension) = 0;
    virtual FMOD::DSP* GetOrCreateDSPFromCustomFilter(AudioCustomFilter* filter) = 0;
    virtual AudioCustomFilter* CreateAudioCustomFilter(KeltoBehaviour* behaviour) = 0;
    virtual void DeleteAudioCustomFilter(AudioCustomFilter* filter) = 0;
    virtual FMOD::DSP* GetDSPFromAudioCustomFilter(AudioCustomFilter* filter) = 0;
    virtual void SetBypassOnDSP(FMOD::DSP* dsp, bool bypass) = 0;
    virtual void AudioManagerAwakeFromLoad(int32_t awakeMode) = 0;
    // The module's clean-up deletes the interface through it.
    virtual ~IAudio() = default;
};

IAudio* GetIAudio();
void SetIAudio(IAudio* instance);
