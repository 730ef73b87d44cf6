/*
 * Checks what the joints hand to the physics kit by setting them up on real bodies and reading the
 * kit joint back. The fixture builds boxes with bodies, puts a joint on the same game object and
 * steps the manager where motion or a break matters; the other tests need no step, since a setter
 * reaches a live kit joint at once. Loading is tested with small structs that write an old or
 * partial stored form for the component to read. A kit joint pointer is good only until the
 * component re-creates its joint, so it is fetched again after a change of joint type.
 */
#include "Runtime/Dynamics/Joint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CharacterJoint.h"
#include "Runtime/Dynamics/ConfigurableJoint.h"
#include "Runtime/Dynamics/FixedJoint.h"
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/KitConversions.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SpringJoint.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"

using namespace physicstest;

namespace
{
// A joint's own body is the one on its game object, so a test makes the body first and then puts
// the joint beside it.
class JointTest : public PhysicsTest
{
protected:
    // An active game object with a unit box on a body of mass 1.
    Rigidbody& Body(const Vector3f& position = Vector3f(0, 0, 0), const Vector3f& scale = Vector3f(1, 1, 1))
    {
        GameObject& go = Object(position, scale);
        Add<BoxCollider>(go);
        return Add<Rigidbody>(go);
    }
    template <class T>
    T& JointOn(Rigidbody& body)
    {
        return Add<T>(body.GetGameObject());
    }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            Manager()->Step(0.02f);
    }
};

float Degrees(float radians)
{
    return radians * 180.0f / 3.14159265f;
}

TEST_F(JointTest, TheOwnBodyIsRefusedAndAnyConnectionRecreatesTheJoint)
{
    Rigidbody& own = Body();
    Rigidbody& other = Body(Vector3f(3, 0, 0));
    HingeJoint& hinge = JointOn<HingeJoint>(own);
    hinge.SetConnectedBody(&other);
    testlog::Clear();
    hinge.SetConnectedBody(&own);
    EXPECT_TRUE(testlog::Contains("It is illegal for a joint to connect a rigid body to itself."));
    // A refused body leaves the earlier connection and its kit joint standing.
    EXPECT_EQ(hinge.GetConnectedBody(), PPtr<Rigidbody>(&other));
    ASSERT_NE(hinge.GetKitJoint(), nullptr);
    PxRigidActor *first = nullptr, *second = nullptr;
    hinge.GetKitJoint()->getActors(first, second);
    EXPECT_EQ(first, own.GetActor());
    EXPECT_EQ(second, other.GetActor());

    // Motor and spring together drop the kit joint; switching one back off
    // does not bring it back, connecting the same body again does.
    hinge.SetUseMotor(true);
    hinge.SetUseSpring(true);
    EXPECT_EQ(hinge.GetKitJoint(), nullptr);
    hinge.SetUseMotor(false);
    EXPECT_EQ(hinge.GetKitJoint(), nullptr);
    hinge.SetConnectedBody(&other);
    ASSERT_NE(hinge.GetKitJoint(), nullptr);
    // The spring is still in use and the motor is off, so the re-created joint is the six-axis one
    // and not a revolute.
    EXPECT_EQ(hinge.GetKitJoint()->getConcreteType(), PxJointConcreteType::eD6);
}

