#include "Runtime/Physics2D/Physics2DManager.h"

#include <box2d/box2d.h>

#include <cmath>

#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Tests/Runtime/Physics2D/Physics2DTestSupport.h"

using namespace physics2dtest;

namespace
{
using Physics2DManagerTest = Physics2DTest;

TEST_F(Physics2DManagerTest, DeepBodiesShareTheLastDepthList)
{
    Transform* parent = nullptr;
    std::vector<Rigidbody2D*> chain;
    for (int depth = 0; depth <= 70; ++depth)
    {
        GameObject& go = Object(Vector3f(0, 0, 0), parent);
        parent = go.QueryComponentTransform();
        if (depth == 62 || depth == 63 || depth == 70)
            chain.push_back(&Add<Rigidbody2D>(go));
    }
    // A body at depth 70 is listed after the ones at 62 and 63: in the last list, at its end.
    ListNode<Rigidbody2D>& deepest = chain[2]->GetDepthNode();
    ASSERT_TRUE(deepest.IsInList());
    ListElement* previous = deepest.GetPrev();
    EXPECT_EQ(previous, &chain[1]->GetDepthNode());
}

TEST_F(Physics2DManagerTest, WriteBackRepairsNonFinitePosesAndKeepsTilt)
{
    Rigidbody2D& body = Add<Rigidbody2D>(Object(Vector3f(3, 4, 7)));
    body.SetGravityScale(0);
    body.GetBody()->SetTransform(b2Vec2(NAN, 0), 0);
    body.GetBody()->SetLinearVelocity(b2Vec2(1, 1));
    StepFor(1);
    Transform& transform = *body.GetGameObject().QueryComponentTransform();
    EXPECT_EQ(transform.GetPosition(), Vector3f(0, 0, 7));
    EXPECT_EQ(body.GetVelocity(), Vector2f(0, 0));

    const Quaternionf tilt = AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.5f);
    struct
    {
        Quaternionf start;
        bool tilted;
    } cases[] = {{ZTurn(10), false}, {ZTurn(10) * tilt, true}};
    for (const auto& c : cases)
    {
        transform.SetRotation(c.start);
        body.GetBody()->SetTransform(b2Vec2(0, 0), 45 * 0.017453292f);
        body.GetBody()->SetAwake(true);
        StepFor(1);
        const Quaternionf q = transform.GetRotation();
        EXPECT_NEAR(ZAngle(q), 45 * 0.017453292f, 1e-4f);
        if (!c.tilted)
        {
            EXPECT_NEAR(q.z, ZTurn(45).z, 1e-5f);
            EXPECT_NEAR(q.w, ZTurn(45).w, 1e-5f);
        }
        else
        {
            // The turn is about the world Z axis: the tilt's axis turns with it, its angle stays.
            const Quaternionf expected = ZTurn(35) * c.start;
            EXPECT_NEAR(std::fabs(Dot(q, expected)), 1, 1e-5f);
        }
    }
}

TEST_F(Physics2DManagerTest, InterpolationBlendsThePosesOfTheLastStep)
{
    Rigidbody2D& body = Add<Rigidbody2D>(Object());
    body.SetInterpolation(1);
    body.SetGravityScale(0);
    StepFor(1);
    body.GetBody()->SetLinearVelocity(b2Vec2(10, 0));
    StepFor(1);
    RigidbodyMovementState2D& state = body.GetMovementState();
    ASSERT_TRUE(state.interpolationValid);
    const float previous = state.previous.position.x;
    const float current = state.current.position.x;
    ASSERT_GT(current, previous);
    Transform& transform = *body.GetGameObject().QueryComponentTransform();
    struct
    {
        double frame;
        float expected;
    } cases[] = {{1.01, 0.5f * (previous + current)}, {0.99, previous}};
    for (const auto& c : cases)
    {
        Manager().Interpolate(c.frame, 1.0, 0.02f);
        EXPECT_NEAR(transform.GetPosition().x, c.expected, 1e-4f) << c.frame;
        EXPECT_NEAR(body.GetBody()->GetPosition().x, current, 1e-5f);
    }
}

