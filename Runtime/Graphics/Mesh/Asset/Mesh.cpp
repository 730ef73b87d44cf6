/*
 * Keeps a mesh's vertex, index and skin data in one reference-counted block, which is copied
 * before an edit whenever someone else also holds it. The setters check their input, bring the
 * vertex layout to the needed channels through ResizeVertices, write the values, then mark the
 * mesh dirty and notify its users. Vertices come first, since the other per-vertex setters need a
 * matching count and indices are checked against it. Sub-meshes share one 16-bit index buffer in
 * array order, so resizing one moves those after it. The rest derives bounds and vertex ranges,
 * expands triangle lists, and makes copies, either through a matrix or for an owner.
 */
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"

#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/UniqueIDGenerator.h"

namespace
{
UniqueIDGenerator s_MeshIDGenerator(kMemDynamicArray);

constexpr ShaderChannelMask kPositionMask = 1u << kShaderChannelVertex;

ChannelFormatDimension FloatChannel(uint8_t dimension)
{
    return {kChannelFormatFloat, dimension};
}

bool IsFloatChannel(const ChannelInfo& c, uint8_t dimension)
{
    return c.format == kChannelFormatFloat && c.dimension == dimension;
}

std::string OutOfBounds(const char* what)
{
    return std::string("Mesh.") + what +
           " is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.";
}
}  // namespace

// The base is default-constructed on purpose: the copy starts with its own reference count and
// does not take over the count of the block it was made from.
SharedMeshData::SharedMeshData(const SharedMeshData& other)
    : ThreadSharedObject(),
      m_VertexData(other.m_VertexData, other.m_VertexData.GetChannelMask()),
      m_IndexBuffer(other.m_IndexBuffer),
      m_SkinningData(other.m_SkinningData)
{
}

Mesh::Mesh(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    m_SharedData = NewWithLabel<SharedMeshData>(kMemVertexData);
    m_SubMeshes.push_back(SubMesh());
}

// Sends no messages: telling the users that the mesh is going away is the job of
// MainThreadCleanup, and here the user lists are only emptied.
Mesh::~Mesh()
{
    m_CollisionMesh.Cleanup();
    m_UploadedData.Unload();
    m_ObjectUsers.clear();
    m_IntermediateUsers.Clear();
    InvalidateGpuSkinSourceBuffers();
    ReleaseSharedData();
}

void Mesh::ReleaseSharedData()
{
    // Drops this mesh's reference only; another holder keeps the block alive. The member is null
    // afterwards, so a caller other than the destructor has to put a block back before anything
    // reads the mesh.
    if (m_SharedData != nullptr)
        m_SharedData->Release(kMemVertexData);
    m_SharedData = nullptr;
}

void Mesh::MainThreadCleanup()
{
    // Users are told before their lists are emptied, otherwise nobody would be left to receive the
    // message.
    NotifyObjectUsers(kDidDeleteMesh);
    m_ObjectUsers.clear();
    m_IntermediateUsers.NotifyAndClear(kImNotifyAssetDeleted);
    m_CollisionMesh.Cleanup();
    m_UploadedData.Unload();
    InvalidateGpuSkinSourceBuffers();
    m_VerticesDirty = true;
    m_IndicesDirty = true;
    // A mesh is still destroyed after this; it keeps an empty block so that
    // nothing reads through a null one in between.
    ReleaseSharedData();
    m_SharedData = NewWithLabel<SharedMeshData>(kMemVertexData);
    if (m_MeshID != 0)
    {
        // Zero means that no ID is held. Resetting the field after giving the ID back keeps a
        // second cleanup from returning the same one twice, and lets AwakeFromLoad draw a new one.
        s_MeshIDGenerator.DestroyPureIndex(uint32_t(m_MeshID));
        m_MeshID = 0;
    }
    Super::MainThreadCleanup();
}

void Mesh::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    UploadMeshData(!m_IsReadable);
    // Awake can run more than once on a mesh, so an ID that is already held is kept.
    if (m_MeshID == 0)
        m_MeshID = int32_t(s_MeshIDGenerator.CreatePureIndex());
}

void Mesh::AwakeFromLoadThreaded()
{
    Super::AwakeFromLoadThreaded();
    m_CollisionMesh.AwakeFromLoadThreaded(*this);
}

// --- Shared data ---

void Mesh::UnshareMeshData()
{
    // Copy on write. With a count of 1 this mesh is the only holder and may write in place. With 2
    // or more it moves to a private copy and the other holders keep the old contents. Methods that
    // edit vertex, index or skin data call this before writing; pointers into the block taken
    // earlier may then refer to the old one.
    if (m_SharedData->GetRefCount() == 1)
        return;
    SharedMeshData* copy = NewWithLabel<SharedMeshData>(kMemVertexData, *m_SharedData);
    ReleaseSharedData();
    m_SharedData = copy;
}

// The caller owns the added reference and must release it. While it is held the count is above 1,
// so the next edit of the mesh goes to a copy and the acquired block keeps the contents it had.
SharedMeshData* Mesh::AcquireSharedMeshData()
{
    m_SharedData->Retain();
    return m_SharedData;
}

void Mesh::NotifyObjectUsers(const MessageIdentifier& message)
{
    MessageData data;
    data.type = ClassID_Mesh;
    data.data = reinterpret_cast<intptr_t>(this);
    for (List<ListNode<Object>>::iterator it = m_ObjectUsers.begin(); it != m_ObjectUsers.end();)
    {
        Object* user = (*it).GetData();
        ++it;  // read first: the user may unlink itself while handling the message
        if (user != nullptr)
            Ludra::SendMessageDirect(*user, message, data);
    }
}

// --- Reading ---

