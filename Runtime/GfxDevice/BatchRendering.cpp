/*
 * Draws a list of mesh instances in as few draws as it can. RenderMultipleMeshes walks the list
 * and, from each position, collects the longest run it may merge: instances of one static batch
 * become ranges of a single draw, small meshes are transformed on the CPU into one chunk of the
 * dynamic vertex buffer, and the rest are drawn alone. The GfxDevice methods fill that chunk in a
 * fixed order, BeginDynamicBatching, then meshes, sprites or billboards, then EndDynamicBatching.
 * They share one file-level state, so batches cannot be nested.
 */
#include "Runtime/GfxDevice/BatchRendering.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Mesh/TransformVertices.h"
#include "Runtime/Math/Matrix3x3.h"

namespace
{
// Valid between BeginDynamicBatching and EndDynamicBatching; main thread only.
struct DynamicBatchState
{
    // While this is false, adding to the batch does nothing and ending it draws nothing, so
    // callers need not handle a failed allocation.
    bool chunkAcquired = false;
    int64_t startTicks = 0;
    ChannelAssigns channels;
    ShaderChannelMask channelMask = 0;
    uint32_t stride = 0;
    VertexDeclaration* declaration = nullptr;
    uint32_t maxVertices = 0;
    // Counted in the indices actually stored, which for quads means after they are expanded to
    // triangles.
    uint32_t maxIndices = 0;
    uint32_t vertices = 0;
    uint32_t indices = 0;
    uint32_t objects = 0;
    GfxPrimitiveType topology = kPrimitiveTriangles;
    // Both pointers mark the next free element and must move in step with the vertices and indices
    // counts above.
    uint8_t* vertexWrite = nullptr;
    uint16_t* indexWrite = nullptr;
};
DynamicBatchState s_DynamicBatch;

constexpr ShaderChannelMask Bit(int channel)
{
    return 1u << channel;
}

// The batch's stride comes from its first mesh, while DynamicBatchMesh builds its layout from each
// mesh's own channels. Formats must therefore agree, or the offsets would differ within one batch.
// Only the channels from colour to the fourth texture coordinate are compared.
bool SameChannelFormats(const BatchMeshBuffers& a, const BatchMeshBuffers& b, ShaderChannelMask mask)
{
    for (int c = kShaderChannelColor; c <= kShaderChannelTexCoord3; ++c)
    {
        if ((mask & Bit(c)) == 0)
            continue;
        const ChannelInfo& x = a.vertexData->channels[c];
        const ChannelInfo& y = b.vertexData->channels[c];
        if (x.format != y.format || x.dimension != y.dimension)
            return false;
    }
    return true;
}

// Joining a strip to the one before costs at most three indices: two to bridge the gap and one to
// even out an odd length.
uint32_t StripExtra(GfxPrimitiveType topology)
{
    return topology == kPrimitiveTriangleStrip ? 3 : 0;
}

// The batch's count instances from first.
void RenderStaticBatchDrawRanges(GfxDevice& device, BatchInstanceSource& source, const BatchMeshBuffers& mesh,
                                 const RenderMultipleMeshData& batch, uint32_t first, uint32_t count,
                                 const ChannelAssigns& channels)
{
    // Set once for all ranges, so every instance in the run is drawn with the first one's matrix.
    device.SetWorldMatrixAndType(batch.At(first).xform, 0);
    const bool tessellated = device.IsShaderActive(kShaderHull) || device.IsShaderActive(kShaderDomain);
    std::vector<DrawBuffersRange> ranges;
    ranges.reserve(count);
    uint32_t primitives = 0, vertices = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        DrawBuffersRange range;
        // An instance without a range is left out of both the draw and the statistics.
        if (!source.GetSubMeshDrawRange(batch.At(first + i), mesh, tessellated, range))
            continue;
        primitives += GetPrimitiveCount(range.indexCount, range.topology, false);
        vertices += range.vertexCount;
        ranges.push_back(range);
    }
    if (ranges.empty())
        return;
    device.DrawBuffers(mesh.indexBuffer, mesh.streams, mesh.streamCount, ranges.data(), int(ranges.size()), nullptr,
                       channels);
    device.AddStaticBatchStats(primitives, vertices, uint32_t(ranges.size()));
}
}  // namespace

VertexDeclaration* BatchInstanceSource::GetBatchVertexDeclaration(GfxDevice& device, const VertexChannelsInfo& layout)
{
    return device.GetVertexDeclaration(layout);
}

