/*
 * Checks where a mesh emitter's particles start and with what velocity, by running real updates on
 * tiny hand-made meshes. The fixture builds a mesh, points an emitter at it and tunes the emission
 * so that one 0.1 s update gives a known number of particles, whose fields are then compared with
 * the mesh's own coordinates. The last two tests emit nothing: they follow the mesh reference
 * through a write and read back, and from a mesh filter to the emitter beside it.
 */
#include <gtest/gtest.h>

#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Renderer/MeshFilter.h"
#include "Runtime/ParticlesLegacy/MeshParticleEmitter.h"
#include "Tests/Runtime/ParticlesLegacy/LegacyParticlesTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"

namespace legacyparticlestest
{
namespace
{
class MeshParticleEmitterTest : public LegacyParticlesTest
{
protected:
    void TearDown() override
    {
        // Destroys each mesh still listed, so a test that destroys one itself must first take it
        // off the list or it would be destroyed twice.
        for (Mesh* mesh : meshes)
            DestroySingleObject(mesh);
        LegacyParticlesTest::TearDown();
    }
    // The fixture keeps ownership of the mesh returned. An empty index list skips SetIndices,
    // which leaves the mesh with vertices but no sub-mesh; with normals on, every vertex gets (0,
    // 1, 0).
    Mesh& MakeMesh(std::initializer_list<Vector3f> vertices, std::initializer_list<uint16_t> indices,
                   GfxPrimitiveType topology, bool normals = false)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(ClassID_Mesh, 0, kMemBaseObject, kCreateAndRegister));
        mesh->SetVertices(vertices.begin(), uint32_t(vertices.size()));
        if (normals)
        {
            std::vector<Vector3f> up(vertices.size(), Vector3f(0.0f, 1.0f, 0.0f));
            mesh->SetNormals(up.data(), uint32_t(up.size()));
        }
        if (indices.size() != 0)
            mesh->SetIndices(indices.begin(), uint32_t(indices.size()), 0, topology);
        meshes.push_back(mesh);
        return *mesh;
    }
    // An emitter at rest at the origin that emits `count` particles a frame
    // of 0.1 s, each starting exactly where the mesh says.
    MeshParticleEmitter& Emitting(Mesh* mesh, float count)
    {
        MeshParticleEmitter& e = MakeEmitter<MeshParticleEmitter>();
        e.MeshReference() = PPtr<Mesh>(mesh);
        // The extra half keeps rounding from losing a particle: for 6 the rate is 60.5, which over
        // 0.1 s gives 6.05, so six whole ones. Equal ends take the randomness out of the rate.
        e.MinEmission() = e.MaxEmission() = count * 10.0f + 0.5f;
        // Far longer than the 0.1 s frame, so no particle dies before it is counted.
        e.MinEnergy() = e.MaxEnergy() = 100.0f;
        return e;
    }

    std::vector<Mesh*> meshes;
};

// Corners in the order that lets triangles (0, 1, 2) and (1, 3, 2) tile the unit square.
const Vector3f kSquare[4] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0)};