int32_t Mesh::GetSubMeshIndex(int32_t index) const
{
    // Clamps from above only: with 3 sub-meshes, 7 becomes 2, while a negative index comes back
    // unchanged. An empty list counts as having a last index of 0.
    const int32_t last = m_SubMeshes.empty() ? 0 : int32_t(m_SubMeshes.size()) - 1;
    return std::min(index, last);
}

// Returns null for an empty buffer, an unknown sub-mesh or a start at or past the end, so callers
// test the pointer before reading. The pointer goes straight into the shared buffer and does not
// survive an edit that resizes or unshares it.
const uint16_t* Mesh::GetSubMeshBuffer16(uint32_t subMesh) const
{
    const dynamic_array<uint8_t>& ib = GetIndexBuffer();
    if (ib.empty() || subMesh >= m_SubMeshes.size() || m_SubMeshes[subMesh].firstByte >= ib.size())
        return nullptr;
    return reinterpret_cast<const uint16_t*>(ib.data() + m_SubMeshes[subMesh].firstByte);
}

int32_t Mesh::GetPrimitiveCount() const
{
    // Quads count as two triangles each, so 8 quad indices give 4. In strips each index after the
    // first ones adds a primitive: 5 indices make 3 strip triangles or 4 strip lines. Division
    // drops an incomplete last primitive, so 7 line indices give 3 lines.
    int32_t total = 0;
    for (const SubMesh& s : m_SubMeshes)
    {
        const int32_t n = int32_t(s.indexCount);
        switch (s.topology)
        {
            case kPrimitiveTriangles: total += n / 3; break;
            case kPrimitiveTriangleStrip: total += n - 2; break;
            case kPrimitiveQuads: total += (n / 4) * 2; break;
            case kPrimitiveLines: total += n / 2; break;
            case kPrimitiveLineStrip: total += n - 1; break;
            case kPrimitivePoints: total += n; break;
            default: break;
        }
    }
    return total;
}

// Describes the caller's array as vertex data with a single tightly defined channel, so that the
// general channel copy also handles stride and format. The array must have room for
// GetVertexCount() elements. The colour and UV readers below work the same way.
void Mesh::ExtractVertexArray(Vector3f* out) const
{
    VertexDataInfo destination;
    destination.SetAsSingleChannel(out, GetVertexCount(), kShaderChannelVertex, FloatChannel(3));
    CopyVertexDataChannels(GetVertexCount(), kPositionMask, GetVertexData(), destination);
}

void Mesh::ExtractColorArray(ColorRGBA32* out) const
{
    // The device order is the stored order on every supported device, so
    // undoing a swizzle is the identity here.
    VertexDataInfo destination;
    destination.SetAsSingleChannel(out, GetVertexCount(), kShaderChannelColor, {kChannelFormatColor, 4});
    CopyVertexDataChannels(GetVertexCount(), 1u << kShaderChannelColor, GetVertexData(), destination);
}

void Mesh::ExtractColorArray(ColorRGBAf* out) const
{
    VertexDataInfo destination;
    destination.SetAsSingleChannel(out, GetVertexCount(), kShaderChannelColor, FloatChannel(4));
    CopyVertexDataChannels(GetVertexCount(), 1u << kShaderChannelColor, GetVertexData(), destination);
}

void Mesh::ExtractUvArray(int uvSet, float* out, int components) const
{
    // A bad set or component count leaves out untouched and reports nothing. Otherwise out needs
    // GetVertexCount() * components floats, for example 200 for 100 vertices with 2 components.
    if (uvSet < 0 || uvSet > 3 || components < 1 || components > 4)
        return;
    const ShaderChannel channel = ShaderChannel(kShaderChannelTexCoord0 + uvSet);
    VertexDataInfo destination;
    destination.SetAsSingleChannel(out, GetVertexCount(), channel, FloatChannel(uint8_t(components)));
    CopyVertexDataChannels(GetVertexCount(), 1u << channel, GetVertexData(), destination);
}

// --- Vertex colour order ---

void Mesh::SwizzleVertexColorsIfNeeded(bool)
{
    // The flag only has meaning for colours stored in the packed colour format; with float
    // colours, or none, it is cleared.
    if (GetVertexData().GetChannel(kShaderChannelColor).format != kChannelFormatColor)
    {
        m_VertexColorsSwizzled = false;
        return;
    }
    // The mapping into the device's order is the identity on every device
    // here (no back end asks for another order), so only the flag follows.
    m_VertexColorsSwizzled = gGraphicsCaps.needsToSwizzleVertexColors;
}

void Mesh::UnswizzleVertexColors(bool)
{
    m_VertexColorsSwizzled = false;
}

// --- Editing ---

VertexStreamsLayout Mesh::CalculateStreamsLayout() const
{
    // Skinned meshes and meshes with blend shapes take a fixed stream split. SetBlendShapeData and
    // SetBoneWeights do not rearrange the streams themselves, so the split takes effect at the
    // next resize that does some work.
    if (!m_SharedData->m_SkinningData.m_Skin.empty() || !m_Shapes.channels.empty())
        return VertexLayouts::kVertexStreamsSkinnedHotColdSplit;
    VertexStreamsLayout layout = GetVertexData().GetStreamsLayout();
    // Stream 0 takes each channel that streams 1 to 3 do not claim, so a channel about to be added
    // already has a stream. If stream 1 holds mask 0x06 and the other two are empty, stream 0 gets
    // 0xF9.
    layout.channelMasks[0] = 0xFFu & ~(layout.channelMasks[1] | layout.channelMasks[2] | layout.channelMasks[3]);
    return layout;
}

bool Mesh::ResizeVertices(uint32_t count, ShaderChannelMask channels)
{
    return ResizeVertices(count, channels, 0, VertexLayouts::kVertexChannelsDefault, CalculateStreamsLayout());
}

bool Mesh::ResizeVertices(uint32_t count, ShaderChannelMask channels, ShaderChannelMask recreate,
                          const VertexChannelsLayout& channelLayout)
{
    return ResizeVertices(count, channels, recreate, channelLayout, CalculateStreamsLayout());
}

