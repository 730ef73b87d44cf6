/*
 * Reads a package from raw bytes into graphs of inputs and outputs, and writes one back in the
 * same field order. ReadPackage checks the header, then passes one ByteReader down through the
 * graph, input and output readers, which stop at the first field that is short or invalid. The
 * order of reads must mirror WritePackage, since the fields carry no tags.
 */
#include "Platform/Native/Substance/SubstancePackage.h"

#include <cstring>
#include <set>

#include "Platform/Native/Substance/KitBytes.h"

namespace substancekit
{
namespace
{
const char kPackageMagic[4] = {'L', 'S', 'B', 'S'};

// Types 6 and 7 fall in the gap and are refused, as is anything above 10.
bool IsValueType(uint32_t type)
{
    return type <= 5 || (type >= 8 && type <= 10);
}

bool ReadInput(ByteReader& in, Input& input)
{
    // Identifier 0 is refused because an output's reference uses 0 for "no input".
    return in.U32(input.id) && input.id != 0 && in.Name(input.name) && in.U32(input.type) && IsValueType(input.type) &&
           in.F32(input.defaults[0]) && in.F32(input.defaults[1]) && in.F32(input.defaults[2]) &&
           in.F32(input.defaults[3]);
}

bool ReadOutput(ByteReader& in, Output& output)
{
    uint8_t pad = 0;
    // The pad byte has to be consumed to reach workingKiB, but its value is ignored.
    return in.U32(output.id) && output.id != 0 && in.U8(output.kind) && output.kind <= kOutputImage &&
           in.U8(output.widthLog2) && output.widthLog2 <= kMaxSizeLog2 && in.U8(output.heightLog2) &&
           output.heightLog2 <= kMaxSizeLog2 && in.U8(pad) && in.U32(output.workingKiB) && in.U32(output.inputA) &&
           in.U32(output.inputB) && in.U32(output.inputTiles);
}

// References name inputs of the same graph (0: none).
bool ReferencesResolve(const Graph& graph)
{
    std::set<uint32_t> inputs;
    for (const Input& input : graph.inputs)
        inputs.insert(input.id);
    // A zero reference passes whatever the output's kind, so a checker can arrive without a tile
    // input.
    for (const Output& output : graph.outputs)
        for (uint32_t reference : {output.inputA, output.inputB, output.inputTiles})
            if (reference != 0 && inputs.count(reference) == 0)
                return false;
    return true;
}

bool ReadGraph(ByteReader& in, Graph& graph, std::set<uint32_t>& ids)
{
    uint32_t inputs = 0, outputs = 0;
    // The count is tested before the resize, so a corrupt one can't ask for a huge allocation.
    if (!in.Name(graph.name) || !in.U32(inputs) || inputs > kMaxInputs)
        return false;
    graph.inputs.resize(inputs);
    // The set spans the inputs and outputs of all graphs: an id of 5 fails if anything read
    // earlier used 5.
    for (Input& input : graph.inputs)
        if (!ReadInput(in, input) || !ids.insert(input.id).second)
            return false;
    if (!in.U32(outputs) || outputs > kMaxOutputs)
        return false;
    graph.outputs.resize(outputs);
    for (Output& output : graph.outputs)
        if (!ReadOutput(in, output) || !ids.insert(output.id).second)
            return false;
    return ReferencesResolve(graph);
}
}  // namespace

bool ReadPackage(const void* bytes, size_t size, Package& out)
{
    ByteReader in(bytes, size);
    char magic[4] = {};
    uint32_t version = 0, graphs = 0;
    if (!in.Bytes(magic, 4) || std::memcmp(magic, kPackageMagic, 4) != 0 || !in.U32(version) ||
        version != kPackageVersion || !in.U32(graphs) || graphs > kMaxGraphs)
        return false;
    Package package;
    package.graphs.resize(graphs);
    std::set<uint32_t> ids;
    for (Graph& graph : package.graphs)
        if (!ReadGraph(in, graph, ids))
            return false;
    // Bytes left over after the last graph make the package invalid.
    if (!in.AtEnd())
        return false;
    // out is replaced only here, so a failed read leaves the caller's package as it was.
    out = std::move(package);
    return true;
}

// Checks no limits: 65 graphs are written here but refused by ReadPackage.
std::vector<uint8_t> WritePackage(const Package& package)
{
    ByteWriter out;
    out.Bytes(kPackageMagic, 4);
    out.U32(kPackageVersion);
    out.U32(uint32_t(package.graphs.size()));
    for (const Graph& graph : package.graphs)
    {
        out.Name(graph.name);
        out.U32(uint32_t(graph.inputs.size()));
        for (const Input& input : graph.inputs)
        {
            out.U32(input.id);
            out.Name(input.name);
            out.U32(input.type);
            for (float value : input.defaults)
                out.F32(value);
        }
        out.U32(uint32_t(graph.outputs.size()));
        for (const Output& output : graph.outputs)
        {
            out.U32(output.id);
            out.U8(output.kind);
            out.U8(output.widthLog2);
            out.U8(output.heightLog2);
            out.U8(0);
            out.U32(output.workingKiB);
            out.U32(output.inputA);
            out.U32(output.inputB);
            out.U32(output.inputTiles);
        }
    }
    return out.bytes;
}
}  // namespace substancekit
