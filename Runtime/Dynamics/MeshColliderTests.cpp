/*
 * Exercises mesh colliders and mesh cooking by stepping the manager, casting rays and inspecting
 * the kit shapes. The tests share one fixture, whose helpers build small meshes, attach colliders
 * to them and keep the meshes until teardown. The collider tests go through the component's
 * setters and then look at the shape, the log or a ray's hit. The cooking tests call the cooking
 * functions directly and release the kit meshes they get. Expected log texts are spelled out, so
 * rewording a message fails here, and tests that count messages clear the log first.
 */
#include "Runtime/Dynamics/MeshCollider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/ConstantForce.h"
#include "Runtime/Dynamics/MeshCooking.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Graphics/Renderer/MeshFilter.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"

using namespace physicstest;

namespace
{
// Mesh filters are the renderers' classes, which the physics tests do not start.
const bool gMeshFilterRegistered = (RegisterClass_MeshFilter(), true);

// Meshes made through the helpers belong to m_Meshes, so a test can hold plain references to them
// until TearDown.
class MeshColliderTest : public PhysicsTest
{
protected:
    void TearDown() override
    {
        // The base teardown runs while the meshes still exist, so whatever it takes apart can
        // still refer to them.
        PhysicsTest::TearDown();
        for (Mesh* mesh : m_Meshes)
            DestroySingleObject(mesh);
        m_Meshes.clear();
    }
    Mesh& NewMesh(const char* name)
    {
        Mesh* mesh = MakeObject<Mesh>();
        mesh->SetName(name);
        // TearDown destroys everything in this list, so a test must not destroy such a mesh
        // itself.
        m_Meshes.push_back(mesh);
        return *mesh;
    }
    // A unit cube around the origin: 8 corners, 12 triangles.
    Mesh& Cube()
    {
        Mesh& mesh = NewMesh("Cube");
        std::vector<Vector3f> corners;
        // The bits of i choose the sides: bit 0 is x, bit 1 is y and bit 2 is z. Corner 5 (binary
        // 101) is (0.5, -0.5, 0.5).
        for (int i = 0; i < 8; ++i)
            corners.push_back(Vector3f(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
        mesh.SetVertices(corners.data(), uint32_t(corners.size()));
        // Two triangles a face, in the order z low, z high, y low, y high, x low, x high. They
        // wind outward: for 0, 2, 1 the cross product of the first two edges, +y and +x, points to
        // -z.
        static const uint32_t kFaces[] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                          2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
        mesh.SetIndices(kFaces, 36, 0, kPrimitiveTriangles);
        return mesh;
    }
    // A flat square floor of two triangles facing up, 20 wide.
    Mesh& Floor()
    {
        Mesh& mesh = NewMesh("Floor");
        const Vector3f corners[] = {{-10, 0, -10}, {10, 0, -10}, {-10, 0, 10}, {10, 0, 10}};
        mesh.SetVertices(corners, 4);
        // The edge from corner 1 to corner 2 splits the square along x + z = 0; triangle 1 is the
        // half where x + z is positive. For 0, 2, 1 the edges (0, 0, 20) and (20, 0, 0) have the
        // cross product (0, 400, 0), which is up.
        static const uint32_t kTriangles[] = {0, 2, 1, 1, 2, 3};
        mesh.SetIndices(kTriangles, 6, 0, kPrimitiveTriangles);
        return mesh;
    }
    // Convexity is set before the mesh, so the collider already knows which kind of kit mesh to
    // ask for when the mesh arrives.
    MeshCollider& Collider(GameObject& go, Mesh& mesh, bool convex)
    {
        MeshCollider& collider = Add<MeshCollider>(go);
        collider.SetConvex(convex);
        collider.SetSharedMesh(&mesh);
        return collider;
    }
    std::vector<Mesh*> m_Meshes;
};

// The scale the kit applies to a shape's mesh. A shape that is not a triangle mesh is taken to be
// convex and that result is not checked, so pass only shapes of mesh colliders.
PxVec3 MeshScale(const PxShape& shape)
{
    PxTriangleMeshGeometry triangles;
    if (shape.getTriangleMeshGeometry(triangles))
        return triangles.scale.scale;
    PxConvexMeshGeometry convex;
    shape.getConvexMeshGeometry(convex);
    return convex.scale.scale;
}

// Turning the kinematic flag off must take the shape away at once, while the error waits for the
// next step.
TEST_F(MeshColliderTest, ANonConvexColliderNeedsAKinematicBodyAndReportsOnceAtTheNextStep)
{
    Mesh& cube = Cube();
    GameObject& go = Object(Vector3f(0, 3, 0));
    Rigidbody& body = Add<Rigidbody>(go);
    body.SetIsKinematic(true);
    MeshCollider& collider = Collider(go, cube, false);
    ASSERT_NE(collider.GetShape(), nullptr);
    EXPECT_EQ(collider.GetShape()->getGeometryType(), PxGeometryType::eTRIANGLEMESH);
    EXPECT_EQ(collider.GetRigidbody(), &body);

    // Drops what the setup logged, so the checks below see only what the switch to a moving body
    // causes.
    testlog::Clear();
    body.SetIsKinematic(false);
    EXPECT_EQ(collider.GetShape(), nullptr);
    EXPECT_TRUE(testlog::Lines().empty());
    Manager()->Step(0.02f);
    // The second step shows that the error is reported once and not again on each step.
    Manager()->Step(0.02f);
    const std::string error = "Non-convex MeshCollider with non-kinematic Rigidbody is no longer supported in Ludra 5.";
    ASSERT_EQ(testlog::Count(error), 1);
    EXPECT_TRUE(testlog::Contains("Mesh asset path \"\" Mesh name \"Cube\""));
}

// Compares the two ways a scale reaches the kit: as a factor on the shared mesh, or multiplied
// into the vertices of a private one.
TEST_F(MeshColliderTest, KitScalesAreSharedAndShearedOrMirroredScalesAreBaked)
{
    Mesh& cube = Cube();
    MeshCollider& uniform = Collider(Object(Vector3f(0, 0, 0), Vector3f(2, 2, 2)), cube, false);
    ASSERT_NE(uniform.GetShape(), nullptr);
    EXPECT_TRUE(uniform.IsShared());
    EXPECT_EQ(MeshScale(*uniform.GetShape()).x, 2.0f);
    EXPECT_EQ(MeshScale(*uniform.GetShape()).z, 2.0f);

    MeshCollider& mirrored = Collider(Object(Vector3f(5, 0, 0), Vector3f(2, 1, -1)), cube, false);
    ASSERT_NE(mirrored.GetShape(), nullptr);
    EXPECT_FALSE(mirrored.IsShared());
    // The factor 2 along x is already in the baked vertices, so the shape's own scale must be 1;
    // anything else would apply the size twice.
    EXPECT_EQ(MeshScale(*mirrored.GetShape()).x, 1.0f);
    EXPECT_EQ(MeshScale(*mirrored.GetShape()).z, 1.0f);

    // A turned child under a non-uniformly scaled parent: sheared.
    GameObject& parent = Object(Vector3f(10, 0, 0), Vector3f(3, 1, 1));
    GameObject& child = Object(Vector3f(10, 0, 0));
    child.QueryComponentTransform()->SetParent(parent.QueryComponentTransform());
    // The child turns by 0.5 radians and the parent then stretches x by 3, so the child's axes
    // (cos, sin) and (-sin, cos) become (3 cos, sin) and (-3 sin, cos). Their dot product is -8
    // sin cos, about -3.4 and not 0: the axes are no longer at right angles.
    child.QueryComponentTransform()->SetLocalRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.5f));
    MeshCollider& sheared = Collider(child, cube, true);
    EXPECT_TRUE(sheared.IsScaleBakingRequired());
    ASSERT_NE(sheared.GetShape(), nullptr);
    EXPECT_FALSE(sheared.IsShared());

