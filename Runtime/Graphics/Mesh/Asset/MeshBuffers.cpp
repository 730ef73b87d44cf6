// The device copy of a mesh: format conversion the device needs, uploads of
// what is dirty (with triangle-list copies of strip and quads sub-meshes after
// the mesh's own indices), the buffers of a draw and one sub-mesh's range.
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Mesh/Stripify.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Byte vertices are read by OpenGL ES 2 devices only.
bool DeviceHasByteVertices()
{
    // Without a device the answer is false, so UpdateVertexFormat then widens byte channels to
    // float.
    return IsGfxDevice() && GetGfxDevice().GetRenderer() == kGfxRendererOpenGLES20;
}

// Appends the triangle-list copies and records where each lies.
void ConvertSubMeshesToTriangles(std::vector<SubMesh>& subMeshes, std::vector<uint16_t>& indices)
{
    // Each copy goes at the end of indices, so every firstByte keeps pointing at the sub-mesh's
    // own data. An append can reallocate the vector, so places in it are kept as positions, never
    // as iterators or pointers.
    for (SubMesh& s : subMeshes)
    {
        // Counts indices, not bytes, with the low bit dropped first: firstByte 12 and 13 both give
        // 6.
        const size_t first = (s.firstByte & ~1u) / 2;
        if (first + s.indexCount > indices.size())
            continue;  // the stored ranges were checked on load; never read past them
        if (s.topology == kPrimitiveTriangleStrip && s.indexCount >= 3)
        {
            const size_t start = indices.size();
            // The strip is copied out because Destripify appends to indices, which may move the
            // storage it would be reading from.
            std::vector<uint16_t> strip(indices.begin() + long(first), indices.begin() + long(first + s.indexCount));
            Destripify(strip.data(), int32_t(strip.size()), indices);
            s.convertedFirstByte = uint32_t(2 * start);
            s.convertedIndexCount = uint32_t(indices.size() - start);
        }
        else if (s.topology == kPrimitiveQuads && s.indexCount >= 4)
        {
            const size_t start = indices.size();
            // One to three indices left over after the last whole quad are ignored: 10 indices
            // give two quads, so 12 triangle indices.
            for (size_t q = first; q + 3 < first + s.indexCount; q += 4)
            {
                // The four values are read before the insert can move the storage. A quad 0 1 2 3
                // becomes the triangles 0 1 2 and 0 2 3, which keeps its winding.
                const uint16_t a = indices[q], b = indices[q + 1], c = indices[q + 2], d = indices[q + 3];
                indices.insert(indices.end(), {a, b, c, a, c, d});
            }
            s.convertedFirstByte = uint32_t(2 * start);
            s.convertedIndexCount = uint32_t(indices.size() - start);
        }
    }
}
}  // namespace

void Mesh::UploadedData::UnloadVertexStream(int stream)
{
    // Resetting the whole entry also clears the pointer when the device is gone and nothing can be
    // deleted. A null buffer is what ends the stream walk in GetMeshBuffers.
    if (streams[stream].buffer != nullptr && IsGfxDevice())
        GetGfxDevice().DeleteVertexBuffer(streams[stream].buffer);
    streams[stream] = VertexStreamSource();
}

void Mesh::UploadedData::UnloadIndexBuffer()
{
    if (indexBuffer != nullptr && IsGfxDevice())
        GetGfxDevice().DeleteIndexBuffer(indexBuffer);
    indexBuffer = nullptr;
}

void Mesh::UploadedData::Unload()
{
    UnloadIndexBuffer();
    for (int s = 0; s < kMaxVertexStreams; ++s)
        UnloadVertexStream(s);
    // The format was handed out by the format manager, so it is only forgotten here, not deleted.
    // GetMeshBuffers returns false until CreateMesh sets it again.
    vertexFormat = nullptr;
}

void Mesh::UploadMeshData(bool markNoLongerReadable)
{
    if (markNoLongerReadable)
        m_IsReadable = false;
    // The format step comes before the upload because it may rebuild the vertices in another
    // layout, and CreateMesh sends whatever layout it finds.
    ClearSkinCache();
    UpdateVertexFormat();
    CreateMesh();
    // A skinned mesh keeps its CPU geometry even when it is marked unreadable.
    if (m_IsReadable || !m_SharedData->m_SkinningData.m_Skin.empty())
        return;
    // Without a device nothing was uploaded: freeing the CPU copy would lose
    // the geometry for good.
    if (m_VerticesDirty || m_IndicesDirty)
        return;
    // Makes the block private first, so that another holder of the shared data does not lose its
    // vertices or indices to the freeing below.
    UnshareMeshData();
    if (!m_KeepVertices)
        GetWritableVertexData().Deallocate();
    if (!m_KeepIndices)
    {
        m_SharedData->m_IndexBuffer.clear();
        m_SharedData->m_IndexBuffer.shrink_to_fit();
    }
}

