/*
 * Drives the audio manager through its real start-up, with time that moves only when a test mixes
 * on, so clock values can be compared exactly. A typical test makes a manager, writes its
 * settings, calls AwakeFromLoad to start the sound system with them, advances with MixTo and reads
 * the result back from the kit or the log. Settings and the output override must be in place
 * before AwakeFromLoad. The master clock record, the captured log and the environment outlive a
 * single manager, so tests compare differences or reset them. The last tests need no manager and
 * check free functions and the module's install and removal.
 */
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Audio/AudioFormats.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Interfaces/IAudio.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace
{
using audiotest::ManualClock;
using AudioManagerTest = audiotest::AudioTest;

// Each setting is pushed past one end of its range, then several past the other, and
// CheckConsistency must pull them to the nearest bound in place: 300 real voices become 255, 0
// become 1. NaN has no nearest bound and fails every ordered comparison, so it is expected to give
// the default instead.
TEST_F(AudioManagerTest, CheckConsistencyBoundsEverySetting)
{
    AudioManager& audio = Make();
    audio.m_RealVoiceCount = 300;
    audio.m_VirtualVoiceCount = 5000;
    audio.m_DefaultSpeakerMode = 0;
    audio.m_SampleRate = 192000;
    audio.m_Volume = -1.0f;
    audio.m_DSPBufferSize = 9000;
    audio.m_DopplerFactor = 11.0f;
    audio.m_RolloffScale = std::numeric_limits<float>::quiet_NaN();
    audio.CheckConsistency();
    EXPECT_EQ(255, audio.m_RealVoiceCount);
    EXPECT_EQ(4095, audio.m_VirtualVoiceCount);
    EXPECT_EQ(1, audio.m_DefaultSpeakerMode);
    EXPECT_EQ(96000, audio.m_SampleRate);
    EXPECT_EQ(0.0f, audio.m_Volume);
    EXPECT_EQ(8192, audio.m_DSPBufferSize);
    EXPECT_EQ(10.0f, audio.m_DopplerFactor);
    EXPECT_EQ(1.0f, audio.m_RolloffScale);  // NaN takes the default

    audio.m_RealVoiceCount = 0;
    audio.m_VirtualVoiceCount = -4;
    audio.m_DefaultSpeakerMode = 8;
    // Volume has two different outcomes: -1 is bounded to 0 above, while NaN gives the default 1.
    audio.m_Volume = std::numeric_limits<float>::quiet_NaN();
    audio.CheckConsistency();
    EXPECT_EQ(1, audio.m_RealVoiceCount);
    EXPECT_EQ(1, audio.m_VirtualVoiceCount);
    EXPECT_EQ(7, audio.m_DefaultSpeakerMode);
    EXPECT_EQ(1.0f, audio.m_Volume);
}

// With audio disabled there is no kit system, yet the engine still calls the manager every frame.
// The entry points used here must therefore cope with a null system, and the empty log at the end
// shows that disabled audio is not reported as an error.
TEST_F(AudioManagerTest, DisabledAudioStartsNothing)
{
    AudioManager& audio = Make();
    audio.m_DisableAudio = true;
    audio.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(nullptr, audio.GetFMODSystem());
    // A direct call must refuse as well, not only the start made by AwakeFromLoad.
    EXPECT_FALSE(audio.InitFMOD());
    audio.Update();
    audio.FixedUpdate();
    audio.SetApplicationPause(true);
    audio.UpdateListener(Vector3f(1, 2, 3), Vector3f(), Vector3f(0, 0, 1), Vector3f(0, 1, 0));
    EXPECT_EQ(0u, audio.GetRealDSPTime());
    EXPECT_EQ(0u, audio.GetAccumulatedPauseTicks());
    EXPECT_TRUE(testlog::Lines().empty());
}

TEST_F(AudioManagerTest, StartsTheGroupTreeAndTheMasterClock)
{
    AudioManager& audio = Make();
    audio.m_Volume = 0.5f;
    audio.m_SampleRate = 48000;
    audio.AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_NE(nullptr, audio.GetFMODSystem());
    char name[32];
    struct Expect
    {
        FMOD::ChannelGroup* group;
        const char* name;
        const char* parent;
        float volume;
    };
    // The volume setting sits on the two UseVol groups only. Each is a child of its IgnoreVol
    // group, which stays at 1, so sounds played directly in an IgnoreVol group keep their level
    // when the setting changes.
    const Expect expected[] = {
        {audio.GetChannelGroup_FX_IgnoreVolume(), "FX_IgnoreVol", "master", 1.0f},
        {audio.GetChannelGroup_FX_UseVolume(), "FX_UseVol", "FX_IgnoreVol", 0.5f},
        {audio.GetChannelGroup_NoFX_IgnoreVolume(), "NoFX_IgnoreVol", "master", 1.0f},
        {audio.GetChannelGroup_NoFX_UseVolume(), "NoFX_UseVol", "NoFX_IgnoreVol", 0.5f},
    };
    for (const Expect& e : expected)
    {
        SCOPED_TRACE(e.name);
        ASSERT_NE(nullptr, e.group);
        // The one buffer serves for the group's name and then its parent's, so the first must be
        // checked before the second call overwrites it.
        e.group->getName(name, sizeof name);
        EXPECT_STREQ(e.name, name);
        FMOD::ChannelGroup* parent = nullptr;
        e.group->getParentGroup(&parent);
        ASSERT_NE(nullptr, parent);
        parent->getName(name, sizeof name);
        EXPECT_STREQ(e.parent, name);
        float volume = 0;
        e.group->getVolume(&volume);
        EXPECT_EQ(e.volume, volume);
    }
    EXPECT_EQ(48000, g_AudioMasterDSPInternal.sampleRate.load());
    // The tick count belongs to the process and is not assumed to start at zero here, so the test
    // adds this system's own DSP time to the value read before mixing.
    uint64_t before = g_AudioMasterDSPInternal.dspTick.load();
    MixTo(4800);
    // The master unit counts every mixed frame.
    EXPECT_EQ(before + audio.GetRealDSPTime(), g_AudioMasterDSPInternal.dspTick.load());
    audio.Update();
    // The mask keeps bits 0 and 1: running alone gives 1, running while paused gives 1 + 2 = 3.
    EXPECT_EQ(1u, g_AudioMasterDSPInternal.flags.load() & 3u);
    audio.SetApplicationPause(true);
    audio.Update();
    EXPECT_EQ(3u, g_AudioMasterDSPInternal.flags.load() & 3u);
    EXPECT_TRUE(testlog::Lines().empty());
}

TEST_F(AudioManagerTest, SpeakerModeFollowsTheDriverUnlessSevenIsAsked)
{
    // The kit's driver reports stereo.
    const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {5, 2}, {6, 2}, {7, 7}};
    // A request above what the stereo driver offers falls back to the driver's mode, so 5 and 6
    // become 2. Mode 7 is the exception and is kept, and 1 stays because it asks for less.
    for (const auto& [requested, active] : cases)
    {
        SCOPED_TRACE(requested);
        AudioManager& audio = Make();
        audio.m_DefaultSpeakerMode = requested;
        audio.AwakeFromLoad(kDefaultAwakeFromLoad);
        // Starts at a value that is no speaker mode, so a failed query cannot pass for a match.
        FMOD_SPEAKERMODE mode = -1;
        audio.GetFMODSystem()->getSpeakerMode(&mode);
        EXPECT_EQ(active, mode);
        DestroySingleObject(manager);
        manager = nullptr;
    }
}