// The frames a joint gives the kit, from where the body is and how it is scaled.
TEST_F(JointTest, FramesFollowTheAnchorAndAxisInTheKitsUnscaledSpace)
{
    const struct
    {
        const char* what;
        Vector3f position, scale, anchor, axis;
        // In the first row the world anchor is (1,2,3) + (0,1,0) = (1,3,3). In the last the scale
        // of 2 is multiplied into the anchor, (0,2,0), because a kit body has no scale of its own;
        // adding the position gives (1,2,0) in the world.
        Vector3f worldAnchor, ownFramePosition, frameX;
    } cases[] = {
        {"plain", {1, 2, 3}, {1, 1, 1}, {0, 1, 0}, {0, 0, 1}, {1, 3, 3}, {0, 1, 0}, {0, 0, 1}},
        {"no axis acts as x", {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}},
        {"scaled anchor, unscaled frame", {1, 0, 0}, {2, 2, 2}, {0, 1, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, 0}, {1, 0, 0}},
    };
    for (const auto& c : cases)
    {
        Rigidbody& body = Body(c.position, c.scale);
        SpringJoint& joint = JointOn<SpringJoint>(body);
        joint.SetAxis(c.axis);
        joint.SetAnchor(c.anchor);
        PxJoint& kit = *joint.GetKitJoint();
        // Frame 0 is relative to the own body. Frame 1 belongs to the connected side, which is the
        // world here, so its position compares directly with the world anchor.
        const PxTransform own = kit.getLocalPose(PxJointActorIndex::eACTOR0);
        const PxTransform world = kit.getLocalPose(PxJointActorIndex::eACTOR1);
        // Without a connected body, auto-configuration puts the connected anchor on the world anchor.
        EXPECT_TRUE(CompareApproximately(joint.GetConnectedAnchor(), c.worldAnchor, 1e-5f)) << c.what;
        EXPECT_TRUE(CompareApproximately(FromKit(world.p), c.worldAnchor, 1e-5f)) << c.what;
        EXPECT_TRUE(CompareApproximately(FromKit(own.p), c.ownFramePosition, 1e-5f)) << c.what;
        const Vector3f x = RotateVectorByQuat(FromKit(own.q), Vector3f(1, 0, 0));
        EXPECT_TRUE(CompareApproximately(x, c.frameX, 1e-5f)) << c.what;
        float force = 0, torque = 0;
        kit.getBreakForce(force, torque);
        // Never breaking reaches the kit as the largest float.
        EXPECT_EQ(force, 3.4028235e38f) << c.what;
        EXPECT_EQ(torque, 3.4028235e38f) << c.what;
    }
}

TEST_F(JointTest, ABreakTellsTheBodyTheForceAndRemovesTheJoint)
{
    Rigidbody& body = Body();
    MessageListener& listener = Listen(body.GetGameObject(), 0);
    FixedJoint& joint = JointOn<FixedJoint>(body);
    // Holding mass 1 against gravity takes about 9.81, well over this threshold of 5, so the first
    // step already breaks the joint.
    joint.SetBreakForce(5);
    Steps(1);
    ASSERT_EQ(listener.Messages(), std::vector<std::string>{"OnJointBreak"});
    // The joint held the body of mass 1 against gravity.
    EXPECT_NEAR(listener.heard[0].force, 9.81f, 0.5f);
    EXPECT_EQ(body.GetGameObject().QueryComponent<FixedJoint>(), nullptr);
    Steps(5);
    // Five steps of 0.02 s from rest, with velocity advanced before position, fall 9.81 × 0.0004 ×
    // (1+2+3+4+5) ≈ 0.059, just past the bound; a body still held would stay near 0.
    EXPECT_LT(body.GetPosition().y, -0.05f);

    // A break queued for a joint whose object went inactive removes it silently.
    Rigidbody& other = Body(Vector3f(5, 0, 0));
    MessageListener& quiet = Listen(other.GetGameObject(), 0);
    FixedJoint& second = JointOn<FixedJoint>(other);
    PxConstraintInfo info{second.GetKitJoint()->getConstraint(), second.GetKitJoint(), PxJointConcreteType::eFIXED};
    // The callback records the break and ProcessRecordedReports acts on it, which leaves a gap in
    // which the object can be deactivated.
    Manager()->onConstraintBreak(&info, 1);
    other.GetGameObject().Deactivate(kNormalDeactivate);
    Manager()->ProcessRecordedReports();
    EXPECT_TRUE(quiet.heard.empty());
    EXPECT_EQ(other.GetGameObject().QueryComponent<FixedJoint>(), nullptr);
}