// Six starts over four vertices wrap once, as 0, 1, 2, 3, 0, 1, and leave the stored index at 6
// mod 4 = 2, the vertex after the last one used.
TEST_F(MeshParticleEmitterTest, TheSystematicWalkVisitsVerticesInOrderAcrossBatches)
{
    Mesh& mesh = MakeMesh({kSquare[0], kSquare[1], kSquare[2], kSquare[3]}, {0, 1, 2, 1, 3, 2}, kPrimitiveTriangles);
    MeshParticleEmitter& e = Emitting(&mesh, 6.0f);
    e.Systematic() = true;
    e.InterpolateTriangles() = true;  // the walk wins
    e.UpdateParticleSystem(0.1f);
    ASSERT_EQ(e.GetParticles().size(), 6u);
    const int order[6] = {0, 1, 2, 3, 0, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(e.GetParticles()[size_t(i)].position, kSquare[order[i]]) << i;
    EXPECT_EQ(e.GetVertexIndex(), 2);
}

// The strip's indices make (0, 1, 1), (1, 1, 2), (1, 2, 3) and (2, 3, 4); the last two cover the
// unit square. A start on the first could lie anywhere up to x = 100, which the bound on x would
// catch.
TEST_F(MeshParticleEmitterTest, TrianglesStartParticlesOnTheirSurfaceOnly)
{
    // Vertex 0 far away belongs only to the strip's two degenerate triangles.
    Mesh& strip = MakeMesh({Vector3f(100, 0, 0), kSquare[0], kSquare[1], kSquare[2], kSquare[3]}, {0, 1, 1, 2, 3, 4},
                           kPrimitiveTriangleStrip);
    Mesh& list = MakeMesh({kSquare[0], kSquare[1], kSquare[2]}, {0, 1, 2}, kPrimitiveTriangles);
    for (Mesh* mesh : {&strip, &list})
    {
        MeshParticleEmitter& e = Emitting(mesh, 200.0f);
        e.InterpolateTriangles() = true;
        e.UpdateParticleSystem(0.1f);
        ASSERT_EQ(e.GetParticles().size(), 200u);
        for (const Particle& p : e.GetParticles())
        {
            EXPECT_GE(p.position.x, -1e-6f);
            EXPECT_LE(p.position.x, 1.0f + 1e-6f);
            EXPECT_GE(p.position.y, -1e-6f);
            EXPECT_LE(p.position.y, 1.0f + 1e-6f);
            // The list holds just the half of the square below the line x + y = 1, which the box
            // checks alone cannot tell from the whole.
            if (mesh == &list)
            {
                EXPECT_LE(p.position.x + p.position.y, 1.0f + 1e-5f);
            }
        }
    }
}

TEST_F(MeshParticleEmitterTest, SourcesWithoutAWholeTriangleStartAtTheEmitterOrOnAVertex)
{
    // Away from the origin, so a start on this vertex cannot pass for one at the emitter.
    const Vector3f far(5, 5, 5);
    struct Case
    {
        const char* what;
        std::vector<Vector3f> vertices;
        std::vector<uint16_t> indices;
        GfxPrimitiveType topology;
        bool interpolate;
        // Every particle starts on one of these.
        std::vector<Vector3f> starts;
    };
    // Two strip indices make no triangle, so particles start at the emitter. The strip 0, 0, 1, 1
    // makes (0, 0, 1) and (0, 1, 1), both with a repeated index, so starts must fall on a vertex
    // and not along the edge between the two.
    const Case cases[] = {
        {"no sub-mesh", {far}, {}, kPrimitiveTriangles, false, {Vector3f::zero}},
        {"two indices", {far, far}, {0, 1}, kPrimitiveTriangleStrip, true, {Vector3f::zero}},
        {"all of a strip degenerate", {far, Vector3f(7, 0, 0)}, {0, 0, 1, 1}, kPrimitiveTriangleStrip, true,
         {far, Vector3f(7, 0, 0)}},
    };
    for (const Case& c : cases)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(ClassID_Mesh, 0, kMemBaseObject, kCreateAndRegister));
        // Listed at once, so TearDown still destroys it when an ASSERT below leaves the test
        // early.
        meshes.push_back(mesh);
        mesh->SetVertices(c.vertices.data(), uint32_t(c.vertices.size()));
        if (!c.indices.empty())
            mesh->SetIndices(c.indices.data(), uint32_t(c.indices.size()), 0, c.topology);
        MeshParticleEmitter& e = Emitting(mesh, 20.0f);
        e.InterpolateTriangles() = c.interpolate;
        e.UpdateParticleSystem(0.1f);
        ASSERT_EQ(e.GetParticles().size(), 20u) << c.what;
        for (const Particle& p : e.GetParticles())
            EXPECT_NE(std::find(c.starts.begin(), c.starts.end(), p.position), c.starts.end()) << c.what;
    }

    // A mesh destroyed after it was set acts as none.
    Mesh& gone = MakeMesh({far}, {0, 0, 0}, kPrimitiveTriangles);
    MeshParticleEmitter& e = Emitting(&gone, 5.0f);
    // Relies on this mesh being the last one pushed.
    meshes.pop_back();
    DestroySingleObject(&gone);
    e.UpdateParticleSystem(0.1f);
    ASSERT_EQ(e.GetParticles().size(), 5u);
    for (const Particle& p : e.GetParticles())
        EXPECT_EQ(p.position, Vector3f::zero);
}

