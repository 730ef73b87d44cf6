/*
 * Exercises the physics kit through its public calls and compares the answers with values worked
 * out by hand from simple shapes: ray hits, bounds, filtered scene queries, height fields, touch
 * events and poses after a step. All tests but the foundation one share a fixture whose Add puts a
 * static shape into the scene, while moving bodies are made in the test and entered in actors by
 * hand. A test that steps the scene calls simulate and then fetchResults(true) before it reads a
 * pose, an event or a query. LayerFilter and TouchLog play the part of the kit's user and keep
 * what they were told for the checks.
 */
#include "Platform/Native/PhysicsKit/PhysicsKit.h"

#include "Tests/Platform/Native/PhysicsKit/PhysicsKitTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace
{
using namespace kittest;

class PhysicsKitTest : public KitTest
{
protected:
    // The shape is put on the actor before the actor joins the scene, and comes back by reference
    // so that a caller can set its filter data in the same statement. The default flags hold bit
    // 0x2, which lets scene queries see the shape; passing 0x9 leaves it out.
    PxShape& Add(const PxGeometry& geometry, const PxTransform& pose, uint8_t flags = 0xB)
    {
        PxRigidStatic* actor = physics->createRigidStatic(pose);
        PxShape* shape = actor->createShape(geometry, *material, flags);
        scene->addActor(*actor);
        actors.push_back(actor);
        return *shape;
    }
};

TEST(PhysicsKit, OneFoundationOfTheKitsVersionAProcess)
{
    // Both objects are handed to each foundation, so they are declared first and outlive all of
    // them.
    CountingAllocator allocator;
    Errors errors;
    EXPECT_EQ(PxCreateFoundation(0x03040000, allocator, errors), nullptr);
    PxFoundation* first = PxCreateFoundation(kPxKitVersion, allocator, errors);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(PxCreateFoundation(kPxKitVersion, allocator, errors), nullptr);
    // The refused version and the refused second foundation each report one error, so codes[1]
    // belongs to the second foundation.
    ASSERT_EQ(errors.codes.size(), 2u);
    EXPECT_EQ(errors.codes[1], PxErrorCode::eINVALID_OPERATION);
    first->release();
    // Releasing the first foundation must make room for another in the same process.
    PxFoundation* again = PxCreateFoundation(kPxKitVersion, allocator, errors);
    ASSERT_NE(again, nullptr);
    again->release();
    // Checked after the last release, when nothing taken from the allocator may still be held.
    EXPECT_EQ(allocator.live, 0);
}

// One ray at each primitive, from outside, from inside and past it.
TEST_F(PhysicsKitTest, RaysMeetBoxesSpheresAndCapsulesAtTheirSurfaces)
{
    struct Case
    {
        // Names the case in a failure message, and the text "too short" also picks the shorter
        // reach below, so renaming that case changes what it tests.
        const char* what;
        PxVec3 origin, direction;
        float distance;  // < 0: no hit
        PxVec3 normal;
    };
    PxTransform turned = At(0, 0, 10);
    // A quarter turn about z, which carries the capsule's own x axis onto world y.
    turned.q = {0, 0, std::sqrt(0.5f), std::sqrt(0.5f)};  // capsule along world Y
    // Half extents, so at z = 10 the box runs from z = 7 to 13: a ray from the origin meets it at
    // 7, and one at y = 2.5 passes above its top at y = 2.
    const PxBoxGeometry box(PxVec3{1, 2, 3});
    const PxSphereGeometry sphere(2);
    // Radius 1 and half height 2 put the tips 3 from the centre: a ray down from y = 10 travels 7,
    // and one at y = 3.5 goes by.
    const PxCapsuleGeometry capsule(1, 2);
    const struct
    {
        const PxGeometry* geometry;
        PxTransform pose;
        std::vector<Case> cases;
    } shapes[] = {
        {&box, At(0, 0, 10),
         {{"front face", {0, 0, 0}, {0, 0, 1}, 7, {0, 0, -1}},
          {"side face", {-5, 1, 10}, {1, 0, 0}, 4, {-1, 0, 0}},
          {"from inside", {0, 0, 10}, {0, 0, 1}, 0, {0, 0, -1}},
          {"beside", {0, 2.5f, 0}, {0, 0, 1}, -1, {}},
          {"too short", {0, 0, 0}, {0, 0, 1}, -1, {}}}},
        {&sphere, At(0, 0, 10),
         {{"front", {0, 0, 0}, {0, 0, 1}, 8, {0, 0, -1}},
          {"away", {0, 0, 0}, {0, 0, -1}, -1, {}},
          {"from inside", {0, 1, 10}, {1, 0, 0}, 0, {-1, 0, 0}}}},
        {&capsule, turned,
         {{"cylinder", {-5, 0, 10}, {1, 0, 0}, 4, {-1, 0, 0}},
          {"top cap", {0, 10, 10}, {0, -1, 0}, 7, {0, 1, 0}},
          {"past the cap", {-5, 3.5f, 10}, {1, 0, 0}, -1, {}}}},
    };
    for (const auto& shape : shapes)
    {
        for (const Case& c : shape.cases)
        {
            PxRaycastHit hit;
            // The front face is 7 away, so a reach of 6.5 must end before it.
            const float reach = std::string(c.what) == "too short" ? 6.5f : 100.0f;
            const uint32_t n = PxGeometryQuery::raycast(c.origin, c.direction, *shape.geometry, shape.pose, reach,
                                                        PxHitFlag::ePOSITION | PxHitFlag::eNORMAL, 1, &hit);
            // An assertion rather than an expectation, because the checks after it read a hit that
            // is filled in only when one was found.
            ASSERT_EQ(n, c.distance < 0 ? 0u : 1u) << c.what;
            if (n == 0)
                continue;
            EXPECT_NEAR(hit.distance, c.distance, 1e-5f) << c.what;
            // For a ray that starts inside, the expected normal is the reversed ray direction,
            // since there is no surface point to take one from.
            EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-5f) << c.what;
            EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-5f) << c.what;
            EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-5f) << c.what;
            // Primitives have no triangles to number, so the index must be the all-ones value.
            EXPECT_EQ(hit.faceIndex, 0xFFFFFFFFu) << c.what;
        }
    }
}

