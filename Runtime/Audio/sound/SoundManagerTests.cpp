/*
 * Runs a real sound manager against small generated WAV and bank files and checks the life of a
 * sound: load polls, channel creation, disposal and destruction. Each test calls Start first, then
 * asks the manager for a handle and makes channels from it. Where the load order matters, the test
 * waits for the kit and polls by hand, so the state seen between two polls does not depend on
 * timing. Disposal and destruction are checked apart, because a disposed sound stays on a list
 * until the next Update.
 */
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace
{
using audiotest::Bank;
using audiotest::ConstantWav;
using audiotest::TempFile;

// The fixture's helpers rely on the inherited manager, and its sound manager is null while the
// sound system is not running, so Start must come before Sounds.
class SoundManagerTest : public audiotest::AudioTest
{
protected:
    SoundManager& Sounds() { return *manager->GetSoundManager(); }

    StreamedResource Resource(const TempFile& file)
    {
        StreamedResource resource;
        resource.m_Source = file.path.c_str();
        return resource;
    }

    // Waits until the kit finished opening the instance's resource.
    static void WaitForKit(SoundHandle::Instance& instance)
    {
        // Starting from the loading state makes the loop ask the kit at least once.
        FMOD_OPENSTATE state = FMOD_OPENSTATE_LOADING;
        // At most 5000 rounds with a sleep of a millisecond or more each, so a hung load costs
        // some seconds and not the whole run. Running out is not reported here; the caller's next
        // state check fails instead.
        for (int i = 0; i < 5000 && state == FMOD_OPENSTATE_LOADING; ++i)
        {
            // This asks the kit directly and leaves m_LoadState alone, so the test itself decides
            // when the instance takes its next step.
            instance.m_FSB->getOpenState(&state, nullptr, nullptr, nullptr);
            if (state == FMOD_OPENSTATE_LOADING)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Without FMOD_NONBLOCKING this mode loads before GetHandle returns; tests that want to see a
    // sound still loading add that flag. It loops, so a channel does not end by itself in the
    // middle of a test.
    static constexpr FMOD_MODE kSample = FMOD_SOFTWARE | FMOD_3D | FMOD_LOOP_NORMAL | FMOD_CREATESAMPLE;
};

TEST_F(SoundManagerTest, ABankLoadsItsSubSoundInTwoPollsAndAPlainFileInOne)
{
    Start();
    TempFile bank("sound-bank.bank", Bank({ConstantWav(64, 100), ConstantWav(32, 200)}));
    TempFile wav("sound-plain.wav", ConstantWav(64, 100));
    struct Case
    {
        const TempFile* file;
        int subsound;
        LoadState afterFirst;
        unsigned frames;
    };
    // Sub-sound 1 is the bank's second clip, 32 frames long against 64 for the first, so the
    // length proves which one was opened. The bank goes from kLoadingBase over kLoadingSubSound to
    // kLoaded; the plain file, with index -1, skips the middle state.
    const Case cases[] = {{&bank, 1, kLoadingSubSound, 32}, {&wav, -1, kLoaded, 64}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file->path);
        SoundHandle handle = Sounds().GetHandle(Resource(*c.file), c.subsound, kSample | FMOD_NONBLOCKING, 0, nullptr);
        SoundHandle::Instance* instance = handle.GetInstance();
        ASSERT_NE(nullptr, instance);
        EXPECT_EQ(kLoadingBase, SoundHandleAPI::GetLoadState(instance));
        WaitForKit(*instance);
        instance->UpdateLoadState();
        EXPECT_EQ(c.afterFirst, instance->m_LoadState);
        // For the plain file this is a poll after the load is done, which must leave it loaded.
        instance->UpdateLoadState();
        EXPECT_EQ(kLoaded, instance->m_LoadState);
        unsigned frames = 0;
        instance->m_Sound->getLength(&frames, FMOD_TIMEUNIT_PCM);
        EXPECT_EQ(c.frames, frames);
    }
    // The blocking load of a one-sub-sound bank is done within its two polls.
    TempFile one("sound-one.bank", Bank({ConstantWav(16, 1)}));
    // No poll by the test follows, so the handle has to come back already loaded.
    SoundHandle blocking = Sounds().GetHandle(Resource(one), 0, kSample, 0, nullptr);
    ASSERT_TRUE(blocking.IsValid());
    EXPECT_EQ(kLoaded, blocking->m_LoadState);
    EXPECT_EQ(kUnloaded, SoundHandleAPI::GetLoadState(nullptr));

    // A resource the kit cannot read gives an empty handle and says why.
    TempFile damaged("sound-damaged.wav", std::vector<uint8_t>(40, 9));
    // Forty equal bytes hold no header the kit could recognise, so opening fails at once in this
    // blocking mode.
    EXPECT_FALSE(Sounds().GetHandle(Resource(damaged), -1, kSample, 0, nullptr).IsValid());
    EXPECT_TRUE(testlog::Contains("Error: Cannot create FMOD::Sound instance for resource " + damaged.path +
                                  ", (Unsupported file or audio format.)"));
}

TEST_F(SoundManagerTest, ASecondChannelOnAPlayingStreamOpensASecondInstanceInOneRing)
{
    Start();
    TempFile wav("sound-stream.wav", ConstantWav(4800, 100));
    // The flag value 2 marks a sound that feeds one channel at a time, which is what makes the
    // second CreateChannel below open another instance.
    SoundHandle handle = Sounds().GetHandle(Resource(wav), -1, kSample | FMOD_CREATESTREAM, 2, nullptr);
    SoundHandle::Instance* first = handle.GetInstance();
    ASSERT_NE(nullptr, first);
    SoundChannel a = handle.CreateChannel(true);
    ASSERT_TRUE(a.IsValid());
    EXPECT_EQ(first, handle.GetInstance());
    SoundChannel b = handle.CreateChannel(true);
    ASSERT_TRUE(b.IsValid());
    // CreateChannel takes the handle by reference and has moved it to the new instance, so the
    // first one must be remembered in its own variable.
    SoundHandle::Instance* second = handle.GetInstance();
    ASSERT_NE(first, second);
    // In a ring of two each instance is the other's next; an instance alone points to itself.
    EXPECT_EQ(second, first->m_RingNext);
    EXPECT_EQ(first, second->m_RingNext);
    EXPECT_NE(nullptr, a->GetFMODChannel());
    EXPECT_NE(nullptr, b->GetFMODChannel());

    // Unloading the clip's data disposes the whole ring and ends its channels.
    Sounds().DynamicUnload(*first);
    EXPECT_FALSE(a.IsValid());
    EXPECT_FALSE(b.IsValid());
    EXPECT_FALSE(handle.IsValid());
    // Both instances wait on the disposed list and go with the next Update, so their memory must
    // not be used after that call.
    EXPECT_EQ(2u, Sounds().m_DisposedSounds.size_slow());
    Sounds().Update();
    EXPECT_TRUE(Sounds().m_DisposedSounds.empty());
}

TEST_F(SoundManagerTest, APendingChannelBuffersAndStartsOnceItsSoundLoads)
{
    Start();
    TempFile wav("sound-pending.wav", ConstantWav(4800, 100));
    SoundHandle handle = Sounds().GetHandle(Resource(wav), -1, kSample | FMOD_NONBLOCKING, 0, nullptr);
    SoundChannel channel = handle.CreateChannel(true);
    ASSERT_TRUE(channel.IsValid());
    SoundChannelInstance& pending = *channel.GetInstance();
    EXPECT_TRUE(pending.IsPending());
    bool playing = true;
    EXPECT_EQ(FMOD_OK, pending.isPlaying(&playing));
    EXPECT_FALSE(playing);
    FMOD_VECTOR at{1, 2, 3};
    // Volume and pitch are plain fields of the channel, not buffered parameters: the expected
    // flags below have no bit for them, yet both must reach the kit channel at the start.
    pending.m_Volume = 0.5f;
    pending.m_Pitch = 2.0f;
    EXPECT_EQ(FMOD_OK, pending.setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, 0, 4096));
    EXPECT_EQ(FMOD_OK, pending.set3DAttributes(&at, nullptr));
    EXPECT_EQ(FMOD_OK, pending.set3DPanLevel(1.5f));
    EXPECT_EQ(FMOD_OK, pending.set3DAttributes(nullptr, &at));  // a velocity alone is buffered, not sent alone
    // Each delay type has its own high and low bit. The shift by one picks those of
    // FMOD_DELAYTYPE_DSPCLOCK_START, whose enum value is 1.
    uint32_t expected = SoundChannelInstance::kPosition | SoundChannelInstance::kVelocity |
                        SoundChannelInstance::kPanLevel | (SoundChannelInstance::kDelayHigh0 << 1) |
                        (SoundChannelInstance::kDelayLow0 << 1) | SoundChannelInstance::kAnyBuffered;
    EXPECT_EQ(expected, pending.m_ParameterBuffer.flags);

    SoundHandle::Instance& instance = *handle.GetInstance();
    WaitForKit(instance);
    Sounds().Update();
    ASSERT_EQ(kLoaded, instance.m_LoadState);
    FMOD::Channel* kit = pending.GetFMODChannel();
    ASSERT_NE(nullptr, kit);
    EXPECT_FALSE(pending.IsPending());
    // Sending clears the flags but keeps the buffered values, which the later getDelay and pan
    // level checks depend on.
    EXPECT_EQ(0u, pending.m_ParameterBuffer.flags);
    unsigned high = 1, low = 0;
    kit->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &high, &low);
    EXPECT_EQ(4096u, low);
    float volume = 0, frequency = 0;
    kit->getVolume(&volume);
    kit->getFrequency(&frequency);
    EXPECT_EQ(0.5f, volume);
    // The pitch of 2 set above gives 2 x 48000 = 96000.
    EXPECT_EQ(96000.0f, frequency);  // pitch x the sound's own rate
    // It starts as false so that the check proves the kit wrote true.
    bool paused = false;
    kit->getPaused(&paused);
    EXPECT_TRUE(paused);
    // getDelay answers from the buffer, after it was sent too.
    EXPECT_EQ(FMOD_OK, pending.getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &high, &low));
    EXPECT_EQ(4096u, low);
    EXPECT_EQ(1.5f, pending.m_ParameterBuffer.panLevel);
    EXPECT_TRUE(testlog::Lines().empty());

    // Live, the pan level reaches the kit clamped.
    EXPECT_EQ(FMOD_OK, pending.set3DPanLevel(1.5f));
    EXPECT_TRUE(testlog::Lines().empty());
}

