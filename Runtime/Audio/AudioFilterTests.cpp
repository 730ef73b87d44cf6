/*
 * Checks the built-in filters, reverb zones and script filters against a running audio manager.
 * Settings are followed from field to unit by reading parameters back or by comparing the
 * recording output's log; routing is checked by walking the units of the mix, and the audible
 * effect by measuring a tone at the master. The script filter tests put a small fake script side
 * behind the hook table, so they need no script runtime. Most tests call Start first, then build a
 * scene, and move the mixer on by hand with MixTo.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/ReverbPresets.h"
#include "Runtime/Serialize/SerializeCurveTypes.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"

namespace
{
using audiotest::TempFile;

using audiotest::MasterTap;
using audiotest::ToneWav;

float Parameter(FMOD::DSP* dsp, int index)
{
    // NaN equals nothing, so a read that fails and leaves the value alone cannot pass a
    // comparison.
    float value = NAN;
    dsp->getParameter(index, &value, nullptr, 0);
    return value;
}

// Add is enough where a test drives the filter itself. AddLive is for tests where the source or
// listener must notice the new component, since both hang filters when the game object's message
// reaches them.
class AudioFilterTest : public audiotest::SceneAudioTest
{
protected:
    // Added as a running game adds it: awake, then the game object's message.
    template <class T>
    T& AddLive(GameObject& go)
    {
        T* component = audiotest::Produce<T>();
        go.AddComponentInternal(component);
        return *component;
    }
};

// Runs a table of out-of-range values through CheckConsistency, then follows the low-pass curve
// through an empty state and a reset.
TEST_F(AudioFilterTest, ConsistencyClampsEverySettingAndNaNTakesTheDefault)
{
    GameObject& go = MakeObject("filters");
    auto& lowpass = Add<AudioLowPassFilter>(go);
    auto& echo = Add<AudioEchoFilter>(go);
    auto& chorus = Add<AudioChorusFilter>(go);
    auto& reverb = Add<AudioReverbFilter>(go);
    // The set and get functions capture the filters by reference, so one table can cover fields
    // and accessors of several classes.
    struct Case
    {
        const char* name;
        std::function<void()> set;
        std::function<float()> get;
        float expected;
    };
    // A value too high or too low lands on the nearer bound, while NaN goes to the default because
    // it has no nearer bound. The delay of 2^31 ends at the lower bound, 10, since it counts as
    // negative.
    const Case cases[] = {
        {"cutoff 30000", [&] { lowpass.SetCutoffFrequency(30000.0f); }, [&] { return lowpass.GetCutoffFrequency(); }, 22000.0f},
        {"cutoff NaN", [&] { lowpass.SetCutoffFrequency(NAN); }, [&] { return lowpass.GetCutoffFrequency(); }, 5000.0f},
        {"resonance 0.5", [&] { lowpass.SetLowpassResonanceQ(0.5f); }, [&] { return lowpass.GetLowpassResonanceQ(); }, 1.0f},
        {"echo delay 5", [&] { echo.SetDelay(5); }, [&] { return float(echo.GetDelay()); }, 10.0f},
        {"echo delay 6000", [&] { echo.SetDelay(6000); }, [&] { return float(echo.GetDelay()); }, 5000.0f},
        {"echo delay 2^31", [&] { echo.SetDelay(0x80000000u); }, [&] { return float(echo.GetDelay()); }, 10.0f},
        {"chorus delay 0", [&] { chorus.SetDelay(0.0f); }, [&] { return chorus.GetDelay(); }, 0.1f},
        {"chorus rate 25", [&] { chorus.SetRate(25.0f); }, [&] { return chorus.GetRate(); }, 20.0f},
        {"room rolloff 20", [&] { reverb.m_RoomRolloff = 20.0f; }, [&] { return reverb.m_RoomRolloff; }, 10.0f},
        {"LF reference NaN", [&] { reverb.m_LFReference = NAN; }, [&] { return reverb.m_LFReference; }, 250.0f},
    };
    // A row does not say which filter it belongs to, so all four are checked each time; settings
    // already in range stay as they are.
    for (const Case& c : cases)
    {
        c.set();
        lowpass.CheckConsistency();
        echo.CheckConsistency();
        chorus.CheckConsistency();
        reverb.CheckConsistency();
        EXPECT_FLOAT_EQ(c.expected, c.get()) << c.name;
    }
    // An empty curve takes one key from the cutoff; a reset filter its default.
    lowpass.GetCustomLowpassLevelCurve().RemoveKeys(0, lowpass.GetCustomLowpassLevelCurve().GetKeyCount());
    lowpass.SetCutoffFrequency(11000.0f);
    lowpass.CheckConsistency();
    ASSERT_EQ(1, lowpass.GetCustomLowpassLevelCurve().GetKeyCount());
    // 1 - 11000 / 22000 = 0.5.
    EXPECT_FLOAT_EQ(0.5f, lowpass.GetCustomLowpassLevelCurve().GetKey(0).value);
    lowpass.Reset();
    ASSERT_EQ(1, lowpass.GetCustomLowpassLevelCurve().GetKeyCount());
    // The cutoff of 11000 set above is gone after the reset, so the key comes from 5000: 17000 /
    // 22000, about 0.773.
    EXPECT_FLOAT_EQ(1.0f - 5000.0f / 22000.0f, lowpass.GetCustomLowpassLevelCurve().GetKey(0).value);
    EXPECT_EQ(0.0f, lowpass.GetCustomLowpassLevelCurve().GetKey(0).time);
}

// Compares the whole log of one echo update, then follows the reverb's fields and unit through a
// preset and through the user setting.
TEST_F(AudioFilterTest, UpdatePushesTheSettingsInParameterOrderAndReverbPresetsFillTheFields)
{
    // Set before Start, which opens the output. The recording output notes the calls made to the
    // kit instead of playing.
    AudioManager::SetOutputOverride(FMOD_OUTPUTTYPE_RECORDING_NRT, &audiotest::ManualClock, nullptr);
    AudioManager& audio = Start();
    GameObject& go = MakeObject("pushes");
    auto& echo = Add<AudioEchoFilter>(go);
    char log[16384] = {};
    // Empties the log of what start-up and the creation of the filter wrote, so the exact
    // comparison below sees the update alone.
    audio.GetFMODSystem()->takeRecordingLog(log, sizeof log, nullptr);
    echo.SetDelay(40);
    echo.Update();
    audio.GetFMODSystem()->takeRecordingLog(log, sizeof log, nullptr);
    // Just the delay was changed; the other lines show the defaults 0.5, 1 and 1. Index 2 is
    // missing because the filter does not push it.
    EXPECT_STREQ("setparameter dsp='FMOD Echo' index=0 value=40.0000\n"
                 "setparameter dsp='FMOD Echo' index=1 value=0.5000\n"
                 "setparameter dsp='FMOD Echo' index=3 value=1.0000\n"
                 "setparameter dsp='FMOD Echo' index=4 value=1.0000\n",
                 log);

    auto& reverb = Add<AudioReverbFilter>(go);
    // Differs from the default of 0, so the check after the preset can tell a kept dry level from
    // one written anew.
    reverb.m_DryLevel = -300.0f;
    reverb.m_ReverbPreset = 0;
    reverb.Update();
    EXPECT_EQ(-10000.0f, reverb.m_Room);
    EXPECT_EQ(0.0f, reverb.m_Density);
    EXPECT_EQ(-300.0f, reverb.m_DryLevel);
    // The preset has to reach the unit in the same Update, not just the fields.
    EXPECT_EQ(-10000.0f, Parameter(reverb.GetDSP(), FMOD_DSP_SFXREVERB_ROOM));
    // The user preset, and a negative number, push the filter's own fields.
    for (int preset : {AudioReverbFilter::kUserPreset, -3})
    {
        // The fields still hold preset 0's values here, so they are set again to numbers that show
        // whether Update left them alone.
        reverb.m_ReverbPreset = preset;
        reverb.m_Room = -1234.0f;
        reverb.m_Density = 42.0f;
        reverb.Update();
        EXPECT_EQ(-1234.0f, Parameter(reverb.GetDSP(), FMOD_DSP_SFXREVERB_ROOM)) << preset;
        EXPECT_EQ(42.0f, Parameter(reverb.GetDSP(), FMOD_DSP_SFXREVERB_DENSITY)) << preset;
    }
}

// One source and one filter go through the filter's whole life: hung while playing, disabled,
// bypassed by the source, taken off at the stop and released at the clean-up.
TEST_F(AudioFilterTest, FiltersHangOnTheirSourceBypassWhenDisabledAndShapeTheSound)
{
    AudioManager& audio = Start();
    MasterTap tap;
    tap.Attach(audio);
    // The tone of 1000 Hz lies two octaves above the cutoff of 250 Hz used below, so a working
    // low-pass must weaken it strongly.
    TempFile wav("filter-tone.wav", ToneWav(1000.0f, 48000));
    AudioClip& clip = Clip(wav);
    GameObject& go = MakeObject("filtered");
    AudioSource& source = Add<AudioSource>(go);
    source.SetAudioClip(&clip);
    source.Play();
    audio.Update();
    // The argument is a running position of the mix, not a length, which is why it grows by 8192
    // from one step to the next.
    MixTo(8192);
    const float plain = tap.Rms(2048);
    // A silent tap would let the later comparison of two equal levels pass without any sound.
    ASSERT_GT(plain, 0.2f);

    // Added while the source plays: hung on its wet group at once.
    auto& lowpass = AddLive<AudioLowPassFilter>(go);
    lowpass.SetCutoffFrequency(250.0f);
    lowpass.Update();
    FMOD::DSP* head = nullptr;
    // The newest filter is expected as the first input of the wet group's head unit.
    source.GetWetGroup()->getDSPHead(&head);
    FMOD::DSP* hung = nullptr;
    ASSERT_EQ(FMOD_OK, head->getInput(0, &hung, nullptr));
    EXPECT_EQ(lowpass.GetDSP(), hung);
    // Drops what was heard before the filter was hung, so the next level is that of the filtered
    // tone alone.
    tap.Clear();
    MixTo(16384);
    EXPECT_LT(tap.Rms(2048), 0.1f * plain);

    // Disabled: bypassed, still in the chain, parameters kept.
    lowpass.SetEnabled(false);
    // Starts as the opposite of the expected answer, so a failed read cannot pass.
    bool bypass = false;
    lowpass.GetDSP()->getBypass(&bypass);
    EXPECT_TRUE(bypass);
    ASSERT_EQ(FMOD_OK, head->getInput(0, &hung, nullptr));
    EXPECT_EQ(lowpass.GetDSP(), hung);
    // Disabling must not reset the unit: the cutoff is still there when the filter is enabled
    // again.
    EXPECT_EQ(250.0f, Parameter(lowpass.GetDSP(), FMOD_DSP_LOWPASS_CUTOFF));
    tap.Clear();
    MixTo(24576);
    // Bypassed, the tone must come back to within two percent of its unfiltered level.
    EXPECT_NEAR(plain, tap.Rms(0), 0.02f * plain);
    // Enabled again first, so that an inactive unit below is the work of the source's bypass and
    // not of the disabled filter.
    lowpass.SetEnabled(true);

    // Bypassing effects takes the filters out of the path and sets them inactive.
    source.SetBypassEffects(true);
    source.ConfigureFMODGroups();
    // True before a check for false; that check leaves it false before the one for true, so both
    // reads have to change it.
    bool active = true;
    lowpass.GetDSP()->getActive(&active);
    EXPECT_FALSE(active);
    source.SetBypassEffects(false);
    source.ConfigureFMODGroups();
    lowpass.GetDSP()->getActive(&active);
    EXPECT_TRUE(active);

    // A stopped source takes its filters off; with audio closed no unit remains.
    source.Stop(true);
    head->getInput(0, &hung, nullptr);
    EXPECT_NE(lowpass.GetDSP(), hung);
    source.Cleanup();
    // GetDSP would create a new unit here and hide the release.
    EXPECT_EQ(nullptr, lowpass.GetExistingDSP());
}

// A low-pass filter as version 2 stored it.
struct StoredLowPass
{
    float cutoff = 5000.0f, resonance = 1.0f;
    AnimationCurve curve;
    // Names the real class, so the stored type matches the filter that reads it.
    static const char* GetTypeString() { return "AudioLowPassFilter"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Marks the written data as old, which is what makes the reading filter convert its curve.
        transfer.SetVersion(2);
        transfer.Transfer(cutoff, "m_CutoffFrequency");
        transfer.Transfer(resonance, "m_LowpassResonanceQ");
        transfer.Transfer(curve, "lowpassLevelCustomCurve");
    }
};

// Covers both ends of the curve: its use while a source plays, and the conversion of stored key
// times from distances to fractions.
TEST_F(AudioFilterTest, TheLowPassCurveFollowsTheListenerAndOldCurvesScaleByTheSourceDistance)
{
    Start();
    TempFile wav("filter-curve.wav", ToneWav(1000.0f, 4800));
    AudioClip& clip = Clip(wav);
    // The source stands at the origin, so the listener is 50 units away, half of the maximum
    // distance of 100 set below.
    Add<AudioListener>(MakeObject("ears", Vector3f(50, 0, 0)));
    GameObject& go = MakeObject("curved");
    AudioSource& source = Add<AudioSource>(go);
    source.SetAudioClip(&clip);
    source.SetMaxDistance(100.0f);
    auto& lowpass = Add<AudioLowPassFilter>(go);
    // The first key stays at time 0 and value 0, the second becomes time 1 and value 1. Halfway
    // between them the curve gives 0.5.
    AnimationCurve::Keyframe keys[2]{};
    keys[1].time = keys[1].value = 1.0f;
    lowpass.GetCustomLowpassLevelCurve().Assign(keys, keys + 2);
    source.Play();
    source.Update();
    // The curve value runs from 22000 Hz at 0 down to 10 Hz at 1: 22000 - 0.5 * 21990 = 11005. The
    // source's Update has written it into the filter.
    EXPECT_FLOAT_EQ(11005.0f, lowpass.GetCutoffFrequency());
    EXPECT_FLOAT_EQ(11005.0f, Parameter(lowpass.GetDSP(), FMOD_DSP_LOWPASS_CUTOFF));

    // Version 2 kept the curve in distance units.
    StoredLowPass stored;
    AnimationCurve::Keyframe key{};
    key.time = 10.0f;
    key.value = 0.25f;
    stored.curve.Assign(&key, &key + 1);
    GameObject& old = MakeObject("old");
    Add<AudioSource>(old).SetMaxDistance(20.0f);
    auto& upgraded = Add<AudioLowPassFilter>(old);
    // The empty function leaves the type tree as it was written; the data is old only through its
    // version.
    transfertest::SafeReadThroughTree(stored, upgraded, [](TypeTree&) {});
    // The conversion needs the source's maximum distance, so the source was added to the object
    // before: 10 / 20 = 0.5.
    upgraded.AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_FLOAT_EQ(0.5f, upgraded.GetCustomLowpassLevelCurve().GetKey(0).time);
}

// A built-in filter shapes a signal but makes none, so a source with no clip cannot play through
// it and says so; a source with neither stays quiet.
TEST_F(AudioFilterTest, AClipLessSourceOnlyPlaysAScriptFilter)
{
    Start();
    GameObject& go = MakeObject("no clip");
    AudioSource& source = Add<AudioSource>(go);
    Add<AudioLowPassFilter>(go);
    testlog::Clear();
    source.Play();
    EXPECT_FALSE(source.GetMainChannel().IsValid());
    // The brackets hold the name of the game object, not a remark about the clip.
    EXPECT_TRUE(testlog::Contains("Only custom filters can be played. Please add a custom filter or an audioclip to "
                                  "the audiosource (no clip)."));
    // Nothing to play at all: no message.
    AudioSource& bare = Add<AudioSource>(MakeObject("bare"));
    testlog::Clear();
    bare.Play();
    EXPECT_TRUE(testlog::Lines().empty());
}

// The same tone is played twice, once around the listener's filter and once through it, and the
// two levels are compared.
TEST_F(AudioFilterTest, AListenersFilterShapesSourcesThatDoNotBypassIt)
{
    AudioManager& audio = Start();
    MasterTap tap;
    tap.Attach(audio);
    TempFile wav("listener-tone.wav", ToneWav(1000.0f, 48000));
    AudioClip& clip = Clip(wav);
    GameObject& ears = MakeObject("ears");
    Add<AudioListener>(ears);
    auto& lowpass = AddLive<AudioLowPassFilter>(ears);
    lowpass.SetCutoffFrequency(250.0f);
    lowpass.Update();
    // Kept outside the lambda because MixTo takes a running position: the first call mixes to
    // 8192, the second goes on to 16384.
    uint64_t clock = 0;
    auto level = [&](bool bypass) {
        AudioSource& source = Add<AudioSource>(MakeObject("voice"));
        source.SetAudioClip(&clip);
        source.SetBypassListenerEffects(bypass);
        source.Play();
        audio.Update();
        tap.Clear();
        clock += 8192;
        MixTo(clock);
        const float rms = tap.Rms(2048);
        // Stopped before returning, or the first voice would still sound while the second is
        // measured.
        source.Stop(true);
        return rms;
    };
    const float around = level(true), through = level(false);
    // The path around the filter must be clearly audible, or the ratio below says nothing.
    ASSERT_GT(around, 0.2f);
    EXPECT_LT(through, 0.1f * around);
}

// --- Reverb zones ---

TEST_F(AudioFilterTest, ReverbZonesClampTheirDistancesAndTakeTheirPresetOrTheirOwnFields)
{
    AudioReverbZone& zone = Add<AudioReverbZone>(MakeObject("zone"));
    zone.m_MinDistance = -1.0f;
    // Both distances are negative and end at 0.
    zone.m_MaxDistance = -5.0f;
    zone.CheckConsistency();
    EXPECT_EQ(0.0f, zone.m_MinDistance);
    EXPECT_EQ(0.0f, zone.m_MaxDistance);
    zone.m_MinDistance = 8.0f;
    zone.m_MaxDistance = 3.0f;
    zone.CheckConsistency();
    // The maximum is raised to the minimum, not the minimum lowered to the maximum.
    EXPECT_EQ(8.0f, zone.m_MaxDistance);

    struct Case
    {
        int preset;
        int room;
        float density;
        unsigned flags;
    };
    // Values of the zone's own, so each row shows whether its numbers came from the preset table
    // or from the fields.
    zone.m_Room = -77;
    zone.m_Density = 12.0f;
    // Presets 0 and 26 are the two ends of the table. The numbers 27, 500 and -1 lie outside it
    // and all fall back to the zone's fields.
    const Case cases[] = {
        {0, -10000, 0.0f, 831}, {26, -1000, 100.0f, 31}, {27, -77, 12.0f, 831}, {500, -77, 12.0f, 831},
        {-1, -77, 12.0f, 831},
    };
    for (const Case& c : cases)
    {
        FMOD_REVERB_PROPERTIES p = zone.GetReverbProperty(c.preset);
        EXPECT_EQ(c.room, p.Room) << c.preset;
        EXPECT_EQ(c.density, p.Density) << c.preset;
        EXPECT_EQ(c.flags, p.Flags) << c.preset;
    }
    EXPECT_EQ(7.56f, zone.GetReverbProperty(26).DecayTime);
    EXPECT_EQ(-1, zone.GetReverbProperty(0).Environment);
    EXPECT_EQ(0.348f, zone.GetReverbProperty(23).ModulationDepth);
    // Choosing a preset overwrites the fields and clears the room rolloff.
    zone.m_RoomRolloffFactor = 4.0f;
    zone.m_ReverbPreset = 5;
    zone.ChangeProperties();
    // Compared with the table itself, so the test holds whatever numbers preset 5 has.
    EXPECT_EQ(GetReverbPreset(5)->RoomHF, zone.m_RoomHF);
    EXPECT_EQ(GetReverbPreset(5)->Reverb, zone.m_Reverb);
    EXPECT_EQ(0.0f, zone.m_RoomRolloffFactor);
    zone.m_ReverbPreset = 27;
    // Set again because the call above cleared it. The rolloff is cleared even for 27, while the
    // other fields keep what preset 5 left in them.
    zone.m_RoomRolloffFactor = 4.0f;
    zone.ChangeProperties();
    EXPECT_EQ(GetReverbPreset(5)->RoomHF, zone.m_RoomHF);
    EXPECT_EQ(0.0f, zone.m_RoomRolloffFactor);
}

// Follows one zone through enabling, disabling, and closing and reopening of audio, then a second
// zone under a manager with audio disabled.
TEST_F(AudioFilterTest, AnEnabledZoneMakesItsReverbBelowTheMasterOrOnlyListsItselfWithAudioOff)
{
    AudioManager& audio = Start();
    AudioReverbZone& zone = Add<AudioReverbZone>(MakeObject("room", Vector3f(3, 0, 0)));
    EXPECT_TRUE(audio.IsReverbZoneRegistered(&zone));
    ASSERT_NE(nullptr, zone.GetFMODReverb());
    FMOD_VECTOR position{};
    float low = 0, high = 0;
    zone.GetFMODReverb()->get3DAttributes(&position, &low, &high);
    // The zone's world position is handed on to its reverb; 10 and 15 are the distances of a zone
    // left at its defaults.
    EXPECT_EQ(3.0f, position.x);
    EXPECT_EQ(10.0f, low);
    EXPECT_EQ(15.0f, high);
    // The reverb's unit moved from the master's parent to two units below the master head.
    FMOD::ChannelGroup* master = nullptr;
    audio.GetFMODSystem()->getMasterChannelGroup(&master);
    FMOD::DSP *head = nullptr, *parent = nullptr, *target = nullptr, *reverb = nullptr;
    master->getDSPHead(&head);
    head->getOutput(0, &parent, nullptr);
    int inputs = 0;
    parent->getNumInputs(&inputs);
    // Just the master's head is left below the parent, so the reverb's unit is no longer there.
    EXPECT_EQ(1, inputs);
    head->getInput(0, &target, nullptr);
    // The first input is followed twice from the master's head to reach the unit that now carries
    // the reverb.
    target->getInput(0, &target, nullptr);
    target->getNumInputs(&inputs);
    // The reverb was connected last, so it is the last input and not the first.
    ASSERT_EQ(FMOD_OK, target->getInput(inputs - 1, &reverb, nullptr));
    char name[32] = {};
    reverb->getInfo(name, nullptr, nullptr, nullptr, nullptr);
    EXPECT_STREQ("SFX Reverb", name);
    zone.SetEnabled(false);
    EXPECT_FALSE(audio.IsReverbZoneRegistered(&zone));
    bool active = true;
    zone.GetFMODReverb()->getActive(&active);
    EXPECT_FALSE(active);
    // Enabled again so that the reload further down has a live zone to give a new reverb to.
    zone.SetEnabled(true);
    audio.CloseFMOD();
    // Closing the system takes its reverbs with it, so the zone must have dropped its pointer by
    // then.
    EXPECT_EQ(nullptr, zone.GetFMODReverb());
    audio.ShutdownReinitializeAndReload();
    EXPECT_NE(nullptr, zone.GetFMODReverb());
    DestroySingleObject(manager);

    // Cleared after the destruction, so that the fixture does not hold on to the old manager when
    // the second is made.
    manager = nullptr;
    AudioManager& silent = Make();
    // Set before AwakeFromLoad, which has to find audio already disabled in order not to start it.
    silent.m_DisableAudio = true;
    silent.AwakeFromLoad(kDefaultAwakeFromLoad);
    AudioReverbZone& quiet = Add<AudioReverbZone>(MakeObject("quiet"));
    // The zone is listed even with audio off; it merely has no reverb.
    EXPECT_TRUE(silent.IsReverbZoneRegistered(&quiet));
    EXPECT_EQ(nullptr, quiet.GetFMODReverb());
}

// The manager's clean-up leaves none of its objects linked to its lists.
TEST_F(AudioFilterTest, TheManagersCleanUpUnlinksEveryRegisteredObject)
{
    AudioManager& audio = Start();
    GameObject& go = MakeObject("room");
    AudioReverbZone& zone = Add<AudioReverbZone>(go);
    AudioListener& listener = Add<AudioListener>(go);
    // Both objects must be linked first, or the checks after the clean-up would prove nothing.
    ASSERT_TRUE(audio.IsReverbZoneRegistered(&zone));
    ASSERT_TRUE(listener.m_Node.IsInList());
    audio.MainThreadCleanup();
    EXPECT_FALSE(audio.IsReverbZoneRegistered(&zone));
    EXPECT_FALSE(listener.m_Node.IsInList());
}

// --- Script filters, with a script side of our own ---

struct FakeArray
{
    // The hooks pass the address of this struct around as an AudioScriptArray pointer and cast it
    // back on use.
    std::vector<float> data;
};

// What the fake script side knows and records. The tests set its switches and read its counters,
// the hooks do the reverse.
struct FakeScripts
{
    // Tells which component carries which filter. The filters in the map are deleted by the
    // fixture's TearDown.
    std::map<Ludra::Component*, AudioCustomFilter*> filters;
    bool enabled = true;
    bool throws = false;
    size_t lastLength = 0;
    int calls = 0;
    // Each array handed out by the hooks, kept alive until the fixture is destroyed, so no pointer
    // goes stale within a test.
    std::vector<FakeArray*> arrays;
    ~FakeScripts()
    {
        for (FakeArray* array : arrays)
            delete array;
    }
};
// The hooks are plain functions and cannot capture anything, so they reach the current test's
// state through this pointer.
FakeScripts* gScripts = nullptr;

// Filled in by position, so the order must be that of the struct's members. The entries ignore the
// behaviour they are given, which lets the tests make filters without one.
const AudioScriptFilterHooks kFakeHooks = {
    [](Ludra::Component& component, bool) -> AudioCustomFilter* {
        // A component that is not in the map has no script filter, so null is the normal answer.
        auto it = gScripts->filters.find(&component);
        return it != gScripts->filters.end() ? it->second : nullptr;
    },
    [](KeltoBehaviour*) { return gScripts->enabled; },
    [](KeltoBehaviour*) { return int32_t(7); },
    []() -> void* { return nullptr; },
    [](void*) -> void* { return nullptr; },
    [](void*) {},
    [](size_t count) {
        auto* array = new FakeArray{std::vector<float>(count, 0.0f)};
        gScripts->arrays.push_back(array);
        return reinterpret_cast<AudioScriptArray*>(array);
    },
    [](AudioScriptArray* array) { return reinterpret_cast<FakeArray*>(array)->data.data(); },
    [](AudioScriptArray* array) { return reinterpret_cast<FakeArray*>(array)->data.size(); },
    [](AudioScriptArray*) { return uint32_t(1); },
    [](uint32_t) {},
    [](KeltoBehaviour*, AudioScriptArray* array, int) {
        // Counted before the throw check, so a block that fails is counted too.
        ++gScripts->calls;
        auto& data = reinterpret_cast<FakeArray*>(array)->data;
        gScripts->lastLength = data.size();
        // Logs and returns false before touching a sample, as a script would that throws at once.
        if (gScripts->throws)
        {
            ErrorString("script threw");
            return false;
        }
        // Halving is easy to see in the output: 0.2 comes back as 0.1.
        for (float& sample : data)
            sample *= 0.5f;
        return true;
    },
};

class ScriptFilterTest : public audiotest::SceneAudioTest
{
protected:
    void SetUp() override
    {
        SceneAudioTest::SetUp();
        // Set before the hooks are installed, because they use it without a check.
        gScripts = &scripts;
        SetAudioScriptFilterHooks(&kFakeHooks);
    }
    void TearDown() override
    {
        // The scene goes first, while the hooks and filters its components may use are still
        // there. The filters follow, and the hooks and their state are taken away last.
        SceneAudioTest::TearDown();
        for (auto& [component, filter] : scripts.filters)
            delete filter;
        SetAudioScriptFilterHooks(nullptr);
        gScripts = nullptr;
    }
    // A block through the filter's read callback: returns the output.
    std::vector<float> Block(AudioCustomFilter& filter, std::vector<float> in, int channels)
    {
        // Filled with 7, a value the halved input never gives, so an output the callback did not
        // write can be told from a block of silence.
        std::vector<float> out(in.size(), 7.0f);
        // Built by hand in place of the mixer; the callback finds its filter through it.
        FMOD_DSP_STATE state{filter.GetDSP(), &filter};
        // The length is in frames, not samples: four samples in two channels make a length of 2.
        AudioCustomFilter::readCallback(&state, in.data(), out.data(), unsigned(in.size()) / unsigned(channels),
                                        channels, channels);
        return out;
    }
    FakeScripts scripts;
};

// Feeds blocks straight to the read callback, then checks which arrays the buffer manager hands
// out.
TEST_F(ScriptFilterTest, TheScriptSeesEachBlockUnlessDisabledAndAThrowLeavesItAsItWas)
{
    AudioManager& audio = Start();
    AudioCustomFilter filter(nullptr);
    ASSERT_NE(nullptr, filter.GetDSP());
    bool bypass = false;
    filter.GetDSP()->getBypass(&bypass);
    EXPECT_TRUE(bypass);  // a new unit starts bypassed
    std::vector<float> in = {0.2f, -0.4f, 0.6f, 0.8f};
    EXPECT_EQ((std::vector<float>{0.1f, -0.2f, 0.3f, 0.4f}), Block(filter, in, 2));
    filter.SetBehaviourEnabled(false);
    EXPECT_EQ(std::vector<float>(4, 7.0f), Block(filter, in, 2));
    filter.SetBehaviourEnabled(true);
    scripts.throws = true;
    testlog::Clear();
    EXPECT_EQ(std::vector<float>(4, 7.0f), Block(filter, in, 2));
    // The second block makes the script throw again, and the count of 2 shows that a throw neither
    // switches the filter off nor silences the log.
    EXPECT_EQ(std::vector<float>(4, 7.0f), Block(filter, in, 2));
    EXPECT_EQ(2, testlog::Count("script threw"));

    // The pool serves its own length; any other gets a fresh array of that length.
    AudioScriptBufferManager& buffers = *audio.GetScriptBufferManager();
    const size_t pool = buffers.GetDSPFilterArrayLength();
    ASSERT_GE(pool, 1024u);
    AudioScriptArray* pooled = buffers.GetDSPFilterArray(pool);
    // Asking again for the same length returns the same array, so its contents last until the next
    // such request.
    EXPECT_EQ(pooled, buffers.GetDSPFilterArray(pool));
    // 512 cannot be the pool's own length, which is at least 1024.
    AudioScriptArray* fresh = buffers.GetDSPFilterArray(512);
    EXPECT_NE(pooled, fresh);
    EXPECT_EQ(512u, kFakeHooks.arrayLength(fresh));
    scripts.throws = false;
    Block(filter, std::vector<float>(512, 0.25f), 1);
    // The script gets an array of exactly the block's samples, 512 frames of one channel, and not
    // a longer pooled one.
    EXPECT_EQ(512u, scripts.lastLength);
    EXPECT_EQ(4096u, kFakeHooks.arrayLength(buffers.GetPCMReadArray(4096)));
}

TEST_F(ScriptFilterTest, AScriptFilterPlaysAsAClipLessSourceUntilItIsCleanedUp)
{
    AudioManager& audio = Start();
    MasterTap tap;
    tap.Attach(audio);
    GameObject& go = MakeObject("generator");
    AudioSource& source = Add<AudioSource>(go);
    // On the heap because it goes into the map, whose filters TearDown deletes.
    auto* filter = new AudioCustomFilter(nullptr);
    // Any component will do as the key; the transform is one that the game object already has.
    scripts.filters[go.QueryComponentTransform()] = filter;
    // A new unit starts bypassed and there is no behaviour here to enable it, so the mixer would
    // not call the script.
    filter->GetDSP()->setBypass(false);
    source.Play();
    ASSERT_TRUE(source.GetMainChannel().IsValid());
    // The filter remembers the source that plays it, the same link that keeps a listener from
    // taking over its unit.
    EXPECT_EQ(&source, filter->GetPlayingSource());
    audio.Update();
    MixTo(4096);
    EXPECT_GT(scripts.calls, 0);
    filter->Cleanup();
    EXPECT_EQ(nullptr, filter->GetDSP());
    // Cleaning up the filter also ends the channel it was playing on, and the link to the source
    // goes with it.
    EXPECT_FALSE(source.GetMainChannel().IsValid());
    EXPECT_EQ(nullptr, filter->GetPlayingSource());
}
}  // namespace
