/*
 * Checks the 2D joint components and the constant force against a live Box2D world, by reading
 * back what the Box2D joint or body holds after a setting changes. The fixture's helpers make a
 * body with a box and attach a joint to it in the order a component goes through: defaults,
 * connected body, attachment, awakening. Small structs stand in for stored data, and SafeRead
 * writes them out and reads them into a real component by field name. A setter may replace the
 * Box2D joint, so the tests fetch it anew after each change instead of keeping the pointer.
 */
#include "Runtime/Physics2D/Joint2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/ConstantForce2D.h"
#include "Runtime/Physics2D/Joints2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Tests/Runtime/Physics2D/Physics2DTestSupport.h"

using namespace physics2dtest;

namespace
{
// Radians per degree, for writing expected Box2D angles in degrees.
constexpr float kDegree = 0.017453292f;

// An anchor stored as (NaN, 1).
struct StoredAnchor
{
    // A usable y beside the NaN shows whether mending works on the whole vector or on one
    // coordinate.
    Vector2f anchor = Vector2f(NAN, 1);
    static const char* GetTypeString() { return "DistanceJoint2D"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(anchor, "m_Anchor");
    }
};

// Stored is written with its own type tree and Target is read through that tree, so the two need
// only share field names. This takes the SafeBinaryRead path, the one that handles older versions.
// Nothing is mended here: a caller that wants it calls CheckConsistency afterwards.
template <class Stored, class Target>
void SafeRead(Stored& stored, Target& target)
{
    TypeTree tree;
    dynamic_array<uint8_t> bytes;
    GenerateTypeTree(stored, tree, 0);
    WriteObjectToVector(stored, bytes);
    SafeReadObjectFromVector(target, tree, bytes);
}

class Joint2DTest : public Physics2DTest
{
protected:
    // The turn is in degrees about z. Gravity is off, so that a body moves only through what the
    // test does to it.
    Rigidbody2D& Body(const Vector3f& at, float turn = 0)
    {
        GameObject& go = Object(at);
        go.QueryComponentTransform()->SetRotation(ZTurn(turn));
        Rigidbody2D& body = Add<Rigidbody2D>(go);
        body.SetGravityScale(0);
        Add<BoxCollider2D>(go);
        return body;
    }
    // A joint added to a body's object, connected to other (null: the ground).
    template <class J>
    J& Joint(Rigidbody2D& body, Rigidbody2D* other = nullptr)
    {
        // The connected body is set while there is no Box2D joint yet, so the first one, made on
        // awakening, already has the right partner.
        GameObject& go = body.GetGameObject();
        J* joint = MakeObject<J>();
        joint->Reset();
        joint->SetConnectedRigidBody(other);
        GameObject::AddComponentInternal(go, *joint);
        joint->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return *joint;
    }
    // The cast is unchecked: B2 must be the Box2D class this component makes. A component without
    // a joint gives null, so tests assert a live joint before they read through it, or rely on a
    // setup that makes one.
    template <class B2>
    static B2* Live(const Joint2D& joint)
    {
        return static_cast<B2*>(joint.GetJoint());
    }
};

TEST_F(Joint2DTest, AJointTiesItsBodyToTheGroundOrAnotherAndNeverToItself)
{
    Rigidbody2D& a = Body(Vector3f(1, 2, 0));
    HingeJoint2D& grounded = Joint<HingeJoint2D>(a);
    grounded.SetConnectedAnchor(Vector2f(5, 6));
    ASSERT_NE(grounded.GetJoint(), nullptr);
    EXPECT_EQ(grounded.GetJoint()->GetBodyB(), GetPhysicsGroundBody2D());
    // The ground's anchor is a world point.
    EXPECT_NEAR(grounded.GetJoint()->GetAnchorB().x, 5, 1e-5f);
    EXPECT_NEAR(grounded.GetJoint()->GetAnchorB().y, 6, 1e-5f);
    // The user data holds a Joint2D pointer, so it is cast back to that base and not to the hinge
    // class.
    EXPECT_EQ(reinterpret_cast<Joint2D*>(grounded.GetJoint()->GetUserData().pointer), &grounded);

    // Clearing the log first ties the message found below to this joint alone. The quotes in it
    // are empty because the object has no name.
    testlog::Clear();
    HingeJoint2D& itself = Joint<HingeJoint2D>(a, &a);
    EXPECT_EQ(itself.GetJoint(), nullptr);
    EXPECT_TRUE(testlog::Contains("Cannot create 2D joint on '' as it connects to itself."));

    // Without a body of its own nothing reaches Box2D.
    GameObject& bare = Object(Vector3f(9, 0, 0));
    // Built by hand, since the Joint helper starts from a Rigidbody2D and this object has none.
    HingeJoint2D* orphan = MakeObject<HingeJoint2D>();
    orphan->Reset();
    GameObject::AddComponentInternal(bare, *orphan);
    testlog::Clear();
    orphan->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    EXPECT_EQ(orphan->GetJoint(), nullptr);
    EXPECT_TRUE(testlog::Contains("as it has no Rigidbody2D."));
}

TEST_F(Joint2DTest, AnchorsRebuildOnlyLiveJointsAndWakeBothBodies)
{
    Rigidbody2D& a = Body(Vector3f(0, 0, 0));
    Rigidbody2D& b = Body(Vector3f(3, 0, 0));
    DistanceJoint2D& joint = Joint<DistanceJoint2D>(a, &b);
    joint.SetEnabled(false);
    EXPECT_EQ(joint.GetJoint(), nullptr);
    // With the component disabled the setter only stores: the anchor changes and no joint appears.
    joint.SetAnchor(Vector2f(0.5f, 0));
    EXPECT_EQ(joint.GetJoint(), nullptr);
    EXPECT_EQ(joint.GetAnchor(), Vector2f(0.5f, 0));

    joint.SetEnabled(true);
    ASSERT_NE(joint.GetJoint(), nullptr);
    // Both bodies are put to sleep so that the wake below can only come from the rebuild that
    // SetAnchor sets off.
    a.GetBody()->SetAwake(false);
    b.GetBody()->SetAwake(false);
    joint.SetAnchor(Vector2f(0, 0.5f));
    ASSERT_NE(joint.GetJoint(), nullptr);
    EXPECT_NEAR(Live<b2DistanceJoint>(joint)->GetLocalAnchorA().y, 0.5f, 1e-6f);
    EXPECT_TRUE(a.GetBody()->IsAwake());
    EXPECT_TRUE(b.GetBody()->IsAwake());

    // An anchor of (NaN, 1) is mended, stored or set, and never reaches Box2D.
    joint.SetAnchor(Vector2f(NAN, 1));
    // The mended anchor is (0, 0): neither the earlier (0, 0.5) nor (0, 1) with just the NaN
    // replaced.
    EXPECT_EQ(joint.GetAnchor(), Vector2f(0, 0));
    EXPECT_EQ(Live<b2DistanceJoint>(joint)->GetLocalAnchorA().x, 0);
    // Reading stored data bypasses SetAnchor, so here CheckConsistency does the mending.
    StoredAnchor stored;
    SafeRead(stored, joint);
    joint.CheckConsistency();
    EXPECT_EQ(joint.GetAnchor(), Vector2f(0, 0));
}

TEST_F(Joint2DTest, DestroyingTheConnectedBodyLeavesNoJoint)
{
    Rigidbody2D& a = Body(Vector3f(0, 0, 0));
    Rigidbody2D& b = Body(Vector3f(3, 0, 0));
    SpringJoint2D& joint = Joint<SpringJoint2D>(a, &b);
    ASSERT_NE(joint.GetJoint(), nullptr);
    GameObject* other = &b.GetGameObject();
    // The object leaves the fixture's list before it is destroyed, so the list keeps no pointer to
    // a dead object.
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), other));
    DestroyObjectHighLevel(other);
    EXPECT_EQ(joint.GetJoint(), nullptr);
    // The component's pointer is null and the world holds no joint either, so neither side keeps a
    // leftover of the other.
    EXPECT_EQ(GetPhysicsWorld2D()->GetJointCount(), 0);
    StepFor(2);
    // Re-creating finds no connected body: the ground takes its place.
    joint.ReCreate(false);
    ASSERT_NE(joint.GetJoint(), nullptr);
    EXPECT_EQ(joint.GetJoint()->GetBodyB(), GetPhysicsGroundBody2D());
}

