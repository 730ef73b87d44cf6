// A mixer constant spelled as plain lists, laid out through an allocator:
// for the asset writer, the tests and the benchmarks. Names become the
// constant's name buffers and CRC-32 hashes; nothing is checked here.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Audio/mixer/AudioMixerConstant.h"

namespace audio
{
namespace mixer
{
struct AudioMixerConstantDescription
{
    struct Group
    {
        int32_t parent = -1;
        uint32_t volumeIndex = 0;
        uint32_t pitchIndex = 0;
        bool mute = false;
        bool solo = false;
        bool bypassEffects = false;
        std::string name;
        LudraGUID guid;
    };
    struct Effect
    {
        int32_t type = -1;
        uint32_t group = 0;
        uint32_t sendTarget = ~0u;
        uint32_t wetIndex = ~0u;
        std::vector<uint32_t> parameters = {};
        uint32_t previous = ~0u;
        bool bypass = false;
    };
    struct Snapshot
    {
        std::string name;
        std::vector<float> values;
        std::vector<std::pair<uint32_t, uint32_t>> transitions = {};  // (curve, value index)
    };
    std::vector<Group> groups;
    std::vector<Effect> effects;
    std::vector<Snapshot> snapshots;
    std::vector<std::string> plugins;                          // effect type 1000 + k: plugins[k]
    std::vector<std::pair<std::string, uint32_t>> exposed;     // (name, value index)
    uint32_t sideChainBuffers = 0;
};

// The constant, every array from `allocator` (DestroyAudioMixerConstant
// gives them back); null when the allocator has no room.
AudioMixerConstant* BuildAudioMixerConstant(const AudioMixerConstantDescription& description,
                                            cobrel::memory::Allocator& allocator);
}  // namespace mixer
}  // namespace audio