    // A ray meets the baked box where the scale put it: x from 9 to 11.
    RaycastHit hit{};
    ASSERT_TRUE(Manager()->Raycast(Ray(Vector3f(5, 0, 0), Vector3f(1, 0, 0)), 100, hit, -1));
    EXPECT_EQ(hit.collider, &mirrored);
    ASSERT_TRUE(Manager()->Raycast(Ray(Vector3f(10, 5, 0), Vector3f(0, -1, 0)), 100, hit, -1));
    EXPECT_EQ(hit.collider, &sheared);
}

// Added from code beside a mesh filter, a collider takes the filter's mesh.
TEST_F(MeshColliderTest, AColliderAddedBesideAMeshFilterTakesItsMesh)
{
    Mesh& cube = Cube();
    GameObject& go = Object(Vector3f(0, 0, 5));
    // The filter must hold its mesh before the collider is added; nothing below gives the collider
    // a mesh.
    Add<MeshFilter>(go).SetSharedMesh(&cube);
    auto* collider = static_cast<MeshCollider*>(AddComponentUnchecked(go, ClassID_MeshCollider, nullptr));
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->GetSharedMesh(), PPtr<Mesh>(&cube));
    EXPECT_FALSE(collider->GetConvex());
    ASSERT_NE(collider->GetShape(), nullptr);
    EXPECT_EQ(collider->GetShape()->getGeometryType(), PxGeometryType::eTRIANGLEMESH);
}