TEST_F(Joint2DTest, HingesKeepTheirReferenceAngleAcrossDisableAndEnable)
{
    Rigidbody2D& a = Body(Vector3f(0, 0, 0), 10);
    Rigidbody2D& b = Body(Vector3f(2, 0, 0), 40);
    HingeJoint2D& hinge = Joint<HingeJoint2D>(a, &b);
    ASSERT_NE(hinge.GetJoint(), nullptr);
    // B at 40 degrees less A at 10 gives 30.
    EXPECT_NEAR(Live<b2RevoluteJoint>(hinge)->GetReferenceAngle(), 30 * kDegree, 1e-5f);
    hinge.SetEnabled(false);
    // B now stands at 80 degrees, so an angle measured afresh on enabling would be 70. The 30
    // below shows the remembered one is used.
    b.GetBody()->SetTransform(b.GetBody()->GetPosition(), 80 * kDegree);
    hinge.SetEnabled(true);
    EXPECT_NEAR(Live<b2RevoluteJoint>(hinge)->GetReferenceAngle(), 30 * kDegree, 1e-5f);

    // Limits go to Box2D in radians and ascending.
    hinge.SetUseLimits(true);
    JointAngleLimits2D limits;
    // Given upside down on purpose: 90 and -90 degrees must arrive as -1.5707964 and 1.5707964.
    limits.m_LowerAngle = 90;
    limits.m_UpperAngle = -90;
    hinge.SetLimits(limits);
    EXPECT_NEAR(Live<b2RevoluteJoint>(hinge)->GetLowerLimit(), -1.5707964f, 1e-6f);
    EXPECT_NEAR(Live<b2RevoluteJoint>(hinge)->GetUpperLimit(), 1.5707964f, 1e-6f);
    EXPECT_TRUE(Live<b2RevoluteJoint>(hinge)->IsLimitEnabled());
}