// Draws the instance at first together with the unbroken run after it that uses the same buffers,
// and returns how many were drawn so that the caller can step over them. The result is 0 only when
// first lies past the end.
uint32_t BatchInstanceSource::DrawInstancesSharing(GfxDevice& device, const BatchMeshBuffers& fetched,
                                                  const RenderMultipleMeshData& batch, uint32_t first,
                                                  const ChannelAssigns& channels)
{
    const uint32_t count = first < batch.count ? batch.count - first : 0;
    uint32_t n = count > 0 ? 1 : 0;
    // Each instance is compared with its neighbour, and the run ends at the first that differs.
    while (n < count && SharesMeshBuffers(batch.At(first + n - 1), fetched, batch.At(first + n)))
        ++n;
    // Without an order table the instances lie next to each other and go out as one run. With one,
    // each has to be looked up through At.
    if (batch.order == nullptr)
        DrawMeshBuffersRun(device, fetched, batch.instances + first, n, channels);
    else
        for (uint32_t k = 0; k < n; ++k)
            DrawMeshBuffersRun(device, fetched, &batch.At(first + k), 1, channels);
    return n;
}

void BatchInstanceSource::SetupObjectMatrix(GfxDevice& device, const Matrix4x4f& matrix, int transformType)
{
    device.SetWorldMatrixAndType(matrix, transformType);
}

bool CanUseDynamicBatching(const BatchMeshBuffers& mesh, ShaderChannelMask channels, uint32_t vertexCount)
{
    if (mesh.vertexData == nullptr || mesh.vertexData->buffer == nullptr || mesh.vertexData->bufferSize == 0)
        return false;
    if (vertexCount > kDynamicBatchingMaxVertices)
        return false;
    // The cost of merging grows with channels times vertices, so a mesh of 100 vertices with three
    // channels counts as 300 against the limit.
    return uint32_t(std::popcount(channels)) * vertexCount <= kDynamicBatchingMaxChannelVertices;
}

// Closes the gaps between the lowest and highest channel used in bits 2 to 6. With bits 2 and 5
// set, 0x24 becomes 0x3C; bits outside that range pass through unchanged.
ShaderChannelMask GetDynamicBatchingChannelMask(ShaderChannelMask shaderChannels)
{
    const ShaderChannelMask middle = shaderChannels & 0x7C;  // COLOR to TEXCOORD3
    // Without this return, counting the zeroes of an empty mask would give a range that is not
    // valid.
    if (middle == 0)
        return shaderChannels;
    const int low = std::countr_zero(middle);
    const int high = 31 - std::countl_zero(middle);
    ShaderChannelMask fill = 0;
    for (int c = low; c <= high; ++c)
        fill |= Bit(c);
    return shaderChannels | fill;
}

// Moves indices from the mesh's own vertex range to its place in the batch. With firstVertex 10
// and baseVertex 100, index 12 becomes 102. The return value includes any joining indices, so the
// caller must advance by it and not by count.
uint32_t TransformIndices(uint16_t* destination, const uint16_t* source, uint32_t count, uint32_t firstVertex,
                          uint32_t baseVertex, bool isStrip)
{
    uint16_t* out = destination;
    const int32_t offset = int32_t(baseVertex) - int32_t(firstVertex);
    if (isStrip && baseVertex != 0 && count > 0)
    {
        // Repeating the previous strip's last index and this strip's first one makes triangles
        // without area, which join the two invisibly. The element before destination must
        // therefore already be written.
        out[0] = out[-1];
        out[1] = uint16_t(source[0] + offset);
        out += 2;
    }
    uint32_t i = 0;
    for (; i + 1 < count; i += 2)
    {
        out[0] = uint16_t(source[i] + offset);
        out[1] = uint16_t(source[i + 1] + offset);
        out += 2;
    }
    if (i < count)
        *out++ = uint16_t(source[i] + offset);
    // An odd strip gets its last index once more, so that the number added is even and the winding
    // of what follows is not flipped. Five indices take 2 + 5 + 1 = 8 places.
    if (isStrip && baseVertex != 0 && (count & 1) != 0)
    {
        out[0] = out[-1];
        ++out;
    }
    return uint32_t(out - destination);
}