// Trigger and non-convex exclude each other, whichever is set first. The refused setter must leave
// its old value in place and log the error, hence two messages for the two attempts.
TEST_F(MeshColliderTest, ConcaveTriggersAreRefusedEitherWay)
{
    Mesh& cube = Cube();
    MeshCollider& convexTrigger = Collider(Object(), cube, true);
    convexTrigger.SetIsTrigger(true);
    MeshCollider& concave = Collider(Object(Vector3f(5, 0, 0)), cube, false);
    testlog::Clear();
    convexTrigger.SetConvex(false);
    concave.SetIsTrigger(true);
    EXPECT_EQ(testlog::Count("Triggers on concave MeshColliders are not supported"), 2);
    EXPECT_TRUE(convexTrigger.GetConvex());
    EXPECT_FALSE(concave.GetIsTrigger());
    // The refusal must also leave the shape alone: the collider still has its convex kit mesh.
    EXPECT_EQ(convexTrigger.GetShape()->getGeometryType(), PxGeometryType::eCONVEXMESH);
}

TEST_F(MeshColliderTest, DeletingTheMeshRemovesTheShapeAndANewMeshBringsItBack)
{
    Mesh& floor = Floor();
    MeshCollider& collider = Collider(Object(), floor, false);
    ASSERT_NE(collider.GetShape(), nullptr);
    RaycastHit hit{};
    ASSERT_TRUE(Manager()->Raycast(Ray(Vector3f(9, 5, 9), Vector3f(0, -1, 0)), 100, hit, -1));
    // At (9, 9) the sum x + z is 18, so the ray lands in the floor's second triangle, which is
    // face 1.
    EXPECT_EQ(hit.faceID, 1);
    // Cleans the mesh up without freeing the object, which stays in m_Meshes for TearDown to
    // destroy.
    floor.MainThreadCleanup();
    EXPECT_EQ(collider.GetShape(), nullptr);
    collider.SetSharedMesh(&Cube());
    ASSERT_NE(collider.GetShape(), nullptr);
    ASSERT_TRUE(Manager()->Raycast(Ray(Vector3f(0, 5, 0), Vector3f(0, -1, 0)), 100, hit, -1));
    // The ray starts at y = 5 and the top of the cube is at 0.5, so the distance is 4.5. A hit on
    // leftover floor at y = 0 would give 5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
}