bool Mesh::ResizeVertices(uint32_t count, ShaderChannelMask channels, ShaderChannelMask recreate,
                          const VertexChannelsLayout& channelLayout, const VertexStreamsLayout& streamLayout)
{
    // The channels argument is the full set wanted afterwards, not a list of additions. With
    // position and normal present and position and colour asked for, colour is added and normal
    // removed. The recreate mask names present channels that must be rebuilt because their format
    // or dimension is wrong, which the set difference cannot show.
    const ShaderChannelMask current = GetAvailableChannels();
    const ShaderChannelMask added = channels & ~current;
    const ShaderChannelMask removed = current & ~channels;
    // Nothing to do, so the block is neither unshared nor marked dirty. The return value tells the
    // caller whether the layout was touched.
    if (count == GetVertexCount() && added == 0 && removed == 0 && recreate == 0)
        return false;
    UnshareMeshData();
    const ShaderChannelMask colorBit = 1u << kShaderChannelColor;
    // Rebuilding colours in another format ends the packed order that the flag describes, so the
    // flag is dropped before the data is converted.
    if ((current & recreate & colorBit) != 0 && channelLayout.channels[kShaderChannelColor].format != kChannelFormatColor)
        UnswizzleVertexColors(true);
    GetWritableVertexData().Resize(count, recreate | added, removed, streamLayout, channelLayout);
    dynamic_array<BoneInfluence>& skin = m_SharedData->m_SkinningData.m_Skin;
    // Bone influences are stored per vertex and must keep the same count as the vertices. An empty
    // list means no skin and stays empty.
    if (!skin.empty())
        skin.resize_initialized(count);
    m_VerticesDirty = true;
    return true;
}

bool Mesh::AnyIndexAtOrAbove(uint32_t count) const
{
    // Scans the whole buffer, across all sub-meshes, because shrinking the vertex array affects
    // every one of them. With a count of 3, an index of 2 passes and an index of 3 is reported.
    const dynamic_array<uint8_t>& ib = GetIndexBuffer();
    const size_t n = ib.size() / 2;
    for (size_t i = 0; i < n; ++i)
    {
        uint16_t index;
        std::memcpy(&index, ib.data() + 2 * i, 2);
        if (index >= count)
            return true;
    }
    return false;
}

void Mesh::NotifyBoundsChanged()
{
    NotifyObjectUsers(kDidModifyBounds);
    m_IntermediateUsers.Notify(kImNotifyBoundsChanged);
}

void Mesh::SetVertices(const Vector3f* data, uint32_t count)
{
    // Both checks run before anything is changed, so a refused call leaves the mesh as it was. A
    // smaller array is accepted only if no stored index points past its end; to shrink further,
    // the indices have to be replaced or cleared first.
    if (count > kMaxVertexCount)
    {
        ErrorStringObject("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.",
                          GetInstanceID());
        return;
    }
    const uint32_t previous = GetVertexCount();
    if (count < previous && AnyIndexAtOrAbove(count))
    {
        ErrorStringObject("Mesh.vertices is too small. The supplied vertex array has less vertices than are "
                          "referenced by the triangles array.",
                          GetInstanceID());
        return;
    }
    UnshareMeshData();
    const ShaderChannelMask channels = GetAvailableChannels();
    if (count != previous)
    {
        ResizeVertices(count, channels | kPositionMask);
        // Vertices gained by growing have no values yet in the other channels. Going from 4 to 6
        // clears 2 elements starting at 4 in each channel but position, which the loop below
        // fills.
        if (previous != 0 && count > previous && (channels & ~kPositionMask) != 0)
            ClearVertexDataChannels(previous, count - previous, channels & ~kPositionMask, GetVertexData());
    }
    const ChannelInfo& position = GetVertexData().GetChannel(kShaderChannelVertex);
    // Covers a position channel that is absent or not three floats, which a call with an unchanged
    // count would not have touched above. A channel that is present goes into the recreate mask,
    // since adding it again would change nothing.
    if (!GetVertexData().HasChannel(kShaderChannelVertex) || !IsFloatChannel(position, 3))
        ResizeVertices(count, GetAvailableChannels() | kPositionMask,
                       GetVertexData().HasChannel(kShaderChannelVertex) ? kPositionMask : 0,
                       VertexLayouts::kVertexChannelsDefault);
    StrideIterator<Vector3f> it = GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    for (uint32_t i = 0; i < count && !it.IsNull(); ++i, ++it)
        *it = data[i];
    SetChannelsDirty(kPositionMask, false);
    // The boxes are rebuilt only when the count changes. Moving vertices under an equal count
    // leaves the stored bounds alone, and RecalculateBounds brings them up to date.
    if (count != previous)
    {
        RecalculateBoundsInternal();
        NotifyBoundsChanged();
    }
}

namespace
{
// Adds or re-creates one float channel of the given dimension.
VertexChannelsLayout LayoutWith(ShaderChannel channel, ChannelFormatDimension format)
{
    // Only the named channel departs from the default layout, so the result suits a resize that
    // adds or rebuilds that one channel.
    VertexChannelsLayout layout = VertexLayouts::kVertexChannelsDefault;
    layout.channels[channel] = format;
    return layout;
}
}  // namespace

