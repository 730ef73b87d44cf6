// The stored form of a mesh (version 8) and what reading does beyond reading:
// decompression, byte swapping, the older layouts, and the checks a mesh from
// a file must pass before anything draws it.
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Graphics/Mesh/Asset/CompressedMesh.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/ProxyTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
constexpr uint32_t kMeshVersion = 8;
// Version 1 of a sub-mesh holds a strip flag where version 2 holds the topology; SubMesh::Transfer
// reads both forms.
constexpr uint32_t kSubMeshVersion = 2;
constexpr uint32_t kTopLevel = 1;  // transfer meta flag of every top-level field

// What a reader found wrong, kept until the object is complete so that one
// error names the first failed check.
thread_local const char* t_LoadFailure = nullptr;
// The failure was logged where it was found (a corrupt compressed mesh).
thread_local bool t_LoadFailureLogged = false;

// Keeps the first failure and ignores later ones, so a corrupt compressed mesh found after a bad
// channel entry neither replaces the message nor marks it as logged. Just the pointer is stored,
// so the text must live until CheckLoadedGeometry has used it; string literals do.
void NoteLoadFailure(const char* check, bool logged = false)
{
    if (t_LoadFailure != nullptr)
        return;
    t_LoadFailure = check;
    t_LoadFailureLogged = logged;
}

// Swaps the two bytes of each 16-bit index in place, so 00 01 becomes 01 00. With an odd size the
// last byte stays as it is, and CheckLoadedGeometry rejects the buffer later.
void ByteSwapIndices(dynamic_array<uint8_t>& bytes)
{
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        std::swap(bytes[i], bytes[i + 1]);
}

// Tested before an entry reaches SetStoredLayout. A dimension of 0 passes, because channels that a
// mesh does not use are stored that way.
bool ChannelEntryIsValid(const ChannelInfo& c)
{
    return c.stream <= 3 && c.format <= 4 && c.dimension <= 4;
}
}  // namespace

// The order of the calls is the stored order of the fields. A reader without field names depends
// on it, so a reordered or added field needs a new version.
template <class TransferFunction>
void SubMesh::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(kSubMeshVersion);
    transfer.Transfer(firstByte, "firstByte");
    transfer.Transfer(indexCount, "indexCount");
    if (transfer.IsOldVersion(1))
    {
        // The flag is a number in the old layout: 0 becomes triangles, and a non-zero value
        // becomes a triangle strip.
        uint32_t isTriStrip = 0;
        transfer.Transfer(isTriStrip, "isTriStrip");
        topology = isTriStrip != 0 ? kPrimitiveTriangleStrip : kPrimitiveTriangles;
    }
    else
        transfer.Transfer(topology, "topology");
    transfer.Transfer(firstVertex, "firstVertex");
    transfer.Transfer(vertexCount, "vertexCount");
    transfer.Transfer(localAABB, "localAABB");
}

// Both branches visit mask, vertex count, channels, byte count and bytes in the same order. The
// reading branch fills locals first and hands them to the vertex data after the checks, since the
// stored layout decides how much memory is allocated.
template <class TransferFunction>
void Mesh::TransferVertexData(TransferFunction& transfer, VertexData& data)
{
    if constexpr (!TransferFunction::kIsReading)
    {
        ShaderChannelMask mask = data.GetChannelMask();
        uint32_t count = data.GetVertexCount();
        std::vector<ChannelInfo> channels(data.GetChannels(), data.GetChannels() + kShaderChannelCount);
        transfer.Transfer(mask, "m_CurrentChannels", kTopLevel);
        transfer.Transfer(count, "m_VertexCount", kTopLevel);
        transfer.Transfer(channels, "m_Channels", kTopLevel);
        uint32_t size = data.GetDataPtr() != nullptr ? data.GetDataSize() : 0;
        transfer.TransferTypeless(&size, "m_DataSize", kTopLevel);
        transfer.TransferTypelessData(size, data.GetDataPtr());
    }
    else
    {
        ShaderChannelMask mask = 0;
        uint32_t count = 0;
        std::vector<ChannelInfo> channels;
        transfer.Transfer(mask, "m_CurrentChannels", kTopLevel);
        transfer.Transfer(count, "m_VertexCount", kTopLevel);
        transfer.Transfer(channels, "m_Channels", kTopLevel);
        uint32_t size = 0;
        transfer.TransferTypeless(&size, "m_DataSize", kTopLevel);
        // The count is checked before the layout is set, so no size is computed from a count such
        // as 70000.
        bool valid = count <= kMaxVertexCount;
        if (!valid)
            NoteLoadFailure("the vertex count is above 65535");
        for (const ChannelInfo& c : channels)
            if (valid && !ChannelEntryIsValid(c))
            {
                NoteLoadFailure("a vertex channel has a stream above 3, a format above 4 or a dimension above 4");
                valid = false;
            }
        if (valid)
            data.SetStoredLayout(mask, count, channels.data(), uint32_t(channels.size()));
        else
            data.SetStoredLayout(0, 0, nullptr, 0);
        // The size must equal what the layout just set asks for. Three vertices with one
        // three-float position need 3 * 12 = 36 bytes, so a stored size of 40 fails. Without
        // vertices the expected size is 0.
        const uint32_t expected = data.GetVertexCount() != 0 ? data.GetDataSize() : 0;
        if (valid && size != expected)
        {
            NoteLoadFailure("the vertex data's byte count does not match its layout");
            valid = false;
        }
        if (!valid)
        {
            // The layout may already be set when the byte count turns out wrong, so it is emptied
            // again. The stored bytes are still consumed, with no destination, because the fields
            // after them would otherwise be read from the wrong position.
            data.SetStoredLayout(0, 0, nullptr, 0);
            transfer.TransferTypelessData(size, nullptr);
            return;
        }
        // Here the size equals the layout's own size, so a wrong number in the file cannot drive
        // this allocation.
        transfer.TransferTypelessData(size, data.AllocateStoredBytes(size));
    }
}

