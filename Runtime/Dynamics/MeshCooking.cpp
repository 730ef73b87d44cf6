/*
 * Turns a mesh into kit collision meshes, either at once or as bytes stored for later. Extraction
 * gathers the vertices and one 16-bit triangle list from the submeshes, cooking writes them to a
 * stream in the kit's format, and the physics SDK builds the mesh from such a stream. MemoryStream
 * serves both ends: it owns and grows its buffer when written, and borrows the caller's bytes when
 * read. Failures come back as false or null, and the kit objects for cooking and physics must
 * exist first.
 */
#include "Runtime/Dynamics/MeshCooking.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Mesh/MeshWelding.h"
#include "Runtime/Mesh/Stripify.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

// Null data means an owned buffer that write can grow; otherwise the stream borrows the bytes,
// which must outlive it. The const_cast is tolerable because write refuses borrowed buffers.
MemoryStream::MemoryStream(const uint8_t* data, uint32_t size) : m_OwnsBuffer(data == nullptr), m_Capacity(size)
{
    if (m_OwnsBuffer)
        m_Buffer = size > 0 ? static_cast<uint8_t*>(malloc_internal(size, 16, kMemFile, 0, __FILE__, __LINE__))
                            : nullptr;
    else
        m_Buffer = const_cast<uint8_t*>(data);
}

MemoryStream::~MemoryStream()
{
    if (m_OwnsBuffer && m_Buffer != nullptr)
        free_alloc_internal(m_Buffer, kMemFile);
}

uint32_t MemoryStream::read(void* destination, uint32_t count)
{
    // Clamped to what is left: at position 8 of 10, a request for 4 copies 2 and returns 2. The
    // limit is the capacity, not the written size, so reading back an owned stream would run on
    // into unwritten bytes.
    const uint32_t copied = std::min(count, m_Capacity - m_ReadPosition);
    if (copied > 0)
        std::memcpy(destination, m_Buffer + m_ReadPosition, copied);
    m_ReadPosition += copied;
    return copied;
}

uint32_t MemoryStream::write(const void* source, uint32_t count)
{
    if (!m_OwnsBuffer)
        return 0;
    // The sum is taken in 64 bits so that it cannot wrap. An exact fit grows the buffer too.
    if (uint64_t(m_WritePosition) + count >= m_Capacity)
    {
        // The first write of 100 bytes into an empty stream gives a capacity of 4096; one of 5000
        // bytes gives 10000.
        const uint32_t growth = count <= 4096 ? 4096 : 2 * count;
        const uint32_t capacity = m_Capacity + growth;
        auto* grown = static_cast<uint8_t*>(malloc_internal(capacity, 16, kMemFile, 0, __FILE__, __LINE__));
        // The old buffer is still in place here, so a failed allocation loses nothing already
        // written.
        if (grown == nullptr)
            return 0;
        if (m_WritePosition > 0)
            std::memcpy(grown, m_Buffer, m_WritePosition);
        if (m_Buffer != nullptr)
            free_alloc_internal(m_Buffer, kMemFile);
        m_Buffer = grown;
        m_Capacity = capacity;
    }
    std::memcpy(m_Buffer + m_WritePosition, source, count);
    m_WritePosition += count;
    return count;
}

// --- Where a mesh comes from ---

std::string GetMeshAssetPathDescriptive(const Mesh&)
{
    // A player has no asset paths.
    return "Mesh asset path \"\"";
}

std::string GetMeshNameDescriptive(const Mesh& mesh)
{
    return std::string("Mesh name \"") + mesh.GetName() + "\"";
}

std::string GetMeshLocationDetail(Mesh& mesh)
{
    std::string user;
    // The owner is looked up by ID when the message is built; without a live owner the hierarchy
    // path stays empty.
    if (Object* owner = Object::IDToPointer(mesh.GetOwner()))
        user = GetSceneHierarchyPathDescriptive(owner);
    const std::string asset = std::string(ConcatWithSeparator(user, ", ", GetMeshAssetPathDescriptive(mesh)));
    return std::string(ConcatWithSeparator(asset, " ", GetMeshNameDescriptive(mesh)));
}

