/*
 * Checks the audio source against a started audio manager, looking at what reaches the kit's
 * channels and groups as well as at the getters. A typical test starts the manager, writes a short
 * constant-level WAV file and puts a source with its clip on a game object. It then mixes calls on
 * the source with MixTo, which moves the DSP clock to a given tick, and Update, where the manager
 * takes up scheduled sources, so expected ticks depend on the order of those calls. The
 * stored-source tests read versions 1 to 4 through the type-tree reader and check the bounding and
 * the upgrades.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Serialize/SerializeCurveTypes.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"

namespace
{
using audiotest::ConstantWav;
using audiotest::TempFile;

using audiotest::Produce;

class AudioSourceTest : public audiotest::SceneAudioTest
{
protected:
    // Each call makes a game object of its own, so a test can hold several independent sources. A
    // null clip is a valid argument and gives a source with nothing to play.
    AudioSource& Source(AudioClip* clip = nullptr, const Vector3f& position = Vector3f(0, 0, 0))
    {
        AudioSource& source = Add<AudioSource>(MakeObject("source", position));
        source.SetAudioClip(clip);
        return source;
    }
    // The kit hands out the 64-bit start tick as two 32-bit halves. High 1 and low 5 give
    // 4294967301; the cast before the shift keeps the high half from being lost in 32-bit
    // arithmetic.
    static uint64_t StartDelay(const SoundChannel& channel)
    {
        unsigned high = 0, low = 0;
        channel->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &high, &low);
        return (uint64_t(high) << 32) | low;
    }
    // Null when the kit reports no parent, so a comparison with an expected group fails instead of
    // reading an unset pointer.
    static FMOD::ChannelGroup* Parent(FMOD::ChannelGroup* group)
    {
        FMOD::ChannelGroup* parent = nullptr;
        group->getParentGroup(&parent);
        return parent;
    }
};

TEST_F(AudioSourceTest, SettersClampAndReachTheChannel)
{
    Start();
    TempFile wav("source-setters.wav", ConstantWav(48000, 1000));
    AudioSource& source = Source(&Clip(wav));
    source.Play();
    ASSERT_TRUE(source.GetMainChannel().IsValid());
    // This reference stays good because nothing below restarts or stops the first source; another
    // Play on it would end the instance.
    SoundChannelInstance& channel = *source.GetMainChannel().GetInstance();

    // Volume is bounded to 1 before it is stored and passed on: 2.0 arrives as 1.0 in both the
    // source and the channel instance, while 0.25 goes through to the kit unchanged.
    source.SetVolume(2.0f);
    EXPECT_EQ(1.0f, source.GetVolume());
    EXPECT_EQ(1.0f, channel.m_Volume);
    source.SetVolume(0.25f);
    float kitVolume = 0;
    channel.GetFMODChannel()->getVolume(&kitVolume);
    EXPECT_FLOAT_EQ(0.25f, kitVolume);
    // Priority is held within 0 to 256, both ends included: -5 becomes 0 and 300 becomes 256.
    source.SetPriority(-5);
    EXPECT_EQ(0, source.GetPriority());
    source.SetPriority(300);
    EXPECT_EQ(256, source.GetPriority());
    source.SetPan(-3.0f);
    EXPECT_EQ(-1.0f, source.GetPan());
    // The maximum distance cannot fall below the minimum. With the minimum at 4, asking for 2
    // gives 4, so the order of these two setters matters.
    source.SetMinDistance(4.0f);
    source.SetMaxDistance(2.0f);
    EXPECT_EQ(4.0f, source.GetMaxDistance());
    source.SetDopplerLevel(9.0f);
    EXPECT_EQ(5.0f, source.GetDopplerLevel());
    source.SetPitch(0.5f);
    EXPECT_EQ(0.5f, channel.m_Pitch);

    testlog::Clear();
    // Non-finite pitches are dropped rather than clamped: the 0.5 set above stays, and each kind
    // of value logs its own message.
    source.SetPitch(INFINITY);
    source.SetPitch(NAN);
    EXPECT_EQ(0.5f, source.GetPitch());
    EXPECT_TRUE(testlog::Contains("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!"));
    EXPECT_TRUE(testlog::Contains("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!"));

    // A negative pitch needs samples decoded at load time.
    AudioSource& compressed = Source(&Clip(wav, 1, 3));
    testlog::Clear();
    // A refused negative pitch leaves the old value, here the initial 1.0, and is not clamped to
    // 0. The first source takes the same -1.0 below, so the answer depends on the clip and not on
    // the value alone.
    compressed.SetPitch(-1.0f);
    EXPECT_EQ(1.0f, compressed.GetPitch());
    EXPECT_TRUE(testlog::Contains("Attempt to set pitch to a negative value in AudioSource::SetPitch ignored!"));
    source.SetPitch(-1.0f);
    EXPECT_EQ(-1.0f, source.GetPitch());

    // A movie's sound track plays at pitches 0 to 3 only.
    static int movie;
    // The pointer given to InitStream leads to an int, not to a movie. The test holds as long as
    // nothing on this path reads through it.
    auto* movieClip = Produce<AudioClip>();
    m_Clips.push_back(movieClip);
    ASSERT_TRUE(movieClip->InitStream(nullptr, reinterpret_cast<MoviePlayback*>(&movie)));
    AudioSource& film = Source(movieClip);
    // Unlike the refused values above, pitches out of a movie's range are clamped to its nearer
    // end: 5 gives 3, -2 gives 0, and 1.5 is kept.
    for (const auto& [asked, kept] : {std::pair{5.0f, 3.0f}, {-2.0f, 0.0f}, {1.5f, 1.5f}})
    {
        film.SetPitch(asked);
        EXPECT_EQ(kept, film.GetPitch()) << asked;
    }
}

TEST_F(AudioSourceTest, PlayRestartsOneShotsKeepPlayingAndClipChangesStop)
{
    AudioManager& audio = Start();
    TempFile wav("source-play.wav", ConstantWav(48000, 1000));
    AudioClip& clip = Clip(wav);
    AudioSource& source = Source(&clip);
    source.Play();
    // Play alone does not put the source on the manager's playing list; the registration checked
    // below is read after an update.
    audio.Update();
    ASSERT_TRUE(source.IsPlaying());
    EXPECT_TRUE(audio.IsSourceRegistered(&source));
    EXPECT_FALSE(source.GetMainChannel()->m_Paused);
    FMOD::ChannelGroup* dry = source.GetDryGroup();
    ASSERT_NE(nullptr, dry);
    // The chain runs from the dry group to the wet group and on to the manager's group with
    // effects and volume, which is the route when no bypass flag is set.
    EXPECT_EQ(source.GetWetGroup(), Parent(dry));
    EXPECT_EQ(audio.GetChannelGroup_FX_UseVolume(), Parent(source.GetWetGroup()));

    source.PlayOneShot(&clip, 0.5f);
    ASSERT_EQ(1, source.OneShotCount());
    // Mixing moves the main channel off sample 0. Without this, the position of 0 found after the
    // second Play would not prove a restart.
    MixTo(4096);
    // A copy of the handle, taken so that the old instance can still be asked about once the
    // source has moved on to a new one.
    SoundChannel first = source.GetMainChannel();
    source.Play();
    EXPECT_FALSE(first.IsValid());
    ASSERT_TRUE(source.GetMainChannel().IsValid());
    // Starts at 1 so that the 0 expected below has to come from the kit.
    unsigned position = 1;
    source.GetMainChannel()->GetFMODChannel()->getPosition(&position, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(0u, position);
    EXPECT_EQ(1, source.OneShotCount());
    EXPECT_EQ(3, clip.m_PlayCount.load());  // two plays and a one-shot

    // The clip it has: nothing stops. Another: the main channel and the one-shots stop.
    source.SetAudioClip(&clip);
    EXPECT_TRUE(source.GetMainChannel().IsValid());
    TempFile other("source-other.wav", ConstantWav(480, 10));
    // A different clip ends the one-shots too, although they were started separately, and takes
    // the source off the playing list without waiting for an update.
    source.SetAudioClip(&Clip(other));
    EXPECT_FALSE(source.GetMainChannel().IsValid());
    EXPECT_EQ(0, source.OneShotCount());
    EXPECT_FALSE(audio.IsSourceRegistered(&source));
}

TEST_F(AudioSourceTest, RoutingFollowsTheBypassFlags)
{
    AudioManager& audio = Start();
    TempFile wav("source-route.wav", ConstantWav(4800, 1000));
    AudioSource& source = Source(&Clip(wav));
    source.SetBypassListenerEffects(true);
    source.Play();
    EXPECT_EQ(audio.GetChannelGroup_NoFX_UseVolume(), Parent(source.GetWetGroup()));
    // The setter just stores the flag; the groups move when ConfigureFMODGroups runs. With both
    // flags set, the dry group hangs directly under the manager's group and the wet group is left
    // out of the path.
    source.SetBypassEffects(true);
    source.ConfigureFMODGroups();
    EXPECT_EQ(audio.GetChannelGroup_NoFX_UseVolume(), Parent(source.GetDryGroup()));
    source.SetBypassEffects(false);
    // Play routes the groups again by itself, so a cleared flag takes effect here without an
    // explicit ConfigureFMODGroups call.
    source.Play();
    EXPECT_EQ(source.GetWetGroup(), Parent(source.GetDryGroup()));
}

TEST_F(AudioSourceTest, ADelayedStartCountsFromTheNextUpdateAndMovesWithAPause)
{
    AudioManager& audio = Start();
    TempFile wav("source-delay.wav", ConstantWav(4800, 1000));
    AudioSource& source = Source(&Clip(wav));
    MixTo(2048);
    // A negative time is a delay, here of 2 seconds. It stays a request until the next update, so
    // the source is not yet registered on the line below.
    source.Play(-2.0);
    EXPECT_FALSE(audio.IsSourceRegistered(&source));
    MixTo(4096);
    audio.Update();
    EXPECT_TRUE(audio.IsSourceRegistered(&source));
    EXPECT_TRUE(source.HasScheduledStartDelay());
    // The delay counts from tick 4096, where the update found the clock, and not from 2048, where
    // Play was called. Two seconds at 48000 ticks each are 96000, so the start is due at tick
    // 100096.
    EXPECT_EQ(4096u + 96000u, StartDelay(source.GetMainChannel()));

    audio.SetApplicationPause(true);
    EXPECT_TRUE(source.GetMainChannel()->m_Paused);
    // MixTo takes a position on the clock, not a length: the clock goes from 4096 to 52224, so the
    // pause lasts 48128 ticks.
    MixTo(4096 + 48128);
    audio.SetApplicationPause(false);
    EXPECT_FALSE(source.GetMainChannel()->m_Paused);
    // The DSP clock kept running through the pause, so the start moves back by its whole length,
    // from 100096 to 148224. Otherwise part of the delay would be used up while paused.
    EXPECT_EQ(4096u + 96000u + 48128u, StartDelay(source.GetMainChannel()));

    // An absolute time counts on the audio clock, which leaves out the pause.
    source.Play(2.0);
    audio.Update();
    // Second 2 of the audio clock is tick 96000. Adding the 48128 paused ticks turns it into tick
    // 144128 of the DSP clock, whatever the time of the call.
    EXPECT_EQ(audio.GetAccumulatedPauseTicks() + 96000u, StartDelay(source.GetMainChannel()));
    EXPECT_EQ(48128u, audio.GetAccumulatedPauseTicks());
}

TEST_F(AudioSourceTest, TheListenerPauseHoldsSourcesAndAPausedChannelResumes)
{
    AudioManager& audio = Start();
    TempFile wav("source-pause.wav", ConstantWav(4800, 1000));
    AudioSource& source = Source(&Clip(wav));
    audio.SetListenerPause(true);
    // A source played during a listener pause does get its channel, but the channel is created
    // held.
    source.Play();
    audio.Update();
    ASSERT_TRUE(source.GetMainChannel().IsValid());
    EXPECT_TRUE(source.GetMainChannel()->m_Paused);
    // Play on the held channel keeps it instead of starting over.
    WeakPtrSharedData* held = source.GetMainChannel().GetSharedData();
    source.Play();
    // Equal shared data means the same channel instance; a restart would have brought a new one.
    EXPECT_EQ(held, source.GetMainChannel().GetSharedData());
    // Lifting the pause releases the channel within this call: the check below runs without
    // another update.
    audio.SetListenerPause(false);
    EXPECT_FALSE(source.GetMainChannel()->m_Paused);
}

TEST_F(AudioSourceTest, SourcesThatCannotPlayStaySilent)
{
    AudioManager& audio = Start();
    // No clip and no filter to generate sound: nothing, without a message.
    AudioSource& empty = Source();
    testlog::Clear();
    empty.Play();
    // The update is there to show that the request leaves nothing behind: no channel, no
    // registration and no log line.
    audio.Update();
    EXPECT_FALSE(empty.GetMainChannel().IsValid());
    EXPECT_FALSE(audio.IsSourceRegistered(&empty));
    EXPECT_TRUE(testlog::Lines().empty());

    TempFile wav("source-disabled.wav", ConstantWav(480, 1000));
    AudioSource& disabled = Source(&Clip(wav));
    disabled.SetEnabled(false);
    disabled.Play();
    disabled.PlayOneShot(disabled.GetAudioClip());
    // The log was cleared before the clipless source played and was empty after it, so the two
    // matches come from Play and PlayOneShot on the disabled source. Each match adds 1 through the
    // bool.
    size_t warnings = 0;
    for (const std::string& line : testlog::Lines())
        warnings += line.find("Can not play a disabled audio source") != std::string::npos;
    EXPECT_EQ(2u, warnings);
    EXPECT_FALSE(disabled.GetMainChannel().IsValid());

    // A source that ends its sound unbinds and leaves the playing list.
    AudioSource& shortOne = Source(disabled.GetAudioClip());
    shortOne.Play();
    audio.Update();
    // The clip has 480 samples, so mixing to 2048 runs well past its end. The update that follows
    // is where the test expects the finished channel to be gone.
    MixTo(2048);
    audio.Update();
    EXPECT_FALSE(shortOne.GetMainChannel().IsValid());
    EXPECT_FALSE(shortOne.HasScheduledStartDelay());
}

TEST_F(AudioSourceTest, AttenuationByRolloffMode)
{
    AudioManager& audio = Start();
    AudioSource& source = Source();
    // The rows of mode 2 rely on the rolloff curve that Reset installs, with keys at 0 and 1.
    source.Reset();
    struct Case
    {
        int mode;
        float minDistance, maxDistance, scale, distance, expected;
    };
    // Mode 0 follows min / (scale * (distance - min) + min): with minimum 1 and scale 2, distance
    // 1.5 gives 1 / (2 * 0.5 + 1) = 0.5. Mode 1 falls in a straight line, (11 - 6) / (11 - 1) =
    // 0.5, and equal distances give 1 instead of dividing by zero. Mode 2 reads the curve at
    // distance / max, so 5 of 10 gives 0.5. An unknown mode such as 7 does not attenuate.
    const Case cases[] = {
        {0, 1, 500, 1, 0, 1.0f},    {0, 1, 500, 1, 1, 1.0f},   {0, 1, 500, 1, 2, 0.5f},
        {0, 1, 500, 1, 10, 0.1f},   {0, 1, 500, 2, 1.5f, 0.5f}, {0, 0, 500, 1, 0, 0.0f},
        {0, 0, 500, 1, 3, 0.0f},    {1, 1, 11, 1, 6, 0.5f},     {1, 1, 11, 1, 20, 0.0f},
        {1, 1, 11, 1, 0.5f, 1.0f},  {1, 3, 3, 1, 7, 1.0f},      {2, 0, 0, 1, 3, 1.0f},
        {2, 0, 10, 1, 5, 0.5f},     {7, 1, 500, 1, 99, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mode) + " at " + std::to_string(c.distance));
        source.SetRolloffMode(c.mode);
        // The minimum goes first because the maximum is raised to it. For the row {2, 0, 0} the
        // reverse order would meet the minimum of 3 left by the row before and turn the maximum of
        // 0 into 3.
        source.SetMinDistance(c.minDistance);
        source.SetMaxDistance(c.maxDistance);
        // The scale belongs to the manager and is shared by its sources, so each row sets it again
        // instead of inheriting the last one.
        audio.m_RolloffScale = c.scale;
        EXPECT_NEAR(c.expected, source.CalculateVolumeModifierForDistance(c.distance), 1e-5f);
    }
    // A kit channel that no channel instance owns keeps its level.
    EXPECT_EQ(1.0f, AudioSource::rolloffCallback(nullptr, 100.0f));
}

// The listener's update hands its place and unit axes to the kit; the first
// update after it registers reports no velocity.
TEST_F(AudioSourceTest, TheListenerHandsItsPlaceAndAxesToTheKit)
{
    AudioManager& audio = Start();
    GameObject& ears = MakeObject("ears", Vector3f(2, 3, 4));
    // A quarter turn of -90 degrees about z carries the up axis from (0, 1, 0) to (1, 0, 0) and
    // leaves forward on z, so swapped or unrotated axes would show.
    ears.QueryComponentTransform()->SetRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), -1.5707963f));
    Add<AudioListener>(ears);
    audio.Update();
    // The velocity starts at 9 on each axis so that the zeros below can only have been written by
    // the call.
    FMOD_VECTOR position{}, velocity{9, 9, 9}, forward{}, up{};
    ASSERT_EQ(FMOD_OK, audio.GetFMODSystem()->get3DListenerAttributes(0, &position, &velocity, &forward, &up));
    EXPECT_EQ(2.0f, position.x);
    EXPECT_EQ(3.0f, position.y);
    EXPECT_EQ(4.0f, position.z);
    EXPECT_EQ(0.0f, velocity.x);
    EXPECT_EQ(0.0f, velocity.y);
    EXPECT_EQ(0.0f, velocity.z);
    EXPECT_NEAR(1.0f, up.x, 1e-6f);
    EXPECT_NEAR(0.0f, up.y, 1e-6f);
    EXPECT_NEAR(1.0f, forward.z, 1e-6f);
}

TEST_F(AudioSourceTest, TheKitAttenuatesThroughTheSourceAndTheListenerDrivesTheCurves)
{
    AudioManager& audio = Start();
    GameObject& ears = MakeObject("ears", Vector3f(0, 0, 0));
    AudioListener& listener = Add<AudioListener>(ears);
    EXPECT_EQ(&listener, audio.GetAudioListener());
    TempFile wav("source-3d.wav", ConstantWav(48000, 1000));
    AudioSource& source = Source(&Clip(wav), Vector3f(4, 0, 0));
    // Written before Play and the update, since the update is what evaluates the curve for the
    // channel.
    source.GetReverbZoneMixCurve().GetKeyForWriting(0).value = 0.5f;
    source.Play();
    audio.Update();
    SoundChannelInstance& channel = *source.GetMainChannel().GetInstance();
    // The source is 4 units from the listener, with the default logarithmic rolloff and minimum
    // distance 1: 1 / 4 = 0.25. The callback is given just the kit channel and has to find the
    // source from it.
    EXPECT_EQ(0.25f, AudioSource::rolloffCallback(channel.GetFMODChannel(), 4.0f));
    FMOD_REVERB_CHANNELPROPERTIES reverb{};
    channel.getReverbProperties(&reverb);
    // The send level is in hundredths of a decibel: 2000 * log10(0.5) is about -602.06, which the
    // cast cuts to -602.
    EXPECT_EQ(int(2000.0f * std::log10(0.5f)), reverb.Room);

    // A second listener is the one sources measure to.
    AudioListener& second = Add<AudioListener>(MakeObject("second", Vector3f(4, 0, 1)));
    EXPECT_EQ(&second, audio.GetAudioListener());
    EXPECT_EQ(Vector3f(4, 0, 1), second.GetPosition());
    // Disabling the newer listener hands the role back to the earlier one, which was never
    // removed.
    second.SetEnabled(false);
    EXPECT_EQ(&listener, audio.GetAudioListener());
}

// A source as files of each version stored it, read by field name.
struct StoredSource
{
    int version = 4;
    PPtr<AudioClip> clip;
    float volume = 1.0f, pitch = 1.0f;
    float minVolume = 0.0f, maxVolume = 1.0f, rolloffFactor = 1.0f;  // version 1
    int32_t priority = 128;
    float doppler = 1.0f, minDistance = 1.0f, maxDistance = 500.0f;
    int32_t rolloffMode = 0;
    AnimationCurve rolloff, panLevel, spread, reverbMix;

    // Gives the stored data the type name of the real component, although this class has another
    // name.
    static const char* GetTypeString() { return "AudioSource"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The version goes in before the fields, because it selects the layout here and the
        // upgrade steps on the reading side.
        transfer.SetVersion(version);
        bool playOnAwake = true, loop = false;
        if (version == 1)
        {
            // Version 1 has its own layout, with volume limits and a rolloff factor in place of
            // distances, mode and curves. Align pads after the one-byte bools so that what follows
            // starts on a boundary.
            transfer.Transfer(clip, "m_audioClip");
            transfer.Transfer(playOnAwake, "m_PlayOnAwake");
            transfer.Align();
            transfer.Transfer(volume, "m_Volume");
            transfer.Transfer(pitch, "m_Pitch");
            transfer.Transfer(minVolume, "m_MinVolume");
            transfer.Transfer(maxVolume, "m_MaxVolume");
            transfer.Transfer(rolloffFactor, "m_RolloffFactor");
            transfer.Transfer(loop, "Loop");
            transfer.Align();
            return;
        }
        transfer.Transfer(clip, "m_audioClip");
        transfer.Transfer(volume, "m_Volume");
        transfer.Transfer(pitch, "m_Pitch");
        transfer.Transfer(priority, "Priority");
        transfer.Transfer(doppler, "DopplerLevel");
        transfer.Transfer(minDistance, "MinDistance");
        transfer.Transfer(maxDistance, "MaxDistance");
        transfer.Transfer(rolloffMode, "rolloffMode");
        transfer.Transfer(rolloff, "rolloffCustomCurve");
        transfer.Transfer(panLevel, "panLevelCustomCurve");
        transfer.Transfer(spread, "spreadCustomCurve");
        transfer.Transfer(reverbMix, "reverbZoneMixCustomCurve");
    }
};

// Replaces the whole curve rather than adding to it. Keys are expected in rising time order, and
// their slopes keep the Keyframe defaults.
void Keys(AnimationCurve& curve, std::initializer_list<std::pair<float, float>> keys)
{
    std::vector<AnimationCurve::Keyframe> frames;
    for (auto [time, value] : keys)
    {
        AnimationCurve::Keyframe key;
        key.time = time;
        key.value = value;
        frames.push_back(key);
    }
    curve.Assign(frames.data(), frames.data() + frames.size());
}

// The empty callback leaves the type tree unedited. The consistency pass is called explicitly, so
// the bounds that the tests expect are those after it and not the raw values read.
void SafeRead(StoredSource& stored, AudioSource& target)
{
    transfertest::SafeReadThroughTree(stored, target, [](TypeTree&) {});
    target.CheckConsistency();
}

TEST_F(AudioSourceTest, ConsistencyBoundsStoredSettingsAndCurves)
{
    AudioSource& source = Add<AudioSource>(MakeObject("stored"));
    // Construction is fully 3D; a reset is fully 2D with the default rolloff.
    EXPECT_EQ(1.0f, source.GetPanLevelCurve().GetKey(0).value);
    source.Reset();
    EXPECT_EQ(0.0f, source.GetPanLevelCurve().GetKey(0).value);
    ASSERT_EQ(2, source.GetCustomRolloffCurve().GetKeyCount());
    EXPECT_EQ(1.0f, source.GetCustomRolloffCurve().GetKey(1).time);

    StoredSource stored;
    stored.priority = 1000;
    stored.pitch = -5.0f;
    stored.doppler = 7.0f;
    stored.volume = NAN;
    // Equal distances are pulled apart by 0.000001, which is still enough to change a float near
    // 2, so the range between them is not zero.
    stored.minDistance = stored.maxDistance = 2.0f;
    Keys(stored.reverbMix, {{0, 2.0f}});
    Keys(stored.panLevel, {{0, -1.0f}});
    SafeRead(stored, source);
    // Stored values are bounded like the setters' where they are finite: 1000 becomes 256, -5
    // becomes -3 and 7 becomes 5. The NaN volume, which no clamp could order, ends up as 1.
    EXPECT_EQ(256, source.GetPriority());
    EXPECT_EQ(-3.0f, source.GetPitch());
    EXPECT_EQ(5.0f, source.GetDopplerLevel());
    EXPECT_EQ(1.0f, source.GetVolume());
    EXPECT_EQ(2.0f + 0.000001f, source.GetMaxDistance());
    EXPECT_FLOAT_EQ(1.1f, source.GetReverbZoneMixCurve().GetKey(0).value);
    EXPECT_EQ(0.0f, source.GetPanLevelCurve().GetKey(0).value);

    // The limit of 1.1 applied above to a curve with one key does not touch a curve with two: the
    // first key keeps its 2.0.
    Keys(stored.reverbMix, {{0, 2.0f}, {1, 0.5f}});
    SafeRead(stored, source);
    EXPECT_EQ(2.0f, source.GetReverbZoneMixCurve().GetKey(0).value);

    // The current stored form reads back as it was written. The copy sits on
    // the same object: the stored form names its owner.
    std::vector<uint8_t> bytes = transfertest::WriteVirtual(source);
    AudioSource& copy = Add<AudioSource>(source.GetGameObject());
    transfertest::ReadVirtual(copy, bytes);
    EXPECT_EQ(256, copy.GetPriority());
    EXPECT_EQ(2, copy.GetReverbZoneMixCurve().GetKeyCount());
    EXPECT_EQ(bytes, transfertest::WriteVirtual(copy));
}

TEST_F(AudioSourceTest, OlderVersionsUpgrade)
{
    Start();
    TempFile wav("source-old.wav", ConstantWav(480, 1000));
    AudioClip& flat = Clip(wav);
    // The version 3 upgrade looks at this mark on the clip, so it has to be set before the read
    // below.
    flat.m_Legacy3D = false;

    // Version 2 kept distance curves in distance units.
    StoredSource two;
    two.version = 2;
    two.maxDistance = 50.0f;
    // Key times in version 2 are distances. Divided by the maximum of 50, the key at 25 lands at
    // 0.5, and later evaluation uses that 0 to 1 scale.
    Keys(two.rolloff, {{0, 1.0f}, {25, 0.5f}});
    Keys(two.panLevel, {{0, 1.0f}});
    AudioSource& upgraded = Add<AudioSource>(MakeObject("two"));
    SafeRead(two, upgraded);
    EXPECT_FLOAT_EQ(0.5f, upgraded.GetCustomRolloffCurve().GetKey(1).time);

    // Version 3 with a 2D clip: no spatial blend, no reverb send.
    StoredSource three;
    three.version = 3;
    three.clip = &flat;
    // Both curves start at full level, so the zeros expected below come from the upgrade and not
    // from the stored data.
    Keys(three.panLevel, {{0, 1.0f}});
    Keys(three.reverbMix, {{0, 1.0f}});
    AudioSource& flattened = Add<AudioSource>(MakeObject("three"));
    SafeRead(three, flattened);
    EXPECT_EQ(0.0f, flattened.GetPanLevelCurve().GetKey(0).value);
    EXPECT_EQ(0.0f, flattened.GetReverbZoneMixCurve().GetKey(0).value);

    // Version 1's rolloff parameters become a custom curve in distance units.
    StoredSource one;
    one.version = 1;
    AudioSource& legacy = Add<AudioSource>(MakeObject("one"));
    SafeRead(one, legacy);
    EXPECT_EQ(AudioSource::kRolloffCustom, legacy.GetRolloffMode());
    const AnimationCurve& curve = legacy.GetCustomRolloffCurve();
    // The expected key times are 0, then 0.1 doubled while below 500, then 500 itself. The last
    // doubled one is 0.1 * 4096 = 409.6, since the next would be 819.2. That makes 15 keys.
    std::vector<float> expected = {0.0f};
    for (float x = 0.1f; x < 500.0f; x *= 2.0f)
        expected.push_back(x);
    expected.push_back(500.0f);
    ASSERT_EQ(int(expected.size()), curve.GetKeyCount());
    EXPECT_NEAR(409.6f, curve.GetKey(curve.GetKeyCount() - 2).time, 1e-3f);
    for (int i = 0; i < curve.GetKeyCount(); ++i)
    {
        EXPECT_FLOAT_EQ(expected[i], curve.GetKey(i).time);
        // Values must lie between the stored minimum volume 0 and maximum 1. At distance 0.1 the
        // formula alone gives 1 / (1 * (0.1 - 1) + 1) = 10, so the upper bound does matter.
        EXPECT_GE(curve.GetKey(i).value, 0.0f);
        EXPECT_LE(curve.GetKey(i).value, 1.0f);
    }
    EXPECT_FLOAT_EQ(1.0f, curve.GetKey(0).value);           // 1 / (1 (0 - 1) + 1): no positive denominator
    EXPECT_FLOAT_EQ(1.0f / 500.0f, curve.GetKey(curve.GetKeyCount() - 1).value);
}

// The fuzz target's seeds (tools/fuzz/AudioSourceFuzz.cpp): a flag byte (bit 0
// picks the byte-swapping reader), then a stored source: the defaults, and
// one with a custom curve and a reverb mix to clamp; each for both readers.
//   AUDIOSOURCE_FUZZ_SEEDS=<folder> ludra_audio_tests --gtest_also_run_disabled_tests --gtest_filter=*WriteFuzzSeeds
TEST_F(AudioSourceTest, DISABLED_WriteFuzzSeeds)
{
    const char* folder = std::getenv("AUDIOSOURCE_FUZZ_SEEDS");
    ASSERT_NE(folder, nullptr);
    // These two sources are made without a game object, so no scene owns them and they are
    // destroyed by hand at the end.
    AudioSource& plain = *Produce<AudioSource>();
    plain.Reset();
    AudioSource& edged = *Produce<AudioSource>();
    edged.Reset();
    edged.SetRolloffMode(AudioSource::kRolloffCustom);
    edged.SetMinDistance(3.0f);
    edged.SetMaxDistance(40.0f);
    Keys(edged.GetCustomRolloffCurve(), {{0, 1.0f}, {0.25f, 0.6f}, {1.0f, 0.0f}});
    // A single key at 2.0 lies above the 1.1 limit for curves with one key. No consistency pass
    // runs here, so the seed keeps the value that the reader will have to clamp.
    Keys(edged.GetReverbZoneMixCurve(), {{0, 2.0f}});
    int index = 0;
    for (AudioSource* source : {&plain, &edged})
    {
        for (uint8_t reader : {0, 1})
        {
            // The body is the same for both readers; just this leading byte differs. Files 0 and 1
            // hold the plain source, 2 and 3 the edged one.
            std::vector<uint8_t> seed = {reader};
            const std::vector<uint8_t> body = transfertest::WriteVirtual(*source);
            seed.insert(seed.end(), body.begin(), body.end());
            FILE* file = std::fopen((std::string(folder) + "/seed-" + std::to_string(index++)).c_str(), "wb");
            ASSERT_NE(file, nullptr);
            std::fwrite(seed.data(), 1, seed.size(), file);
            std::fclose(file);
        }
    }
    DestroySingleObject(&plain);
    DestroySingleObject(&edged);
}
}  // namespace
