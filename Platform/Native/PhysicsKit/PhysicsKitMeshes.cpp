// Triangle and convex meshes, their cooking and checked reading, and height
// fields.

#include "Platform/Native/PhysicsKit/PhysicsKit.h"

#include "Platform/Native/PhysicsKit/PhysicsKitInternal.h"
#include "Platform/Native/PhysicsKit/PhysicsKitMath.h"
#include "Platform/Native/PhysicsKit/PhysicsKitState.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <LinearMath/btConvexHull.h>

using namespace pxkit;

// --- Meshes and cooking ---

namespace
{
// Both cooked formats open with the same twelve bytes: four magic bytes, a uint32 version and a
// uint32 payload size. The magic is what keeps createConvexMesh from accepting a triangle file and
// createTriangleMesh from accepting a convex one.
constexpr char kConvexMagic[4] = {'L', 'K', 'C', 'X'};
constexpr char kTriangleMagic[4] = {'L', 'K', 'T', 'R'};
constexpr uint32_t kCookedVersion = 1;
// Far above any mesh a collider needs; refuses sizes that only a damaged
// file would name before anything is allocated for them.
constexpr uint32_t kLargestPayload = 256u << 20;
// Limits points and triangles alike. The payload limit can bite first: 2^24 points of 12 bytes
// already take 192 of the 256 MiB.
constexpr uint32_t kLargestCount = 1u << 24;

// Collects a whole payload in memory, because the header, which goes out first, must hold its
// size.
struct ByteWriter
{
    std::vector<uint8_t> bytes;
    void Put(const void* data, size_t size)
    {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    }
    // Writes the host's byte order, which the readers take back with plain memcpy. A change to
    // either side needs the other, and a new kCookedVersion.
    void Put32(uint32_t value) { Put(&value, 4); }
};

// Sends the header, then the payload, and succeeds only if the stream took every byte. An
// oversized payload is refused before anything is written, since ReadCooked would turn it down. A
// failed write can leave part of the file in the stream.
bool WriteCooked(const char (&magic)[4], const ByteWriter& payload, PxOutputStream& stream)
{
    if (payload.bytes.size() > kLargestPayload)
        return false;
    uint8_t header[12];
    std::memcpy(header, magic, 4);
    const uint32_t version = kCookedVersion;
    const uint32_t size = uint32_t(payload.bytes.size());
    std::memcpy(header + 4, &version, 4);
    std::memcpy(header + 8, &size, 4);
    return stream.write(header, 12) == 12 && stream.write(payload.bytes.data(), size) == size;
}

// The payload after a checked header; false (reported) for anything else.
bool ReadCooked(const char (&magic)[4], PxInputStream& stream, std::vector<uint8_t>& payload)
{
    uint8_t header[12];
    // The length is tested first, so memcmp never looks at header bytes that were not read.
    if (stream.read(header, 12) != 12 || std::memcmp(header, magic, 4) != 0)
    {
        gFoundation->report(PxErrorCode::eINVALID_PARAMETER, "Cooked mesh: not a cooked mesh of this kind", __FILE__,
                            __LINE__);
        return false;
    }
    uint32_t version, size;
    std::memcpy(&version, header + 4, 4);
    std::memcpy(&size, header + 8, 4);
    // The size is bounded here, before the loop below trusts it as its end.
    if (version != kCookedVersion || size > kLargestPayload)
    {
        gFoundation->report(PxErrorCode::eINVALID_PARAMETER, "Cooked mesh: unknown version or size", __FILE__,
                            __LINE__);
        return false;
    }
    // Read as the bytes arrive: a short stream never makes a large buffer.
    payload.clear();
    uint8_t chunk[4096];
    while (payload.size() < size)
    {
        // For a size of 10000 the reads ask for 4096, 4096 and 1808 bytes. The payload never
        // outgrows size, so the subtraction cannot wrap.
        const uint32_t want = std::min<uint32_t>(sizeof(chunk), size - uint32_t(payload.size()));
        const uint32_t got = stream.read(chunk, want);
        payload.insert(payload.end(), chunk, chunk + got);
        // Any read shorter than asked counts as the end of the stream, so a stream must fill each
        // request it can still serve.
        if (got < want)
        {
            gFoundation->report(PxErrorCode::eINVALID_PARAMETER, "Cooked mesh: shorter than its header says", __FILE__,
                                __LINE__);
            return false;
        }
    }
    // Only the length is known to be right here. A size of 0 also arrives as true with an empty
    // payload, so the callers check the payload's length before they use its counts.
    return true;
}

// Refuses NaN and infinities in any coordinate. With a count of 0 it is true and points is not
// read.
bool AllFinite(const PxVec3* points, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y) || !std::isfinite(points[i].z))
            return false;
    }
    return true;
}