// Each turn of the loop consumes at least one instance, starting at i, and takes one of three
// paths: static batch, dynamic batch or drawing alone. The order of the instances is kept, since
// only neighbours are merged.
void RenderMultipleMeshes(GfxDevice& device, const RenderMultipleMeshData& data, const ChannelAssigns& channels,
                          BatchInstanceSource& source)
{
    if (data.instances == nullptr || data.count == 0)
        return;
    // Set up front because the two batching paths set no block themselves; DrawMeshBuffersRun sets
    // one for each instance that has it.
    if (const MaterialPropertyBlock* block = source.GetPropertyBlock(data.At(0)))
        device.SetMaterialProperties(*block);

    const ShaderChannelMask shaderChannels = channels.GetSourceMap();
    // The widened mask is used to fetch and lay out vertices, while shaderChannels stays the set
    // the shader really reads.
    const ShaderChannelMask mask = GetDynamicBatchingChannelMask(shaderChannels);

    // After an instance drawn on its own, firstMesh keeps its buffers (all
    // but what the release took) for the next instance of the same mesh: a
    // row of renderers of one mesh too large to merge fetches it once.
    BatchMeshBuffers firstMesh;
    const BatchInstanceData* lastSingle = nullptr;
    const VertexBufferData* lastVertexData = nullptr;
    void* lastSharedData = nullptr;
    uint32_t i = 0;
    while (i < data.count)
    {
        const BatchInstanceData& first = data.At(i);
        if (lastSingle != nullptr && source.SharesMeshBuffers(*lastSingle, firstMesh, first))
        {
            // These two are put back from the copies made before the release; the other fields are
            // still those of the last fetch.
            firstMesh.vertexData = lastVertexData;
            firstMesh.sharedData = lastSharedData;
        }
        else
        {
            firstMesh = BatchMeshBuffers();
            if (!source.GetMeshBuffers(first, mask, firstMesh))
            {
                // An instance whose buffers cannot be fetched is skipped. The stored buffers were
                // cleared for this attempt, so the next instance must not reuse them.
                lastSingle = nullptr;
                ++i;
                continue;
            }
        }
        lastSingle = nullptr;
        const bool firstStrip = firstMesh.topology == kPrimitiveTriangleStrip;

        if (firstMesh.staticBatchIndex != 0)
        {
            uint32_t end = i + 1;
            uint32_t indexTotal = firstMesh.indexCount + StripExtra(firstMesh.topology);
            // Keeps the fetched buffers until the draw has been issued, including those of the
            // instance that ended the run.
            std::vector<BatchMeshBuffers> held;
            while (end < data.count)
            {
                BatchMeshBuffers next;
                if (!source.GetMeshBuffers(data.At(end), mask, next))
                    break;
                const uint32_t added = next.indexCount + StripExtra(next.topology);
                // One draw has one set of streams, one topology and one channel layout, so all of
                // these must match the first mesh, and the index total must stay within the
                // device's limit.
                const bool fits = next.staticBatchIndex == firstMesh.staticBatchIndex && next.mesh != nullptr &&
                                  next.topology == firstMesh.topology &&
                                  next.streams[0].buffer == firstMesh.streams[0].buffer &&
                                  (next.availableChannels & shaderChannels) ==
                                      (firstMesh.availableChannels & shaderChannels) &&
                                  indexTotal + added <= GfxDevice::GetMaxStaticBatchIndices();
                // Stored before the test so that a mesh that does not fit is released too. As end
                // is not advanced for it, it is fetched again as the start of the next run.
                held.push_back(next);
                if (!fits)
                    break;
                indexTotal += added;
                ++end;
            }
            RenderStaticBatchDrawRanges(device, source, firstMesh, data, i, end - i, channels);
            for (BatchMeshBuffers& m : held)
                source.ReleaseMeshBuffers(m);
            source.ReleaseMeshBuffers(firstMesh);
            i = end;
            continue;
        }

        // What the mesh alone decides; a mirrored instance never merges either.
        const bool meshMayMerge = data.allowDynamicBatching && firstMesh.vertexData != nullptr &&
                                  CanUseDynamicBatching(firstMesh, mask, firstMesh.vertexCount) &&
                                  firstMesh.indexCount <= 31999 && firstMesh.topology != kPrimitiveLineStrip &&
                                  !firstMesh.hasAdditionalStreams && firstMesh.indices != nullptr;
        // Kept apart from meshMayMerge because a mirrored instance says nothing about its
        // neighbours: the instance after it may still start a batch.
        const bool tryDynamic = meshMayMerge && (first.xformType & 4) == 0;
        if (tryDynamic)
        {
            std::vector<BatchMeshBuffers> run;
            run.push_back(firstMesh);
            uint32_t vertexTotal = firstMesh.vertexCount;
            // Space for strip joins is reserved from the start, so a strip of 100 indices counts
            // as 103.
            uint32_t indexTotal = firstMesh.indexCount + (firstStrip ? 3 : 0);
            // A channel that some meshes have and others lack would need different treatment
            // within one batch, so the sets must be equal.
            const ShaderChannelMask firstSubset = firstMesh.availableChannels & mask;
            uint32_t end = i + 1;
            BatchMeshBuffers rejected;
            bool haveRejected = false;
            while (end < data.count)
            {
                const BatchInstanceData& inst = data.At(end);
                if ((inst.xformType & 4) != 0)
                    break;
                BatchMeshBuffers next;
                if (!source.GetMeshBuffers(inst, mask, next))
                    break;
                const uint32_t addedIndices = next.indexCount + StripExtra(next.topology);
                // Every condition concerns the combined buffer. Keeping the vertex total under
                // 65536 lets each index fit in 16 bits, the largest being 65534.
                const bool fits = next.staticBatchIndex == 0 && next.mesh != nullptr && !next.hasAdditionalStreams &&
                                  next.topology == firstMesh.topology && next.vertexData != nullptr &&
                                  next.indices != nullptr && CanUseDynamicBatching(next, mask, next.vertexCount) &&
                                  vertexTotal + next.vertexCount < 65536 && indexTotal + addedIndices <= 32000 &&
                                  SameChannelFormats(firstMesh, next, mask) &&
                                  (next.availableChannels & mask) == firstSubset;
                if (!fits)
                {
                    // Released once the run is closed, and fetched again when the outer loop
                    // reaches it as a possible first mesh.
                    rejected = next;
                    haveRejected = true;
                    break;
                }
                run.push_back(next);
                vertexTotal += next.vertexCount;
                indexTotal += addedIndices;
                ++end;
            }
            if (haveRejected)
                source.ReleaseMeshBuffers(rejected);

            // A run of one gains nothing from being transformed on the CPU and falls through to
            // the ordinary draw.
            if (run.size() >= 2)
            {
                ChannelInfo layout[kShaderChannelCount];
                // The first mesh can speak for the whole run here, because the loop above admitted
                // only meshes with matching formats.
                const uint32_t stride =
                    BuildSingleStreamChannelInfo(mask, firstMesh.vertexData->channels, 0, nullptr, layout);
                VertexChannelsInfo info;
                std::memcpy(info.channels, layout, sizeof(layout));
                VertexDeclaration* declaration = source.GetBatchVertexDeclaration(device, info);
                // The totals are upper bounds for the chunk. DynamicBatchMesh refuses anything
                // beyond them, so they must cover every mesh in the run.
                device.BeginDynamicBatching(channels, mask, stride, declaration, vertexTotal, indexTotal,
                                            firstMesh.topology);
                for (size_t k = 0; k < run.size(); ++k)
                {
                    const BatchInstanceData& inst = data.At(uint32_t(i + k));
                    // The costlier normal matrix is used only if the shader reads normals and the
                    // instance's transform type has bit 2 set.
                    const uint32_t flags = ((shaderChannels & Bit(kShaderChannelNormal)) != 0 && (inst.xformType & 2) != 0)
                                               ? kGfxTransformVerticesInverseTranspose
                                               : kGfxTransformVerticesNone;
                    device.DynamicBatchMesh(inst.xform, *run[k].vertexData, run[k].firstVertex, run[k].vertexCount,
                                            run[k].indices, run[k].indexCount, flags);
                    // The vertices and indices have been copied into the chunk by now, so the
                    // source buffers are no longer needed.
                    source.ReleaseMeshBuffers(run[k]);
                }
                device.EndDynamicBatching(0);
                i = end;
                continue;
            }
            for (size_t k = 1; k < run.size(); ++k)
                source.ReleaseMeshBuffers(run[k]);
        }

        // On its own, with the instances after it that share its buffers: a
        // mesh that may not merge is drawn on its own for each of them too.
        uint32_t end = i + 1;
        // A mesh that could merge is drawn for this one instance only, leaving the next free to
        // begin a batch.
        if (meshMayMerge)
            source.DrawMeshBuffersRun(device, firstMesh, &first, 1, channels);
        else
            end = i + source.DrawInstancesSharing(device, firstMesh, data, i, channels);
        // Remembers the last instance drawn, so that the next turn compares direct neighbours.
        lastSingle = &data.At(end - 1);
        // Must be saved before ReleaseMeshBuffers, which takes these fields away.
        lastVertexData = firstMesh.vertexData;
        lastSharedData = firstMesh.sharedData;
        source.ReleaseMeshBuffers(firstMesh);
        i = end;
    }
}

