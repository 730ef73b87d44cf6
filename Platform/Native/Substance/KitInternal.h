// What the kit's linker hands its handles: the linked inputs, the graph
// outputs that linked outputs read (sources), and the linked outputs, with
// the linked data's form between them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Native/Substance/SubstanceKit.h"

namespace substancekit
{
inline constexpr size_t kMaxLinkedInputs = 4096;
inline constexpr size_t kMaxLinkedSources = 4096;
inline constexpr size_t kMaxLinkedOutputs = 4096;

struct LinkedInput
{
    uint32_t id = 0;
    uint32_t type = 0;
    std::string name;
    float values[4] = {0, 0, 0, 0};
    bool constant = false;  // fixed by the linker; not an input of the handle
};

struct LinkedSource
{
    uint32_t id = 0;
    uint8_t kind = 0;
    uint8_t widthLog2 = 0;
    uint8_t heightLog2 = 0;
    uint32_t workingKiB = 0;
    uint32_t inputA = 0;
    uint32_t inputB = 0;
    uint32_t inputTiles = 0;
    uint32_t inputSize = 0;  // the graph's "$outputsize", when it has one
};

struct LinkedOutput
{
    uint32_t id = 0;
    uint32_t format = kSubstanceFormatRGBA8;
    uint32_t mipmaps = 0;
    SubstanceLinkerChannel_ channels[4] = {};
    bool levelsApply = false;
};

struct LinkedData
{
    std::vector<LinkedInput> inputs;
    std::vector<LinkedSource> sources;
    std::vector<LinkedOutput> outputs;
};

std::vector<uint8_t> WriteLinkedData(const LinkedData& data);
bool ReadLinkedData(const void* bytes, size_t size, LinkedData& out);
}  // namespace substancekit
