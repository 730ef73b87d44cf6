// The component that plays sound at its game object: one main channel for
// its clip and any number of one-shots, routed through the source's own dry
// and wet groups into one of the audio manager's four groups, with distance
// attenuation, spatial blend, spread and reverb send driven by curves over
// the listener distance.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Vector3.h"

class AudioClip;
class SampleClip;
class AudioSource;
class AudioMixerGroup;

// The part of every audio component the audio module knows about.
class AudioBehaviour : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID_AudioBehaviour;
    using Super = Behaviour;
    static void RegisterClass();
    static const ObjectTransferRedirects<AudioBehaviour> kTransferRedirects;

    AudioBehaviour(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
};

// A source waiting for the audio manager to turn its requested time into a
// start on the DSP clock.
struct AudioScheduledSource : ListElement
{
    AudioSource* source = nullptr;
    double time = 0.0;
};

class AudioSource final : public AudioBehaviour, public SoundChannelOwner
{
public:
    static constexpr int32_t kClassID = ClassID_AudioSource;
    using Super = AudioBehaviour;
    static void RegisterClass();
    static void InitializeClass();
    static const ObjectTransferRedirects<AudioSource> kTransferRedirects;

    enum RolloffMode
    {
        kRolloffLogarithmic = 0,
        kRolloffLinear = 1,
        kRolloffCustom = 2,
    };

    AudioSource(MemLabelId label, ObjectCreationMode mode);
    ~AudioSource() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Update() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // 0 plays at once, a negative time is a delay in seconds, a positive one
    // an absolute time on the audio clock.
    void Play(double time = 0.0);
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    void Stop(bool stopOneShots);
    bool IsPlaying() const;

    void SetAudioClip(AudioClip* clip);
    AudioClip* GetAudioClip() const;
    void SetPlayOnAwake(bool play) { m_PlayOnAwake = play; }
    bool GetPlayOnAwake() const { return m_PlayOnAwake; }
    void SetVolume(float volume);
    float GetVolume() const { return m_Volume; }
    void SetPitch(float pitch);
    float GetPitch() const { return m_Pitch; }
    void SetLoop(bool loop);
    bool GetLoop() const { return m_Loop; }
    void SetMute(bool mute);
    bool GetMute() const { return m_Mute; }
    void SetPriority(int priority);
    int GetPriority() const { return m_Priority; }
    void SetDopplerLevel(float level);
    float GetDopplerLevel() const { return m_DopplerLevel; }
    void SetMinDistance(float distance);
    float GetMinDistance() const { return m_MinDistance; }
    void SetMaxDistance(float distance);
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetPan(float pan);
    float GetPan() const { return m_Pan; }
    void SetInsideConeAngle(float angle);
    void SetOutsideConeAngle(float angle);
    void SetOutsideConeVolume(float volume);
    int GetRolloffMode() const { return m_RolloffMode; }
    void SetRolloffMode(int mode) { m_RolloffMode = mode; }
    void SetBypassEffects(bool bypass) { m_BypassEffects = bypass; }
    void SetOutputAudioMixerGroup(AudioMixerGroup* group);
    AudioMixerGroup* GetOutputAudioMixerGroup() const;
    void SetBypassListenerEffects(bool bypass) { m_BypassListenerEffects = bypass; }
    void SetBypassReverbZones(bool bypass) { m_BypassReverbZones = bypass; }
    AnimationCurve& GetCustomRolloffCurve() { return m_RolloffCustomCurve; }
    AnimationCurve& GetPanLevelCurve() { return m_PanLevelCustomCurve; }
    AnimationCurve& GetSpreadCurve() { return m_SpreadCustomCurve; }
    AnimationCurve& GetReverbZoneMixCurve() { return m_ReverbZoneMixCustomCurve; }