TEST_F(PhysicsKitTest, WorldBoundsFollowRotationAndInflation)
{
    PxTransform turned = At(1, 2, 3);
    turned.q = {0, 0, std::sqrt(0.5f), std::sqrt(0.5f)};
    // The turn swaps the x and y half extents, (1, 2, 3) to (2, 1, 3), so around the centre (1, 2,
    // 3) x starts at 1 - 2 = -1 and y ends at 2 + 1 = 3. An inflation of 1 leaves the bounds as
    // they are.
    const PxBounds3 box = PxGeometryQuery::getWorldBounds(PxBoxGeometry(PxVec3{1, 2, 3}), turned, 1.0f);
    EXPECT_NEAR(box.minimum.x, -1, 1e-5f);
    EXPECT_NEAR(box.maximum.y, 3, 1e-5f);
    EXPECT_NEAR(box.maximum.z, 6, 1e-5f);
    // Inflation multiplies the extents about the centre: the upright capsule's (1, 3, 1) becomes
    // (2, 6, 2).
    const PxBounds3 capsule = PxGeometryQuery::getWorldBounds(PxCapsuleGeometry(1, 2), turned, 2.0f);
    EXPECT_NEAR(capsule.maximum.x, 1 + 2, 1e-5f);
    EXPECT_NEAR(capsule.maximum.y, 2 + 6, 1e-5f);
}

// Pre-filter decides touch, block or nothing; post-filter sees each hit.
struct LayerFilter : PxQueryFilterCallback
{
    PxQueryHitType::Enum preFilter(const PxFilterData&, const PxShape* shape, const PxRigidActor*, uint16_t&) override
    {
        ++pre;
        // A full mask has its own test, so that shapes whose word0 is 0 pass too; the bit test
        // alone would reject them.
        return mask == ~0u || (shape->getQueryFilterData().word0 & mask) != 0 ? type : PxQueryHitType::eNONE;
    }
    PxQueryHitType::Enum postFilter(const PxFilterData&, const PxQueryHit& hit) override
    {
        ++post;
        // The cast holds for ray hits only, so a query of another kind must not ask for the
        // post-filter with this callback. Hits at distance 0, from rays that start inside a shape,
        // are dropped.
        return static_cast<const PxRaycastHit&>(hit).distance > 0 ? type : PxQueryHitType::eNONE;
    }
    uint32_t mask = ~0u;
    // The answer given for each hit that passes, in both filters; tests switch it to eTOUCH to
    // collect hits instead of stopping at the nearest.
    PxQueryHitType::Enum type = PxQueryHitType::eBLOCK;
    int pre = 0, post = 0;
};

