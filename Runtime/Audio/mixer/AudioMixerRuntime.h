// The mixer's runtime: a constant made into channel groups of the sound
// kit, one unit per effect and a fader unit per group, kept in step with the
// snapshot values once per frame. Everything here runs on the main thread;
// the units read the fader states and effect records from the mixer thread.
#pragma once

#include <cstdint>

#include "Platform/Native/FMOD/fmod.h"
#include "Runtime/Audio/mixer/AudioMixerConstant.h"
#include "Runtime/Audio/mixer/AudioMixerDSP.h"

namespace audio
{
namespace mixer
{
struct AudioMixerMemory
{
    FMOD::ChannelGroup** channelGroups;
    FMOD::DSP** groupFaderUnits;
    FaderState* attenuationStates;
    FaderState* groupFaderStates;
    EffectRecord* effects;
    uint32_t parameterCount;
    float* startValues;
    float* currentValues;
    float* previousValues;
    uint8_t* changed;
    float* exposedValues;
    float progress;
    float duration;
    int targetSnapshot;
    uint8_t* muteFlags;
    FMOD::ChannelGroup* muteGroup;
    float* sideChainPool;
    uint32_t sideChainBuffers;
    const AudioMixerConstant* constant;
    // The last update reached its target and no input changed since: the
    // next one would compute the same values and change nothing. Setting an
    // exposed value (through a const memory) or a transition clears it.
    mutable bool settled;
};

// Whether every index of the constant stays inside its arrays and the group
// tree is one tree under group 0; `problem` says what is wrong otherwise.
bool CheckAudioMixerConstant(const AudioMixerConstant& constant, const char** problem);

// Null, after one error naming `mixerName`, for a constant that fails the
// check; null without a message for one without snapshots.
AudioMixerMemory* CreateAudioMixerMemory(const AudioMixerConstant& constant, FMOD::System* system,
                                         cobrel::memory::Allocator& allocator, int startSnapshot, bool enableSuspend,
                                         const char* mixerName = "");
void UpdateAudioMixerMemory(const AudioMixerConstant& constant, AudioMixerMemory& memory, float deltaTime,
                            FMOD::System* system, float suspendThreshold);
void DestroyAudioMixerMemory(AudioMixerMemory* memory, const AudioMixerConstant& constant, FMOD::System* system,
                             cobrel::memory::Allocator& allocator);

void TransitionToSnapshot(AudioMixerMemory& memory, int index, float duration);
int GetSnapshotIndex(const AudioMixerConstant& constant, const char* name);
int GetExposedPropertyIndex(const AudioMixerConstant& constant, const char* name);
void SetExposedProperty(const AudioMixerMemory& memory, int index, float value);
void ClearExposedProperty(const AudioMixerMemory& memory, int index);
void ClearExposedParameterValues(const AudioMixerConstant& constant, const AudioMixerMemory& memory);
int FindGroupIndex(const AudioMixerConstant& constant, const LudraGUID& guid);
FMOD::ChannelGroup* FindChannelGroup(const AudioMixerConstant& constant, const AudioMixerMemory& memory,
                                     const LudraGUID& guid);
void AssignOutputGroup(const AudioMixerConstant& constant, const AudioMixerMemory& memory,
                       FMOD::ChannelGroup* parent);
void SetResultingMuteState(const AudioMixerConstant& constant, const AudioMixerMemory& memory, int group, bool muted);
void UpdateBypass(const AudioMixerConstant& constant, AudioMixerMemory& memory);
void SetSuspended(AudioMixerMemory& memory, bool suspend);
bool IsAnyChannelPlaying(FMOD::ChannelGroup* group);
// The plug-in named for `type` (1000 + k: the k-th name); null for 0, for
// a number past the names and for a name no loaded plug-in has.
AudioEffectInternalDefinition* FindAudioEffectDefinition(const AudioMixerConstant& constant, uint32_t type);
// The name of plug-in effect `type`, or "" (never read past the buffer).
const char* PluginEffectName(const AudioMixerConstant& constant, uint32_t type, char* out, size_t capacity);

// a → b at progress t along transition curve `curve` (0 linear, 1
// smoothstep, 2 square, 3 square root, 4 jump at once, 5 jump at the end).
float InterpolateValue(float a, float b, float t, uint32_t curve);
}  // namespace mixer
}  // namespace audio
