#include <gtest/gtest.h>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Tests/AudioTestSupport.h"
#include "Tests/LogCapture.h"

namespace
{
using audiotest::ConstantWav;
using audiotest::TempFile;

class AudioClipTest : public audiotest::AudioTest
{
protected:
    void TearDown() override
    {
        for (Object* clip : m_Clips)
            DestroySingleObject(clip);
        m_Clips.clear();
        audiotest::AudioTest::TearDown();
    }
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
    EXPECT_EQ(FMOD_MODE(0x32) | FMOD_CREATESAMPLE, hardware.GetSoundHandle()->m_Mode);
}

TEST_F(AudioClipTest, OnRequestClipsLoadOnceAndOnlyTheyUnload)
{
    Start();
    TempFile wav("clip-request.wav", ConstantWav(480, 100));
    AudioClip& preloading = MakeClip(wav);
    preloading.AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_FALSE(preloading.LoadAudioData());
    EXPECT_FALSE(preloading.UnloadAudioData());
    EXPECT_TRUE(testlog::Contains("Currently only clips that are not pre-loaded can be unloaded via UnloadAudioData()."));

    AudioClip& onRequest = MakeClip(wav);
    onRequest.m_PreloadAudioData = false;
    onRequest.AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(kUnloaded, onRequest.GetLoadState());
    EXPECT_TRUE(onRequest.LoadAudioData());
    EXPECT_FALSE(onRequest.LoadAudioData());
    EXPECT_EQ(kLoaded, onRequest.GetLoadState());
    SoundChannel channel = onRequest.AllocateChannel(true, 0);
    ASSERT_TRUE(channel.IsValid());
    EXPECT_TRUE(onRequest.UnloadAudioData());
    EXPECT_FALSE(channel.IsValid());  // its sound went, and the channel with it
    EXPECT_EQ(kUnloaded, onRequest.GetLoadState());
    EXPECT_FALSE(onRequest.UnloadAudioData());

    // Not preloaded and never asked: the sound comes with the first channel.
    AudioClip& lazy = MakeClip(wav);
    lazy.m_PreloadAudioData = false;
    lazy.AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_FALSE(lazy.GetSoundHandle().IsValid());
    EXPECT_FALSE(lazy.AllocateChannel(true, 0).IsValid());
    lazy.LoadAudioData();
    SoundChannel delayed = lazy.AllocateChannel(true, (uint64_t(1) << 32) | 5);
    ASSERT_TRUE(delayed.IsValid());
    unsigned high = 0, low = 0;
    delayed->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &high, &low);
    EXPECT_EQ(1u, high);
    EXPECT_EQ(5u, low);
}

TEST_F(AudioClipTest, WithAudioDisabledClipsLoadNothing)
{
    AudioManager& audio = Make();
    audio.m_DisableAudio = true;
    audio.AwakeFromLoad(kDefaultAwakeFromLoad);
    TempFile wav("clip-disabled.wav", ConstantWav(48, 100));
    AudioClip& clip = MakeClip(wav);
    clip.m_PreloadAudioData = false;
    clip.AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_TRUE(clip.LoadAudioData());
    EXPECT_TRUE(clip.UnloadAudioData());
    EXPECT_EQ(kUnloaded, clip.GetLoadState());
    EXPECT_FALSE(clip.AllocateChannel(false, 0).IsValid());
    EXPECT_FALSE(clip.LoadSound());
}
}  // namespace