// Shared by the two mesh readers, which also use it for points that are not finite and for indices
// out of range.
void ReportCountMismatch()
{
    gFoundation->report(PxErrorCode::eINVALID_PARAMETER, "Cooked mesh: counts do not match its size", __FILE__,
                        __LINE__);
}

// Reads one point from strided data: with a stride of 32, point 3 starts at byte 96. The copy by
// memcpy puts no demand on the data's alignment, and the size_t product keeps large meshes from
// wrapping at 32 bits where size_t is wider. The caller has checked the pointer, the count and
// that the stride holds a PxVec3.
void PointAt(const PxBoundedData& data, uint32_t i, PxVec3& out)
{
    std::memcpy(&out, static_cast<const uint8_t*>(data.data) + size_t(i) * data.stride, sizeof(PxVec3));
}
}  // namespace

// Builds the object in memory from the foundation's allocator, so it must be ended with release
// and not with delete. Null means another kit version or a failed allocation.
PxCooking* PxCreateCooking(uint32_t version, PxFoundation& foundation, const PxCookingParams& params)
{
    Record("PxCreateCooking 0x%08x", version);
    if (version != kPxKitVersion)
        return nullptr;
    void* memory = foundation.allocator().allocate(sizeof(PxCooking), "PxCooking", __FILE__, __LINE__);
    return memory != nullptr ? new (memory) PxCooking(foundation, params) : nullptr;
}

void PxCooking::release()
{
    Record("PxCooking::release");
    // Fetched before the destructor runs, because m_Foundation may not be read afterwards and the
    // allocator is still needed.
    PxFoundation& foundation = *m_Foundation;
    this->~PxCooking();
    foundation.allocator().deallocate(this);
}

// Reduces the points to the vertices of their hull and stores a uint32 count followed by those
// vertices. No faces are stored: createConvexMesh builds a btConvexHullShape, which needs points
// only. The stream is not touched until the hull is complete.
bool PxCooking::cookConvexMesh(const PxConvexMeshDesc& desc, PxOutputStream& stream) const
{
    Record("cookConvexMesh %u points flags 0x%x limit %u", desc.points.count, unsigned(desc.flags),
           unsigned(desc.vertexLimit));
    // Fewer than four points cannot enclose a volume. The stride may be larger than a point, but
    // not smaller, or neighbouring points would overlap.
    if (desc.points.count < 4 || desc.points.count > kLargestCount || desc.points.data == nullptr ||
        desc.points.stride < sizeof(PxVec3))
        return false;
    std::vector<PxVec3> points(desc.points.count);
    for (uint32_t i = 0; i < desc.points.count; ++i)
        PointAt(desc.points, i, points[i]);
    if (!AllFinite(points.data(), uint32_t(points.size())))
        return false;
    std::vector<btVector3> input;
    input.reserve(points.size());
    for (const PxVec3& p : points)
        input.push_back(ToBullet(p));
    HullDesc hullDesc(QF_TRIANGLES, unsigned(input.size()), input.data(), sizeof(btVector3));
    // Keeps the limit in the range createConvexMesh accepts: a limit of 2 becomes 4 and one of 300
    // becomes 256.
    hullDesc.mMaxVertices = std::clamp<unsigned>(desc.vertexLimit, 4u, 256u);
    HullResult hull;
    HullLibrary library;
    // A hull of fewer than four vertices is refused here, as the reader would refuse it later. The
    // result is released on this path as well as on the successful one.
    if (library.CreateConvexHull(hullDesc, hull) != QE_OK || hull.mNumOutputVertices < 4)
    {
        library.ReleaseResult(hull);
        return false;
    }
    ByteWriter payload;
    // Holds the stored count to the limit even if the library returns more vertices than asked
    // for.
    const uint32_t count = std::min<uint32_t>(hull.mNumOutputVertices, hullDesc.mMaxVertices);
    payload.Put32(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        // Converted before storing, because btVector3 carries a fourth float and the file holds
        // plain PxVec3 values.
        const PxVec3 v = FromBullet(hull.m_OutputVertices[int(i)]);
        payload.Put(&v, sizeof(v));
    }
    library.ReleaseResult(hull);
    return WriteCooked(kConvexMagic, payload, stream);
}