void BatchInstanceSource::DrawMeshBuffersRun(GfxDevice& device, const BatchMeshBuffers& mesh,
                                             const BatchInstanceData* instances, uint32_t count,
                                             const ChannelAssigns& channels)
{
    for (uint32_t k = 0; k < count; ++k)
    {
        const BatchInstanceData& instance = instances[k];
        if (const MaterialPropertyBlock* block = GetPropertyBlock(instance))
            device.SetMaterialProperties(*block);
        // Properties and matrix have to be in place before the draw that uses them.
        SetupObjectMatrix(device, instance.xform, instance.xformType);
        DrawMeshBuffersRaw(device, mesh, instance, channels);
    }
}

void GfxDevice::BeginDynamicBatching(const ChannelAssigns& channels, ShaderChannelMask channelMask, uint32_t stride,
                                     VertexDeclaration* declaration, uint32_t maxVertices, uint32_t maxIndices,
                                     GfxPrimitiveType topology)
{
    DynamicBatchState& batch = s_DynamicBatch;
    // Starts from a clean state, so nothing of an earlier batch carries over, whatever way it
    // ended.
    batch = DynamicBatchState();
    batch.startTicks = GfxDeviceStats::GetTicks();
    batch.channels = channels;
    batch.channelMask = channelMask;
    batch.stride = stride;
    batch.declaration = declaration;
    batch.maxVertices = maxVertices;
    // Four quad indices become six triangle indices: room for 8 turns into room for 12.
    batch.maxIndices = topology == kPrimitiveQuads ? maxIndices / 4 * 6 : maxIndices;
    batch.topology = topology;
    void* vertices = nullptr;
    void* indices = nullptr;
    const GfxPrimitiveType chunkTopology = topology == kPrimitiveQuads ? kPrimitiveTriangles : topology;
    batch.chunkAcquired =
        GetDynamicVBO().GetChunk(stride, maxVertices, batch.maxIndices, chunkTopology, &vertices, &indices);
    // Vertex space without index space is of no use, so the chunk is handed back empty and the
    // batch is marked as not acquired.
    if (batch.chunkAcquired && batch.maxIndices != 0 && indices == nullptr)
    {
        GetDynamicVBO().ReleaseChunk(0, 0);
        batch.chunkAcquired = false;
    }
    batch.vertexWrite = static_cast<uint8_t*>(vertices);
    batch.indexWrite = static_cast<uint16_t*>(indices);
}