// Opened during the start (autodetect) or after the first frame (the
// default): a device that cannot open leaves the null output running.
TEST_F(AudioManagerTest, AFailingDeviceFallsBackToTheNullOutput)
{
    const char* const message = "FMOD failed to initialize the output device, attempting to initialize the null output.";
    for (FMOD_OUTPUTTYPE requested : {FMOD_OUTPUTTYPE_AUTODETECT, FMOD_OUTPUTTYPE_DEFERRED})
    {
        SCOPED_TRACE(requested);
        // Both rounds wait for the same message, so the first round's line must go or it would
        // satisfy the second.
        testlog::Clear();
        audiotest::gClock = 0.0;
        AudioManager::SetOutputOverride(requested, &ManualClock, nullptr);
        // SDL's disk driver writes its output to a file. A path in a folder that does not exist
        // makes opening the device fail on any machine, with or without sound hardware.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/nonexistent-folder/out.raw", 1);
        AudioManager& audio = Make();
        audio.AwakeFromLoad(kDefaultAwakeFromLoad);
        ASSERT_NE(nullptr, audio.GetFMODSystem());
        if (requested == FMOD_OUTPUTTYPE_DEFERRED)
        {
            // Nothing is tried before the second update.
            audio.Update();
            EXPECT_FALSE(testlog::Contains(message));
            EXPECT_EQ(0.0, audio.GetOutputSecondsPlayed());
            // The deferred open takes real time that the manual clock does not govern, so the loop
            // polls with a wall-clock limit. If the message never comes, the expectation after the
            // loop fails instead of the test hanging.
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!testlog::Contains(message) && std::chrono::steady_clock::now() < deadline)
            {
                audio.Update();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        // Cleared only after the wait, because the deferred device is opened during those updates.
        // Left set, the variables would reach later tests in the same process.
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_AUDIODRIVER");
        EXPECT_TRUE(testlog::Contains(message));
        FMOD_OUTPUTTYPE output = FMOD_OUTPUTTYPE_AUTODETECT;
        audio.GetFMODSystem()->getOutput(&output);
        EXPECT_EQ(FMOD_OUTPUTTYPE_NOSOUND, output);
        MixTo(2400);  // the null output runs
        EXPECT_EQ(0.0, audio.GetOutputSecondsPlayed());  // within the mixer's four blocks of lead
        MixTo(51 * 1024);
        // 51 blocks are mixed and 4 of them count as lead, which leaves 47 blocks of 1024 frames,
        // about 1.003 seconds at 48000.
        EXPECT_DOUBLE_EQ(double(47 * 1024) / 48000.0, audio.GetOutputSecondsPlayed());
        EXPECT_DOUBLE_EQ(double(7 * 1024) / 48000.0, audio.GetOutputSecondsPlayed(40 * 1024));
        // The start lies past the 47 blocks played, so the result stops at zero rather than going
        // negative.
        EXPECT_EQ(0.0, audio.GetOutputSecondsPlayed(51 * 1024));
        DestroySingleObject(manager);
        manager = nullptr;
    }
}

TEST_F(AudioManagerTest, ThePauseIntervalSpansBothPausesAndSchedulesAfterIt)
{
    AudioManager& audio = Make();
    audio.m_SampleRate = 48000;
    audio.AwakeFromLoad(kDefaultAwakeFromLoad);
    MixTo(2 * 1024);
    audio.SetApplicationPause(true);
    MixTo(4 * 1024);
    audio.SetApplicationPause(true);  // the first pause start stays
    audio.SetListenerPause(true);
    audio.SetApplicationPause(false);  // the listener still pauses
    MixTo(7 * 1024);
    // The running pause is not yet counted. The total grows only when the last of the two pauses
    // ends: from block 2 to block 7, which is 5 * 1024 = 5120 ticks.
    EXPECT_EQ(0u, audio.GetAccumulatedPauseTicks());
    EXPECT_TRUE(audio.ShouldSourcePause(false));
    // The application pause is already lifted, so a source that ignores the listener pause may
    // play.
    EXPECT_FALSE(audio.ShouldSourcePause(true));
    audio.SetListenerPause(false);
    EXPECT_EQ(5u * 1024u, audio.GetAccumulatedPauseTicks());
    EXPECT_FALSE(audio.ShouldSourcePause(false));

    // Scheduled times: a delay from the clock read, or an absolute time on
    // the clock less the paused ticks.
    EXPECT_EQ(1000u + 24000u, ScheduledStartClock(-0.5, 1000, 48000, 5 * 1024));
    // 2 seconds are 96000 ticks on the audio clock, and the 5120 paused ticks shift that to 101120
    // on the DSP clock. The current clock of 1000 plays no part in an absolute time.
    EXPECT_EQ(96000u + 5 * 1024u, ScheduledStartClock(2.0, 1000, 48000, 5 * 1024));
    EXPECT_EQ(1000u + 1u, ScheduledStartClock(-1.0 / 48000.0 * 1.5, 1000, 48000, 0));  // truncated
}

TEST_F(AudioManagerTest, TheConfigurationCallbackNestsTwoDeepAtMost)
{
    // The handler is a plain function pointer, so its lambda can capture nothing and records
    // through statics. They are reset below because they keep their values if the test is
    // repeated.
    static int calls;
    static std::vector<bool> changed;
    calls = 0;
    changed.clear();
    AudioManager& audio = Make();
    AudioManager::SetConfigurationChangedHandler([](bool deviceWasChanged) {
        ++calls;
        changed.push_back(deviceWasChanged);
        // A handler that reconfigures in turn asks for the callback again.
        GetAudioManager().RequestConfigurationCallback(false);
        GetAudioManager().HandlePendingAudioConfigurationCallback();
    });
    audio.HandlePendingAudioConfigurationCallback();
    EXPECT_EQ(0, calls);  // nothing pending
    audio.RequestConfigurationCallback(true);
    audio.HandlePendingAudioConfigurationCallback();
    // The first call reports true. Its handler asks again and gets a nested call with false, and
    // the request made inside that one is refused with the single log line checked below.
    EXPECT_EQ(2, calls);
    EXPECT_EQ((std::vector<bool>{true, false}), changed);
    auto lines = testlog::Lines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("It appears that OnAudioConfigurationChanged is being called "
                                               "recursively and therefore the calls have been aborted after two "
                                               "recursions."));
}

