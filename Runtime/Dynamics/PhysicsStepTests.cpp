#include "Runtime/Dynamics/PhysicsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/ConstantForce.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"

using namespace physicstest;

namespace
{
using Strings = std::vector<std::string>;

class PhysicsStepTest : public PhysicsTest
{
protected:
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            Manager()->Step(0.02f);
    }
    // A static floor box, 20 x 1 x 20 with its top at y 0.
    BoxCollider& Floor()
    {
        BoxCollider& floor = Add<BoxCollider>(Object(Vector3f(0, -0.5f, 0)));
        floor.SetSize(Vector3f(20, 1, 20));
        return floor;
    }
    Rigidbody& Box(const Vector3f& position)
    {
        GameObject& go = Object(position);
        Rigidbody& body = Add<Rigidbody>(go);
        Add<BoxCollider>(go);
        return body;
    }
};

TEST_F(PhysicsStepTest, TheInterpolationFactorIsTheStepsShareWithinZeroAndOne)
{
    const struct
    {
        double sinceLastStep;
        float t;
    } cases[] = {{0.005, 0.25f}, {-0.004, 0.0f}, {0.035, 1.0f}, {0.0, 0.0f}};
    // The ruling's point: at 100,000 s a float's spacing is 39 % of a step.
    for (double last : {10.0, 100000.0})
    {
        for (const auto& c : cases)
        {
            float elapsed;
            EXPECT_NEAR(PhysicsManager::InterpolationFactor(last + c.sinceLastStep, last, 0.02f, elapsed), c.t, 1e-4f)
                << last << " " << c.sinceLastStep;
            EXPECT_NEAR(elapsed, float(c.sinceLastStep), 1e-6f);
        }
    }
}

TEST_F(PhysicsStepTest, ABoxFallsOntoTheFloorHearsOneEnterAndSleeps)
{
    BoxCollider& floor = Floor();
    Rigidbody& body = Box(Vector3f(0, 5, 0));
    MessageListener& listener = Listen(body.GetGameObject(), 2);
    GameObject& go = body.GetGameObject();
    EXPECT_FALSE(body.IsSleeping());
    Steps(150);
    const Vector3f resting = go.QueryComponentTransform()->GetPosition();
    EXPECT_NEAR(resting.y, 0.5f, 0.05f);
    EXPECT_TRUE(body.IsSleeping());
    ASSERT_EQ(listener.Messages(), Strings{"OnCollisionEnter"});
    const Collision& collision = listener.heard[0].collision;
    EXPECT_EQ(collision.status, 4);
    EXPECT_FALSE(collision.contacts.empty());
    EXPECT_LE(collision.contacts.size(), 16u);
    // The collider the box hears about is the floor, whichever side it is.
    const int self = collision.rigidbody[0] == &body ? 0 : 1;
    EXPECT_EQ(collision.GetFlipped(), self == 1);
    EXPECT_EQ(collision.collider[1 - self], &floor);
    EXPECT_EQ(Manager()->GetPhysicsTime() > 2.9, true);
}

TEST_F(PhysicsStepTest, BodiesAreWrittenBackParentsFirstAndOnlyHandlersHearTheVelocity)
{
    // A chain of 70 with a body at the bottom, made before a root body.
    GameObject* parent = &Object(Vector3f(0, 10, 0));
    for (int i = 0; i < 70; ++i)
    {
        GameObject& child = Object(Vector3f(0, 10, 0));
        child.QueryComponentTransform()->SetParent(parent->QueryComponentTransform());
        parent = &child;
    }
    testlog::Clear();
    Rigidbody& deep = Add<Rigidbody>(*parent);
    const std::string depthError =
        "Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange";
    EXPECT_EQ(testlog::Count(depthError), 1);
    Rigidbody& root = Add<Rigidbody>(Object(Vector3f(5, 10, 0)));
    Rigidbody& deaf = Add<Rigidbody>(Object(Vector3f(10, 10, 0)));
    MessageListener& deepListener = Listen(deep.GetGameObject(), 0x20);
    MessageListener& rootListener = Listen(root.GetGameObject(), 0x20);
    MessageListener& deafListener = Listen(deaf.GetGameObject(), 0);
    Steps(1);
    ASSERT_EQ(MessageListener::order().size(), 2u);
    EXPECT_EQ(MessageListener::order()[0], &rootListener);
    EXPECT_EQ(MessageListener::order()[1], &deepListener);
    EXPECT_TRUE(deafListener.heard.empty());
    EXPECT_LT(rootListener.heard[0].velocity.y, 0);
    EXPECT_EQ(rootListener.heard[0].velocity, root.GetVelocity());
    EXPECT_LT(deep.GetGameObject().QueryComponentTransform()->GetPosition().y, 10);
    EXPECT_EQ(testlog::Count(depthError), 1);
}