// Appends one mesh, transformed by its matrix. All checks come before the first write, so a
// refused mesh leaves the batch as it was.
void GfxDevice::DynamicBatchMesh(const Matrix4x4f& matrix, const VertexBufferData& vertices, uint32_t firstVertex,
                                 uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
                                 uint32_t transformFlags)
{
    DynamicBatchState& batch = s_DynamicBatch;
    if (!batch.chunkAcquired || indices == nullptr)
        return;
    const bool strip = batch.topology == kPrimitiveTriangleStrip;
    // Declared outside the branch because indices points into it until the end of the call.
    std::vector<uint16_t> quadIndices;
    if (batch.topology == kPrimitiveQuads)
    {
        quadIndices.reserve(indexCount / 4 * 6);
        for (uint32_t q = 0; q + 3 < indexCount; q += 4)
        {
            // The quad 0, 1, 2, 3 becomes the triangles 0, 1, 2 and 0, 2, 3. Fewer than four
            // indices left at the end are ignored.
            const uint16_t a = indices[q], b = indices[q + 1], c = indices[q + 2], d = indices[q + 3];
            quadIndices.insert(quadIndices.end(), {a, b, c, a, c, d});
        }
        indices = quadIndices.data();
        indexCount = uint32_t(quadIndices.size());
    }
    // Refuse what the chunk was not reserved for rather than write past it.
    const uint32_t worstIndices = indexCount + (strip ? 3 : 0);
    if (batch.vertices + vertexCount > batch.maxVertices || batch.indices + worstIndices > batch.maxIndices)
        return;
    // Added in 64 bits, so a large firstVertex cannot wrap round and pass the test.
    if (uint64_t(firstVertex) + vertexCount > vertices.vertexCount)
        return;
    // An index outside the mesh's range would, once moved, point at another mesh's vertices or
    // beyond the batch.
    for (uint32_t k = 0; k < indexCount; ++k)
        if (indices[k] < firstVertex || indices[k] >= firstVertex + vertexCount)
            return;

    // Uses the vertex count before this mesh is added, which is the position its first vertex will
    // get. The first strip in a batch has nothing to join to.
    const uint32_t written = TransformIndices(batch.indexWrite, indices, indexCount, firstVertex, batch.vertices,
                                              strip && batch.vertices != 0);

    ChannelInfo layout[kShaderChannelCount];
    BuildSingleStreamChannelInfo(batch.channelMask, vertices.channels, 0, nullptr, layout);
    Matrix4x4f normalMatrix = matrix;
    if ((transformFlags & kGfxTransformVerticesInverseTranspose) != 0)
    {
        // Under uneven scaling, normals turned by the plain matrix would no longer stand upright
        // on the surface; the inverse transpose keeps them so.
        Matrix3x3f m3(matrix);
        m3.InvertTranspose();
        normalMatrix = Matrix4x4f(m3);
    }
    StridedTransformTarget target;
    target.destination = batch.vertexWrite;
    target.channels = layout;
    target.stride = batch.stride;
    const uint32_t done =
        TransformVerticesStrided(target, matrix, normalMatrix, vertices, firstVertex, vertexCount, batch.channelMask);

    // Pointers and counts advance together by what was really written, including the strip joins.
    batch.indexWrite += written;
    batch.indices += written;
    batch.vertexWrite += size_t(done) * batch.stride;
    batch.vertices += done;
    batch.objects++;
}

