/*
 * These tests drive a Rigidbody through its public setters, through loading and through messages,
 * then compare its getters with what reached the physics kit and the log. Settings are read back
 * from the body, while order and suppression are checked on the list of recorded kit calls. That
 * list and the test log both accumulate, so a test starts or clears them after its setup steps and
 * just before the action it judges. Several tests build on the state left by their earlier steps,
 * so their statements cannot be freely reordered.
 */
#include "Runtime/Dynamics/Rigidbody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Animation/Animator.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"

using namespace physicstest;

namespace
{
using RigidbodyTest = PhysicsTest;

// Gives the position of the first recorded call that begins with the text, or the list's size if
// there is none. A missing call therefore sorts after every real one, so an order check must also
// establish that the later call was found.
size_t IndexOf(const std::vector<std::string>& calls, const std::string& start)
{
    for (size_t i = 0; i < calls.size(); ++i)
    {
        // With a start position of 0, rfind can match only at the front, which makes this a prefix
        // test; arguments after the prefix are ignored.
        if (calls[i].rfind(start, 0) == 0)
            return i;
    }
    return calls.size();
}

TEST_F(RigidbodyTest, MassAndDragsStayFiniteAndWithinRange)
{
    Rigidbody& body = Add<Rigidbody>(Object());
    const struct
    {
        // Finite masses are clamped rather than refused: 0 and -3 both rise to 1e-7, and 2e9 drops
        // to 1e9. The last row must stay an in-range value, because the nan check below expects
        // the body still to hold 4.
        float given, stored;
    } masses[] = {{0, 1e-7f}, {2e9f, 1e9f}, {-3, 1e-7f}, {4, 4}};
    for (const auto& m : masses)
    {
        body.SetMass(m.given);
        EXPECT_EQ(body.GetMass(), m.stored) << m.given;
    }
    testlog::Clear();
    body.SetMass(std::numeric_limits<float>::quiet_NaN());
    body.SetDrag(std::numeric_limits<float>::infinity());
    EXPECT_EQ(body.GetMass(), 4.0f);
    EXPECT_EQ(body.GetDrag(), 0.0f);
    EXPECT_TRUE(testlog::Contains("Mass must be a finite number."));
    EXPECT_TRUE(testlog::Contains("Drag must be a finite number."));
}

// A stored body of the first version, which froze rotation with a bool.
struct StoredVersion1
{
    // Written as nan on purpose, so the load has a bad value to replace.
    float mass = std::numeric_limits<float>::quiet_NaN();
    bool freezeRotation = true;
    static const char* GetTypeString() { return "Rigidbody"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(mass, "m_Mass");
        transfer.Transfer(freezeRotation, "m_FreezeRotation");
    }
};

TEST_F(RigidbodyTest, AFirstVersionFreezingRotationLoadsAsAllRotationFreezes)
{
    Rigidbody& body = Add<Rigidbody>(Object());
    TypeTree tree;
    dynamic_array<uint8_t> bytes;
    StoredVersion1 stored;
    GenerateTypeTree(stored, tree, 0);
    // The tree describes the layout of these bytes, so both have to come from the same stored
    // struct for the reader to find the old fields.
    WriteObjectToVector(stored, bytes);
    SafeReadObjectFromVector(body, tree, bytes);
    body.CheckConsistency();
    // The bool becomes the three rotation bits, 16 + 32 + 64 = 112, with no position bit set.
    EXPECT_EQ(body.GetConstraints(), 112);
    // A file's nan mass takes the default.
    EXPECT_EQ(body.GetMass(), 1.0f);
}

TEST_F(RigidbodyTest, AnUnchangedConstraintNeitherWakesNorRecomputes)
{
    Rigidbody& body = Add<Rigidbody>(Object());
    Add<BoxCollider>(body.GetGameObject());
    body.SetConstraints(kFreezePositionY);
    body.GetActor()->putToSleep();
    // Recording begins only now, so the calls made by the first constraint change and by putting
    // the actor to sleep don't count.
    std::vector<std::string>& calls = RecordKitCalls();
    body.SetConstraints(kFreezePositionY);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(body.IsSleeping());
    // A real change, from 4 to 0, must wake the body, which shows that the silence above came from
    // the equal value.
    body.SetConstraints(0);
    EXPECT_FALSE(body.IsSleeping());
}

TEST_F(RigidbodyTest, ForcesSkipZeroVectorsAndKinematicBodiesAndScaleByMass)
{
    Rigidbody& body = Add<Rigidbody>(Object());
    Add<BoxCollider>(body.GetGameObject());
    body.SetMass(4);
    std::vector<std::string>& calls = RecordKitCalls();
    body.AddForce(Vector3f(0, 0, 0), 0);
    body.AddTorque(Vector3f(0, 0, 0), 0);
    EXPECT_TRUE(calls.empty());
    // Mode 2 ignores mass for the caller, but reaches the kit as mode 1 with the vector already
    // multiplied: 4 * (1, 2, 0) = (4, 8, 0). Dividing by the mass of 4 again gives the velocity
    // checked below.
    body.AddForce(Vector3f(1, 2, 0), 2);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], "addForce 4 8 0 mode 1");
    // An impulse of mass times the vector: the vector as a velocity change.
    EXPECT_EQ(body.GetVelocity(), Vector3f(1, 2, 0));

    body.SetIsKinematic(true);
    // Switching to kinematic makes kit calls of its own, so they are dropped before the four force
    // methods are tried.
    calls.clear();
    body.AddForce(Vector3f(1, 0, 0), 0);
    body.AddRelativeForce(Vector3f(1, 0, 0), 0);
    body.AddTorque(Vector3f(1, 0, 0), 0);
    body.AddRelativeTorque(Vector3f(1, 0, 0), 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(RigidbodyTest, MassPropertiesComeFromSolidShapesOrDefaultForTriggersOnly)
{
    Rigidbody& body = Add<Rigidbody>(Object());
    SphereCollider& sphere = Add<SphereCollider>(body.GetGameObject());
    sphere.SetCenter(Vector3f(0, 1, 0));
    body.SetMass(2);
    EXPECT_NEAR(body.GetCenterOfMass().y, 1, 1e-5f);
    const Vector3f solid = body.GetInertiaTensor();
    EXPECT_NEAR(solid.x, 0.4f * 2 * 0.25f, 1e-4f);  // 2/5 m r^2, r = 0.5

    // A trigger adds nothing to the mass distribution. With no solid shape left, the centre
    // returns to the origin and the tensor to 1 on each axis.
    sphere.SetIsTrigger(true);
    EXPECT_EQ(body.GetCenterOfMass(), Vector3f(0, 0, 0));
    EXPECT_EQ(body.GetInertiaTensor(), Vector3f(1, 1, 1));

    testlog::Clear();
    // One zero component is enough to refuse the whole vector. The tensor keeps its value, yet
    // automatic inertia reads false afterwards.
    body.SetInertiaTensor(Vector3f(1, 0, 1));
    EXPECT_TRUE(testlog::Contains("Inertia tensor must be larger then zero in all coordinates."));
    EXPECT_EQ(body.GetInertiaTensor(), Vector3f(1, 1, 1));
    EXPECT_FALSE(body.GetAutomaticInertia());
}

TEST_F(RigidbodyTest, TurningKinematicRecreatesCollidersAfterTheFlagAndTurningBackBefore)
{
    Rigidbody& body = Add<Rigidbody>(Object());
    Add<BoxCollider>(body.GetGameObject());
    std::vector<std::string>& calls = RecordKitCalls();
    body.SetIsKinematic(true);
    const size_t flag = IndexOf(calls, "setRigidDynamicFlag 0x1 1");
    const size_t shape = IndexOf(calls, "createShape");
    ASSERT_LT(flag, calls.size());
    ASSERT_LT(shape, calls.size());
    EXPECT_LT(flag, shape);
    calls.clear();
    body.SetIsKinematic(false);
    const size_t backFlag = IndexOf(calls, "setRigidDynamicFlag 0x1 0");
    const size_t backShape = IndexOf(calls, "createShape");
    ASSERT_LT(backFlag, calls.size());
    // The shape index needs no check of its own: if no shape was created it equals the list's
    // size, which cannot be below a flag index already known to be inside the list.
    EXPECT_LT(backShape, backFlag);
    // A count of one shows that the recreated shape replaced the old one instead of joining it.
    EXPECT_EQ(body.GetActor()->getNbShapes(), 1u);
}

TEST_F(RigidbodyTest, RotationsMustBeUnitLengthAndCollidersFindTheirBody)
{
    GameObject& root = Object(Vector3f(0, 0, 0));
    Rigidbody& body = Add<Rigidbody>(root);
    GameObject& child = Object(Vector3f(1, 0, 0));
    child.QueryComponentTransform()->SetParent(root.QueryComponentTransform());
    BoxCollider& box = Add<BoxCollider>(child);
    EXPECT_EQ(box.GetRigidbody(), &body);
    EXPECT_EQ(box.GetShape()->getActor(), body.GetActor());
    EXPECT_NEAR(box.GetShape()->getLocalPose().p.x, 1, 1e-6f);
    // Queries see a body's shapes where the body is.
    body.SetPosition(Vector3f(0, 2, 0));
    RaycastHit hit{};
    ASSERT_TRUE(Manager()->Raycast(Ray(Vector3f(1, 10, 0), Vector3f(0, -1, 0)), 100, hit, -1));
    EXPECT_EQ(hit.collider, &box);
    // The body at height 2 carries the box's top face to 2.5, so a ray from 10 travels 7.5.
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
    EXPECT_EQ(Manager()->RaycastAll(Ray(Vector3f(1, 10, 0), Vector3f(0, -1, 0)), 100, -1).size(), 1u);

    testlog::Clear();
    // Lengths 2 and 0 are both refused, one by each rotation setter, hence two messages and an
    // unchanged identity rotation.
    body.SetRotation(Quaternionf(0, 0, 0, 2));
    body.MoveRotation(Quaternionf(0, 0, 0, 0));
    EXPECT_EQ(testlog::Count("Rotation quaternions must be unit length."), 2);
    EXPECT_EQ(body.GetRotation(), Quaternionf(0, 0, 0, 1));

    // Without the body the collider becomes static where it is.
    DestroyObjectHighLevel(&body);
    EXPECT_EQ(box.GetRigidbody(), nullptr);
    ASSERT_NE(box.GetShape(), nullptr);
    EXPECT_EQ(box.GetShape()->getActor()->getType(), PxActorType::eRIGID_STATIC);
    EXPECT_NEAR(box.GetShape()->getActor()->getGlobalPose().p.x, 1, 1e-6f);
}
}  // namespace

