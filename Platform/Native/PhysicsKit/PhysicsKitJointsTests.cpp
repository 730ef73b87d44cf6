#include "Platform/Native/PhysicsKit/PhysicsKitJoints.h"

#include "Tests/Platform/Native/PhysicsKit/PhysicsKitTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace jointtest
{
using kittest::At;

struct Breaks : PxSimulationEventCallback
{
    void onConstraintBreak(PxConstraintInfo* constraints, uint32_t count) override
    {
        for (uint32_t i = 0; i < count; ++i)
            broken.push_back(constraints[i]);
    }
    void onWake(PxRigidActor**, uint32_t) override {}
    void onSleep(PxRigidActor**, uint32_t) override {}
    void onContact(const PxContactPairHeader&, const PxContactPair*, uint32_t) override {}
    void onTrigger(PxTriggerPair*, uint32_t) override {}
    std::vector<PxConstraintInfo> broken;
};

class PhysicsKitJointTest : public kittest::KitTest
{
protected:
    void SetUp() override
    {
        gravity = {0, -10, 0};
        KitTest::SetUp();
        scene->setSimulationEventCallback(&breaks);
    }
    PxRigidDynamic& Body(const PxTransform& pose, bool falls = true)
    {
        PxRigidDynamic* body = physics->createRigidDynamic(pose);
        body->createShape(PxBoxGeometry(PxVec3{0.5f, 0.5f, 0.5f}), *material, 0x3);
        PxRigidBodyExt::setMassAndUpdateInertia(*body, 1.0f);
        body->setActorFlag(PxActorFlag::eDISABLE_GRAVITY, !falls);
        body->setAngularDamping(0);
        scene->addActor(*body);
        actors.push_back(body);
        return *body;
    }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            scene->simulate(0.02f);
            scene->fetchResults(true);
        }
    }
    Breaks breaks;
};

// The angle is actor 1's turn relative to actor 0; limits and the drive
// follow it, whichever side the world is.
TEST_F(PhysicsKitJointTest, ARevoluteJointsLimitAndDriveTurnTheKitsWay)
{
    PxRigidDynamic& body = Body(At(0, 0, 0), false);
    PxRevoluteJoint* hinge = PxRevoluteJointCreate(*physics, nullptr, At(0, 0, 0), &body, At(0, 0, 0));
    ASSERT_NE(hinge, nullptr);
    hinge->setLimit(PxJointAngularLimitPair(0.0f, 0.5f, 0.01f));
    hinge->setRevoluteJointFlag(PxRevoluteJointFlag::eLIMIT_ENABLED, true);
    body.setAngularVelocity({2, 0, 0});
    Steps(40);
    EXPECT_NEAR(hinge->getAngle(), 0.5f, 0.06f);
    // Only about the axis: the body stays where it was.
    EXPECT_NEAR(body.getGlobalPose().p.y, 0.0f, 1e-3f);
    body.setAngularVelocity({-2, 0, 0});
    Steps(40);
    EXPECT_NEAR(hinge->getAngle(), 0.0f, 0.06f);

    hinge->setRevoluteJointFlag(PxRevoluteJointFlag::eLIMIT_ENABLED, false);
    hinge->setRevoluteJointFlag(PxRevoluteJointFlag::eDRIVE_ENABLED, true);
    hinge->setDriveVelocity(1.5f);
    hinge->setDriveForceLimit(1000);
    Steps(10);
    EXPECT_NEAR(body.getAngularVelocity().x, 1.5f, 0.05f);
    // Free spin: what turns faster than the drive is not braked.
    hinge->setRevoluteJointFlag(PxRevoluteJointFlag::eDRIVE_FREESPIN, true);
    body.setAngularVelocity({4, 0, 0});
    Steps(5);
    EXPECT_NEAR(body.getAngularVelocity().x, 4.0f, 0.05f);
}