void Mesh::SetNormals(const Vector3f* data, uint32_t count)
{
    // Null or an empty array removes the normals; otherwise the count must equal the vertex count.
    // A mismatch is reported and returns before the mesh is marked dirty or its users are
    // notified. Tangents and UVs follow the same pattern.
    UnshareMeshData();
    const ShaderChannelMask bit = 1u << kShaderChannelNormal;
    if (data != nullptr && count != 0)
    {
        if (count != GetVertexCount())
        {
            ErrorString(OutOfBounds("normals"));
            return;
        }
        const bool present = GetVertexData().HasChannel(kShaderChannelNormal);
        // A channel in another format would be overrun or misread by the three-float iterator
        // below, so it is rebuilt as float3 first.
        const bool wrong = present && !IsFloatChannel(GetVertexData().GetChannel(kShaderChannelNormal), 3);
        if (!present || wrong)
            ResizeVertices(count, GetAvailableChannels() | bit, wrong ? bit : 0,
                           LayoutWith(kShaderChannelNormal, FloatChannel(3)));
        StrideIterator<Vector3f> it = GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelNormal);
        for (uint32_t i = 0; i < count; ++i, ++it)
            *it = data[i];
    }
    else if (GetVertexData().HasChannel(kShaderChannelNormal))
        ResizeVertices(GetVertexCount(), GetAvailableChannels() & ~bit);
    m_VerticesDirty = true;
    NotifyObjectUsers(kDidModifyMesh);
}

void Mesh::SetTangents(const Vector4f* data, uint32_t count)
{
    UnshareMeshData();
    const ShaderChannelMask bit = 1u << kShaderChannelTangent;
    if (data != nullptr && count != 0)
    {
        if (count != GetVertexCount())
        {
            ErrorString(OutOfBounds("tangents"));
            return;
        }
        const bool present = GetVertexData().HasChannel(kShaderChannelTangent);
        // Tangents need four floats: the fourth is carried beside the direction, and
        // CopyTransformed leaves it as it is.
        const bool wrong = present && !IsFloatChannel(GetVertexData().GetChannel(kShaderChannelTangent), 4);
        if (!present || wrong)
            ResizeVertices(count, GetAvailableChannels() | bit, wrong ? bit : 0,
                           LayoutWith(kShaderChannelTangent, FloatChannel(4)));
        StrideIterator<Vector4f> it = GetVertexData().MakeStrideIterator<Vector4f>(kShaderChannelTangent);
        for (uint32_t i = 0; i < count; ++i, ++it)
            *it = data[i];
    }
    else if (GetVertexData().HasChannel(kShaderChannelTangent))
        ResizeVertices(GetVertexCount(), GetAvailableChannels() & ~bit);
    m_VerticesDirty = true;
    NotifyObjectUsers(kDidModifyMesh);
}

void Mesh::SetUv(int uvSet, const float* data, int components, uint32_t count)
{
    // An unsupported set or component count is ignored without a message, before the shared block
    // is copied.
    if (uvSet < 0 || uvSet > 3 || components < 1 || components > 4)
        return;
    UnshareMeshData();
    const ShaderChannel channel = ShaderChannel(kShaderChannelTexCoord0 + uvSet);
    const ShaderChannelMask bit = 1u << channel;
    if (data != nullptr && count != 0)
    {
        if (count != GetVertexCount())
        {
            ErrorString(OutOfBounds(uvSet == 1 ? "uv2" : "uv"));
            return;
        }
        const bool present = GetVertexData().HasChannel(channel);
        // The dimension is part of the check, so writing 3 components over a 2-component set
        // rebuilds the channel.
        const bool wrong = present && !IsFloatChannel(GetVertexData().GetChannel(channel), uint8_t(components));
        if (!present || wrong)
            ResizeVertices(count, GetAvailableChannels() | bit, wrong ? bit : 0,
                           LayoutWith(channel, FloatChannel(uint8_t(components))));
        StrideIterator<float> it = GetVertexData().MakeStrideIterator<float>(channel);
        // The source is packed while the destination steps by the vertex stride. With 2
        // components, vertex 3 reads floats 6 and 7 and copies 8 bytes.
        for (uint32_t i = 0; i < count; ++i, ++it)
            std::memcpy(it.GetPointer(), data + size_t(i) * components, size_t(components) * 4);
    }
    else if (GetVertexData().HasChannel(channel))
        ResizeVertices(GetVertexCount(), GetAvailableChannels() & ~bit);
    SetChannelsDirty(bit, false);
}

void Mesh::SetUv(int uvSet, const Vector2f* data, uint32_t count)
{
    SetUv(uvSet, reinterpret_cast<const float*>(data), 2, count);
}

void Mesh::SetColors(const ColorRGBA32* data, uint32_t count)
{
    UnshareMeshData();
    const ShaderChannelMask bit = 1u << kShaderChannelColor;
    if (data == nullptr || count == 0)
    {
        // Removal goes through ResizeVertices, which reads the channel set to keep, hence the mask
        // without the colour bit.
        if (GetVertexData().HasChannel(kShaderChannelColor))
            ResizeVertices(GetVertexCount(), GetAvailableChannels() & ~bit);
        m_VerticesDirty = true;
        NotifyObjectUsers(kDidModifyMesh);
        m_VertexColorsSwizzled = false;
        return;
    }
    if (count != GetVertexCount())
    {
        ErrorString(OutOfBounds("colors"));
        return;
    }
    const bool present = GetVertexData().HasChannel(kShaderChannelColor);
    const ChannelInfo& c = GetVertexData().GetChannel(kShaderChannelColor);
    // Colours are written as four packed bytes, so a channel holding float colours is rebuilt
    // first.
    const bool wrong = present && (c.format != kChannelFormatColor || c.dimension != 4);
    if (!present || wrong)
        ResizeVertices(count, GetAvailableChannels() | bit, wrong ? bit : 0, VertexLayouts::kVertexChannelsDefault);
    m_VertexColorsSwizzled = gGraphicsCaps.needsToSwizzleVertexColors;
    StrideIterator<ColorRGBA32> it = GetVertexData().MakeStrideIterator<ColorRGBA32>(kShaderChannelColor);
    for (uint32_t i = 0; i < count; ++i, ++it)
        *it = data[i];  // the device order is the stored order here
    m_VerticesDirty = true;
    NotifyObjectUsers(kDidModifyMesh);
}