// Builds vertex data from the layout that kept one array per channel. The arrays that hold
// something decide the channel mask, and the position array decides the vertex count.
template <class TransferFunction>
void Mesh::TransferOldVertexArrays(TransferFunction& transfer)
{
    std::vector<Vector3f> vertices, normals;
    std::vector<Vector2f> uv, uv1;
    std::vector<Vector4f> tangents;
    std::vector<ColorRGBA32> colors;
    // An array that the file does not have stays empty and so adds no channel.
    transfer.Transfer(vertices, "m_Vertices");
    transfer.Transfer(uv, "m_UV");
    transfer.Transfer(uv1, "m_UV1");
    transfer.Transfer(tangents, "m_Tangents");
    transfer.Transfer(normals, "m_Normals");
    transfer.Transfer(colors, "m_Colors");
    if (vertices.size() > kMaxVertexCount)
    {
        NoteLoadFailure("the vertex count is above 65535");
        return;
    }
    ShaderChannelMask mask = 0;
    auto add = [&mask](bool present, int channel) {
        if (present)
            mask |= 1u << channel;
    };
    add(!vertices.empty(), kShaderChannelVertex);
    add(!normals.empty(), kShaderChannelNormal);
    add(!colors.empty(), kShaderChannelColor);
    add(!uv.empty(), kShaderChannelTexCoord0);
    add(!uv1.empty(), kShaderChannelTexCoord1);
    add(!tangents.empty(), kShaderChannelTangent);
    const uint32_t count = uint32_t(vertices.size());
    // Storage is rebuilt just when the count or the channel set differs from what the mesh already
    // has.
    if (count != GetVertexCount() || mask != GetAvailableChannels())
        ResizeVertices(count, mask);
    VertexData& data = GetWritableVertexData();
    auto copy = [&](const auto& array, int channel) {
        using T = typename std::decay_t<decltype(array)>::value_type;
        StrideIterator<T> it = data.template MakeStrideIterator<T>(ShaderChannel(channel));
        // Stops at the shorter of array and vertex count: with three vertices and two uvs, two are
        // copied, and surplus entries are ignored. A null iterator, as for an absent channel,
        // copies nothing.
        for (size_t i = 0; i < array.size() && i < count && !it.IsNull(); ++i, ++it)
            *it = array[i];
    };
    copy(vertices, kShaderChannelVertex);
    copy(normals, kShaderChannelNormal);
    copy(colors, kShaderChannelColor);
    copy(uv, kShaderChannelTexCoord0);
    copy(uv1, kShaderChannelTexCoord1);
    copy(tangents, kShaderChannelTangent);
}