TEST_F(MeshParticleEmitterTest, NormalSpeedPushesAlongTheTransformedNormal)
{
    for (bool normals : {true, false})
    {
        // The repeated index gives the single vertex a sub-mesh; without one the particles would
        // start at the emitter instead.
        Mesh& mesh = MakeMesh({kSquare[1]}, {0, 0, 0}, kPrimitiveTriangles, normals);
        MeshParticleEmitter& e = Emitting(&mesh, 3.0f);
        e.MinNormalVelocity() = e.MaxNormalVelocity() = 2.0f;
        // Stretched along x: the normal (0, 1, 0) stays up, the vertex moves.
        transform->SetLocalScale(Vector3f(3.0f, 1.0f, 1.0f));
        e.UpdateParticleSystem(0.1f);
        ASSERT_EQ(e.GetParticles().size(), 3u);
        for (const Particle& p : e.GetParticles())
        {
            // The height stays 0 despite the upward speed of 2, so this is the start itself,
            // before any movement.
            EXPECT_EQ(p.position, Vector3f(3.0f, 0.0f, 0.0f));
            EXPECT_EQ(p.velocity, normals ? Vector3f(0.0f, 2.0f, 0.0f) : Vector3f::zero) << normals;
        }
    }
}

TEST_F(MeshParticleEmitterTest, TheStoredFormKeepsTheMeshAndTheFlags)
{
    Mesh& mesh = MakeMesh({kSquare[0]}, {0, 0, 0}, kPrimitiveTriangles);
    MeshParticleEmitter& e = Emitting(&mesh, 1.0f);
    e.InterpolateTriangles() = true;
    e.MaxNormalVelocity() = 4.0f;
    // An inherited setting, so the base class's part of the stored form is covered too.
    e.MinSize() = 0.25f;
    MeshParticleEmitter& read = MakeEmitter<MeshParticleEmitter>();
    transfertest::Read(read, transfertest::Write(e));
    EXPECT_TRUE(read.InterpolateTriangles());
    // Left off while the other flag is on, so a mix-up of the two would show.
    EXPECT_FALSE(read.Systematic());
    EXPECT_EQ(read.MaxNormalVelocity(), 4.0f);
    EXPECT_EQ(read.MinSize(), 0.25f);
    EXPECT_EQ(read.MeshReference().GetInstanceID(), mesh.GetInstanceID());
}

// The filter feeds the emitter as it feeds a mesh renderer, whichever of the
// two was added first, and again when its mesh changes.
TEST_F(MeshParticleEmitterTest, TheFilterOnTheObjectGivesTheEmitterItsMesh)
{
    Mesh& first = MakeMesh({kSquare[0]}, {}, kPrimitiveTriangles);
    Mesh& second = MakeMesh({kSquare[1]}, {}, kPrimitiveTriangles);
    MeshFilter* filter = nullptr;
    MeshParticleEmitter* emitter = nullptr;
    MakeObject(filter);
    filter->SetSharedMesh(&first);
    AddOne(filter->GetGameObject(), emitter);
    EXPECT_EQ(emitter->MeshReference().GetInstanceID(), first.GetInstanceID());
    filter->SetSharedMesh(&second);
    EXPECT_EQ(emitter->MeshReference().GetInstanceID(), second.GetInstanceID());

    // Now both components exist before the filter has a mesh, so setting it must reach an emitter
    // already there.
    MakeObject(emitter, filter);
    filter->SetSharedMesh(&first);
    EXPECT_EQ(emitter->MeshReference().GetInstanceID(), first.GetInstanceID());
    // Cleared by hand, so the reference can come back only through the filter's own awake call.
    emitter->MeshReference() = PPtr<Mesh>();
    filter->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(emitter->MeshReference().GetInstanceID(), first.GetInstanceID());
}
}  // namespace
}  // namespace legacyparticlestest