namespace
{
// A quaternion and its negative are the same rotation, so the sign of the dot product is dropped.
// For unit inputs the limit allows a difference of about half a degree.
bool SameRotation(const Quaternionf& a, const Quaternionf& b)
{
    return std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) > 1 - 1e-5f;
}

// The animator's root motion, as "OnAnimatorMoveBuiltin" hands it to the body.
RootMotionData SendRootMotion(GameObject& go, const Vector3f& delta, const Quaternionf& rotation, float weight)
{
    RootMotionData motion;
    motion.deltaPosition = delta;
    motion.targetRotation = rotation;
    motion.gravityWeight = weight;
    // The motion is passed by address so that the receiver can set didApply in it; the returned
    // copy carries that answer to the test.
    go.SendMessage(kAnimatorMoveBuiltin, &motion, kMessageParameterRootMotion);
    return motion;
}

TEST_F(RigidbodyTest, RootMotionMovesAKinematicBodyAndSteersADynamicOnesVelocity)
{
    const Quaternionf turned = AxisAngleToQuaternion(Vector3f(0, 1, 0), 1.5707964f);
    GameObject& kinematicObject = Object(Vector3f(1, 2, 3));
    Rigidbody& kinematic = Add<Rigidbody>(kinematicObject);
    kinematic.SetIsKinematic(true);
    const RootMotionData moved = SendRootMotion(kinematicObject, Vector3f(0.5f, 0, 0), turned, 1);
    EXPECT_TRUE(moved.didApply);
    // The delta is added in world axes, 1 + 0.5 = 1.5 on x, and is not turned by the new rotation.
    EXPECT_TRUE(CompareApproximately(kinematic.GetPosition(), Vector3f(1.5f, 2, 3), 1e-5f));
    EXPECT_TRUE(SameRotation(kinematic.GetRotation(), turned));

    // A dynamic body falling at 2 takes the motion's own speed along its
    // axes, and half its fall with a gravity weight of 0.5.
    GameObject& dynamicObject = Object(Vector3f(0, 10, 0));
    Rigidbody& dynamic = Add<Rigidbody>(dynamicObject);
    dynamic.SetVelocity(Vector3f(0, -2, 0));
    // The delta is a distance per step, so it is multiplied by steps per second to become a
    // velocity.
    const float perSecond = GetTimeManagerPtr() != nullptr ? GetTimeManager().GetInvDeltaTime() : 1.0f;
    // Started after the velocity is set, so that the counter-gravity force can be expected as the
    // very first entry.
    std::vector<std::string>& calls = RecordKitCalls();
    const RootMotionData steered = SendRootMotion(dynamicObject, Vector3f(0.1f, 0.2f, 0), turned, 0.5f);
    EXPECT_TRUE(steered.didApply);
    // The turn is about y, so the body's up axis stays the world's. At 50 steps per second, x
    // would be 0.1 * 50 = 5 and y would be -1 + 5 = 4.
    const Vector3f expected(0.1f * perSecond, 0.5f * -2 + 0.5f * 0.2f * perSecond, 0);
    EXPECT_TRUE(CompareApproximately(dynamic.GetVelocity(), expected, 1e-4f)) << dynamic.GetVelocity().x << " "
                                                                              << dynamic.GetVelocity().y;
    EXPECT_TRUE(SameRotation(dynamic.GetRotation(), turned));
    // Half of gravity is taken back while the animation carries the body.
    EXPECT_EQ(IndexOf(calls, "addForce -0 4.905"), 0u);

    // A motion another component already applied is left alone.
    RootMotionData applied;
    // Large enough to notice: if it were applied, x would go from 1.5 to 6.5.
    applied.deltaPosition = Vector3f(5, 0, 0);
    applied.didApply = true;
    kinematicObject.SendMessage(kAnimatorMoveBuiltin, &applied, kMessageParameterRootMotion);
    EXPECT_TRUE(CompareApproximately(kinematic.GetPosition(), Vector3f(1.5f, 2, 3), 1e-5f));
}
}  // namespace