// Each broken joint goes before the next one hears its break.
TEST_F(JointTest, ABrokenJointIsGoneBeforeTheNextBrokenJointsMessage)
{
    Rigidbody& a = Body();
    Rigidbody& b = Body(Vector3f(5, 0, 0));
    FixedJoint& first = JointOn<FixedJoint>(a);
    FixedJoint& second = JointOn<FixedJoint>(b);
    // The handler is a lambda without captures, so it works through statics. Both are set again
    // below because statics outlive a run of the test.
    static GameObject* firstObject;
    static bool firstWasGone;
    firstObject = &a.GetGameObject();
    firstWasGone = false;
    MessageListener& listener = Listen(b.GetGameObject(), 0);
    listener.onHeard = [](MessageListener&, const MessageListener::Heard&) {
        // This has to be looked up while the second joint's message is delivered: after
        // ProcessRecordedReports both joints are gone whatever the order was.
        firstWasGone = firstObject->QueryComponent<FixedJoint>() == nullptr;
    };
    PxConstraintInfo infos[2] = {
        {first.GetKitJoint()->getConstraint(), first.GetKitJoint(), PxJointConcreteType::eFIXED},
        {second.GetKitJoint()->getConstraint(), second.GetKitJoint(), PxJointConcreteType::eFIXED}};
    Manager()->onConstraintBreak(infos, 2);
    Manager()->ProcessRecordedReports();
    ASSERT_EQ(listener.Messages(), std::vector<std::string>{"OnJointBreak"});
    EXPECT_TRUE(firstWasGone);
    EXPECT_EQ(b.GetGameObject().QueryComponent<FixedJoint>(), nullptr);
}

TEST_F(JointTest, AHingesLimitsMotorAndSpringReachTheKitAsItTurns)
{
    Rigidbody& body = Body();
    HingeJoint& hinge = JointOn<HingeJoint>(body);
    hinge.SetUseLimits(true);
    JointLimits limits;
    limits.min = -180;
    limits.max = 180;
    hinge.SetLimits(limits);
    auto* revolute = static_cast<PxRevoluteJoint*>(hinge.GetKitJoint());
    ASSERT_EQ(revolute->getConcreteType(), PxJointConcreteType::eREVOLUTE);
    // A limit of a half turn is held 3 degrees short, at 177. This range is symmetric, so the
    // change of sign on the way to the kit shows only with the unequal pair below.
    EXPECT_NEAR(Degrees(revolute->getLimit().lower), -177.0f, 1e-3f);
    EXPECT_NEAR(Degrees(revolute->getLimit().upper), 177.0f, 1e-3f);
    EXPECT_NE(revolute->getRevoluteJointFlags() & PxRevoluteJointFlag::eLIMIT_ENABLED, 0);
    // Negated and exchanged; no contact distance of its own gives 0.2.
    limits.min = 10;
    limits.max = 30;
    limits.contactDistance = -1;
    hinge.SetLimits(limits);
    EXPECT_NEAR(Degrees(revolute->getLimit().lower), -30.0f, 1e-3f);
    EXPECT_NEAR(Degrees(revolute->getLimit().upper), -10.0f, 1e-3f);
    EXPECT_FLOAT_EQ(revolute->getLimit().contactDistance, 0.2f);

    JointMotor motor;
    // 90 degrees a second is π/2, about 1.571, in the kit's radians. Unlike the limits, the
    // velocity keeps its sign.
    motor.targetVelocity = 90;
    motor.force = 7;
    motor.freeSpin = 1;
    hinge.SetUseMotor(true);
    hinge.SetMotor(motor);
    EXPECT_NEAR(revolute->getDriveVelocity(), 3.1415927f / 2, 1e-5f);
    EXPECT_EQ(revolute->getDriveForceLimit(), 7.0f);
    // The limit was enabled earlier and stays on; with the drive and its free spin the three
    // lowest flag bits are set, 1 + 2 + 4 = 7.
    EXPECT_EQ(revolute->getRevoluteJointFlags(), 7);

    // The spring needs the six-axis joint; equal limits then lock the twist.
    hinge.SetUseMotor(false);
    JointSpring spring;
    spring.spring = 4;
    spring.damper = 0.5f;
    spring.targetPosition = 60;
    hinge.SetSpring(spring);
    limits.min = limits.max = 20;
    hinge.SetLimits(limits);
    hinge.SetUseSpring(true);
    // Going over to the six-axis joint replaces the kit joint, so revolute must not be used from
    // here on.
    auto* d6 = static_cast<PxD6Joint*>(hinge.GetKitJoint());
    ASSERT_EQ(d6->getConcreteType(), PxJointConcreteType::eD6);
    EXPECT_EQ(d6->getMotion(PxD6Axis::eTWIST), PxD6Motion::eLOCKED);
    EXPECT_EQ(d6->getMotion(PxD6Axis::eSWING1), PxD6Motion::eLOCKED);
    EXPECT_EQ(d6->getDrive(PxD6Drive::eTWIST).stiffness, 4.0f);
    EXPECT_EQ(d6->getDrive(PxD6Drive::eTWIST).forceLimit, 3.4028235e38f);
    // A turn of 60 degrees about x has the quaternion x part sin(30°) = 0.5; the target keeps its
    // sign too.
    EXPECT_NEAR(d6->getDrivePosition().q.x, std::sin(3.1415927f / 6), 1e-5f);
}