TEST_F(PhysicsStepTest, InterpolationBlendsExtrapolationRunsAheadAndAScriptPoseWaitsForTheStep)
{
    Rigidbody& interpolated = Add<Rigidbody>(Object(Vector3f(0, 0, 0)));
    Rigidbody& extrapolated = Add<Rigidbody>(Object(Vector3f(5, 0, 0)));
    for (Rigidbody* body : {&interpolated, &extrapolated})
    {
        body->SetUseGravity(false);
        body->SetVelocity(Vector3f(1, 0, 0));
    }
    const Quaternionf turned = NormalizeSafe(Quaternionf(0.1f, 0.2f, 0.3f, 0.9f));
    extrapolated.SetRotation(turned);
    interpolated.SetInterpolation(1);
    extrapolated.SetInterpolation(2);
    Steps(1);
    const Vector3f before = interpolated.GetPosition() - Vector3f(0.02f, 0, 0);
    // A quarter of the step after it.
    Manager()->Interpolate(100000.005, 100000.0, 0.02f);
    const Transform& a = *interpolated.GetGameObject().QueryComponentTransform();
    const Transform& b = *extrapolated.GetGameObject().QueryComponentTransform();
    EXPECT_NEAR(a.GetPosition().x, before.x + 0.25f * 0.02f, 1e-4f);
    EXPECT_NEAR(b.GetPosition().x, extrapolated.GetPosition().x + 0.005f, 1e-4f);
    // No angular velocity: the rotation is the body's, exactly.
    const Quaternionf r = b.GetRotation();
    const Quaternionf q = extrapolated.GetRotation();
    EXPECT_TRUE(r.x == q.x && r.y == q.y && r.z == q.z && r.w == q.w);

    // A script's pose: left alone until the next step.
    interpolated.SetPosition(Vector3f(3, 3, 3));
    const Vector3f held = a.GetPosition();
    Manager()->Interpolate(100000.01, 100000.0, 0.02f);
    EXPECT_EQ(a.GetPosition(), held);
    Steps(1);
    Manager()->Interpolate(100000.01, 100000.0, 0.02f);
    EXPECT_NEAR(a.GetPosition().x, 3.01f, 1e-4f);
}

TEST_F(PhysicsStepTest, AKinematicBodyFollowingItsTransformIsNotWrittenBack)
{
    Rigidbody& body = Add<Rigidbody>(Object(Vector3f(0, 0, 0)));
    body.SetIsKinematic(true);
    MessageListener& listener = Listen(body.GetGameObject(), 0x20);
    Transform& transform = *body.GetGameObject().QueryComponentTransform();
    transform.SetPosition(Vector3f(2, 0, 0));
    EXPECT_TRUE(body.GetKinematicTargetFromTransform());
    Steps(1);
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_EQ(transform.GetPosition(), Vector3f(2, 0, 0));
    EXPECT_NEAR(body.GetPosition().x, 2, 1e-5f);
    // A script moving the body hands the pose back to the step.
    body.SetPosition(Vector3f(4, 0, 0));
    EXPECT_FALSE(body.GetKinematicTargetFromTransform());
    Steps(1);
    EXPECT_EQ(listener.Messages(), Strings{"OnDidVelocityChange"});
    EXPECT_NEAR(transform.GetPosition().x, 4, 1e-5f);
}

// --- Reports ---