// --- Extraction ---

namespace
{
const char* TopologyName(int32_t topology)
{
    // Indexed by the topology value, so the order must follow the primitive type constants.
    static const char* const kNames[] = {"Triangles", "TriangleStrip", "Quads", "Lines", "LineStrip", "Points"};
    return topology >= 0 && topology <= 5 ? kNames[topology] : "Unknown type";
}

void ExtractionError(std::string_view message, Mesh& mesh)
{
    ErrorStringObject(std::string(message) + " " + GetMeshLocationDetail(mesh), mesh.GetInstanceID());
}
}  // namespace

// Fills the outputs only when it returns true; after a failure they may hold part of the mesh. A
// mesh without vertices fails silently, the other failures log an error.
bool ExtractDataFromMesh(Mesh& mesh, std::vector<Vector3f>& vertices, std::vector<uint16_t>& indices,
                         std::vector<uint16_t>& remap)
{
    const uint32_t vertexCount = mesh.GetVertexCount();
    if (vertexCount == 0)
        return false;
    if (!mesh.HasVertexData())
    {
        ExtractionError("CollisionMeshData couldn't be created because the mesh has been marked as non-accessible.",
                        mesh);
        return false;
    }
    vertices.resize(vertexCount);
    mesh.ExtractVertexArray(vertices.data());
    indices.clear();
    for (uint32_t i = 0; i < mesh.GetSubMeshCount(); ++i)
    {
        const SubMesh& subMesh = mesh.GetSubMesh(i);
        const uint16_t* buffer = mesh.GetSubMeshBuffer16(i);
        if (buffer == nullptr)
        {
            ExtractionError(Format("Failed getting triangles. Submesh %u has no indices.", i), mesh);
            return false;
        }
        // An offset rather than an iterator, because the inserts below may move the vector's
        // storage.
        const size_t first = indices.size();
        if (subMesh.topology == kPrimitiveTriangles)
            indices.insert(indices.end(), buffer, buffer + subMesh.indexCount);
        else if (subMesh.topology == kPrimitiveTriangleStrip)
        {
            std::vector<uint16_t> triangles;
            triangles.reserve(size_t(CountTrianglesInStrip(buffer, int32_t(subMesh.indexCount))) * 3);
            Destripify(buffer, int32_t(subMesh.indexCount), triangles);
            indices.insert(indices.end(), triangles.begin(), triangles.end());
        }
        else
        {
            LudraStr message = Format(
                "Failed to extract collision data: Submesh %u uses unsupported primitive type \"%s\". Please use "
                "either \"%s\" or \"%s\".",
                i, TopologyName(subMesh.topology), "TriangleStrip", "Triangles");
            if (subMesh.topology == kPrimitiveQuads)
                message += " Please make sure you have unchecked \"Keep Quads\" on your model's Import Settings.";
            ExtractionError(message, mesh);
            return false;
        }
        // Nothing reads past the vertices.
        const bool inRange = std::all_of(indices.begin() + ptrdiff_t(first), indices.end(),
                                         [&](uint16_t index) { return index < vertexCount; });
        if (!inRange)
        {
            ExtractionError(Format("Failed to extract collision data: Submesh %u has an index past the %u vertices.",
                                   i, vertexCount),
                            mesh);
            return false;
        }
    }
    // Drops an incomplete last triangle: 8 indices become 6.
    indices.resize(indices.size() / 3 * 3);
    WeldVertexArray(vertices, indices, remap);
    return true;
}

// --- Cooking ---

