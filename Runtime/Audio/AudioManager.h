// The project's audio settings and the owner of the sound kit's system: it
// starts and stops the kit, builds the four channel groups every sound plays
// through, installs the kit's memory and file hooks, keeps the pause state
// and the clock bookkeeping of scheduled starts, and runs the per-frame audio
// work the audio module forwards to it.
#pragma once

#include <atomic>
#include <cstdint>
#include <source_location>
#include <string>

#include "Platform/Native/FMOD/fmod.h"
#include "Runtime/BaseClasses/BaseClassesFwd.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Math/Vector3.h"

class SoundManager;
class AudioScriptBufferManager;
class AudioClip;
class AudioSource;
class WWW;
class AudioListener;
class AudioReverbZone;
class AudioMixer;
struct AudioScheduledSource;

// The process-wide master clock record the master DSP unit advances and
// every effect unit reads: frames mixed since start-up (written by the
// mixer thread only), flags (bit 0 while the sound system runs, bit 1 while
// the player is paused) and the output rate (both written by the main
// thread).
struct AudioMasterDSPInternal
{
    std::atomic<uint64_t> dspTick{0};
    std::atomic<uint32_t> flags{0};
    std::atomic<int> sampleRate{0};
};
extern AudioMasterDSPInternal g_AudioMasterDSPInternal;

// The master DSP's process callback (the kit's mixer thread): counts the
// frames and passes the samples through unchanged.
FMOD_RESULT AudioMasterDSPProcessCallback(FMOD_DSP_STATE* state, float* inbuffer, float* outbuffer,
                                          unsigned int length, int inchannels, int outchannels);

// Logs a failed kit call in the form the whole audio code shares
// ("<file>(<line>) : Error executing <call> (<kit text>)") and answers
// whether the call succeeded; execution goes on either way.
bool CheckFMODCall(FMOD_RESULT result, const char* sourceFile, const char* callText,
                   std::source_location where = std::source_location::current());

// The DSP clock at which a source scheduled for `time` starts: a positive
// time is absolute on the audio clock (the DSP clock less the paused ticks),
// a negative one a delay from `now`; the product is truncated.
uint64_t ScheduledStartClock(double time, uint64_t now, int outputRate, uint64_t pauseTicks);

// 1 - (1 - accuracy)^(1 / samples), through fast polynomial logarithm and
// power approximations; 1 when samples <= 0.
float AudioMeasurement_GetTimeConstant(float accuracy, float numSamples);

class AudioManager final : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = ClassID_AudioManager;
    using Super = GlobalGameManager;
    static const ObjectTransferRedirects<AudioManager> kTransferRedirects;
    static void RegisterClass();

    AudioManager(MemLabelId label, ObjectCreationMode mode);
    ~AudioManager() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool InitFMOD();
    bool InitNormal();
    void CloseFMOD();
    void ShutdownReinitializeAndReload();
    void HandlePendingAudioConfigurationCallback();
    bool ValidateFMODResult(FMOD_RESULT result, const char* message);
    void FixMasterGroupRouting();

    void Update();
    void FixedUpdate();
    void SetApplicationPause(bool paused);
    void SetListenerPause(bool paused);
    void UpdatePauseState();
    bool ShouldSourcePause(bool ignoreListenerPause) const;
    uint64_t GetRealDSPTime() const;
    // Seconds the output has surely taken from the mixer past the DSP clock
    // `since`: none while the deferred device is still opening, and the
    // blocks the mixer has ready ahead of the device are not counted.
    double GetOutputSecondsPlayed(uint64_t since = 0) const;
    uint64_t GetAccumulatedPauseTicks() const { return m_AccumulatedPauseTicks; }
    void UpdateListener(const Vector3f& position, const Vector3f& velocity, const Vector3f& forward,
                        const Vector3f& up);

    // Sources and listeners register while they play or listen; a source's
    // start waits in the scheduled list until the next update.
    void ScheduleSource(AudioSource* source, double time);
    void UnScheduleSource(AudioSource* source);
    void ProcessScheduledSources();
    void AddAudioSource(AudioSource* source);
    void RemoveAudioSource(AudioSource* source);
    void AddAudioListener(AudioListener* listener);
    void RemoveAudioListener(AudioListener* listener);
    // Enabled reverb zones, moved every update.
    void AddAudioReverbZone(AudioReverbZone* zone);
    void RemoveAudioReverbZone(AudioReverbZone* zone);
    bool IsReverbZoneRegistered(const AudioReverbZone* zone) const;
    // Mixers from their load to their clean-up, updated first every frame.
    void AddAudioMixer(AudioMixer* mixer);
    void RemoveAudioMixer(AudioMixer* mixer);
    // Every source configures its groups again, then every mixer its routing.
    void OnMixerChanged();
    // Cleans up every mixer whose output group belongs to `mixer`.
    void CleanupDependentMixers(AudioMixer* mixer);
    // The listener registered last, or null.
    AudioListener* GetAudioListener();
    bool IsSourceRegistered(const AudioSource* source) const;
    // 1 (velocities in the fixed step) when the object or an ancestor has a
    // rigid body, else 2 (per frame).
    static int GetAutomaticUpdateMode(GameObject* gameObject);

    // Kit sounds of the legacy clip sources; null without a system or when
    // the kit refused, its text and result then the last error.
    FMOD::Sound* CreateFMODSoundFromWWW(WWW* download, FMOD_SOUND_TYPE type, FMOD_SOUND_FORMAT format, int frequency,
                                        int channels, bool realtime, bool compressed);
    FMOD::Sound* CreateFMODSoundFromMovie(AudioClip* clip);

    FMOD::System* GetFMODSystem() const { return m_FMODSystem; }
    FMOD::ChannelGroup* GetChannelGroup_FX_IgnoreVolume() const { return m_ChannelGroup_FX_IgnoreVolume; }
    FMOD::ChannelGroup* GetChannelGroup_FX_UseVolume() const { return m_ChannelGroup_FX_UseVolume; }
    FMOD::ChannelGroup* GetChannelGroup_NoFX_IgnoreVolume() const { return m_ChannelGroup_NoFX_IgnoreVolume; }
    FMOD::ChannelGroup* GetChannelGroup_NoFX_UseVolume() const { return m_ChannelGroup_NoFX_UseVolume; }
    SoundManager* GetSoundManager() const { return m_SoundManager; }
    // The pooled script arrays of script filters; null while the sound
    // system is closed or no script side is installed.
    AudioScriptBufferManager* GetScriptBufferManager() const { return m_ScriptBufferManager; }
    int GetLastErrorCode() const { return m_LastErrorCode; }
    const std::string& GetLastErrorText() const { return m_LastErrorText; }
    bool IsAudioDisabled() const { return m_DisableAudio; }
    bool IsProfilerEnabled() const { return m_ProfilerEnabled; }

    // The kit's device-list report (main thread inside System::update).
    static FMOD_RESULT systemCallback(FMOD::System* system, FMOD_SYSTEM_CALLBACKTYPE type, void* data1, void* data2);

    // The script callback "InvokeOnAudioConfigurationChanged" of
    // "AudioSettings", installed by the script side; none while no script
    // runtime is up.
    using ConfigurationChangedHandler = void (*)(bool deviceWasChanged);
    static void SetConfigurationChangedHandler(ConfigurationChangedHandler handler);
    void RequestConfigurationCallback(bool deviceWasChanged);

    // The output the next start uses (tests and the headless player's
    // recording run); by default the device, opened after the first frame
    // (FMOD_OUTPUTTYPE_DEFERRED); autodetect opens it during the start.
    static void SetOutputOverride(FMOD_OUTPUTTYPE output, FMOD::OutputClock clock, void* clockUser);

    // Settings (serialized).
    float m_Volume = 1.0f;
    float m_RolloffScale = 1.0f;
    float m_DopplerFactor = 1.0f;
    int m_DefaultSpeakerMode = FMOD_SPEAKERMODE_STEREO;
    int m_SampleRate = 0;
    int m_DSPBufferSize = 0;
    int m_VirtualVoiceCount = 512;
    int m_RealVoiceCount = 32;
    bool m_DisableAudio = false;

