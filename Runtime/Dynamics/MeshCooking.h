// Cooking engine meshes into kit meshes: the vertices and triangles of a
// mesh (welded, 16-bit indices), cooked through the kit's cooking library
// into an in-memory stream and made into a convex or triangle kit mesh, or
// kept as bytes; and kit meshes made back from cooked bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Native/PhysicsKit/PhysicsKit.h"
#include "Runtime/Math/Vector3.h"

class Matrix4x4f;
class Mesh;

// The kit's stream both ways: owned and growing for writing, or a view of
// the caller's bytes for reading.
class MemoryStream final : public PxOutputStream, public PxInputStream
{
public:
    // Null data: an owned buffer of the size; else a view of the size bytes.
    MemoryStream(const uint8_t* data, uint32_t size);
    ~MemoryStream() override;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;
    uint32_t write(const void* source, uint32_t count) override;
    uint32_t read(void* destination, uint32_t count) override;
    const uint8_t* GetData() const { return m_Buffer; }
    uint32_t GetWrittenSize() const { return m_WritePosition; }
    uint32_t GetCapacity() const { return m_Capacity; }

private:
    bool m_OwnsBuffer;
    uint32_t m_ReadPosition = 0;
    uint32_t m_WritePosition = 0;
    uint32_t m_Capacity;
    uint8_t* m_Buffer;
};

// The welded vertices and 16-bit triangle list of every sub-mesh; false
// (logged with the mesh's place) for a mesh without accessible vertices,
// a sub-mesh without indices or of another topology, or an index past the
// vertices.
bool ExtractDataFromMesh(Mesh& mesh, std::vector<Vector3f>& vertices, std::vector<uint16_t>& indices,
                         std::vector<uint16_t>& remap);
// Where the mesh comes from, for messages: the object that uses it, the
// mesh asset path and the mesh name.
std::string GetMeshLocationDetail(Mesh& mesh);
std::string GetMeshAssetPathDescriptive(const Mesh& mesh);
std::string GetMeshNameDescriptive(const Mesh& mesh);

// Transform types of the matrix a mesh is cooked under.
enum MeshCookTransformType
{
    kCookNoScale = 0,
    kCookUniformScale = 0x1,
    kCookNonUniformScale = 0x2,
    kCookOddNegativeScale = 0x4,
};

bool CreatePxStreamFromLudraMesh(Mesh& mesh, bool convex, const Matrix4x4f& matrix, int transformType,
                                 PxOutputStream& stream);
// A PxConvexMesh or PxTriangleMesh, or null when cooking failed.
void* CreatePxMeshFromLudraMesh(Mesh& mesh, bool convex, const Matrix4x4f& matrix, int transformType);
// The cooked bytes, trimmed to the cooked length; emptied on failure.
bool BakePxMeshStreamFromLudraMesh(Mesh& mesh, bool convex, bool platformFlag, std::vector<uint8_t>& bytes);
void* CreatePxMeshFromPxStream(bool convex, const uint8_t* data, size_t size);