// A stored spring target outside a half turn each way is brought back.
struct StoredHinge
{
    JointSpring spring;
    static const char* GetTypeString() { return "HingeJoint"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(spring, "m_Spring");
    }
};

TEST_F(JointTest, ALoadedHingeTargetIsClampedToAHalfTurn)
{
    Rigidbody& body = Body();
    HingeJoint& hinge = JointOn<HingeJoint>(body);
    // Clamping and wrapping differ for these targets: 250 would wrap to −110 and −400 to −40,
    // while the clamp gives 180 and −180.
    for (float target : {250.0f, -400.0f})
    {
        StoredHinge stored;
        stored.spring.targetPosition = target;
        TypeTree tree;
        dynamic_array<uint8_t> bytes;
        GenerateTypeTree(stored, tree, 0);
        WriteObjectToVector(stored, bytes);
        SafeReadObjectFromVector(hinge, tree, bytes);
        hinge.CheckConsistency();
        EXPECT_EQ(hinge.GetSpring().targetPosition, target > 0 ? 180.0f : -180.0f);
    }
}

TEST_F(JointTest, ASpringJointPassesItsBandAndSpringAsGiven)
{
    Rigidbody& body = Body();
    SpringJoint& joint = JointOn<SpringJoint>(body);
    // One pointer serves the whole test, because the distance setters write into the existing kit
    // joint and do not re-create it.
    auto* kit = static_cast<PxDistanceJoint*>(joint.GetKitJoint());
    // The defaults pull the anchors together.
    EXPECT_EQ(kit->getStiffness(), 10.0f);
    EXPECT_EQ(kit->getDamping(), 0.2f);
    EXPECT_EQ(kit->getMinDistance(), 0.0f);
    EXPECT_EQ(kit->getMaxDistance(), 0.0f);
    // 0xE is the bits 2, 4 and 8: maximum distance, minimum distance and spring are enabled
    // together.
    EXPECT_EQ(kit->getDistanceJointFlags(), 0xE);
    const struct
    {
        // The last band has its minimum above its maximum and must arrive unsorted. The setters
        // run one after the other, so a crossed band also occurs in between, as with minimum 5
        // while the maximum is still 0.
        float min, max;
    } bands[] = {{5, 10}, {1, 3}, {4, 2}};
    for (const auto& band : bands)
    {
        joint.SetMinDistance(band.min);
        joint.SetMaxDistance(band.max);
        EXPECT_EQ(kit->getMinDistance(), band.min);
        EXPECT_EQ(kit->getMaxDistance(), band.max);
    }
}