class ReportTest : public PhysicsStepTest
{
protected:
    BoxCollider& Trigger(const Vector3f& position)
    {
        BoxCollider& trigger = Add<BoxCollider>(Object(position));
        trigger.SetIsTrigger(true);
        return trigger;
    }
    void Report(Collider& trigger, Collider& other, int32_t status)
    {
        PxTriggerPair pair;
        pair.triggerShape = trigger.GetShape();
        pair.otherShape = other.GetShape();
        pair.status = status;
        Manager()->onTrigger(&pair, 1);
    }
};

TEST_F(ReportTest, TriggerEntriesHearStayAtOnceAndAPassThroughLeavesNoStay)
{
    BoxCollider& trigger = Trigger(Vector3f(0, 0, 0));
    BoxCollider& other = Add<BoxCollider>(Object(Vector3f(20, 0, 0)));
    MessageListener& heard = Listen(trigger.GetGameObject(), 0);
    MessageListener& otherHeard = Listen(other.GetGameObject(), 0);

    Report(trigger, other, 4);
    Report(trigger, other, 16);
    Manager()->ProcessRecordedReports();
    EXPECT_EQ(heard.Messages(), (Strings{"OnTriggerEnter", "OnTriggerExit"}));
    EXPECT_EQ(heard.heard[0].argument, &other);
    EXPECT_EQ(otherHeard.Messages(), (Strings{"OnTriggerEnter", "OnTriggerExit"}));
    EXPECT_EQ(otherHeard.heard[0].argument, &trigger);
    Manager()->ProcessRecordedReports();
    EXPECT_EQ(heard.heard.size(), 2u);

    heard.heard.clear();
    Report(trigger, other, 4);
    Manager()->ProcessRecordedReports();
    Manager()->ProcessRecordedReports();
    EXPECT_EQ(heard.Messages(), (Strings{"OnTriggerEnter", "OnTriggerStay", "OnTriggerStay"}));
}

TEST_F(ReportTest, DisablingATriggerInItsEnterHandlerEndsItsStay)
{
    BoxCollider& trigger = Trigger(Vector3f(0, 0, 0));
    BoxCollider& other = Add<BoxCollider>(Object(Vector3f(20, 0, 0)));
    MessageListener& heard = Listen(trigger.GetGameObject(), 0);
    heard.onHeard = [](MessageListener& self, const MessageListener::Heard& h) {
        if (h.message == "OnTriggerEnter")
            self.GetGameObject().QueryComponent<BoxCollider>()->SetEnabled(false);
    };
    Report(trigger, other, 4);
    Manager()->ProcessRecordedReports();
    trigger.SetEnabled(true);
    Manager()->ProcessRecordedReports();
    EXPECT_EQ(heard.Messages(), Strings{"OnTriggerEnter"});
}

// A collider that loses its shape between steps, or goes, before its enter is
// sent or while its pair stays: nothing reads it after (the sanitizers see a
// read of the freed one), and the side left hears no more of the pair.
TEST_F(ReportTest, AColliderDisabledOrDestroyedLeavesNoReportOfItsPairs)
{
    enum class Act { kDisable, kDestroy };
    const struct
    {
        Act act;
        bool onTrigger;
        bool afterEnter;
    } cases[] = {{Act::kDisable, true, true},   {Act::kDisable, false, true},  {Act::kDestroy, true, true},
                 {Act::kDestroy, false, true},  {Act::kDisable, true, false}, {Act::kDisable, false, false},
                 {Act::kDestroy, true, false}, {Act::kDestroy, false, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.act == Act::kDestroy ? "destroy " : "disable ")
                                        << (c.onTrigger ? "trigger" : "other")
                                        << (c.afterEnter ? " while it stays" : " before its enter"));
        BoxCollider& trigger = Trigger(Vector3f(0, 0, 0));
        BoxCollider& other = Add<BoxCollider>(Object(Vector3f(20, 0, 0)));
        BoxCollider& acted = c.onTrigger ? trigger : other;
        MessageListener& left = Listen((c.onTrigger ? other : trigger).GetGameObject(), 0);
        Report(trigger, other, 4);
        if (c.afterEnter)
        {
            Manager()->ProcessRecordedReports();
            ASSERT_EQ(left.Messages(), (Strings{"OnTriggerEnter", "OnTriggerStay"}));
            left.heard.clear();
        }
        if (c.act == Act::kDestroy)
            DestroyObjectHighLevel(&acted);
        else
            acted.SetEnabled(false);
        Manager()->ProcessRecordedReports();
        if (c.act == Act::kDisable)
        {
            acted.SetEnabled(true);
            Manager()->ProcessRecordedReports();
        }
        EXPECT_EQ(left.Messages(), Strings{});
    }
}