// The payload is three uint32 values (points, triangles, 1 for 16-bit indices or 0 for 32-bit),
// then the points, three indices for each triangle, and one uint32 of remap for each triangle.
// createTriangleMesh computes the exact size from those three values, so the two must change
// together.
bool PxCooking::cookTriangleMesh(const PxTriangleMeshDesc& desc, PxOutputStream& stream) const
{
    Record("cookTriangleMesh %u points %u triangles flags 0x%x", desc.points.count, desc.triangles.count,
           unsigned(desc.flags));
    const bool small = (desc.flags & PxMeshFlag::e16_BIT_INDICES) != 0;
    const uint32_t indexSize = small ? 2 : 4;
    // A triangle's stride must hold three indices: at least 6 bytes for 16-bit ones and 12 for
    // 32-bit ones.
    if (desc.points.count == 0 || desc.points.count > kLargestCount || desc.points.data == nullptr ||
        desc.points.stride < sizeof(PxVec3) || desc.triangles.count == 0 || desc.triangles.count > kLargestCount ||
        desc.triangles.data == nullptr || desc.triangles.stride < 3 * indexSize)
        return false;
    ByteWriter payload;
    payload.Put32(desc.points.count);
    payload.Put32(desc.triangles.count);
    payload.Put32(small ? 1u : 0u);
    for (uint32_t i = 0; i < desc.points.count; ++i)
    {
        PxVec3 p;
        PointAt(desc.points, i, p);
        if (!AllFinite(&p, 1))
            return false;
        payload.Put(&p, sizeof(p));
    }
    const bool flip = (desc.flags & PxMeshFlag::eFLIPNORMALS) != 0;
    for (uint32_t t = 0; t < desc.triangles.count; ++t)
    {
        const uint8_t* triangle = static_cast<const uint8_t*>(desc.triangles.data) + size_t(t) * desc.triangles.stride;
        uint32_t index[3];
        for (int k = 0; k < 3; ++k)
        {
            if (small)
            {
                uint16_t value;
                std::memcpy(&value, triangle + k * 2, 2);
                index[k] = value;
            }
            else
                std::memcpy(&index[k], triangle + k * 4, 4);
            // Checked on the widened value for both index sizes. One bad index fails the whole
            // mesh, and nothing has reached the stream yet.
            if (index[k] >= desc.points.count)
                return false;
        }
        // Exchanging two corners reverses the winding and with it the normal: 0, 1, 2 becomes 0,
        // 2, 1. The flip is baked in here, and the file does not record it.
        if (flip)
            std::swap(index[1], index[2]);
        for (uint32_t value : index)
        {
            if (small)
            {
                const auto narrow = uint16_t(value);
                payload.Put(&narrow, 2);
            }
            else
                payload.Put32(value);
        }
    }
    // Triangles are stored in the order given, so the remap is the identity: entry 5 holds 5.
    for (uint32_t t = 0; t < desc.triangles.count; ++t)
        payload.Put32(t);
    return WriteCooked(kTriangleMagic, payload, stream);
}