TEST_F(Joint2DTest, EachJointMapsItsSettingsOntoBox2D)
{
    Rigidbody2D& a = Body(Vector3f(0, 0, 0));
    Rigidbody2D& b = Body(Vector3f(0, 3, 0));

    DistanceJoint2D& distance = Joint<DistanceJoint2D>(a, &b);
    // Below the smallest allowed distance, so it is raised to 0.005.
    distance.SetDistance(0.001f);
    EXPECT_EQ(distance.GetDistance(), 0.005f);
    EXPECT_EQ(distance.GetJointKind(), kDistanceJoint2D);
    // Equal limits are what makes the distance rigid in Box2D.
    EXPECT_EQ(Live<b2DistanceJoint>(distance)->GetMinLength(), Live<b2DistanceJoint>(distance)->GetMaxLength());
    distance.SetDistance(2);
    distance.SetMaxDistanceOnly(true);
    EXPECT_EQ(distance.GetJointKind(), kRopeJoint2D);
    EXPECT_EQ(Live<b2DistanceJoint>(distance)->GetMaxLength(), 2);
    // Box2D raises a minimum length of 0 to its small linear slop, so the test asks for nearly 0
    // and not for 0 itself.
    EXPECT_LT(Live<b2DistanceJoint>(distance)->GetMinLength(), 0.01f);
    EXPECT_EQ(Live<b2DistanceJoint>(distance)->GetStiffness(), 0);
    // Disabling drops the Box2D joint, which leaves the two bodies to the next kind.
    distance.SetEnabled(false);

    SliderJoint2D& slider = Joint<SliderJoint2D>(a, &b);
    EXPECT_EQ(slider.GetJointKind(), kPrismaticJoint2D);
    // A slider angle of 0 points along the body's x axis.
    EXPECT_NEAR(Live<b2PrismaticJoint>(slider)->GetLocalAxisA().x, 1, 1e-6f);
    JointMotor2D motor;
    // 57.29578 degrees are one radian, so Box2D must see a speed of 1.
    motor.m_MotorSpeed = 57.29578f;
    slider.SetMotor(motor);
    EXPECT_NEAR(Live<b2PrismaticJoint>(slider)->GetMotorSpeed(), 1.0f, 1e-6f);
    JointTranslationLimits2D limits;
    limits.m_LowerTranslation = 2;
    limits.m_UpperTranslation = 1;
    slider.SetLimits(limits);
    // Unlike a hinge's, these limits are not swapped: the upper one is raised to the lower, and
    // (2, 1) becomes (2, 2).
    EXPECT_EQ(slider.GetLimits().m_UpperTranslation, 2);
    slider.SetEnabled(false);

    SpringJoint2D& spring = Joint<SpringJoint2D>(a, &b);
    spring.SetDampingRatio(1.5f);
    EXPECT_EQ(spring.GetDampingRatio(), 1);
    EXPECT_EQ(spring.GetJointKind(), kDistanceJoint2D);
    // Reset leaves the frequency at 1, which must give a real spring.
    EXPECT_GT(Live<b2DistanceJoint>(spring)->GetStiffness(), 0);
    // Frequency 0: rigid.
    spring.SetFrequency(0);
    EXPECT_EQ(Live<b2DistanceJoint>(spring)->GetMinLength(), Live<b2DistanceJoint>(spring)->GetMaxLength());
    spring.SetEnabled(false);

    // A wheel needs a connected body, and says nothing without one.
    testlog::Clear();
    WheelJoint2D& lonely = Joint<WheelJoint2D>(a);
    EXPECT_EQ(lonely.GetJoint(), nullptr);
    EXPECT_TRUE(testlog::Lines().empty());
    WheelJoint2D& wheel = Joint<WheelJoint2D>(a, &b);
    EXPECT_EQ(wheel.GetJointKind(), kWheelJoint2D);
    // The default suspension angle of 90 degrees gives the axis (0, 1).
    EXPECT_NEAR(Live<b2WheelJoint>(wheel)->GetLocalAxisA().y, 1, 1e-6f);
    EXPECT_GT(Live<b2WheelJoint>(wheel)->GetStiffness(), 0);
}

