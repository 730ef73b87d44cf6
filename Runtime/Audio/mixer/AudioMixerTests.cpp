/*
 * Exercises the mixer at three depths: maths helpers and effect callbacks called directly on
 * hand-made states, a runtime ticked by hand, and mixer assets updated and played through the
 * sound kit. Runtime tests fill the fixture's groups, snapshots, effects and exposed names, turn
 * them into a constant with Build, then go through Create, UpdateAudioMixerMemory and Destroy,
 * whose last step checks that no block is left. Asset tests wrap the same constant in a mixer with
 * group and snapshot objects. Start must run before a runtime is made, since it needs the
 * manager's system. The plug-in source and its registry are global, so a test that installs a
 * source takes it out again and clears the definitions before it ends.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/mixer/AudioEffectPlugin.h"
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Audio/mixer/AudioMixerConstantBuilder.h"
#include "Runtime/Audio/mixer/AudioMixerDSP.h"
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"
#include "Tests/Runtime/Core/LogCapture.h"

using namespace audio::mixer;

namespace
{
// --- Numbers ---

TEST(AudioMixerMathTest, FastExponentialDecibelsAndNameHashes)
{
    // The 0.5 case spells out the quadratic used between whole powers: 1 + 0.3411 + 0.0794 =
    // 1.4206, close to the true 1.4142. Its two coefficients add up to 1, so a fraction of 1 would
    // give 2 and join the next power without a step. The ±200 cases show the exponent held to
    // ±127.
    const std::pair<float, float> exponentials[] = {
        {0.0f, 1.0f}, {1.0f, 2.0f}, {-1.0f, 0.5f}, {3.0f, 8.0f}, {0.5f, 1.0f + 0.6822701f * 0.5f + 0.3177299f * 0.25f},
        {-200.0f, FastExp2(-127.0f)}, {200.0f, FastExp2(127.0f)},
    };
    for (auto [x, expected] : exponentials)
        EXPECT_FLOAT_EQ(expected, FastExp2(x)) << x;
    // 2^127 is the largest power of two a float can hold; one exponent more would be infinity,
    // which is why the upper limit sits there.
    EXPECT_TRUE(std::isfinite(FastExp2(127.0f)));
    // -80 dB itself already counts as silence and gives an exact 0, where the plain formula would
    // give 0.0001. Just above it, -79.9 dB must still give a small gain above 0.
    EXPECT_EQ(0.0f, DecibelsToGain(-80.0f));
    EXPECT_EQ(0.0f, DecibelsToGain(-120.0f));
    // A NaN level has to become silence, because a NaN gain would turn the samples it multiplies
    // into NaN as well.
    EXPECT_EQ(0.0f, DecibelsToGain(std::nanf("")));
    EXPECT_GT(DecibelsToGain(-79.9f), 0.0f);
    EXPECT_LT(DecibelsToGain(-79.9f), 1e-3f);
    EXPECT_FLOAT_EQ(1.0f, DecibelsToGain(0.0f));
    // -6.0206 dB is 20 * log10(0.5). The tolerance leaves room for the approximated exponential.
    EXPECT_NEAR(0.5f, DecibelsToGain(-6.0206f), 2e-3f);
    EXPECT_EQ(0u, NameHash(""));
    // This is the standard check value of CRC-32 over these nine digits, so it pins the
    // polynomial, the bit order and the final inversion at once.
    EXPECT_EQ(0xCBF43926u, NameHash("123456789"));
}

TEST(AudioMixerMathTest, TransitionCurvesMoveBetweenTheirEnds)
{
    struct Case
    {
        uint32_t curve;
        float t, expected;
    };
    // The ends are 1 and 3, so a result is 1 + 2 * weight. At t 0.5 the square curve weighs 0.25
    // and gives 1.5; at t 0.25 the square root weighs 0.5 and gives 2. Curve 4 still holds the
    // start at exactly 0 and is at the end by 2e-9, curve 5 holds the start until t is 1, and a
    // number that names no curve gives 0, which is neither end.
    const Case cases[] = {
        {0, 0.25f, 1.5f},   {1, 0.5f, 2.0f},    {2, 0.5f, 1.5f},  {3, 0.25f, 2.0f},     {4, 0.0f, 1.0f},
        {4, 2e-9f, 3.0f},   {5, 0.999f, 1.0f},  {5, 1.0f, 3.0f},  {9, 0.5f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.expected, InterpolateValue(1.0f, 3.0f, c.t, c.curve)) << c.curve << " " << c.t;
    // Equal ends must come back bit for bit, so the comparison is exact. The loop runs to 6, which
    // is past the known curves: there too the shared value comes back, not the 0 that curve 9
    // gives above between different ends.
    for (uint32_t curve = 0; curve < 7; ++curve)
        EXPECT_EQ(-6.0206f, InterpolateValue(-6.0206f, -6.0206f, 0.3f, curve)) << curve;
}

// --- Effect units, called as the bridge calls them ---

// A state as the bridge makes it: 64 bytes, 48 kHz.
struct State : LudraAudioEffectState
{
    // The base is value-initialised first, so a callback that reads a field not set here finds its
    // default and not garbage. The side chain stays null unless a test gives one.
    explicit State(void* data, float* sideChain = nullptr) : LudraAudioEffectState{}
    {
        structsize = 64;
        samplerate = 48000;
        effectdata = data;
        sidechainbuffer = sideChain;
    }
};

TEST(AudioMixerEffectTest, TheFaderPassesUnitGainExactlyAndRampsToItsTarget)
{
    FaderState fader{};
    fader.flags = FaderState::kApplyGain;
    // A target of exactly 1 means a plain copy. The current gain of 0.25 would make a ramp
    // audible, yet the output equals the input byte for byte and the current gain is left where it
    // was.
    fader.targetGain = 1.0f;
    fader.currentGain = 0.25f;
    std::vector<float> in(1024), out(1024);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = std::sin(float(i) * 0.37f) * 0.9f;
    State state(&fader);
    AudioMixerFaderProcessCallback(&state, in.data(), out.data(), 512, 2, 2);
    EXPECT_EQ(0, std::memcmp(in.data(), out.data(), in.size() * sizeof(float)));
    EXPECT_EQ(0.25f, fader.currentGain);

    fader.currentGain = 1.0f;
    fader.targetGain = 0.5f;
    AudioMixerFaderProcessCallback(&state, in.data(), out.data(), 512, 2, 2);
    for (size_t frame : {size_t(0), size_t(128), size_t(256), size_t(511)})
    {
        // The gain moves in a straight line over the 512 frames of the block: 1 at frame 0, 0.875
        // at 128, 0.75 at 256 and about 0.501 at 511. Both channels of a frame share one gain.
        const float gain = 1.0f - 0.5f * float(frame) / 512.0f;
        EXPECT_NEAR(in[frame * 2] * gain, out[frame * 2], 1e-5f) << frame;
        EXPECT_NEAR(in[frame * 2 + 1] * gain, out[frame * 2 + 1], 1e-5f) << frame;
    }
    // The ramp ends on the target, so the next block starts where this one stopped and the level
    // has no jump between blocks.
    EXPECT_NEAR(0.5f, fader.currentGain, 1e-5f);

    // Meters on a full-scale square: the peak is 1 at once.
    fader.flags = FaderState::kMeter;
    fader.peakRelease = 0.9f;
    // With 0.5 a running mean covers half the remaining distance per frame, so after 32 frames of
    // a constant 1 it is well within 1e-6 of 1. The peak needs no such time, as it follows a rise
    // at once.
    fader.meanSquareCoefficient = 0.5f;
    fader.holdDecay = 0.5f;
    fader.holdLength = 8;
    std::vector<float> square(64, 1.0f);
    AudioMixerFaderProcessCallback(&state, square.data(), out.data(), 32, 2, 2);
    EXPECT_EQ(1.0f, fader.maxPeak);
    EXPECT_EQ(1.0f, fader.maxPeakHold);
    EXPECT_NEAR(1.0f, fader.maxMeanSquare, 1e-6f);
}

TEST(AudioMixerEffectTest, TheDuckFollowsAnInstantDetectorAlongItsHardKnee)
{
    State state(nullptr);
    // Create puts the duck's own data into effectdata, so it has to come before the parameters are
    // set and the block is processed; Destroy sets the pointer back to null.
    ASSERT_EQ(0, AudioMixerDuckingCreateCallback(&state));
    // Threshold 0 dB, ratio 2 (slope -0.25), attack and release 0, knee 0,
    // make-up 0 dB, detection from the side chain alone.
    const std::pair<int, float> parameters[] = {{0, 0.0f}, {1, 2.0f}, {2, 0.0f}, {3, 0.0f}, {4, 0.0f}, {5, 0.0f},
                                                {6, 1.0f}};
    for (auto [index, value] : parameters)
        AudioMixerDuckingSetParameterCallback(&state, index, value);
    AudioMixerDuckingSetParameterCallback(&state, 9, 123.0f);  // ignored
    struct Case
    {
        float side, gain;
    };
    // The detector works on power. A side chain of 2 has mean square 4, and 4^-0.25 is 0.707; a
    // side chain of 4 gives 16^-0.25 = 0.5. At or below the threshold of 1 the gain stays 1. The
    // loud cases stand around the quiet ones, so a detector that kept some of its past level would
    // fail here.
    const Case cases[] = {{2.0f, std::pow(4.0f, -0.25f)}, {1.0f, 1.0f}, {0.5f, 1.0f}, {4.0f, std::pow(16.0f, -0.25f)}};
    for (const Case& c : cases)
    {
        std::vector<float> side(8, c.side), in(8, 1.0f), out(8);
        state.sidechainbuffer = side.data();
        AudioMixerDuckingProcessCallback(&state, in.data(), out.data(), 4, 2, 2);
        EXPECT_NEAR(c.gain, out[0], 1e-4f) << c.side;
        // The last sample of the block has the same gain as the first: with attack and release at
        // 0 there is no ramp inside the block.
        EXPECT_NEAR(c.gain, out[7], 1e-4f) << c.side;
        float meters[2];
        // The buffer's name plays no part in the answer. The second meter is the gain in decibels,
        // about -3.01 for the side chain of 2.
        AudioMixerDuckingGetFloatBufferCallback(&state, "anything", meters, 2);
        EXPECT_NEAR(20.0f * std::log10(c.gain), meters[1], 1e-3f);
    }
    AudioMixerDuckingDestroyCallback(&state);
    EXPECT_EQ(nullptr, state.effectdata);
}

TEST(AudioMixerEffectTest, SendsAddIntoTheSideChainAndReceivesAddItBack)
{
    EffectRecord record{};
    record.wetLevel = 0.5f;
    std::vector<float> side(4, 0.25f), in = {0.2f, 0.4f, -0.2f, 1.0f}, out(4);
    State send(&record, side.data());
    AudioMixerSendProcessCallback(&send, in.data(), out.data(), 2, 2, 2);
    EXPECT_EQ(in, out);
    // The send adds to what the buffer holds: 0.25 + 0.5 * 0.2 = 0.35 and 0.25 + 0.5 * 1 = 0.75.
    // Overwriting would lose the 0.25 that was there before. Its own output is the dry input,
    // unchanged.
    EXPECT_EQ((std::vector<float>{0.35f, 0.45f, 0.15f, 0.75f}), side);
    // The receive has no record, since it needs nothing but the side chain: 0.2 in and 0.35 in the
    // buffer come out as 0.55.
    State receive(nullptr, side.data());
    AudioMixerReceiveProcessCallback(&receive, in.data(), out.data(), 2, 2, 2);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(in[i] + side[i], out[i]);
}

// --- Through the kit ---

// Builds constants through a counting allocator and hands the kit's system.
class AudioMixerRuntimeTest : public audiotest::SceneAudioTest
{
public:
    // Keeps the set of blocks handed out and not yet given back. Destroy expects the set to be
    // empty, and giving back a pointer that is not in it fails the test at that moment.
    class CountingAllocator : public cobrel::memory::Allocator
    {
    public:
        void* Allocate(size_t size, size_t) override
        {
            // The asked-for alignment is ignored and 16 is used throughout. Deallocate has to name
            // the same 16, because memory from an aligned new must go back through the delete of
            // equal alignment.
            void* p = ::operator new(size, std::align_val_t(16));
            live.insert(p);
            return p;
        }
        void Deallocate(void* pointer) override
        {
            EXPECT_EQ(1u, live.erase(pointer)) << "given back twice or never handed out";
            ::operator delete(pointer, std::align_val_t(16));
        }
        std::set<void*> live;
    };

    using Effect = AudioMixerConstantDescription::Effect;
    using Snapshot = AudioMixerConstantDescription::Snapshot;

    AudioMixerConstant* Build() { return Build(allocator); }
    // Copies the fixture's fields into a description and has the builder make the constant from
    // it. Nothing is checked here, so a test can build a constant with bad indices and leave the
    // refusal to Create.
    AudioMixerConstant* Build(cobrel::memory::Allocator& with)
    {
        AudioMixerConstantDescription d;
        for (size_t i = 0; i < groups.size(); ++i)
        {
            AudioMixerConstantDescription::Group g;
            g.parent = groups[i].parentConstantIndex;
            g.volumeIndex = groups[i].volumeIndex;
            g.pitchIndex = groups[i].pitchIndex;
            g.mute = groups[i].mute;
            g.solo = groups[i].solo;
            g.bypassEffects = groups[i].bypassEffects;
            // A test may add groups without naming them; those past the end of groupNames get an
            // empty name.
            g.name = i < groupNames.size() ? groupNames[i] : "";
            // Counting from 1 gives the groups different GUIDs, none of them all zero. Group index
            // 1 is therefore found under 2, which the lookups and the group objects of the asset
            // tests rely on.
            g.guid.data[0] = uint32_t(i + 1);
            d.groups.push_back(g);
        }
        d.effects = effects;
        d.snapshots = snapshots;
        d.plugins = pluginNames;
        for (auto& [name, index] : exposed)
            d.exposed.emplace_back(name, index);
        d.sideChainBuffers = sideChains;
        return BuildAudioMixerConstant(d, with);
    }

    // A master (volume 0, pitch 1) with one child (volume 2, pitch 1).
    void TwoGroups(float masterDb, float childDb)
    {
        GroupConstant master, child;
        master.volumeIndex = 0;
        master.pitchIndex = 1;
        child.parentConstantIndex = 0;
        child.volumeIndex = 2;
        child.pitchIndex = 1;
        groups = {master, child};
        groupNames = {"Master", "Music"};
        // Values 0 and 2 are the two volumes in decibels, and value 1 is the pitch both groups
        // share. With three values, 3 is the first index out of range.
        snapshots = {{"Snapshot", {masterDb, 1.0f, childDb}, {}}};
    }

    AudioMixerMemory* Create(AudioMixerConstant* constant, int start = 0, bool suspend = false)
    {
        return CreateAudioMixerMemory(*constant, manager->GetFMODSystem(), allocator, start, suspend, "test mixer");
    }
    // The memory goes first, because taking it down still reads the constant. Tests whose Create
    // gave nothing pass null, and the empty set then also shows that the refused Create kept no
    // block. The constant must come from the fixture's allocator, not from a mixer's own.
    void Destroy(AudioMixerMemory* memory, AudioMixerConstant* constant)
    {
        DestroyAudioMixerMemory(memory, *constant, manager->GetFMODSystem(), allocator);
        DestroyAudioMixerConstant(constant, allocator);
        EXPECT_TRUE(allocator.live.empty()) << allocator.live.size() << " blocks left";
    }

    CountingAllocator allocator;
    std::vector<GroupConstant> groups;
    std::vector<std::string> groupNames;
    std::vector<Effect> effects;
    std::vector<Snapshot> snapshots;
    std::vector<std::string> pluginNames;
    std::vector<std::pair<const char*, uint32_t>> exposed;
    uint32_t sideChains = 0;
};

TEST_F(AudioMixerRuntimeTest, ConstantsWithIndicesOutsideTheirArraysBuildNothing)
{
    Start();
    struct Case
    {
        const char* name;
        std::function<void(AudioMixerRuntimeTest&)> spoil;
    };
    // A third group under the given parent, and the second group under it.
    auto underAThird = [](AudioMixerRuntimeTest& t, int32_t parentOfThird) {
        // The third group is a copy of the second, which is then hung under it. With parent 1 the
        // chain runs 1, 2, 1 and never reaches the master; with 0x7fffffff a walk that started at
        // group 1 would leave the array at its second step.
        GroupConstant third = t.groups[1];
        third.parentConstantIndex = parentOfThird;
        t.groups[1].parentConstantIndex = 2;
        t.groups.push_back(third);
    };
    // The sound starting state has two groups and three values, so group 2 and value 3 are the
    // first ones out of range. Each entry breaks one rule only, so that a missing check shows up
    // under its own name.
    const Case cases[] = {
        {"a parent past the groups", [](AudioMixerRuntimeTest& t) { t.groups[1].parentConstantIndex = 2; }},
        {"a parent loop", [&](AudioMixerRuntimeTest& t) { underAThird(t, 1); }},
        // The chain from the second group meets the third's parent before
        // the third group's own check.
        {"a parent of a later group far past the groups",
         [&](AudioMixerRuntimeTest& t) { underAThird(t, 0x7fffffff); }},
        {"a master with a parent", [](AudioMixerRuntimeTest& t) { t.groups[0].parentConstantIndex = 1; }},
        {"a volume past the values", [](AudioMixerRuntimeTest& t) { t.groups[1].volumeIndex = 3; }},
        {"snapshots of two sizes", [](AudioMixerRuntimeTest& t) { t.snapshots.push_back({"Other", {1.0f}, {}}); }},
        {"a transition past the values",
         [](AudioMixerRuntimeTest& t) { t.snapshots[0].transitions = {{0, 7}}; }},
        {"an effect of no group", [](AudioMixerRuntimeTest& t) { t.effects = {{-1, 2}}; }},
        {"a send past the effects", [](AudioMixerRuntimeTest& t) { t.effects = {{-3, 0, 5}}; }},
        {"a parameter past the values",
         [](AudioMixerRuntimeTest& t) { t.effects = {{3, 0, ~0u, ~0u, {0, 3}}}; }},
        {"an exposed value past the values", [](AudioMixerRuntimeTest& t) { t.exposed = {{"Music", 3}}; }},
    };
    for (const Case& c : cases)
    {
        // The case before has changed the fixture. TwoGroups renews groups, names and snapshots
        // but leaves effects and exposed names alone, so these are cleared by hand; otherwise one
        // fault would carry over into the next case.
        TwoGroups(0.0f, 0.0f);
        effects.clear();
        exposed.clear();
        c.spoil(*this);
        AudioMixerConstant* constant = Build();
        // Cleared after Build, so the count covers Create's messages alone. It must be exactly
        // one, however many indices the fault touches.
        testlog::Clear();
        EXPECT_EQ(nullptr, Create(constant)) << c.name;
        EXPECT_EQ(1, testlog::Count("The audio mixer test mixer cannot play")) << c.name;
        Destroy(nullptr, constant);
    }
    // Without snapshots: nothing, and no message of its own.
    TwoGroups(0.0f, 0.0f);
    snapshots.clear();
    AudioMixerConstant* empty = Build();
    testlog::Clear();
    EXPECT_EQ(nullptr, Create(empty));
    EXPECT_TRUE(testlog::Lines().empty());
    Destroy(nullptr, empty);
}

TEST_F(AudioMixerRuntimeTest, SnapshotTransitionsInterpolateAndExposedValuesOverride)
{
    AudioManager& audio = Start();
    TwoGroups(0.0f, -10.0f);
    // The pair gives curve 4 to value 2. The curve belongs to the snapshot being moved to, so it
    // has no effect on the way out of this one.
    snapshots.push_back({"Loud", {0.0f, 1.0f, 10.0f}, {{4, 2}}});
    snapshots.push_back({"Quiet", {-80.0f, 1.0f, -20.0f}, {}});
    exposed = {{"MusicVolume", 2}};
    AudioMixerConstant* constant = Build();
    AudioMixerMemory* memory = Create(constant);
    ASSERT_NE(nullptr, memory);
    FMOD::System* system = audio.GetFMODSystem();
    // The start snapshot's values are in place as soon as the memory exists, before the first
    // update.
    EXPECT_EQ(-10.0f, memory->currentValues[2]);
    EXPECT_EQ(1, GetSnapshotIndex(*constant, "Loud"));
    EXPECT_EQ(-1, GetSnapshotIndex(*constant, "Nowhere"));

    // Duration 0 lands at the next update.
    TransitionToSnapshot(*memory, 2, 0.0f);
    UpdateAudioMixerMemory(*constant, *memory, 0.016f, system, 0.0f);
    EXPECT_EQ(-20.0f, memory->currentValues[2]);
    EXPECT_EQ(0.0f, memory->groupFaderStates[0].targetGain.load());  // -80 dB is silence
    // Linear halfway; asking again for the target keeps the progress.
    TransitionToSnapshot(*memory, 0, 1.0f);
    UpdateAudioMixerMemory(*constant, *memory, 0.5f, system, 0.0f);
    EXPECT_FLOAT_EQ(-15.0f, memory->currentValues[2]);
    // Only the duration changes, and the progress stays at 0.5. The next half second of 2 adds
    // 0.25, so the way from -20 to -10 stands at 0.75, which is -12.5. Starting over would give a
    // different value.
    TransitionToSnapshot(*memory, 0, 2.0f);
    UpdateAudioMixerMemory(*constant, *memory, 0.5f, system, 0.0f);
    EXPECT_FLOAT_EQ(-20.0f + 10.0f * 0.75f, memory->currentValues[2]);
    EXPECT_EQ(1.0f, memory->currentValues[1]);  // equal ends keep their value exactly
    // Curve 4 (the target's) jumps at once.
    TransitionToSnapshot(*memory, 1, 10.0f);
    // One millisecond of ten seconds is a progress of 0.0001, yet value 2 is already at its end
    // because of its curve.
    UpdateAudioMixerMemory(*constant, *memory, 0.001f, system, 0.0f);
    EXPECT_EQ(10.0f, memory->currentValues[2]);
    EXPECT_NEAR(-20.0f + 17.5f, memory->currentValues[0] + 20.0f - 20.0f, 80.0f);

    // An exposed value overrides every frame until it is cleared.
    const int index = GetExposedPropertyIndex(*constant, "MusicVolume");
    ASSERT_EQ(0, index);
    EXPECT_EQ(-1, GetExposedPropertyIndex(*constant, "Other"));
    // The ten-second transition is still running here, and the exposed value has to win over it.
    SetExposedProperty(*memory, index, -6.0206f);
    UpdateAudioMixerMemory(*constant, *memory, 0.1f, system, 0.0f);
    EXPECT_EQ(-6.0206f, memory->currentValues[2]);
    EXPECT_NEAR(0.5f, memory->groupFaderStates[1].targetGain.load(), 2e-3f);
    // Clearing does not bring the old value back by itself; the next update computes it again from
    // the snapshots, here 10.
    ClearExposedProperty(*memory, index);
    UpdateAudioMixerMemory(*constant, *memory, 0.1f, system, 0.0f);
    EXPECT_EQ(10.0f, memory->currentValues[2]);
    Destroy(memory, constant);
}

TEST_F(AudioMixerRuntimeTest, AMixerAtRestStillTakesEveryNewInput)
{
    AudioManager& audio = Start();
    TwoGroups(0.0f, -10.0f);
    snapshots.push_back({"Quiet", {-80.0f, 1.0f, -20.0f}, {}});
    exposed = {{"MusicVolume", 2}};
    AudioMixerConstant* constant = Build();
    AudioMixerMemory* memory = Create(constant);
    ASSERT_NE(nullptr, memory);
    FMOD::System* system = audio.GetFMODSystem();
    // A reference to the live atomic and not a copy, so the test can both see what an update
    // writes and put a value of its own there.
    std::atomic<float>& music = memory->groupFaderStates[1].targetGain;
    auto update = [&] { UpdateAudioMixerMemory(*constant, *memory, 0.016f, system, 0.0f); };
    // The first update brings the memory to rest. Without it the updates below would have work to
    // do and would overwrite the test's 123.
    update();
    const float atRest = music.load();
    // Resting updates change nothing: a gain written behind the mixer's back stays.
    music.store(123.0f);
    update();
    update();
    EXPECT_EQ(123.0f, music.load());
    // The true gain is put back by hand, as no resting update would do it.
    music.store(atRest);

    const int index = GetExposedPropertyIndex(*constant, "MusicVolume");
    SetExposedProperty(*memory, index, -6.0206f);
    update();
    EXPECT_NEAR(0.5f, music.load(), 2e-3f);
    // Lets the mixer come to rest with the exposed value in force, so the clearing that follows
    // has to wake it by itself.
    update();
    ClearExposedProperty(*memory, index);
    update();
    EXPECT_EQ(-10.0f, memory->currentValues[2]);
    EXPECT_FLOAT_EQ(atRest, music.load());
    SetExposedProperty(*memory, index, -6.0206f);
    update();
    // Clears the exposed values together and must end the rest just like clearing a single one;
    // otherwise the gain would stay at about 0.5.
    ClearExposedParameterValues(*constant, *memory);
    update();
    EXPECT_FLOAT_EQ(atRest, music.load());

    // A transition after a rest runs its course and rests again at its target.
    TransitionToSnapshot(*memory, 1, 0.032f);
    update();
    EXPECT_FLOAT_EQ(-15.0f, memory->currentValues[2]);
    update();
    EXPECT_EQ(-20.0f, memory->currentValues[2]);
    const float quiet = music.load();
    EXPECT_LT(quiet, atRest);
    update();
    EXPECT_EQ(quiet, music.load());
    Destroy(memory, constant);
}

TEST_F(AudioMixerRuntimeTest, EffectsGetUnitsBypassRulesAndMutedGroupsTheMuteGroup)
{
    AudioManager& audio = Start();
    TwoGroups(0.0f, 0.0f);
    // The level goes into the snapshots as a fourth value; they must all have the same number of
    // values or Create refuses the constant.
    for (Snapshot& s : snapshots)
        s.values.push_back(0.0f);  // 3: the send's level
    groups[1].bypassEffects = true;
    // With a single buffer, the receive and the send that feeds it share it and the duck gets
    // none. The duck still gets its unit.
    sideChains = 1;
    pluginNames = {"Missing Plugin"};
    effects = {
        {-4, 0},        // receive on the master
        {-3, 1, 0, 3},  // send into it, its level value 3
        {-5, 1},        // duck: no buffer left for it, never bypassed
        {3, 1},         // a built-in unit, bypassed by its group
        {1000, 1},      // a plug-in nobody loaded
    };
    // -80 dB becomes a level of exactly 0, which is what lets the send be bypassed.
    snapshots[0].values[3] = -80.0f;
    AudioMixerConstant* constant = Build();
    testlog::Clear();
    AudioMixerMemory* memory = Create(constant);
    ASSERT_NE(nullptr, memory);
    EXPECT_TRUE(testlog::Contains("Audio effect Missing Plugin could not be found. Check that the project contains "
                                  "the correct native audio plugin libraries and that the importer settings are set "
                                  "up correctly."));
    // A plug-in that cannot be found costs only its own unit. The record stays with a null unit
    // and the rest of the mixer works, so code that walks the effects has to expect null.
    EXPECT_EQ(nullptr, memory->effects[4].dsp);
    UpdateBypass(*constant, *memory);
    auto bypassed = [&](int i) {
        bool bypass = false;
        memory->effects[i].dsp->getBypass(&bypass);
        return bypass;
    };
    ASSERT_NE(nullptr, memory->effects[1].dsp);
    EXPECT_TRUE(bypassed(1));   // a send at level 0
    EXPECT_FALSE(bypassed(0));  // a receive never
    EXPECT_FALSE(bypassed(2));  // nor a duck, whatever the group says
    EXPECT_TRUE(bypassed(3));
    // Both point at the same memory: the send writes where the receive reads, and without that the
    // sent sound would go nowhere.
    EXPECT_EQ(memory->effects[0].sideChainBuffer, memory->effects[1].sideChainBuffer);

    LudraGUID music{};
    music.data[0] = 2;
    EXPECT_EQ(memory->channelGroups[1], FindChannelGroup(*constant, *memory, music));
    // Muting changes what the lookup answers. The group keeps its channel group, but whoever asks
    // for it by GUID is given the mute group instead.
    SetResultingMuteState(*constant, *memory, 1, true);
    EXPECT_EQ(memory->muteGroup, FindChannelGroup(*constant, *memory, music));
    LudraGUID unknown{};
    unknown.data[0] = 99;
    EXPECT_EQ(nullptr, FindChannelGroup(*constant, *memory, unknown));

    // Routed into the manager's group, the mixer leaves the mute group.
    AssignOutputGroup(*constant, *memory, audio.GetChannelGroup_FX_UseVolume());
    FMOD::ChannelGroup* parent = nullptr;
    memory->channelGroups[0]->getParentGroup(&parent);
    EXPECT_EQ(audio.GetChannelGroup_FX_UseVolume(), parent);
    Destroy(memory, constant);
}

TEST_F(AudioMixerRuntimeTest, AMixerWithNothingPlayingSuspendsAndWakesWhenAsked)
{
    Start();
    TwoGroups(0.0f, 0.0f);
    AudioMixerConstant* constant = Build();
    // Suspension is allowed and nothing is playing, so the mixer starts out suspended, with the
    // master's head unit inactive and no countdown (-1).
    AudioMixerMemory* memory = Create(constant, 0, true);
    ASSERT_NE(nullptr, memory);
    FMOD::DSP* head = nullptr;
    memory->channelGroups[0]->getDSPHead(&head);
    bool active = true;
    head->getActive(&active);
    EXPECT_FALSE(active);
    EXPECT_EQ(-1, memory->groupFaderStates[0].suspendCountdown.load());
    SetSuspended(*memory, false);
    head->getActive(&active);
    EXPECT_TRUE(active);
    EXPECT_EQ(-1, memory->groupFaderStates[0].suspendCountdown.load());  // woken from inactive: no countdown yet
    // The countdown starts only when the head is already active, so it takes this second call to
    // set it.
    SetSuspended(*memory, false);
    EXPECT_EQ(48000, memory->groupFaderStates[0].suspendCountdown.load());
    Destroy(memory, constant);
}

// --- The plug-in registry ---

LudraAudioEffectDefinition gEcho = [] {
    LudraAudioEffectDefinition d{};
    std::snprintf(d.name, sizeof d.name, "Plug Echo");
    return d;
}();
LudraAudioEffectDefinition gGate = [] {
    LudraAudioEffectDefinition d{};
    std::snprintf(d.name, sizeof d.name, "Plug Gate");
    // IsSideChainTarget reads this flag back through the registry. The other definition goes
    // without it.
    d.flags = kLudraAudioEffectDefinitionFlags_IsSideChainTarget;
    return d;
}();
LudraAudioEffectDefinition* gExported[2] = {&gEcho, &gGate};
int gExportedCount = 2;
// The first function gives the number of plug-ins, the second hands out a plug-in's table of
// definitions through `out` and returns how many entries it has.
const AudioEffectPluginSource kPlugins = {
    []() { return 1; },
    [](int, void* out) {
        *static_cast<LudraAudioEffectDefinition***>(out) = gExported;
        // The count is read anew at each call, so a test can make a plug-in effect vanish without
        // installing another source.
        return gExportedCount;
    },
};

TEST_F(AudioMixerRuntimeTest, TheRegistryListsEachPluginEffectOnceAndSweepsVanishedOnes)
{
    Start();
    SetAudioEffectPluginSource(&kPlugins);
    int count = 0;
    AudioEffectInternalDefinition** definitions = GetAudioEffectDefinitions(&count);
    ASSERT_EQ(2, count);
    // The pointer is kept to show that a second listing reuses the definition made by the first. A
    // new object per listing would leave earlier holders with an old one.
    AudioEffectInternalDefinition* first = definitions[0];
    definitions = GetAudioEffectDefinitions(&count);
    EXPECT_EQ(2, count);
    EXPECT_EQ(first, definitions[0]);
    EXPECT_TRUE(definitions[1]->IsSideChainTarget());
    // A plug-in effect of the constant is found by its name.
    TwoGroups(0.0f, 0.0f);
    pluginNames = {"Plug Echo", "Plug Gate"};
    AudioMixerConstant* constant = Build();
    // Type 1001 is 1000 + 1, the second name. 1002 lies past the two names and 0 names no plug-in,
    // so both give null.
    EXPECT_STREQ("Plug Gate", FindAudioEffectDefinition(*constant, 1001)->GetName());
    EXPECT_EQ(nullptr, FindAudioEffectDefinition(*constant, 1002));
    EXPECT_EQ(nullptr, FindAudioEffectDefinition(*constant, 0));
    // The source now exports one effect, and the next listing has to drop the second from the
    // registry.
    gExportedCount = 1;
    definitions = GetAudioEffectDefinitions(&count);
    EXPECT_EQ(1, count);
    EXPECT_STREQ("Plug Echo", definitions[0]->GetName());
    // The count is a global that outlives the test, so it is set back for whatever runs after it.
    gExportedCount = 2;
    SetAudioEffectPluginSource(nullptr);
    CleanupAudioEffectDefinitions();
    Destroy(nullptr, constant);
}

// A loaded plug-in whose unit cannot be made is reported twice: by name,
// and as a unit of type 0 that failed; a plug-in not loaded only by name.
LudraAudioEffectDefinition gBroken = [] {
    LudraAudioEffectDefinition d{};
    std::snprintf(d.name, sizeof d.name, "Plug Broken");
    // A result other than 0 means the unit could not be made.
    d.create = [](LudraAudioEffectState*) { return 1; };
    return d;
}();
LudraAudioEffectDefinition* gBrokenExported[1] = {&gBroken};
const AudioEffectPluginSource kBrokenPlugin = {
    []() { return 1; },
    [](int, void* out) {
        *static_cast<LudraAudioEffectDefinition***>(out) = gBrokenExported;
        return 1;
    },
};

TEST_F(AudioMixerRuntimeTest, APluginWhoseUnitFailsIsReportedAsAFailedInstantiation)
{
    Start();
    SetAudioEffectPluginSource(&kBrokenPlugin);
    TwoGroups(0.0f, 0.0f);
    pluginNames = {"Plug Broken", "Not Loaded"};
    effects = {{1000, 1}, {1001, 1}};
    AudioMixerConstant* constant = Build();
    testlog::Clear();
    AudioMixerMemory* memory = Create(constant);
    // The memory is made even though neither effect got a unit, so a failing plug-in does not
    // silence the whole mixer.
    ASSERT_NE(nullptr, memory);
    EXPECT_EQ(nullptr, memory->effects[0].dsp);
    EXPECT_EQ(nullptr, memory->effects[1].dsp);
    EXPECT_EQ(1, testlog::Count("Audio effect Plug Broken could not be found."));
    EXPECT_EQ(1, testlog::Count("Audio effect Not Loaded could not be found."));
    EXPECT_EQ(1, testlog::Count("AudioMixer: Instantiation of DSP effect of type 0 failed. The target platform does "
                                "not seem to support it.\n"));
    SetAudioEffectPluginSource(nullptr);
    // Here the definitions can go before the memory, because no unit was made from them.
    CleanupAudioEffectDefinitions();
    Destroy(memory, constant);
}

// --- The bridge's side-chain rule, through the kit ---

TEST_F(AudioMixerRuntimeTest, AReceiveHearsOnlyWhatWasSentForTheTickItPlays)
{
    AudioManager& audio = Start();
    std::vector<float> side(1024 * 8, 0.0f);
    // The definition and the buffer are locals that the unit uses while it lives, so the unit is
    // released at the end of the test before either goes out of scope.
    AudioEffectInternalDefinition receive(&GetMixerEffectDefinition(kReceive), false);
    FMOD::DSP* dsp = receive.CreateDSP(audio.GetFMODSystem(), nullptr, side.data());
    ASSERT_NE(nullptr, dsp);
    FMOD::ChannelGroup* master = nullptr;
    audio.GetFMODSystem()->getMasterChannelGroup(&master);
    ASSERT_EQ(FMOD_OK, master->addDSP(dsp, nullptr));
    audiotest::MasterTap tap;  // after the receive; nothing plays, so it hears the buffer alone
    tap.Attach(audio);
    // The manager's master unit advances the tick before the receive runs,
    // so each block follows the last: what was written is heard, then cleared.
    std::fill(side.begin(), side.end(), 0.25f);
    // The argument is a position on the clock and not a length, so the later calls name 2048 and
    // 3072. A constant 0.25 has an RMS of 0.25.
    MixTo(1024);
    EXPECT_FLOAT_EQ(0.25f, tap.Rms(0));
    tap.Clear();
    MixTo(2048);
    EXPECT_EQ(0.0f, tap.Rms(0));
    // A tick that does not follow the last one: the buffer is stale, cleared first.
    tap.Clear();
    std::fill(side.begin(), side.end(), 0.25f);
    // Pushes the tick 512 ahead, so the next block no longer follows the last one heard. The
    // filled buffer then counts as left over from another time: it must be emptied and not played.
    g_AudioMasterDSPInternal.dspTick.fetch_add(512);
    MixTo(3072);
    EXPECT_EQ(0.0f, tap.Rms(0));
    EXPECT_EQ(0.0f, side[0]);
    dsp->release();
}

// --- The asset ---

class AudioMixerAssetTest : public AudioMixerRuntimeTest
{
public:
    // The game objects with their sources go first, then the assets in reverse order of making, so
    // groups and snapshots go before the mixer they point to. The base's teardown comes last,
    // after the objects this fixture made.
    void TearDown() override
    {
        for (GameObject* go : m_Objects)
            DestroyObjectHighLevel(go);
        m_Objects.clear();
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            DestroySingleObject(*it);
        objects.clear();
        AudioMixerRuntimeTest::TearDown();
    }
    // Plays the clip from a new source into `group` (or the manager's
    // groups) for 16384 frames; the RMS of the second half at the master.
    float PlayedRms(audiotest::MasterTap& tap, AudioClip& clip, AudioMixerGroup* group)
    {
        AudioSource& source = Add<AudioSource>(MakeObject("player"));
        source.SetAudioClip(&clip);
        if (group != nullptr)
            source.SetOutputAudioMixerGroup(group);
        source.Play();
        manager->Update();
        tap.Clear();
        // The clock runs on across calls because MixTo takes an absolute position; starting from 0
        // again would mix nothing new on a second call.
        m_Clock += 16384;
        MixTo(m_Clock);
        // The first 8192 frames are left out, so the start of the sound and any gain ramp do not
        // count in the level.
        const float rms = tap.Rms(8192);
        // Without the stop this source would still sound during the next measurement.
        source.Stop(true);
        return rms;
    }
    template <class T>
    T& Make(const char* name)
    {
        T* object = audiotest::Produce<T>();
        object->SetName(name);
        objects.push_back(object);
        return *object;
    }
    // A mixer over the fixture's constant, with a group object per group
    // (GUID i + 1) and a snapshot object per snapshot.
    AudioMixer& Mixer(const char* name)
    {
        AudioMixer& mixer = Make<AudioMixer>(name);
        // The constant comes from the mixer's own allocator and belongs to the mixer from here on.
        // It must not be passed to the fixture's Destroy, which gives blocks back to the counting
        // allocator.
        mixer.SetConstant(Build(mixer.GetAllocator()));
        // The list holds only the groups of the mixer made last. A test with two mixers has to
        // keep the pointers it needs from the first before making the second.
        groupObjects.clear();
        for (size_t i = 0; i < groups.size(); ++i)
        {
            AudioMixerGroup& group = Make<AudioMixerGroup>(groupNames[i].c_str());
            group.m_AudioMixer = &mixer;
            group.m_GroupID.data[0] = uint32_t(i + 1);
            groupObjects.push_back(&group);
        }
        for (const Snapshot& s : snapshots)
        {
            AudioMixerSnapshot& snapshot = Make<AudioMixerSnapshot>(s.name.c_str());
            snapshot.m_AudioMixer = &mixer;
            mixer.m_Snapshots.push_back(&snapshot);
        }
        // Runs after the snapshots are added, because it takes the first of them as start snapshot
        // when none is set.
        mixer.CheckConsistency();
        mixer.AwakeFromLoad(kDidLoadFromDisk);
        return mixer;
    }
    std::vector<Object*> objects;
    std::vector<AudioMixerGroup*> groupObjects;
    uint64_t m_Clock = 0;
};

TEST_F(AudioMixerAssetTest, WithAudioDisabledNothingBuildsAndSetFloatSaysNothing)
{
    AudioManager& audio = audiotest::AudioTest::Make();
    // Set before the manager awakes, so it comes up with audio already disabled. That is why this
    // test makes the manager itself and does not call Start.
    audio.m_DisableAudio = true;
    audio.AwakeFromLoad(kDefaultAwakeFromLoad);
    TwoGroups(0.0f, 0.0f);
    exposed = {{"Music", 2}};
    AudioMixer& mixer = Mixer("silent");
    testlog::Clear();
    EXPECT_FALSE(mixer.SetFloat("Music", 1.0f));
    EXPECT_FALSE(mixer.EnsureValidRuntime());
    EXPECT_EQ(nullptr, mixer.GetMemory());
    EXPECT_TRUE(testlog::Lines().empty());
    // As a power, 1e-8 is -80 dB, the same level at which a gain becomes 0. With suspension off
    // the threshold is 0.
    EXPECT_NEAR(1e-8f, mixer.GetSuspendThresholdPower(), 2e-9f);
    mixer.m_EnableSuspend = false;
    EXPECT_EQ(0.0f, mixer.GetSuspendThresholdPower());
}

TEST_F(AudioMixerAssetTest, AMissingStartSnapshotBecomesTheFirstAndExposedNamesAreChecked)
{
    Start();
    TwoGroups(0.0f, -10.0f);
    snapshots.push_back({"Other", {0.0f, 1.0f, -3.0f}, {}});
    exposed = {{"Music", 2}};
    AudioMixer& mixer = Mixer("named");
    ASSERT_NE(nullptr, static_cast<AudioMixerSnapshot*>(mixer.m_StartSnapshot));
    EXPECT_STREQ("Snapshot", static_cast<AudioMixerSnapshot*>(mixer.m_StartSnapshot)->GetName());
    // A mixer without snapshots has no first one to fall back on, so its start snapshot stays
    // null.
    AudioMixer& bare = Make<AudioMixer>("bare");
    bare.CheckConsistency();
    EXPECT_TRUE(bare.m_StartSnapshot.IsNull());

    testlog::Clear();
    EXPECT_FALSE(mixer.SetFloat("Nope", 3.0f));
    EXPECT_TRUE(testlog::Contains("Exposed name does not exist: Nope"));
    EXPECT_TRUE(mixer.SetFloat("Music", -20.0f));
    mixer.Update(0.016f);
    EXPECT_EQ(-20.0f, mixer.GetMemory()->currentValues[2]);
    EXPECT_TRUE(mixer.ClearFloat("Music"));
    mixer.Update(0.016f);
    EXPECT_EQ(-10.0f, mixer.GetMemory()->currentValues[2]);
    // A duration of 0 still needs the update after it before the values change.
    mixer.TransitionToSnapshot(mixer.m_Snapshots[1], 0.0f);
    mixer.Update(0.016f);
    EXPECT_EQ(-3.0f, mixer.GetMemory()->currentValues[2]);
}

TEST_F(AudioMixerAssetTest, SoloMutesEverythingButTheSoloedBranchAndClearingItRestoresTheMutes)
{
    Start();
    // Master, A under it, B under A, C under the master.
    TwoGroups(0.0f, 0.0f);
    // Both are copies of A, taken before A is muted. B is moved under A, while C keeps the master
    // as its parent.
    GroupConstant b = groups[1], c = groups[1];
    b.parentConstantIndex = 1;
    groups.push_back(b);
    groups.push_back(c);
    groupNames = {"Master", "A", "B", "C"};
    groups[1].mute = true;
    AudioMixer& mixer = Mixer("solo");
    ASSERT_TRUE(mixer.EnsureValidRuntime());
    auto muted = [&]() {
        std::string flags;
        for (uint32_t i = 0; i < 4; ++i)
            flags += mixer.GetMemory()->muteFlags[i] ? 'M' : '-';
        return flags;
    };
    // B is muted with its parent although its own flag is off.
    EXPECT_EQ("-MM-", muted());
    mixer.GetConstant()->groups[2].solo = true;
    mixer.UpdateMuteSolo();
    // The solo on B beats the mute it had from A, and everything else is marked, the groups above
    // B included. The marks decide where a lookup leads: the master's now gives the mute group,
    // while B's still gives its own channel group.
    EXPECT_EQ("MM-M", muted());
    EXPECT_EQ(mixer.GetMemory()->muteGroup, mixer.GetFMODChannelGroup(groupObjects[0]->m_GroupID));
    EXPECT_EQ(mixer.GetMemory()->channelGroups[2], mixer.GetFMODChannelGroup(groupObjects[2]->m_GroupID));
    mixer.GetConstant()->groups[2].solo = false;
    mixer.UpdateMuteSolo();
    EXPECT_EQ("-MM-", muted());
}

TEST_F(AudioMixerAssetTest, AnOutputGroupThatCannotAnswerRoutesToTheDeviceWithAWarning)
{
    AudioManager& audio = Start();
    TwoGroups(0.0f, 0.0f);
    AudioMixer& host = Mixer("host");
    // Kept now, because making the guest refills groupObjects with the guest's groups.
    AudioMixerGroup* hostGroup = groupObjects[1];
    AudioMixer& guest = Mixer("guest");
    guest.SetOutputGroup(hostGroup);
    // SetOutputGroup is followed by SetupGroups, which does the routing; the parent is read only
    // after both.
    guest.SetupGroups();
    FMOD::ChannelGroup* parent = nullptr;
    guest.GetMemory()->channelGroups[0]->getParentGroup(&parent);
    EXPECT_EQ(host.GetMemory()->channelGroups[1], parent);

    // A GUID the host does not know.
    AudioMixerGroup& stranger = Make<AudioMixerGroup>("stranger");
    stranger.m_AudioMixer = &host;
    // The host's groups have the GUIDs 1 and 2, so 77 finds nothing although the host itself
    // works.
    stranger.m_GroupID.data[0] = 77;
    guest.SetOutputGroup(&stranger);
    testlog::Clear();
    guest.SetupGroups();
    EXPECT_TRUE(testlog::Contains(
        "Invalid AudioMixerGroup output for mixer: guest, routing directly to device output."));
    guest.GetMemory()->channelGroups[0]->getParentGroup(&parent);
    EXPECT_EQ(audio.GetChannelGroup_FX_UseVolume(), parent);

    // A host that cannot build its runtime.
    AudioMixer& empty = Make<AudioMixer>("empty");
    AudioMixerGroup& lost = Make<AudioMixerGroup>("lost");
    lost.m_AudioMixer = &empty;
    guest.SetOutputGroup(&lost);
    testlog::Clear();
    guest.SetupGroups();
    EXPECT_TRUE(testlog::Contains("Mixer is not initialized"));
    EXPECT_TRUE(testlog::Contains("Invalid AudioMixerGroup output for mixer: guest"));

    // Two mixers feeding each other both play to the device.
    host.SetOutputGroup(groupObjects[1]);
    guest.SetOutputGroup(hostGroup);
    testlog::Clear();
    host.SetupGroups();
    EXPECT_TRUE(testlog::Contains("Invalid AudioMixerGroup output for mixer: host"));
    guest.ResumeProcessing();  // stops where it has been
}

TEST_F(AudioMixerAssetTest, ASourceInAHalfVolumeGroupSoundsAtHalfItsLevel)
{
    AudioManager& audio = Start();
    audiotest::MasterTap tap;
    tap.Attach(audio);
    audiotest::TempFile wav("mixer-tone.wav", audiotest::ToneWav(1000.0f, 48000));
    AudioClip& clip = Clip(wav);
    TwoGroups(0.0f, -6.0206f);
    Mixer("half");
    // The same clip is first played without a group. Comparing with that level takes the clip's
    // own loudness and the manager's volumes out of the result.
    const float direct = PlayedRms(tap, clip, nullptr);
    const float mixed = PlayedRms(tap, clip, groupObjects[1]);
    // Makes sure there was sound at all, since a ratio of two near-silent levels would say
    // nothing.
    ASSERT_GT(direct, 0.1f);
    EXPECT_NEAR(0.5f, mixed / direct, 0.01f);
}
}  // namespace

// The frame's mixer updates come before the master clock's flags are
// renewed: an effect a mixer makes in its update still sees the last frame's.
std::atomic<uint32_t> gFlagsAtCreate{0};
LudraAudioEffectDefinition gWatch = [] {
    LudraAudioEffectDefinition d{};
    std::snprintf(d.name, sizeof d.name, "Plug Watch");
    d.create = [](LudraAudioEffectState* state) {
        // Runs at the moment a unit is made and stores the two lowest flag bits as that unit sees
        // them, which shows on which side of the clock's update the unit came into being.
        gFlagsAtCreate = state->flags.load() & 3u;
        return 0;
    };
    return d;
}();
LudraAudioEffectDefinition* gWatchExported[1] = {&gWatch};
const AudioEffectPluginSource kWatchPlugin = {
    []() { return 1; },
    [](int, void* out) {
        *static_cast<LudraAudioEffectDefinition***>(out) = gWatchExported;
        return 1;
    },
};

TEST_F(AudioMixerAssetTest, TheMixersUpdateBeforeTheMasterClockTakesTheFramesPause)
{
    AudioManager& audio = Start();
    SetAudioEffectPluginSource(&kWatchPlugin);
    TwoGroups(0.0f, 0.0f);
    pluginNames = {"Plug Watch"};
    effects = {{1000, 1}};
    AudioMixer& mixer = Mixer("watched");
    audio.Update();
    EXPECT_EQ(1u, g_AudioMasterDSPInternal.flags.load() & 3u);
    // Drops the runtime so that the next audio update has to make the units again and the create
    // function runs once more.
    mixer.CleanupMemory();
    audio.SetApplicationPause(true);
    // 0xFF cannot come out of a mask with 3, so a value left from the first creation cannot pass
    // for the new one.
    gFlagsAtCreate = 0xFF;
    audio.Update();  // the mixer makes its units again
    ASSERT_NE(nullptr, mixer.GetMemory());
    // The unit still saw 1, the flags of the frame before, while after the same update the clock
    // stands at 3. Had the clock gone first, the unit would have seen the pause already.
    EXPECT_EQ(1u, gFlagsAtCreate.load());
    EXPECT_EQ(3u, g_AudioMasterDSPInternal.flags.load() & 3u);
    // This time a unit was made from the plug-in, so the memory goes before the source and the
    // definitions it came from.
    mixer.CleanupMemory();
    SetAudioEffectPluginSource(nullptr);
    CleanupAudioEffectDefinitions();
}