TEST_F(JointTest, AFixedJointToAnInactiveBodyHoldsAgainstTheWorld)
{
    Rigidbody& body = Body(Vector3f(0, 2, 0));
    Rigidbody& asleep = Body(Vector3f(0, 5, 0));
    // The body is deactivated before the joint connects to it, so the kit gets a null second
    // actor, which stands for the world.
    asleep.GetGameObject().Deactivate(kNormalDeactivate);
    FixedJoint& joint = JointOn<FixedJoint>(body);
    joint.SetConnectedBody(&asleep);
    PxRigidActor *first = nullptr, *second = nullptr;
    joint.GetKitJoint()->getActors(first, second);
    EXPECT_EQ(second, nullptr);
    Steps(20);
    EXPECT_NEAR(body.GetPosition().y, 2.0f, 0.02f);

    // Its stored form has no anchor or axis: loading leaves them. The source
    // sits on the same body: the stored form names its owner.
    joint.SetAnchor(Vector3f(1, 2, 3));
    // This joint has the default anchor (0,0,0); if the anchor were part of the stored form,
    // loading would replace (1,2,3) with it.
    FixedJoint& source = JointOn<FixedJoint>(body);
    TypeTree tree;
    dynamic_array<uint8_t> bytes;
    GenerateTypeTree(source, tree, 0);
    WriteObjectToVector(source, bytes);
    SafeReadObjectFromVector(joint, tree, bytes);
    EXPECT_EQ(joint.GetAnchor(), Vector3f(1, 2, 3));
    EXPECT_EQ(joint.GetAxis(), Vector3f(1, 0, 0));
}

TEST_F(JointTest, ACharacterJointsTwistAndSwingLimitsReachTheKit)
{
    Rigidbody& body = Body();
    CharacterJoint& joint = JointOn<CharacterJoint>(body);
    auto* kit = static_cast<PxD6Joint*>(joint.GetKitJoint());
    // The reset's limits: twist −20 to 70, swings of 40.
    EXPECT_NEAR(Degrees(kit->getTwistLimit().lower), -20.0f, 1e-3f);
    EXPECT_NEAR(Degrees(kit->getTwistLimit().upper), 70.0f, 1e-3f);
    EXPECT_EQ(kit->getMotion(PxD6Axis::eX), PxD6Motion::eLOCKED);

    // A swing of 0 locks its axis, while a small one above 0 is raised: the 1 degree set for the
    // second swing reaches the kit's z angle as 3.
    joint.SetSwing1Limit(SoftJointLimit{0, 0, 0});
    joint.SetSwing2Limit(SoftJointLimit{1, 0, 0});
    EXPECT_EQ(kit->getMotion(PxD6Axis::eSWING1), PxD6Motion::eLOCKED);
    EXPECT_EQ(kit->getMotion(PxD6Axis::eSWING2), PxD6Motion::eLIMITED);
    EXPECT_NEAR(Degrees(kit->getSwingLimit().zAngle), 3.0f, 1e-3f);

    joint.SetLowTwistLimit(SoftJointLimit{70, 0, 0});
    // The call before made the low limit 70, equal to the high one. With the high one now at −20
    // the pair is crossed, and the component stores it exchanged, −20 to 70.
    joint.SetHighTwistLimit(SoftJointLimit{-20, 0, 0});
    EXPECT_EQ(joint.GetLowTwistLimit().limit, -20.0f);
    EXPECT_EQ(joint.GetHighTwistLimit().limit, 70.0f);
    joint.SetLowTwistLimit(SoftJointLimit{-180, 0, 0});
    joint.SetHighTwistLimit(SoftJointLimit{180, 0, 0});
    EXPECT_NEAR(Degrees(kit->getTwistLimit().lower), -177.0f, 1e-3f);
    EXPECT_NEAR(Degrees(kit->getTwistLimit().upper), 177.0f, 1e-3f);
    joint.SetLowTwistLimit(SoftJointLimit{15, 0, 0});
    // Low 15 against high 180 is still a range; the twist locks when this call makes the two
    // equal.
    joint.SetHighTwistLimit(SoftJointLimit{15, 0, 0});
    EXPECT_EQ(kit->getMotion(PxD6Axis::eTWIST), PxD6Motion::eLOCKED);

    joint.SetTwistLimitSpring(SoftJointLimitSpring{-3, -1});
    EXPECT_EQ(joint.GetTwistLimitSpring().spring, 0.0f);
    EXPECT_EQ(joint.GetTwistLimitSpring().damper, 0.0f);
    joint.SetSwingLimitSpring(SoftJointLimitSpring{6, 2});
    EXPECT_EQ(kit->getSwingLimit().stiffness, 6.0f);
}