TEST_F(AudioManagerTest, KitFilesGoThroughTheEngineFiles)
{
    // A WAV on disk read through the engine's file hooks.
    std::string path = ::testing::TempDir() + "audio-manager-tone.wav";
    std::vector<uint8_t> wav = {'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                                1,   0,   1,   0,   0x80, 0xBB, 0, 0, 0, 0x77, 1, 0, 2, 0, 16, 0,
                                'd', 'a', 't', 'a', 4, 0, 0, 0, 0x10, 0x00, 0x20, 0x00};
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file);
    std::fwrite(wav.data(), 1, wav.size(), file);
    // Closing flushes the buffered bytes, so the file is complete before the kit opens it.
    std::fclose(file);
    AudioManager& audio = Make();
    audio.AwakeFromLoad(kDefaultAwakeFromLoad);
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(FMOD_OK, audio.GetFMODSystem()->createSound(path.c_str(), FMOD_CREATESAMPLE, nullptr, &sound));
    unsigned frames = 0;
    sound->getLength(&frames, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(2u, frames);
    sound->release();
    EXPECT_EQ(FMOD_ERR_FILE_NOTFOUND,
              audio.GetFMODSystem()->createSound((path + ".missing").c_str(), FMOD_CREATESAMPLE, nullptr, &sound));
    std::remove(path.c_str());

    // The logged line is the caller's message followed by the kit's text, while the stored last
    // error holds the text without that prefix.
    EXPECT_FALSE(audio.ValidateFMODResult(FMOD_ERR_FORMAT, "Loading failed ... "));
    EXPECT_EQ(FMOD_ERR_FORMAT, audio.GetLastErrorCode());
    EXPECT_EQ("Unsupported file or audio format.", audio.GetLastErrorText());
    EXPECT_TRUE(testlog::Contains("Loading failed ... Unsupported file or audio format."));
}