bool Mesh::SetIndices(const uint32_t* indices, uint32_t count, uint32_t subMesh, GfxPrimitiveType topology)
{
    return SetIndicesComplex(indices, count, subMesh, topology, kRebuildCollisionTriangles);
}

bool Mesh::SetIndices(const uint16_t* indices, uint32_t count, uint32_t subMesh, GfxPrimitiveType topology)
{
    return SetIndicesComplex(indices, count, subMesh, topology, kRebuildCollisionTriangles | k16BitIndices);
}

bool Mesh::SetIndicesComplex(const void* indices, uint32_t count, uint32_t subMesh, GfxPrimitiveType topology,
                             int flags)
{
    UnshareMeshData();
    // Everything is checked before SetIndexData runs, so a refusal leaves the index buffer and the
    // sub-meshes unchanged. With kDontAssignIndices the caller only reserves room, so a null
    // pointer is accepted and the range check further down is skipped.
    if (indices == nullptr && count != 0 && (flags & kDontAssignIndices) == 0)
    {
        ErrorStringObject("failed setting triangles. triangles is NULL", GetInstanceID());
        return false;
    }
    if (subMesh >= m_SubMeshes.size())
    {
        ErrorStringObject("Failed setting triangles. Submesh index is out of bounds.", GetInstanceID());
        return false;
    }
    if (topology == kPrimitiveTriangles && count % 3 != 0)
    {
        ErrorStringObject("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.",
                          GetInstanceID());
        return false;
    }
    if ((flags & kDontAssignIndices) == 0)
    {
        const uint32_t vertices = GetVertexCount();
        bool outside = false;
        for (uint32_t i = 0; i < count && !outside; ++i)
        {
            // The flag decides how the untyped pointer is read; the two SetIndices overloads set
            // it to match their element type.
            const uint32_t index = (flags & k16BitIndices) != 0 ? static_cast<const uint16_t*>(indices)[i]
                                                                 : static_cast<const uint32_t*>(indices)[i];
            outside = index >= vertices;
        }
        if (outside)
        {
            ErrorStringObject("Failed setting triangles. Some indices are referencing out of bounds vertices. "
                              "IndexCount: " + std::to_string(count) + ", VertexCount: " + std::to_string(vertices),
                              GetInstanceID());
            return false;
        }
    }
    SetIndexData(subMesh, count, indices, topology, flags);
    if ((flags & kDontSupportSubMeshVertexRanges) != 0)
    {
        SubMesh& first = m_SubMeshes[0];
        first.firstVertex = 0;
        first.vertexCount = GetVertexCount();
        first.localAABB = m_LocalAABB;
    }
    else
    {
        // Has to follow SetIndexData, because both the range and the bounds are read back from the
        // stored indices.
        UpdateSubMeshVertexRange(subMesh);
        if ((flags & kDontRecalculateSubmeshBounds) == 0)
        {
            RecalculateSubmeshBoundsInternal(subMesh);
            NotifyBoundsChanged();
        }
    }
    if ((flags & kRebuildCollisionTriangles) != 0)
        m_CollisionMesh.VertexDataHasChanged();
    SetChannelsDirty(0, true);
    return true;
}

void Mesh::SetIndexData(uint32_t subMesh, uint32_t count, const void* data, GfxPrimitiveType topology, int flags)
{
    dynamic_array<uint8_t>& ib = m_SharedData->m_IndexBuffer;
    SubMesh& s = m_SubMeshes[subMesh];
    // Stored data is checked to keep sub-meshes inside the buffer; code-built
    // ranges keep it by construction. Both are clamped, never trusted.
    s.firstByte = std::min<uint32_t>(s.firstByte, uint32_t(ib.size()) & ~1u);
    // What the sub-mesh occupies now, cut to what the buffer really holds after its start. The
    // difference to the new size then decides how many bytes are inserted or erased.
    const uint32_t oldBytes = std::min<uint32_t>(s.indexCount * 2, uint32_t(ib.size()) - s.firstByte);
    const uint32_t newBytes = count * 2;
    if (newBytes > oldBytes)
    {
        const std::vector<uint8_t> zeros(newBytes - oldBytes, 0);
        // Room is made right behind this sub-mesh's old indices, so later sub-meshes keep their
        // data and only move. If sub-mesh 0 has 6 indices and grows to 9, 6 bytes go in at offset
        // 12 and sub-mesh 1 starts at 18 instead of 12.
        uint8_t* at = ib.data() + s.firstByte + oldBytes;
        ib.insert(at, zeros.data(), zeros.data() + zeros.size());
    }
    else if (newBytes < oldBytes)
        ib.erase(ib.data() + s.firstByte, ib.data() + s.firstByte + (oldBytes - newBytes));
    s.indexCount = count;
    s.topology = topology;
    // Each start is worked out from the sub-mesh before it, so the loop must run upwards. It
    // relies on the ranges lying back to back in array order.
    for (size_t i = subMesh + 1; i < m_SubMeshes.size(); ++i)
        m_SubMeshes[i].firstByte = m_SubMeshes[i - 1].firstByte + 2 * m_SubMeshes[i - 1].indexCount;
    if ((flags & kDontAssignIndices) != 0 || count == 0)
        return;
    uint8_t* out = ib.data() + s.firstByte;
    if ((flags & k16BitIndices) != 0)
        std::memcpy(out, data, newBytes);
    else
        for (uint32_t i = 0; i < count; ++i)
        {
            // SetIndicesComplex has checked the value against the vertex count, which SetVertices
            // limits to 65000, so it fits in 16 bits.
            const uint16_t index = uint16_t(static_cast<const uint32_t*>(data)[i]);
            std::memcpy(out + 2 * i, &index, 2);
        }
}

