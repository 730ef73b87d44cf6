/*
 * The tests set two boxes side by side, step the world and compare the messages heard on each
 * side, in order. StepFor runs steps that end in a report, while WorldStep runs Box2D alone, so a
 * test can fit several begins and ends between two reports. Either box may become side A, so
 * checks that depend on the side ask the record first.
 */
#include "Runtime/Physics2D/CollisionListener2D.h"

#include <string>
#include <vector>

#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Tests/Runtime/Physics2D/Physics2DTestSupport.h"

using namespace physics2dtest;

namespace
{
using Strings = std::vector<std::string>;

class CollisionListener2DTest : public Physics2DTest
{
protected:
    // A weightless body; its box (1 × 1) is on the same object or, with
    // onChild, on a child of it.
    struct Side
    {
        Rigidbody2D* body;
        BoxCollider2D* box;
        MessageListener2D* bodyHears;
        MessageListener2D* boxHears;  // the same as bodyHears on one object
    };
    Side Make(float x, bool onChild = false)
    {
        GameObject& go = Object(Vector3f(x, 0, 0));
        Rigidbody2D& body = Add<Rigidbody2D>(go);
        // Without gravity the boxes stay where they are put, so contacts begin and end where a
        // test moves or pushes them.
        body.SetGravityScale(0);
        GameObject& boxObject = onChild ? Object(Vector3f(x, 0, 0), go.QueryComponentTransform()) : go;
        BoxCollider2D& box = Add<BoxCollider2D>(boxObject);
        MessageListener2D& bodyHears = Add<MessageListener2D>(go);
        MessageListener2D& boxHears = onChild ? Add<MessageListener2D>(boxObject) : bodyHears;
        return Side{&body, &box, &bodyHears, &boxHears};
    }
    static void MoveTo(const Side& side, float x)
    {
        side.body->GetGameObject().QueryComponentTransform()->SetPosition(Vector3f(x, 0, 0));
    }
    // A Box2D update without the report that ends a manager step.
    static void WorldStep() { GetPhysicsWorld2D()->Step(0.02f, 8, 3); }
};

TEST_F(CollisionListener2DTest, TouchingBoxesHearEnterStaysAndExitOnBodyAndChildCollider)
{
    for (bool onChild : {false, true})
    {
        // The second pass works 100 units away, clear of the boxes the first pass left behind.
        const float x = onChild ? 100.0f : 0.0f;
        const Side a = Make(x, onChild);
        // Boxes 1 wide centred at x and x + 1 meet at x + 0.5, which Box2D counts as touching; at
        // x + 5 the gap is 4.
        const Side b = Make(x + 1, onChild);
        StepFor(3);
        MoveTo(b, x + 5);
        StepFor(2);
        // Three steps give an enter and two stays. The first step after the move gives the exit,
        // and the second adds nothing.
        const Strings expected{"OnCollisionEnter2D", "OnCollisionStay2D", "OnCollisionStay2D", "OnCollisionExit2D"};
        for (const Side& side : {a, b})
        {
            EXPECT_EQ(side.bodyHears->Messages(), expected) << onChild;
            if (onChild)
            {
                EXPECT_EQ(side.boxHears->Messages(), expected);
            }
        }
        EXPECT_EQ(GetCollisionListener2D().Find(a.box, b.box), nullptr);
    }
}

TEST_F(CollisionListener2DTest, ABeginAndEndBetweenReportsSayNothingAndAnEndedPairBegunAgainEnters)
{
    const Side a = Make(0);
    const Side b = Make(1);
    WorldStep();
    MoveTo(b, 5);
    WorldStep();
    // The enter was never reported, so the end erased the record and this report has nothing to
    // send.
    StepFor(1);
    EXPECT_TRUE(a.bodyHears->heard.empty());

    MoveTo(b, 1);
    StepFor(2);
    ASSERT_EQ(a.bodyHears->Messages(), (Strings{"OnCollisionEnter2D", "OnCollisionStay2D"}));
    // Reported, then ended and begun again before the next report.
    MoveTo(b, 5);
    WorldStep();
    MoveTo(b, 1);
    WorldStep();
    // The end made the record an exit and the new begin made it an enter, so this report sends the
    // enter and the exit is never heard.
    StepFor(1);
    EXPECT_EQ(a.bodyHears->Messages(), (Strings{"OnCollisionEnter2D", "OnCollisionStay2D", "OnCollisionEnter2D"}));
}

TEST_F(CollisionListener2DTest, SleepingPairsRestAndRebuiltOrDisabledCollidersSayNoExit)
{
    const Side a = Make(0);
    const Side b = Make(1);
    StepFor(1);
    a.body->GetBody()->SetAwake(false);
    b.body->GetBody()->SetAwake(false);
    // With both bodies asleep neither step adds a stay; waking one of them below is enough to
    // bring the next.
    StepFor(2);
    EXPECT_EQ(a.bodyHears->Messages(), Strings{"OnCollisionEnter2D"});
    b.body->GetBody()->SetAwake(true);
    StepFor(1);
    EXPECT_EQ(a.bodyHears->Messages(), (Strings{"OnCollisionEnter2D", "OnCollisionStay2D"}));

    // A new offset rebuilds the box; it still touches.
    b.box->SetOffset(Vector2f(0, 0.2f));
    // The old contact ends with the rebuild, but the new one begins before the report, so both
    // steps give a stay.
    StepFor(2);
    EXPECT_EQ(a.bodyHears->Messages(),
              (Strings{"OnCollisionEnter2D", "OnCollisionStay2D", "OnCollisionStay2D", "OnCollisionStay2D"}));

    b.box->SetEnabled(false);
    StepFor(2);
    EXPECT_EQ(a.bodyHears->heard.size(), 4u);
    EXPECT_EQ(b.bodyHears->heard.size(), 4u);
    EXPECT_EQ(GetCollisionListener2D().Find(a.box, b.box), nullptr);
}

TEST_F(CollisionListener2DTest, AChangeInAHandlerStopsTheRestOfThatRecordsReceivers)
{
    Settings()->SetChangeStopsCallbacks(true);
    const Side a = Make(0, true);
    const Side b = Make(1, true);
    int heard = 0;
    // The first receiver is rigid body A: it disables the other side's collider.
    auto disableOther = [&heard](MessageListener2D&, MessageData& data) {
        ++heard;
        const auto& record = *static_cast<const Collision2D*>(data.GetPointer());
        if (heard == 1)
            (record.flipped ? record.colliderB : record.colliderA)->SetEnabled(false);
    };
    for (const Side& side : {a, b})
    {
        side.bodyHears->onHeard = disableOther;
        side.boxHears->onHeard = disableOther;
    }
    StepFor(2);
    // Two bodies and two child boxes could hear the enter. The change made by the first receiver
    // stops the other three, and the second step has no pair to report.
    EXPECT_EQ(heard, 1);
}

TEST_F(CollisionListener2DTest, TriggersHearTheOtherColliderAndRecordNoGeometry)
{
    const Side a = Make(0);
    const Side b = Make(0.5f);
    b.box->SetIsTrigger(true);
    // This speed would show up as a relative velocity if a pre-solve ever filled the record; the
    // zeros checked below show that none did.
    b.body->GetBody()->SetLinearVelocity(b2Vec2(1, 0));
    StepFor(2);
    ASSERT_EQ(a.bodyHears->Messages(), (Strings{"OnTriggerEnter2D", "OnTriggerStay2D"}));
    EXPECT_EQ(a.bodyHears->heard[0].other, b.box);
    EXPECT_EQ(b.bodyHears->heard[0].other, a.box);
    const Collision2D* record = GetCollisionListener2D().Find(a.box, b.box);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->trigger);
    EXPECT_EQ(record->contactCount, 0);
    EXPECT_EQ(record->relativeVelocity, Vector2f(0, 0));
}

TEST_F(CollisionListener2DTest, TheRecordHoldsTheManifoldAndBMinusAVelocity)
{
    const Side a = Make(0);
    const Side b = Make(1);
    b.body->GetBody()->SetLinearVelocity(b2Vec2(-1, 0));
    StepFor(1);
    const Collision2D* record = GetCollisionListener2D().Find(a.box, b.box);
    ASSERT_NE(record, nullptr);
    // Two equal faces lying flush give a two-point manifold.
    EXPECT_EQ(record->contactCount, 2);
    EXPECT_EQ(record->referenceCount, 1);
    EXPECT_TRUE(record->enabled);
    // The normal points from A to B. If a is side A, it is +1 and the velocity is -1 - 0 = -1; if
    // b is side A, it is -1 and the velocity is 0 - (-1) = 1.
    const float sign = record->colliderA == a.box ? 1.0f : -1.0f;
    EXPECT_NEAR(record->manifold.normal.x, sign, 1e-5f);
    EXPECT_NEAR(record->relativeVelocity.x, -sign, 1e-3f);
    // Either side's view through the message data.
    const Collision2D& heardByA = a.bodyHears->heard[0].collision;
    EXPECT_EQ(heardByA.flipped, record->colliderA == a.box);
}
}  // namespace
