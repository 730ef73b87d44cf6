/*
 * Runs platforms and moving bodies in a real 2D world and checks the contacts the effector leaves
 * behind. Platform and Mover build the two sides, StepFor advances the world, and the results are
 * read from body positions or from the body's first Box2D contact. Cases that share one world are
 * placed 50 units apart along x so they cannot touch each other. The last test loads the flags
 * from data stored under older names instead of using setters.
 */
#include "Runtime/Physics2D/PlatformEffector2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Tests/Runtime/Physics2D/Physics2DTestSupport.h"

using namespace physics2dtest;

namespace
{
class PlatformEffector2DTest : public Physics2DTest
{
protected:
    // A static platform without a rigid body, 4 wide and 0.2 high unless sized.
    PlatformEffector2D& Platform(float x, float turn = 0, const Vector2f& size = Vector2f(4, 0.2f))
    {
        GameObject& go = Object(Vector3f(x, 0, 0));
        go.QueryComponentTransform()->SetRotation(ZTurn(turn));
        PlatformEffector2D& effector = Add<PlatformEffector2D>(go);
        BoxCollider2D& box = Add<BoxCollider2D>(go);
        box.SetSize(size);
        box.SetUsedByEffector(true);
        return effector;
    }
    // Builds a dynamic body with a 0.5 square box, or a circle when the radius is above 0. The
    // default platform's top is at 0.1 and the box reaches 0.25 down, so a resting box has its
    // centre at 0.35.
    Rigidbody2D& Mover(float x, float y, float gravityScale, float vy = 0, float circleRadius = 0)
    {
        GameObject& go = Object(Vector3f(x, y, 0));
        Rigidbody2D& body = Add<Rigidbody2D>(go);
        body.SetGravityScale(gravityScale);
        if (circleRadius > 0)
            Add<CircleCollider2D>(go).SetRadius(circleRadius);
        else
            Add<BoxCollider2D>(go).SetSize(Vector2f(0.5f, 0.5f));
        body.GetBody()->SetLinearVelocity(b2Vec2(0, vy));
        return body;
    }
    static float Y(const Rigidbody2D& body) { return body.GetBody()->GetPosition().y; }
    // Gives the first contact in the body's list, or null if there is none. Box2D also lists pairs
    // whose bounds merely overlap, so a contact found here need not be touching.
    static b2Contact* ContactOf(const Rigidbody2D& body)
    {
        const b2ContactEdge* edge = const_cast<b2Body*>(body.GetBody())->GetContactList();
        return edge != nullptr ? edge->contact : nullptr;
    }
};

TEST_F(PlatformEffector2DTest, OneWayPlatformsLetBodiesUpThroughAndCarryThemOnTop)
{
    const struct
    {
        float turn;
        float startY;
        float gravityScale;
        // In the second case a speed of 7 from -0.6 under normal gravity peaks near 1.9, as 49 /
        // 19.62 is about 2.5. That clears the height of 1 checked below.
        float vy;
        float restY;  // where the body ends up, resting or fallen through
        bool passes;
    } cases[] = {
        {0, 1, 1, 0, 0.35f, false},       // falls onto the top
        {0, -0.6f, 1, 7, 0.35f, true},    // rises through, falls back onto the top
        {180, 1, 1, 0, -3, true},         // turned round: the top lets it through
        {180, -1, -1, 0, -0.35f, false},  // and carries from below
    };
    float x = 0;
    for (const auto& c : cases)
    {
        Platform(x, c.turn);
        Rigidbody2D& body = Mover(x, c.startY, c.gravityScale, c.vy);
        float highest = Y(body);
        float lowest = Y(body);
        for (int i = 0; i < 100; ++i)
        {
            StepFor(1);
            highest = std::max(highest, Y(body));
            lowest = std::min(lowest, Y(body));
        }
        // A restY of -3 is a bound and not a resting place: the body must have fallen below it.
        if (c.restY < -2)
        {
            EXPECT_LT(Y(body), c.restY) << c.turn << " " << c.startY;
        }
        else
        {
            EXPECT_NEAR(Y(body), c.restY, 0.03f) << c.turn << " " << c.startY;
        }
        // Rising through: the body went well above the platform before landing.
        if (c.passes && c.restY > 0)
        {
            EXPECT_GT(highest, 1.0f);
        }
        if (!c.passes)
        {
            // A body that is carried must stay on its own side throughout, not just at the end.
            // The lowest point is checked when it falls down, the highest when negative gravity
            // pulls it up.
            EXPECT_GT(c.gravityScale > 0 ? lowest : -highest, 0.3f) << c.turn;
        }
        x += 50;
    }
}

// The box starts exactly on the platform's top with no gravity or speed. Its upward speed is 0,
// which does not count as rising, so the contact must stay enabled.
TEST_F(PlatformEffector2DTest, AContactBegunAtRestCollides)
{
    Platform(0);
    Rigidbody2D& body = Mover(0, 0.35f, 0);
    StepFor(2);
    ASSERT_NE(ContactOf(body), nullptr);
    EXPECT_TRUE(ContactOf(body)->IsEnabled());
    EXPECT_TRUE(ContactOf(body)->IsTouching());
}

TEST_F(PlatformEffector2DTest, SideContactsLoseFrictionWithinTheVarianceBand)
{
    const struct
    {
        bool oneWay;
        bool sideFriction;
        bool sideBounce;
        float variance;
        bool circleAtFiveDegrees;  // else a box on the side and one on top
        // The friction expected on the side contact, as opposed to the flag sideFriction above.
        // The 0.4 is the usual mix of two 0.4 frictions.
        float sideFriction_;
    } cases[] = {
        {true, false, false, 0, false, 0},
        {false, false, false, 10, true, 0},
        {false, false, false, 0, true, 0.4f},
        {false, true, true, 0, false, 0.4f},  // nothing to do: the effector leaves contacts alone
    };
    float x = 0;
    for (const auto& c : cases)
    {
        PlatformEffector2D& platform = Platform(x, 0, Vector2f(4, 2));
        platform.SetUseOneWay(c.oneWay);
        platform.SetUseSideFriction(c.sideFriction);
        platform.SetUseSideBounce(c.sideBounce);
        platform.SetSideAngleVariance(c.variance);
        Rigidbody2D* side = nullptr;
        Rigidbody2D* top = nullptr;
        if (c.circleAtFiveDegrees)
        {
            // At the top right corner, its normal 5° above the horizontal.
            const float r = 0.3f;
            const float a = 5 * 0.017453292f;
            // The platform's corner is at (x + 2, 1). Placing the centre one radius away along the
            // 5° direction makes the circle touch that corner with its normal along the same line.
            side = &Mover(x + 2 + r * std::cos(a), 1 + r * std::sin(a), 0, 0, r);
        }
        else
        {
            // The platform reaches 2 out and 1 up, and the box adds 0.25, so each box just touches
            // its face.
            side = &Mover(x + 2.25f, 0, 0);
            top = &Mover(x, 1.25f, 0);
        }
        StepFor(1);
        ASSERT_NE(ContactOf(*side), nullptr);
        EXPECT_NEAR(ContactOf(*side)->GetFriction(), c.sideFriction_, 1e-6f) << x;
        EXPECT_TRUE(ContactOf(*side)->IsEnabled());
        // The circle cases have no top body. Where there is one, it must keep full friction while
        // the side loses it.
        if (top != nullptr)
        {
            ASSERT_NE(ContactOf(*top), nullptr);
            EXPECT_NEAR(ContactOf(*top)->GetFriction(), 0.4f, 1e-6f);
        }
        x += 50;
    }
}

// The platform's flags under their older names.
struct StoredPlatform
{
    // Each flag is the opposite of the class default, so a name that failed to load would leave
    // its default in place.
    bool oneWay = false;
    bool sideFriction = true;
    bool sideBounce = true;
    // Matches the type name used when the name conversions were registered.
    static const char* GetTypeString() { return "PlatformEffector2D"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(oneWay, "m_OneWay");
        transfer.Transfer(sideFriction, "m_SideFriction");
        transfer.Transfer(sideBounce, "m_SideBounce");
        transfer.Align();
    }
};

TEST_F(PlatformEffector2DTest, TheOlderFlagNamesLoadIntoTheFlags)
{
    PlatformEffector2D& platform = Platform(0);
    StoredPlatform stored;
    TypeTree tree;
    dynamic_array<uint8_t> bytes;
    GenerateTypeTree(stored, tree, 0);
    WriteObjectToVector(stored, bytes);
    SafeReadObjectFromVector(platform, tree, bytes);
    // Reading m_OneWay into m_UseOneWay replaces the default of true.
    EXPECT_FALSE(platform.GetUseOneWay());
    // Both side flags on and one-way off: a rising body is left alone and collides.
    Rigidbody2D& body = Mover(0, -0.4f, 0, 3);
    StepFor(2);
    // The underside is at -0.1, so a blocked box stays near -0.35, while one let through at speed
    // 3 would climb past this bound.
    EXPECT_LT(Y(body), -0.3f);
}
}  // namespace