void Mesh::SetSubMeshCount(uint32_t count, bool recomputeBounds)
{
    UnshareMeshData();
    dynamic_array<uint8_t>& ib = m_SharedData->m_IndexBuffer;
    // A count of zero leaves no sub-mesh at all, unlike Clear, which leaves one empty sub-mesh.
    // SetIndices then refuses any sub-mesh until the count is raised again.
    if (count == 0)
    {
        ib.clear();
        m_SubMeshes.clear();
        return;
    }
    if (count < m_SubMeshes.size())
    {
        // Ranges lie in order, so cutting at the start of the first dropped sub-mesh removes the
        // indices of all dropped ones. With starts at 0, 12 and 24, a count of 1 keeps 12 bytes.
        // The minimum keeps a start past the end from growing the buffer.
        ib.resize_uninitialized(std::min<size_t>(ib.size(), m_SubMeshes[count].firstByte));
        m_SubMeshes.resize(count);
        return;
    }
    if (count == m_SubMeshes.size())
        return;
    while (m_SubMeshes.size() < count)
    {
        SubMesh s;
        // New sub-meshes are empty and start at the end of the buffer, which keeps the order
        // SetIndexData depends on when they are filled later.
        s.firstByte = uint32_t(ib.size());
        m_SubMeshes.push_back(s);
    }
    if (recomputeBounds)
    {
        RecalculateBoundsInternal();
        NotifyBoundsChanged();
    }
}

void Mesh::SetBounds(const AABB& bounds)
{
    // Replaces the box of the whole mesh only; the sub-mesh boxes stay, and a later recalculation
    // overwrites this value.
    m_LocalAABB = bounds;
    NotifyBoundsChanged();
}

void Mesh::RecalculateBounds()
{
    RecalculateBoundsInternal();
    NotifyBoundsChanged();
}

void Mesh::UpdateSubMeshVertexRange(uint32_t subMesh)
{
    SubMesh& s = m_SubMeshes[subMesh];
    const uint16_t* indices = GetSubMeshBuffer16(subMesh);
    if (s.indexCount == 0 || indices == nullptr)
    {
        s.firstVertex = 0;
        s.vertexCount = 0;
        return;
    }
    // The range spans from the lowest to the highest index used, including unused vertices between
    // them. Indices 4, 7 and 5 give a first vertex of 4 and a count of 4. The lowest starts at the
    // largest 16-bit value so that the first index replaces it.
    uint32_t lowest = 0xFFFF, highest = 0;
    for (uint32_t i = 0; i < s.indexCount; ++i)
    {
        uint16_t v;
        std::memcpy(&v, indices + i, 2);
        lowest = std::min<uint32_t>(lowest, v);
        highest = std::max<uint32_t>(highest, v);
    }
    s.firstVertex = lowest;
    s.vertexCount = highest - lowest + 1;
}

void Mesh::RecalculateBoundsInternal()
{
    MinMaxAABB box;
    const uint32_t count = GetVertexCount();
    StrideIterator<Vector3f> it = GetChannelBegin<Vector3f>(kShaderChannelVertex, kChannelFormatFloat, 3);
    // Only three-component float positions are read; with anything else the boxes become
    // zero-sized at the origin.
    const bool positions = !it.IsNull() && GetVertexData().GetChannel(kShaderChannelVertex).dimension == 3;
    if (positions)
    {
        for (uint32_t i = 0; i < count; ++i, ++it)
            box.Encapsulate(*it);
        // Each blend shape record adds the point its vertex reaches with that offset applied in
        // full. A base x of 1 with an offset of 0.5 also takes in 1.5. Offsets of several shapes
        // on one vertex are not summed. Records for vertices past the end are skipped.
        for (const BlendShapeVertex& v : m_Shapes.vertices)
            if (v.index < count)
                box.Encapsulate(*(GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex, v.index)) +
                                v.vertex);
    }
    // A box that has taken in no point is not a usable result, so a mesh without vertices or
    // readable positions gets zero extents instead.
    m_LocalAABB = count != 0 && positions ? AABB(box) : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    for (uint32_t s = 0; s < m_SubMeshes.size(); ++s)
        RecalculateSubmeshBoundsInternal(s);
}