TEST_F(PhysicsKitTest, SceneRaysGiveTheClosestBlockOrEveryTouchThroughTheFilters)
{
    PxFilterData one, two;
    one.word0 = 1;
    two.word0 = 2;
    Add(PxBoxGeometry(PxVec3{1, 1, 1}), At(0, 0, 5)).setQueryFilterData(one);
    Add(PxBoxGeometry(PxVec3{1, 1, 1}), At(0, 0, 10)).setQueryFilterData(two);
    // Its front would be at 14, so it would show up as a third touch further down if the missing
    // flag were ignored.
    Add(PxSphereGeometry(1), At(0, 0, 15), 0x9).setQueryFilterData(one);  // no scene-query flag
    PxQueryFilterData data;
    data.flags = PxQueryFlag::eSTATIC | PxQueryFlag::ePREFILTER | PxQueryFlag::ePOSTFILTER;
    LayerFilter filter;

    PxRaycastBuffer closest;
    EXPECT_TRUE(scene->raycast({0, 0, 0}, {0, 0, 1}, 100, closest, 0xF, data, &filter));
    EXPECT_NEAR(closest.block.distance, 4, 1e-5f);
    filter.mask = 2;
    // Only the second box has bit 2 in word0, so the nearer one no longer blocks and the distance
    // is 10 - 1 = 9.
    EXPECT_TRUE(scene->raycast({0, 0, 0}, {0, 0, 1}, 100, closest, 0xF, data, &filter));
    EXPECT_NEAR(closest.block.distance, 9, 1e-5f);
    // A ray from inside the first box meets it at 0, which the post-filter drops.
    filter.mask = ~0u;
    // The 4 here is the second box's face at z = 9 seen from z = 5, not the first box again.
    EXPECT_TRUE(scene->raycast({0, 0, 5}, {0, 0, 1}, 100, closest, 0xF, data, &filter));
    EXPECT_NEAR(closest.block.distance, 4, 1e-5f);

    // Room for a single touch while two shapes are hit, which forces the query to empty the buffer
    // through processTouches along the way.
    PxRaycastHit touches[1];
    struct All : PxRaycastCallback
    {
        explicit All(PxRaycastHit* buffer) : PxRaycastCallback(buffer, 1) {}
        bool processTouches(const PxRaycastHit* hits, uint32_t n) override
        {
            for (uint32_t i = 0; i < n; ++i)
                distances.push_back(hits[i].distance);
            // True asks the query to go on; false would end it after the first batch.
            return true;
        }
        std::vector<float> distances;
    } all(touches);
    filter.type = PxQueryHitType::eTOUCH;
    EXPECT_TRUE(scene->raycast({0, 0, 0}, {0, 0, 1}, 100, all, 0xF, data, &filter));
    ASSERT_EQ(all.distances.size(), 2u);  // through a buffer of one: each handed over
    // The sum 4 + 9 is compared because the touches may arrive in either order.
    EXPECT_NEAR(all.distances[0] + all.distances[1], 13, 1e-5f);
    // Statics only asked for dynamics: nothing is a candidate.
    data.flags = PxQueryFlag::eDYNAMIC | PxQueryFlag::ePREFILTER;
    // Counted afresh, since the pre-filter has already run in the earlier queries; it must not be
    // asked about actors of an unwanted kind.
    filter.pre = 0;
    EXPECT_FALSE(scene->raycast({0, 0, 0}, {0, 0, 1}, 100, closest, 0xF, data, &filter));
    EXPECT_EQ(filter.pre, 0);
}