TEST_F(PhysicsKitJointTest, AJointBreaksPastItsForceOnceAndLetsGo)
{
    PxRigidDynamic& holding = Body(At(-3, 0, 0));
    PxRigidDynamic& weak = Body(At(3, 0, 0));
    PxFixedJoint* strong = PxFixedJointCreate(*physics, &holding, At(0, 0, 0), nullptr, At(-3, 0, 0));
    PxFixedJoint* brittle = PxFixedJointCreate(*physics, &weak, At(0, 0, 0), nullptr, At(3, 0, 0));
    strong->setBreakForce(50, kPxMaxFloat);
    brittle->setBreakForce(5, kPxMaxFloat);
    brittle->userData = &weak;
    Steps(3);
    // The joint holds a body of mass 1 against gravity of 10.
    PxVec3 force, torque;
    strong->getConstraint()->getForce(force, torque);
    EXPECT_NEAR(force.y, 10.0f, 0.5f);
    EXPECT_NEAR(holding.getGlobalPose().p.y, 0.0f, 0.01f);
    ASSERT_EQ(breaks.broken.size(), 1u);
    EXPECT_EQ(breaks.broken[0].externalReference, brittle);
    EXPECT_EQ(breaks.broken[0].type, uint32_t(PxJointConcreteType::eFIXED));
    EXPECT_NE(brittle->getConstraintFlags() & PxConstraintFlag::eBROKEN, 0);
    // A caller cannot mend it.
    brittle->setConstraintFlags(0);
    EXPECT_NE(brittle->getConstraintFlags() & PxConstraintFlag::eBROKEN, 0);
    Steps(10);
    EXPECT_EQ(breaks.broken.size(), 1u);
    EXPECT_LT(weak.getGlobalPose().p.y, -0.1f);
}

// Hard, the band holds the distance; with the spring on it pulls back softly.
TEST_F(PhysicsKitJointTest, ADistanceJointKeepsItsBandHardOrSprung)
{
    PxRigidDynamic& hard = Body(At(0, 0, 0));
    PxRigidDynamic& sprung = Body(At(10, -2, 0), false);
    PxDistanceJoint* rope = PxDistanceJointCreate(*physics, &hard, At(0, 0, 0), nullptr, At(0, 2, 0));
    rope->setMaxDistance(1.0f);
    rope->setDistanceJointFlags(PxDistanceJointFlag::eMAX_DISTANCE_ENABLED);
    PxDistanceJoint* spring = PxDistanceJointCreate(*physics, &sprung, At(0, 0, 0), nullptr, At(10, 0, 0));
    spring->setStiffness(10);
    spring->setDamping(0.2f);
    spring->setDistanceJointFlags(0xE);
    Steps(10);
    // Ten steps of a spring of 10 on a mass of 1 from 2 away: on its way in.
    EXPECT_LT(spring->getDistance(), 2.0f);
    EXPECT_GT(sprung.getLinearVelocity().y, 0.0f);
    PxVec3 force, torque;
    spring->getConstraint()->getForce(force, torque);
    EXPECT_GT(force.y, 0.0f);
    Steps(40);
    // The body fell to the end of the rope and hangs there.
    EXPECT_NEAR(rope->getDistance(), 1.0f, 0.05f);
    EXPECT_NEAR(hard.getGlobalPose().p.y, 1.0f, 0.05f);
    // Negative and non-finite distances are refused with a report.
    errors.messages.clear();
    rope->setMaxDistance(-1);
    rope->setMinDistance(NAN);
    EXPECT_EQ(rope->getMaxDistance(), 1.0f);
    EXPECT_EQ(errors.messages.size(), 2u);
}

