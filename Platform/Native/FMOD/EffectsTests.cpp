/*
 * Checks the built-in units by feeding them known signals and comparing what comes out with values
 * worked out by hand. Most tests build a stereo sine or impulse at 48 kHz, pass it through Render,
 * which drives a processor directly without a System, and then look at single frames or at RMS
 * ratios. The first test goes through the public System and DSP calls instead, because names,
 * defaults and range checks are seen there. Signals are interleaved, so a position in a buffer is
 * twice the frame number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Native/FMOD/KitInternal.h"
#include "Tests/Runtime/Audio/AudioBytes.h"

namespace
{
constexpr int kRate = 48000;
constexpr float kPi = 3.14159265358979f;

// Both channels carry the same tone at half of full scale.
std::vector<float> Sine(float hz, unsigned frames)
{
    std::vector<float> out(size_t(frames) * 2);
    for (unsigned i = 0; i < frames; ++i)
        out[i * 2] = out[i * 2 + 1] = 0.5f * std::sin(2.0f * kPi * hz * float(i) / float(kRate));
    return out;
}

std::vector<float> Impulse(unsigned frames)
{
    std::vector<float> out(size_t(frames) * 2, 0.0f);
    out[0] = out[1] = 1.0f;
    return out;
}

// from and to are sample indices, not frames, with to excluded; to must be greater than from, or
// the division is by zero.
float Rms(const std::vector<float>& samples, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += double(samples[i]) * double(samples[i]);
    return float(std::sqrt(sum / double(to - from)));
}

// Runs a built-in unit with `params` (the rest its defaults) in blocks of 256.
std::vector<float> Render(int type, std::vector<std::pair<int, float>> params, const std::vector<float>& in)
{
    // The type must have a row in the table, as the result is used without a null check.
    const FMOD::BuiltinKind* kind = FMOD::FindBuiltinKind(type);
    float values[FMOD::kMaxParameters] = {};
    for (int i = 0; i < kind->count; ++i)
        values[i] = kind->params[i].def;
    // These values reach the processor without being clamped, so a test has to keep them within
    // the parameter's range.
    for (auto& [index, value] : params)
        values[index] = value;
    std::unique_ptr<FMOD::BuiltinEffect> effect(FMOD::CreateBuiltinEffect(type, kRate));
    std::vector<float> out(in.size());
    // 512 samples are 256 stereo frames, and the last block may be shorter. One effect serves the
    // whole signal, so state lost between blocks would show in the result.
    for (size_t at = 0; at < in.size(); at += 512)
    {
        unsigned frames = unsigned(std::min<size_t>(512, in.size() - at) / 2);
        effect->Process(values, in.data() + at, out.data() + at, frames, 2);
    }
    return out;
}

TEST(KitEffectTest, EveryBuiltinKindHasItsNameParametersAndClamps)
{
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD_OK, FMOD_System_Create(&system));
    // With this output the mixing happens inside update, which the test does not call, so no block
    // is mixed while the parameters change.
    ASSERT_EQ(FMOD_OK, system->setOutput(FMOD_OUTPUTTYPE_NOSOUND_NRT));
    ASSERT_EQ(FMOD_OK, system->init(4, FMOD_INIT_NORMAL, nullptr));
    // The test writes `set`, a value outside the range, to parameter `probe` and expects to read
    // back `stored`, the nearest limit. A probe of -1 marks a unit without parameters.
    struct Case
    {
        FMOD_DSP_TYPE type;
        const char* name;
        int parameters;
        int probe;
        float set, stored, defaultValue;
    };
    const Case cases[] = {
        {FMOD_DSP_TYPE_MIXER, "FMOD Mixer", 0, -1, 0, 0, 0},
        {FMOD_DSP_TYPE_LOWPASS, "FMOD Lowpass", 2, FMOD_DSP_LOWPASS_CUTOFF, 30000.0f, 22000.0f, 5000.0f},
        {FMOD_DSP_TYPE_HIGHPASS, "FMOD Highpass", 2, FMOD_DSP_HIGHPASS_RESONANCE, 0.5f, 1.0f, 1.0f},
        {FMOD_DSP_TYPE_ECHO, "FMOD Echo", 5, FMOD_DSP_ECHO_DELAY, 5.0f, 10.0f, 500.0f},
        {FMOD_DSP_TYPE_DISTORTION, "FMOD Distortion", 1, FMOD_DSP_DISTORTION_LEVEL, 2.0f, 1.0f, 0.5f},
        {FMOD_DSP_TYPE_CHORUS, "FMOD Chorus", 8, FMOD_DSP_CHORUS_RATE, 25.0f, 20.0f, 0.8f},
        {FMOD_DSP_TYPE_SFXREVERB, "SFX Reverb", 14, FMOD_DSP_SFXREVERB_ROOM, 5.0f, 0.0f, -10000.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FMOD::DSP* dsp = nullptr;
        ASSERT_EQ(FMOD_OK, system->createDSPByType(c.type, &dsp));
        char name[32] = {};
        EXPECT_EQ(FMOD_OK, dsp->getInfo(name, nullptr, nullptr, nullptr, nullptr));
        EXPECT_STREQ(c.name, name);
        int count = -1;
        EXPECT_EQ(FMOD_OK, dsp->getNumParameters(&count));
        EXPECT_EQ(c.parameters, count);
        // The count is the first index past the end; for the mixer that is already index 0.
        EXPECT_EQ(FMOD_ERR_INVALID_PARAM, dsp->setParameter(c.parameters, 1.0f));
        if (c.probe >= 0)
        {
            float value = 0.0f;
            EXPECT_EQ(FMOD_OK, dsp->getParameter(c.probe, &value, nullptr, 0));
            EXPECT_FLOAT_EQ(c.defaultValue, value);
            EXPECT_EQ(FMOD_OK, dsp->setParameter(c.probe, c.set));
            EXPECT_EQ(FMOD_OK, dsp->getParameter(c.probe, &value, nullptr, 0));
            EXPECT_FLOAT_EQ(c.stored, value);
            // NaN has no nearest limit, so it is refused where other values out of range are
            // clamped.
            EXPECT_EQ(FMOD_ERR_INVALID_PARAM, dsp->setParameter(c.probe, std::nanf("")));
        }
        FMOD::System* owner = nullptr;
        EXPECT_EQ(FMOD_OK, dsp->getSystemObject(&owner));
        EXPECT_EQ(system, owner);
        EXPECT_EQ(FMOD_OK, dsp->release());
    }
    FMOD::DSP* missing = nullptr;
    // A type number without a built-in kind must give an error and leave the pointer null.
    EXPECT_EQ(FMOD_ERR_PLUGIN_MISSING, system->createDSPByType(FMOD_DSP_TYPE(2), &missing));
    EXPECT_EQ(nullptr, missing);
    EXPECT_EQ(FMOD_OK, system->release());
}

TEST(KitEffectTest, TwoPoleFiltersPassTheirBandAndCutTheOther)
{
    // RMS out / RMS in past the first 0.1 s, for tones either side of 250 Hz.
    struct Case
    {
        int type;
        float hz;
        float low, high;
    };
    // The slopes are second order: 30 Hz is 0.12 of the cutoff, so the high-pass leaves about 0.12
    // squared, or 0.014, under the limit of 0.02.
    const Case cases[] = {
        {FMOD_DSP_TYPE_LOWPASS, 1000.0f, 0.0f, 0.07f},   // two octaves above: about 1/16
        {FMOD_DSP_TYPE_LOWPASS, 30.0f, 0.98f, 1.02f},
        {FMOD_DSP_TYPE_HIGHPASS, 30.0f, 0.0f, 0.02f},
        {FMOD_DSP_TYPE_HIGHPASS, 4000.0f, 0.98f, 1.02f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.hz);
        std::vector<float> in = Sine(c.hz, kRate / 2);
        std::vector<float> out = Render(c.type, {{0, 250.0f}}, in);
        // Sample 9600 is frame 4800, or 0.1 s, by which time the filter's response to the sudden
        // start has faded.
        float ratio = Rms(out, 9600, out.size()) / Rms(in, 9600, in.size());
        EXPECT_GE(ratio, c.low);
        EXPECT_LE(ratio, c.high);
    }
    // Resonance lifts the response at the cutoff.
    std::vector<float> in = Sine(250.0f, kRate / 2);
    float flat = Rms(Render(FMOD_DSP_TYPE_LOWPASS, {{0, 250.0f}}, in), 9600, in.size());
    // Resonance 4 makes the gain at the cutoff four times the flat 0.707; asking for more than 3.5
    // times leaves some margin.
    float peaked = Rms(Render(FMOD_DSP_TYPE_LOWPASS, {{0, 250.0f}, {1, 4.0f}}, in), 9600, in.size());
    EXPECT_NEAR(flat / Rms(in, 9600, in.size()), 0.7071f, 0.02f);
    EXPECT_GT(peaked, 3.5f * flat);
}

TEST(KitEffectTest, DelayUnitsPlaceTheirTapsWhereTheirParametersSay)
{
    // Echo of 10 ms (480 frames), decay 0.5, dry 1, wet 0.8: the impulse, then
    // its echoes, each half the one before.
    std::vector<float> echo = Render(FMOD_DSP_TYPE_ECHO, {{0, 10.0f}, {4, 0.8f}}, Impulse(2048));
    // The first echo is the wet level, 0.8, and each later one is multiplied by the decay of 0.5.
    // Frame 480 falls in the second block, so the delay line must survive from one Process call to
    // the next.
    const std::pair<size_t, float> echoes[] = {{0, 1.0f}, {1, 0.0f}, {480, 0.8f}, {960, 0.4f}, {1440, 0.2f}};
    for (auto [frame, value] : echoes)
        EXPECT_FLOAT_EQ(value, echo[frame * 2]) << frame;
    // Chorus without swing: its three taps meet at the delay (1 ms, 48 frames).
    std::vector<float> chorus =
        Render(FMOD_DSP_TYPE_CHORUS, {{4, 1.0f}, {5, 0.0f}, {6, 0.0f}, {1, 0.5f}, {2, 0.25f}, {3, 0.25f}}, Impulse(256));
    // Frame 0 is the default dry mix of 0.5, and frame 48 the sum of the three wet mixes, 0.5 +
    // 0.25 + 0.25. The comparison has a tolerance because the delay in frames may come out a hair
    // off 48, and Read then blends in a neighbour.
    const std::pair<size_t, float> taps[] = {{0, 0.5f}, {47, 0.0f}, {48, 1.0f}, {49, 0.0f}};
    for (auto [frame, value] : taps)
        EXPECT_NEAR(value, chorus[frame * 2], 1e-5f) << frame;
}

TEST(KitEffectTest, DistortionClipsSoftlyByLevel)
{
    // Six samples make three stereo frames; the unit treats each sample on its own, so the channel
    // does not matter.
    std::vector<float> in = {0.0f, 0.25f, 0.5f, -0.5f, 1.0f, -1.0f};
    struct Case
    {
        float level;
        std::vector<float> out;
    };
    // Worked for level 0.5: 0.25 gives 0.75 / 1.5 = 0.5, and 0.5 gives 1.5 / 2 = 0.75. Full scale
    // stays at 1 for both levels.
    const Case cases[] = {
        {0.0f, {0.0f, 0.25f, 0.5f, -0.5f, 1.0f, -1.0f}},
        {0.5f, {0.0f, 0.5f, 0.75f, -0.75f, 1.0f, -1.0f}},  // k = 2: 3x / (1 + 2|x|)
    };
    for (const Case& c : cases)
    {
        std::vector<float> out = Render(FMOD_DSP_TYPE_DISTORTION, {{0, c.level}}, in);
        for (size_t i = 0; i < in.size(); ++i)
            EXPECT_FLOAT_EQ(c.out[i], out[i]) << c.level << " " << in[i];
    }
}

TEST(KitEffectTest, TheReverbTailFollowsDecayTimeAndItsLevelTheMillibels)
{
    // Room is raised to 0 because its default of -10000 would bury the tail. The impulse buffer
    // lasts one second.
    auto tail = [](float decay, float reverb, float dry) {
        std::vector<float> out = Render(
            FMOD_DSP_TYPE_SFXREVERB, {{FMOD_DSP_SFXREVERB_ROOM, 0.0f}, {FMOD_DSP_SFXREVERB_DECAYTIME, decay},
                                      {FMOD_DSP_SFXREVERB_REVERBLEVEL, reverb}, {FMOD_DSP_SFXREVERB_DRYLEVEL, dry}},
            Impulse(kRate));
        return out;
    };
    std::vector<float> base = tail(1.0f, 0.0f, 0.0f);
    // The shortest line is 1425 frames long at the default density, so the first frame holds the
    // dry sound alone.
    EXPECT_FLOAT_EQ(1.0f, base[0]);  // the dry impulse, nothing wet yet
    // 60 dB down over the decay time: the level of 0.6 s to 0.7 s is about
    // 10^(-3 × 0.5) of the level 0.5 s earlier.
    float early = Rms(base, 4800 * 2, 9600 * 2), late = Rms(base, 28800 * 2, 33600 * 2);
    EXPECT_NEAR(std::log10(late / early), -1.5f, 0.25f);
    // With twice the decay time the tail has lost about half as many decibels by 0.65 s, which
    // makes it roughly nine times louder there; 3 is a loose lower bound.
    EXPECT_GT(Rms(tail(2.0f, 0.0f, 0.0f), 28800 * 2, 33600 * 2), 3.0f * late);
    // -2000 mB is a tenth of the wet level; -10000 mB dry silences the dry.
    std::vector<float> quiet = tail(1.0f, -2000.0f, -10000.0f);
    // The lowest dry level is a gain of 0.00001, so a trace of the impulse remains.
    EXPECT_NEAR(1e-5f, quiet[0], 1e-7f);
    // The wet level only scales the output, so the same window gives a ratio of 0.1; the dry trace
    // sits at frame 0, outside the window.
    EXPECT_NEAR(0.1f, Rms(quiet, 4800 * 2, 9600 * 2) / early, 1e-3f);
}
}  // namespace
