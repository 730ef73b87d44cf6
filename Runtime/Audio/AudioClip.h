// Audio clips: the assets that hold a sound. SampleClip carries the sound
// handle, the load settings and the loading of audio data on request;
// AudioClip adds the serialized description of the sound in the asset files.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/File/StreamedResource.h"

class SampleClip : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID_SampleClip;
    using Super = NamedObject;
    static void RegisterClass();

    SampleClip(MemLabelId label, ObjectCreationMode mode);
    ~SampleClip() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void MainThreadCleanup() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<SampleClip> kTransferRedirects;

    virtual LoadState GetLoadState() const;
    bool LoadAudioData();
    bool UnloadAudioData();
    void LoadBaseSound();
    // A channel of the clip's sound, started paused; with a start time its
    // DSP-clock start delay.
    SoundChannel AllocateChannel(bool paused, uint64_t startTime);
    int GetCompressionFormat() const { return m_CompressionFormat; }
    const SoundHandle& GetSoundHandle() const { return m_Sound; }
    void ReleaseSound() { m_Sound.Release(); }
    bool IsLoadedOnRequest() const { return m_LoadedOnRequest; }

    // Settings, serialized by AudioClip.
    int m_LoadType = 0;  // 0 decompress on load, 1 compressed in memory, 2 streaming
    int m_Channels = 0;
    int m_Frequency = 0;
    int m_BitsPerSample = 0;
    float m_Length = 0.0f;
    bool m_IsTrackerFormat = false;
    int m_SubsoundIndex = 0;
    bool m_PreloadAudioData = true;
    bool m_LoadInBackground = false;
    bool m_Legacy3D = false;
    StreamedResource m_Resource;
    int m_CompressionFormat = 0;

    ListNode<SampleClip> m_ModifiedNode{this};
    std::atomic<int> m_PlayCount{0};

protected:
    SoundHandle m_Sound;
    bool m_LoadedOnRequest = false;
};

class AudioClip final : public SampleClip
{
public:
    static constexpr int32_t kClassID = ClassID_AudioClip;
    using Super = SampleClip;
    static void RegisterClass();

    AudioClip(MemLabelId label, ObjectCreationMode mode);
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void MainThreadCleanup() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<AudioClip> kTransferRedirects;

    bool LoadSound();
    SoundHandle CreateSound();
    void Cleanup();
};

void RegisterClass_SampleClip();
void RegisterClass_AudioClip();