TEST_F(PhysicsKitTest, AMovedShapeIsFoundAtItsNewPlaceByTheNextQuery)
{
    PxShape& shape = Add(PxBoxGeometry(PxVec3{0.5f, 0.5f, 0.5f}), At(0, 0, 5));
    PxRaycastBuffer hit;
    const PxQueryFilterData data;
    EXPECT_TRUE(scene->raycast({0, 0, 0}, {0, 0, 1}, 100, hit, 0xF, data, nullptr));
    // Each change from here on is followed directly by a query, with no step between, so the
    // change itself must bring the query structures up to date.
    shape.getActor()->setGlobalPose(At(20, 0, 5));
    EXPECT_FALSE(scene->raycast({0, 0, 0}, {0, 0, 1}, 100, hit, 0xF, data, nullptr));
    EXPECT_TRUE(scene->raycast({20, 0, 0}, {0, 0, 1}, 100, hit, 0xF, data, nullptr));
    // The local pose adds to the actor's, which puts the shape at (20, 30, 5).
    shape.setLocalPose(At(0, 30, 0));
    EXPECT_TRUE(scene->raycast({20, 30, 0}, {0, 0, 1}, 100, hit, 0xF, data, nullptr));
    // Only the half depth grows, to 3, so the front face comes forward from 4.5 to 5 - 3 = 2.
    shape.setGeometry(PxBoxGeometry(PxVec3{0.5f, 0.5f, 3}));
    EXPECT_TRUE(scene->raycast({20, 30, 0}, {0, 0, 1}, 100, hit, 0xF, data, nullptr));
    EXPECT_NEAR(hit.block.distance, 2, 1e-5f);
    // Bullet's own closest-hit test on the same world agrees.
    auto* world = static_cast<btCollisionWorld*>(scene->getBulletWorld());
    btCollisionWorld::ClosestRayResultCallback bullet(btVector3(20, 30, 0), btVector3(20, 30, 100));
    world->rayTest(btVector3(20, 30, 0), btVector3(20, 30, 100), bullet);
    ASSERT_TRUE(bullet.hasHit());
    // The ray is 100 long, so the hit fraction times 100 is the distance.
    EXPECT_NEAR(bullet.m_closestHitFraction * 100, 2, 1e-2f);
}

// Each kind of query after a step finds a body where the step left it, not
// where it was.
TEST_F(PhysicsKitTest, QueriesAfterAStepFindABodyWhereTheStepLeftIt)
{
    PxRigidDynamic* body = physics->createRigidDynamic(At(0, 0, 5));
    body->createShape(PxBoxGeometry(PxVec3{0.5f, 0.5f, 0.5f}), *material,
                      PxShapeFlag::eSIMULATION_SHAPE | PxShapeFlag::eSCENE_QUERY_SHAPE);
    scene->addActor(*body);
    actors.push_back(body);
    // About 5 units of travel in the half second step, far more than the box's width, so its old
    // and new places do not overlap.
    body->setLinearVelocity({10, 0, 0});
    scene->simulate(0.5f);
    scene->fetchResults(true);
    const float x = body->getGlobalPose().p.x;
    // Without this the misses expected at the old place would prove nothing.
    ASSERT_GT(x, 4.0f);
    const PxQueryFilterData data;
    PxRaycastBuffer ray;
    EXPECT_FALSE(scene->raycast({0, 0, 0}, {0, 0, 1}, 100, ray, 0xF, data, nullptr));
    EXPECT_TRUE(scene->raycast({x, 0, 0}, {0, 0, 1}, 100, ray, 0xF, data, nullptr));
    // The box's near face: 5 - 0.5.
    EXPECT_NEAR(ray.block.distance, 4.5f, 1e-3f);
    PxOverlapBuffer overlap;
    const PxBoxGeometry probe(PxVec3{0.2f, 0.2f, 0.2f});
    EXPECT_FALSE(scene->overlap(probe, At(0, 0, 5), overlap, data, nullptr));
    EXPECT_TRUE(scene->overlap(probe, At(x, 0, 5), overlap, data, nullptr));
    PxSweepBuffer sweep;
    EXPECT_FALSE(scene->sweep(PxSphereGeometry(0.25f), At(0, 0, 0), {0, 0, 1}, 100, sweep, 0xF, data, nullptr));
    EXPECT_TRUE(scene->sweep(PxSphereGeometry(0.25f), At(x, 0, 0), {0, 0, 1}, 100, sweep, 0xF, data, nullptr));
    // The sphere's centre stops its own radius before the face: 5 - 0.5 - 0.25 = 4.25.
    EXPECT_NEAR(sweep.block.distance, 4.25f, 1e-2f);
}