TEST(AudioMeasurementTest, TimeConstantFollowsItsApproximation)
{
    EXPECT_EQ(1.0f, AudioMeasurement_GetTimeConstant(0.99f, 0.0f));
    EXPECT_EQ(1.0f, AudioMeasurement_GetTimeConstant(0.5f, -3.0f));
    // Where both polynomials are exact (powers of two).
    EXPECT_EQ(0.5f, AudioMeasurement_GetTimeConstant(0.5f, 1.0f));
    // Worked through: 1 - 0.75 = 0.25 has the base-two logarithm -2, halved for two samples it is
    // -1, and 1 - 2^-1 = 0.5.
    EXPECT_EQ(0.5f, AudioMeasurement_GetTimeConstant(0.75f, 2.0f));
    EXPECT_EQ(0.75f, AudioMeasurement_GetTimeConstant(0.75f, 1.0f));
    // Elsewhere within the approximations' few per cent.
    for (float samples : {3.0f, 10.0f, 100.0f, 4410.0f})
    {
        for (float accuracy : {0.3f, 0.9f, 0.99f})
        {
            float exact = 1.0f - std::pow(1.0f - accuracy, 1.0f / samples);
            // The tolerance is relative, because the constant shrinks as the samples grow and a
            // fixed margin would hide errors at 4410. For accuracy 0.9 over 10 samples the exact
            // value is about 0.206, so about 0.012 is allowed.
            EXPECT_NEAR(exact, AudioMeasurement_GetTimeConstant(accuracy, samples), 0.06f * exact);
        }
    }
}

TEST(AudioFormatsTest, ExtensionsGiveKitTypesAndOggIsNotStreamed)
{
    const std::pair<const char*, int> cases[] = {{"ogg", 14}, {"MP3", 13}, {"mp2", 13}, {"wav", 20}, {"it", 10},
                                                 {"xm", 21},  {"s3m", 17}, {"mod", 12}, {"aiff", 0}, {"", 0}};
    // Matching ignores case, and 0 is the answer for an extension without a kit type, including
    // the empty one.
    for (const auto& [extension, type] : cases)
        EXPECT_EQ(type, GetFormatFromExtension(extension)) << extension;
    EXPECT_TRUE(IsFormatSupportedByPlatform("Mp3"));
    // Ogg has a kit type above and is still not supported here, so a nonzero type must not be
    // taken as support.
    EXPECT_FALSE(IsFormatSupportedByPlatform("ogg"));
    EXPECT_FALSE(IsFormatSupportedByPlatform("txt"));
}

TEST(AudioModuleTest, InitializeInstallsTheInterfaceAndCleanupRemovesIt)
{
    // Relies on no earlier test having left the interface installed.
    EXPECT_EQ(nullptr, GetIAudio());
    InitializeAudioModule();
    IAudio* audio = GetIAudio();
    ASSERT_NE(nullptr, audio);
    audio->Update();  // no manager: nothing happens
    audio->DeleteAudioCustomFilter(nullptr);
    EXPECT_TRUE(audio->IsFormatSupportedByPlatform("wav"));
    CleanupAudioModule();
    EXPECT_EQ(nullptr, GetIAudio());
}
}  // namespace
