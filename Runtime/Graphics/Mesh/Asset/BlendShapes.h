// Blend shapes (morph targets): sparse per-vertex deltas grouped into frames,
// named channels of rising frames, and the weighted sum that deforms a copy
// of a mesh's vertices before skinning.
//
// Invariants (checked when a mesh loads): every delta's index is below the
// mesh's vertex count; every shape's deltas lie within `vertices`; every
// channel's frames lie within `shapes` and `fullWeights`, which has one entry
// per shape.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Containers/ConstantString.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Vector3.h"

struct BlendShapeVertex
{
    Vector3f vertex = Vector3f(0, 0, 0);
    Vector3f normal = Vector3f(0, 0, 0);
    Vector3f tangent = Vector3f(0, 0, 0);
    uint32_t index = 0;

    static const char* GetTypeString() { return "BlendShapeVertex"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct BlendShape
{
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    bool hasNormals = false;
    bool hasTangents = false;

    static const char* GetTypeString() { return "MeshBlendShape"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct BlendShapeChannel
{
    ConstantString name;
    uint32_t nameHash = 0;
    int32_t frameIndex = 0;
    int32_t frameCount = 0;

    static const char* GetTypeString() { return "MeshBlendShapeChannel"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct BlendShapeData
{
    dynamic_array<BlendShapeVertex> vertices{kMemVertexData};
    dynamic_array<BlendShape> shapes{kMemVertexData};
    std::vector<BlendShapeChannel> channels;
    dynamic_array<float> fullWeights{kMemVertexData};

    static const char* GetTypeString() { return "BlendShapeData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // Null when every index and range lies inside; else the failed check.
    const char* Validate(uint32_t vertexCount) const;
};

// The vertices and weights ApplyBlendShapes reads.
struct BlendShapeApplyInfo
{
    const uint8_t* vertices = nullptr;  // source, vertexCount x stride bytes
    uint32_t stride = 0;
    uint32_t normalOffset = 0;
    uint32_t tangentOffset = 0;
    bool skinNormals = false;
    bool skinTangents = false;
    uint32_t vertexCount = 0;
    const float* weights = nullptr;  // one per channel, at most the channel count
    uint32_t weightCount = 0;
    const BlendShapeData* data = nullptr;
};

const char* GetChannelName(const BlendShapeData& data, int32_t index);
int32_t GetChannelIndex(const BlendShapeData& data, const char* name);
int32_t GetChannelIndex(const BlendShapeData& data, uint32_t nameHash);
void ClearBlendShapes(BlendShapeData& data);
// Copies the source vertices into destination and adds each weighted channel.
void ApplyBlendShapes(const BlendShapeApplyInfo& info, uint8_t* destination);
