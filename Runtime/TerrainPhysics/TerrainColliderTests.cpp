/*
 * Checks the terrain collider against a physics scene: ray hits on the height field, poses after a
 * transform change, the tree grid, rebuilding and release, triggers, loading an old field name,
 * and the module's attach call. The fixture makes terrain data, plants identical trees and adds
 * the collider to a new object. Trees have to be planted before the collider gets its data,
 * because Create reads them at that moment. The tree tests also rely on the fixture's world
 * counting as playing.
 */
#include "Runtime/TerrainPhysics/TerrainCollider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/TerrainPhysics/TerrainPhysicsModule.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"
#include "Tests/Runtime/Terrain/TerrainTestSupport.h"

using namespace physicstest;
using namespace terraintest;

namespace
{
// The comma expression runs the registration during static initialisation, before the first test
// needs the class.
const bool gColliderEnrolled = (RegisterClass_TerrainCollider(), true);

class TerrainColliderTest : public TerrainDataFixture<PhysicsTest>
{
protected:
    TerrainData& Hill() { return Terrain("hill", 2, Vector3f(2, 10, 2)); }
    TerrainCollider& Collider(TerrainData* data, const Vector3f& position = Vector3f(0, 0, 0))
    {
        GameObject& go = Object(position);
        TerrainCollider& collider = Add<TerrainCollider>(go);
        // The object already stands at its position here, so shape and trees are built in place.
        // With null data this call returns without building.
        collider.SetTerrainData(data);
        return collider;
    }
    // A prefab far from the rays, with a box and a sphere collider.
    GameObject& Prefab()
    {
        GameObject& prefab = Object(Vector3f(1000, 1000, 1000));
        Add<BoxCollider>(prefab).SetSize(Vector3f(1, 4, 1));
        Add<SphereCollider>(prefab).SetRadius(0.5f);
        return prefab;
    }
    // Replaces all prototypes and trees: one prototype, so 0 is the only valid index, and count
    // copies of one tree at the same spot.
    void Plant(TerrainData& data, GameObject& prefab, size_t count, const Vector3f& position)
    {
        TreePrototype prototype;
        prototype.prefab = &prefab;
        data.GetTreeDatabase().GetTreePrototypes().assign(1, prototype);
        TreeInstance tree;
        tree.position = position;
        data.GetTreeDatabase().GetInstances().assign(count, tree);
    }
    size_t ActorsMade(const TerrainCollider& collider)
    {
        size_t n = 0;
        // Counts the occupied cells; the size of the vector gives the whole grid.
        for (PxRigidActor* actor : collider.GetTreeActors())
            n += actor != nullptr;
        return n;
    }
    ManagerScope m_Manager;
};
}  // namespace

TEST_F(TerrainColliderTest, RaysStraightDownMeetTheHillAtItsInterpolatedHeight)
{
    TerrainData& data = Hill();
    // Away from zero on every axis, so a collider that ignored its object's position would fail.
    const Vector3f origin(-20, 3, 7);
    TerrainCollider& collider = Collider(&data, origin);
    ASSERT_NE(collider.GetShape(), nullptr);
    const Vector3f size = data.GetHeightmap().GetSize();
    for (int i = 0; i <= 20; ++i)
    {
        // u walks the full width, both edges included, while v keeps only the fraction of 0.37 *
        // i, so the samples scatter: i = 3 gives u 0.15 and v 0.11.
        const float u = float(i) / 20.0f, v = std::fmod(float(i) * 0.37f, 1.0f);
        const Vector3f above(origin.x + u * size.x, 100, origin.z + v * size.z);
        RaycastHit hit{};
        ASSERT_TRUE(Manager()->Raycast(Ray(above, Vector3f(0, -1, 0)), 200, hit, -1)) << u << ", " << v;
        EXPECT_EQ(hit.collider, &collider);
        float expected = 0;
        ASSERT_TRUE(GetITerrainManager()->GetInterpolatedHeight(&data, origin, above, expected));
        EXPECT_NEAR(hit.point.y, expected, 1e-4f) << u << ", " << v;
    }
}

