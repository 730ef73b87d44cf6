// The linker: packages pushed into one linker handle share one identifier
// space; an identifier met again gets a new value, which the collision
// callback reports. Outputs are made from channels of the graphs' outputs,
// the selected ones go into the linked data.
#include <algorithm>
#include <cstring>
#include <set>

#include "Platform/Native/Substance/KitBytes.h"
#include "Platform/Native/Substance/KitInternal.h"
#include "Platform/Native/Substance/SubstancePackage.h"

using namespace substancekit;

// Shared by the linker handles made from it. They only borrow it, so it must outlive them.
struct SubstanceLinkerContext_
{
    void (*collision)(SubstanceLinkerHandle_*, unsigned, uint32_t, uint32_t) = nullptr;
};

// Pushed inputs and sources pile up over all packages. The set of used identifiers covers inputs,
// sources and created outputs alike, while the selection holds identifiers of created outputs
// only. The linked bytes are kept here because Link hands out a pointer to them.
struct SubstanceLinkerHandle_
{
    SubstanceLinkerContext_* context = nullptr;
    LinkedData pushed;
    std::vector<LinkedOutput> created;
    std::vector<uint32_t> selected;
    std::set<uint32_t> used;
    std::vector<uint8_t> linked;
};

namespace
{
const char kLinkedMagic[4] = {'L', 'S', 'B', 'L'};
constexpr uint32_t kLinkedVersion = 1;

uint32_t FreshIdentifier(SubstanceLinkerHandle_& linker)
{
    // One more than the largest in use: with 11, 12, 13, 21 and 22 taken, the next is 23. If the
    // largest is 0xFFFFFFFF the sum wraps to 0, and the loop then climbs from 1 to the first free
    // value. 0 is never given out, as it stands for no input in a source.
    uint32_t id = linker.used.empty() ? 1 : *linker.used.rbegin() + 1;
    while (id == 0 || linker.used.count(id) != 0)
        ++id;
    linker.used.insert(id);
    return id;
}

// The package's identifier in this linker, new when it is taken (reported).
uint32_t Claim(SubstanceLinkerHandle_& linker, uint32_t id, unsigned kind)
{
    // The insertion both tests and claims: it succeeds only when the identifier was free.
    if (linker.used.insert(id).second)
        return id;
    const uint32_t fresh = FreshIdentifier(linker);
    // Called in the middle of a push, before the renamed item itself is in the linker's lists.
    if (linker.context->collision != nullptr)
        linker.context->collision(&linker, kind, id, fresh);
    return fresh;
}

void PushGraph(SubstanceLinkerHandle_& linker, const Graph& graph)
{
    // Outputs name their inputs by the package's identifiers, which may have been replaced, so the
    // pairs are collected before any output is copied. They last for one graph only. When a
    // package is pushed twice and input 11 becomes 23, the second checker must read 23; with 11 it
    // would follow the first copy's colour.
    std::vector<std::pair<uint32_t, uint32_t>> renamed;  // input identifiers: package, linked
    uint32_t sizeInput = 0;
    for (const Input& input : graph.inputs)
    {
        LinkedInput linked;
        linked.id = Claim(linker, input.id, 1);
        linked.type = input.type;
        linked.name = input.name;
        std::memcpy(linked.values, input.defaults, sizeof linked.values);
        renamed.push_back({input.id, linked.id});
        // Taken after the claim, so sources get the linked identifier. It stays 0 for a graph
        // without such an input.
        if (input.name == "$outputsize")
            sizeInput = linked.id;
        linker.pushed.inputs.push_back(linked);
    }
    // An identifier that matches no input of this graph becomes 0, the value of an input field
    // that isn't used.
    const auto rename = [&](uint32_t id) {
        for (const auto& [from, to] : renamed)
            if (from == id)
                return to;
        return uint32_t(0);
    };
    for (const Output& output : graph.outputs)
    {
        LinkedSource source;
        source.id = Claim(linker, output.id, 0);
        source.kind = output.kind;
        source.widthLog2 = output.widthLog2;
        source.heightLog2 = output.heightLog2;
        source.workingKiB = output.workingKiB;
        source.inputA = rename(output.inputA);
        source.inputB = rename(output.inputB);
        source.inputTiles = rename(output.inputTiles);
        source.inputSize = sizeInput;
        linker.pushed.sources.push_back(source);
    }
}

bool HasSource(const SubstanceLinkerHandle_& linker, uint32_t id)
{
    for (const LinkedSource& s : linker.pushed.sources)
        if (s.id == id)
            return true;
    return false;
}
}  // namespace