// Older stored forms: a first-version slider and wheel suspension, and the
// collision flag under its older name.
struct StoredSlider
{
    // With no version set, this is written as version 1, and the reader must turn its 0 into 90.
    float angle = 0;
    static const char* GetTypeString() { return "SliderJoint2D"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(angle, "m_Angle");
    }
};
struct StoredSuspension
{
    // Version 1 kept an axis vector where the current form keeps an angle.
    Vector2f axis;
    static const char* GetTypeString() { return "JointSuspension2D"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(axis, "m_LocalAxis");
    }
};
struct StoredWheel
{
    StoredSuspension suspension;
    static const char* GetTypeString() { return "WheelJoint2D"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(suspension, "m_Suspension");
    }
};
struct StoredCollide
{
    // True is the opposite of the component's default, so a flag that was not read would show.
    bool collide = true;
    static const char* GetTypeString() { return "HingeJoint2D"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(collide, "m_CollideConnected");
        transfer.Align();
    }
};

TEST_F(Joint2DTest, OlderStoredFormsLoadIntoTheCurrentSettings)
{
    Rigidbody2D& a = Body(Vector3f(0, 0, 0));
    SliderJoint2D& slider = Joint<SliderJoint2D>(a);
    StoredSlider oldSlider;
    SafeRead(oldSlider, slider);
    EXPECT_EQ(slider.GetAngle(), 90);

    // Axis (0, 1) is 90 degrees and (1, 0) is 0. An axis that is not finite falls back to the
    // default of 90.
    const struct
    {
        Vector2f axis;
        float angle;
    } cases[] = {{{0, 1}, 90}, {{1, 0}, 0}, {{NAN, 0}, 90}};
    for (const auto& c : cases)
    {
        WheelJoint2D& wheel = Joint<WheelJoint2D>(a);
        StoredWheel oldWheel;
        oldWheel.suspension.axis = c.axis;
        SafeRead(oldWheel, wheel);
        EXPECT_NEAR(wheel.GetSuspension().m_Angle, c.angle, 1e-4f) << c.axis.x;
        wheel.SetEnabled(false);
    }

    HingeJoint2D& hinge = Joint<HingeJoint2D>(a);
    StoredCollide oldHinge;
    SafeRead(oldHinge, hinge);
    EXPECT_TRUE(hinge.GetEnableCollision());
}