void Mesh::RecalculateSubmeshBoundsInternal(uint32_t subMesh)
{
    SubMesh& s = m_SubMeshes[subMesh];
    const uint16_t* indices = GetSubMeshBuffer16(subMesh);
    StrideIterator<Vector3f> positions = GetChannelBegin<Vector3f>(kShaderChannelVertex, kChannelFormatFloat, 3);
    const uint32_t count = GetVertexCount();
    MinMaxAABB box;
    bool any = false;
    // Only vertices the sub-mesh refers to count, so its box can be smaller than the mesh's. Blend
    // shape offsets are not included here.
    if (indices != nullptr && !positions.IsNull() && GetVertexData().GetChannel(kShaderChannelVertex).dimension == 3)
        for (uint32_t i = 0; i < s.indexCount; ++i)
        {
            uint16_t v;
            std::memcpy(&v, indices + i, 2);
            // An index past the vertices is skipped because reading through it would leave the
            // vertex buffer.
            if (v >= count)
                continue;
            box.Encapsulate(*(positions + v));
            any = true;
        }
    s.localAABB = any ? AABB(box) : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

void Mesh::Clear(bool keepVertexLayout)
{
    UnshareMeshData();
    // Taken before the data goes, since the channel mask is needed at the end to mark the right
    // things dirty.
    const ShaderChannelMask had = GetAvailableChannels();
    // One empty sub-mesh stays, as after construction, so sub-mesh 0 can be filled straight away.
    m_SubMeshes.assign(1, SubMesh());
    ClearBlendShapes(m_Shapes);
    m_SharedData->m_IndexBuffer.clear();
    if (GetVertexCount() != 0)
    {
        // Keeping the layout leaves streams and formats in place with zero vertices. Otherwise the
        // data is swapped with an empty object, and the old storage goes when that object leaves
        // scope.
        if (keepVertexLayout)
            GetWritableVertexData().Resize(0, 0, 0, GetVertexData().GetStreamsLayout(),
                                           GetVertexData().GetChannelsLayout());
        else
        {
            VertexData empty;
            swap(GetWritableVertexData(), empty);
        }
        m_VerticesDirty = true;
    }
    m_SharedData->m_SkinningData.m_Skin.clear();
    m_VertexColorsSwizzled = false;
    ClearSkinCache();
    SetChannelsDirty(had, true);
}

void Mesh::SetChannelsDirty(ShaderChannelMask channels, bool indices)
{
    if (channels != 0)
        m_VerticesDirty = true;
    if (indices)
        m_IndicesDirty = true;
    // Positions and indices shape the collision mesh and the cached bone boxes, so a change to
    // either discards both. A change to UVs alone skips this. The users are notified in either
    // case.
    if ((channels & kPositionMask) != 0 || indices)
    {
        m_CollisionMesh.VertexDataHasChanged();
        m_CachedBonesAABB.clear();
    }
    NotifyObjectUsers(kDidModifyMesh);
}

void Mesh::AppendTriangles(std::vector<uint32_t>& out, uint32_t subMesh) const
{
    // Appends to out without clearing it, so GetTriangles can gather several sub-meshes into one
    // list. An unknown sub-mesh or a line or point topology is reported and adds nothing.
    if (subMesh >= m_SubMeshes.size())
    {
        ErrorStringObject("Failed getting triangles. Submesh index is out of bounds.", GetInstanceID());
        return;
    }
    const SubMesh& s = m_SubMeshes[subMesh];
    if (s.topology == kPrimitiveLines || s.topology == kPrimitiveLineStrip || s.topology == kPrimitivePoints)
    {
        ErrorStringObject("Failed getting triangles. Submesh topology is lines or points.", GetInstanceID());
        return;
    }
    const uint16_t* indices = GetSubMeshBuffer16(subMesh);
    if (indices == nullptr || s.indexCount == 0)
        return;
    std::vector<uint16_t> source(s.indexCount);
    std::memcpy(source.data(), indices, size_t(s.indexCount) * 2);
    if (s.topology == kPrimitiveTriangles)
        out.insert(out.end(), source.begin(), source.end());
    else if (s.topology == kPrimitiveQuads)
        for (size_t q = 0; q + 3 < source.size(); q += 4)
            out.insert(out.end(), {source[q], source[q + 1], source[q + 2], source[q], source[q + 2], source[q + 3]});
    else if (s.topology == kPrimitiveTriangleStrip)
        for (size_t j = 0; j + 2 < source.size(); ++j)
        {
            const uint32_t a = source[j], b = source[j + 1], c = source[j + 2];
            // A repeated index gives a triangle without area, so it is left out. It still advances
            // j, which keeps the winding right for the triangles that follow.
            if (a == b || b == c || a == c)
                continue;
            // Winding alternates along a strip, so odd triangles swap their first two indices. The
            // strip 0, 1, 2, 3 gives 0, 1, 2 and then 2, 1, 3, both facing the same way.
            if ((j & 1) == 0)
                out.insert(out.end(), {a, b, c});
            else
                out.insert(out.end(), {b, a, c});
        }
}

void Mesh::GetTriangles(std::vector<uint32_t>& out) const
{
    out.clear();
    for (uint32_t s = 0; s < m_SubMeshes.size(); ++s)
        AppendTriangles(out, s);
}

namespace
{
void NormaliseOrZero(float* v)
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A vector this short has no dependable direction, and dividing by zero would give non-finite
    // values, so it becomes zero. The vector (3, 0, 4) becomes (0.6, 0, 0.8).
    if (length > 0.00001f)
        for (int k = 0; k < 3; ++k)
            v[k] /= length;
    else
        v[0] = v[1] = v[2] = 0.0f;
}

// Through the upper 3x3 part of m (column by column), or through its
// transpose (rows) when transposed is set.
void Transform3x3(const float* m, const float* in, float* out, bool transposed)
{
    // For r = 1 the plain form reads elements 1, 5 and 9, and the transposed form 4, 5 and 6. The
    // input and output must be different arrays, since out[0] is written before in[0] is read for
    // the next row.
    for (int r = 0; r < 3; ++r)
        out[r] = transposed ? m[r * 4] * in[0] + m[r * 4 + 1] * in[1] + m[r * 4 + 2] * in[2]
                            : m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2];
}
}  // namespace