TEST_F(PhysicsKitTest, OverlapsFindTheShapesTheBoxTouches)
{
    Add(PxBoxGeometry(PxVec3{1, 1, 1}), At(0, 0, 0));
    Add(PxSphereGeometry(1), At(3, 0, 0));
    Add(PxCapsuleGeometry(0.5f, 1), At(10, 0, 0));
    PxOverlapHit touches[8];
    PxOverlapBuffer found(touches, 8);
    PxQueryFilterData data;
    // No post-filter flag here: LayerFilter's postFilter reads its hit as a ray hit, which an
    // overlap does not deliver.
    data.flags = PxQueryFlag::eSTATIC | PxQueryFlag::ePREFILTER;
    LayerFilter touch;
    touch.type = PxQueryHitType::eTOUCH;
    // The probe covers x from 0 to 3, the box ends at 1 and the sphere begins at 2, so both are
    // touched; the capsule begins at 8.5.
    EXPECT_TRUE(scene->overlap(PxBoxGeometry(PxVec3{1.5f, 0.5f, 0.5f}), At(1.5f, 0, 0), found, data, &touch));
    EXPECT_EQ(found.nbTouches, 2u);
    EXPECT_FALSE(found.hasBlock);
    // Without a filter every shape blocks, and one blocking hit is kept.
    data.flags = PxQueryFlag::eSTATIC;
    EXPECT_TRUE(scene->overlap(PxBoxGeometry(PxVec3{1.5f, 0.5f, 0.5f}), At(1.5f, 0, 0), found, data, nullptr));
    EXPECT_TRUE(found.hasBlock);
    // The same buffer held two touches from the query before, so this also checks that a new query
    // resets it.
    EXPECT_EQ(found.nbTouches, 0u);
    // This probe covers x from 5.5 to 6.5, in the gap between the sphere's end at 4 and the
    // capsule's start at 8.5.
    EXPECT_FALSE(scene->overlap(PxBoxGeometry(PxVec3{0.5f, 0.5f, 0.5f}), At(6, 0, 0), found, data, nullptr));
}

TEST_F(PhysicsKitTest, TheRecorderGetsALinePerCall)
{
    std::vector<std::string> lines;
    // The lambda captures nothing, as it must to become a plain function pointer; the list reaches
    // it through the user pointer.
    PxSetCallRecorder([](void* user, const char* line) { static_cast<std::vector<std::string>*>(user)->push_back(line); },
                      &lines);
    PxShape& shape = Add(PxBoxGeometry(PxVec3{0.25f, 0.075f, 1}), At(0, 0, 0));
    PxFilterData data;
    data.word0 = 0x21C05;
    data.word2 = 1;
    shape.setSimulationFilterData(data);
    shape.setFlags(0x6);
    // The whole text and its order are compared: three lines from Add, then one for each setter.
    // The second extent reads 0.075000003 because 0.075 has no exact float and nine digits are
    // written.
    const std::vector<std::string> expected = {
        "createRigidStatic 0 0 0", "createShape box 0.25 0.075000003 1 flags 0xb", "addActor",
        "setSimulationFilterData 0x21c05 0x0 0x1 0x0", "setFlags 0x6"};
    EXPECT_EQ(lines, expected);
}
}  // namespace

namespace
{
// Samples of a rows × columns field, row after row, each cell split along
// the diagonal from (row, column) to (row + 1, column + 1).
std::vector<PxHeightFieldSample> FieldSamples(uint32_t rows, uint32_t columns, int16_t (*height)(uint32_t, uint32_t))
{
    std::vector<PxHeightFieldSample> samples(size_t(rows) * columns);
    for (uint32_t r = 0; r < rows; ++r)
    {
        for (uint32_t c = 0; c < columns; ++c)
        {
            samples[size_t(r) * columns + c].height = height(r, c);
            // The top bit of materialIndex0 chooses the diagonal; a sample that starts a cell and
            // lacks it makes the kit refuse the field.
            samples[size_t(r) * columns + c].materialIndex0 = 0x80;
        }
    }
    return samples;
}

// The description points into the vector rather than copying it, so the samples must stay alive
// and unmoved until createHeightField returns.
PxHeightFieldDesc FieldDesc(const std::vector<PxHeightFieldSample>& samples, uint32_t rows, uint32_t columns)
{
    PxHeightFieldDesc desc;
    desc.nbRows = rows;
    desc.nbColumns = columns;
    desc.samples.data = samples.data();
    desc.samples.stride = sizeof(PxHeightFieldSample);
    // Unlike the -1 a height field's state starts with, so a thickness that was not carried over
    // shows.
    desc.thickness = -2.0f;
    return desc;
}
}  // namespace

