// The binary effect interface that native audio plug-ins export and the
// mixer's own effects are written against, and the bridge that turns one
// such definition into units of the sound kit: each unit gets an effect
// state whose first 64 bytes are what the effect sees.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Platform/Native/FMOD/fmod.h"

struct LudraAudioEffectState;

typedef int (*LudraAudioEffect_CreateCallback)(LudraAudioEffectState* state);
typedef int (*LudraAudioEffect_ReleaseCallback)(LudraAudioEffectState* state);
typedef int (*LudraAudioEffect_ResetCallback)(LudraAudioEffectState* state);
typedef int (*LudraAudioEffect_ProcessCallback)(LudraAudioEffectState* state, float* inbuffer, float* outbuffer,
                                                unsigned int length, int inchannels, int outchannels);
typedef int (*LudraAudioEffect_SetPositionCallback)(LudraAudioEffectState* state, unsigned int pos);
typedef int (*LudraAudioEffect_SetFloatParameterCallback)(LudraAudioEffectState* state, int index, float value);
typedef int (*LudraAudioEffect_GetFloatParameterCallback)(LudraAudioEffectState* state, int index, float* value,
                                                          char* valuestr);
typedef int (*LudraAudioEffect_GetFloatBufferCallback)(LudraAudioEffectState* state, const char* name,
                                                       float* buffer, int numsamples);

struct LudraAudioParameterDefinition
{
    char name[16];
    char unit[16];
    const char* description;
    float min;
    float max;
    float defaultval;
    float displayscale;
    float displayexponent;
};

enum : uint64_t
{
    kLudraAudioEffectDefinitionFlags_IsSideChainTarget = 1,
};

struct LudraAudioEffectDefinition
{
    uint32_t structsize;
    uint32_t paramstructsize;
    uint32_t apiversion;
    uint32_t pluginversion;
    uint32_t channels;
    uint32_t numparameters;
    uint64_t flags;
    char name[32];
    LudraAudioEffect_CreateCallback create;
    LudraAudioEffect_ReleaseCallback release;
    LudraAudioEffect_ResetCallback reset;
    LudraAudioEffect_ProcessCallback process;
    LudraAudioEffect_SetPositionCallback setposition;
    LudraAudioParameterDefinition* paramdefs;
    LudraAudioEffect_SetFloatParameterCallback setfloatparameter;
    LudraAudioEffect_GetFloatParameterCallback getfloatparameter;
    LudraAudioEffect_GetFloatBufferCallback getfloatbuffer;
};

enum : uint32_t
{
    // Bits 0 and 1 come from the master clock before each create and process call.
    kLudraAudioEffectStateFlags_IsPlaying = 1,
    kLudraAudioEffectStateFlags_IsPaused = 2,
    kLudraAudioEffectStateFlags_IsMuted = 4,
    kLudraAudioEffectStateFlags_IsSideChainTarget = 8,
};

struct AudioEffectInternalDescription;
struct AudioMasterDSPInternal;

// One per unit; a plug-in sees the first 64 bytes.
struct LudraAudioEffectState
{
    uint32_t structsize;
    uint32_t samplerate;
    uint64_t currdsptick;
    uint64_t prevdsptick;
    float* sidechainbuffer;
    void* effectdata;
    std::atomic<uint32_t> flags;  // the mixer sets the muted bit from the main thread
    uint32_t reserved0;
    AudioMasterDSPInternal* internal;
    uint8_t reserved1[8];
    // The bridge's own.
    LudraAudioEffectState* ringPrev;
    LudraAudioEffectState* ringNext;
    AudioEffectInternalDescription* description;
    FMOD::DSP* dsp;
};
static_assert(offsetof(LudraAudioEffectState, ringPrev) == 64, "a plug-in sees 64 bytes of its state");

// A definition made into a kit unit description, with private copies of the
// definition, its parameters and their texts; counted, freed at zero.
struct AudioEffectInternalDescription
{
    FMOD_DSP_DESCRIPTION fmod;
    FMOD_DSP_PARAMETERDESC* fmodParameters;
    char** descriptionTexts;
    LudraAudioEffectDefinition definition;
    LudraAudioParameterDefinition* parameters;
    std::atomic<int> references;

    static AudioEffectInternalDescription* Create(const LudraAudioEffectDefinition& definition);
    void AddReference() { references.fetch_add(1); }
    void Release();
};

class AudioEffectInternalDefinition
{
public:
    // `trackInstances` keeps a ring of the states made from it, whose units
    // its destruction releases (the plug-ins' definitions).
    AudioEffectInternalDefinition(const LudraAudioEffectDefinition* definition, bool trackInstances);
    ~AudioEffectInternalDefinition();
    AudioEffectInternalDefinition(const AudioEffectInternalDefinition&) = delete;
    AudioEffectInternalDefinition& operator=(const AudioEffectInternalDefinition&) = delete;

    // A bridged unit; with a non-zero kit type, a built-in unit of that type.
    FMOD::DSP* CreateDSP(FMOD::System* system, void* effectData, float* sideChainBuffer);

    const LudraAudioEffectDefinition& GetDefinition() const { return m_Description->definition; }
    const char* GetName() const { return m_Description->definition.name; }
    bool IsSideChainTarget() const
    {
        return (m_Description->definition.flags & kLudraAudioEffectDefinitionFlags_IsSideChainTarget) != 0;
    }

    bool m_Present = false;
    int m_FMODType = 0;

private:
    AudioEffectInternalDescription* m_Description;
    bool m_Tracking;
    LudraAudioEffectState m_Ring{};  // the ring's head, never a unit's
};

// Where the registry finds loaded plug-ins (installed by the player).
struct AudioEffectPluginSource
{
    int (*count)();
    // The plug-in's definitions, written as an array of definition pointers
    // to `out`; their number.
    int (*definitions)(int plugin, void* out);
};
void SetAudioEffectPluginSource(const AudioEffectPluginSource* source);

// Every definition of the loaded plug-ins, refreshed on each call: new ones
// are added, vanished ones destroyed. Null and 0 with audio disabled or none.
AudioEffectInternalDefinition** GetAudioEffectDefinitions(int* count);
// Destroys the registry (the audio manager's clean-up).
void CleanupAudioEffectDefinitions();
