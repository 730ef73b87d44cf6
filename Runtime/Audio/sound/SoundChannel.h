// One playback of a sound. Until the kit gives it a channel (the sound still
// loads, or the start was deferred) every parameter set on it is buffered,
// and applied in a fixed order when the channel arrives. SoundChannel is
// the weak handle through which sources and clips reach an instance; the
// instance goes away when its kit channel ends.
#pragma once

#include <cstdint>
#include <source_location>

#include "Platform/Native/FMOD/fmod.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Utilities/WeakPtr.h"

// What a playback is bound to (the audio source that plays it); told when
// the instance goes away.
class SoundChannelOwner
{
public:
    virtual void UnbindFromChannelInstance(WeakPtrSharedData* channel) = 0;

protected:
    ~SoundChannelOwner() = default;
};

class SoundChannelInstance
{
public:
    using SharedData = WeakPtrSharedObjectData<SoundChannelInstance>;

    // Flag bits of the parameter buffer.
    enum : uint32_t
    {
        kPosition = 1u << 0,
        kVelocity = 1u << 1,
        kConeOrientation = 1u << 2,
        kConeInside = 1u << 3,
        kConeOutside = 1u << 4,
        kConeOutsideVolume = 1u << 5,
        kDopplerLevel = 1u << 6,
        kMinDistance = 1u << 7,
        kMaxDistance = 1u << 8,
        kPanLevel = 1u << 9,
        kSpread = 1u << 10,
        kCallback = 1u << 11,
        kChannelGroup = 1u << 12,
        kDelayHigh0 = 1u << 13,  // 13-16: delay high word of types 0-3
        kDelayLow0 = 1u << 17,   // 17-20: delay low word of types 0-3
        kPan = 1u << 21,
        kPositionPCM = 1u << 22,
        kPositionMS = 1u << 23,
        kPriority = 1u << 24,
        kReverb = 1u << 25,
        kMute = 1u << 26,
        kLoop = 1u << 27,
        kAnyBuffered = 1u << 28,
    };

    struct ParameterBuffer
    {
        FMOD_VECTOR position{}, velocity{}, coneOrientation{};
        float coneInside = 0, coneOutside = 0, coneOutsideVolume = 0;
        float dopplerLevel = 0;
        float minDistance = 0, maxDistance = 0;
        float panLevel = 0, spread = 0;
        FMOD_CHANNEL_CALLBACK callback = nullptr;
        FMOD::ChannelGroup* group = nullptr;
        unsigned int delayHigh[FMOD_DELAYTYPE_MAX]{};
        unsigned int delayLow[FMOD_DELAYTYPE_MAX]{};
        float pan = 0;
        unsigned int positionPCM = 0, positionMS = 0;
        int priority = 0;
        FMOD_REVERB_CHANNELPROPERTIES reverb{};
        bool mute = false, loop = false;
        uint32_t flags = 0;

        void Apply(FMOD::Channel* channel);
    };

    SoundChannelInstance(const SoundHandle& sound, bool paused);
    virtual ~SoundChannelInstance();
    SoundChannelInstance(const SoundChannelInstance&) = delete;
    SoundChannelInstance& operator=(const SoundChannelInstance&) = delete;

    void SetFMODChannel(FMOD::Channel* channel);
    FMOD::Channel* GetFMODChannel() const { return m_FMODChannel; }
    void ApplyBufferedParameters();
    void UpdateVolume();
    void UpdatePitch();
    void UpdatePauseState();
    void Stop();
    void Update();
    bool IsPending() const { return m_PendingNode.IsInList(); }

    static FMOD_RESULT FMODChannelCallback(FMOD::Channel* channel, FMOD_CHANNEL_CALLBACKTYPE type, void* data1,
                                           void* data2);

    FMOD_RESULT set3DAttributes(const FMOD_VECTOR* position, const FMOD_VECTOR* velocity);
    FMOD_RESULT set3DConeOrientation(FMOD_VECTOR* orientation);
    FMOD_RESULT set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume);
    FMOD_RESULT set3DDopplerLevel(float level);
    FMOD_RESULT set3DMinMaxDistance(float minDistance, float maxDistance);
    FMOD_RESULT set3DPanLevel(float level);
    FMOD_RESULT set3DSpread(float degrees);
    FMOD_RESULT setChannelGroup(FMOD::ChannelGroup* group);
    FMOD_RESULT setDelay(FMOD_DELAYTYPE type, unsigned int high, unsigned int low);
    FMOD_RESULT getDelay(FMOD_DELAYTYPE type, unsigned int* high, unsigned int* low) const;
    FMOD_RESULT setMute(bool mute);
    FMOD_RESULT setPan(float pan);
    FMOD_RESULT setPriority(int priority);
    FMOD_RESULT setReverbProperties(const FMOD_REVERB_CHANNELPROPERTIES* properties);
    FMOD_RESULT getReverbProperties(FMOD_REVERB_CHANNELPROPERTIES* properties);
    FMOD_RESULT SetLoop(bool loop);
    FMOD_RESULT SetPositionPCM(unsigned int samples);
    FMOD_RESULT isPlaying(bool* playing);

    ParameterBuffer m_ParameterBuffer;
    SoundUserDataGeneric m_UserData;
    FMOD::Channel* m_FMODChannel = nullptr;
    SoundHandle m_SoundHandle;
    ListNode<SoundChannelInstance> m_InstanceNode{this};  // the sound's m_ChannelInstances
    ListNode<SoundChannelInstance> m_PendingNode{this};   // the sound's m_PendingChannels
    ListNode<SoundChannelInstance> m_AllNode{this};       // the sound manager's m_AllChannels
    float m_Volume = 1.0f;
    float m_OneShotVolume = 1.0f;
    float m_Pitch = 1.0f;
    float m_BaseFrequency = 1.0f;
    bool m_Paused = false;
    bool m_StopRequested = false;
    SoundChannelOwner* m_AudioSource = nullptr;
    bool m_IsOneShot = false;
    SharedData* m_WeakPtrData = nullptr;

private:
    // Buffers or sends one parameter: without a kit channel the bits are
    // set; with one they are cleared and the kit call's result returned.
    bool Buffer(uint32_t bits);
    // Buffers the bits, or hands the call to the kit channel and logs its
    // failure under `callText` with the caller's line.
    template <class Send>
    FMOD_RESULT BufferOrSend(uint32_t bits, const char* callText, Send&& send,
                             std::source_location where = std::source_location::current());
};

class SoundChannel
{
public:
    SoundChannel() = default;
    explicit SoundChannel(SoundChannelInstance* instance);
    explicit SoundChannel(SoundChannelInstance::SharedData* data);
    SoundChannel(const SoundChannel& other);
    SoundChannel& operator=(const SoundChannel& other);
    ~SoundChannel();

    // A new instance of the sound under the audio label.
    static SoundChannel Create(const SoundHandle& sound, bool paused);

    SoundChannelInstance* operator->() const;
    SoundChannelInstance* GetInstance() const;
    bool IsValid() const { return GetInstance() != nullptr; }
    SoundChannelInstance::SharedData* GetSharedData() const { return m_Data; }
    void Release();

private:
    SoundChannelInstance::SharedData* m_Data = nullptr;
};