// One function serves reading, writing and the other transfers, so the stored layout is defined
// once. The compression byte has to come before the geometry, as it selects the raw or the
// compressed branch, and on reading the checks run after the geometry is in place.
template <class TransferFunction>
void Mesh::Transfer(TransferFunction& transfer)
{
    constexpr bool kReading = TransferFunction::kIsReading;
    if constexpr (kReading)
    {
        // The notes belong to the thread, not to the mesh, and nothing clears them after a load.
        // Without this reset the failure of one mesh would make the next one on the thread drop
        // its geometry.
        t_LoadFailure = nullptr;
        t_LoadFailureLogged = false;
    }
    Super::Transfer(transfer);
    transfer.SetVersion(kMeshVersion);
    // The code below works directly on m_SharedData, so this mesh needs its own copy before a read
    // overwrites it or the colours are reordered.
    UnshareMeshData();
    const bool wasSwizzled = m_VertexColorsSwizzled;
    UnswizzleVertexColors(true);

    transfer.Transfer(m_SubMeshes, "m_SubMeshes", kTopLevel);
    transfer.Transfer(m_Shapes, "m_Shapes", kTopLevel);
    transfer.Transfer(m_SharedData->m_SkinningData.m_BindPose, "m_BindPose", kTopLevel);
    transfer.Transfer(m_BoneNameHashes, "m_BoneNameHashes", kTopLevel);
    transfer.Transfer(m_RootBoneNameHash, "m_RootBoneNameHash", kTopLevel);
    transfer.Transfer(m_MeshCompression, "m_MeshCompression", kTopLevel);
    transfer.Transfer(m_IsReadable, "m_IsReadable", kTopLevel);
    transfer.Transfer(m_KeepVertices, "m_KeepVertices", kTopLevel);
    transfer.Transfer(m_KeepIndices, "m_KeepIndices", kTopLevel);
    transfer.Align();

    // Cloning takes the raw branch even for a mesh with compression set, because quantised values
    // would make the clone differ from its source.
    const bool raw = m_MeshCompression == 0 || (transfer.GetFlags() & kTransferCloning) != 0;
    // The index buffer is transferred as single bytes, so a reader that swaps whole numbers leaves
    // it alone and the swap has to be done here.
    bool swap = transfer.ConvertEndianess();
    if constexpr (TransferFunction::kSwapsStream)
        swap = true;
    CompressedMesh compressed;
    if (raw)
    {
        transfer.Transfer(m_SharedData->m_IndexBuffer, "m_IndexBuffer", kTopLevel);
        if constexpr (kReading)
            if (swap)
                ByteSwapIndices(m_SharedData->m_IndexBuffer);
        transfer.Transfer(m_SharedData->m_SkinningData.m_Skin, "m_Skin", kTopLevel);
        // Older versions can be met by the safe reader alone, which knows the layout stored with
        // the data; the other transfers assume the current one.
        if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
        {
            if (transfer.IsVersionSmallerOrEqual(5))
                TransferOldVertexArrays(transfer);
            else
                TransferVertexData(transfer, m_SharedData->m_VertexData);
        }
        else
            TransferVertexData(transfer, m_SharedData->m_VertexData);
        if constexpr (kReading)
            if (swap)
                m_SharedData->m_VertexData.SwapEndianess();
    }
    else
    {
        // Compressed: the raw fields are stored empty; whatever a file holds
        // there is read past.
        dynamic_array<uint8_t> indices(kMemTempAlloc);
        dynamic_array<BoneInfluence> skin(kMemTempAlloc);
        VertexData vertices;
        transfer.Transfer(indices, "m_IndexBuffer", kTopLevel);
        transfer.Transfer(skin, "m_Skin", kTopLevel);
        TransferVertexData(transfer, vertices);
        // Other transfers still visit m_CompressedMesh below, but with empty contents, as they do
        // not need the packed data.
        if constexpr (std::is_same_v<TransferFunction, StreamedBinaryWrite<false>>)
            compressed.Compress(*this, CompressedMesh::GetQuality(m_MeshCompression));
    }
    transfer.Align();
    transfer.Transfer(compressed, "m_CompressedMesh", kTopLevel);
    if constexpr (kReading)
    {
        const bool present = compressed.m_Vertices.m_NumItems != 0 || compressed.m_Triangles.m_NumItems != 0;
        // The safe reader skips decompression when neither positions nor triangles are stored.
        // Decompress reports corruption itself, hence the true, which keeps CheckLoadedGeometry
        // from logging a second error.
        if (!raw && (present || !std::is_same_v<TransferFunction, SafeBinaryRead>) && !compressed.Decompress(*this))
            NoteLoadFailure("its compressed geometry is corrupt", true);
    }
    if (wasSwizzled)
        SwizzleVertexColorsIfNeeded(true);
    transfer.Transfer(m_LocalAABB, "m_LocalAABB", kTopLevel);
    transfer.Transfer(m_MeshUsageFlags, "m_MeshUsageFlags", kTopLevel);
    if constexpr (kReading)
    {
        transfer.Transfer(m_CollisionMesh.bakedConvex, "m_BakedConvexCollisionMesh", kTopLevel);
        transfer.Transfer(m_CollisionMesh.bakedTriangles, "m_BakedTriangleCollisionMesh", kTopLevel);
        m_CollisionMesh.CreateFromBakedBytes();
        CheckLoadedGeometry();
        m_VerticesDirty = true;
        m_IndicesDirty = true;
    }
    else
    {
        // The baked bytes are written as read, not empty: the asset writer
        // bakes the kit's meshes into content files through this transfer
        // (the collision data stores "bytes cooked by the kit, or empty"),
        // and any geometry edit clears them before they could go stale.
        transfer.Transfer(m_CollisionMesh.bakedConvex, "m_BakedConvexCollisionMesh", kTopLevel);
        transfer.Transfer(m_CollisionMesh.bakedTriangles, "m_BakedTriangleCollisionMesh", kTopLevel);
    }
}