// Locked linear axes keep the body on the anchor; a locked twist keeps its
// turn; a drive turns the free twist towards its target.
TEST_F(PhysicsKitJointTest, ASixAxisJointLocksLimitsAndDrives)
{
    PxRigidDynamic& body = Body(At(0, 0, 0));
    PxD6Joint* joint = PxD6JointCreate(*physics, &body, At(0, 1, 0), nullptr, At(0, 1, 0));
    joint->setMotion(PxD6Axis::eSWING1, PxD6Motion::eLIMITED);
    joint->setMotion(PxD6Axis::eSWING2, PxD6Motion::eLIMITED);
    joint->setMotion(PxD6Axis::eTWIST, PxD6Motion::eFREE);
    joint->setSwingLimit(PxJointLimitCone(0.3f, 0.3f));
    PxTransform target;
    target.q = {std::sin(0.25f), 0, 0, std::cos(0.25f)};
    joint->setDrivePosition(target);
    joint->setDrive(PxD6Drive::eTWIST, PxD6JointDrive(50, 5, kPxMaxFloat));
    body.setLinearVelocity({3, 0, 0});
    float widest = 0;
    for (int i = 0; i < 100; ++i)
    {
        Steps(1);
        widest = std::max(widest, std::fabs(body.getGlobalPose().p.x));
    }
    const PxTransform pose = body.getGlobalPose();
    // Hanging from the anchor one above, swinging within the cone.
    const PxVec3 p = pose.p;
    EXPECT_NEAR(std::sqrt(p.x * p.x + (p.y - 1) * (p.y - 1) + p.z * p.z), 1.0f, 0.02f);
    EXPECT_GT(widest, 0.2f);
    EXPECT_LT(widest, std::sin(0.3f) + 0.03f);
    // Frame 1 (the world) turned by the target relative to the body: the body by −0.5 about x.
    const float twist = 2.0f * std::atan2(pose.q.x, pose.q.w);
    EXPECT_NEAR(twist, -0.5f, 0.1f);

    // A limit of the wrong order is refused and the old one kept.
    errors.messages.clear();
    joint->setTwistLimit(PxJointAngularLimitPair(0.5f, -0.5f));
    EXPECT_EQ(joint->getTwistLimit().upper, kPxPi / 2);
    EXPECT_EQ(errors.messages.size(), 1u);
}

// An actor's release leaves the joint holding against the world where the actor was.
TEST_F(PhysicsKitJointTest, AReleasedActorLeavesItsJointOnTheWorld)
{
    PxRigidDynamic& anchor = Body(At(0, 5, 0), false);
    PxRigidDynamic& body = Body(At(0, 3, 0));
    PxFixedJoint* joint = PxFixedJointCreate(*physics, &body, At(0, 0, 0), &anchor, At(0, -2, 0));
    Steps(2);
    actors.erase(actors.begin());
    anchor.release();
    PxRigidActor *first = nullptr, *second = nullptr;
    joint->getActors(first, second);
    EXPECT_EQ(first, &body);
    EXPECT_EQ(second, nullptr);
    EXPECT_NEAR(joint->getLocalPose(PxJointActorIndex::eACTOR1).p.y, 3.0f, 0.02f);
    Steps(20);
    EXPECT_NEAR(body.getGlobalPose().p.y, 3.0f, 0.03f);
    joint->release();
}

// A body put two away from its joint point: with projection the joint
// points end the step together; without, the solver closes a part of it.
TEST_F(PhysicsKitJointTest, ProjectionPutsALockedJointBackTogether)
{
    float gaps[2];
    for (int projected = 0; projected < 2; ++projected)
    {
        PxRigidDynamic& anchor = Body(At(10.0f * projected, 5, 0), false);
        anchor.setRigidDynamicFlag(PxRigidDynamicFlag::eKINEMATIC, true);
        PxRigidDynamic& heavy = Body(At(10.0f * projected, 3, 0), false);
        heavy.setMass(1000);
        PxD6Joint* joint = PxD6JointCreate(*physics, &anchor, At(0, -2, 0), &heavy, At(0, 0, 0));
        joint->setMotion(PxD6Axis::eTWIST, PxD6Motion::eFREE);
        joint->setMotion(PxD6Axis::eSWING1, PxD6Motion::eFREE);
        joint->setMotion(PxD6Axis::eSWING2, PxD6Motion::eFREE);
        joint->setProjectionLinearTolerance(0.01f);
        joint->setConstraintFlag(PxConstraintFlag::ePROJECTION, projected == 1);
        Steps(1);
        heavy.setGlobalPose(At(10.0f * projected, 1, 0));
        Steps(1);
        gaps[projected] = std::fabs(heavy.getGlobalPose().p.y - 3.0f);
        joint->release();
    }
    EXPECT_GT(gaps[0], 0.5f);
    EXPECT_LT(gaps[1], 0.011f);
}
}  // namespace jointtest