TEST_F(Joint2DTest, AConstantForcePushesOnlyExactDynamicBodiesEveryFixedStep)
{
    // No rigid body: nothing, and nothing said.
    GameObject& bare = Object(Vector3f(50, 0, 0));
    ConstantForce2D& idle = Add<ConstantForce2D>(bare);
    idle.SetForce(Vector2f(1, 0));
    testlog::Clear();
    idle.FixedUpdate();
    EXPECT_TRUE(testlog::Lines().empty());

    // A force of 1 on 1 kg for 0.02 s gives a velocity of 0.02, even from sleep. The kinematic
    // body ignores the same force, and the infinite one is mended before it can act.
    const struct
    {
        bool kinematic;
        bool asleep;
        Vector2f force;
        float torque;
        Vector2f velocity;  // after one step of 0.02 s on 1 kg
    } cases[] = {
        {false, true, {1, 0}, 0, {0.02f, 0}},
        {true, false, {1, 0}, 0, {0, 0}},
        {false, false, {INFINITY, 0}, 0, {0, 0}},
    };
    float x = 0;
    for (const auto& c : cases)
    {
        Rigidbody2D& body = Body(Vector3f(x, 0, 0));
        body.SetIsKinematic(c.kinematic);
        ConstantForce2D& force = Add<ConstantForce2D>(body.GetGameObject());
        force.SetForce(c.force);
        force.CheckConsistency();
        if (c.asleep)
            body.GetBody()->SetAwake(false);
        force.FixedUpdate();
        StepFor(1);
        EXPECT_NEAR(body.GetVelocity().x, c.velocity.x, 1e-6f) << x;
        if (c.asleep)
        {
            EXPECT_TRUE(body.GetBody()->IsAwake());
        }
        // The bodies stand well apart, so that contacts do not disturb the velocities.
        x += 10;
    }

    // 57.29578 degree units of torque are 1.0 in Box2D's.
    Rigidbody2D& turning = Body(Vector3f(100, 0, 0));
    ConstantForce2D& torque = Add<ConstantForce2D>(turning.GetGameObject());
    torque.SetTorque(57.29578f);
    torque.FixedUpdate();
    StepFor(1);
    // One step of 0.02 s, then the body's angular drag of 0.05.
    const float expected = 0.02f / turning.GetBody()->GetInertia() / (1 + 0.02f * 0.05f);
    // The drag divides by 1 + 0.02 * 0.05 = 1.001. The inertia is read from the body, so the
    // expectation holds for whatever box it has.
    EXPECT_NEAR(turning.GetBody()->GetAngularVelocity(), expected, 1e-5f);

    // Disabled, it leaves the fixed behaviour list; enabled, it is back.
    EXPECT_TRUE(torque.IsInFixedUpdates());
    torque.SetEnabled(false);
    EXPECT_FALSE(torque.IsInFixedUpdates());
    torque.SetEnabled(true);
    EXPECT_TRUE(torque.IsInFixedUpdates());
}
}  // namespace