bool CreatePxStreamFromLudraMesh(Mesh& mesh, bool convex, const Matrix4x4f& matrix, int transformType,
                                 PxOutputStream& stream)
{
    // The steps run in a fixed order: extract and weld in mesh space, then transform, then cook.
    // The descriptions only point into the local vectors, so those must live until the cook call
    // returns.
    PxCooking* cooking = PhysicsManager::GetCooking();
    if (cooking == nullptr)
        return false;
    std::vector<Vector3f> vertices;
    std::vector<uint16_t> indices;
    std::vector<uint16_t> remap;
    if (!ExtractDataFromMesh(mesh, vertices, indices, remap))
        return false;
    // For kCookNoScale the matrix is ignored, whatever it holds.
    if (transformType != kCookNoScale)
    {
        for (Vector3f& v : vertices)
            v = matrix.MultiplyPoint3(v);
    }
    if (convex)
    {
        PxConvexMeshDesc desc;
        desc.points.stride = sizeof(Vector3f);
        desc.points.count = uint32_t(vertices.size());
        desc.points.data = vertices.data();
        // The kit computes the hull from the points, so the extracted indices go unused on this
        // path.
        desc.flags = PxConvexFlag::eCOMPUTE_CONVEX;
        desc.vertexLimit = 256;
        return cooking->cookConvexMesh(desc, stream);
    }
    PxTriangleMeshDesc desc;
    desc.points.stride = sizeof(Vector3f);
    desc.points.count = uint32_t(vertices.size());
    desc.points.data = vertices.data();
    desc.triangles.stride = 3 * sizeof(uint16_t);
    desc.triangles.count = uint32_t(indices.size() / 3);
    desc.triangles.data = indices.data();
    desc.flags = PxMeshFlag::e16_BIT_INDICES;
    // A mirrored scale turns the triangles inside out: the winding flips back.
    if ((transformType & kCookOddNegativeScale) != 0)
        desc.flags |= PxMeshFlag::eFLIPNORMALS;
    desc.convexEdgeThreshold = 0.001f;
    return cooking->cookTriangleMesh(desc, stream);
}

namespace
{
// The result is a PxConvexMesh or a PxTriangleMesh behind a void pointer, and the caller must cast
// it by the same convex flag.
void* MeshFromStream(bool convex, MemoryStream& stream)
{
    PxPhysics* physics = PhysicsManager::GetDynamicsSDK();
    if (physics == nullptr)
        return nullptr;
    if (convex)
        return physics->createConvexMesh(stream);
    return physics->createTriangleMesh(stream);
}
}  // namespace

void* CreatePxMeshFromLudraMesh(Mesh& mesh, bool convex, const Matrix4x4f& matrix, int transformType)
{
    MemoryStream stream(nullptr, 0);
    if (!CreatePxStreamFromLudraMesh(mesh, convex, matrix, transformType, stream))
        return nullptr;
    // A second stream limits reading to the bytes written, as the first one's capacity is larger.
    // It borrows that buffer, so the first stream must stay alive until the mesh is built.
    MemoryStream reader(stream.GetData(), stream.GetWrittenSize());
    return MeshFromStream(convex, reader);
}

bool BakePxMeshStreamFromLudraMesh(Mesh& mesh, bool convex, bool platformFlag, std::vector<uint8_t>& bytes)
{
    PxCooking* cooking = PhysicsManager::GetCooking();
    bytes.clear();
    if (cooking == nullptr)
        return false;
    // The cooking object is shared, so its parameters are saved and put back before the result is
    // looked at; a failed cook must not leave the changed platform behind.
    const PxCookingParams saved = cooking->getParams();
    PxCookingParams params = saved;
    params.targetPlatform = platformFlag ? 1 : 0;
    cooking->setParams(params);
    MemoryStream stream(nullptr, 0);
    const bool cooked = CreatePxStreamFromLudraMesh(mesh, convex, Matrix4x4f::identity, kCookNoScale, stream);
    cooking->setParams(saved);
    if (!cooked)
        return false;
    bytes.assign(stream.GetData(), stream.GetData() + stream.GetWrittenSize());
    return true;
}

void* CreatePxMeshFromPxStream(bool convex, const uint8_t* data, size_t size)
{
    // The stream counts in 32 bits, so a larger size would be cut short by the cast below.
    if (data == nullptr || size == 0 || size > 0xFFFFFFFFu)
        return nullptr;
    MemoryStream stream(data, uint32_t(size));
    return MeshFromStream(convex, stream);
}