// Appends a sprite whose indices count from 0 within its own vertices. They are copied without
// quad expansion or strip joining, so they must already suit the batch's topology.
void GfxDevice::DynamicBatchSprite(const Matrix4x4f& matrix, const SpriteVertex* vertices, uint32_t vertexCount,
                                   const uint16_t* indices, uint32_t indexCount, const ColorRGBA32& color)
{
    DynamicBatchState& batch = s_DynamicBatch;
    if (!batch.chunkAcquired || vertices == nullptr || indices == nullptr)
        return;
    if (batch.vertices + vertexCount > batch.maxVertices || batch.indices + indexCount > batch.maxIndices)
        return;
    for (uint32_t k = 0; k < indexCount; ++k)
        if (indices[k] >= vertexCount)
            return;
    // Describes the formats a sprite can supply. The layout built from them gives offsets only for
    // the channels in the batch's mask.
    ChannelInfo source[kShaderChannelCount];
    source[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    source[kShaderChannelNormal] = {0, 0, kChannelFormatFloat, 3};
    source[kShaderChannelColor] = {0, 0, kChannelFormatColor, 4};
    source[kShaderChannelTexCoord0] = {0, 0, kChannelFormatFloat, 2};
    source[kShaderChannelTangent] = {0, 0, kChannelFormatFloat, 4};
    ChannelInfo layout[kShaderChannelCount];
    BuildSingleStreamChannelInfo(batch.channelMask, source, 0, nullptr, layout);
    const bool hasNormal = (batch.channelMask & Bit(kShaderChannelNormal)) != 0;
    const bool hasTangent = (batch.channelMask & Bit(kShaderChannelTangent)) != 0;
    const bool hasColor = (batch.channelMask & Bit(kShaderChannelColor)) != 0;
    const bool hasUV = (batch.channelMask & Bit(kShaderChannelTexCoord0)) != 0;
    const uint32_t packed = color.GetUInt32();
    // The vertices leave in world space, so the sprite's basis (-z normal,
    // x tangent with w = -1) is turned by the matrix, as the sprite kernels do.
    const float* m = matrix.GetPtr();
    // With an identity matrix the normal is (0, 0, -1) and the tangent (1, 0, 0, -1). Both are the
    // same for every vertex, so they are worked out once before the loop.
    const float normal[3] = {-m[8], -m[9], -m[10]};
    const float tangent[4] = {m[0], m[1], m[2], -1.0f};
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        uint8_t* out = batch.vertexWrite + size_t(v) * batch.stride;
        const Vector3f p = matrix.MultiplyPoint3(Vector3f(vertices[v].position[0], vertices[v].position[1],
                                                          vertices[v].position[2]));
        std::memcpy(out + layout[kShaderChannelVertex].offset, &p, 12);
        // Channels outside the mask have no place in the vertex, so writing them would overwrite
        // others.
        if (hasNormal)
            std::memcpy(out + layout[kShaderChannelNormal].offset, normal, 12);
        if (hasColor)
            std::memcpy(out + layout[kShaderChannelColor].offset, &packed, 4);
        if (hasUV)
            std::memcpy(out + layout[kShaderChannelTexCoord0].offset, vertices[v].uv, 8);
        if (hasTangent)
            std::memcpy(out + layout[kShaderChannelTangent].offset, tangent, 16);
    }
    // After 8 earlier vertices, the sprite's index 0 becomes 8. The vertex count must not be
    // advanced until this is done.
    for (uint32_t k = 0; k < indexCount; ++k)
        batch.indexWrite[k] = uint16_t(indices[k] + batch.vertices);
    batch.indexWrite += indexCount;
    batch.indices += indexCount;
    batch.vertexWrite += size_t(vertexCount) * batch.stride;
    batch.vertices += vertexCount;
    batch.objects++;
}