// Sample (row, column) stands at (row × rowScale, height × heightScale,
// column × columnScale) of the shape's frame, and the ray meets the two
// triangles of each cell as the diagonal from (r, c) to (r+1, c+1) splits it.
TEST_F(PhysicsKitTest, RaysMeetAHeightFieldOnTheTrianglesOfItsCells)
{
    // Rows rise 0, 10, 20 with a peak of 100 in the middle, so the two ways of splitting a cell
    // give different heights.
    const auto samples = FieldSamples(3, 3, [](uint32_t r, uint32_t c) { return int16_t(r == 1 && c == 1 ? 100 : 10 * r); });
    PxHeightField* field = physics->createHeightField(FieldDesc(samples, 3, 3));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getNbRows(), 3u);
    EXPECT_FLOAT_EQ(field->getThickness(), -2.0f);
    EXPECT_EQ(field->getSample(9, 9).height, 20);  // clamped to the last sample
    const float rowScale = 2, heightScale = 0.1f, columnScale = 3;
    Add(PxHeightFieldGeometry(field, 0, heightScale, rowScale, columnScale), At(10, 5, 20));
    // One reference is the creator's and one the shape's; after the release below the shape alone
    // keeps the field alive.
    EXPECT_EQ(field->getReferenceCount(), 2u);
    field->release();

    // The height a cell's triangles give at (row, column) fractions.
    auto expected = [&](float r, float c) {
        const uint32_t ir = std::min(uint32_t(r), 1u), ic = std::min(uint32_t(c), 1u);
        const float dr = r - float(ir), dc = c - float(ic);
        auto h = [&](uint32_t a, uint32_t b) { return float(samples[a * 3 + b].height); };
        const float value = dr > dc ? h(ir, ic) + dr * (h(ir + 1, ic) - h(ir, ic)) + dc * (h(ir + 1, ic + 1) - h(ir + 1, ic))
                                    : h(ir, ic) + dr * (h(ir + 1, ic + 1) - h(ir, ic + 1)) + dc * (h(ir, ic + 1) - h(ir, ic));
        return 5 + value * heightScale;
    };
    // Corners, outer edges, and points on either side of the diagonal.
    const float points[][2] = {{0, 0}, {1, 1}, {0.25f, 0.75f}, {0.75f, 0.25f}, {1.5f, 1.2f}, {1.9f, 0.1f}, {1.999f, 1.999f}, {2, 1}, {1, 2}};
    PxQueryFilterData data;
    for (const auto& point : points)
    {
        const PxVec3 origin{10 + point[0] * rowScale, 50, 20 + point[1] * columnScale};
        PxRaycastBuffer hit;
        ASSERT_TRUE(scene->raycast(origin, {0, -1, 0}, 100, hit, 0xF, data, nullptr)) << point[0] << ", " << point[1];
        EXPECT_NEAR(hit.block.position.y, expected(point[0], point[1]), 1e-4f) << point[0] << ", " << point[1];
        EXPECT_GT(hit.block.normal.y, 0.0f);
    }
    PxRaycastBuffer outside;
    // Row 0 stands at x = 10, so x = 9 is just off the field.
    EXPECT_FALSE(scene->raycast({9, 50, 20}, {0, -1, 0}, 100, outside, 0xF, data, nullptr));
}

TEST_F(PhysicsKitTest, ABallComesToRestOnAFlatHeightField)
{
    const auto samples = FieldSamples(5, 5, [](uint32_t, uint32_t) { return int16_t(0); });
    PxHeightField* field = physics->createHeightField(FieldDesc(samples, 5, 5));
    ASSERT_NE(field, nullptr);
    Add(PxHeightFieldGeometry(field, 0, 1, 1, 1), At(0, 0, 0), PxShapeFlag::eSIMULATION_SHAPE | PxShapeFlag::eSCENE_QUERY_SHAPE);
    field->release();
    scene->setGravity({0, -9.81f, 0});
    // The field covers 0 to 4 on both axes, so the ball falls onto its middle.
    PxRigidDynamic* ball = physics->createRigidDynamic(At(2, 1, 2));
    ball->createShape(PxSphereGeometry(0.5f), *material, PxShapeFlag::eSIMULATION_SHAPE);
    scene->addActor(*ball);
    actors.push_back(ball);
    // Three seconds in all, time enough to fall half a unit and settle with the centre one radius
    // above the surface.
    for (int step = 0; step < 150; ++step)
    {
        scene->simulate(0.02f);
        scene->fetchResults(true);
    }
    EXPECT_NEAR(ball->getGlobalPose().p.y, 0.5f, 0.05f);
}

