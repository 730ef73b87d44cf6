/*
 * Runs the effectors in a live Box2D world and checks who may collide under the mask, when contact
 * records come and go, and what velocity a touching body gets. The force tests place a weightless
 * body on an effector's collider and call SettleAndStep, which measures the effect of a single
 * step. Their numbers follow from force × 0.02 s / mass, so the default magnitude of 10 gives 0.2
 * on 1 kg. Cases that share a world stand 50 units apart so that they don't touch one another.
 */
#include "Runtime/Physics2D/Effector2D.h"

#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "Runtime/Physics2D/AreaEffector2D.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/PointEffector2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/SurfaceEffector2D.h"
#include "Tests/Runtime/Physics2D/Physics2DTestSupport.h"

using namespace physics2dtest;

namespace
{
class Effector2DTest : public Physics2DTest
{
protected:
    // An effector and its collider (used by it) on one object; with a body
    // the object is a weightless dynamic body, else the collider sits on the ground.
    template <class E, class C = BoxCollider2D>
    E& Effector(const Vector3f& at, bool trigger = true, bool withBody = false, C** collider = nullptr)
    {
        GameObject& go = Object(at);
        // Without gravity, nothing but the contacts, the effector and the test itself changes the
        // velocities checked later.
        if (withBody)
            Add<Rigidbody2D>(go).SetGravityScale(0);
        E& effector = Add<E>(go);
        C& shape = Add<C>(go);
        shape.SetIsTrigger(trigger);
        shape.SetUsedByEffector(true);
        if (collider != nullptr)
            *collider = &shape;
        return effector;
    }
    // A weightless dynamic body with a box (or a circle of radius 0.1).
    Rigidbody2D& Body(const Vector3f& at, bool circle = false)
    {
        GameObject& go = Object(at);
        Rigidbody2D& body = Add<Rigidbody2D>(go);
        body.SetGravityScale(0);
        if (circle)
            Add<CircleCollider2D>(go).SetRadius(0.1f);
        else
            Add<BoxCollider2D>(go);
        return body;
    }
    static Vector2f Velocity(const Rigidbody2D& body) { return FromBody(body.GetBody()->GetLinearVelocity()); }
    static Vector2f FromBody(const b2Vec2& v) { return Vector2f(v.x, v.y); }
    // One step that makes the records, then one the effector acts in,
    // starting from the given velocity.
    static void SettleAndStep(const std::vector<Rigidbody2D*>& bodies, const b2Vec2& start = b2Vec2(0, 0))
    {
        StepFor(1);
        // Overwriting the velocity drops whatever the first step added, so exactly one step is
        // measured.
        for (Rigidbody2D* body : bodies)
            body->GetBody()->SetLinearVelocity(start);
        StepFor(1);
    }
    static bool ShouldCollide(const Collider2D& a, const Collider2D& b)
    {
        // Asks the world's own filter, so the colliders needn't touch and no step is needed. Both
        // must already have a fixture, as the first of each is taken.
        b2ContactFilter* filter = GetPhysicsWorld2D()->GetContactManager().m_contactFilter;
        return filter->ShouldCollide(a.GetFixtures()[0], b.GetFixtures()[0]);
    }
};

TEST_F(Effector2DTest, TheColliderMaskReplacesTheLayerMatrixAndKeepsStaticsOut)
{
    BoxCollider2D* own = nullptr;
    AreaEffector2D& effector = Effector<AreaEffector2D>(Vector3f(0, 0, 0), false, true, &own);
    Rigidbody2D& moving = Body(Vector3f(0, 0.5f, 0));
    const Collider2D& movingBox = *moving.GetGameObject().QueryComponent<Collider2D>();
    BoxCollider2D& fixed = Add<BoxCollider2D>(Object(Vector3f(0, -0.5f, 0)));
    moving.GetGameObject().SetLayer(9);
    fixed.GetGameObject().SetLayer(9);
    // Closes layer 0 to layer 9 in the matrix, so a pair that is still accepted below can owe it
    // only to the effector's mask.
    std::vector<uint32_t> matrix(32, 0xFFFFFFFFu);
    matrix[0] &= ~(1u << 9);
    Settings()->SetLayerCollisionMatrix(matrix);

    // The default mask has all bits set and admits layer 9. The fixed box passes the mask as well,
    // but is refused for its static body.
    EXPECT_TRUE(ShouldCollide(*own, movingBox));
    EXPECT_FALSE(ShouldCollide(*own, fixed));
    effector.SetColliderMask(~(1u << 9));
    EXPECT_FALSE(ShouldCollide(*own, movingBox));
    // A disabled effector still filters by its mask.
    effector.SetColliderMask(0);
    effector.SetEnabled(false);
    EXPECT_FALSE(ShouldCollide(*own, movingBox));
    // Without the mask the layer matrix decides, and statics collide.
    effector.SetUseColliderMask(false);
    // The refusal now comes from the matrix, which still closes layer 0 to layer 9. Opening row 0
    // again below shows that nothing else stood in the way.
    EXPECT_FALSE(ShouldCollide(*own, movingBox));
    matrix[0] = 0xFFFFFFFFu;
    Settings()->SetLayerCollisionMatrix(matrix);
    EXPECT_TRUE(ShouldCollide(*own, movingBox));
    EXPECT_TRUE(ShouldCollide(*own, fixed));
}

TEST_F(Effector2DTest, RecordsArriveWhileDisabledAndLeaveInOrder)
{
    SurfaceEffector2D& effector = Effector<SurfaceEffector2D>(Vector3f(0, -0.5f, 0), false);
    // The floor spans x from -5 to 5 with its top at y = 0, so the three boxes centred at y = 0.5
    // just touch it.
    effector.GetGameObject().QueryComponent<BoxCollider2D>()->SetSize(Vector2f(10, 1));
    effector.SetUseFriction(false);
    effector.SetEnabled(false);
    std::vector<Rigidbody2D*> bodies;
    for (float x : {-3.0f, 0.0f, 3.0f})
        bodies.push_back(&Body(Vector3f(x, 0.5f, 0)));
    StepFor(1);
    ASSERT_EQ(effector.GetContacts().size(), 3u);
    // No begin while disabled: the contacts keep their mixed friction.
    for (const auto& record : effector.GetContacts())
        EXPECT_NEAR(record.contact->GetFriction(), 0.4f, 1e-6f);
    // Recorded, but not driven: a disabled effector gets no update.
    EXPECT_EQ(Velocity(*bodies[0]).x, 0);

    // Enabled again, the next step's update drives what touches.
    effector.SetEnabled(true);
    StepFor(1);
    EXPECT_GT(Velocity(*bodies[0]).x, 0.01f);

    // Taken by record index and not from the bodies list, because the order in which Box2D begins
    // the three contacts is not the test's concern.
    const Collider2D* first = effector.GetContacts()[0].otherCollider;
    const Collider2D* last = effector.GetContacts()[2].otherCollider;
    const Collider2D* middle = effector.GetContacts()[1].otherCollider;
    // Far from the floor the middle contact ends in the next step, and the outer two records must
    // close up without swapping.
    middle->GetGameObject().QueryComponentTransform()->SetPosition(Vector3f(50, 50, 0));
    StepFor(1);
    ASSERT_EQ(effector.GetContacts().size(), 2u);
    EXPECT_EQ(effector.GetContacts()[0].otherCollider, first);
    EXPECT_EQ(effector.GetContacts()[1].otherCollider, last);
}

TEST_F(Effector2DTest, TwoEffectorCollidersTouchingRecordEachOtherFromOppositeSides)
{
    BoxCollider2D* a = nullptr;
    BoxCollider2D* b = nullptr;
    // Two unit boxes at x = 0 and x = 1 meet at x = 0.5.
    SurfaceEffector2D& left = Effector<SurfaceEffector2D>(Vector3f(0, 0, 0), false, true, &a);
    SurfaceEffector2D& right = Effector<SurfaceEffector2D>(Vector3f(1, 0, 0), false, true, &b);
    StepFor(1);
    ASSERT_EQ(left.GetContacts().size(), 1u);
    ASSERT_EQ(right.GetContacts().size(), 1u);
    // Box2D makes one contact for the pair, so both records point to it. Which box is fixture A is
    // left to Box2D; the test only wants the two records to disagree.
    EXPECT_EQ(left.GetContacts()[0].contact, right.GetContacts()[0].contact);
    EXPECT_NE(left.GetContacts()[0].effectorIsA, right.GetContacts()[0].effectorIsA);
    EXPECT_EQ(left.GetContacts()[0].otherCollider, b);
}

TEST_F(Effector2DTest, AreaForceFollowsTheWorldOrTheEffectorsTurn)
{
    const struct
    {
        bool global;
        float turn;
        // A force angle of 90° points along +y. With a local angle the object's own turn of 90° is
        // added, giving 180°, so the 0.2 goes along -x.
        Vector2f velocity;  // after one step of 0.02 s on 1 kg
    } cases[] = {{true, 0, {0, 0.2f}}, {true, 90, {0, 0.2f}}, {false, 90, {-0.2f, 0}}};
    float x = 0;
    for (const auto& c : cases)
    {
        AreaEffector2D& effector = Effector<AreaEffector2D>(Vector3f(x, 0, 0));
        effector.GetGameObject().QueryComponentTransform()->SetRotation(ZTurn(c.turn));
        effector.SetForceAngle(90);
        effector.SetUseGlobalAngle(c.global);
        Rigidbody2D& body = Body(Vector3f(x, 0, 0));
        SettleAndStep({&body});
        EXPECT_NEAR(Velocity(body).x, c.velocity.x, 1e-5f) << c.global << " " << c.turn;
        EXPECT_NEAR(Velocity(body).y, c.velocity.y, 1e-5f) << c.global << " " << c.turn;
        x += 50;
    }
}

TEST_F(Effector2DTest, AreaVariationDrawsOnceAStepFromASeedOfZero)
{
    AreaEffector2D& effector = Effector<AreaEffector2D>(Vector3f(0, 0, 0));
    effector.GetGameObject().QueryComponent<BoxCollider2D>()->SetSize(Vector2f(10, 10));
    // Pins the generator's starting state before any step has drawn from it.
    const Rand& fresh = effector.GetRandom();
    EXPECT_EQ((std::vector<uint32_t>{fresh.x, fresh.y, fresh.z, fresh.w}),
              (std::vector<uint32_t>{0, 1, 1812433254u, 1900727103u}));
    effector.SetForceVariation(5);
    Rigidbody2D& a = Body(Vector3f(-2, 0, 0));
    Rigidbody2D& b = Body(Vector3f(2, 0, 0));
    SettleAndStep({&a, &b});
    // Takes the first value after the seed, so the settling step must not have drawn one.
    Rand expected(0);
    // A draw from 0 to 1 puts the magnitude between 10 and 15: 0.5 would give 12.5 and a speed of
    // 0.25.
    const float magnitude = 10 + 5 * expected.GetFloat();
    EXPECT_GE(magnitude, 10);
    EXPECT_LE(magnitude, 15);
    // Force angle 0: along +x.
    EXPECT_NEAR(Velocity(a).x, magnitude * 0.02f, 1e-5f);
    // A draw for each body instead of each step would give the two different speeds.
    EXPECT_EQ(Velocity(a).x, Velocity(b).x);
}

TEST_F(Effector2DTest, PointForceFallsOffFromTheGameObjectOfABodylessEffector)
{
    const struct
    {
        int mode;
        float distance;
        // Mode 0 keeps the force constant, mode 1 divides it by the distance and mode 2 by its
        // square: at distance 2 that is 0.2 / 2 = 0.1 and 0.2 / 4 = 0.05. At 0.5 mode 2 still
        // gives 0.2 and not 0.8, so distances under 1 count as 1. At distance 0 there is no
        // direction and no push.
        float speed;  // towards the source after one step, 1 kg
    } cases[] = {{0, 1, 0.2f}, {0, 3, 0.2f}, {2, 0.5f, 0.2f}, {2, 2, 0.05f}, {1, 2, 0.1f}, {0, 0, 0}};
    float x = 0;
    for (const auto& c : cases)
    {
        CircleCollider2D* circle = nullptr;
        // Placed at y = 10, and from the second case on away from x = 0 too, so a force aimed at
        // the world's origin would show up in v.x.
        PointEffector2D& effector = Effector<PointEffector2D, CircleCollider2D>(Vector3f(x, 10, 0), true, false, &circle);
        circle->SetRadius(5);
        effector.SetForceMode(c.mode);
        Rigidbody2D& body = Body(Vector3f(x, 10 + c.distance, 0), true);
        SettleAndStep({&body});
        const Vector2f v = Velocity(body);
        // At distance 0 a careless normalisation would divide by zero, and the result would be
        // NaN.
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
        EXPECT_NEAR(v.x, 0, 1e-6f) << c.mode << " " << c.distance;
        EXPECT_NEAR(v.y, -c.speed, 1e-5f) << c.mode << " " << c.distance;
        x += 50;
    }
}

TEST_F(Effector2DTest, DragSlowsDynamicAndKinematicBodies)
{
    for (bool kinematic : {false, true})
    {
        const float x = kinematic ? 50.0f : 0.0f;
        // On a body: kinematic bodies touch nothing static.
        AreaEffector2D& effector = Effector<AreaEffector2D>(Vector3f(x, 0, 0), true, true);
        effector.GetGameObject().QueryComponent<BoxCollider2D>()->SetSize(Vector2f(10, 10));
        // With no force, drag alone acts: speed 1 under drag 1 for 0.02 s becomes 1 / 1.02, about
        // 0.98.
        effector.SetForceMagnitude(0);
        effector.SetDrag(1);
        Rigidbody2D& body = Body(Vector3f(x, 0, 0));
        // Box2D ignores forces on a kinematic body, so this case passes only if drag changes the
        // velocity itself.
        body.SetIsKinematic(kinematic);
        SettleAndStep({&body}, b2Vec2(1, 0));
        EXPECT_NEAR(Velocity(body).x, 1 / 1.02f, 1e-6f) << kinematic;
    }
}

TEST_F(Effector2DTest, SurfaceDrivesAlongTheSurfaceFromEitherFixtureAndDropsNewFriction)
{
    for (bool circleSurface : {false, true})
    {
        const float x = circleSurface ? 50.0f : 0.0f;
        SurfaceEffector2D* effector = nullptr;
        if (circleSurface)
        {
            CircleCollider2D* circle = nullptr;
            effector = &Effector<SurfaceEffector2D, CircleCollider2D>(Vector3f(x, -5, 0), false, false, &circle);
            // The top of the circle is at -5 + 5 = 0, level with the top of the box surface below,
            // so the body at y = 0.5 rests on either.
            circle->SetRadius(5);
        }
        else
        {
            BoxCollider2D* box = nullptr;
            effector = &Effector<SurfaceEffector2D>(Vector3f(x, -0.5f, 0), false, false, &box);
            box->SetSize(Vector2f(10, 1));
        }
        effector->SetUseFriction(false);
        Rigidbody2D& body = Body(Vector3f(x, 0.5f, 0));
        // A mass other than 1 tells an impulse from a plain change of velocity: ignoring the mass
        // would give 0.2.
        body.SetMass(2);
        SettleAndStep({&body});
        ASSERT_EQ(effector->GetContacts().size(), 1u);
        // A box against a circle is always Box2D's fixture A.
        if (circleSurface)
        {
            EXPECT_FALSE(effector->GetContacts()[0].effectorIsA);
        }
        EXPECT_NEAR(effector->GetContacts()[0].contact->GetFriction(), 0, 1e-6f);
        // Impulse (0.2, 0) on 2 kg.
        EXPECT_NEAR(Velocity(body).x, 0.1f, 1e-4f) << circleSurface;
    }

    // Friction back on: only contacts that begin later keep theirs.
    SurfaceEffector2D& effector = Effector<SurfaceEffector2D>(Vector3f(100, -0.5f, 0), false);
    effector.SetUseFriction(false);
    Body(Vector3f(100, 0.5f, 0));
    StepFor(1);
    effector.SetUseFriction(true);
    // This floor keeps its default size, so the second body stands only 0.2 beside the first in
    // order to touch it too. The bodies overlap, which doesn't matter for the friction checks.
    Body(Vector3f(100.2f, 0.5f, 0));
    StepFor(1);
    ASSERT_EQ(effector.GetContacts().size(), 2u);
    EXPECT_NEAR(effector.GetContacts()[0].contact->GetFriction(), 0, 1e-6f);
    EXPECT_NEAR(effector.GetContacts()[1].contact->GetFriction(), 0.4f, 1e-6f);
}

TEST_F(Effector2DTest, StoredAreaValuesAreClampedAndANonFiniteOneTakesItsDefault)
{
    AreaEffector2D& area = Effector<AreaEffector2D>(Vector3f(0, 0, 0));
    area.SetForceAngle(400);
    area.SetForceMagnitude(NAN);
    area.SetDrag(-1);
    area.SetForceTarget(7);
    area.CheckConsistency();

    // The settings as they act: the area pushes along 359.9999° with magnitude 10 at the centre of mass.
    Rigidbody2D& body = Body(Vector3f(0, 0, 0));
    SettleAndStep({&body});
    EXPECT_NEAR(Velocity(body).x, 0.2f, 1e-5f);
    // The angle of 400° is clamped, not wrapped: as 40° it would give 0.2 × sin 40°, about 0.129,
    // along y.
    EXPECT_NEAR(Velocity(body).y, 0, 1e-5f);
}
}  // namespace
