// The audio mixer's per-frame costs against plain loops, measured in the
// same run.
//
// A mixer at rest: 32 groups, 64 effects (chorus units, each with a wet
// level and six parameters) and 512 values, nothing changing, updated
// once an iteration; the anchor is what the update cannot avoid, one pass
// comparing the 512 current values with the 512 previous ones into the
// changed flags.
//
// The fader: 1024 stereo frames through the group fader with its gain and
// meters; the anchor is a loop doing the same gain ramp and the same meter
// recurrences (mean square, peak, their holds) on local floats.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "Platform/Native/FMOD/fmod.h"
#include "Runtime/Audio/mixer/AudioMixerConstant.h"
#include "Runtime/Audio/mixer/AudioMixerConstantBuilder.h"
#include "Runtime/Audio/mixer/AudioMixerDSP.h"
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"

namespace
{
using namespace audio::mixer;

constexpr uint32_t kGroups = 32;
constexpr uint32_t kEffects = 64;
constexpr uint32_t kParametersPerEffect = 6;
// Each group takes two values and each effect one wet level plus its parameters: 32 * 2 + 64 * 7 =
// 64 + 448 = 512. A change to a count above stops the build at the assert.
constexpr uint32_t kValues = kGroups * 2 + kEffects * (1 + kParametersPerEffect);
static_assert(kValues == 512, "the mixer at rest has 512 values");

// Both calls pass the same 16-byte alignment, because memory from aligned new must go back through
// the matching aligned delete.
class HeapAllocator : public cobrel::memory::Allocator
{
public:
    void* Allocate(size_t size, size_t) override { return ::operator new(size, std::align_val_t(16)); }
    void Deallocate(void* p) override { ::operator delete(p, std::align_val_t(16)); }
};

// Groups in a tree of four children each; every effect a chorus unit.
AudioMixerConstant* RestingConstant(HeapAllocator& allocator)
{
    AudioMixerConstantDescription d;
    for (uint32_t i = 0; i < kGroups; ++i)
    {
        AudioMixerConstantDescription::Group group;
        // Group 0 is the root; groups 1 to 4 get parent 0, 5 to 8 parent 1, and the last, 31,
        // parent 7. A parent's index is always below its child's.
        group.parent = i == 0 ? -1 : int32_t((i - 1) / 4);
        group.volumeIndex = i * 2;
        group.pitchIndex = i * 2 + 1;
        group.name = "group";
        group.guid.data[0] = i + 1;
        d.groups.push_back(group);
    }
    // Effect values start after the groups' volume and pitch pairs, at 64. Effect e has its wet
    // level at 64 + 7e and its parameters in the next six slots, so effect 63 ends at 511 and no
    // index is shared.
    uint32_t next = kGroups * 2;
    for (uint32_t i = 0; i < kEffects; ++i)
    {
        AudioMixerConstantDescription::Effect effect;
        effect.type = FMOD_DSP_TYPE_CHORUS;
        // Two effects land in each group: group 5 holds effects 5 and 37.
        effect.group = i % kGroups;
        effect.wetIndex = next++;
        for (uint32_t k = 0; k < kParametersPerEffect; ++k)
            effect.parameters.push_back(next++);
        d.effects.push_back(effect);
    }
    AudioMixerConstantDescription::Snapshot snapshot;
    snapshot.name = "Snapshot";
    // Values follow the index layout above: below 64 the even slots (volumes) are 0 and the odd
    // ones (pitches) 1; every effect value is -3.
    for (uint32_t i = 0; i < kValues; ++i)
        snapshot.values.push_back(i < kGroups * 2 ? float(i % 2) : -3.0f);
    d.snapshots.push_back(snapshot);
    return BuildAudioMixerConstant(d, allocator);
}

// Nothing here advances this clock, so the system's output time stands still during the benchmark.
double gClock = 0.0;
double Clock(void*)
{
    return gClock;
}

void MixerUpdateAtRest(benchmark::State& state)
{
    FMOD::System* system = nullptr;
    FMOD_System_Create(&system);
    system->setOutput(FMOD_OUTPUTTYPE_NOSOUND_NRT);
    system->setOutputClock(&Clock, nullptr);
    system->init(32, FMOD_INIT_NORMAL, nullptr);
    HeapAllocator allocator;
    AudioMixerConstant* constant = RestingConstant(allocator);
    AudioMixerMemory* memory = CreateAudioMixerMemory(*constant, system, allocator, 0, false);
    // The system itself is never updated in the loop, so no mixing is timed, only the mixer's own
    // update.
    for (auto _ : state)
    {
        UpdateAudioMixerMemory(*constant, *memory, 0.016f, system, 0.0f);
        benchmark::ClobberMemory();
    }
    // The memory goes first, since its teardown still takes the constant and the system; the
    // allocator that served both outlives them.
    DestroyAudioMixerMemory(memory, *constant, system, allocator);
    DestroyAudioMixerConstant(constant, allocator);
    system->release();
}
BENCHMARK(MixerUpdateAtRest);

void AnchorCompareValues(benchmark::State& state)
{
    std::vector<float> current(kValues, -3.0f), previous(kValues, -3.0f);
    std::vector<uint8_t> changed(kValues);
    for (auto _ : state)
    {
        // The two arrays stay equal, so every flag is written as 0; the flags are stored whether
        // or not a value differs, as one full pass.
        for (uint32_t i = 0; i < kValues; ++i)
            changed[i] = current[i] != previous[i] ? 1 : 0;
        benchmark::DoNotOptimize(changed.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(AnchorCompareValues);

constexpr unsigned kFrames = 1024;

std::vector<float> Signal()
{
    std::vector<float> in(kFrames * 2);
    // The phase steps per interleaved sample, not per frame, so the right channel runs 0.013
    // radians ahead of the left.
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = 0.5f * std::sin(float(i) * 0.013f);
    return in;
}

void FaderWithGainAndMeters(benchmark::State& state)
{
    FaderState fader{};
    fader.flags = FaderState::kApplyGain | FaderState::kMeter;
    // These four settings must match the anchor's constants and its hold count, or the two loops
    // do different work.
    fader.meanSquareCoefficient = 0.001f;
    fader.peakRelease = 0.9999f;
    fader.holdDecay = 0.99999f;
    fader.holdLength = 96000;
    std::vector<float> in = Signal(), out(in.size());
    LudraAudioEffectState effect{};
    effect.effectdata = &fader;
    bool low = false;
    for (auto _ : state)
    {
        // A target that moves every buffer keeps the ramp running.
        fader.targetGain = (low = !low) ? 0.5f : 0.75f;
        AudioMixerFaderProcessCallback(&effect, in.data(), out.data(), kFrames, 2, 2);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FaderWithGainAndMeters);

void AnchorFaderRecurrences(benchmark::State& state)
{
    std::vector<float> in = Signal(), out(in.size());
    // Gain, meters and hold counts live outside the timed loop, so each buffer continues from the
    // last.
    float current = 1.0f, ms[2] = {}, msHold[2] = {}, peak[2] = {}, peakHold[2] = {};
    int msCount[2] = {}, peakCount[2] = {};
    const float coefficient = 0.001f, release = 0.9999f, decay = 0.99999f;
    bool low = false;
    float maxima[4] = {};
    for (auto _ : state)
    {
        const float target = (low = !low) ? 0.5f : 0.75f;
        // The first buffer goes from 1 to 0.5 in steps of -0.5 / 1024. The gain is applied before
        // it steps, so frame 0 is scaled by 1 and the target is reached as the next buffer starts.
        const float step = (target - current) / float(kFrames);
        for (unsigned i = 0; i < kFrames; ++i)
        {
            out[i * 2] = in[i * 2] * current;
            out[i * 2 + 1] = in[i * 2 + 1] * current;
            current += step;
        }
        // The meters read the output, so the gain pass must be complete first.
        for (unsigned i = 0; i < kFrames; ++i)
        {
            for (int c = 0; c < 2; ++c)
            {
                const float x = out[i * 2 + unsigned(c)];
                // A one-pole average: from 0, a sample of 0.5 adds 0.25 * 0.001 = 0.00025. The
                // tiny constant keeps silence from decaying into slow denormal floats; the mean
                // square settles near 1e-13 instead.
                ms[c] += (x * x - ms[c]) * coefficient + 1e-16f;
                if (ms[c] > msHold[c])
                {
                    msHold[c] = ms[c];
                    // The count is tested before it drops and only when there is no new maximum,
                    // so the hold stays flat for 96000 samples of this channel (93.75 buffers) and
                    // decays from the next one on.
                    msCount[c] = 96000;
                }
                else if (msCount[c]-- <= 0)
                    msHold[c] = msHold[c] * decay + 1e-16f;
                const float m = std::fabs(x);
                // The peak rises at once and falls by a factor per sample, from 0.5 to about
                // 0.49995 after one quieter sample.
                peak[c] = m >= peak[c] ? m : peak[c] * release + 1e-16f;
                if (peak[c] > peakHold[c])
                {
                    peakHold[c] = peak[c];
                    peakCount[c] = 96000;
                }
                else if (peakCount[c]-- <= 0)
                    peakHold[c] = peakHold[c] * decay + 1e-16f;
            }
            // Taken every frame as part of the timed work; the last frame's values remain, and
            // passing them to DoNotOptimize keeps the meter arithmetic from being dropped.
            maxima[0] = std::max(peak[0], peak[1]);
            maxima[1] = std::max(peakHold[0], peakHold[1]);
            maxima[2] = std::max(ms[0], ms[1]);
            maxima[3] = std::max(msHold[0], msHold[1]);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(maxima);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(AnchorFaderRecurrences);
}  // namespace