void Mesh::UpdateVertexFormat()
{
    // The layout is a local copy. Changes to it reach the mesh only through ResizeVertices, which
    // is told in recreate which channels got a new format or size.
    VertexChannelsLayout layout = GetVertexData().GetChannelsLayout();
    ShaderChannelMask recreate = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if (!GetVertexData().HasChannel(c))
            continue;
        ChannelFormatDimension& f = layout.channels[c];
        if ((f.format == kChannelFormatFloat16 && !gGraphicsCaps.hasHalfFloatVertices) ||
            (f.format == kChannelFormatByte && !DeviceHasByteVertices()))
        {
            f.format = kChannelFormatFloat;
            recreate |= 1u << c;
        }
        // Runs after the format test so that it also sees normals just widened: a four-component
        // half normal on a device without half floats first becomes float with 4 components, then
        // float with 3.
        if (c == kShaderChannelNormal && f.format == kChannelFormatFloat && f.dimension != 3)
        {
            f.dimension = 3;
            recreate |= 1u << c;
        }
    }
    // Once the CPU vertices have been dropped there is nothing to convert, although the channels
    // may still be listed.
    if (recreate != 0 && GetVertexData().GetDataPtr() != nullptr)
        ResizeVertices(GetVertexCount(), GetAvailableChannels(), recreate, layout, CalculateStreamsLayout());
    SwizzleVertexColorsIfNeeded(true);
}

void Mesh::CreateMesh()
{
    if (!m_VerticesDirty && !m_IndicesDirty)
        return;
    if (!IsGfxDevice())
        return;  // nothing to upload to; the flags stay so that a later draw uploads
    GfxDevice& device = GetGfxDevice();
    const GfxBufferMode mode = GfxBufferMode(m_BufferMode);
    const GfxBufferLabel label = GfxBufferLabel(m_BufferLabel);
    // This extra reference keeps the block alive while the device reads from it, and is given back
    // through the device after both uploads.
    SharedMeshData* shared = AcquireSharedMeshData();
    if (m_VerticesDirty)
    {
        InvalidateGpuSkinSourceBuffers();
        const VertexData& data = shared->m_VertexData;
        for (int s = 0; s < kMaxVertexStreams; ++s)
        {
            const StreamInfo& stream = data.GetStream(s);
            // A stream with no channels, vertices or CPU data loses its device buffer. Running
            // this for dirty vertices after the CPU copy was freed would therefore delete the
            // uploaded geometry.
            if (stream.channelMask != 0 && data.GetVertexCount() > 0 && data.GetDataPtr() != nullptr)
            {
                VertexStreamSource& out = m_UploadedData.streams[s];
                if (out.buffer == nullptr)
                    out.buffer = device.CreateVertexBuffer();
                if (out.buffer == nullptr)
                    continue;
                // Uploads one stream's slice of the vertex block: 100 vertices with a stride of 32
                // send 3200 bytes, starting at the stream's offset.
                device.UpdateVertexBuffer(out.buffer, mode, label, size_t(data.GetVertexCount()) * stream.stride,
                                          data.GetDataPtr() + stream.offset, 1);
                device.SetVertexBufferName(out.buffer, GetName());
                out.stride = stream.stride;
            }
            else
                m_UploadedData.UnloadVertexStream(s);
        }
        VertexChannelsInfo layout;
        std::memcpy(layout.channels, data.GetChannels(), sizeof(layout.channels));
        m_UploadedData.vertexFormat = GetMeshVertexFormatManager().GetMeshVertexFormat(layout);
    }
    if (m_IndicesDirty)
    {
        const dynamic_array<uint8_t>& ib = shared->m_IndexBuffer;
        // Fewer than two bytes hold no whole 16-bit index.
        if (ib.size() < 2)
            m_UploadedData.UnloadIndexBuffer();
        else
        {
            if (m_UploadedData.indexBuffer == nullptr)
                m_UploadedData.indexBuffer = device.CreateIndexBuffer();
            bool convert = false;
            for (const SubMesh& s : m_SubMeshes)
                convert = convert || s.topology == kPrimitiveQuads || s.topology == kPrimitiveTriangleStrip;
            if (m_UploadedData.indexBuffer != nullptr && convert)
            {
                // A work copy takes the appended triangles, so the mesh's own index buffer does
                // not grow. Two quads alone in a mesh are 8 indices; their 12 triangle indices
                // follow at byte 16, and 40 bytes are uploaded.
                std::vector<uint16_t> indices(ib.size() / 2);
                std::memcpy(indices.data(), ib.data(), indices.size() * 2);
                ConvertSubMeshesToTriangles(m_SubMeshes, indices);
                device.UpdateIndexBuffer(m_UploadedData.indexBuffer, mode, label, indices.size() * 2, indices.data(),
                                         0);
            }
            else if (m_UploadedData.indexBuffer != nullptr)
                device.UpdateIndexBuffer(m_UploadedData.indexBuffer, mode, label, ib.size() & ~size_t(1), ib.data(),
                                         1);
            if (m_UploadedData.indexBuffer != nullptr)
                device.SetIndexBufferName(m_UploadedData.indexBuffer, GetName());
        }
    }
    device.ReleaseSharedMeshData(shared);
    // Cleared only here, past the return for a missing device. UploadMeshData reads these flags to
    // tell whether the CPU copy may be freed.
    m_VerticesDirty = false;
    m_IndicesDirty = false;
    InvalidateGpuSkinSourceBuffers();
}