PxConvexMesh* PxPhysics::createConvexMesh(PxInputStream& stream)
{
    Record("createConvexMesh");
    std::vector<uint8_t> payload;
    if (!ReadCooked(kConvexMagic, stream, payload))
        return nullptr;
    // Stays 0 when the payload is too short to hold a count, and the check below then refuses it.
    uint32_t count = 0;
    if (payload.size() >= 4)
        std::memcpy(&count, payload.data(), 4);
    // The size must match exactly, with nothing left over: 8 vertices need 4 + 8 * 12 = 100 bytes.
    // This is what makes the copy below stay within the payload.
    if (payload.size() < 4 || count < 4 || count > 256 || payload.size() != 4 + size_t(count) * sizeof(PxVec3))
    {
        ReportCountMismatch();
        return nullptr;
    }
    void* memory = Allocate(sizeof(PxConvexMesh));
    auto* vertices = static_cast<PxVec3*>(Allocate(count * sizeof(PxVec3)));
    if (memory == nullptr || vertices == nullptr)
    {
        Free(memory);
        Free(vertices);
        return nullptr;
    }
    std::memcpy(vertices, payload.data() + 4, count * sizeof(PxVec3));
    if (!AllFinite(vertices, count))
    {
        Free(memory);
        Free(vertices);
        ReportCountMismatch();
        return nullptr;
    }
    auto* mesh = new (memory) PxConvexMesh();
    mesh->m_Physics = this;
    mesh->m_Vertices = vertices;
    mesh->m_VertexCount = count;
    // The stride is that of the packed PxVec3, not of btVector3.
    mesh->m_Bullet = new btConvexHullShape(&vertices[0].x, int(count), sizeof(PxVec3));
    return mesh;
}

// Gives up one reference. Only the last one frees the mesh, and no pointer to it or to its
// vertices may be used after that.
void PxConvexMesh::release()
{
    if (--m_References != 0)
        return;
    Record("PxConvexMesh::release");
    delete static_cast<btConvexHullShape*>(m_Bullet);
    // Kept in a local, since the final Free comes after the destructor, when m_Physics can no
    // longer be read.
    PxPhysics& physics = *m_Physics;
    physics.Free(m_Vertices);
    this->~PxConvexMesh();
    physics.Free(this);
}

PxTriangleMesh* PxPhysics::createTriangleMesh(PxInputStream& stream)
{
    Record("createTriangleMesh");
    std::vector<uint8_t> payload;
    if (!ReadCooked(kTriangleMagic, stream, payload))
        return nullptr;
    uint32_t counts[3] = {0, 0, 0};
    if (payload.size() >= 12)
        std::memcpy(counts, payload.data(), 12);
    const uint32_t vertexCount = counts[0], triangleCount = counts[1];
    const bool small = counts[2] == 1;
    const size_t indexSize = small ? 2 : 4;
    // The limits on the counts come before the size formula, so its products cannot overflow. Four
    // vertices and two triangles need 12 + 48 + 2 * (6 + 4) = 80 bytes with 16-bit indices and 92
    // with 32-bit ones. 16-bit indices reach vertex 65535 at most, hence the limit of 0x10000
    // vertices.
    if (payload.size() < 12 || counts[2] > 1 || vertexCount == 0 || vertexCount > kLargestCount || triangleCount == 0 ||
        triangleCount > kLargestCount || (small && vertexCount > 0x10000) ||
        payload.size() != 12 + size_t(vertexCount) * 12 + size_t(triangleCount) * (3 * indexSize + 4))
    {
        ReportCountMismatch();
        return nullptr;
    }
    // Held by a unique_ptr so that each early return below frees it.
    auto state = std::make_unique<PxTriangleMeshState>();
    state->physics = this;
    state->flags = small ? uint16_t(PxMeshFlag::e16_BIT_INDICES) : uint16_t(0);
    state->vertices.resize(vertexCount);
    const uint8_t* cursor = payload.data() + 12;
    std::memcpy(state->vertices.data(), cursor, size_t(vertexCount) * 12);
    cursor += size_t(vertexCount) * 12;
    state->indices.resize(size_t(triangleCount) * 3);
    // Two copies are kept for 16-bit meshes: getTriangles hands out the narrow one, while Bullet
    // is given the 32-bit one.
    if (small)
        state->indices16.resize(size_t(triangleCount) * 3);
    for (size_t i = 0; i < state->indices.size(); ++i)
    {
        uint32_t value;
        if (small)
        {
            uint16_t narrow;
            std::memcpy(&narrow, cursor + i * 2, 2);
            state->indices16[i] = narrow;
            value = narrow;
        }
        else
            std::memcpy(&value, cursor + i * 4, 4);
        state->indices[i] = value;
    }
    cursor += state->indices.size() * indexSize;
    state->remap.resize(triangleCount);
    std::memcpy(state->remap.data(), cursor, size_t(triangleCount) * 4);
    // Must pass before the Bullet objects are built, because building the tree reads the vertices
    // through these indices.
    const bool indicesValid =
        std::all_of(state->indices.begin(), state->indices.end(), [&](uint32_t index) { return index < vertexCount; });
    if (!indicesValid || !AllFinite(state->vertices.data(), vertexCount))
    {
        ReportCountMismatch();
        return nullptr;
    }
    // Allocated ahead of the Bullet objects, so that a failure here leaves nothing but the state
    // to free.
    void* memory = Allocate(sizeof(PxTriangleMesh));
    if (memory == nullptr)
        return nullptr;
    // Bullet keeps these pointers and does not copy the arrays, so vertices and indices must not
    // be resized while the mesh lives. Both strides are 12 bytes: three ints or three floats.
    state->arrays = new btTriangleIndexVertexArray(int(triangleCount), reinterpret_cast<int*>(state->indices.data()),
                                                   12, int(vertexCount), &state->vertices[0].x, 12);
    state->bvh = new btBvhTriangleMeshShape(state->arrays, true);
    auto* mesh = new (memory) PxTriangleMesh();
    // From here the mesh owns the state, and PxTriangleMesh::release deletes it.
    mesh->m_State = state.release();
    return mesh;
}

