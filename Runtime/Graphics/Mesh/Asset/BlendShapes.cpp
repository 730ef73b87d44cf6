/*
 * Stores, checks and applies blend shapes. A channel's weight picks one frame or two neighbouring
 * frames, and each frame adds its sparse deltas to a copy of the source vertices. ApplyBlendShapes
 * validates the data before touching any delta, so the inner steps can index shapes and full
 * weights directly. The transfer functions define the stored field order, and the lookups find
 * channels by index, name or hash.
 */
#include "Runtime/Graphics/Mesh/Asset/BlendShapes.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/ProxyTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"

template <class TransferFunction>
void BlendShapeVertex::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(vertex, "vertex");
    transfer.Transfer(normal, "normal");
    transfer.Transfer(tangent, "tangent");
    transfer.Transfer(index, "index");
}

template <class TransferFunction>
void BlendShape::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(firstVertex, "firstVertex");
    transfer.Transfer(vertexCount, "vertexCount");
    transfer.Transfer(hasNormals, "hasNormals");
    transfer.Transfer(hasTangents, "hasTangents");
    // The two flags take a byte each, so the next element needs padding to start aligned.
    transfer.Align();
}

template <class TransferFunction>
void BlendShapeChannel::Transfer(TransferFunction& transfer)
{
    // The name travels as a std::string and is copied back only when reading; writing leaves the
    // channel unchanged.
    std::string text = name.c_str();
    transfer.Transfer(text, "name");
    if constexpr (TransferFunction::kIsReading)
        name.assign(text.c_str(), kMemString);
    transfer.Transfer(nameHash, "nameHash");
    transfer.Transfer(frameIndex, "frameIndex");
    transfer.Transfer(frameCount, "frameCount");
}

template <class TransferFunction>
void BlendShapeData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(vertices, "vertices");
    transfer.Transfer(shapes, "shapes");
    transfer.Transfer(channels, "channels");
    transfer.Transfer(fullWeights, "fullWeights");
}

// The template bodies live in this source file, so each transfer type used elsewhere must be
// instantiated here. Naming BlendShapeData is enough, as its Transfer pulls in those of its
// elements.
#define LUDRA_INSTANTIATE_BLEND_SHAPE_TRANSFER(T)                        \
    template void T::Transfer(StreamedBinaryWrite<false>&);              \
    template void T::Transfer(StreamedBinaryRead<false>&);               \
    template void T::Transfer(StreamedBinaryRead<true>&);                \
    template void T::Transfer(SafeBinaryRead&);                          \
    template void T::Transfer(ProxyTransfer&);                           \
    template void T::Transfer(RemapPPtrTransfer&);
LUDRA_INSTANTIATE_BLEND_SHAPE_TRANSFER(BlendShapeData)
#undef LUDRA_INSTANTIATE_BLEND_SHAPE_TRANSFER

const char* BlendShapeData::Validate(uint32_t vertexCount) const
{
    for (const BlendShapeVertex& v : vertices)
        if (v.index >= vertexCount)
            return "a blend-shape vertex index is not below the vertex count";
    // Added in 64 bits: a first vertex of 0xFFFFFFFF with a count of 2 would wrap to 1 in 32 bits
    // and pass.
    for (const BlendShape& s : shapes)
        if (uint64_t(s.firstVertex) + s.vertexCount > vertices.size())
            return "a blend shape's vertices lie outside the blend-shape vertices";
    // With equal sizes, the channel check below also bounds every index into the full weights.
    if (fullWeights.size() != shapes.size())
        return "the blend-shape full weights do not match the shapes";
    for (const BlendShapeChannel& c : channels)
        if (c.frameIndex < 0 || c.frameCount < 1 || int64_t(c.frameIndex) + c.frameCount > int64_t(shapes.size()))
            return "a blend-shape channel's frames lie outside the shapes";
    return nullptr;
}

// An index out of range gives an empty string, not null. Otherwise the pointer belongs to the
// channel's name and must not outlive it.
const char* GetChannelName(const BlendShapeData& data, int32_t index)
{
    if (index < 0 || size_t(index) >= data.channels.size())
        return "";
    return data.channels[size_t(index)].name.c_str();
}

// Compares exactly, in channel order, so the first of several equal names wins; -1 means none.
int32_t GetChannelIndex(const BlendShapeData& data, const char* name)
{
    for (size_t i = 0; i < data.channels.size(); ++i)
        if (std::strcmp(data.channels[i].name.c_str(), name) == 0)
            return int32_t(i);
    return -1;
}

