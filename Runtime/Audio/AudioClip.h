// Audio clips: the assets that hold a sound. SampleClip carries the sound
// handle, the load settings and the loading of audio data on request;
// AudioClip adds the serialized description of the sound in the asset files
// and the legacy sources: a download streamed through the kit's file
// callbacks, a movie's audio fed through a queue, and samples read from
// script callbacks while the clip plays.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/File/StreamedResource.h"

class MoviePlayback;
class WWW;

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

    ~AudioClip() override;

    bool LoadSound();
    // Leaves the list of clips loaded on request and makes the sound again.
    void Reload();
    SoundHandle CreateSound();
    void Cleanup();

    // The legacy sources. The legacy record is made on first use.
    struct LegacyData;
    void EnableLegacyMode();
    LegacyData* GetLegacyData() const { return m_LegacyData; }
    // A download (its type from the URL's extension when `type` is 0, MPEG,
    // WAV or a tracker; trackers not in realtime, Ogg Vorbis never) or, with
    // no download, a movie's audio. False with the error logged. The kit
    // decodes whole resources, so a download's sound is made once all of it
    // has arrived, realtime or not: until then the clip waits, and the audio
    // module's update makes its sound when the download completes.
    
    bool InitStream(WWW* download, MoviePlayback* movie, bool realtimeStream = false, bool compressed = false,
                    FMOD_SOUND_TYPE type = FMOD_SOUND_TYPE_UNKNOWN);
    // Samples read from the script callbacks of the clip's wrapper while it
    // plays (a stream) or once when the sound is made: `lengthSamples` per
    // channel, as 32-bit floats.
    bool InitScriptSamples(int lengthSamples, int channels, int frequency, bool stream);
    MoviePlayback* GetMovie() const;
    WWW* GetDownload() const;
    // The movie's decoder queues its audio; the kit takes it in requests of
    // its own size, all or nothing.
    void QueueAudioData(const void* data, size_t size);
    bool GetQueuedAudioData(void* buffer, unsigned int size);
    size_t GetQueuedAudioSize() const;

    // The kit's callbacks: files over a download (the name is the download),
    // the movie's samples, the script samples. They run on the kit's threads.
    // Makes the sounds of waiting download clips whose downloads completed.
    static void LoadCompletedDownloads();

    static FMOD_RESULT WWWOpen(const char* name, int unicode, unsigned int* filesize, void** handle, void** userdata);
    static FMOD_RESULT WWWClose(void* handle, void* userdata);
    static FMOD_RESULT WWWRead(void* handle, void* buffer, unsigned int sizebytes, unsigned int* bytesread,
                               void* userdata);
    static FMOD_RESULT WWWSeek(void* handle, unsigned int pos, void* userdata);
    static FMOD_RESULT pcmread(FMOD::Sound* sound, void* data, unsigned int datalen);
    static FMOD_RESULT ScriptPCMReadCallback(FMOD::Sound* sound, void* data, unsigned int datalen);
    static FMOD_RESULT ScriptPCMSetPositionCallback(FMOD::Sound* sound, int subsound, unsigned int position,
                                                    FMOD_TIMEUNIT postype);

    // How the script samples reach scripts, installed by the script side
    // (none while no script runtime is up): the reader fills `count` floats
    // and answers false when the script raised (nothing is then copied).
    using ScriptSampleReader = bool (*)(AudioClip& clip, float* samples, uint32_t count);
    using ScriptPositionSetter = void (*)(AudioClip& clip, int32_t position);
    static void SetScriptSampleHandlers(ScriptSampleReader reader, ScriptPositionSetter setter);

private:
    LegacyData* m_LegacyData = nullptr;
    ListNode<AudioClip> m_WaitingNode{this};
};

void RegisterClass_SampleClip();
void RegisterClass_AudioClip();