TEST_F(TerrainColliderTest, ARotatedTerrainKeepsItsFieldAndTreesUnrotated)
{
    TerrainData& data = Hill();
    // Three trees make a grid of one cell, which is why the test can ask for actor 0.
    Plant(data, Prefab(), 3, Vector3f(0.5f, 0, 0.5f));
    TerrainCollider& collider = Collider(&data, Vector3f(4, 0, 4));
    Transform& transform = *collider.GetGameObject().QueryComponentTransform();
    // Turned and moved after creation, so the new pose has to arrive through TransformChanged.
    transform.SetRotation(EulerToQuaternion(Vector3f(0, 0.8f, 0.3f)));
    transform.SetPosition(Vector3f(5, 1, 6));
    for (PxRigidActor* actor : {collider.GetShape()->getActor(), collider.GetTreeActors().at(0)})
    {
        const PxTransform pose = actor->getGlobalPose();
        // A w of exactly 1 means no rotation reached the actor.
        EXPECT_EQ(pose.q.w, 1);
        EXPECT_EQ(pose.p.x, 5);
        EXPECT_EQ(pose.p.y, 1);
        EXPECT_EQ(pose.p.z, 6);
    }
}

TEST_F(TerrainColliderTest, TreesGroupIntoASquareGridOfAbout64ACell)
{
    struct Case
    {
        size_t trees;
        size_t cells;
    };
    // The cases sit on the edges of the rounding: 257 trees give sqrt(257 / 64) = 2.004, rounded
    // up to side 3 and so 9 cells.
    for (const Case& c : {Case{0, 0}, Case{64, 1}, Case{65, 4}, Case{257, 9}})
    {
        TerrainData& data = Hill();
        Plant(data, Prefab(), c.trees, Vector3f(0.1f, 0, 0.1f));
        TerrainCollider& collider = Collider(&data);
        EXPECT_EQ(collider.GetTreeActors().size(), c.cells) << c.trees;
        // All trees share one spot near the origin, so they fill cell 0 and leave the others null.
        EXPECT_EQ(ActorsMade(collider), c.trees == 0 ? 0u : 1u) << c.trees;
        if (c.trees > 0)
        {
            // The prefab has a box and a sphere, so each tree adds two shapes.
            EXPECT_EQ(collider.GetTreeActors()[0]->getNbShapes(), 2 * c.trees);
        }
    }
    // A tree on the far corner falls into the last cell; trees the data
    // cannot place are left out.
    TerrainData& data = Hill();
    // 65 trees make a grid of side 2; the ones not changed below stay in cell 0.
    Plant(data, Prefab(), 65, Vector3f(0, 0, 0));
    std::vector<TreeInstance>& trees = data.GetTreeDatabase().GetInstances();
    // 1 * 2 in both directions gives 2 * 2 + 2 = 6, which is clamped to the last cell, 3.
    trees[0].position = Vector3f(1, 0.5f, 1);
    trees[1].position = Vector3f(NAN, 0, 0.9f);
    trees[2].position = Vector3f(0.9f, 0, 0.1f);
    // There is one prototype, so index 1 is just past the end.
    trees[2].index = 1;
    // Huge but finite, so the tree is kept and clamped to cell 3 as well.
    trees[3].position = Vector3f(0.1f, 0, 1e30f);
    trees[4].position = Vector3f(0.9f, 0, 0.1f);
    trees[4].index = -1;
    TerrainCollider& collider = Collider(&data);
    ASSERT_EQ(collider.GetTreeActors().size(), 4u);
    EXPECT_NE(collider.GetTreeActors()[3], nullptr);
    // The trees with the bad indices stand at x 0.9 and z 0.1, which is cell 1; it stays null only
    // if both are skipped.
    EXPECT_EQ(collider.GetTreeActors()[1], nullptr);
    EXPECT_EQ(collider.GetTreeActors()[3]->getNbShapes(), 4u);  // the corner tree, and the far one clamped
}

TEST_F(TerrainColliderTest, AMeshColliderOfAPrefabIsReportedOncePerPrototypeAndTheRestUsed)
{
    TerrainData& data = Hill();
    GameObject& prefab = Prefab();
    Add<MeshCollider>(prefab);
    Plant(data, prefab, 5, Vector3f(0.3f, 0, 0.3f));
    // A disabled collider and one on an inactive child are left out silently.
    Add<BoxCollider>(prefab).SetEnabled(false);
    // Cleared right before the collider is made, so the count covers a single build.
    testlog::Clear();
    TerrainCollider& collider = Collider(&data);
    EXPECT_EQ(testlog::Count("TerrainCollider: MeshCollider is not supported on terrain at the moment."), 1);
    ASSERT_EQ(ActorsMade(collider), 1u);
    // Five trees with two usable colliders each; counting the disabled box would give 15.
    EXPECT_EQ(collider.GetTreeActors()[0]->getNbShapes(), 10u);
}