TEST_F(ReportTest, ARealTriggerHearsTheBodyPassingThrough)
{
    BoxCollider& trigger = Trigger(Vector3f(0, 0, 0));
    trigger.SetSize(Vector3f(2, 2, 2));
    MessageListener& heard = Listen(trigger.GetGameObject(), 0);
    Rigidbody& body = Box(Vector3f(0, 3, 0));
    MessageListener& bodyHeard = Listen(body.GetGameObject(), 0);
    body.SetVelocity(Vector3f(0, -5, 0));
    Steps(60);
    const Strings messages = heard.Messages();
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages.front(), "OnTriggerEnter");
    EXPECT_EQ(messages[1], "OnTriggerStay");
    EXPECT_EQ(messages.back(), "OnTriggerExit");
    EXPECT_EQ(bodyHeard.Messages(), messages);
}

TEST_F(ReportTest, TwoChildCollidersOfABodyEachReportTheirPairToTheBody)
{
    Floor();
    Rigidbody& body = Add<Rigidbody>(Object(Vector3f(0, 0.6f, 0)));
    MessageListener& heard = Listen(body.GetGameObject(), 2);
    for (float x : {-1.0f, 1.0f})
    {
        GameObject& child = Object(Vector3f(x, 0.6f, 0));
        child.QueryComponentTransform()->SetParent(body.GetGameObject().QueryComponentTransform());
        Add<BoxCollider>(child);
    }
    ASSERT_EQ(body.GetActor()->getNbShapes(), 2u);
    Steps(30);
    ASSERT_EQ(heard.Messages(), (Strings{"OnCollisionEnter", "OnCollisionEnter"}));
    const int self0 = heard.heard[0].collision.rigidbody[0] == &body ? 0 : 1;
    const int self1 = heard.heard[1].collision.rigidbody[0] == &body ? 0 : 1;
    EXPECT_NE(heard.heard[0].collision.collider[self0], heard.heard[1].collision.collider[self1]);
}

TEST_F(ReportTest, AStaticColliderSecondInThePairHearsItFlippedWithSixteenPointsAtMost)
{
    BoxCollider& floor = Floor();
    MessageListener& floorHeard = Listen(floor.GetGameObject(), 2);
    Rigidbody& body = Box(Vector3f(0, 3, 0));
    MessageListener& bodyHeard = Listen(body.GetGameObject(), 2);
    PxContactPairPoint points[20];
    Vector3f sum(0, 0, 0);
    for (int i = 0; i < 20; ++i)
    {
        points[i].position = PxVec3{float(i), 0, 0};
        points[i].normal = PxVec3{0, 1, 0};
        points[i].impulse = PxVec3{0, float(i + 1), 0};
        if (i < 16)
            sum += Vector3f(0, float(i + 1), 0);
    }
    PxContactPairHeader header;
    header.actors[0] = body.GetActor();
    header.actors[1] = floor.GetShape()->getActor();
    PxContactPair pair;
    pair.shapes[0] = body.GetGameObject().QueryComponent<BoxCollider>()->GetShape();
    pair.shapes[1] = floor.GetShape();
    pair.contactStream = reinterpret_cast<const uint8_t*>(points);
    pair.contactCount = 20;
    pair.flags = PxContactPairFlag::eINTERNAL_HAS_IMPULSES;
    pair.events = PxPairFlag::eNOTIFY_TOUCH_FOUND;
    Manager()->onContact(header, &pair, 1);
    Manager()->ProcessRecordedReports();
    ASSERT_EQ(floorHeard.Messages(), Strings{"OnCollisionEnter"});
    ASSERT_EQ(bodyHeard.Messages(), Strings{"OnCollisionEnter"});
    const Collision& seenByFloor = floorHeard.heard[0].collision;
    EXPECT_TRUE(seenByFloor.GetFlipped());
    EXPECT_FALSE(bodyHeard.heard[0].collision.GetFlipped());
    EXPECT_EQ(seenByFloor.contacts.size(), 16u);
    EXPECT_EQ(seenByFloor.impulse, sum);
    EXPECT_EQ(seenByFloor.rigidbody[0], &body);
    EXPECT_EQ(seenByFloor.rigidbody[1], nullptr);
    // The script's view from each side: the other side's collider.
    const ScriptCollisionData fromFloor = ConvertContactToKelto(seenByFloor);
    EXPECT_EQ(fromFloor.rigidbody, &body);
}

