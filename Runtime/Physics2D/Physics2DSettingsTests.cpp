/*
 * Tests the way 2D physics settings get from stored bytes to the running simulation. The first
 * test writes a stand-alone struct with its own type tree, reads it into the live settings, then
 * clamps and pushes the values, checking both the settings and the adapter's tuning. The others
 * set the live settings directly or build bodies and colliders to see the effect on layer lookups,
 * new fixtures and sleeping bodies. The fixture supplies the settings object through Settings().
 */
#include "Runtime/Physics2D/Physics2DSettings.h"

#include <box2d/box2d.h>

#include <limits>

#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Tests/Runtime/Physics2D/Physics2DTestSupport.h"

using namespace physics2dtest;

namespace
{
using Physics2DSettingsTest = Physics2DTest;

// Settings as an older file stored them: out-of-range values, a nan gravity
// and the callback switch under its old name.
struct StoredSettings
{
    Vector2f gravity = Vector2f(0, std::numeric_limits<float>::quiet_NaN());
    int32_t velocityIterations = 0;
    int32_t positionIterations = 2000000000;
    // Stored in degrees, while the adapter holds radians: 8 * 0.017453292 gives the 0.13962634
    // expected below.
    float maxAngularCorrection = 8.0f;
    float minPenetration = 5.0f;
    float timeToSleep = -3.0f;
    bool deleteStopsCallbacks = true;
    // Only entries 0 and 1 exist. Entry 1 has bit 0 clear, so layer 1 ignores layer 0.
    std::vector<uint32_t> matrix = {0xFFFFFFFFu, 0xFFFFFFFEu};
    static const char* GetTypeString() { return "Physics2DSettings"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(gravity, "m_Gravity");
        transfer.Transfer(velocityIterations, "m_VelocityIterations");
        transfer.Transfer(positionIterations, "m_PositionIterations");
        transfer.Transfer(maxAngularCorrection, "m_MaxAngularCorrection");
        transfer.Transfer(minPenetration, "m_MinPenetrationForPenalty");
        transfer.Transfer(timeToSleep, "m_TimeToSleep");
        transfer.Transfer(deleteStopsCallbacks, "m_DeleteStopsCallbacks");
        // Pads after the one-byte flag so that the matrix starts on an aligned offset.
        transfer.Align();
        transfer.Transfer(matrix, "m_LayerCollisionMatrix");
    }
};

TEST_F(Physics2DSettingsTest, StoredValuesAreClampedAndReachTheAdapter)
{
    Physics2DSettings& settings = *Settings();
    StoredSettings stored;
    TypeTree tree;
    dynamic_array<uint8_t> bytes;
    GenerateTypeTree(stored, tree, 0);
    WriteObjectToVector(stored, bytes);
    SafeReadObjectFromVector(settings, tree, bytes);
    // Clamping comes before the awake call, which pushes the values on; the adapter checks below
    // expect the clamped numbers.
    settings.CheckConsistency();
    settings.AwakeFromLoad(kDidLoadFromDisk);

    EXPECT_EQ(settings.GetVelocityIterations(), 1);
    EXPECT_EQ(settings.GetPositionIterations(), 100);  // each step stays short
    EXPECT_EQ(testlog::Count("Physics2DSettings has iteration counts above 100; they are limited to 100."), 1);
    EXPECT_EQ(settings.GetMinPenetrationForPenalty(), 1.0f);
    EXPECT_EQ(settings.GetTimeToSleep(), 0.0001f);
    EXPECT_EQ(settings.GetGravity().y, -9.81f);  // nan takes the default
    EXPECT_TRUE(settings.GetChangeStopsCallbacks());
    EXPECT_FLOAT_EQ(GetBox2DTuning().maxAngularCorrection, 0.13962634f);
    // The polygon radius follows the minimum penetration, so the stored 5 arrives as the clamped
    // 1.
    EXPECT_EQ(GetBox2DTuning().polygonRadius, 1.0f);
    // A short matrix: missing entries collide with everything, and nothing past it is read.
    EXPECT_TRUE(settings.GetIgnoreLayerCollision(1, 0));
    EXPECT_FALSE(settings.GetIgnoreLayerCollision(20, 5));
}

TEST_F(Physics2DSettingsTest, LayerLookupsReadOnlyTheFirstLayersEntryAndCheckTheRange)
{
    Physics2DSettings& settings = *Settings();
    std::vector<uint32_t> matrix(32, 0xFFFFFFFFu);
    // Clears bit 9 in entry 8 only. Entry 9 keeps bit 8 set, so (8, 9) is ignored while (9, 8)
    // still collides: a lookup never consults the mirrored bit.
    matrix[8] &= ~(1u << 9);
    settings.SetLayerCollisionMatrix(matrix);
    EXPECT_TRUE(settings.GetIgnoreLayerCollision(8, 9));
    EXPECT_FALSE(settings.GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(settings.GetIgnoreLayerCollision(3, 40));
    EXPECT_TRUE(testlog::Contains("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and 31"));
}

TEST_F(Physics2DSettingsTest, ANewBoxTakesTheSkinAsRadius)
{
    Rigidbody2D& body = Add<Rigidbody2D>(Object());
    BoxCollider2D& box = Add<BoxCollider2D>(body.GetGameObject());
    ASSERT_EQ(box.GetFixtures().size(), 1u);
    EXPECT_FLOAT_EQ(box.GetFixtures()[0]->GetShape()->m_radius, 0.01f);
    EXPECT_FLOAT_EQ(box.GetFixtures()[0]->GetRestitutionThreshold(), 1.0f);
}

// Both bodies are put to sleep before each case, and the world is not stepped, so only the gravity
// push can wake them.
TEST_F(Physics2DSettingsTest, LoadedGravityWakesSleepingBodiesItPulls)
{
    Rigidbody2D& pulled = Add<Rigidbody2D>(Object());
    Rigidbody2D& floating = Add<Rigidbody2D>(Object(Vector3f(5, 0, 0)));
    // With a gravity scale of 0 no gravity pulls this body, so it must sleep through both cases.
    floating.SetGravityScale(0);
    struct
    {
        Vector2f gravity;
        bool pulledWakes;
    } cases[] = {{Vector2f(0, -20), true}, {Vector2f(0, 0), false}};
    for (const auto& c : cases)
    {
        pulled.GetBody()->SetAwake(false);
        floating.GetBody()->SetAwake(false);
        // The setter only stores the vector; the awake call on the next line carries it into the
        // world.
        Settings()->SetGravity(c.gravity);
        Settings()->AwakeFromLoad(kDidLoadFromDisk);
        EXPECT_EQ(!pulled.IsSleeping(), c.pulledWakes) << c.gravity.y;
        EXPECT_TRUE(floating.IsSleeping()) << c.gravity.y;
    }
}
}  // namespace
