/*
 * Checks the controller end to end in a live physics scene: stored data, the size of the kit
 * capsule, refused settings, fall speed, touch messages and root motion. The fixture lays a ground
 * whose top is at y 0 and Walker stands a default controller on it, so the expected positions
 * follow from the capsule's own numbers. Where a log text is expected, testlog is cleared just
 * before the call under test, so an earlier message cannot satisfy the check.
 */
#include "Runtime/Dynamics/CharacterController.h"

#include <gtest/gtest.h>

#include "Runtime/Animation/Animator.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"

using namespace physicstest;

namespace
{
class CharacterControllerTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        // A box 1 high centred at y -0.5 puts the walking surface at y 0.
        GameObject& ground = Object(Vector3f(0, -0.5f, 0));
        Add<BoxCollider>(ground).SetSize(Vector3f(40, 1, 40));
    }
    // A controller 2 high and 0.3 wide standing on the ground at x.
    CharacterController& Walker(float x = 0)
    {
        // Half the height of 2 plus the skin width of 0.08 gives 1.08: the capsule's foot floats
        // one skin width above the ground.
        GameObject& go = Object(Vector3f(x, 1.08f, 0));
        return Add<CharacterController>(go);
    }
    BoxCollider& Wall(const Vector3f& position)
    {
        BoxCollider& box = Add<BoxCollider>(Object(position));
        // 1 thick along x, so a wall at x 2 shows its near face at x 1.5.
        box.SetSize(Vector3f(1, 4, 4));
        return box;
    }
};

// Writes under the controller's type name with a version the test picks, and with the slope limit
// as its single field.
struct StoredController
{
    int version = 1;
    float slopeLimit = 60;
    static const char* GetTypeString() { return "CharacterController"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.SetVersion(version);
        transfer.Transfer(slopeLimit, "m_SlopeLimit");
    }
};

TEST_F(CharacterControllerTest, AFirstVersionSlopeLimitStopsAtFortyFive)
{
    CharacterController& walker = Walker();
    for (int version : {1, 2})
    {
        StoredController stored;
        stored.version = version;
        TypeTree tree;
        dynamic_array<uint8_t> bytes;
        GenerateTypeTree(stored, tree, 0);
        WriteObjectToVector(stored, bytes);
        SafeReadObjectFromVector(walker, tree, bytes);
        EXPECT_EQ(walker.GetSlopeLimit(), version == 1 ? 45.0f : 60.0f) << version;
    }
}

TEST_F(CharacterControllerTest, TheKitCapsuleFollowsScaleAndNeverVanishes)
{
    CharacterController& walker = Walker();
    walker.SetHeight(1);
    walker.SetRadius(0.6f);
    // The cylinder would be 1 - 2 * 0.6 = -0.2 high, so the floor of 1e-5 takes over.
    EXPECT_EQ(walker.GetGlobalExtents().y, 1e-5f);
    EXPECT_FLOAT_EQ(walker.GetController()->getHeight(), 1e-5f);
    walker.SetHeight(2);
    walker.SetRadius(0.3f);
    walker.GetGameObject().QueryComponentTransform()->SetLocalScale(Vector3f(2, 3, -4));
    // The radius takes the larger horizontal scale without its sign: 0.3 * 4 = 1.2. The height
    // takes the vertical scale, 2 * 3 = 6, less two radii of 1.2 for the cylinder.
    EXPECT_FLOAT_EQ(walker.GetGlobalExtents().x, 1.2f);
    EXPECT_FLOAT_EQ(walker.GetGlobalExtents().y, 6.0f - 2.4f);
    EXPECT_FLOAT_EQ(walker.GetController()->getRadius(), 1.2f);

    testlog::Clear();
    walker.SetIsTrigger(true);
    EXPECT_TRUE(testlog::Contains("A Character Controller cannot be a trigger."));
    EXPECT_FALSE(walker.GetIsTrigger());
}

TEST_F(CharacterControllerTest, AStepAboveTheWholeCapsuleIsRefused)
{
    GameObject& go = Object(Vector3f(0, 1.08f, 0));
    auto* walker = MakeObject<CharacterController>();
    walker->Reset();
    // The default capsule is 2 high in all. The step is set before the component joins the object,
    // so the refusal shows in AwakeFromLoad.
    walker->SetStepOffset(2.7f);
    GameObject::AddComponentInternal(go, *walker);
    testlog::Clear();
    walker->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    EXPECT_TRUE(testlog::Contains("CharacterController settings are invalid."));
    EXPECT_EQ(walker->GetController(), nullptr);
    EXPECT_EQ(walker->Move(Vector3f(1, 0, 0)), 0);
}

