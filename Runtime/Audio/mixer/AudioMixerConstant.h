// The compiled, read-only description of one audio mixer as it is stored in
// the mixer asset: groups as a flat tree, effects, snapshots as rows of
// parameter values, the GUID tables that tie them to the asset's objects, the
// name buffers and the exposed parameters. Every array is an offset-pointer
// array in one blob allocated through the mixer's own allocator.
//
// Arrays that share one count in memory (a table and its GUIDs, the
// transitions' curves and parameters, the exposed names and indices) are each
// stored with their own count. A reader keeps the first array's count and
// pads a shorter second array with zeros, so that neither is ever walked past
// what was read into it.
#pragma once

#include <cstdint>

#include "Runtime/Serialize/Blobification/OffsetPtr.h"
#include "Runtime/Utilities/GUID.h"

namespace audio
{
namespace mixer
{
// One bus. Index 0 of a constant's groups is the master (no parent).
struct GroupConstant
{
    int32_t parentConstantIndex = -1;
    uint32_t volumeIndex = 0;  // value index of the volume in decibels
    uint32_t pitchIndex = 0;   // value index of the pitch ratio
    bool mute = false;
    bool solo = false;
    bool bypassEffects = false;

    static const char* GetTypeString() { return "GroupConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(parentConstantIndex, "parentConstantIndex");
        transfer.Transfer(volumeIndex, "volumeIndex");
        transfer.Transfer(pitchIndex, "pitchIndex");
        transfer.Transfer(mute, "mute");
        transfer.Transfer(solo, "solo");
        transfer.Transfer(bypassEffects, "bypassEffects");
        transfer.Align();
    }
};

// One effect of a group's chain. Indices of all ones mean "none".
struct EffectConstant
{
    // -5 duck volume, -4 receive, -3 send, -2 the group's fader, -1 a plain
    // mixing unit, 1 to 999 a built-in DSP type, 1000 + k the k-th plug-in.
    int32_t type = -1;
    uint32_t groupConstantIndex = ~0u;
    uint32_t sendTargetEffectIndex = ~0u;
    uint32_t wetMixLevelIndex = ~0u;
    uint32_t prevEffectIndex = ~0u;
    bool bypass = false;
    uint32_t numParameters = 0;
    OffsetPtr<uint32_t> parameterIndices;

    static const char* GetTypeString() { return "EffectConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(type, "type");
        transfer.Transfer(groupConstantIndex, "groupConstantIndex");
        transfer.Transfer(sendTargetEffectIndex, "sendTargetEffectIndex");
        transfer.Transfer(wetMixLevelIndex, "wetMixLevelIndex");
        transfer.Transfer(prevEffectIndex, "prevEffectIndex");
        transfer.Transfer(bypass, "bypass");
        transfer.Align();
        TransferOffsetPtr(parameterIndices, "parameterIndices", numParameters, transfer);
    }
};

// One snapshot: a value per parameter and, when it is the target of a
// transition, the curve each listed parameter moves along.
struct SnapshotConstant
{
    uint32_t nameHash = 0;  // CRC-32 of the snapshot's name
    uint32_t numValues = 0;
    OffsetPtr<float> values;
    // Not stored; the runtime reads it as the default transition curve
    // (0, linear).
    uint32_t defaultTransitionType = 0;
    uint32_t numTransitions = 0;
    OffsetPtr<uint32_t> transitionTypes;
    OffsetPtr<uint32_t> transitionIndices;

    static const char* GetTypeString() { return "SnapshotConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(nameHash, "nameHash");
        TransferOffsetPtr(values, "values", numValues, transfer);
        TransferSharedCountArrays(transitionTypes, "transitionTypes", transitionIndices, "transitionIndices",
                                  numTransitions, transfer);
    }
};

struct AudioMixerConstant
{
    uint32_t groupCount = 0;
    OffsetPtr<GroupConstant> groups;
    OffsetPtr<LudraGUID> groupGUIDs;
    uint32_t effectCount = 0;
    OffsetPtr<EffectConstant> effects;
    OffsetPtr<LudraGUID> effectGUIDs;
    uint32_t numSideChainBuffers = 0;
    uint32_t snapshotCount = 0;
    OffsetPtr<SnapshotConstant> snapshots;
    OffsetPtr<LudraGUID> snapshotGUIDs;
    uint32_t groupNameBufferSize = 0;
    OffsetPtr<char> groupNameBuffer;
    uint32_t snapshotNameBufferSize = 0;
    OffsetPtr<char> snapshotNameBuffer;
    uint32_t pluginEffectNameBufferSize = 0;
    OffsetPtr<char> pluginEffectNameBuffer;
    uint32_t exposedParameterCount = 0;
    OffsetPtr<uint32_t> exposedParameterNames;
    OffsetPtr<uint32_t> exposedParameterIndices;

    static const char* GetTypeString() { return "AudioMixerConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferSharedCountArrays(groups, "groups", groupGUIDs, "groupGUIDs", groupCount, transfer);
        TransferSharedCountArrays(effects, "effects", effectGUIDs, "effectGUIDs", effectCount, transfer);
        transfer.Transfer(numSideChainBuffers, "numSideChainBuffers");
        TransferSharedCountArrays(snapshots, "snapshots", snapshotGUIDs, "snapshotGUIDs", snapshotCount, transfer);
        TransferOffsetPtr(groupNameBuffer, "groupNameBuffer", groupNameBufferSize, transfer);
        transfer.Align();
        TransferOffsetPtr(snapshotNameBuffer, "snapshotNameBuffer", snapshotNameBufferSize, transfer);
        transfer.Align();
        TransferOffsetPtr(pluginEffectNameBuffer, "pluginEffectNameBuffer", pluginEffectNameBufferSize, transfer);
        transfer.Align();
        TransferSharedCountArrays(exposedParameterNames, "exposedParameterNames", exposedParameterIndices,
                                  "exposedParameterIndices", exposedParameterCount, transfer);
    }
};

// Returns every array the constant owns to the allocator, then the constant
// itself. Null does nothing.
void DestroyAudioMixerConstant(AudioMixerConstant* constant, cobrel::memory::Allocator& allocator);
}  // namespace mixer
}  // namespace audio

// Whole in their own bytes: a resource image may hold arrays of them.
template <>
inline constexpr bool kBlobElementIsWhole<audio::mixer::GroupConstant> = true;
template <>
inline constexpr bool kBlobElementIsWhole<LudraGUID> = true;
