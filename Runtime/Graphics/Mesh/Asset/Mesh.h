// The triangle-geometry asset: vertex channels, one 16-bit index buffer shared
// by the sub-meshes, bone weights and bind poses, blend shapes, and the device
// buffers of its uploaded copy. The vertex and index data live in a
// reference-counted block that every edit first makes private (copy on
// write), so other threads and the device keep a consistent copy.
//
// Invariants: the vertex count is below 65536; every index of a sub-mesh is
// below the vertex count; sub-meshes follow one another in the index buffer
// in sub-mesh order and firstByte + 2 x indexCount lies within it; m_Skin is
// empty or has one entry per vertex. Loading checks all of these and drops
// the geometry of a mesh that breaks one.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Mesh/Asset/BlendShapes.h"
#include "Runtime/Mesh/BoneInfluence.h"
#include "Runtime/Mesh/IntermediateUsers.h"
#include "Runtime/Mesh/VertexData.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Threads/ThreadSharedObject.h"

class IndexBuffer;
class VertexBuffer;
class VertexDeclaration;
class MeshVertexFormat;
struct MessageIdentifier;
struct MeshBuffers;
struct Vector2f;
struct Vector4f;
struct ColorRGBA32;
struct ColorRGBAf;

struct SubMesh
{
    int32_t topology = kPrimitiveTriangles;
    uint32_t firstByte = 0;
    uint32_t indexCount = 0;
    uint32_t baseVertex = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    // Where the triangle-list copy of a strip or quads sub-mesh lies in the
    // device index buffer.
    uint32_t convertedFirstByte = 0;
    uint32_t convertedIndexCount = 0;
    AABB localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));

    static const char* GetTypeString() { return "SubMesh"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct MeshSkinningData
{
    dynamic_array<Matrix4x4f> m_BindPose{kMemVertexData};
    dynamic_array<BoneInfluence> m_Skin{kMemVertexData};
    // Built on first request from m_Skin.
    dynamic_array<BoneInfluence2> m_Skin2Bones{kMemVertexData};
    dynamic_array<int32_t> m_Skin1Bone{kMemVertexData};
};

class SharedMeshData : public ThreadSharedObject
{
public:
    SharedMeshData() = default;
    // A private copy of every array and every vertex channel.
    explicit SharedMeshData(const SharedMeshData& other);
    ~SharedMeshData() override = default;

    VertexData m_VertexData;
    dynamic_array<uint8_t> m_IndexBuffer{kMemVertexData};
    MeshSkinningData m_SkinningData;
};

class Mesh;
class PhysicsModuleMesh;

// The physics record of a mesh: its cooked kit meshes (through the physics
// interface, opaque here), made from the baked bytes a file carries, on the
// loading thread when the usage flags ask for them, or when a collider
// first needs them. Without a physics module nothing is cooked.
struct CollisionMeshData
{
    CollisionMeshData() = default;
    CollisionMeshData(const CollisionMeshData&) = delete;
    CollisionMeshData& operator=(const CollisionMeshData&) = delete;
    ~CollisionMeshData() { Cleanup(); }

    // Read from the file; refused bytes leave no kit mesh.
    dynamic_array<uint8_t> bakedConvex{kMemVertexData};
    dynamic_array<uint8_t> bakedTriangles{kMemVertexData};
    PhysicsModuleMesh* convexMesh = nullptr;
    PhysicsModuleMesh* triangleMesh = nullptr;
    // The vertices changed while a cooked mesh existed: colliders cook their own.
    bool stale = false;

    void VertexDataHasChanged();
    void Cleanup();
    // The cached kit mesh, cooked now when there is none (null on failure).
    PhysicsModuleMesh* GetSharedNxMesh(Mesh& mesh);
    PhysicsModuleMesh* GetSharedNxConvexMesh(Mesh& mesh);
    void AwakeFromLoadThreaded(Mesh& mesh);
    // After reading: the kit meshes of the baked bytes.
    void CreateFromBakedBytes();
};

// What a draw of a mesh needs: its index buffer, vertex streams and declaration.
struct MeshBuffers
{
    IndexBuffer* indexBuffer = nullptr;
    int32_t vertexStreamCount = 0;
    VertexStreamSource vertexStreams[kMaxVertexStreams];
    VertexDeclaration* vertexDecl = nullptr;
};

// Options of Mesh::SetIndicesComplex.
enum
{
    k16BitIndices = 1,
    kRebuildCollisionTriangles = 4,
    kDontAssignIndices = 8,
    kDontSupportSubMeshVertexRanges = 16,
    kDontRecalculateSubmeshBounds = 32
};

class Mesh : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID_Mesh;
    using Super = NamedObject;
    static const ObjectTransferRedirects<Mesh> kTransferRedirects;
    static void RegisterClass() { RegisterObjectClass<Mesh>("Mesh", false); }

    static constexpr uint32_t kMaxVertexCount = 65535;

    Mesh(MemLabelId label, ObjectCreationMode mode);
    ~Mesh() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AwakeFromLoadThreaded() override;
    bool ShouldIgnoreInGarbageDependencyTracking() override { return true; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // --- Shared data ---
    void UnshareMeshData();
    // Takes one more reference; the caller releases it (with kMemVertexData).
    SharedMeshData* AcquireSharedMeshData();
    const SharedMeshData& GetSharedData() const { return *m_SharedData; }

    // --- Users ---
    // Each user links and unlinks its own node (data: the user object).
    void AddObjectUser(ListNode<Object>& node) { m_ObjectUsers.push_back(node); }
    void NotifyObjectUsers(const MessageIdentifier& message);
    IntermediateUsers& GetIntermediateUsers() { return m_IntermediateUsers; }

    // --- Reading ---
    uint32_t GetSubMeshCount() const { return uint32_t(m_SubMeshes.size()); }
    const SubMesh& GetSubMesh(uint32_t index) const { return m_SubMeshes[index]; }
    // The smaller (signed) of index and the last sub-mesh; 0 without any.
    int32_t GetSubMeshIndex(int32_t index) const;
    uint32_t GetTotalIndexCount() const { return uint32_t(GetIndexBuffer().size() / 2); }
    const dynamic_array<uint8_t>& GetIndexBuffer() const { return m_SharedData->m_IndexBuffer; }
    const uint16_t* GetSubMeshBuffer16(uint32_t subMesh) const;
    int32_t GetPrimitiveCount() const;
    uint32_t GetVertexCount() const { return GetVertexData().GetVertexCount(); }
    const VertexData& GetVertexData() const { return m_SharedData->m_VertexData; }
    ShaderChannelMask GetAvailableChannels() const { return GetVertexData().GetChannelMask(); }
    template <class T>
    StrideIterator<T> GetChannelBegin(ShaderChannel channel, uint8_t format, uint8_t minDimension) const;
    template <class T>
    StrideIterator<T> GetChannelEnd(ShaderChannel channel, uint8_t format, uint8_t minDimension) const;
    void ExtractVertexArray(Vector3f* out) const;
    void ExtractColorArray(ColorRGBA32* out) const;
    void ExtractColorArray(ColorRGBAf* out) const;
    void ExtractUvArray(int uvSet, float* out, int components) const;
    void GetVertexBufferData(VertexBufferData& out) const { GetVertexData().GetVertexBufferData(out); }
    // The batcher's view of the vertices, kept in the mesh so that fetching it
    // per draw allocates nothing; refreshed by each call and valid until the
    // vertices change.
    const VertexBufferData& RefreshBatchVertexBufferData()
    {
        GetVertexBufferData(m_BatchVertexData);
        return m_BatchVertexData;
    }
    bool CanAccessFromScript() const { return m_IsReadable; }
    const AABB& GetLocalAABB() const { return m_LocalAABB; }
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    void SetKeepVertices(bool keep) { m_KeepVertices = keep; }
    void SetKeepIndices(bool keep) { m_KeepIndices = keep; }
    uint8_t GetMeshCompression() const { return m_MeshCompression; }
    void SetMeshCompression(uint8_t level) { m_MeshCompression = level; }
    int32_t GetMeshID() const { return m_MeshID; }
    int32_t GetOwner() const { return m_Owner; }
    bool GetVerticesDirty() const { return m_VerticesDirty; }
    bool GetIndicesDirty() const { return m_IndicesDirty; }
    bool GetVertexColorsSwizzled() const { return m_VertexColorsSwizzled; }
    const BlendShapeData& GetBlendShapeData() const { return m_Shapes; }
    const dynamic_array<Matrix4x4f>& GetBindPoses() const { return m_SharedData->m_SkinningData.m_BindPose; }
    const dynamic_array<BoneInfluence>& GetBoneWeights() const { return m_SharedData->m_SkinningData.m_Skin; }
    // The path hash of each bone and of the root bone below the animator
    // whose skeleton drives the mesh (0: none stored).
    const dynamic_array<uint32_t>& GetBoneNameHashes() const { return m_BoneNameHashes; }
    uint32_t GetRootBoneNameHash() const { return m_RootBoneNameHash; }
    int32_t GetMeshUsageFlags() const { return m_MeshUsageFlags; }
    void SetMeshUsageFlags(int32_t flags) { m_MeshUsageFlags = flags; }
    // The collision meshes: shared by colliders at scales the kit applies.
    PhysicsModuleMesh* GetSharedPxMesh() { return m_CollisionMesh.GetSharedNxMesh(*this); }
    PhysicsModuleMesh* GetSharedPxConvexMesh() { return m_CollisionMesh.GetSharedNxConvexMesh(*this); }
    bool IsCollisionDataStale() const { return m_CollisionMesh.stale; }
    // False once the vertices were dropped after upload (a read-only mesh).
    bool HasVertexData() const { return GetVertexData().GetDataPtr() != nullptr; }
    CollisionMeshData& GetCollisionMeshData() { return m_CollisionMesh; }

    // --- Vertex colour order ---
    void SwizzleVertexColorsIfNeeded(bool convert);
    void UnswizzleVertexColors(bool convert);

    // --- Editing ---
    void SetVertices(const Vector3f* data, uint32_t count);
    void SetNormals(const Vector3f* data, uint32_t count);
    void SetTangents(const Vector4f* data, uint32_t count);
    void SetUv(int uvSet, const float* data, int components, uint32_t count);
    void SetUv(int uvSet, const Vector2f* data, uint32_t count);
    void SetColors(const ColorRGBA32* data, uint32_t count);
    bool SetIndices(const uint32_t* indices, uint32_t count, uint32_t subMesh, GfxPrimitiveType topology);
    bool SetIndices(const uint16_t* indices, uint32_t count, uint32_t subMesh, GfxPrimitiveType topology);
    bool SetIndicesComplex(const void* indices, uint32_t count, uint32_t subMesh, GfxPrimitiveType topology,
                           int flags);
    void SetSubMeshCount(uint32_t count, bool recomputeBounds);
    void SetBounds(const AABB& bounds);
    void RecalculateBounds();
    void Clear(bool keepVertexLayout);
    bool ResizeVertices(uint32_t count, ShaderChannelMask channels);
    bool ResizeVertices(uint32_t count, ShaderChannelMask channels, ShaderChannelMask recreate,
                        const VertexChannelsLayout& channelLayout);
    bool ResizeVertices(uint32_t count, ShaderChannelMask channels, ShaderChannelMask recreate,
                        const VertexChannelsLayout& channelLayout, const VertexStreamsLayout& streamLayout);
    void SetChannelsDirty(ShaderChannelMask channels, bool indices);
    void MarkDynamic() { m_BufferMode = kGfxBufferModeDynamic; }
    void SetBufferLabel(GfxBufferLabel label) { m_BufferLabel = uint8_t(label); }
    void GetTriangles(std::vector<uint32_t>& out) const;
    void AppendTriangles(std::vector<uint32_t>& out, uint32_t subMesh) const;
    void CopyTransformed(const Mesh& source, const Matrix4x4f& matrix);
    // Engine setters of the skin (one influence per vertex, or none) and the
    // bind poses; the blend shapes are replaced as a whole.
    bool SetBoneWeights(const BoneInfluence* weights, uint32_t count);
    void SetBindPoses(const Matrix4x4f* poses, uint32_t count);
    void SetBoneNameHashes(const uint32_t* hashes, uint32_t count) { m_BoneNameHashes.assign(hashes, hashes + count); }
    void SetRootBoneNameHash(uint32_t hash) { m_RootBoneNameHash = hash; }
    void SetBlendShapeData(const BlendShapeData& shapes);
    VertexStreamsLayout CalculateStreamsLayout() const;
    // Exchanges the byte order of the index bytes and of the vertex data's
    // float and half components: what a file of the other byte order stores
    // in those untyped blocks (the asset writer's big-endian files).
    void SwapGeometryByteOrder();
    static Mesh* GetInstantiatedMesh(Mesh* mesh, Object& owner);

    // --- Skinning data ---
    // 4: m_Skin; 2 and 1: the caches, built on first request; else null.
    const void* GetSkinInfluence(int bonesPerVertex);
    VertexBuffer* QueryGpuSkinSourceBuffer(int bonesPerVertex);
    void InvalidateGpuSkinSourceBuffers();
    void ClearSkinCache();
    bool VerifyBoneIndices(int32_t boneCount);
    const dynamic_array<MinMaxAABB>& GetCachedBonesBounds();

    // --- Device buffers ---
    void UploadMeshData(bool markNoLongerReadable);
    void UpdateVertexFormat();
    void CreateMesh();
    bool GetMeshBuffers(MeshBuffers& out, ShaderChannelMask wanted, Mesh* secondary = nullptr, bool append = false);
    DrawBuffersRange GetSubMeshDrawBuffersRange(int32_t subMesh, bool stripsAsTriangles) const;
    const MeshVertexFormat* GetVertexFormat() const { return m_UploadedData.vertexFormat; }
    IndexBuffer* GetIndexBufferObject() const { return m_UploadedData.indexBuffer; }
    VertexBuffer* GetVertexStreamBuffer(int stream) const { return m_UploadedData.streams[stream].buffer; }

    struct UploadedData
    {
        IndexBuffer* indexBuffer = nullptr;
        VertexStreamSource streams[kMaxVertexStreams];
        MeshVertexFormat* vertexFormat = nullptr;
        ~UploadedData() { Unload(); }
        void UnloadVertexStream(int stream);
        void UnloadIndexBuffer();
        void Unload();
    };

private:
    friend class CompressedMesh;

    template <class TransferFunction>
    void TransferVertexData(TransferFunction& transfer, VertexData& data);
    template <class TransferFunction>
    void TransferOldVertexArrays(TransferFunction& transfer);
    // Checks what a file gave; a mesh that fails loses its geometry and one
    // error names it and the check.
    void CheckLoadedGeometry();
    void DropGeometry();
    void SetIndexData(uint32_t subMesh, uint32_t count, const void* data, GfxPrimitiveType topology, int flags);
    void UpdateSubMeshVertexRange(uint32_t subMesh);
    void RecalculateBoundsInternal();
    void RecalculateSubmeshBoundsInternal(uint32_t subMesh);
    void NotifyBoundsChanged();
    void ComputeBoneBindPoseAABB();
    bool AnyIndexAtOrAbove(uint32_t count) const;
    void ReleaseSharedData();
    VertexData& GetWritableVertexData() { return m_SharedData->m_VertexData; }

    SharedMeshData* m_SharedData = nullptr;
    uint8_t m_MeshCompression = 0;
    bool m_IsReadable = true;
    bool m_KeepVertices = false;
    bool m_KeepIndices = false;
    int32_t m_MeshID = 0;
    int32_t m_MeshUsageFlags = 0;
    std::vector<SubMesh> m_SubMeshes;
    BlendShapeData m_Shapes;
    dynamic_array<uint32_t> m_BoneNameHashes{kMemVertexData};
    uint32_t m_RootBoneNameHash = 0;
    dynamic_array<MinMaxAABB> m_CachedBonesAABB{kMemVertexData};
    VertexBuffer* m_GpuSkinSourceBuffers[3] = {nullptr, nullptr, nullptr};
    int32_t m_MaxBoneIndex = -1;
    AABB m_LocalAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    CollisionMeshData m_CollisionMesh;
    List<ListNode<Object>> m_ObjectUsers;
    IntermediateUsers m_IntermediateUsers;
    int32_t m_Owner = 0;
    UploadedData m_UploadedData;
    VertexBufferData m_BatchVertexData;
    bool m_VerticesDirty = true;
    bool m_IndicesDirty = true;
    uint8_t m_BufferMode = kGfxBufferModeImmutable;
    uint8_t m_BufferLabel = kGfxBufferLabelDefault;
    bool m_VertexColorsSwizzled = false;
};

template <class T>
StrideIterator<T> Mesh::GetChannelBegin(ShaderChannel channel, uint8_t format, uint8_t minDimension) const
{
    const ChannelInfo& c = GetVertexData().GetChannel(channel);
    if (c.format != format || c.dimension < minDimension)
        return StrideIterator<T>();
    return GetVertexData().MakeStrideIterator<T>(channel, 0);
}

template <class T>
StrideIterator<T> Mesh::GetChannelEnd(ShaderChannel channel, uint8_t format, uint8_t minDimension) const
{
    const ChannelInfo& c = GetVertexData().GetChannel(channel);
    if (c.format != format || c.dimension < minDimension)
        return StrideIterator<T>();
    return GetVertexData().MakeStrideIterator<T>(channel, GetVertexCount());
}

void RegisterClass_Mesh();