TEST_F(SoundManagerTest, APendingChannelStoppedBeforeLoadingNeverGetsAKitChannel)
{
    Start();
    TempFile wav("sound-stopped.wav", ConstantWav(4800, 100));
    SoundHandle handle = Sounds().GetHandle(Resource(wav), -1, kSample | FMOD_NONBLOCKING, 0, nullptr);
    SoundHandle::Instance* instance = handle.GetInstance();
    SoundChannel channel = handle.CreateChannel(true);
    ASSERT_TRUE(channel.IsValid());
    channel->Stop();
    // A pending channel has no kit channel to end, so Stop only leaves a mark and the channel
    // object stays until its sound is destroyed.
    EXPECT_TRUE(channel->m_StopRequested);
    // The -1 shows whether the kit answered at all, since the expected count is zero.
    int playing = -1;
    manager->GetFMODSystem()->getChannelsPlaying(&playing);
    EXPECT_EQ(0, playing);
    handle.Release();  // still loading: not disposed
    EXPECT_FALSE(instance->m_Disposed);
    WaitForKit(*instance);
    Sounds().Update();  // loaded with only a stopped channel waiting: disposed
    manager->GetFMODSystem()->getChannelsPlaying(&playing);
    EXPECT_EQ(0, playing);
    EXPECT_TRUE(instance->m_Disposed);
    Sounds().Update();  // and destroyed, with its channel
    EXPECT_TRUE(Sounds().m_DisposedSounds.empty());
    EXPECT_FALSE(channel.IsValid());
}