bool Mesh::GetMeshBuffers(MeshBuffers& out, ShaderChannelMask wanted, Mesh* secondary, bool append)
{
    // A mesh that may have dropped its vertices skips this and draws from the buffers it already
    // has, since CreateMesh would unload dirty streams that have no CPU data.
    if (m_IsReadable || m_KeepVertices)
        CreateMesh();
    // Failure empties out completely, even with append, so streams gathered by an earlier call are
    // lost too.
    if (m_UploadedData.vertexFormat == nullptr || GetVertexCount() == 0)
    {
        out = MeshBuffers();
        return false;
    }
    // With append only streams are added; the index buffer and the declaration stay those of the
    // earlier call.
    if (!append)
    {
        out.indexBuffer = m_UploadedData.indexBuffer;
        out.vertexStreamCount = 0;
    }
    // Copies streams up to the first one without a buffer and returns how many were added, or -1
    // when out is full. Streams copied before a -1 stay in out, so the callers reset it.
    auto addStreams = [&out](const UploadedData& data) {
        int added = 0;
        for (int s = 0; s < kMaxVertexStreams && data.streams[s].buffer != nullptr; ++s)
        {
            if (out.vertexStreamCount >= kMaxVertexStreams)
                return -1;
            out.vertexStreams[out.vertexStreamCount++] = data.streams[s];
            ++added;
        }
        return added;
    };
    if (addStreams(m_UploadedData) < 0)
    {
        ErrorStringObject("A draw needs more than four vertex streams; it is not drawn", GetInstanceID());
        out = MeshBuffers();
        return false;
    }
    ShaderChannelMask available = GetAvailableChannels();
    MeshVertexFormat* format = m_UploadedData.vertexFormat;
    const MeshVertexFormat* secondaryFormat = nullptr;
    if (secondary != nullptr)
    {
        // Only this mesh is uploaded above. The secondary contributes the buffers it already has,
        // and must have been uploaded before to add any.
        const int added = addStreams(secondary->m_UploadedData);
        if (added < 0)
        {
            ErrorStringObject("A draw needs more than four vertex streams; it is not drawn", GetInstanceID());
            out = MeshBuffers();
            return false;
        }
        // A secondary without streams must not count as a source of channels, or the draw would
        // rely on data that is not bound.
        if (added > 0)
        {
            available |= secondary->GetAvailableChannels();
            secondaryFormat = secondary->m_UploadedData.vertexFormat;
        }
    }
    if (!append)
    {
        // The secondary's channels must already be merged into available at this point.
        if (!AddDefaultStreamsToMeshBuffers(out, GetVertexCount(), wanted, available))
        {
            out = MeshBuffers();
            return false;
        }
        out.vertexDecl = format->GetVertexDeclaration(wanted, secondaryFormat);
    }
    return out.indexBuffer != nullptr || out.vertexStreamCount > 0;
}

DrawBuffersRange Mesh::GetSubMeshDrawBuffersRange(int32_t subMesh, bool stripsAsTriangles) const
{
    DrawBuffersRange range;
    if (subMesh < 0 || size_t(subMesh) >= m_SubMeshes.size())
        return range;  // no sub-mesh: an empty range, which draws nothing
    const SubMesh& s = m_SubMeshes[size_t(subMesh)];
    range.topology = GfxPrimitiveType(s.topology);
    range.firstIndexByte = s.firstByte;
    range.indexCount = s.indexCount;
    range.baseVertex = s.baseVertex;
    range.firstVertex = s.firstVertex;
    range.vertexCount = s.vertexCount;
    // Quads always use their triangle copy, strips only on request. The copy refers to the same
    // vertices, so baseVertex and the vertex range still hold. The converted range dates from the
    // last index upload in CreateMesh, which has to come before this call; two quads alone in a
    // mesh then give byte 16 and 12 indices.
    if (s.topology == kPrimitiveQuads || (s.topology == kPrimitiveTriangleStrip && stripsAsTriangles))
    {
        range.topology = kPrimitiveTriangles;
        range.firstIndexByte = s.convertedFirstByte;
        range.indexCount = s.convertedIndexCount;
    }
    return range;
}
