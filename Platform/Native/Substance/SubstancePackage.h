// The package format of our Substance kit (see the README): graphs of named
// inputs and of outputs that fill solid colours, checkers, gradients or an
// image input's pixels from those inputs. Read with bounds on every count
// and size; written for the asset writer and the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace substancekit
{
inline constexpr uint32_t kPackageVersion = 1;
inline constexpr size_t kMaxGraphs = 64;
inline constexpr size_t kMaxInputs = 64;   // a graph's
inline constexpr size_t kMaxOutputs = 64;  // a graph's
inline constexpr size_t kMaxName = 255;
inline constexpr int kMaxSizeLog2 = 11;    // 2048 pixels a side

enum OutputKind : uint8_t
{
    kOutputSolid = 0,     // colour A
    kOutputChecker = 1,   // colours A and B in tiles x tiles squares
    kOutputGradient = 2,  // A at the left edge to B at the right
    kOutputImage = 3      // the image input's pixels, scaled nearest
};

struct Input
{
    uint32_t id = 0;
    std::string name;
    uint32_t type = 0;  // the engine value types 0-5, 8-10
    float defaults[4] = {0, 0, 0, 0};
};

struct Output
{
    uint32_t id = 0;
    uint8_t kind = kOutputSolid;
    uint8_t widthLog2 = 8;
    uint8_t heightLog2 = 8;
    uint32_t workingKiB = 0;  // the memory its computation needs
    uint32_t inputA = 0;      // the colour A input (or the image input)
    uint32_t inputB = 0;      // the colour B input
    uint32_t inputTiles = 0;  // the tile count input of a checker
};

struct Graph
{
    std::string name;
    std::vector<Input> inputs;
    std::vector<Output> outputs;
};

struct Package
{
    std::vector<Graph> graphs;
};

// False for anything but a whole, well-formed package (identifiers non-zero
// and unique, references to inputs of the same graph, sizes and counts within
// the bounds above).
bool ReadPackage(const void* bytes, size_t size, Package& out);
std::vector<uint8_t> WritePackage(const Package& package);
}  // namespace substancekit
