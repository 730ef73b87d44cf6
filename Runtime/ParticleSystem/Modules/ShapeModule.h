// Where a new particle starts and in which direction it moves: in or on a
// sphere, hemisphere, cone, box, circle or line, or on a mesh's vertices,
// edges or triangles. Keeps its own generator, seeded from the system's seed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/ParticleSystem/ParticleSystemParticle.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

struct ParticleSystemEmitterMeshVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
};

struct MeshTriangleData
{
    float area;
    uint16_t indices[3];
};

// What the mesh shape reads of a mesh: vertices and sub-mesh 0's indices.
struct ShapeMeshSource
{
    const Vector3f* positions = nullptr;
    const Vector3f* normals = nullptr;      // may be null
    const ColorRGBA32* colors = nullptr;    // may be null
    size_t vertexCount = 0;
    const uint16_t* indices = nullptr;
    size_t indexCount = 0;
    int topology = 0;  // 0 triangle list, 1 triangle strip
};

class ShapeModule : public ParticleSystemModule
{
public:
    enum Type
    {
        kSphere = 0,
        kSphereShell = 1,
        kHemiSphere = 2,
        kHemiSphereShell = 3,
        kCone = 4,
        kBox = 5,
        kMesh = 6,
        kConeShell = 7,
        kConeVolume = 8,
        kConeVolumeShell = 9,
        kCircle = 10,
        kCircleEdge = 11,
        kSingleSidedEdge = 12,
        kMaxType = 12
    };
    enum Placement
    {
        kVertex = 0,
        kEdge = 1,
        kTriangle = 2
    };

    ShapeModule();
    ~ShapeModule() override { m_MeshNode.RemoveFromList(); }
    ShapeModule(const ShapeModule&) = delete;
    ShapeModule& operator=(const ShapeModule&) = delete;

    // Resolves the mesh, joins its users on behalf of `system` (so that its
    // deletion and changes reach the system), builds the tables, reseeds.
    void AwakeFromLoad(Object* system, const ParticleSystemReadOnlyState& roState);
    void MainThreadCleanup() { m_MeshNode.RemoveFromList(); }

    void ResetSeed(const ParticleSystemReadOnlyState& roState);
    void CheckConsistency();
    // Places particles [fromIndex, size) from the start the initial module gave them.
    void Start(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
               ParticleSystemParticles& ps, const Matrix4x4f& matrix, size_t fromIndex, float t);
    void CalculateProceduralBounds(MinMaxAABB& bounds, const Vector3f& emitterScale, Vector2f minMaxSpeed) const;

    // Rebuilds the mesh tables; a source of another topology, or none,
    // leaves the shape without a mesh.
    void SetMeshData(const ShapeMeshSource* source);
    // The tables of the resolved mesh's current data; a sub-mesh 0 that is
    // neither a list nor a strip drops the mesh.
    void DidModifyMeshData();
    // Nothing is emitted from the mesh until the module awakes again.
    void DidDeleteMesh()
    {
        m_ResolvedMesh = nullptr;
        SetMeshData(nullptr);
    }
    const Mesh* GetResolvedMesh() const { return m_ResolvedMesh; }
    size_t GetMeshTriangleCount() const { return m_Triangles.size(); }
    size_t GetMeshVertexCount() const { return m_Vertices.size(); }
    float GetMeshArea() const { return m_MeshArea; }

    int GetType() const { return m_Type; }
    void SetType(int type) { m_Type = type; }
    float& Radius() { return m_Radius; }
    float& Angle() { return m_Angle; }
    float& Length() { return m_Length; }
    float& BoxX() { return m_BoxX; }
    float& BoxY() { return m_BoxY; }
    float& BoxZ() { return m_BoxZ; }
    float& Arc() { return m_Arc; }
    int& PlacementMode() { return m_PlacementMode; }
    bool& RandomDirection() { return m_RandomDirection; }
    PPtr<Mesh>& MeshReference() { return m_Mesh; }
    const Rand& GetRandom() const { return m_Random; }

    static const char* GetTypeString() { return "ShapeModule"; }
    // Defined for the six transfer kinds in the source (the mesh reference's
    // stored form lives with the object transfers).
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    template <int kType>
    void StartTpl(const ParticleSystemState& state, ParticleSystemParticles& ps, const Matrix4x4f& matrix,
                  size_t fromIndex);
    void StoreMeshPosition(Rand& random, bool edge, Vector3f& p, Vector3f& n, ColorRGBA32& c) const;

    int32_t m_Type;
    float m_Radius;
    float m_Angle;
    float m_Length;
    float m_BoxX, m_BoxY, m_BoxZ;
    float m_Arc;
    int32_t m_PlacementMode;
    PPtr<Mesh> m_Mesh;
    bool m_RandomDirection;

    Mesh* m_ResolvedMesh;
    dynamic_array<ParticleSystemEmitterMeshVertex> m_Vertices;
    dynamic_array<MeshTriangleData> m_Triangles;
    float m_MeshArea;
    ListNode<Object> m_MeshNode;
    uint32_t m_Seed;
    Rand m_Random;
};