TEST_F(CharacterControllerTest, LandingEndsAFallButNotARiseAndATeleportEndsBoth)
{
    CharacterController& walker = Walker();
    walker.SetFallSpeed(-3);
    // The slight downward part presses the capsule onto the ground; 4 is the flag for a touch
    // below.
    EXPECT_EQ(walker.Move(Vector3f(0.1f, -0.1f, 0)), 4);
    EXPECT_EQ(walker.GetFallSpeed(), 0.0f);
    walker.SetFallSpeed(2);
    walker.Move(Vector3f(0.1f, -0.1f, 0));
    EXPECT_EQ(walker.GetFallSpeed(), 2.0f);
    // The move wrote the Transform without teleporting the controller.
    EXPECT_NEAR(walker.GetGameObject().QueryComponentTransform()->GetPosition().x, 0.2f, 1e-4f);
    // A position set from outside a move carries the kit controller along and clears the fall
    // speed of 2 left from above.
    walker.GetGameObject().QueryComponentTransform()->SetPosition(Vector3f(5, 1.08f, 0));
    EXPECT_EQ(walker.GetFallSpeed(), 0.0f);
    EXPECT_NEAR(walker.GetController()->getPosition().x, 5.0, 1e-5);
}

// Every touched collider is heard in turn, until a handler takes the
// controller away; its own shapes and its children's are never touched.
TEST_F(CharacterControllerTest, TouchesAreHeardUntilAHandlerEndsTheController)
{
    CharacterController& walker = Walker();
    MessageListener& listener = Listen(walker.GetGameObject(), 0);
    // This box lies in the path of the move, so it would block the walker or add a third message
    // if children were not left out.
    GameObject& child = Object(Vector3f(0.5f, 1.08f, 0));
    child.QueryComponentTransform()->SetParent(walker.GetGameObject().QueryComponentTransform());
    Add<BoxCollider>(child);
    Wall(Vector3f(2, 2, 0));
    EXPECT_NE(walker.Move(Vector3f(3, -0.1f, 0)) & 1, 0);
    // The wall and the ground.
    ASSERT_EQ(listener.Messages().size(), 2u);
    EXPECT_EQ(listener.Messages()[0], "OnControllerColliderHit");
    // The wall's face at 1.5 less the radius and the skin width: the centre stops at 1.12.
    EXPECT_NEAR(walker.GetGameObject().QueryComponentTransform()->GetPosition().x, 1.5f - 0.3f - 0.08f, 0.01f);

    listener.heard.clear();
    // Disabling from inside the message ends the controller in the middle of the move, so the
    // second touch must not be sent.
    listener.onHeard = [](MessageListener& self, const MessageListener::Heard&) {
        self.GetGameObject().QueryComponent<CharacterController>()->SetEnabled(false);
    };
    walker.Move(Vector3f(0.5f, -0.1f, 0));
    EXPECT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(walker.GetController(), nullptr);
}

TEST_F(CharacterControllerTest, RootMotionMovesAndTurnsAnEnabledController)
{
    CharacterController& walker = Walker();
    RootMotionData motion;
    motion.deltaPosition = Vector3f(0.5f, 0.2f, 0);
    motion.targetRotation = AxisAngleToQuaternion(Vector3f(0, 1, 0), 1.0f);
    // With no gravity the rise of 0.2 is kept whole: 1.08 + 0.2 = 1.28.
    motion.gravityWeight = 0;
    walker.GetGameObject().SendMessage(kAnimatorMoveBuiltin, &motion, kMessageParameterRootMotion);
    EXPECT_TRUE(motion.didApply);
    const Transform& transform = *walker.GetGameObject().QueryComponentTransform();
    EXPECT_NEAR(transform.GetPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(transform.GetPosition().y, 1.28f, 1e-4f);
    // A turn of 1 radian about y has sin(1 / 2) as the y part of its quaternion.
    EXPECT_NEAR(transform.GetRotation().y, std::sin(0.5f), 1e-5f);

    walker.SetEnabled(false);
    RootMotionData ignored;
    walker.GetGameObject().SendMessage(kAnimatorMoveBuiltin, &ignored, kMessageParameterRootMotion);
    EXPECT_FALSE(ignored.didApply);
}
}  // namespace