TEST_F(PhysicsKitTest, HeightFieldsTheKitCannotShowAreRefused)
{
    auto samples = FieldSamples(3, 3, [](uint32_t, uint32_t) { return int16_t(0); });
    // A single row encloses no cell.
    PxHeightFieldDesc tooSmall = FieldDesc(samples, 1, 3);
    PxHeightFieldDesc noSamples = FieldDesc(samples, 3, 3);
    noSamples.samples.data = nullptr;
    PxHeightFieldDesc narrowStride = FieldDesc(samples, 3, 3);
    // Two bytes cannot hold a whole sample.
    narrowStride.samples.stride = 2;
    for (const PxHeightFieldDesc* desc : {&tooSmall, &noSamples, &narrowStride})
        EXPECT_EQ(physics->createHeightField(*desc), nullptr);
    // One cell split the other way.
    samples[4].materialIndex0 = 0;
    // Sample 4 is (1, 1) of the 3 × 3 grid and starts the cell that reaches (2, 2).
    EXPECT_EQ(physics->createHeightField(FieldDesc(samples, 3, 3)), nullptr);
    // One error for each refusal, three descriptions and the wrong diagonal.
    EXPECT_EQ(errors.codes.size(), 4u);
    // The last row and column start no cell: their flags do not matter.
    samples[4].materialIndex0 = 0x80;
    // Sample 8 is (2, 2), the far corner.
    samples[8].materialIndex0 = 0;
    PxHeightField* field = physics->createHeightField(FieldDesc(samples, 3, 3));
    ASSERT_NE(field, nullptr);
    field->release();
}

// What each box's pair with the floor was told, step by step.
struct TouchLog : PxSimulationEventCallback
{
    void onConstraintBreak(PxConstraintInfo*, uint32_t) override {}
    void onWake(PxRigidActor**, uint32_t) override {}
    void onSleep(PxRigidActor**, uint32_t) override {}
    void onContact(const PxContactPairHeader& header, const PxContactPair* pairs, uint32_t count) override
    {
        // The floor is static, so the dynamic actor of the pair identifies the box whichever side
        // it is reported on.
        for (uint32_t i = 0; i < count; ++i)
            heard.push_back({header.actors[0]->isRigidDynamic() != nullptr ? header.actors[0] : header.actors[1],
                             pairs[i].events});
    }
    void onTrigger(PxTriggerPair*, uint32_t) override {}
    // How many pairs heard exactly this event, each pair heard once at most.
    size_t Count(uint16_t event) const
    {
        size_t n = 0;
        for (size_t i = 0; i < heard.size(); ++i)
        {
            for (size_t j = 0; j < i; ++j)
                EXPECT_NE(heard[j].first, heard[i].first) << "a pair reported twice in one step";
            n += heard[i].second == event ? 1 : 0;
        }
        return n;
    }
    std::vector<std::pair<PxRigidActor*, uint16_t>> heard;
};

uint16_t EveryTouchEvent(PxFilterObjectAttributes, PxFilterData, PxFilterObjectAttributes, PxFilterData,
                         uint16_t& pairFlags, const void*, uint32_t)
{
    // The flags are added to those already set, and the returned 0 asks for no filtering, so the
    // pair stays.
    pairFlags |= PxPairFlag::eNOTIFY_TOUCH_FOUND | PxPairFlag::eNOTIFY_TOUCH_PERSISTS | PxPairFlag::eNOTIFY_TOUCH_LOST;
    return 0;
}