// Lets a callback write vertices and indices straight into the chunk. It is told the first vertex
// number to use and the room that remains, and reports how much it wrote.
void GfxDevice::DynamicBatchBillboards(const BillboardBatch& billboards)
{
    DynamicBatchState& batch = s_DynamicBatch;
    if (!batch.chunkAcquired || billboards.write == nullptr)
        return;
    uint32_t indicesWritten = 0;
    const uint32_t vertices = billboards.write(billboards.data, batch.vertexWrite, batch.indexWrite, batch.vertices,
                                               batch.maxVertices - batch.vertices, batch.maxIndices - batch.indices,
                                               &indicesWritten);
    // The reported counts are held to the remaining room, so the totals never exceed what was
    // reserved.
    const uint32_t v = std::min(vertices, batch.maxVertices - batch.vertices);
    const uint32_t n = std::min(indicesWritten, batch.maxIndices - batch.indices);
    batch.vertexWrite += size_t(v) * batch.stride;
    batch.vertices += v;
    batch.indexWrite += n;
    batch.indices += n;
    batch.objects++;
}

// Closes the chunk with the counts really used, draws it and records the statistics. Without a
// chunk, only the state is reset.
void GfxDevice::EndDynamicBatching(int transformType)
{
    DynamicBatchState& batch = s_DynamicBatch;
    if (batch.chunkAcquired)
    {
        DynamicVBO& vbo = GetDynamicVBO();
        // The chunk has to be released before DrawChunk, which then draws the part that was
        // filled.
        vbo.ReleaseChunk(batch.vertices, batch.indices);
        // The vertices were already moved by their own matrices, so another world transform would
        // apply twice.
        SetWorldMatrixAndType(Matrix4x4f::identity, transformType);
        vbo.DrawChunk(batch.channels, batch.declaration);
        // Quads were stored as triangles, so counting them as quads would give the wrong number of
        // primitives.
        const GfxPrimitiveType counted = batch.topology == kPrimitiveQuads ? kPrimitiveTriangles : batch.topology;
        m_Stats.AddDynamicBatch(GetPrimitiveCount(batch.indices, counted, false), batch.vertices, batch.objects,
                                GfxDeviceStats::GetTicks() - batch.startTicks);
    }
    // Drops the write pointers into the released chunk, so a late add is ignored.
    batch = DynamicBatchState();
}

void GfxDevice::AddBatchingStats(uint32_t primitives, uint32_t vertices, uint32_t objects)
{
    m_Stats.AddDynamicBatching(primitives, vertices, objects);
}

// For static batches the object count is the number of ranges drawn, which leaves out instances
// that had none.
void GfxDevice::AddStaticBatchStats(uint32_t primitives, uint32_t vertices, uint32_t objects)
{
    m_Stats.AddStaticBatch(primitives, vertices, objects);
}