TEST_F(Physics2DManagerTest, ExtrapolationRunsOnAlongTheVelocityAndTurnsAboutZ)
{
    Rigidbody2D& body = Add<Rigidbody2D>(Object());
    body.SetInterpolation(2);
    body.SetGravityScale(0);
    StepFor(1);
    body.GetBody()->SetLinearVelocity(b2Vec2(10, -5));
    body.GetBody()->SetAngularVelocity(2);
    StepFor(1);
    RigidbodyMovementState2D& state = body.GetMovementState();
    ASSERT_TRUE(state.interpolationValid);
    const Vector3f current = state.current.position;
    const float angle = ZAngle(state.current.rotation);
    const b2Vec2 v = body.GetBody()->GetLinearVelocity();
    const float omega = body.GetBody()->GetAngularVelocity();
    Transform& transform = *body.GetGameObject().QueryComponentTransform();
    // The time past the fixed time is not clamped to a step, either way.
    struct
    {
        double frame;
        float elapsed;
    } cases[] = {{1.01, 0.01f}, {1.05, 0.05f}, {0.99, -0.01f}};
    for (const auto& c : cases)
    {
        Manager().Interpolate(c.frame, 1.0, 0.02f);
        EXPECT_NEAR(transform.GetPosition().x, current.x + v.x * c.elapsed, 1e-4f) << c.frame;
        EXPECT_NEAR(transform.GetPosition().y, current.y + v.y * c.elapsed, 1e-4f) << c.frame;
        EXPECT_NEAR(ZAngle(transform.GetRotation()), angle + omega * c.elapsed, 1e-4f) << c.frame;
    }
}

TEST_F(Physics2DManagerTest, TheFilterRefusesStaticPairsAndDisabledColliders)
{
    b2ContactFilter* filter = GetPhysicsWorld2D()->GetContactManager().m_contactFilter;
    for (bool trigger : {false, true})
    {
        Rigidbody2D& a = Add<Rigidbody2D>(Object(Vector3f(20, 0, 0)));
        Rigidbody2D& b = Add<Rigidbody2D>(Object(Vector3f(20.5f, 0, 0)));
        a.SetIsKinematic(true);
        b.SetIsKinematic(true);
        BoxCollider2D& boxA = Add<BoxCollider2D>(a.GetGameObject());
        BoxCollider2D& boxB = Add<BoxCollider2D>(b.GetGameObject());
        boxB.SetIsTrigger(trigger);
        EXPECT_EQ(filter->ShouldCollide(boxA.GetFixtures()[0], boxB.GetFixtures()[0]), trigger);
        // A disabled collider leaves the world: nothing of it can touch.
        boxB.SetEnabled(false);
        EXPECT_TRUE(boxB.GetFixtures().empty());
    }
    // Layers the matrix keeps apart.
    Rigidbody2D& a = Add<Rigidbody2D>(Object(Vector3f(30, 0, 0)));
    GameObject& other = Object(Vector3f(30.5f, 0, 0));
    other.SetLayer(9);
    a.GetGameObject().SetLayer(8);
    BoxCollider2D& boxA = Add<BoxCollider2D>(a.GetGameObject());
    BoxCollider2D& boxB = Add<BoxCollider2D>(other);
    std::vector<uint32_t> matrix(32, 0xFFFFFFFFu);
    matrix[8] &= ~(1u << 9);
    Settings()->SetLayerCollisionMatrix(matrix);
    EXPECT_FALSE(filter->ShouldCollide(boxA.GetFixtures()[0], boxB.GetFixtures()[0]));
    EXPECT_TRUE(filter->ShouldCollide(boxB.GetFixtures()[0], boxA.GetFixtures()[0]));
}

TEST_F(Physics2DManagerTest, AnEmptiedWorldIsRecreatedWithTheSettingsGravity)
{
    Settings()->SetGravity(Vector2f(0, -3));
    RecreatePhysicsWorld2D();
    ASSERT_NE(GetPhysicsWorld2D(), nullptr);
    EXPECT_EQ(GetPhysicsWorld2D()->GetGravity().y, -3.0f);
    EXPECT_EQ(GetPhysicsWorld2D()->GetBodyCount(), 1);
    // A world with a body in it stays.
    Add<Rigidbody2D>(Object());
    const b2World* kept = GetPhysicsWorld2D();
    RecreatePhysicsWorld2D();
    EXPECT_EQ(GetPhysicsWorld2D(), kept);
}
}  // namespace