// Three seconds of simulation, 150 steps of 0.02, in which the box must land and fall asleep.
TEST_F(MeshColliderTest, BoxesFallOntoAMeshFloorAndRest)
{
    Collider(Object(), Floor(), false);
    GameObject& go = Object(Vector3f(0, 5, 0));
    Rigidbody& body = Add<Rigidbody>(go);
    Add<BoxCollider>(go);
    MessageListener& heard = Listen(go, 2);
    for (int i = 0; i < 150; ++i)
        Manager()->Step(0.02f);
    // The floor is at y = 0, so a resting unit box has its centre at 0.5.
    EXPECT_NEAR(go.QueryComponentTransform()->GetPosition().y, 0.5f, 0.05f);
    EXPECT_TRUE(body.IsSleeping());
    // Exactly one message: a box that bounced off and landed again, or sank through the floor,
    // would add more or change the list.
    EXPECT_EQ(heard.Messages(), std::vector<std::string>{"OnCollisionEnter"});
}

// --- Cooking ---

TEST_F(MeshColliderTest, TrianglesAndStripsCookIntoOneListAndQuadsFailWithTheHint)
{
    Mesh& mesh = NewMesh("Mixed");
    const Vector3f corners[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}};
    mesh.SetVertices(corners, 6);
    mesh.SetSubMeshCount(2, false);
    static const uint32_t kTriangle[] = {0, 1, 2};
    // A strip of 4 indices holds 2 triangles, over the vertices 2, 3, 4 and 3, 4, 5. With the one
    // from the list in submesh 0 that makes the 3 expected below.
    static const uint32_t kStrip[] = {2, 3, 4, 5};
    mesh.SetIndices(kTriangle, 3, 0, kPrimitiveTriangles);
    mesh.SetIndices(kStrip, 4, 1, kPrimitiveTriangleStrip);
    auto* cooked = static_cast<PxTriangleMesh*>(CreatePxMeshFromLudraMesh(mesh, false, Matrix4x4f::identity, 0));
    ASSERT_NE(cooked, nullptr);
    EXPECT_EQ(cooked->getNbTriangles(), 3u);
    // The caller owns the kit mesh that cooking returns and has to release it.
    cooked->release();

    static const uint32_t kQuad[] = {0, 1, 3, 2};
    // Only submesh 1 changes, so the message must name index 1 although submesh 0 still extracts.
    mesh.SetIndices(kQuad, 4, 1, kPrimitiveQuads);
    testlog::Clear();
    EXPECT_EQ(CreatePxMeshFromLudraMesh(mesh, false, Matrix4x4f::identity, 0), nullptr);
    EXPECT_TRUE(testlog::Contains("Submesh 1 uses unsupported primitive type \"Quads\". Please use either "
                                  "\"TriangleStrip\" or \"Triangles\". Please make sure you have unchecked \"Keep "
                                  "Quads\" on your model's Import Settings."));
    EXPECT_TRUE(testlog::Contains("Mesh name \"Mixed\""));
}

// Covers two settings of the cook: the vertex limit for hulls and the flipped winding for mirrored
// scales.
TEST_F(MeshColliderTest, HullsKeepAtMost256VerticesAndMirroringFlipsTheWinding)
{
    Mesh& sphere = NewMesh("Sphere");
    std::vector<Vector3f> points;
    for (int i = 0; i < 300; ++i)
    {
        // Spread over a sphere: none is inside the others' hull.
        const float y = 1 - 2 * (i + 0.5f) / 300;
        const float r = std::sqrt(1 - y * y), a = 2.39996323f * float(i);
        points.push_back(Vector3f(r * std::cos(a), y, r * std::sin(a)));
    }
    sphere.SetVertices(points.data(), 300);
    std::vector<uint32_t> indices;
    // The hull is built from the points alone, but extraction fails for a submesh without indices,
    // so any valid triangles will do.
    for (uint32_t i = 0; i + 2 < 300; ++i)
        indices.insert(indices.end(), {i, i + 1, i + 2});
    sphere.SetIndices(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles);
    auto* hull = static_cast<PxConvexMesh*>(CreatePxMeshFromLudraMesh(sphere, true, Matrix4x4f::identity, 0));
    ASSERT_NE(hull, nullptr);
    EXPECT_LE(hull->getNbVertices(), 256u);
    // The lower bound catches a hull that lost far more points than the limit requires.
    EXPECT_GE(hull->getNbVertices(), 100u);
    hull->release();

    Mesh& floor = Floor();
    Matrix4x4f mirror = Matrix4x4f::identity;
    // Element 0 scales x, so this matrix mirrors the floor in x.
    mirror.m_Data[0] = -1;
    // With type 0 the cook ignores the matrix and keeps the winding 0, 2, 1. With the odd-negative
    // flag it applies the matrix and swaps the winding to 0, 1, 2.
    for (int type : {0, kCookNonUniformScale | kCookOddNegativeScale})
    {
        auto* mesh = static_cast<PxTriangleMesh*>(CreatePxMeshFromLudraMesh(floor, false, mirror, type));
        ASSERT_NE(mesh, nullptr);
        const auto* triangles = static_cast<const uint16_t*>(mesh->getTriangles());
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        if (type == 0)
            EXPECT_EQ((std::vector<uint16_t>(triangles, triangles + 3)), (std::vector<uint16_t>{0, 2, 1}));
        else
            EXPECT_EQ((std::vector<uint16_t>(triangles, triangles + 3)), (std::vector<uint16_t>{0, 1, 2}));
        mesh->release();
    }
}