TEST_F(SoundManagerTest, TheLastHandleDisposesALoadedSoundAndADisposedOneRefusesToPlay)
{
    Start();
    TempFile wav("sound-handles.wav", ConstantWav(480, 100));
    SoundHandle handle = Sounds().GetHandle(Resource(wav), -1, kSample, 0, nullptr, 1234);
    SoundHandle::Instance* instance = handle.GetInstance();
    ASSERT_NE(nullptr, instance);
    SoundHandle copy = handle;
    // Two handles give a count of 3, so the count holds one reference beyond those of the handles.
    EXPECT_EQ(3, instance->ReferenceCount());
    handle.Release();
    EXPECT_FALSE(instance->m_Disposed);
    EXPECT_EQ(instance, copy.GetInstance());
    // Disposing by hand works while a handle still points at the instance, and that handle is then
    // used to try to play it.
    Sounds().DisposeSound(*instance);
    Sounds().DisposeSound(*instance);  // listed once
    EXPECT_EQ(1u, Sounds().m_DisposedSounds.size_slow());
    EXPECT_FALSE(instance->CreateChannel(copy, true).IsValid());
    EXPECT_TRUE(testlog::Contains("Error: Trying to play disposed sound!\n"));
    copy.Release();
    Sounds().Update();
    EXPECT_TRUE(Sounds().m_DisposedSounds.empty());

    SoundHandle again = Sounds().GetHandle(Resource(wav), -1, kSample, 0, nullptr);
    // The pointer is taken before the release empties the handle. Comparing it with the list's
    // front is possible because destruction waits for an Update.
    SoundHandle::Instance* loaded = again.GetInstance();
    again.Release();  // the last handle of a loaded sound
    ASSERT_EQ(1u, Sounds().m_DisposedSounds.size_slow());
    EXPECT_EQ(loaded, Sounds().m_DisposedSounds.front().GetData());
}