// Applies the same swap to the geometry in memory. Until it is swapped back the mesh is unusable
// for drawing on this machine: index 1 would read as 256.
void Mesh::SwapGeometryByteOrder()
{
    UnshareMeshData();
    ByteSwapIndices(m_SharedData->m_IndexBuffer);
    GetWritableVertexData().SwapEndianess();
}

// Leaves one default sub-mesh without indices rather than none. The old vertex data moves into the
// local and is released at the end of the function.
void Mesh::DropGeometry()
{
    VertexData empty;
    swap(GetWritableVertexData(), empty);
    m_SharedData->m_IndexBuffer.clear();
    m_SharedData->m_SkinningData.m_Skin.clear();
    m_SharedData->m_SkinningData.m_BindPose.clear();
    ClearBlendShapes(m_Shapes);
    m_SubMeshes.assign(1, SubMesh());
    ClearSkinCache();
}

// Starts from the failure noted during reading and runs each check just while none is known, so
// the message names the first problem. The odd-size test precedes the index scan, which relies on
// whole 16-bit indices.
void Mesh::CheckLoadedGeometry()
{
    const char* failure = t_LoadFailure;
    const uint32_t vertices = GetVertexCount();
    const dynamic_array<uint8_t>& ib = GetIndexBuffer();
    if (failure == nullptr && (ib.size() & 1) != 0)
        failure = "the index buffer holds an odd number of bytes";
    if (failure == nullptr)
        for (const SubMesh& s : m_SubMeshes)
            if ((s.firstByte & 1) != 0 || uint64_t(s.firstByte) + 2 * uint64_t(s.indexCount) > ib.size())
            {
                failure = "a sub-mesh's index range lies outside the index buffer";
                break;
            }
    // With three vertices the highest index allowed is 2.
    if (failure == nullptr && !ib.empty() && AnyIndexAtOrAbove(vertices))
        failure = "an index is not below the vertex count";
    const size_t skin = m_SharedData->m_SkinningData.m_Skin.size();
    if (failure == nullptr && skin != 0 && skin != vertices)
        failure = "the bone weights are neither empty nor one per vertex";
    if (failure == nullptr)
        failure = m_Shapes.Validate(vertices);
    if (failure == nullptr)
        return;
    // A failure that was logged where it was found is not repeated, but its geometry is dropped
    // all the same.
    if (t_LoadFailure == nullptr || !t_LoadFailureLogged)
        ErrorStringObject(std::string("Mesh '") + GetName() + "' loads without geometry: " + failure, GetInstanceID());
    DropGeometry();
}

const ObjectTransferRedirects<Mesh> Mesh::kTransferRedirects;
// Called directly as well as through the redirects, which may inline it.
template void Mesh::Transfer(StreamedBinaryWrite<false>&);
// The template is defined in this source file, so a transfer type used from another one needs its
// instantiation here.
template void Mesh::Transfer(StreamedBinaryRead<false>&);
template void Mesh::Transfer(RemapPPtrTransfer&);
template void Mesh::Transfer(ProxyTransfer&);
template void Mesh::Transfer(StreamedBinaryRead<true>&);
template void Mesh::Transfer(SafeBinaryRead&);