TEST_F(MeshColliderTest, BakedBytesGiveKitMeshesAndDamagedBytesGiveNone)
{
    Mesh& cube = Cube();
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(BakePxMeshStreamFromLudraMesh(cube, false, false, bytes));
    ASSERT_FALSE(bytes.empty());
    auto* mesh = static_cast<PxTriangleMesh*>(CreatePxMeshFromPxStream(false, bytes.data(), bytes.size()));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getNbTriangles(), 12u);
    mesh->release();
    // The wrong kind, a cut, a count that disagrees with the size.
    testlog::Clear();
    // CreatePxMeshFromPxStream returns null without a message for null, empty or oversized input.
    // These three calls pass that check, so the three log lines expected below come from reading
    // the bytes.
    EXPECT_EQ(CreatePxMeshFromPxStream(true, bytes.data(), bytes.size()), nullptr);
    EXPECT_EQ(CreatePxMeshFromPxStream(false, bytes.data(), bytes.size() - 1), nullptr);
    std::vector<uint8_t> lying = bytes;
    lying[12] += 1;
    EXPECT_EQ(CreatePxMeshFromPxStream(false, lying.data(), lying.size()), nullptr);
    EXPECT_EQ(testlog::Lines().size(), 3u);
}
// A mesh loaded as not readable gives its vertices up once uploaded: its
// colliders then live on the baked bytes alone, and without them only say why.
TEST_F(MeshColliderTest, AnUploadedReadOnlyMeshNeedsItsBakedBytes)
{
    // Installing the recording device can change the global caps, so a copy is kept and put back
    // once the device is gone.
    const GraphicsCaps caps = gGraphicsCaps;
    InstallRecordingGfxDevice();
    for (const bool baked : {true, false})
    {
        SCOPED_TRACE(baked);
        Mesh& source = Cube();
        if (baked)
        {
            std::vector<uint8_t> bytes;
            // Baking reads the vertices, so it happens while the source still has them. The same
            // buffer serves both kinds, since each bake clears it first.
            ASSERT_TRUE(BakePxMeshStreamFromLudraMesh(source, true, false, bytes));
            source.GetCollisionMeshData().bakedConvex.assign(bytes.data(), bytes.data() + bytes.size());
            ASSERT_TRUE(BakePxMeshStreamFromLudraMesh(source, false, false, bytes));
            source.GetCollisionMeshData().bakedTriangles.assign(bytes.data(), bytes.data() + bytes.size());
        }
        source.SetIsReadable(false);
        dynamic_array<uint8_t> stored;
        WriteObjectToVector(source, stored);
        Mesh& loaded = NewMesh("Loaded");
        ReadObjectFromVector(loaded, stored);
        // The vertices must be gone after this call; the assertion below stops the test if they
        // are not, as the collider checks would then prove nothing.
        loaded.AwakeFromLoad(kDefaultAwakeFromLoad);
        ASSERT_FALSE(loaded.HasVertexData());

        testlog::Clear();
        MeshCollider& convex = Collider(Object(Vector3f(0, 0, 0)), loaded, true);
        MeshCollider& concave = Collider(Object(Vector3f(5, 0, 0)), loaded, false);
        const char* error = "CollisionMeshData couldn't be created because the mesh has been marked as non-accessible.";
        if (baked)
        {
            ASSERT_NE(convex.GetShape(), nullptr);
            ASSERT_NE(concave.GetShape(), nullptr);
            EXPECT_EQ(convex.GetShape()->getGeometryType(), PxGeometryType::eCONVEXMESH);
            EXPECT_EQ(concave.GetShape()->getGeometryType(), PxGeometryType::eTRIANGLEMESH);
            EXPECT_EQ(testlog::Count(error), 0);
        }
        else
        {
            EXPECT_EQ(convex.GetShape(), nullptr);
            EXPECT_EQ(concave.GetShape(), nullptr);
            // At least one, not two: the test leaves open whether the second collider repeats the
            // error for the same mesh.
            EXPECT_GE(testlog::Count(error), 1);
        }
    }
    DestroyMeshVertexFormatManager();
    DestroyRealGfxDevice();
    gGraphicsCaps = caps;
}

