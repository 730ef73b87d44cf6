#include "Runtime/Audio/mixer/AudioMixerDSP.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "Runtime/Allocator/MemoryManager.h"

namespace audio
{
namespace mixer
{
float FastExp2(float x)
{
    x = std::clamp(x, -127.0f, 127.0f);
    const float i = std::floor(x);
    const float f = x - i;
    const uint32_t bits = uint32_t(int32_t(i) + 127) << 23;
    float scale;
    std::memcpy(&scale, &bits, sizeof scale);
    return (1.0f + 0.6822701f * f + 0.3177299f * f * f) * scale;
}

float DecibelsToGain(float decibels)
{
    if (!(decibels > -80.0f))
        return 0.0f;
    return FastExp2(decibels * 0.05f * 3.322996f);
}

uint32_t NameHash(const char* name)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p != 0; ++p)
    {
        crc ^= *p;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// --- Fader ---

namespace
{
// The gain from `current` to `target` in equal steps over the buffer; the
// gain reached. kChannels 0: the count is `channels`.
template <int kChannels>
float Ramp(const float* in, float* out, unsigned length, int channels, float current, float target)
{
    const int n = kChannels > 0 ? kChannels : channels;
    const float step = (target - current) / float(length);
    for (unsigned i = 0; i < length; ++i, in += n, out += n)
    {
        for (int c = 0; c < n; ++c)
            out[c] = in[c] * current;
        current += step;
    }
    return current;
}

// The meters' recurrences on copies of the channels' slots; the maxima the
// main thread reads are those of the last frame, so they are taken once.
template <int kChannels>
void Meter(FaderState& fader, const float* out, unsigned length, int channels)
{
    const int n = kChannels > 0 ? kChannels : channels;
    const int metered = std::min(n, 8);
    FaderState::Channel m[8];
    std::memcpy(m, fader.channels, sizeof(FaderState::Channel) * size_t(metered));
    const float coefficient = fader.meanSquareCoefficient, release = fader.peakRelease;
    const float decay = fader.holdDecay;
    const int32_t hold = fader.holdLength;
    for (unsigned i = 0; i < length; ++i, out += n)
    {
        for (int c = 0; c < metered; ++c)
        {
            FaderState::Channel& meter = m[c];
            const float v = out[c];
            meter.meanSquare += (v * v - meter.meanSquare) * coefficient + 1e-16f;
            if (meter.meanSquare > meter.meanSquareHold)
            {
                meter.meanSquareHold = meter.meanSquare;
                meter.meanSquareHoldCount = hold;
            }
            else if (meter.meanSquareHoldCount-- <= 0)
            {
                meter.meanSquareHold = meter.meanSquareHold * decay + 1e-16f;
            }
            const float magnitude = std::fabs(v);
            meter.peak = magnitude >= meter.peak ? magnitude : meter.peak * release + 1e-16f;
            if (meter.peak > meter.peakHold)
            {
                meter.peakHold = meter.peak;
                meter.peakHoldCount = hold;
            }
            else if (meter.peakHoldCount-- <= 0)
            {
                meter.peakHold = meter.peakHold * decay + 1e-16f;
            }
        }
    }
    float peak = 0.0f, peakHold = 0.0f, meanSquare = 0.0f, meanSquareHold = 0.0f;
    for (int c = 0; c < metered; ++c)
    {
        peak = std::max(peak, m[c].peak);
        peakHold = std::max(peakHold, m[c].peakHold);
        meanSquare = std::max(meanSquare, m[c].meanSquare);
        meanSquareHold = std::max(meanSquareHold, m[c].meanSquareHold);
    }
    std::memcpy(fader.channels, m, sizeof(FaderState::Channel) * size_t(metered));
    fader.maxPeak = peak;
    fader.maxPeakHold = peakHold;
    fader.maxMeanSquare = meanSquare;
    fader.maxMeanSquareHold = meanSquareHold;
}
}  // namespace

int AudioMixerFaderProcessCallback(LudraAudioEffectState* state, float* in, float* out, unsigned length, int,
                                   int outchannels)
{
    FaderState& fader = *static_cast<FaderState*>(state->effectdata);
    const int channels = std::max(outchannels, 0);
    const size_t samples = size_t(length) * size_t(channels);
    const uint32_t flags = fader.flags.load(std::memory_order_relaxed);
    const float target = fader.targetGain.load(std::memory_order_relaxed);
    if ((flags & FaderState::kApplyGain) != 0 && std::fabs(target - 1.0f) >= 0.001f && length > 0)
    {
        fader.currentGain = channels == 2   ? Ramp<2>(in, out, length, 2, fader.currentGain, target)
                            : channels == 1 ? Ramp<1>(in, out, length, 1, fader.currentGain, target)
                                            : Ramp<0>(in, out, length, channels, fader.currentGain, target);
    }
    else if (out != in)
    {
        std::memcpy(out, in, samples * sizeof(float));
    }
    if ((flags & FaderState::kMeter) != 0 && length > 0)
    {
        if (channels == 2)
            Meter<2>(fader, out, length, 2);
        else if (channels == 1)
            Meter<1>(fader, out, length, 1);
        else
            Meter<0>(fader, out, length, channels);
    }
    if ((flags & FaderState::kTrackSuspend) != 0)
    {
        float level = fader.suspendLevel.load(std::memory_order_relaxed);
        for (unsigned i = 0; i < length; ++i)
        {
            float m = 0.0f;
            for (int c = 0; c < channels; ++c)
                m = std::max(m, std::fabs(out[size_t(i) * size_t(channels) + size_t(c)]));
            level += (m * m - level) * fader.meanSquareCoefficient + 1e-16f;
        }
        fader.suspendLevel.store(level, std::memory_order_relaxed);
        const int32_t countdown = fader.suspendCountdown.load(std::memory_order_relaxed);
        if (countdown > 0)
            fader.suspendCountdown.store(std::max<int32_t>(countdown - int32_t(length), 0), std::memory_order_relaxed);
    }
    return 0;
}

// --- Duck volume ---

namespace
{
struct DuckState
{
    float level;                  // detector power
    std::atomic<float> gain;      // linear, read by the meters
    std::atomic<float> parameters[7];
};
static_assert(sizeof(DuckState) <= 64, "the duck's state is 64 bytes");

enum DuckParameter
{
    kThreshold,
    kRatio,
    kAttack,
    kRelease,
    kMakeUpGain,
    kKnee,
    kSideChainMix,
};

LudraAudioParameterDefinition kDuckParameters[7] = {
    {"Threshold", "dB", "Sidechain threshold above which ducking is applied", -80.0f, 0.0f, -10.0f, 1.0f, 1.0f},
    {"Ratio", "%", "Ducking ratio", 0.2f, 10.0f, 2.0f, 1.0f, 1.0f},
    {"Attack Time", "s", "Attack time for sidechain level detector", 0.0f, 10.0f, 0.1f, 1.0f, 3.0f},
    {"Release Time", "s", "Release time for sidechain level detector", 0.0f, 10.0f, 0.3f, 1.0f, 3.0f},
    {"Make-up Gain", "dB", "Make-up gain", -80.0f, 40.0f, 0.0f, 1.0f, 1.0f},
    {"Knee", "dB", "Sharpness of compression curve knee", 0.0f, 50.0f, 10.0f, 1.0f, 1.0f},
    {"Sidechain Mix", "%",
     "Sidechain/source mix. If set to 100% the compressor detects level entirely from sidechain signal.", 0.0f, 1.0f,
     1.0f, 100.0f, 1.0f},
};

// 1 − 0.01^(1 / n): the step that covers 99 % of a change in n samples.
float Coefficient(float seconds, float samplesPerSecond)
{
    const float n = seconds * samplesPerSecond;
    return n > 0.0f ? 1.0f - std::pow(0.01f, 1.0f / n) : 1.0f;
}
}  // namespace

int AudioMixerDuckingCreateCallback(LudraAudioEffectState* state)
{
    void* memory = malloc_internal(64, 16, kMemAudio, 0, __FILE__, __LINE__);
    std::memset(memory, 0, 64);
    auto* duck = new (memory) DuckState{};
    for (int i = 0; i < 7; ++i)
        duck->parameters[i] = kDuckParameters[i].defaultval;
    state->effectdata = duck;
    return 0;
}

int AudioMixerDuckingDestroyCallback(LudraAudioEffectState* state)
{
    if (auto* duck = static_cast<DuckState*>(state->effectdata))
    {
        duck->~DuckState();
        free_alloc_internal(duck, kMemAudio);
    }
    state->effectdata = nullptr;
    return 0;
}

int AudioMixerDuckingSetParameterCallback(LudraAudioEffectState* state, int index, float value)
{
    auto* duck = static_cast<DuckState*>(state->effectdata);
    if (duck != nullptr && index >= 0 && index < 7)
        duck->parameters[index].store(value, std::memory_order_relaxed);
    return 0;
}

int AudioMixerDuckingGetFloatBufferCallback(LudraAudioEffectState* state, const char*, float* buffer, int numsamples)
{
    auto* duck = static_cast<DuckState*>(state->effectdata);
    if (duck == nullptr || buffer == nullptr || numsamples < 2)
        return 0;
    buffer[0] = 10.0f * std::log10(duck->level);
    buffer[1] = 20.0f * std::log10(duck->gain.load(std::memory_order_relaxed));
    return 0;
}

int AudioMixerDuckingProcessCallback(LudraAudioEffectState* state, float* in, float* out, unsigned length,
                                     int inchannels, int)
{
    auto* duck = static_cast<DuckState*>(state->effectdata);
    const size_t samples = size_t(length) * size_t(std::max(inchannels, 0));
    if (duck == nullptr)
    {
        std::memmove(out, in, samples * sizeof(float));
        return 0;
    }
    float p[7];
    for (int i = 0; i < 7; ++i)
        p[i] = duck->parameters[i].load(std::memory_order_relaxed);
    const float rate = float(state->samplerate) * float(std::max(inchannels, 0));
    const float attack = Coefficient(p[kAttack], rate);
    const float release = Coefficient(p[kRelease], rate);
    const float slope = (1.0f / p[kRatio] - 1.0f) * 0.5f;
    const float makeUp = std::pow(10.0f, p[kMakeUpGain] * 0.05f);
    const float threshold = std::pow(10.0f, -p[kThreshold] / 10.0f);
    const float kneeLow = std::pow(10.0f, -p[kKnee] / 10.0f);
    const float kneeHigh = std::pow(10.0f, p[kKnee] / 10.0f);
    const float kneeCoefficient = slope * 0.025f / (p[kKnee] > 0.0f ? p[kKnee] : 1.0f);
    const float mix = p[kSideChainMix];
    const float* side = state->sidechainbuffer;
    float level = duck->level;
    float gain = duck->gain.load(std::memory_order_relaxed);
    for (size_t i = 0; i < samples; ++i)
    {
        const float x = in[i];
        const float detector = x + ((side != nullptr ? side[i] : 0.0f) - x) * mix;
        const float power = detector * detector + 1e-11f;
        level += (power - level) * (power > level ? attack : release) + 1e-16f;
        const float relative = level * threshold;
        if (relative < kneeLow)
            gain = makeUp;
        else if (relative < kneeHigh)
        {
            const float over = 10.0f * std::log10(relative) + p[kKnee];
            gain = makeUp * std::pow(10.0f, kneeCoefficient * over * over);
        }
        else
            gain = makeUp * std::pow(relative, slope);
        out[i] = x * gain;
    }
    duck->level = level;
    duck->gain.store(gain, std::memory_order_relaxed);
    return 0;
}

// --- Send and receive ---

int AudioMixerSendProcessCallback(LudraAudioEffectState* state, float* in, float* out, unsigned length,
                                  int inchannels, int)
{
    const size_t samples = size_t(length) * size_t(std::max(inchannels, 0));
    if (out != in)
        std::memcpy(out, in, samples * sizeof(float));
    auto* record = static_cast<EffectRecord*>(state->effectdata);
    float* side = state->sidechainbuffer;
    if (record == nullptr || side == nullptr)
        return 0;
    const float level = record->wetLevel.load(std::memory_order_relaxed);
    for (size_t i = 0; i < samples; ++i)
        side[i] += in[i] * level;
    return 0;
}

int AudioMixerReceiveProcessCallback(LudraAudioEffectState* state, float* in, float* out, unsigned length,
                                     int inchannels, int)
{
    const size_t samples = size_t(length) * size_t(std::max(inchannels, 0));
    const float* side = state->sidechainbuffer;
    for (size_t i = 0; i < samples; ++i)
        out[i] = in[i] + (side != nullptr ? side[i] : 0.0f);
    return 0;
}

// --- Definitions ---

namespace
{
LudraAudioEffectDefinition Definition(const char* name, uint64_t flags, LudraAudioEffect_ProcessCallback process)
{
    LudraAudioEffectDefinition definition{};
    definition.structsize = uint32_t(sizeof(LudraAudioEffectDefinition));
    definition.paramstructsize = uint32_t(sizeof(LudraAudioParameterDefinition));
    definition.flags = flags;
    std::snprintf(definition.name, sizeof definition.name, "%s", name);
    definition.process = process;
    return definition;
}

LudraAudioEffectDefinition MakeDuck()
{
    LudraAudioEffectDefinition duck =
        Definition("Duck Volume", kLudraAudioEffectDefinitionFlags_IsSideChainTarget, &AudioMixerDuckingProcessCallback);
    duck.numparameters = 7;
    duck.paramdefs = kDuckParameters;
    duck.create = &AudioMixerDuckingCreateCallback;
    duck.release = &AudioMixerDuckingDestroyCallback;
    duck.setfloatparameter = &AudioMixerDuckingSetParameterCallback;
    duck.getfloatbuffer = &AudioMixerDuckingGetFloatBufferCallback;
    return duck;
}
}  // namespace

const LudraAudioEffectDefinition& GetMixerEffectDefinition(MixerEffectKind kind)
{
    static const LudraAudioEffectDefinition definitions[] = {
        MakeDuck(),
        Definition("Receive", kLudraAudioEffectDefinitionFlags_IsSideChainTarget, &AudioMixerReceiveProcessCallback),
        Definition("Send", 0, &AudioMixerSendProcessCallback),
        Definition("EmbeddedFader", 0, &AudioMixerFaderProcessCallback),
        Definition("VUFader", 0, &AudioMixerFaderProcessCallback),
    };
    return definitions[kind];
}
}  // namespace mixer
}  // namespace audio
