/*
 * Tests wind zones through real game objects and the process-wide manager. An environment
 * registers the classes once before the tests, since producing objects depends on it. The tests
 * build zones with MakeZone, then ask the zone or the manager for wind, compare the list, or read
 * a stored zone back. As the list outlives a test, TearDown destroys the game objects made, which
 * unlists their zones and leaves the next test an empty list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Wind/WindManager.h"
#include "Runtime/Wind/WindZone.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"
#include "tools/assetwriter/AssetWriter/SerializedFileWriter.h"

namespace
{
class WindClassesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        RegisterClass_WindZone();
        RegisterClass_WindZone();  // a second module asking again is harmless
        RegisterAllClasses();
        Object::InitializeAllClasses();
        GameObject::InitializeMessageIdentifiers();
        Object::CallInitializeClass();
        GameObject::InitializeMessageHandlers();
    }
};
::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new WindClassesEnvironment);

template <class T>
T* ProduceObject()
{
    // The cast is unchecked: it holds because the object is produced from T's own class number.
    return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
}

std::vector<WindZone*> ListedZones()
{
    std::vector<WindZone*> zones;
    for (ListNode<WindZone>& node : WindManager::GetInstance().GetList())
        zones.push_back(node.GetData());
    return zones;
}

// With no time manager the time is 0, so a zone's phase comes from the
// bounds' centre alone: 0 at x = z = 0.
const float kPulseAtPhaseZero = 1.0f + 0.5f * (3.0f * 0.333f);

class WindZoneTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (GameObject* go : m_Made)
            DestroyObjectHighLevel(go);
    }
    WindZone& MakeZone(const Vector3f& position, bool active = true)
    {
        GameObject* go = ProduceObject<GameObject>();
        Transform* transform = ProduceObject<Transform>();
        GameObject::AddComponentInternal(*go, *transform);
        transform->Reset();
        transform->SetPosition(position);
        auto* zone = ProduceObject<WindZone>();
        // Added while the game object is still inactive, so Activate is what puts the zone on the
        // list; with `active` false it stays off.
        go->AddComponentInternal(zone);
        if (active)
            go->Activate();
        m_Made.push_back(go);
        return *zone;
    }
    std::vector<GameObject*> m_Made;
};

TEST_F(WindZoneTest, ADirectionalZoneBlowsAlongItsForwardAxisEverywhere)
{
    EXPECT_EQ(WindManager::GetInstance().ComputeWindForce(AABB(Vector3f::zero, Vector3f::one)), Vector4f());

    // 500 units away and still at full strength: neither the place of a directional zone nor its
    // radius counts.
    WindZone& zone = MakeZone(Vector3f(500.0f, 0.0f, 0.0f));
    // Turned a quarter about y: forward becomes +x.
    zone.QueryComponent<Transform>()->SetRotation(AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 1.5707964f));
    const AABB bounds(Vector3f(0.0f, 3.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));

    const Vector4f force = WindManager::GetInstance().ComputeWindForce(bounds);
    // Main strength 1 times the pulse, about 1.4995. The centre's y of 3 has no part in the phase,
    // which stays 0.
    EXPECT_NEAR(force.x, kPulseAtPhaseZero, 1e-5f);
    EXPECT_NEAR(force.y, 0.0f, 1e-5f);
    EXPECT_NEAR(force.z, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(force.w, kPulseAtPhaseZero);

    zone.m_WindMain = 3.0f;
    Vector4f vector;
    ASSERT_TRUE(zone.ComputeWindVector(bounds, vector));
    EXPECT_NEAR(vector.x, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(vector.w, 3.0f);  // no pulse in the vector
}

TEST_F(WindZoneTest, ASphericalZoneReachesOnlyWithinItsRadius)
{
    // The zone sits at the origin; falloff is 1 - d^2 / r^2 with d the
    // distance to the box. Flat boxes put the target point at their centre.
    struct Case
    {
        const char* name;
        int32_t mode;
        float radius;
        AABB bounds;
        bool reaches;
        float falloff;
    };
    // The first box spans z from -2 to 6, so d is 0. The third begins at 25 - 5 = 20, where 1 -
    // 400 / 400 is 0, and 0 does not reach. Radius 0 with the zone inside the box gives 0 / 0,
    // which is nan. The last box is 29 away: taken as directional, mode 7 would reach it and fail
    // the case.
    const Case cases[] = {
        {"box contains the zone", 1, 20.0f, AABB(Vector3f(0.0f, 0.0f, 2.0f), Vector3f(4.0f, 0.0f, 4.0f)), true, 1.0f},
        {"half way", 1, 20.0f, AABB(Vector3f(0.0f, 0.0f, 11.0f), Vector3f(1.0f, 0.0f, 1.0f)), true, 0.75f},
        {"nearest point exactly at the radius", 1, 20.0f,
         AABB(Vector3f(0.0f, 0.0f, 25.0f), Vector3f(5.0f, 5.0f, 5.0f)), false, 0.0f},
        {"radius 0", 1, 0.0f, AABB(Vector3f(0.0f, 0.0f, 0.5f), Vector3f(1.0f, 1.0f, 1.0f)), false, 0.0f},
        {"an unknown mode acts as spherical", 7, 20.0f, AABB(Vector3f(0.0f, 0.0f, 30.0f), Vector3f::one), false,
         0.0f},
    };
    WindZone& zone = MakeZone(Vector3f::zero);
    zone.m_WindMain = 2.0f;
    zone.m_WindTurbulence = 0.5f;
    // Makes the pulse factor exactly 1, so that the falloff alone scales the force.
    zone.m_WindPulseMagnitude = 0.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        zone.m_Mode = c.mode;
        zone.m_Radius = c.radius;
        // Marker values, to show that a refusal leaves the output as it was.
        Vector4f vector(9.0f, 9.0f, 9.0f, 9.0f);
        EXPECT_EQ(zone.ComputeWindVector(c.bounds, vector), c.reaches);
        const Vector4f force = zone.ComputeWindForce(c.bounds, 0.0f);
        if (!c.reaches)
        {
            EXPECT_EQ(vector, Vector4f(9.0f, 9.0f, 9.0f, 9.0f));
            EXPECT_EQ(force, Vector4f());
            continue;
        }
        // Outward to the target point: along +z here.
        EXPECT_NEAR(vector.z, 1.0f, 1e-6f);
        EXPECT_FLOAT_EQ(vector.w, 2.0f);
        // Half way this is 2 * 0.75 = 1.5, with 0.5 * 0.75 = 0.375 of turbulence.
        EXPECT_NEAR(force.z, 2.0f * c.falloff, 1e-5f);
        EXPECT_NEAR(force.w, 0.5f * c.falloff, 1e-6f);
    }
}

TEST_F(WindZoneTest, ASphericalZoneOnTheTargetPointKeepsOnlyItsTurbulence)
{
    // The zone is inside the box, so its falloff is 1 and the missing direction is the one thing
    // that takes the main wind away.
    WindZone& zone = MakeZone(Vector3f(0.0f, 1.0f, 0.0f));
    zone.m_Mode = WindZone::Spherical;
    zone.m_WindPulseMagnitude = 0.0f;
    zone.m_WindTurbulence = 0.25f;
    const AABB bounds(Vector3f::zero, Vector3f(2.0f, 2.0f, 2.0f));  // target point (0, 1, 0)
    Vector4f vector;
    ASSERT_TRUE(zone.ComputeWindVector(bounds, vector));
    // Here w holds the main strength, but in the force below it holds the turbulence.
    EXPECT_EQ(vector, Vector4f(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(zone.ComputeWindForce(bounds, 0.0f), Vector4f(0.0f, 0.0f, 0.0f, 0.25f));
}

TEST_F(WindZoneTest, EnabledActiveZonesAreListedInTheOrderTheyWereEnabled)
{
    WindZone& first = MakeZone(Vector3f::zero);
    WindZone& second = MakeZone(Vector3f::zero);
    WindZone& inactive = MakeZone(Vector3f::zero, false);
    EXPECT_EQ(ListedZones(), (std::vector<WindZone*>{&first, &second}));

    first.SetEnabled(false);
    EXPECT_EQ(ListedZones(), (std::vector<WindZone*>{&second}));
    first.SetEnabled(true);
    // Enabling appends, so the zone comes back at the end and not in its old place.
    EXPECT_EQ(ListedZones(), (std::vector<WindZone*>{&second, &first}));
    // The list passes through second, first, inactive before second leaves it.
    inactive.GetGameObject().Activate();
    second.GetGameObject().Deactivate(kNormalDeactivate);
    EXPECT_EQ(ListedZones(), (std::vector<WindZone*>{&first, &inactive}));

    // Two zones at phase 0 add up.
    first.m_WindPulseMagnitude = inactive.m_WindPulseMagnitude = 0.0f;
    EXPECT_NEAR(WindManager::GetInstance().ComputeWindForce(AABB(Vector3f::zero, Vector3f::one)).z, 2.0f, 1e-6f);

    DestroyObjectHighLevel(&first.GetGameObject());
    // The zone destroyed here was made first, so its game object is the front entry; left in,
    // TearDown would destroy it a second time.
    m_Made.erase(m_Made.begin());
    EXPECT_EQ(ListedZones(), (std::vector<WindZone*>{&inactive}));
}

TEST_F(WindZoneTest, TheStoredFormReadsInBothByteOrders)
{
    WindZone& source = MakeZone(Vector3f::zero);
    // Each field gets a different value, so that two fields read in the wrong order show up.
    source.m_Mode = WindZone::Spherical;
    source.m_Radius = 7.0f;
    source.m_WindMain = 2.0f;
    source.m_WindTurbulence = 3.0f;
    source.m_WindPulseMagnitude = 4.0f;
    source.m_WindPulseFrequency = 5.0f;
    const std::vector<uint8_t> bytes = transfertest::WriteVirtual(source);
    TypeTree tree(kMemTypeTree);
    // The tree describes the layout of the fields, which the swap needs to reverse the bytes field
    // by field.
    GenerateTypeTree(source, tree, 0);
    std::vector<uint8_t> swapped = bytes;
    ASSERT_TRUE(SwapObjectBytesByTypeTree(tree, swapped.data(), swapped.size()));
    for (bool big : {false, true})
    {
        // Made inactive, so the zones read into do not join the list.
        WindZone& read = MakeZone(Vector3f::zero, false);
        if (big)
            ReadStreamedFromMemory<true>(swapped.data(), swapped.size(),
                                         [&](auto& r) { read.VirtualRedirectTransfer(r); });
        else
            transfertest::ReadVirtual(read, bytes);
        EXPECT_EQ(read.m_Mode, 1);
        EXPECT_EQ(read.m_Radius, 7.0f);
        EXPECT_EQ(read.m_WindMain, 2.0f);
        EXPECT_EQ(read.m_WindTurbulence, 3.0f);
        EXPECT_EQ(read.m_WindPulseMagnitude, 4.0f);
        EXPECT_EQ(read.m_WindPulseFrequency, 5.0f);
    }
}
}  // namespace