void Mesh::CopyTransformed(const Mesh& source, const Matrix4x4f& matrix)
{
    UnshareMeshData();
    const VertexData& from = source.GetVertexData();
    const uint32_t count = from.GetVertexCount();
    // The copy is complete before it is swapped in, so source may be this mesh. Then from and to
    // name the same data and the loops work in place, which holds because each element is read
    // before it is written.
    VertexData copy(from, from.GetChannelMask());
    swap(GetWritableVertexData(), copy);
    VertexData& to = GetWritableVertexData();
    if (to.HasChannel(kShaderChannelVertex) && IsFloatChannel(to.GetChannel(kShaderChannelVertex), 3))
    {
        StrideIterator<Vector3f> in = from.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
        StrideIterator<Vector3f> out = to.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
        for (uint32_t i = 0; i < count; ++i, ++in, ++out)
            *out = matrix.MultiplyPoint3(*in);
    }
    float inverse[16];
    // Normals need the inverse transpose to stay perpendicular under uneven scaling. Scaling x by
    // 2 turns the normal direction (1, 1, 0) into (0.5, 1, 0) before normalising. A matrix with no
    // inverse yields zero normals.
    const bool invertible = InvertMatrix4x4_Full(matrix.m_Data, inverse);
    if (to.HasChannel(kShaderChannelNormal) && IsFloatChannel(to.GetChannel(kShaderChannelNormal), 3))
    {
        uint8_t* out = to.GetChannelPointer(kShaderChannelNormal);
        const uint32_t stride = to.GetChannelStride(kShaderChannelNormal);
        for (uint32_t i = 0; i < count; ++i, out += stride)
        {
            float n[3], r[3];
            std::memcpy(n, out, 12);
            if (invertible)
                Transform3x3(inverse, n, r, true);  // the inverse transpose
            else
                r[0] = r[1] = r[2] = 0.0f;
            NormaliseOrZero(r);
            std::memcpy(out, r, 12);
        }
    }
    if (to.HasChannel(kShaderChannelTangent) && IsFloatChannel(to.GetChannel(kShaderChannelTangent), 4))
    {
        uint8_t* out = to.GetChannelPointer(kShaderChannelTangent);
        const uint32_t stride = to.GetChannelStride(kShaderChannelTangent);
        for (uint32_t i = 0; i < count; ++i, out += stride)
        {
            // Tangents lie in the surface and go through the matrix itself. Only the first 12 of
            // the 16 bytes are read and written, so the fourth component keeps its value.
            float t[3], r[3];
            std::memcpy(t, out, 12);
            Transform3x3(matrix.m_Data, t, r, false);
            NormaliseOrZero(r);
            std::memcpy(out, r, 12);
        }
    }
    // When the mesh is transformed onto itself, these are already its own and need no copying.
    if (&source != this)
    {
        m_SharedData->m_IndexBuffer = source.GetIndexBuffer();
        m_SubMeshes = source.m_SubMeshes;
        m_SharedData->m_SkinningData.m_Skin = source.GetBoneWeights();
    }
    m_VertexColorsSwizzled = source.m_VertexColorsSwizzled;
    m_LocalAABB = source.m_LocalAABB;
    m_CollisionMesh.VertexDataHasChanged();
    SetChannelsDirty(from.GetChannelMask(), true);
    ClearSkinCache();
}

bool Mesh::SetBoneWeights(const BoneInfluence* weights, uint32_t count)
{
    // Weights are one per vertex, so the count must match. A count of zero is accepted with a null
    // pointer and removes the skin.
    if (count != 0 && (weights == nullptr || count != GetVertexCount()))
    {
        ErrorString(OutOfBounds("boneWeights"));
        return false;
    }
    UnshareMeshData();
    m_SharedData->m_SkinningData.m_Skin.assign(weights, weights + count);
    ClearSkinCache();
    m_VerticesDirty = true;
    return true;
}

void Mesh::SetBindPoses(const Matrix4x4f* poses, uint32_t count)
{
    UnshareMeshData();
    m_SharedData->m_SkinningData.m_BindPose.assign(poses, poses + count);
    // Anything cached from the old poses no longer fits. The same holds after new weights or blend
    // shapes, which clear the cache too.
    ClearSkinCache();
}

void Mesh::SetBlendShapeData(const BlendShapeData& shapes)
{
    // Validate returns null when the data is acceptable and a reason otherwise. It checks against
    // the present vertex count, so vertices have to be set first. Refused data leaves the earlier
    // shapes in place.
    if (const char* failed = shapes.Validate(GetVertexCount()))
    {
        ErrorStringObject(std::string("Mesh blend shapes refused: ") + failed, GetInstanceID());
        return;
    }
    m_Shapes.vertices = shapes.vertices;
    m_Shapes.shapes = shapes.shapes;
    m_Shapes.channels = shapes.channels;
    m_Shapes.fullWeights = shapes.fullWeights;
    ClearSkinCache();
}

Mesh* Mesh::GetInstantiatedMesh(Mesh* mesh, Object& owner)
{
    // A mesh already belonging to this owner is returned as it is, so repeated calls do not pile
    // up copies.
    if (mesh != nullptr && mesh->m_Owner == owner.GetInstanceID())
        return mesh;
    // Only logged; the instance is still made.
    if (!IsWorldPlaying())
        ErrorStringObject("Instantiating mesh due to calling MeshFilter.mesh during edit mode. This will leak meshes. "
                          "Please use MeshFilter.sharedMesh instead.",
                          owner.GetInstanceID());
    if (mesh != nullptr && mesh->GetVertexData().GetDataPtr() != nullptr)
    {
        Mesh* copy = static_cast<Mesh*>(Object::Produce(ClassID_Mesh, 0, kMemBaseObject, kCreateAndRegister));
        CopySerialized(*mesh, *copy);
        // Name and owner are set after the copy, so copied values cannot replace them.
        copy->SetName((std::string(mesh->GetName()) + " Instance").c_str());
        copy->m_Owner = owner.GetInstanceID();
        copy->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return copy;
    }
    // Reached with no mesh or with one that has no vertex data. The latter is not copied: it is
    // reset, renamed after the owner and taken over by it, and the caller gets the same object
    // back.
    if (mesh == nullptr)
        mesh = static_cast<Mesh*>(Object::Produce(ClassID_Mesh, 0, kMemBaseObject, kCreateAndRegister));
    mesh->Reset();
    mesh->SetName(owner.GetName());
    mesh->m_Owner = owner.GetInstanceID();
    mesh->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return mesh;
}

void RegisterClass_Mesh()
{
    RegisterInitializeClassCallback(ClassID_Mesh, &Mesh::RegisterClass, nullptr, nullptr, nullptr);
}

namespace
{
void RegisterMeshClassesWithContext(ClassRegistrationContext&)
{
    // Adapts the registration to the callback signature, which passes a context that is not needed
    // here.
    RegisterClass_Mesh();
}
}  // namespace

void RegisterMeshClasses()
{
    RegisterModuleClassRegistration(&RegisterMeshClassesWithContext);
}