namespace
{
// A collider under two bodies belongs to the nearer; when that one goes, it
// moves to the one further up, and without any to a static actor of its own.
TEST_F(RigidbodyTest, AColliderWhoseBodyGoesMovesToTheNextBodyUp)
{
    GameObject& top = Object();
    Rigidbody& outer = Add<Rigidbody>(top);
    GameObject& middle = Object();
    middle.QueryComponentTransform()->SetParent(top.QueryComponentTransform());
    Rigidbody& inner = Add<Rigidbody>(middle);
    GameObject& leaf = Object();
    leaf.QueryComponentTransform()->SetParent(middle.QueryComponentTransform());
    BoxCollider& box = Add<BoxCollider>(leaf);
    ASSERT_EQ(box.GetRigidbody(), &inner);
    // Only the component is destroyed. Its game object stays in the hierarchy, so the search up
    // from the leaf still passes through it to the top.
    DestroyObjectHighLevel(&inner);
    ASSERT_EQ(box.GetRigidbody(), &outer);
    EXPECT_EQ(box.GetShape()->getActor(), outer.GetActor());
    DestroyObjectHighLevel(&outer);
    EXPECT_EQ(box.GetRigidbody(), nullptr);
    ASSERT_NE(box.GetShape(), nullptr);
    EXPECT_EQ(box.GetShape()->getActor()->getType(), PxActorType::eRIGID_STATIC);
}
}  // namespace