int32_t GetChannelIndex(const BlendShapeData& data, uint32_t nameHash)
{
    for (size_t i = 0; i < data.channels.size(); ++i)
        if (data.channels[i].nameHash == nameHash)
            return int32_t(i);
    return -1;
}

void ClearBlendShapes(BlendShapeData& data)
{
    // Clearing alone may keep the capacity; shrinking, or swapping with an empty vector, is meant
    // to give the memory back too.
    data.vertices.clear();
    data.vertices.shrink_to_fit();
    data.shapes.clear();
    data.shapes.shrink_to_fit();
    std::vector<BlendShapeChannel>().swap(data.channels);
    data.fullWeights.clear();
    data.fullWeights.shrink_to_fit();
}

namespace
{
constexpr float kBlendShapeEpsilon = 0.0001f;

// Copies through a local array because a byte address in a vertex need not be aligned for floats.
// The 12 bytes are three floats.
void AddScaled(uint8_t* at, const Vector3f& delta, float weight)
{
    float v[3];
    std::memcpy(v, at, 12);
    v[0] += weight * delta.x;
    v[1] += weight * delta.y;
    v[2] += weight * delta.z;
    std::memcpy(at, v, 12);
}

void ApplyBlendShape(const BlendShapeApplyInfo& info, const BlendShape& shape, float weight, uint8_t* destination)
{
    if (weight <= kBlendShapeEpsilon)
        return;
    // Caps the weight at a full frame; ApplyBlendShapes relies on this when a channel weight
    // exceeds its last frame.
    weight = std::min(weight, 1.0f);
    const bool normals = info.skinNormals && shape.hasNormals;
    // Tangents are deformed only along with normals, whatever the tangent flags say.
    const bool tangents = normals && info.skinTangents && shape.hasTangents;
    const BlendShapeVertex* deltas = info.data->vertices.data() + shape.firstVertex;
    for (uint32_t i = 0; i < shape.vertexCount; ++i)
    {
        const BlendShapeVertex& d = deltas[i];
        if (d.index >= info.vertexCount)
            continue;  // a loaded mesh never holds one; code-built data is not trusted either
        uint8_t* vertex = destination + size_t(d.index) * info.stride;
        // The position is taken to be at the start of each vertex; normal and tangent have their
        // own offsets.
        AddScaled(vertex, d.vertex, weight);
        if (normals)
            AddScaled(vertex + info.normalOffset, d.normal, weight);
        if (tangents)
            AddScaled(vertex + info.tangentOffset, d.tangent, weight);
    }
}
}  // namespace

void ApplyBlendShapes(const BlendShapeApplyInfo& info, uint8_t* destination)
{
    if (info.vertexCount == 0 || info.vertices == nullptr)
        return;
    // Copied before validation, so data that fails the check still leaves an undeformed mesh in
    // the destination. The buffers must not overlap.
    std::memcpy(destination, info.vertices, size_t(info.vertexCount) * info.stride);
    const BlendShapeData& data = *info.data;
    if (data.Validate(info.vertexCount) != nullptr)
        return;
    const uint32_t count = std::min<uint32_t>(info.weightCount, uint32_t(data.channels.size()));
    for (uint32_t i = 0; i < count; ++i)
    {
        const float w = info.weights[i];
        if (w <= kBlendShapeEpsilon)
            continue;
        const BlendShapeChannel& channel = data.channels[i];
        const int32_t f = channel.frameIndex;
        const int32_t n = channel.frameCount;
        const float* W = data.fullWeights.data();
        // Below the first frame the shape grows from nothing: a full weight of 50 and w 25 apply
        // half of it. A single frame has no neighbour to blend with, so it takes this path at any
        // weight.
        if (w < W[f] || n == 1)
        {
            ApplyBlendShape(info, data.shapes[size_t(f)], w / W[f], destination);
            continue;
        }
        int32_t lower = f;
        while (lower + 1 < f + n && W[lower + 1] < w)
            ++lower;
        // Past the last frame the search ends on it, so it steps back to keep a valid pair.
        if (lower == f + n - 1)
            lower = f + n - 2;
        const int32_t upper = lower + 1;
        // With full weights 50 and 100, w 75 gives t 0.5 and half of each frame. At w 120, t is
        // 1.4: the lower frame's -0.4 is skipped as too small and the upper is capped at 1, so the
        // last frame holds.
        const float t = (w - W[lower]) / (W[upper] - W[lower]);
        ApplyBlendShape(info, data.shapes[size_t(lower)], 1.0f - t, destination);
        ApplyBlendShape(info, data.shapes[size_t(upper)], t, destination);
    }
}