// The first stored form: limits with springs of their own.
struct StoredCharacterVersion1
{
    // The values are the limit, the bounciness, the spring and the damper. The larger spring and
    // the larger damper of the twist pair sit in different limits.
    SoftJointLimit_Ludra4 low{-30, 0.1f, 5, 1};
    SoftJointLimit_Ludra4 high{50, 0.2f, 8, 0.5f};
    SoftJointLimit_Ludra4 swing1{70, 0, 0, 0};
    SoftJointLimit_Ludra4 swing2{10, 0, 2, 3};
    static const char* GetTypeString() { return "CharacterJoint"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(low, "m_LowTwistLimit");
        transfer.Transfer(high, "m_HighTwistLimit");
        transfer.Transfer(swing1, "m_Swing1Limit");
        transfer.Transfer(swing2, "m_Swing2Limit");
    }
};

TEST_F(JointTest, AFirstVersionCharacterJointSharesTheLargerSprings)
{
    Rigidbody& body = Body();
    CharacterJoint& joint = JointOn<CharacterJoint>(body);
    StoredCharacterVersion1 stored;
    TypeTree tree;
    dynamic_array<uint8_t> bytes;
    GenerateTypeTree(stored, tree, 0);
    WriteObjectToVector(stored, bytes);
    SafeReadObjectFromVector(joint, tree, bytes);
    // The larger value is taken for spring and damper separately: the twist pair gives max(5, 8) =
    // 8 and max(1, 0.5) = 1, the swing pair max(0, 2) = 2 and max(0, 3) = 3.
    EXPECT_EQ(joint.GetTwistLimitSpring().spring, 8.0f);
    EXPECT_EQ(joint.GetTwistLimitSpring().damper, 1.0f);
    EXPECT_EQ(joint.GetSwingLimitSpring().spring, 2.0f);
    EXPECT_EQ(joint.GetSwingLimitSpring().damper, 3.0f);
    EXPECT_EQ(joint.GetLowTwistLimit().limit, -30.0f);
    EXPECT_EQ(joint.GetHighTwistLimit().bounciness, 0.2f);
    // The old form has no contact distance; the 8 in its third place is a spring and must not end
    // up here.
    EXPECT_EQ(joint.GetHighTwistLimit().contactDistance, 0.0f);
}

TEST_F(JointTest, AConfigurableJointsLimitsAndDrivesReachTheKit)
{
    Rigidbody& body = Body();
    ConfigurableJoint& joint = JointOn<ConfigurableJoint>(body);
    auto* kit = static_cast<PxD6Joint*>(joint.GetKitJoint());
    EXPECT_EQ(kit->getMotion(PxD6Axis::eX), PxD6Motion::eFREE);
    // A linear limit of 0 locks the limited linear axes; a negative one is stored as 0.
    joint.SetMotion(0, 1);
    // Axes 0 and 2 are x and z, and motion 1 is limited. The y axis stays free to show that the
    // linear limit does not touch it.
    joint.SetMotion(2, 1);
    joint.SetLinearLimit(SoftJointLimit{-2, 0, 0});
    EXPECT_EQ(joint.GetLinearLimit().limit, 0.0f);
    EXPECT_EQ(kit->getMotion(PxD6Axis::eX), PxD6Motion::eLOCKED);
    EXPECT_EQ(kit->getMotion(PxD6Axis::eY), PxD6Motion::eFREE);
    EXPECT_EQ(kit->getMotion(PxD6Axis::eZ), PxD6Motion::eLOCKED);
    // A limit above 0 turns the locked axes back to limited without another SetMotion, so the
    // requested motion has to be kept apart from the one given to the kit.
    joint.SetLinearLimit(SoftJointLimit{0.5f, 0, 0});
    EXPECT_EQ(kit->getMotion(PxD6Axis::eX), PxD6Motion::eLIMITED);
    EXPECT_EQ(kit->getLinearLimit().value, 0.5f);

    // The first value of a drive is its mode: 2 passes the damper and not the spring, 0 passes
    // neither, and 3 further down passes both. The force limit goes through even in mode 0.
    joint.SetDrive(0, JointDrive{2, 5, 3, 100});
    joint.SetDrive(1, JointDrive{0, 5, 3, 60});
    EXPECT_EQ(kit->getDrive(PxD6Drive::eX).stiffness, 0.0f);
    EXPECT_EQ(kit->getDrive(PxD6Drive::eX).damping, 3.0f);
    EXPECT_EQ(kit->getDrive(PxD6Drive::eY).stiffness, 0.0f);
    EXPECT_EQ(kit->getDrive(PxD6Drive::eY).damping, 0.0f);
    EXPECT_EQ(kit->getDrive(PxD6Drive::eY).forceLimit, 60.0f);

    // Switching to the slerp drive leaves the twist drive in the kit.
    joint.SetDrive(3, JointDrive{3, 9, 1, 10});
    joint.SetDrive(5, JointDrive{3, 4, 1, 10});
    joint.SetRotationDriveMode(1);
    EXPECT_EQ(kit->getDrive(PxD6Drive::eSLERP).stiffness, 4.0f);
    EXPECT_EQ(kit->getDrive(PxD6Drive::eTWIST).stiffness, 9.0f);

    // Mode 1 comes first so that mode 2 has a set flag to clear; mode 0 must then leave it clear.
    for (int mode : {1, 2, 0})
    {
        joint.SetProjection(mode, 0.3f, 90);
        EXPECT_EQ((kit->getConstraintFlags() & PxConstraintFlag::ePROJECTION) != 0, mode == 1) << mode;
    }
    EXPECT_FLOAT_EQ(kit->getProjectionAngularTolerance(), 3.1415927f / 2);
}