namespace substancekit
{
// The magic, the version, then three lists, each behind its count. ReadLinkedData takes the same
// fields in the same order with no tags between them, so a change here needs the same change
// there, and a new version so that data in the older form is refused.
std::vector<uint8_t> WriteLinkedData(const LinkedData& data)
{
    ByteWriter out;
    out.Bytes(kLinkedMagic, 4);
    out.U32(kLinkedVersion);
    out.U32(uint32_t(data.inputs.size()));
    for (const LinkedInput& input : data.inputs)
    {
        out.U32(input.id);
        out.U32(input.type);
        out.Name(input.name);
        for (float v : input.values)
            out.F32(v);
        out.U8(input.constant ? 1 : 0);
    }
    out.U32(uint32_t(data.sources.size()));
    for (const LinkedSource& s : data.sources)
    {
        out.U32(s.id);
        out.U8(s.kind);
        out.U8(s.widthLog2);
        out.U8(s.heightLog2);
        out.U32(s.workingKiB);
        out.U32(s.inputA);
        out.U32(s.inputB);
        out.U32(s.inputTiles);
        out.U32(s.inputSize);
    }
    out.U32(uint32_t(data.outputs.size()));
    for (const LinkedOutput& o : data.outputs)
    {
        out.U32(o.id);
        out.U32(o.format);
        out.U32(o.mipmaps);
        for (const SubstanceLinkerChannel_& c : o.channels)
        {
            out.U32(c.sourceOutput);
            out.I32(c.sourceChannel);
            out.F32(c.levelLow);
            out.F32(c.levelHigh);
        }
        out.U8(o.levelsApply ? 1 : 0);
    }
    return out.bytes;
}

// Fills a local copy and moves it out only after the last check, so a refused read leaves the
// caller's data as it was.
bool ReadLinkedData(const void* bytes, size_t size, LinkedData& out)
{
    ByteReader in(bytes, size);
    char magic[4] = {};
    uint32_t version = 0, count = 0;
    if (!in.Bytes(magic, 4) || std::memcmp(magic, kLinkedMagic, 4) != 0 || !in.U32(version) ||
        version != kLinkedVersion)
        return false;
    LinkedData data;
    // Each count is checked before the resize, so damaged data can't ask for more than 4096
    // entries.
    if (!in.U32(count) || count > kMaxLinkedInputs)
        return false;
    data.inputs.resize(count);
    for (LinkedInput& input : data.inputs)
    {
        uint8_t constant = 0;
        if (!in.U32(input.id) || !in.U32(input.type) || !in.Name(input.name) || !in.F32(input.values[0]) ||
            !in.F32(input.values[1]) || !in.F32(input.values[2]) || !in.F32(input.values[3]) || !in.U8(constant))
            return false;
        input.constant = constant != 0;
    }
    if (!in.U32(count) || count > kMaxLinkedSources)
        return false;
    data.sources.resize(count);
    // The kind and both size exponents are held to their ranges here, so code that works from the
    // result can rely on them.
    for (LinkedSource& s : data.sources)
        if (!in.U32(s.id) || !in.U8(s.kind) || s.kind > kOutputImage || !in.U8(s.widthLog2) ||
            s.widthLog2 > kMaxSizeLog2 || !in.U8(s.heightLog2) || s.heightLog2 > kMaxSizeLog2 ||
            !in.U32(s.workingKiB) || !in.U32(s.inputA) || !in.U32(s.inputB) || !in.U32(s.inputTiles) ||
            !in.U32(s.inputSize))
            return false;
    if (!in.U32(count) || count > kMaxLinkedOutputs)
        return false;
    data.outputs.resize(count);
    for (LinkedOutput& o : data.outputs)
    {
        uint8_t levels = 0;
        if (!in.U32(o.id) || !in.U32(o.format) || !in.U32(o.mipmaps))
            return false;
        for (SubstanceLinkerChannel_& c : o.channels)
            if (!in.U32(c.sourceOutput) || !in.I32(c.sourceChannel) || !in.F32(c.levelLow) || !in.F32(c.levelHigh))
                return false;
        // The same two formats that substanceLinkerHandleCreateOutput accepts. A format added
        // there has to be added here, or its linked data won't read back.
        if (!in.U8(levels) || (o.format != kSubstanceFormatRGBA8 && o.format != kSubstanceFormatPVRTC4))
            return false;
        o.levelsApply = levels != 0;
    }
    // Bytes left over mean that the data isn't in this form, even if all fields read well.
    if (!in.AtEnd())
        return false;
    out = std::move(data);
    return true;
}
}  // namespace substancekit

