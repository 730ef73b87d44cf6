// The mixer's own effects over the plug-in interface: the group fader with
// its meters ("EmbeddedFader", "VUFader"), "Duck Volume", "Send" and
// "Receive"; and the fast numeric helpers the whole mixer shares. The
// process callbacks run on the kit's mixer thread; the main thread writes
// fader targets, send levels and flags as single 32-bit stores.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Audio/mixer/AudioEffectPlugin.h"

namespace audio
{
namespace mixer
{
// 2^x by its exponent bits and a quadratic in the fraction; x is clamped to
// [-127, 127].
float FastExp2(float x);
// 0 at -80 dB and below (and for NaN), else FastExp2(dB × 0.05 × 3.322996).
float DecibelsToGain(float decibels);
// The standard CRC-32 of the text's bytes.
uint32_t NameHash(const char* name);

// One 64-word block per group and fader kind; words not named stay zero.
struct FaderState
{
    enum : uint32_t
    {
        kApplyGain = 1,
        kMeter = 2,
        kTrackSuspend = 4,
    };
    struct Channel
    {
        float peak, peakHold, meanSquare, meanSquareHold;
        int32_t peakHoldCount, meanSquareHoldCount;
    };
    std::atomic<float> targetGain;
    float currentGain;
    float meanSquareCoefficient;
    float peakRelease;
    float holdDecay;
    std::atomic<float> suspendLevel;  // read by the main thread's update
    int32_t holdLength;
    std::atomic<uint32_t> flags;
    std::atomic<int32_t> suspendCountdown;  // -1 while suspended
    Channel channels[8];
    float maxPeak, maxPeakHold, maxMeanSquare, maxMeanSquareHold;
    uint32_t unused[3];
};
static_assert(sizeof(FaderState) == 64 * 4, "a fader state is 64 words");

// One per effect of a mixer.
struct EffectRecord
{
    FMOD::DSP* dsp;
    FMOD::DSPConnection* wetConnection;
    FMOD::DSPConnection* dryConnection;
    std::atomic<float> wetLevel;
    float* sideChainBuffer;
};

enum MixerEffectKind
{
    kDuckVolume,
    kReceive,
    kSend,
    kEmbeddedFader,
    kVUFader,
};
// The definition of one of the mixer's own effects (static storage).
const LudraAudioEffectDefinition& GetMixerEffectDefinition(MixerEffectKind kind);

int AudioMixerFaderProcessCallback(LudraAudioEffectState* state, float* in, float* out, unsigned length,
                                   int inchannels, int outchannels);
int AudioMixerDuckingCreateCallback(LudraAudioEffectState* state);
int AudioMixerDuckingDestroyCallback(LudraAudioEffectState* state);
int AudioMixerDuckingProcessCallback(LudraAudioEffectState* state, float* in, float* out, unsigned length,
                                     int inchannels, int outchannels);
int AudioMixerDuckingSetParameterCallback(LudraAudioEffectState* state, int index, float value);
int AudioMixerDuckingGetFloatBufferCallback(LudraAudioEffectState* state, const char* name, float* buffer,
                                            int numsamples);
int AudioMixerSendProcessCallback(LudraAudioEffectState* state, float* in, float* out, unsigned length,
                                  int inchannels, int outchannels);
int AudioMixerReceiveProcessCallback(LudraAudioEffectState* state, float* in, float* out, unsigned length,
                                     int inchannels, int outchannels);
}  // namespace mixer
}  // namespace audio