TEST_F(ReportTest, NothingDestroyedInAHandlerIsFreedBeforeTheDispatchEnds)
{
    BoxCollider& trigger = Trigger(Vector3f(0, 0, 0));
    BoxCollider& other = Add<BoxCollider>(Object(Vector3f(20, 0, 0)));
    MessageListener& heard = Listen(trigger.GetGameObject(), 0);
    static bool deferred;
    deferred = false;
    heard.onHeard = [](MessageListener& self, const MessageListener::Heard& h) {
        deferred = GetDisableImmediateDestruction();
        if (h.message == "OnTriggerEnter")
            DestroyObjectHighLevel(static_cast<Collider*>(h.argument)->GetGameObjectPtr());
        (void)self;
    };
    GameObject* otherObject = &other.GetGameObject();
    const int32_t otherID = otherObject->GetInstanceID();
    Report(trigger, other, 4);
    Manager()->ProcessRecordedReports();
    // Refused inside: the records' colliders stay valid to the end.
    EXPECT_TRUE(deferred);
    EXPECT_FALSE(GetDisableImmediateDestruction());
    EXPECT_EQ(Object::IDToPointer(otherID), otherObject);
    EXPECT_TRUE(testlog::Contains("Destroying GameObjects immediately is not permitted"));
}

// --- Constant force ---

TEST_F(PhysicsStepTest, AConstantForcePushesItsBodyFromTheStepAfterTheBodyCame)
{
    GameObject& go = Object(Vector3f(0, 0, 0));
    ConstantForce& force = Add<ConstantForce>(go);
    force.SetForce(Vector3f(10, 0, 0));
    const std::string missing = "ConstantForce requires a Rigidbody component, but non is present.";
    GetFixedBehaviourManager().Update();
    GetFixedBehaviourManager().Update();
    EXPECT_EQ(testlog::Count(missing), 2);
    force.SetEnabled(false);
    GetFixedBehaviourManager().Update();
    EXPECT_EQ(testlog::Count(missing), 2);
    force.SetEnabled(true);

    Rigidbody& body = Add<Rigidbody>(go);
    body.SetUseGravity(false);
    GetFixedBehaviourManager().Update();
    Steps(1);
    EXPECT_NEAR(body.GetVelocity().x, 10 * 0.02f, 1e-4f);
    EXPECT_EQ(testlog::Count(missing), 2);
}

TEST_F(PhysicsStepTest, ARelativeTorqueFollowsTheBodysRotation)
{
    GameObject& go = Object(Vector3f(0, 0, 0));
    Rigidbody& body = Add<Rigidbody>(go);
    body.SetRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), float(M_PI / 2)));
    ConstantForce& force = Add<ConstantForce>(go);
    force.SetRelativeTorque(Vector3f(1, 0, 0));
    std::vector<std::string>& calls = RecordKitCalls();
    force.FixedUpdate();
    ASSERT_EQ(calls.size(), 1u);
    float x, y, z;
    int mode;
    ASSERT_EQ(std::sscanf(calls[0].c_str(), "addTorque %f %f %f mode %d", &x, &y, &z, &mode), 4);
    EXPECT_NEAR(x, 0, 1e-6f);
    EXPECT_NEAR(y, 1, 1e-6f);
    EXPECT_NEAR(z, 0, 1e-6f);
    EXPECT_EQ(mode, 0);
}
}  // namespace