uint32_t PxTriangleMesh::getNbVertices() const
{
    return uint32_t(m_State->vertices.size());
}
const PxVec3* PxTriangleMesh::getVertices() const
{
    return m_State->vertices.data();
}
// The remap has one entry per triangle, so its length is the triangle count.
uint32_t PxTriangleMesh::getNbTriangles() const
{
    return uint32_t(m_State->remap.size());
}
// The caller must look at getTriangleMeshFlags to know the element type: uint16_t with
// e16_BIT_INDICES set, uint32_t without. The pointer is valid as long as the mesh.
const void* PxTriangleMesh::getTriangles() const
{
    if ((m_State->flags & PxMeshFlag::e16_BIT_INDICES) != 0)
        return m_State->indices16.data();
    return m_State->indices.data();
}
uint16_t PxTriangleMesh::getTriangleMeshFlags() const
{
    return m_State->flags;
}
const uint32_t* PxTriangleMesh::getTrianglesRemap() const
{
    return m_State->remap.data();
}
uint32_t PxTriangleMesh::getReferenceCount() const
{
    return m_State->references;
}
// The last reference takes everything down in the reverse of building order: the tree refers to
// the index arrays, and those point into the state's vectors.
void PxTriangleMesh::release()
{
    if (--m_State->references != 0)
        return;
    Record("PxTriangleMesh::release");
    PxPhysics& physics = *m_State->physics;
    delete m_State->bvh;
    delete m_State->arrays;
    delete m_State;
    this->~PxTriangleMesh();
    physics.Free(this);
}

// --- Height fields ---

bool PxHeightFieldDesc::isValid() const
{
    // Two rows and two columns are the least that make one cell. HeightFieldRaycast depends on
    // this when it clamps to the last cell.
    return nbRows >= 2 && nbColumns >= 2 && format == PxHeightFieldFormat::eS16_TM && samples.data != nullptr &&
           samples.stride >= sizeof(PxHeightFieldSample) && std::isfinite(thickness) &&
           std::isfinite(convexEdgeThreshold);
}