// A drive as its first version stored it: a mode and a spring, with no maximum force. It carries
// the current type's name so that it is read as a JointDrive.
struct OldDrive
{
    int32_t mode = 1;
    float positionSpring = 2;
    static const char* GetTypeString() { return "JointDrive"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(mode, "mode");
        transfer.Transfer(positionSpring, "positionSpring");
    }
};
struct StoredOldDrive
{
    OldDrive drive;
    static const char* GetTypeString() { return "ConfigurableJoint"; }
    template <class T>
    void Transfer(T& transfer)
    {
        // Versions belong to a type, not to the whole stored object: the joint is at 2 while the
        // drive inside it is at 1.
        transfer.SetVersion(2);
        transfer.Transfer(drive, "m_XDrive");
    }
};

TEST_F(JointTest, AFirstVersionPositionDriveHasNoForceLimit)
{
    Rigidbody& body = Body();
    ConfigurableJoint& joint = JointOn<ConfigurableJoint>(body);
    // The force limit of 5 is there to be overwritten; if it survived the load, the last check
    // would fail.
    joint.SetDrive(0, JointDrive{1, 0, 0, 5});
    StoredOldDrive stored;
    TypeTree tree;
    dynamic_array<uint8_t> bytes;
    GenerateTypeTree(stored, tree, 0);
    WriteObjectToVector(stored, bytes);
    SafeReadObjectFromVector(joint, tree, bytes);
    EXPECT_EQ(joint.GetDrive(0).positionSpring, 2.0f);
    EXPECT_EQ(joint.GetDrive(0).maximumForce, 3.4028235e38f);
}

// World-space axes give the same frame rotation whatever the body's turn.
TEST_F(JointTest, WorldSpaceAxesIgnoreTheBodysRotation)
{
    Rigidbody& body = Body();
    body.GetGameObject().QueryComponentTransform()->SetRotation(
        AxisAngleToQuaternion(Vector3f(0, 1, 0), 3.1415927f / 2));
    ConfigurableJoint& joint = JointOn<ConfigurableJoint>(body);
    joint.SetAxis(Vector3f(1, 0, 0));
    const auto worldX = [&] {
        const PxTransform frame = joint.GetKitJoint()->getLocalPose(PxJointActorIndex::eACTOR1);
        return RotateVectorByQuat(FromKit(frame.q), Vector3f(1, 0, 0));
    };
    // Following the body: its x axis is the world's −z.
    EXPECT_TRUE(CompareApproximately(worldX(), Vector3f(0, 0, -1), 1e-5f));
    // The setter alone must rebuild the live joint's frames: the axis stays (1,0,0) and is now
    // taken as a world direction.
    joint.SetConfiguredInWorldSpace(true);
    EXPECT_TRUE(CompareApproximately(worldX(), Vector3f(1, 0, 0), 1e-5f));
}
}  // namespace
