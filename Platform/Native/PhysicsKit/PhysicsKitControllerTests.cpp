#include "Platform/Native/PhysicsKit/PhysicsKitController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Tests/Platform/Native/PhysicsKit/PhysicsKitTestSupport.h"

namespace controllertest
{
using kittest::At;

struct Heard : PxUserControllerHitReport
{
    void onShapeHit(const PxControllerShapeHit& hit) override { shapes.push_back(hit.shape); }
    void onControllersHit(const PxControllersHit& hit) override { others.push_back(hit.other); }
    void onObstacleHit(const PxControllerObstacleHit&) override {}
    std::vector<PxShape*> shapes;
    std::vector<PxController*> others;
};

struct Refuse : PxControllerFilterCallback
{
    bool filter(const PxController&, const PxController&) override { return meet; }
    bool meet = true;
};

class PhysicsKitControllerTest : public kittest::KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        manager = PxCreateControllerManager(*scene);
        floor = &Box(PxVec3{20, 0.5f, 20}, At(0, -0.5f, 0));
    }
    void TearDown() override
    {
        manager->release();
        KitTest::TearDown();
    }
    PxShape& Box(const PxVec3& half, const PxTransform& pose)
    {
        PxRigidStatic* actor = physics->createRigidStatic(pose);
        PxShape* shape = actor->createShape(PxBoxGeometry(half), *material, 0x3);
        scene->addActor(*actor);
        actors.push_back(actor);
        return *shape;
    }
    // A capsule 2 high and 0.5 wide standing on the floor at x.
    PxController* Capsule(double x, float stepOffset = 0.4f)
    {
        PxCapsuleControllerDesc desc;
        desc.position = PxExtendedVec3{x, 1.05, 0};
        desc.radius = 0.5f;
        desc.height = 1.0f;
        desc.contactOffset = 0.05f;
        desc.stepOffset = stepOffset;
        desc.slopeLimit = 0.7071f;
        desc.material = material;
        desc.reportCallback = &heard;
        return manager->createController(desc);
    }
    // Steps of 0.1 along x with a little gravity; the flags of the last.
    uint8_t Walk(PxController& controller, float dx, int steps)
    {
        uint8_t flags = 0;
        PxControllerFilters filters(nullptr, nullptr, &refuse);
        for (int i = 0; i < steps; ++i)
            flags = controller.move(PxVec3{dx, -0.05f, 0}, 0.001f, 0.02f, filters);
        return flags;
    }
    PxControllerManager* manager = nullptr;
    PxShape* floor = nullptr;
    Heard heard;
    Refuse refuse;
};

TEST_F(PhysicsKitControllerTest, ACapsuleClimbsAStepAndStopsAtAWallOrATallerStep)
{
    PxShape& step = Box(PxVec3{1, 0.15f, 1}, At(3, 0.15f, 0));
    PxShape& wall = Box(PxVec3{0.5f, 2, 5}, At(-4, 2, 0));
    Box(PxVec3{1, 0.4f, 1}, At(0, 0.4f, 6));
    PxController* walker = Capsule(0);
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->getActor()->getNbShapes(), 1u);

    // Onto the step 0.3 high: the centre rises by it; standing, the move touches below.
    EXPECT_EQ(Walk(*walker, 0.1f, 30), PxControllerCollisionFlag::eCOLLISION_DOWN);
    EXPECT_NEAR(walker->getPosition().x, 3.0, 1e-4);
    EXPECT_NEAR(walker->getPosition().y, 1.35, 0.01);
    EXPECT_NE(std::find(heard.shapes.begin(), heard.shapes.end(), &step), heard.shapes.end());

    // Back and into the wall: it stops a contact offset from its face.
    const uint8_t flags = Walk(*walker, -0.1f, 80);
    EXPECT_NE(flags & PxControllerCollisionFlag::eCOLLISION_SIDES, 0);
    EXPECT_NEAR(walker->getPosition().x, -3.5 + 0.5 + 0.05, 0.01);
    EXPECT_NEAR(walker->getPosition().y, 1.05, 0.01);
    EXPECT_NE(std::find(heard.shapes.begin(), heard.shapes.end(), &wall), heard.shapes.end());

    // A step 0.8 high is past the step offset.
    ASSERT_TRUE(walker->setPosition(PxExtendedVec3{0, 1.05, 3}));
    PxControllerFilters filters;
    for (int i = 0; i < 30; ++i)
        walker->move(PxVec3{0, -0.05f, 0.1f}, 0.001f, 0.02f, filters);
    // Its bottom half sphere meets the step's edge a little before the face.
    EXPECT_NEAR(walker->getPosition().z, 5 - 0.5 - 0.05, 0.04);
    EXPECT_NEAR(walker->getPosition().y, 1.05, 0.01);

    // Shorter than the minimum distance: not moved, nothing touched.
    const PxExtendedVec3 before = walker->getPosition();
    EXPECT_EQ(walker->move(PxVec3{0.0005f, 0, 0}, 0.001f, 0.02f, filters), 0);
    EXPECT_EQ(walker->getPosition().x, before.x);
}

TEST_F(PhysicsKitControllerTest, ControllersMeetUnlessTheirFilterSaysNo)
{
    PxController* walker = Capsule(0);
    PxController* other = Capsule(3);
    ASSERT_NE(other, nullptr);
    // The other's actor is where it was made: the next step puts targets in place.
    scene->simulate(0.02f);
    scene->fetchResults(true);
    Walk(*walker, 0.1f, 30);
    EXPECT_NEAR(walker->getPosition().x, 3 - 1 - 0.05, 0.01);
    // Once a move while it pushes against the other.
    ASSERT_FALSE(heard.others.empty());
    EXPECT_EQ(std::count(heard.others.begin(), heard.others.end(), other), long(heard.others.size()));
    refuse.meet = false;
    Walk(*walker, 0.1f, 30);
    EXPECT_NEAR(walker->getPosition().x, 4.95, 0.01);

    // Settings the kit refuses: a step above the whole capsule.
    errors.messages.clear();
    EXPECT_EQ(Capsule(8, 2.5f), nullptr);
    EXPECT_EQ(errors.messages.size(), 1u);
    EXPECT_EQ(manager->getNbControllers(), 2u);
}
}  // namespace controllertest