// Many pairs at once (more than a first table holds) through their whole
// life: found once, then persisting, lost when lifted off, found again when
// put back; a released body's pair goes without troubling the others.
TEST_F(PhysicsKitTest, EveryPairIsFoundOncePersistsAndIsLostOnce)
{
    // The filter shader is part of the scene's description, so the fixture's scene is replaced;
    // the new one goes into the same member, where Add finds it.
    scene->release();
    PxSceneDesc desc(physics->getTolerancesScale());
    desc.filterShader = &EveryTouchEvent;
    scene = physics->createScene(desc);
    TouchLog log;
    scene->setSimulationEventCallback(&log);
    // The floor's top lies at y = 0, exactly where the boxes' undersides start, so they touch from
    // the first step.
    Add(PxBoxGeometry(PxVec3{40, 0.5f, 40}), At(0, -0.5f, 0), PxShapeFlag::eSIMULATION_SHAPE);
    // ShapePairIndex starts with 64 slots and grows once more than half would be used, at the 33rd
    // pair, so 60 pairs make it rehash to 128.
    constexpr int kBoxes = 60;
    std::vector<PxRigidDynamic*> boxes;
    for (int i = 0; i < kBoxes; ++i)
    {
        // Ten by six boxes, 3 apart and 1 wide, so none touches a neighbour and each has one pair,
        // with the floor.
        PxRigidDynamic* box = physics->createRigidDynamic(At(float(i % 10) * 3 - 15, 0.5f, float(i / 10) * 3 - 9));
        box->createShape(PxBoxGeometry(PxVec3{0.5f, 0.5f, 0.5f}), *material, PxShapeFlag::eSIMULATION_SHAPE);
        scene->addActor(*box);
        boxes.push_back(box);
    }
    auto step = [&] {
        log.heard.clear();
        scene->simulate(0.02f);
        scene->fetchResults(true);
    };
    auto lift = [&](float y) {
        for (PxRigidDynamic* box : boxes)
        {
            PxTransform pose = box->getGlobalPose();
            pose.p.y = y;
            box->setGlobalPose(pose);
        }
    };
    step();
    EXPECT_EQ(log.Count(PxPairFlag::eNOTIFY_TOUCH_FOUND), size_t(kBoxes));
    for (int i = 0; i < 3; ++i)
    {
        step();
        EXPECT_EQ(log.Count(PxPairFlag::eNOTIFY_TOUCH_PERSISTS), size_t(kBoxes)) << "step " << i;
    }
    lift(10);
    step();
    EXPECT_EQ(log.Count(PxPairFlag::eNOTIFY_TOUCH_LOST), size_t(kBoxes));
    step();
    // The loss is told once; a step later these pairs must be silent.
    EXPECT_TRUE(log.heard.empty());
    lift(0.5f);
    step();
    EXPECT_EQ(log.Count(PxPairFlag::eNOTIFY_TOUCH_FOUND), size_t(kBoxes));
    // Released while still touching the floor: the size check below also demands that no lost
    // event is sent for it.
    boxes.back()->release();
    boxes.pop_back();
    step();
    EXPECT_EQ(log.Count(PxPairFlag::eNOTIFY_TOUCH_PERSISTS), size_t(kBoxes - 1));
    EXPECT_EQ(log.heard.size(), size_t(kBoxes - 1));
    // Handed over only now, because one box was released by the test itself and must not be on the
    // list.
    for (PxRigidDynamic* box : boxes)
        actors.push_back(box);
    // The log is a local of this test, so the scene must let go of it before it is destroyed.
    scene->setSimulationEventCallback(nullptr);
}

// The pose after a step is the actor's frame, wherever its mass centre is
// and however that is turned.
TEST_F(PhysicsKitTest, AStepLeavesTheActorFrameWhereverItsMassCentreIs)
{
    const float half = std::sqrt(0.5f);
    PxTransform offset = At(0, 1, 0.5f);
    // A quarter turn about y, so an offset undone in the wrong order or without its turn would
    // show in the position.
    offset.q = {0, half, 0, half};
    struct Case
    {
        const char* what;
        // The last case returns to the identity, where cmassAtActor should hold again and nothing
        // of the earlier offset may remain.
        std::vector<PxTransform> centres;  // set in turn
    } cases[] = {
        {"at the actor", {}},
        {"off the actor and turned", {offset}},
        {"moved off and back", {offset, PxTransform()}},
    };
    for (const Case& c : cases)
    {
        PxRigidDynamic* body = physics->createRigidDynamic(At(0, 2, 3));
        body->createShape(PxBoxGeometry(PxVec3{0.5f, 0.5f, 0.5f}), *material, PxShapeFlag::eSIMULATION_SHAPE);
        scene->addActor(*body);
        actors.push_back(body);
        for (const PxTransform& centre : c.centres)
            body->setCMassLocalPose(centre);
        body->setLinearVelocity({10, 0, 0});
        scene->simulate(0.5f);
        scene->fetchResults(true);
        const PxTransform pose = body->getGlobalPose();
        // 10 units a second for half a second; the body does not spin, so its frame travels as far
        // as its mass centre.
        EXPECT_NEAR(pose.p.x, 5, 1e-3f) << c.what;
        EXPECT_NEAR(pose.p.y, 2, 1e-4f) << c.what;
        EXPECT_NEAR(pose.p.z, 3, 1e-4f) << c.what;
        // A quaternion and its negative are the same rotation, so either sign of w means unturned.
        EXPECT_NEAR(std::fabs(pose.q.w), 1, 1e-5f) << c.what;
        // Each case starts at the same place, so the body has to be gone before the next is made,
        // and its pointer leaves the list with it.
        body->release();
        actors.pop_back();
    }
}