extern "C" {
int substanceLinkerContextInit(SubstanceLinkerContext_** context, unsigned, unsigned)
{
    if (context == nullptr)
        return kSubstanceInvalidArgument;
    *context = new SubstanceLinkerContext_;
    return kSubstanceOk;
}

int substanceLinkerContextSetCallback(SubstanceLinkerContext_* context, int kind, void (*function)(void))
{
    if (context == nullptr || kind != kSubstanceLinkerCallbackUIDCollision)
        return kSubstanceInvalidArgument;
    // Cast back to the type it is called with, so the function passed in must have had that
    // signature. Null turns reporting off, since Claim tests for it; identifiers are still
    // replaced.
    context->collision = reinterpret_cast<void (*)(SubstanceLinkerHandle_*, unsigned, uint32_t, uint32_t)>(function);
    return kSubstanceOk;
}

int substanceLinkerContextRelease(SubstanceLinkerContext_* context)
{
    delete context;
    return kSubstanceOk;
}

int substanceLinkerHandleInit(SubstanceLinkerHandle_** handle, SubstanceLinkerContext_* context)
{
    if (handle == nullptr || context == nullptr)
        return kSubstanceInvalidArgument;
    *handle = new SubstanceLinkerHandle_;
    (*handle)->context = context;
    return kSubstanceOk;
}

int substanceLinkerHandleRelease(SubstanceLinkerHandle_* handle)
{
    // Also frees the bytes that Link returned, so those pointers end here.
    delete handle;
    return kSubstanceOk;
}

int substanceLinkerHandlePushAssemblyMemory(SubstanceLinkerHandle_* handle, const void* package, size_t size)
{
    if (handle == nullptr)
        return kSubstanceInvalidArgument;
    Package parsed;
    if (!ReadPackage(package, size, parsed))
        return kSubstanceInvalidData;
    // Totals are taken over the whole package before the first graph goes in, so a push that
    // doesn't fit changes nothing and reports no collisions. With 4094 inputs present, a package
    // of 3 makes 4097 and is refused. The limits are those of ReadLinkedData, so what is linked
    // isn't too long to read back.
    size_t inputs = 0, outputs = 0;
    for (const Graph& graph : parsed.graphs)
    {
        inputs += graph.inputs.size();
        outputs += graph.outputs.size();
    }
    if (handle->pushed.inputs.size() + inputs > kMaxLinkedInputs ||
        handle->pushed.sources.size() + outputs > kMaxLinkedSources)
        return kSubstanceOutOfRange;
    for (const Graph& graph : parsed.graphs)
        PushGraph(*handle, graph);
    return kSubstanceOk;
}

int substanceLinkerHandleCreateOutput(SubstanceLinkerHandle_* handle, uint32_t* output, unsigned format,
                                      unsigned mipmaps, unsigned, const SubstanceLinkerChannel_ channels[4],
                                      int levelsApply)
{
    if (handle == nullptr || output == nullptr || channels == nullptr ||
        (format != kSubstanceFormatRGBA8 && format != kSubstanceFormatPVRTC4) ||
        handle->created.size() >= kMaxLinkedOutputs)
        return kSubstanceInvalidArgument;
    // The package must be pushed before outputs are made from it, and channels name sources by
    // their linked identifiers: after a collision, that is the new value from the callback. All
    // four channels need a valid source.
    for (int c = 0; c < 4; ++c)
        if (!HasSource(*handle, channels[c].sourceOutput) || channels[c].sourceChannel < 0 ||
            channels[c].sourceChannel > 3)
            return kSubstanceUnknownIdentifier;
    LinkedOutput made;
    // Drawn only after the checks, so a refused call uses up no identifier. It joins the shared
    // space: if a package pushed later contains the same number, the package's item is renamed and
    // this output keeps its own.
    made.id = FreshIdentifier(*handle);
    made.format = format;
    made.mipmaps = mipmaps;
    std::memcpy(made.channels, channels, sizeof made.channels);
    made.levelsApply = levelsApply != 0;
    handle->created.push_back(made);
    *output = made.id;
    return kSubstanceOk;
}

// Takes the linked identifier. Integers are stored as floats, so 3 becomes 3.0, and all four
// values are replaced whatever the input's type. A second call for the same input overwrites the
// first.
int substanceLinkerConstifyInput(SubstanceLinkerHandle_* handle, uint32_t input, const int32_t values[4])
{
    if (handle == nullptr || values == nullptr)
        return kSubstanceInvalidArgument;
    for (LinkedInput& linked : handle->pushed.inputs)
        if (linked.id == input)
        {
            for (int i = 0; i < 4; ++i)
                linked.values[i] = float(values[i]);
            // The input is marked rather than removed, because sources still refer to it by
            // identifier and need its value.
            linked.constant = true;
            return kSubstanceOk;
        }
    return kSubstanceUnknownIdentifier;
}

int substanceLinkerHandleSelectOutputs(SubstanceLinkerHandle_* handle, unsigned mode, uint32_t output)
{
    if (handle == nullptr)
        return kSubstanceInvalidArgument;
    // Clears the selection; the output argument isn't looked at.
    if (mode == 2)
    {
        handle->selected.clear();
        return kSubstanceOk;
    }
    if (mode != 1)
        return kSubstanceInvalidArgument;
    // A graph output selects every output made from it.
    bool found = false;
    for (const LinkedOutput& made : handle->created)
    {
        // Created outputs and sources never share an identifier, so the argument matches either
        // one created output or the channels of those that read the source.
        bool reads = made.id == output;
        for (const SubstanceLinkerChannel_& channel : made.channels)
            reads = reads || channel.sourceOutput == output;
        if (!reads)
            continue;
        found = true;
        // Selecting again adds no duplicate and keeps the first position, yet still counts as
        // found. Only outputs created so far are reached; one made later from the same source
        // needs another call.
        if (std::find(handle->selected.begin(), handle->selected.end(), made.id) == handle->selected.end())
            handle->selected.push_back(made.id);
    }
    return found ? kSubstanceOk : kSubstanceUnknownIdentifier;
}

int substanceLinkerHandleLink(SubstanceLinkerHandle_* handle, const void** data, size_t* size)
{
    if (handle == nullptr || data == nullptr || size == nullptr)
        return kSubstanceInvalidArgument;
    LinkedData linked;
    // Copies, so the handle can take more packages and be linked again. All inputs and sources go
    // in, whether or not a selected output reads them.
    linked.inputs = handle->pushed.inputs;
    linked.sources = handle->pushed.sources;
    // The outer loop runs over the selection, so linked outputs stand in the order they were
    // selected, not created. With nothing selected the list is empty and linking still succeeds.
    for (uint32_t id : handle->selected)
        for (const LinkedOutput& made : handle->created)
            if (made.id == id)
                linked.outputs.push_back(made);
    // The handle owns these bytes. The pointer handed out holds until the next link or the
    // handle's release, so a caller that needs them longer must copy them.
    handle->linked = WriteLinkedData(linked);
    *data = handle->linked.data();
    *size = handle->linked.size();
    return kSubstanceOk;
}
}