TEST_F(SoundManagerTest, WithEveryKitChannelBusyAChannelIsRefusedWithAWarning)
{
    // The kit gets room for two channels, so a and b use it up and the third request fails.
    Start(2);
    TempFile wav("sound-busy.wav", ConstantWav(4800, 100));
    SoundHandle handle = Sounds().GetHandle(Resource(wav), -1, kSample, 0, nullptr, 77);
    SoundChannel a = handle.CreateChannel(true);
    SoundChannel b = handle.CreateChannel(true);
    EXPECT_TRUE(a.IsValid());
    EXPECT_TRUE(b.IsValid());
    // Clearing the log makes sure the warning found below comes from the third request.
    testlog::Clear();
    EXPECT_FALSE(handle.CreateChannel(true).IsValid());
    EXPECT_TRUE(testlog::Contains("Ran out of virtual channels. Sound will not be played."));

    // A channel that ends (here: stopped) goes away through the kit's report.
    a->Stop();
    // Unlike a pending channel, a started one is gone as soon as Stop returns, and its place is
    // free for the next request.
    EXPECT_FALSE(a.IsValid());
    EXPECT_TRUE(handle.CreateChannel(true).IsValid());
}

TEST_F(SoundManagerTest, AChannelThatPlaysToItsEndIsDestroyedByTheFrameUpdate)
{
    Start();
    TempFile wav("sound-ends.wav", ConstantWav(512, 100));
    // The mode is spelled out instead of using kSample because that one loops, and a looping
    // channel would never reach its end.
    SoundHandle handle =
        Sounds().GetHandle(Resource(wav), -1, FMOD_SOFTWARE | FMOD_2D | FMOD_LOOP_OFF | FMOD_CREATESAMPLE, 0, nullptr);
    SoundChannel channel = handle.CreateChannel(true);
    ASSERT_TRUE(channel.IsValid());
    // Setting the field alone changes nothing in the kit; UpdatePauseState carries it over.
    channel->m_Paused = false;
    channel->UpdatePauseState();
    // Mixing to 2048 goes well past the clip's 512 frames, so the end has been reached, but the
    // channel stays valid until the manager's update delivers the report.
    MixTo(2048);
    EXPECT_TRUE(channel.IsValid());
    manager->Update();  // the kit reports the end on the main thread
    EXPECT_FALSE(channel.IsValid());
    EXPECT_TRUE(Sounds().m_AllChannels.empty());
}
}  // namespace