private:
    struct Configuration
    {
        int speakerMode = FMOD_SPEAKERMODE_STEREO;
        int sampleRate = 0;
        int dspBufferSize = 0;
        int virtualVoiceCount = 512;
        int realVoiceCount = 32;
    };
    bool ConfigurationDiffers() const;
    void UpdatePendingOutput();
    FMOD::Sound* CreateLegacySound(const char* name, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO& info);

    float m_AppliedVolume = 1.0f;
    bool m_ListenerPaused = false;
    bool m_ApplicationPaused = false;
    bool m_ProfilerEnabled = false;
    FMOD::System* m_FMODSystem = nullptr;
    FMOD::ChannelGroup* m_ChannelGroup_FMODMaster = nullptr;
    FMOD::ChannelGroup* m_ChannelGroup_FX_IgnoreVolume = nullptr;
    FMOD::ChannelGroup* m_ChannelGroup_FX_UseVolume = nullptr;
    FMOD::ChannelGroup* m_ChannelGroup_NoFX_IgnoreVolume = nullptr;
    FMOD::ChannelGroup* m_ChannelGroup_NoFX_UseVolume = nullptr;
    FMOD::DSP* m_MasterDSP = nullptr;
    FMOD_CAPS m_DriverCaps = 0;
    FMOD_SPEAKERMODE m_DriverSpeakerMode = FMOD_SPEAKERMODE_STEREO;
    Configuration m_ActiveConfig;
    std::string m_LastErrorText;
    int m_LastErrorCode = FMOD_OK;
    uint64_t m_AccumulatedPauseTicks = 0;
    uint64_t m_PauseStartTicks = 0;
    SoundManager* m_SoundManager = nullptr;
    AudioScriptBufferManager* m_ScriptBufferManager = nullptr;
    bool m_PendingConfigurationCallback = false;
    bool m_DeviceWasChanged = false;
    bool m_ReloadRequested = false;
    bool m_OutputPending = false;  // the deferred device is not open yet
    int m_UpdatesWhilePending = 0;
    int m_ConfigurationCallbackDepth = 0;
    List<ListNode<AudioSource>> m_Sources;
    List<ListNode<AudioListener>> m_Listeners;
    List<ListNode<AudioReverbZone>> m_ReverbZones;
    List<ListNode<AudioMixer>> m_Mixers;
    List<AudioScheduledSource> m_ScheduledSources;
};

AudioManager& GetAudioManager();
AudioManager* GetAudioManagerPtr();
// The manager while its sound system runs: null when it is missing, audio is
// disabled or the system is not created.
AudioManager* GetRunningAudioManager();
// No manager, or audio switched off in the settings.
bool IsAudioDisabled();

void RegisterClass_AudioManager();