    // The distance attenuation for a listener `distance` away, in [0, 1].
    float CalculateVolumeModifierForDistance(float distance);
    // The kit's 3D rolloff hook: the attenuation of the source a channel
    // instance plays for; 1 for channels of no source.
    static float rolloffCallback(FMOD::Channel* channel, float distance);
    void CreateOpenALRolloff(float rolloffFactor, float minVolume, float maxVolume);

    void UpdatePauseState();
    void ConfigureFMODGroups();
    // Hangs the filter units of the game object on the wet group, in
    // component order (the last nearest the output).
    void ApplyFilters();
    // The units of the game object's filters and script filters, in
    // component order; script units are created when `create` is set.
    bool GetFilterComponents(std::vector<FMOD::DSP*>& dsps, bool create) const;
    void Cleanup();
    void UnbindFromChannelInstance(WeakPtrSharedData* channel) override;

    const SoundChannel& GetMainChannel() const { return m_Channel; }
    FMOD::ChannelGroup* GetDryGroup() const { return m_dryGroup; }
    FMOD::ChannelGroup* GetWetGroup() const { return m_wetGroup; }
    int OneShotCount() const { return int(m_OneShots.size_slow()); }
    bool HasScheduledStartDelay() const { return m_HasScheduledStartDelay; }
    void SetScheduledStartDelay() { m_HasScheduledStartDelay = true; }

    ListNode<AudioSource> m_Node{this};
    AudioScheduledSource m_ScheduledSource;

private:
    struct OneShot : ListElement
    {
        SoundChannel channel;
    };

    void CreateFMODGroups();
    // Wakes the mixer of the output group, if any.
    void ResumeOutputMixer();
    // Without a clip: plays the first script filter as the main channel.
    bool PlayScriptFilter();
    void AssignProps();
    void DoUpdate();
    bool UpdateParameters(const SoundChannel& channel);
    void CorrectScheduledTimeAfterUnpause(uint64_t ticks);
    // Applies a kit call to the main channel's instance and every one-shot's.
    template <class Fn>
    void ForEachChannel(Fn&& fn);
    Vector3f WorldPosition() const;
    Vector3f Velocity(const Vector3f& position) const;

    PPtr<AudioMixerGroup> m_OutputAudioMixerGroup;
    PPtr<AudioClip> m_AudioClip;
    bool m_PlayOnAwake = true;
    float m_Volume = 1.0f;
    float m_Pitch = 1.0f;
    bool m_Loop = false;
    bool m_Mute = false;
    int m_Priority = 128;
    float m_DopplerLevel = 1.0f;
    float m_MinDistance = 1.0f;
    float m_MaxDistance = 500.0f;
    float m_Pan = 0.0f;
    int m_RolloffMode = kRolloffLogarithmic;
    bool m_BypassEffects = false;
    bool m_BypassListenerEffects = false;
    bool m_BypassReverbZones = false;
    float m_InsideConeAngle = 360.0f;
    float m_OutsideConeAngle = 360.0f;
    float m_OutsideConeVolume = 1.0f;
    AnimationCurve m_RolloffCustomCurve;
    AnimationCurve m_PanLevelCustomCurve;
    AnimationCurve m_SpreadCustomCurve;
    AnimationCurve m_ReverbZoneMixCustomCurve;

    SoundChannel m_Channel;
    List<OneShot> m_OneShots;
    FMOD::ChannelGroup* m_dryGroup = nullptr;
    FMOD::ChannelGroup* m_wetGroup = nullptr;
    bool m_IgnoreListenerVolume = false;
    bool m_IgnoreListenerPause = false;
    bool m_HasScheduledStartDelay = false;
    bool m_HasScheduledEndDelay = false;
    int m_VelocityUpdateMode = 0;
    Vector3f m_LastPosition{0, 0, 0};
    uint64_t m_PauseDSPTime = 0;
    bool m_SourcePaused = true;
    bool m_UpgradedFromOldVersion = false;
    FMOD::DSP* m_PlayingDSP = nullptr;  // a script filter playing as the main channel
};

void RegisterClass_AudioBehaviour();
void RegisterClass_AudioSource();
