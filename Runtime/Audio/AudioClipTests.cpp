/*
 * Exercises audio clips from their load settings to their channels, with short generated WAV data
 * and a fake download in place of assets and the network. A test produces a clip, gives it
 * settings or a legacy source, and then checks the sound handle, the load state, the channels and
 * the logged errors. The legacy tests also bring up the audio module, whose update turns a
 * completed download into a sound. A fake download advances when the test says so, while the kit's
 * stream thread runs by itself, so the tests that wait for that thread poll with a deadline.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Interfaces/IAudio.h"
#include "Runtime/WWW/WWW.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace
{
using audiotest::ConstantWav;
using audiotest::TempFile;

// Owns the clips made through MakeClip and destroys them after the test. A clip that a test
// destroys itself must stay out of m_Clips, or it would be destroyed twice.
class AudioClipTest : public audiotest::AudioTest
{
protected:
    void TearDown() override
    {
        // The clips go first, while whatever the base fixture tears down is still there for their
        // cleanup.
        for (Object* clip : m_Clips)
            DestroySingleObject(clip);
        m_Clips.clear();
        audiotest::AudioTest::TearDown();
    }
    // Produces a registered clip that so far has just a source path. No sound is made here, so the
    // caller can still change the settings before AwakeFromLoad reads them. The file has to exist
    // until the clip has loaded.
    AudioClip& MakeClip(const TempFile& file)
    {
        auto* clip = static_cast<AudioClip*>(Object::Produce(ClassID_AudioClip, 0, kMemBaseObject, kCreateAndRegister));
        clip->m_Resource.m_Source = file.path.c_str();
        m_Clips.push_back(clip);
        return *clip;
    }
    std::vector<Object*> m_Clips;
};

TEST_F(AudioClipTest, LoadTypeChannelsAndCompressionPickTheKitMode)
{
    Start();
    TempFile wav("clip-mode.wav", ConstantWav(480, 100));
    struct Case
    {
        const char* what;
        int loadType, channels, compression;
        FMOD_MODE creation;
        uint32_t flags;
    };
    // The fourth row is the special one: a load type of 1 turns into a stream when 6 channels meet
    // format 3. Stereo in format 3 and 6 channels in format 0 both stay compressed samples, so
    // neither condition is enough alone. In this table the flags value 2 goes with the streams.
    const Case cases[] = {
        {"decompressed", 0, 2, 0, FMOD_CREATESAMPLE, 0},
        {"compressed, stereo", 1, 2, 3, FMOD_CREATECOMPRESSEDSAMPLE, 0},
        {"compressed, 6 channels, format 0", 1, 6, 0, FMOD_CREATECOMPRESSEDSAMPLE, 0},
        {"compressed, 6 channels, format 3", 1, 6, 3, FMOD_CREATESTREAM, 2},
        {"streaming", 2, 1, 0, FMOD_CREATESTREAM, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh clip per row, because the mode is chosen when the sound is made and a clip that
        // already has its sound would keep the earlier one.
        AudioClip& clip = MakeClip(wav);
        clip.m_LoadType = c.loadType;
        clip.m_Channels = c.channels;
        clip.m_CompressionFormat = c.compression;
        clip.AwakeFromLoad(kDidLoadFromDisk);
        SoundHandle::Instance* instance = clip.GetSoundHandle().GetInstance();
        ASSERT_NE(nullptr, instance);
        EXPECT_EQ(FMOD_MODE(0x52) | c.creation, instance->m_Mode);
        EXPECT_EQ(c.flags, instance->m_Flags);
        EXPECT_EQ(kLoaded, clip.GetLoadState());
    }
    // Formats 4 and 5 ask for the hardware bit instead of software mixing.
    AudioClip& hardware = MakeClip(wav);
    hardware.m_CompressionFormat = 4;
    hardware.AwakeFromLoad(kDidLoadFromDisk);
    // 0x32 is 0x52 with bit 0x40 exchanged for 0x20. The load type was left at its default of 0,
    // hence the plain sample.
    EXPECT_EQ(FMOD_MODE(0x32) | FMOD_CREATESAMPLE, hardware.GetSoundHandle()->m_Mode);
}

TEST_F(AudioClipTest, OnRequestClipsLoadOnceAndOnlyTheyUnload)
{
    Start();
    TempFile wav("clip-request.wav", ConstantWav(480, 100));
    AudioClip& preloading = MakeClip(wav);
    preloading.AwakeFromLoad(kDidLoadFromDisk);
    // A preloading clip has its sound since AwakeFromLoad, so there is nothing to load on request,
    // and unloading is refused with a logged message.
    EXPECT_FALSE(preloading.LoadAudioData());
    EXPECT_FALSE(preloading.UnloadAudioData());
    EXPECT_TRUE(testlog::Contains("Currently only clips that are not pre-loaded can be unloaded via UnloadAudioData()."));

    AudioClip& onRequest = MakeClip(wav);
    onRequest.m_PreloadAudioData = false;
    onRequest.AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(kUnloaded, onRequest.GetLoadState());
    EXPECT_TRUE(onRequest.LoadAudioData());
    // The return value tells whether this call did the loading, not whether the clip is loaded:
    // the second call answers false although the state is kLoaded.
    EXPECT_FALSE(onRequest.LoadAudioData());
    EXPECT_EQ(kLoaded, onRequest.GetLoadState());
    SoundChannel channel = onRequest.AllocateChannel(true, 0);
    ASSERT_TRUE(channel.IsValid());
    EXPECT_TRUE(onRequest.UnloadAudioData());
    EXPECT_FALSE(channel.IsValid());  // its sound went, and the channel with it
    EXPECT_EQ(kUnloaded, onRequest.GetLoadState());
    // With the sound already gone, a further unload answers false.
    EXPECT_FALSE(onRequest.UnloadAudioData());

    // Not preloaded and never asked: the sound comes with the first channel.
    AudioClip& lazy = MakeClip(wav);
    lazy.m_PreloadAudioData = false;
    lazy.AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_FALSE(lazy.GetSoundHandle().IsValid());
    // Waking the clip made no sound, and a channel asked for before LoadAudioData comes back
    // invalid, so callers must check IsValid.
    EXPECT_FALSE(lazy.AllocateChannel(true, 0).IsValid());
    lazy.LoadAudioData();
    // The start time is a 64-bit DSP clock value that the kit takes as two 32-bit halves: (1 <<
    // 32) | 5 must arrive as high 1 and low 5. Different halves would reveal a swap or a
    // truncation.
    SoundChannel delayed = lazy.AllocateChannel(true, (uint64_t(1) << 32) | 5);
    ASSERT_TRUE(delayed.IsValid());
    unsigned high = 0, low = 0;
    delayed->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &high, &low);
    EXPECT_EQ(1u, high);
    EXPECT_EQ(5u, low);
}

// Two clips loaded on request meet the end of play mode with different settings: one must return
// to unloaded, the other must come back loaded. Both have to leave the list that m_ModifiedNode
// links them into.
TEST_F(AudioClipTest, LeavingPlayModeUnloadsWhatWasLoadedOnRequest)
{
    Start();
    TempFile wav("clip-exit.wav", ConstantWav(480, 100));
    AudioClip& onRequest = MakeClip(wav);
    onRequest.m_PreloadAudioData = false;
    onRequest.AwakeFromLoad(kDidLoadFromDisk);
    ASSERT_TRUE(onRequest.LoadAudioData());
    AudioClip& turned = MakeClip(wav);
    turned.m_PreloadAudioData = false;
    turned.AwakeFromLoad(kDidLoadFromDisk);
    ASSERT_TRUE(turned.LoadAudioData());
    // Changing the setting after the load leaves the clip registered as loaded on request, which
    // is how it reaches the reload branch when play mode ends.
    turned.m_PreloadAudioData = true;  // now a preloading clip: it loads again
    SoundHandle::Instance* before = turned.GetSoundHandle().GetInstance();
    ASSERT_NE(nullptr, before);
    GlobalCallbacks::Get().exitPlayMode.Invoke();
    EXPECT_FALSE(onRequest.IsLoadedOnRequest());
    EXPECT_EQ(kUnloaded, onRequest.GetLoadState());
    EXPECT_FALSE(onRequest.m_ModifiedNode.IsInList());
    EXPECT_EQ(kLoaded, turned.GetLoadState());
    EXPECT_NE(nullptr, turned.GetSoundHandle().GetInstance());
    EXPECT_FALSE(turned.m_ModifiedNode.IsInList());
}

TEST_F(AudioClipTest, WithAudioDisabledClipsLoadNothing)
{
    AudioManager& audio = Make();
    // The flag is set before the manager awakes, so audio is disabled from the start of this test.
    audio.m_DisableAudio = true;
    audio.AwakeFromLoad(kDefaultAwakeFromLoad);
    TempFile wav("clip-disabled.wav", ConstantWav(48, 100));
    AudioClip& clip = MakeClip(wav);
    clip.m_PreloadAudioData = false;
    clip.AwakeFromLoad(kDidLoadFromDisk);
    // With audio disabled both requests answer true although no sound exists, so true must not be
    // read as proof of a sound. GetLoadState, AllocateChannel and LoadSound still report that
    // there is none.
    EXPECT_TRUE(clip.LoadAudioData());
    EXPECT_TRUE(clip.UnloadAudioData());
    EXPECT_EQ(kUnloaded, clip.GetLoadState());
    EXPECT_FALSE(clip.AllocateChannel(false, 0).IsValid());
    EXPECT_FALSE(clip.LoadSound());
}

// A download whose bytes arrive when the test says.
class FakeDownload final : public WWW
{
public:
    FakeDownload(std::string url, std::vector<uint8_t> bytes)
        : WWW(false, Hash128(), 0), m_Url(std::move(url)), m_Bytes(std::move(bytes))
    {
    }
    // `arrived` bytes are in, and the download says it is `progress` done.
    void Arrive(size_t arrived, float progress)
    {
        m_Arrived = std::min(arrived, m_Bytes.size());
        m_Progress = progress;
    }
    // Returns the whole buffer even before it has arrived; a reader has to limit itself by
    // GetSize.
    const uint8_t* GetData() override { return m_Bytes.data(); }
    size_t GetSize() override { return m_Arrived; }
    size_t GetPartialSize() override { return m_Arrived; }
    double GetETA() override { return 0.0; }
    // Counts locks minus unlocks, so a test can expect 0 once the callbacks are done. A negative
    // count would mean an unlock without a lock.
    void LockPartialData() override { ++m_Locks; }
    void UnlockPartialData() override { --m_Locks; }
    void Cancel() override {}
    float GetProgress() override { return m_Progress; }
    float GetUploadProgress() override { return 1.0f; }
    std::string GetUrl() override { return m_Url; }
    // Completion follows the progress alone, not the byte count: a test that wants a finished
    // download passes 1.0 to Arrive.
    bool HasDownloadedOrMayBlock() override { return m_Progress >= 1.0f; }
    void BlockUntilDone() override {}
    int GetType() const override { return kPlatformDownload; }
    bool IsDownloadingDone() override { return m_Progress >= 1.0f; }
    int m_Locks = 0;

private:
    std::string m_Url;
    std::vector<uint8_t> m_Bytes;
    size_t m_Arrived = 0;
    float m_Progress = 0.0f;
};

class AudioClipLegacyTest : public AudioClipTest
{
protected:
    void SetUp() override
    {
        AudioClipTest::SetUp();
        InitializeAudioModule();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the clips in m_Clips are destroyed while the audio module is still
        // up, and the module goes last.
        AudioClipTest::TearDown();
        CleanupAudioModule();
    }
    // Counts the audio clips among the live objects, so that a refused creation which left its
    // half-made clip behind shows up as a higher count.
    static size_t ClipCount()
    {
        std::vector<Object*> clips;
        Object::FindObjectsOfType(ClassID_AudioClip, &clips);
        return clips.size();
    }
};

TEST_F(AudioClipLegacyTest, DownloadsTakeTheirTypeFromTheUrlAndWhatCannotStreamLeavesNoClip)
{
    Start();
    struct Case
    {
        const char* url;
        bool realtime;
        const char* refusal;  // null: a clip is made
    };
    // The first row has an upper-case extension followed by a query, and both must not disturb the
    // match. The last row has its dot in a directory name, which must not be taken for an
    // extension. The two .xm rows differ in realtime alone, and that decides the refusal.
    const Case cases[] = {
        {"http://127.0.0.1/music/Theme.MP3?v=2", false, nullptr},
        {"http://127.0.0.1/music/theme.wav", true, nullptr},
        {"http://127.0.0.1/music/theme.ogg", false, "Streaming of 'ogg' on this platform is not supported"},
        {"http://127.0.0.1/music/theme.xm", true,
         "Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded before they can "
         "play."},
        {"http://127.0.0.1/music/theme.xm", false, nullptr},
        {"http://127.0.0.1/music.d/theme", false,
         "Unable to determine the audio type from the URL (http://127.0.0.1/music.d/theme) . Please specify the "
         "type."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.url);
        testlog::Clear();
        auto* download = new FakeDownload(c.url, {});
        const size_t before = ClipCount();
        // The final 0 leaves the type open, so it has to come from the URL.
        AudioClip* clip = GetIAudio()->CreateAudioClipFromWWW(*download, c.realtime, false, 0);
        if (c.refusal != nullptr)
        {
            EXPECT_EQ(clip, nullptr);
            EXPECT_TRUE(testlog::Contains(c.refusal));
            EXPECT_EQ(ClipCount(), before);
        }
        else
        {
            ASSERT_NE(clip, nullptr);
            EXPECT_EQ(download->GetAudioClip(), clip);
            EXPECT_EQ(clip->GetDownload(), download);
            EXPECT_FALSE(clip->GetSoundHandle().IsValid());  // nothing has arrived
            DestroySingleObject(clip);
            // Destroying the clip must also clear the download's pointer to it, or the download
            // would hand out a freed clip.
            EXPECT_EQ(download->GetAudioClip(), nullptr);
        }
        download->Release();
    }
}

// A clip waits for the whole download, then plays it through the kit's file
// callbacks; letting the clip go lets the download go.
TEST_F(AudioClipLegacyTest, ADownloadedClipPlaysOnceItsBytesHaveArrived)
{
    Start();
    const std::vector<uint8_t> wav = ConstantWav(4800, 1000);
    auto* download = new FakeDownload("http://127.0.0.1/sounds/tone.wav", wav);
    // Half the bytes at progress 0.5: enough for a header, yet the clip must still wait, even
    // though it is created as a realtime stream below.
    download->Arrive(wav.size() / 2, 0.5f);
    AudioClip* clip = GetIAudio()->CreateAudioClipFromWWW(*download, true, false, 0);
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->GetSoundHandle().IsValid());
    // The module's update makes the sound once the download is complete,
    // for a realtime stream too.
    GetIAudio()->Update();
    EXPECT_FALSE(clip->GetSoundHandle().IsValid());
    download->Arrive(wav.size(), 1.0f);
    GetIAudio()->Update();
    ASSERT_TRUE(clip->GetSoundHandle().IsValid());
    EXPECT_EQ(kLoaded, clip->GetLoadState());
    EXPECT_TRUE(clip->AllocateChannel(false, 0).IsValid());
    EXPECT_EQ(download->m_Locks, 0);

    // A tracker that waited for its whole file is accepted, and the kit
    // refuses its bytes: no sound, the kit's result kept.
    auto* tracker = new FakeDownload("http://127.0.0.1/sounds/theme.xm", wav);
    tracker->Arrive(wav.size(), 1.0f);
    // This download is complete before the clip is created, so the kit is tried during creation
    // and its error is there without an Update call.
    AudioClip* module = GetIAudio()->CreateAudioClipFromWWW(*tracker, false, false, 0);
    ASSERT_NE(module, nullptr);
    EXPECT_FALSE(module->GetSoundHandle().IsValid());
    EXPECT_EQ(manager->GetLastErrorCode(), FMOD_ERR_FORMAT);
    DestroySingleObject(module);
    tracker->Release();

    DestroySingleObject(clip);
    download->Release();
}

// The kit's stream thread reads a script clip's samples through the clip,
// and a playing channel holds its stream: a clip that goes ends its channels
// and releases its streams before it is freed.
TEST_F(AudioClipLegacyTest, ADestroyedScriptStreamClipTakesItsPlayingStreamAlong)
{
    Start();
    // Static, so that the lambda needs no capture and converts to the plain function pointer the
    // handler takes; atomic, because the kit's thread increments it while the test reads it.
    static std::atomic<int> reads{0};
    reads = 0;
    AudioClip::SetScriptSampleHandlers(
        [](AudioClip&, float*, uint32_t) {
            ++reads;
            // Answers true without writing any samples: the test cares that reads happen, not what
            // is heard.
            return true;
        },
        nullptr);
    auto* clip = static_cast<AudioClip*>(Object::Produce(ClassID_AudioClip, 0, kMemBaseObject, kCreateAndRegister));
    ASSERT_TRUE(clip->InitScriptSamples(48000, 1, 48000, true));
    SoundChannel channel = clip->AllocateChannel(false, 0);
    ASSERT_TRUE(channel.IsValid());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits until the stream thread has really called the reader, so the clip is destroyed with
    // its stream in use. The deadline turns a stalled thread into a failure instead of a hang.
    while (reads.load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GT(reads.load(), 0);

    DestroySingleObject(clip);
    EXPECT_FALSE(channel.IsValid());
    SoundManager& sounds = *manager->GetSoundManager();
    // No sound in any of the three lists may still name the clip. The pointer is compared and
    // never followed, since the clip is already freed.
    for (auto* list : {&sounds.m_LoadingSounds, &sounds.m_LoadedSounds, &sounds.m_DisposedSounds})
    {
        for (auto it = list->begin(); it != list->end(); ++it)
            EXPECT_NE(it->GetData()->m_PreResolvedClip, clip);
    }
    // The handlers are static and outlive the test, so they are removed here to keep later tests
    // from inheriting this reader.
    AudioClip::SetScriptSampleHandlers(nullptr, nullptr);
}

// Calls the file callbacks directly, without starting the kit. The byte at index i has the value
// i, so a value read back reveals the position it came from.
TEST_F(AudioClipLegacyTest, FileCallbacksOverADownloadAnswerNotReadyUntilBytesArrive)
{
    std::vector<uint8_t> bytes(100);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i);
    FakeDownload download("http://127.0.0.1/a.wav", bytes);
    const char* name = reinterpret_cast<const char*>(&download);
    unsigned size = 0;
    void* handle = nullptr;
    void* record = nullptr;
    EXPECT_EQ(AudioClip::WWWOpen(nullptr, 0, &size, &handle, &record), FMOD_ERR_INVALID_PARAM);
    struct Case
    {
        size_t arrived;
        float progress;
        FMOD_RESULT result;
        unsigned estimate;
    };
    // No progress yet but bytes in: not ready, not an endless size.
    const Case cases[] = {{100, 0.0f, FMOD_ERR_NOTREADY, 0}, {0, 0.25f, FMOD_ERR_NOTREADY, 0}, {40, 0.25f, FMOD_OK, 160}};
    for (const Case& c : cases)
    {
        download.Arrive(c.arrived, c.progress);
        EXPECT_EQ(AudioClip::WWWOpen(name, 0, &size, &handle, &record), c.result) << c.arrived;
        if (c.result == FMOD_OK)
        {
            EXPECT_EQ(size, c.estimate);
        }
    }
    ASSERT_EQ(handle, &download);
    uint8_t out[64] = {};
    unsigned got = 0;
    EXPECT_EQ(AudioClip::WWWRead(handle, out, 30, &got, record), FMOD_OK);
    EXPECT_EQ(got, 30u);
    // The first read left the position at 30, so this one gets bytes 30 to 39 and reports the end
    // of file with a short count. The 10 bytes are still delivered, the last being 39.
    EXPECT_EQ(AudioClip::WWWRead(handle, out, 30, &got, record), FMOD_ERR_FILE_EOF);  // 10 of 40 arrived
    EXPECT_EQ(got, 10u);
    EXPECT_EQ(out[9], 39);
    // 41 is within the estimate of 160 but beyond the 40 bytes that have arrived, so the seek
    // fails.
    EXPECT_EQ(AudioClip::WWWSeek(handle, 41, record), FMOD_ERR_FILE_COULDNOTSEEK);
    download.Arrive(100, 1.0f);
    EXPECT_EQ(AudioClip::WWWSeek(handle, 90, record), FMOD_OK);
    EXPECT_EQ(AudioClip::WWWRead(handle, out, 5, &got, record), FMOD_OK);
    EXPECT_EQ(out[0], 90);
    EXPECT_EQ(AudioClip::WWWSeek(handle, 161, record), FMOD_ERR_FILE_COULDNOTSEEK);  // past the estimate
    EXPECT_EQ(AudioClip::WWWClose(nullptr, record), FMOD_ERR_INVALID_PARAM);
    // The refused close with a null handle has left the record usable, so the proper close still
    // succeeds.
    EXPECT_EQ(AudioClip::WWWClose(handle, record), FMOD_OK);
    EXPECT_EQ(download.m_Locks, 0);
}
}  // namespace

// The clip header just forward declares this type; an empty definition is enough to create an
// object whose address the clip keeps. It stands outside the unnamed namespace because there it
// would be a different type from the one InitStream takes.
class MoviePlayback
{
};

namespace
{
// The kit drains a movie clip's queue in requests of its own size, all or
// nothing.
TEST_F(AudioClipLegacyTest, AMovieClipsQueueIsTakenWholeRequestsAtATime)
{
    Start();
    auto* clip = static_cast<AudioClip*>(Object::Produce(ClassID_AudioClip, 0, kMemBaseObject, kCreateAndRegister));
    m_Clips.push_back(clip);
    uint8_t buffer[8192] = {};
    // Before InitStream the clip has no legacy record, so the request is refused and logged.
    EXPECT_FALSE(clip->GetQueuedAudioData(buffer, 16));
    EXPECT_TRUE(testlog::Contains("Trying to call GetQueuedAudioData on non-legacy AudioClip!"));

    MoviePlayback movie;
    ASSERT_TRUE(clip->InitStream(nullptr, &movie));
    EXPECT_EQ(clip->GetMovie(), &movie);
    ASSERT_TRUE(clip->GetSoundHandle().IsValid());
    // 100 bytes are fewer than the 4096 the kit's stream asks for, so its thread can take none of
    // them and the counts below stay exact.
    std::vector<uint8_t> samples(100, 7);
    clip->QueueAudioData(samples.data(), samples.size());
    // A request for 150 bytes fails and must leave the 100 queued; the next one for 60 succeeds
    // and leaves 40.
    EXPECT_FALSE(clip->GetQueuedAudioData(buffer, 150));
    EXPECT_EQ(clip->GetQueuedAudioSize(), 100u);
    EXPECT_TRUE(clip->GetQueuedAudioData(buffer, 60));
    EXPECT_EQ(buffer[59], 7);
    EXPECT_EQ(clip->GetQueuedAudioSize(), 40u);

    // The kit's stream reads 4096 bytes at a time from its own thread.
    samples.assign(3 * 4096, 1);
    // The queue now holds 40 + 12288 = 12328 bytes. Three requests of 4096 bring it back to 40,
    // which is too little for a fourth, so the loop can wait for exactly that count. No channel is
    // allocated for this.
    clip->QueueAudioData(samples.data(), samples.size());
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (clip->GetQueuedAudioSize() > 40u && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(clip->GetQueuedAudioSize(), 40u);
    EXPECT_EQ(AudioClip::pcmread(nullptr, buffer, 16), FMOD_ERR_FILE_NOTFOUND);
}
}  // namespace