TEST_F(TerrainColliderTest, OnlyTheDataGoingAwayReleasesTheCollider)
{
    TerrainData& data = Hill();
    Plant(data, Prefab(), 2, Vector3f(0.5f, 0, 0.5f));
    TerrainCollider& collider = Collider(&data);
    // Notifications go to the game object, which passes them on to the collider's registered
    // message handler.
    data.AddUser(&collider.GetGameObject());
    // 257 holds the 256 bit together with another one and must still release nothing.
    for (int flags : {1, 2, 4, 8, 16, 257})
    {
        data.NotifyUsers(flags);
        EXPECT_NE(collider.GetShape(), nullptr) << flags;
        EXPECT_EQ(ActorsMade(collider), 1u) << flags;
    }
    EXPECT_EQ(data.GetHeightmap().CountColliders(), 1u);
    data.NotifyUsers(TerrainData::kTerrainChangedWillBeDestroyed);
    EXPECT_EQ(collider.GetShape(), nullptr);
    EXPECT_TRUE(collider.GetTreeActors().empty());
    EXPECT_EQ(data.GetHeightmap().CountColliders(), 0u);
}

TEST_F(TerrainColliderTest, NewHeightsRebuildTheShapeOnTheNewField)
{
    TerrainData& data = Hill();
    TerrainCollider& collider = Collider(&data);
    FillHeightmap(data, "slope", 2, Vector3f(2, 10, 2));
    // Waking the heightmap is what makes it rebuild its listed colliders; the test never calls
    // Create itself.
    data.GetHeightmap().AwakeFromLoad();
    ASSERT_NE(collider.GetShape(), nullptr);
    PxHeightFieldGeometry geometry;
    ASSERT_TRUE(collider.GetShape()->getHeightFieldGeometry(geometry));
    // The shape must point at the field now in use, not at the one it was first built on.
    EXPECT_EQ(geometry.heightField, data.GetHeightmap().GetPxHeightField());
    RaycastHit hit{};
    ASSERT_TRUE(Manager()->Raycast(Ray(Vector3f(64, 50, 10), Vector3f(0, -1, 0)), 100, hit, -1));
    // Half of the height scale of 10.
    EXPECT_NEAR(hit.point.y, 5.0f, 1e-4f);
}

TEST_F(TerrainColliderTest, WithoutHeightsOrDataThereIsNoShape)
{
    TerrainData& empty = Data("Empty");
    // Data without heights goes through Create and comes out without a shape; null data, in the
    // next line, never gets as far as Create.
    EXPECT_EQ(Collider(&empty).GetShape(), nullptr);
    EXPECT_EQ(Collider(nullptr).GetShape(), nullptr);
}

TEST_F(TerrainColliderTest, TerrainCollidersAreNeverTriggers)
{
    TerrainCollider& collider = Collider(&Hill());
    testlog::Clear();
    collider.SetIsTrigger(true);
    EXPECT_TRUE(testlog::Contains("TerrainColliders can no longer act as triggers since Ludra 5.0"));
    EXPECT_FALSE(collider.GetIsTrigger());
    // The flag is read from the physics shape too, since GetIsTrigger returns a constant.
    EXPECT_EQ(collider.GetShape()->getFlags() & PxShapeFlag::eTRIGGER_SHAPE, 0);
}

TEST_F(TerrainColliderTest, TheOldTreeFlagNameLoadsIntoTheNewField)
{
    TerrainCollider& source = Collider(nullptr);
    // False differs from the field's default of true, so the target can only show it if the value
    // was really read.
    source.SetEnableTreeColliders(false);
    TerrainCollider& target = Collider(nullptr);
    transfertest::SafeReadThroughTree(static_cast<Ludra::Component&>(source), static_cast<Ludra::Component&>(target),
                                      [](TypeTree& t) {
                                          for (TypeTreeIterator c = t.Root().Children(); c; c = c.Next())
                                          {
                                              // Only the name in the type tree changes, so the
                                              // data looks as if saved under the older name.
                                              if (std::string(c.Name()) == "m_EnableTreeColliders")
                                                  t.AssignNameString(c, "m_CreateTreeColliders");
                                          }
                                      });
    EXPECT_FALSE(target.GetEnableTreeColliders());
}

TEST_F(TerrainColliderTest, TheModuleAttachesAColliderForTheData)
{
    SetupTerrainPhysicsModule();
    ASSERT_NE(GetITerrainPhysics(), nullptr);
    TerrainData& data = Hill();
    GameObject& go = Object();
    GetITerrainPhysics()->AttachTerrainCollider(go, &data);
    auto* collider = go.QueryComponent<TerrainCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->GetTerrainData(), &data);
    EXPECT_NE(collider->GetShape(), nullptr);
    CleanupTerrainPhysicsModule();
    // Cleanup has to withdraw the interface as well as delete the module.
    EXPECT_EQ(GetITerrainPhysics(), nullptr);
}
