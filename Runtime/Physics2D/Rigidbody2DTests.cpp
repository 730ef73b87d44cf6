/*
 * Exercises a body's mass, velocities, transform following, collider ownership and root motion by
 * driving the component and then reading the underlying b2Body. The tests build their objects with
 * the fixture's Object and Add helpers and change them through the component's setters. Expected
 * numbers come from Box2D's own formulas, so they depend on default collider sizes and on the
 * order in which settings are applied. Where interpolation matters, the world is stepped first,
 * because the movement state is filled in between steps.
 */
#include "Runtime/Physics2D/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "Runtime/Animation/Animator.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Tests/Runtime/Physics2D/Physics2DTestSupport.h"

using namespace physics2dtest;

namespace
{
using Rigidbody2DTest = Physics2DTest;

TEST_F(Rigidbody2DTest, MassIsTheStoredMassAndInertiaScalesTheSolidShapes)
{
    Rigidbody2D& body = Add<Rigidbody2D>(Object());
    body.SetMass(5);
    BoxCollider2D& box = Add<BoxCollider2D>(body.GetGameObject());
    box.SetSize(Vector2f(2, 2));
    b2Body& b = *body.GetBody();
    EXPECT_FLOAT_EQ(b.GetMass(), 5);
    // A solid box has inertia m(w² + h²)/12, here 5 · (4 + 4)/12 = 10/3.
    EXPECT_NEAR(b.GetInertia(), 10.0f / 3.0f, 1e-4f);

    // Only a trigger: inertia 1, centre at the origin.
    box.SetOffset(Vector2f(1, 0));
    // The offset is already (1, 0) at this point, so a trigger that still counted towards the mass
    // would show up as a centre at x = 1.
    box.SetIsTrigger(true);
    EXPECT_FLOAT_EQ(b.GetMass(), 5);
    EXPECT_FLOAT_EQ(b.GetInertia(), 1.0f);
    EXPECT_EQ(b.GetLocalCenter().x, 0);

    body.SetFixedAngle(true);
    box.SetIsTrigger(false);
    // GetInertia reports the value about the body's origin, including mass times the squared
    // centre distance. The centre must be back at the origin for a locked rotation to read as
    // exactly 0.
    box.SetOffset(Vector2f(0, 0));
    EXPECT_EQ(b.GetInertia(), 0);
    body.AddTorque(3, kImpulse2D);
    EXPECT_EQ(b.GetAngularVelocity(), 0);
}

TEST_F(Rigidbody2DTest, AShapeFarFromItsBodyLocksTheRotationInsteadOfAborting)
{
    // At 30000 units the box's own inertia drowns in the rounding of the
    // centre's part, which Box2D asserts against.
    Rigidbody2D& body = Add<Rigidbody2D>(Object());
    BoxCollider2D& box = Add<BoxCollider2D>(body.GetGameObject());
    box.SetOffset(Vector2f(30000, 0));
    ASSERT_EQ(box.GetFixtures().size(), 1u);
    EXPECT_FLOAT_EQ(body.GetBody()->GetMass(), 1);
    // The reported inertia is the part about the centre plus m · 30000². Equality with the second
    // term alone, 9e8, shows that the part about the centre is 0, which is how Box2D represents a
    // body that can't turn.
    EXPECT_EQ(body.GetBody()->GetInertia(), body.GetBody()->GetMass() * 30000.0f * 30000.0f);
    box.SetOffset(Vector2f(0, 0));
    // The lock isn't permanent: moving the box back recomputes the inertia as 1 · (1 + 1)/12 =
    // 1/6.
    EXPECT_NEAR(body.GetBody()->GetInertia(), 1.0f / 6.0f, 1e-5f);
}

TEST_F(Rigidbody2DTest, ForcesAndVelocitiesInTheBodysUnits)
{
    Rigidbody2D& body = Add<Rigidbody2D>(Object());
    Add<CircleCollider2D>(body.GetGameObject());
    body.SetMass(2);
    body.AddForce(Vector2f(1, 0), kImpulse2D);
    // An impulse changes velocity by impulse / mass, 1 / 2 = 0.5, without a step being run.
    EXPECT_NEAR(body.GetVelocity().x, 0.5f, 1e-6f);
    EXPECT_EQ(body.GetVelocity().y, 0);

    // Box2D takes radians per second while the component reports degrees, so π reads back as 180.
    body.GetBody()->SetAngularVelocity(float(M_PI));
    EXPECT_NEAR(body.GetAngularVelocity(), 180.0f, 1e-3f);
    // Inertia 4 through the mass override's scale: the impulse adds torque / inertia.
    body.GetBody()->SetAngularVelocity(0);
    b2MassData data;
    body.GetBody()->GetMassData(&data);
    // SetMassData expects inertia about the body's origin and subtracts mass · |centre|² itself.
    // Adding that term here leaves exactly 4 about the centre.
    data.I = 4 + data.mass * b2Dot(data.center, data.center);
    body.GetBody()->SetMassData(&data);
    body.AddTorque(2, kImpulse2D);
    // 2 / 4 = 0.5 radians per second, converted to degrees.
    EXPECT_NEAR(body.GetAngularVelocity(), 0.5f * 57.29578f, 1e-3f);

    // The body still has velocity from the impulses above, so the zeros below show that the switch
    // to kinematic clears it. The later impulse has no effect because Box2D applies impulses to
    // dynamic bodies only.
    body.SetIsKinematic(true);
    EXPECT_EQ(body.GetVelocity().x, 0);
    EXPECT_EQ(body.GetAngularVelocity(), 0);
    body.AddForce(Vector2f(1, 0), kImpulse2D);
    EXPECT_EQ(body.GetVelocity().x, 0);
}

TEST_F(Rigidbody2DTest, ScriptMovesTeleportUnlessWithinTheWrittenPose)
{
    Rigidbody2D& body = Add<Rigidbody2D>(Object());
    Add<BoxCollider2D>(body.GetGameObject());
    body.SetInterpolation(1);
    // Without gravity the body stays where it is, so only the script's moves below can change its
    // pose.
    body.SetGravityScale(0);
    StepFor(2);
    RigidbodyMovementState2D& state = body.GetMovementState();
    ASSERT_TRUE(state.interpolationValid);
    Transform& transform = *body.GetGameObject().QueryComponentTransform();
    // A shift of 0.00005 from the last written pose counts as the same pose, so interpolation
    // carries on. The move to x = 5 exceeds the tolerance, ends interpolation and places the body
    // there directly.
    transform.SetPosition(state.lastWritten.position + Vector3f(0.00005f, 0, 0));
    EXPECT_TRUE(state.interpolationValid);
    transform.SetPosition(Vector3f(5, 0, 0));
    EXPECT_FALSE(state.interpolationValid);
    EXPECT_FLOAT_EQ(body.GetBody()->GetPosition().x, 5);
}

TEST_F(Rigidbody2DTest, DestroyingABodyMovesItsCollidersUpOrToTheGround)
{
    GameObject& top = Object();
    Rigidbody2D& outer = Add<Rigidbody2D>(top);
    GameObject& middle = Object(Vector3f(0, 0, 0), top.QueryComponentTransform());
    Rigidbody2D& inner = Add<Rigidbody2D>(middle);
    BoxCollider2D* children[2];
    for (BoxCollider2D*& child : children)
        child = &Add<BoxCollider2D>(Object(Vector3f(1, 0, 0), middle.QueryComponentTransform()));
    for (BoxCollider2D* child : children)
        ASSERT_EQ(child->GetRigidbody(), &inner);
    // With the inner body gone, the nearest ancestor with a body is the top object, so both
    // colliders attach to the outer one. A count of one fixture shows that none is lost or left
    // doubled by the move.
    DestroyObjectHighLevel(&inner);
    for (BoxCollider2D* child : children)
    {
        EXPECT_EQ(child->GetRigidbody(), &outer);
        EXPECT_EQ(child->GetFixtures().size(), 1u);
    }
    DestroyObjectHighLevel(&outer);
    for (BoxCollider2D* child : children)
    {
        // Without a body above them the colliders report no Rigidbody2D, yet they still have a
        // b2Body: the shared ground body.
        EXPECT_EQ(child->GetRigidbody(), nullptr);
        EXPECT_EQ(child->GetBody(), GetPhysicsGroundBody2D());
    }
}

TEST_F(Rigidbody2DTest, ABodyActivatedAgainCarriesItsCollidersAgain)
{
    GameObject& go = Object();
    // The collider exists before the body here, so creating the body has to claim a collider
    // already in place. Activation has to achieve the same result again, since deactivating
    // destroys the b2Body.
    BoxCollider2D& box = Add<BoxCollider2D>(go);
    Rigidbody2D& body = Add<Rigidbody2D>(go);
    ASSERT_EQ(box.GetRigidbody(), &body);
    go.Deactivate(kNormalDeactivate);
    EXPECT_EQ(body.GetBody(), nullptr);
    go.Activate();
    ASSERT_NE(body.GetBody(), nullptr);
    EXPECT_EQ(box.GetRigidbody(), &body);
    EXPECT_EQ(box.GetFixtures().size(), 1u);
}

TEST_F(Rigidbody2DTest, RootMotionTurnsByTheTwistAndMovesTheBody)
{
    // Quaternions store half the angle, so a quarter turn of π/2 needs the sine and cosine of π/4.
    // ZAngle's formula gives it back: 2 · atan2(sin π/4, cos π/4) = π/2.
    const float quarter = 0.5f * float(M_PI) / 2;
    struct
    {
        bool kinematic;
    } cases[] = {{true}, {false}};
    for (const auto& c : cases)
    {
        Rigidbody2D& body = Add<Rigidbody2D>(Object(Vector3f(0, 0, 0)));
        Add<BoxCollider2D>(body.GetGameObject());
        body.SetIsKinematic(c.kinematic);
        body.SetGravityScale(0);
        // A starting angle other than 0 tells adding the turn apart from setting it: the kinematic
        // case must end at 0.25 + π/2, about 1.82.
        body.GetBody()->SetTransform(b2Vec2(0, 0), 0.25f);
        RootMotionData data;
        data.deltaPosition = Vector3f(1, 0, 0);
        data.targetRotation = Quaternionf(0, 0, std::sin(quarter), std::cos(quarter));
        body.GetGameObject().SendMessage(kAnimatorMoveBuiltin, &data, kMessageParameterRootMotion);
        EXPECT_TRUE(data.didApply) << c.kinematic;
        if (c.kinematic)
        {
            EXPECT_NEAR(body.GetBody()->GetAngle(), 0.25f + float(M_PI) / 2, 1e-5f);
            EXPECT_NEAR(body.GetBody()->GetPosition().x, 1, 1e-5f);
        }
        else
        {
            // The turn is pending as an angular velocity for one step; the move is a velocity.
            EXPECT_TRUE(body.GetMovementState().angularMovePending);
            EXPECT_GT(body.GetBody()->GetAngularVelocity(), 0);
            EXPECT_GT(body.GetVelocity().x, 0);
        }
    }
}
}  // namespace