PxHeightField* PxPhysics::createHeightField(const PxHeightFieldDesc& desc)
{
    Record("createHeightField %u x %u thickness %.9g", desc.nbRows, desc.nbColumns, desc.thickness);
    // Bullet indexes its samples with ints.
    if (!desc.isValid() || uint64_t(desc.nbRows) * desc.nbColumns > uint64_t(1) << 30)
    {
        gFoundation->report(PxErrorCode::eINVALID_PARAMETER, "createHeightField: invalid description", __FILE__,
                            __LINE__);
        return nullptr;
    }
    auto state = std::make_unique<PxHeightFieldState>();
    state->physics = this;
    state->rows = desc.nbRows;
    state->columns = desc.nbColumns;
    state->thickness = desc.thickness;
    state->convexEdgeThreshold = desc.convexEdgeThreshold;
    state->flags = desc.flags;
    // Widened before multiplying, as in the check above, so the product is not taken in 32 bits.
    const size_t count = size_t(desc.nbRows) * desc.nbColumns;
    state->samples.resize(count);
    state->heights.resize(count);
    const auto* bytes = static_cast<const uint8_t*>(desc.samples.data);
    for (size_t i = 0; i < count; ++i)
        std::memcpy(&state->samples[i], bytes + i * desc.samples.stride, sizeof(PxHeightFieldSample));
    // The first sample decides how the whole field is split, and the loop compares the others with
    // it.
    state->tessellated = state->samples[0].tessFlag();
    // Starting from a real sample rather than 0 gives the right range for a field that lies wholly
    // above or below zero.
    state->lowest = state->highest = state->samples[0].height;
    for (uint32_t row = 0; row < state->rows; ++row)
    {
        for (uint32_t column = 0; column < state->columns; ++column)
        {
            // The last row and the last column start no cell, so their flags are not compared. A
            // field of 3 by 3 samples has 4 cells, which belong to rows 0 and 1 and columns 0 and
            // 1.
            const PxHeightFieldSample& sample = state->samples[size_t(row) * state->columns + column];
            // Bullet splits every cell the same way: a field whose cells
            // differ cannot be shown faithfully, so it is refused.
            if (sample.tessFlag() != state->tessellated && row + 1 < state->rows && column + 1 < state->columns)
            {
                gFoundation->report(PxErrorCode::eINVALID_PARAMETER,
                                    "createHeightField: cells with different tessellation flags", __FILE__, __LINE__);
                return nullptr;
            }
            // The heights are transposed: samples run along a row first, heights along a column
            // first. With 3 rows and 4 columns, row 1 column 2 is sample 1 * 4 + 2 = 6 but height
            // 2 * 3 + 1 = 7.
            state->heights[size_t(column) * state->rows + row] = sample.height;
            state->lowest = std::min(state->lowest, sample.height);
            state->highest = std::max(state->highest, sample.height);
        }
    }
    void* memory = Allocate(sizeof(PxHeightField));
    if (memory == nullptr)
        return nullptr;
    auto* field = new (memory) PxHeightField();
    field->m_State = state.release();
    return field;
}

uint32_t PxHeightField::getNbRows() const
{
    return m_State->rows;
}
uint32_t PxHeightField::getNbColumns() const
{
    return m_State->columns;
}
PxHeightFieldFormat::Enum PxHeightField::getFormat() const
{
    // Fixed, because isValid lets no other format through.
    return PxHeightFieldFormat::eS16_TM;
}
float PxHeightField::getThickness() const
{
    return m_State->thickness;
}
float PxHeightField::getConvexEdgeThreshold() const
{
    return m_State->convexEdgeThreshold;
}
uint16_t PxHeightField::getFlags() const
{
    return m_State->flags;
}
PxHeightFieldSample PxHeightField::getSample(uint32_t row, uint32_t column) const
{
    // Positions past the edge give the nearest border sample. There are at least two rows and
    // columns, so the subtractions cannot wrap.
    row = std::min(row, m_State->rows - 1);
    column = std::min(column, m_State->columns - 1);
    return m_State->samples[size_t(row) * m_State->columns + column];
}
uint32_t PxHeightField::getReferenceCount() const
{
    return m_State->references;
}
void PxHeightField::release()
{
    if (--m_State->references != 0)
        return;
    Record("PxHeightField::release");
    // Read out before the state that holds it is deleted.
    PxPhysics& physics = *m_State->physics;
    delete m_State;
    this->~PxHeightField();
    physics.Free(this);
}
