/*
 * Starts ten thousand particles through a shape module and checks where they land, which way they
 * move and what colour they take. Emit is the shared path: it reseeds the module, fills the store
 * and calls Start, so a test configures the shape before it and reads the store after it. Mesh
 * data arrives either as plain arrays through SetMeshData or from Mesh objects that the module
 * resolves when it awakes. The last test goes through a whole particle system, so that the mesh's
 * own messages have to update the module.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Wind/WindZone.h"
#include "Tests/Runtime/Camera/CameraClassesSupport.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestSupport.h"

namespace
{
// The classes every particle test of this program needs (those the cameras
// draw with, and the wind zones), with the message handlers the renderer and
// the mesh shape register.
class MeshClassesEnvironment : public ::testing::Environment
{
public:
    // gtest runs this once, before the first test, so the classes are registered by the time the
    // mesh tests call Object::Produce.
    void SetUp() override
    {
        RegisterClass_ParticleSystem();
        RegisterClass_ParticleSystemRenderer();
        RegisterClass_WindZone();
        cameratest::StartCameraClasses();
    }
};
::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new MeshClassesEnvironment);

const size_t kDraws = 10000;

// Starts kDraws particles at the origin moving at speed 1 along +z.
ParticleSystemParticles& Emit(ShapeModule& shape, ParticleSystemParticles& ps, uint32_t seed = 5)
{
    ParticleSystemReadOnlyState ro;
    ro.randomSeed = seed;
    ParticleSystemState state;
    // Reseeds the module's own generator, so an equal nonzero seed repeats the positions even if
    // the module has drawn before.
    shape.ResetSeed(ro);
    particletest::MakeStore(ps, kDraws);
    // Start works from the velocity a particle already has; the box and the zero-angle cone are
    // expected to hand back exactly this vector.
    for (size_t i = 0; i < kDraws; ++i)
        ps.velocity[i] = Vector3f(0.0f, 0.0f, 1.0f);
    // The identity matrix lets the tests compare positions with the shape's own dimensions, and
    // index 0 places the whole store.
    shape.Start(ro, state, ps, Matrix4x4f::identity, 0, 0.0f);
    return ps;
}
}  // namespace

TEST(ShapeModuleTest, VolumesAndArcsStayInTheirRegions)
{
    {
        ShapeModule box;
        box.SetType(ShapeModule::kBox);
        // A side of 2 centred on the origin spans x from -1 to 1, and a side of 0 pins z to
        // exactly 0.
        box.BoxX() = 2.0f;
        box.BoxZ() = 0.0f;
        ParticleSystemParticles ps;
        Emit(box, ps);
        for (size_t i = 0; i < kDraws; ++i)
        {
            ASSERT_GT(ps.position[i].x, -1.0f - 1e-6f);
            ASSERT_LE(ps.position[i].x, 1.0f);
            ASSERT_EQ(ps.position[i].z, 0.0f);
            ASSERT_EQ(ps.velocity[i], Vector3f(0.0f, 0.0f, 1.0f));
        }
    }
    {
        ShapeModule hemisphere;
        // The radius stays at its default, which the length check below takes to be 1.
        hemisphere.SetType(ShapeModule::kHemiSphere);
        ParticleSystemParticles ps;
        Emit(hemisphere, ps);
        for (size_t i = 0; i < kDraws; ++i)
        {
            ASSERT_GE(ps.position[i].z, 0.0f);
            ASSERT_LE(Magnitude(ps.position[i]), 1.0f + 1e-5f);
        }
    }
    {
        ShapeModule circle;
        circle.SetType(ShapeModule::kCircle);
        // A quarter circle from +x to +y leaves both coordinates non-negative; the small tolerance
        // absorbs rounding at the ends of the arc.
        circle.Arc() = 90.0f;
        ParticleSystemParticles ps;
        Emit(circle, ps);
        for (size_t i = 0; i < kDraws; ++i)
        {
            ASSERT_GE(ps.position[i].x, -1e-6f);
            ASSERT_GE(ps.position[i].y, -1e-6f);
        }
    }
    {
        ShapeModule cone;
        // The type is left as the constructor sets it. With no opening angle the directions do not
        // spread, so the velocity is compared exactly.
        cone.Angle() = 0.0f;
        ParticleSystemParticles ps;
        Emit(cone, ps);
        for (size_t i = 0; i < kDraws; ++i)
            ASSERT_EQ(ps.velocity[i], Vector3f(0.0f, 0.0f, 1.0f));
    }
}

TEST(ShapeModuleTest, SeedZeroDrawsAFreshSequenceAndEqualSeedsRepeat)
{
    ShapeModule a, b;
    a.SetType(ShapeModule::kSphere);
    b.SetType(ShapeModule::kSphere);
    ParticleSystemParticles pa, pb;
    // Both modules get seed 0 and the same settings, so only a fresh sequence for each can make
    // their first positions differ.
    Emit(a, pa, 0);
    Emit(b, pb, 0);
    EXPECT_NE(pa.position[0], pb.position[0]);
    // Both generators have already been used here; seed 9 must restart them at the same point.
    Emit(a, pa, 9);
    Emit(b, pb, 9);
    for (size_t i = 0; i < kDraws; i += 97)
        ASSERT_EQ(pa.position[i], pb.position[i]);
}

TEST(ShapeModuleTest, MeshShapesEmitFromTrianglesAndDropBadIndices)
{
    // The three points lie on one line, so the total mesh area is 0 as well. The triangle must
    // still be kept and give finite positions.
    const Vector3f flat[3] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0)};  // zero area
    const uint16_t one[3] = {0, 1, 2};
    const Vector3f quad[4] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0)};
    // Five strip indices name three triangles: 0 1 2, 1 2 3 and 2 3 9. With four vertices, index 9
    // is out of range, so two triangles remain.
    const uint16_t strip[5] = {0, 1, 2, 3, 9};  // the last triangle names no vertex
    struct Case
    {
        const Vector3f* positions;
        size_t vertices;
        const uint16_t* indices;
        size_t indexCount;
        int topology;
        size_t triangles;
    };
    for (const Case& c : {Case{flat, 3, one, 3, 0, 1}, Case{quad, 4, strip, 5, 1, 2}})
    {
        ShapeModule shape;
        shape.SetType(ShapeModule::kMesh);
        shape.PlacementMode() = ShapeModule::kTriangle;
        ShapeMeshSource source;
        source.positions = c.positions;
        source.vertexCount = c.vertices;
        source.indices = c.indices;
        source.indexCount = c.indexCount;
        source.topology = c.topology;
        shape.SetMeshData(&source);
        ASSERT_EQ(shape.GetMeshTriangleCount(), c.triangles);
        ParticleSystemParticles ps;
        Emit(shape, ps);
        for (size_t i = 0; i < kDraws; i += 37)
        {
            // The range 0 to 2 covers both meshes. A NaN from dividing by a zero area would fail
            // here too, since comparisons with NaN are false.
            ASSERT_GE(ps.position[i].x, 0.0f);
            ASSERT_LE(ps.position[i].x, 2.0f);
            ASSERT_EQ(ps.position[i].z, 0.0f);
        }
    }
    // SetMeshData is not called for this module, so Start finds empty tables.
    ShapeModule none;
    none.SetType(ShapeModule::kMesh);
    ParticleSystemParticles ps;
    Emit(none, ps);
    EXPECT_EQ(ps.position[0], Vector3f::zero);  // no mesh: left where the start put them
}

TEST(ShapeModuleTest, ReadingClampsSettingsAndRoundTrips)
{
    ShapeModule m;
    // Each value lies outside its range: 40 is above kMaxType, 120 degrees is too wide for a cone,
    // and the radius and box side are negative.
    m.SetType(40);
    m.Angle() = 120.0f;
    m.Radius() = -2.0f;
    m.BoxX() = -1.0f;
    const std::vector<uint8_t> bytes = transfertest::Write(m);
    ShapeModule read;
    transfertest::Read(read, bytes);
    // The limits are looked at only after this call, which follows the read.
    read.CheckConsistency();
    EXPECT_EQ(read.GetType(), 12);
    EXPECT_EQ(read.Angle(), 90.0f);
    // The radius has a floor of 0.01 rather than 0, unlike the box sides.
    EXPECT_EQ(read.Radius(), 0.01f);
    EXPECT_EQ(read.BoxX(), 0.0f);
    particletest::ExpectRoundTrip(read);
}

TEST(ShapeModuleTest, FirstVersionConesDrawRandomDirections)
{
    // The box is the counter-case: reading the same old version must leave its random direction
    // off.
    for (int type : {int(ShapeModule::kCone), int(ShapeModule::kBox)})
    {
        ShapeModule source;
        source.SetType(type);
        ShapeModule read;
        // The data is written in the current layout, then its type tree is marked as version 1 so
        // that the reader takes its path for old data.
        transfertest::SafeReadThroughTree(source, read,
                                          [](TypeTree& tree) { tree.GetNodeMutable(tree.Root()).m_Version = 1; });
        EXPECT_EQ(read.RandomDirection(), type == ShapeModule::kCone) << type;
    }
}

TEST(ShapeModuleTest, AwakeningResolvesTheMeshAndItsDeletionStopsTheMeshShape)
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(ClassID_Mesh, 0, kMemBaseObject, kCreateAndRegister));
    const Vector3f positions[4] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0)};
    const ColorRGBA32 colors[4] = {ColorRGBA32(0, 0, 0, 255), ColorRGBA32(0, 0, 0, 255), ColorRGBA32(0, 0, 0, 255),
                                   ColorRGBA32(0, 0, 0, 255)};
    // Four strip indices give two triangles of area 0.5 each, hence the count of 2 and the area of
    // 1 below.
    const uint16_t strip[4] = {0, 1, 2, 3};
    mesh->SetVertices(positions, 4);
    mesh->SetColors(colors, 4);
    ASSERT_TRUE(mesh->SetIndices(strip, 4, 0, kPrimitiveTriangleStrip));
    {
        // The inner block ends the shape before the mesh is destroyed, so its destructor has
        // already taken its node off the mesh's list of users.
        ShapeModule shape;
        shape.SetType(ShapeModule::kMesh);
        shape.PlacementMode() = ShapeModule::kEdge;
        shape.MeshReference() = PPtr<Mesh>(mesh);
        ParticleSystemReadOnlyState ro;
        ro.randomSeed = 3;
        // No system stands behind this module, so the test calls DidDeleteMesh itself further
        // down.
        shape.AwakeFromLoad(nullptr, ro);
        EXPECT_EQ(shape.GetResolvedMesh(), mesh);
        EXPECT_EQ(shape.GetMeshTriangleCount(), 2u);
        EXPECT_FLOAT_EQ(shape.GetMeshArea(), 1.0f);
        ParticleSystemParticles ps;
        Emit(shape, ps);
        EXPECT_EQ(ps.color[0].r, 0);  // tinted by the black vertices
        shape.DidDeleteMesh();
        EXPECT_EQ(shape.GetResolvedMesh(), nullptr);
        // The store is filled anew, so a position at the origin shows that the shape placed
        // nothing.
        Emit(shape, ps);
        EXPECT_EQ(ps.position[0], Vector3f::zero);
    }
    DestroySingleObject(mesh);
}

TEST(ShapeModuleTest, ProceduralBoundsGrowThePlacesByTheSpeeds)
{
    ShapeModule box;
    box.SetType(ShapeModule::kBox);
    MinMaxAABB b;
    // The scale stretches the unit box to half sides of 1, 0.5 and 0.5. The top speed of 3 along
    // +z then moves the far side from 0.5 to 3.5, while the lowest speed of 0 leaves the near side
    // at -0.5.
    box.CalculateProceduralBounds(b, Vector3f(2.0f, 1.0f, 1.0f), Vector2f(0.0f, 3.0f));
    EXPECT_EQ(b.m_Min, Vector3f(-1.0f, -0.5f, -0.5f));
    EXPECT_EQ(b.m_Max, Vector3f(1.0f, 0.5f, 3.5f));
}

TEST(ShapeModuleTest, AMeshShapesProceduralBoxIsItsFirstSubMeshes)
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(ClassID_Mesh, 0, kMemBaseObject, kCreateAndRegister));
    // The last two vertices belong to the second sub-mesh only. Bounds of the whole mesh would
    // reach x = 10 and z = 2, so they cannot pass for those of the first.
    const Vector3f positions[5] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 2),
                                   Vector3f(10, 0, 0)};
    const uint16_t first[3] = {0, 1, 2};
    const uint16_t second[3] = {2, 3, 4};
    mesh->SetVertices(positions, 5);
    mesh->SetSubMeshCount(2, true);
    ASSERT_TRUE(mesh->SetIndices(first, 3, 0, kPrimitiveTriangles));
    ASSERT_TRUE(mesh->SetIndices(second, 3, 1, kPrimitiveTriangles));
    {
        ShapeModule shape;
        shape.SetType(ShapeModule::kMesh);
        shape.MeshReference() = PPtr<Mesh>(mesh);
        ParticleSystemReadOnlyState ro;
        shape.AwakeFromLoad(nullptr, ro);
        MinMaxAABB b;
        // Unit scale and zero speeds leave the bare box of the first triangle.
        shape.CalculateProceduralBounds(b, Vector3f::one, Vector2f(0.0f, 0.0f));
        EXPECT_EQ(b.m_Min, Vector3f::zero);
        EXPECT_EQ(b.m_Max, Vector3f(1.0f, 1.0f, 0.0f));
        shape.DidDeleteMesh();
        // b still holds the earlier box, so the call must overwrite it, not extend it.
        shape.CalculateProceduralBounds(b, Vector3f::one, Vector2f(0.0f, 0.0f));
        EXPECT_EQ(b.m_Max, Vector3f::zero);
    }
    DestroySingleObject(mesh);
}

TEST(ShapeModuleTest, AMeshShapeHearsItsMeshChangeAndGo)
{
    // Through the messages the mesh sends its users, which reach the system
    // and its class's handlers: not by calling the module.
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(ClassID_Mesh, 0, kMemBaseObject, kCreateAndRegister));
    const Vector3f square[4] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0)};
    const uint16_t strip[4] = {0, 1, 2, 3};
    mesh->SetVertices(square, 4);
    ASSERT_TRUE(mesh->SetIndices(strip, 4, 0, kPrimitiveTriangleStrip));
    GameObject* go = static_cast<GameObject*>(Object::Produce(ClassID_GameObject, 0, kMemBaseObject, kCreateAndRegister));
    ParticleSystem* system =
        static_cast<ParticleSystem*>(Object::Produce(ClassID_ParticleSystem, 0, kMemBaseObject, kCreateAndRegister));
    go->AddComponentInternal(system);
    ShapeModule& shape = system->GetShapeModule();
    shape.SetType(ShapeModule::kMesh);
    shape.MeshReference() = PPtr<Mesh>(mesh);
    // The reference must be set before this call, which resolves the mesh and joins its users;
    // later changes to the mesh can then reach the shape.
    system->AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_EQ(shape.GetResolvedMesh(), mesh);
    EXPECT_FLOAT_EQ(shape.GetMeshArea(), 1.0f);

    const Vector3f wide[4] = {Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 1, 0), Vector3f(2, 1, 0)};
    // Only the vertices change. The strip now spans 2 by 1, so an area of 2 proves that the tables
    // were rebuilt.
    mesh->SetVertices(wide, 4);
    EXPECT_FLOAT_EQ(shape.GetMeshArea(), 2.0f);

    DestroySingleObject(mesh);
    EXPECT_EQ(shape.GetResolvedMesh(), nullptr);
    // The tables must go together with the pointer, or the shape would keep emitting from a mesh
    // that no longer exists.
    EXPECT_EQ(shape.GetMeshTriangleCount(), 0u);
    DestroySingleObject(go);
}