// Writes the physics fuzz target's seeds into $PHYSICS_FUZZ_SEEDS: a cube
// with baked bytes under a convex or a concave collider on a plain, pushed
// or kinematic body, and one without baked bytes on a frozen body.
TEST_F(MeshColliderTest, DISABLED_WriteFuzzSeeds)
{
    const char* folder = std::getenv("PHYSICS_FUZZ_SEEDS");
    ASSERT_NE(folder, nullptr);
    auto part = [](std::vector<uint8_t>& seed, auto& object) {
        dynamic_array<uint8_t> bytes;
        WriteObjectToVector(object, bytes);
        // Each part is its size in two bytes, low byte first, and then its data: 300 bytes start
        // with 0x2C, 0x01. A part must therefore stay below 65536 bytes.
        seed.push_back(uint8_t(bytes.size() & 0xFF));
        seed.push_back(uint8_t(bytes.size() >> 8));
        seed.insert(seed.end(), bytes.begin(), bytes.end());
    };
    for (int index = 0; index < 3; ++index)
    {
        Mesh& cube = Cube();
        if (index < 2)
        {
            std::vector<uint8_t> baked;
            ASSERT_TRUE(BakePxMeshStreamFromLudraMesh(cube, index == 0, false, baked));
            // The baked kind matches the collider made below: convex for seed 0, triangles for
            // seed 1.
            auto& target = index == 0 ? cube.GetCollisionMeshData().bakedConvex : cube.GetCollisionMeshData().bakedTriangles;
            target.assign(baked.data(), baked.data() + baked.size());
        }
        Rigidbody* body = MakeObject<Rigidbody>();
        body->Reset();
        body->SetIsKinematic(index == 1);
        if (index == 2)
        {
            body->SetConstraints(kFreezeAllRotations);
            body->SetInterpolation(1);
        }
        ConstantForce* force = MakeObject<ConstantForce>();
        force->Reset();
        force->SetForce(Vector3f(0, index == 0 ? 30.0f : 0.0f, 0));
        force->SetRelativeTorque(Vector3f(0, 1, 0));
        MeshCollider* collider = MakeObject<MeshCollider>();
        collider->Reset();
        collider->SetConvex(index != 1);
        // One leading zero byte, then mesh, body, force and collider. The parts carry no type, so
        // their order is the format.
        std::vector<uint8_t> seed = {0};
        part(seed, cube);
        part(seed, *body);
        part(seed, *force);
        part(seed, *collider);
        FILE* file = std::fopen((std::string(folder) + "/seed-" + std::to_string(index)).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(seed.data(), 1, seed.size(), file);
        std::fclose(file);
        // These objects are not in m_Meshes, so the loop destroys them itself; the cubes wait for
        // TearDown.
        DestroySingleObject(body);
        DestroySingleObject(force);
        DestroySingleObject(collider);
    }
}
}  // namespace
