#include "Runtime/Terrain/SpeedTreeWindManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Tests/Runtime/Terrain/TerrainTestSupport.h"

namespace
{
template <class T>
T* ProduceObject()
{
    return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
}

// A fresh manager, a wind asset whose clocks all run, and wind zones on
// game objects of their own; all gone after the test.
class SpeedTreeWindManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SpeedTreeWindManager::StaticDestroy();
        m_Asset = ProduceObject<SpeedTreeWindAsset>();
        for (auto& curve : m_Asset->m_Wind.m_sParams.m_afOscillation)
            for (int i = 0; i < SpeedTreeWind::kCurvePoints; ++i)
                curve[i] = float(i + 1);
        m_Asset->SetHashesOutOfDate();
    }
    void TearDown() override
    {
        RemoveZonesAndWinds();
        DestroySingleObject(m_Asset);
    }
    void RemoveZonesAndWinds()
    {
        SpeedTreeWindManager::StaticDestroy();
        for (GameObject* go : m_Made)
            DestroyObjectHighLevel(go);
        m_Made.clear();
    }
    WindZone& Zone(int32_t mode, float main, const Vector3f& position = Vector3f::zero)
    {
        GameObject* go = ProduceObject<GameObject>();
        Transform* transform = ProduceObject<Transform>();
        GameObject::AddComponentInternal(*go, *transform);
        transform->Reset();
        transform->SetPosition(position);
        auto* zone = ProduceObject<WindZone>();
        go->AddComponentInternal(zone);
        zone->m_Mode = mode;
        zone->m_WindMain = main;
        zone->m_Radius = 10.0f;
        go->Activate();
        m_Made.push_back(go);
        return *zone;
    }
    SpeedTreeWindManager& Manager() { return SpeedTreeWindManager::GetInstance(); }
    SpeedTreeWindManager::WindData* Tick(LightweightSTWindInstance& instance, const AABB& bounds)
    {
        return Manager().TickWind(instance, bounds, *m_Asset);
    }

    SpeedTreeWindAsset* m_Asset = nullptr;
    std::vector<GameObject*> m_Made;
};

// Flat bounds five units along +z: a spherical zone at the origin blows on them along +z.
const AABB kInSphere(Vector3f(0.0f, 0.0f, 5.0f), Vector3f(1.0f, 0.0f, 1.0f));
const AABB kElsewhere(Vector3f(100.0f, 0.0f, 100.0f), Vector3f(1.0f, 0.0f, 1.0f));

TEST_F(SpeedTreeWindManagerTest, WithoutZonesNoWindIsHandedOutAndEveryValueIsZero)
{
    Manager().Update(1.0f);
    LightweightSTWindInstance instance;
    instance.stamp = 3.0f;
    instance.clocks[4] = 2.0f;
    EXPECT_EQ(Tick(instance, kElsewhere), nullptr);
    EXPECT_EQ(instance.stamp, 0.0f);
    EXPECT_EQ(instance.clocks[4], 0.0f);
    EXPECT_EQ(Manager().GetGlobalWindCount(), 0u);

    const Vendra::FastPropertyName enabled("_WindEnabled");
    for (bool globalOnly : {false, true})
    {
        MaterialPropertyBlock block;
        block.AddPropertyFloat(enabled, 7.0f);  // an unprepared block is prepared first
        SpeedTreeWindManager::FillWindProperties(block, false, globalOnly, nullptr, instance);
        ASSERT_EQ(block.GetBufferSize(), globalOnly ? 13u : 61u);
        EXPECT_EQ(block.GetPropertyCount(), globalOnly ? 4u : 16u);
        EXPECT_EQ(std::vector<float>(block.GetBuffer(), block.GetBuffer() + block.GetBufferSize()),
                  std::vector<float>(block.GetBufferSize(), 0.0f));
    }
}

TEST_F(SpeedTreeWindManagerTest, ADirectionalZoneGivesOneGlobalWindThatComesAndGoes)
{
    WindZone& zone = Zone(WindZone::Directional, 1.0f);
    Manager().Update(0.0f);
    LightweightSTWindInstance a, b;
    SpeedTreeWindManager::WindData* wind = Tick(a, kInSphere);
    ASSERT_NE(wind, nullptr);
    EXPECT_EQ(Tick(b, kElsewhere), wind);  // every tree of the asset
    EXPECT_EQ(Manager().GetGlobalWindCount(), 1u);
    EXPECT_EQ(Manager().GetLocalWindCount(), 0u);

    // Strength 0 -> 1 takes the default 5 s.
    for (float t = 1.0f; t <= 5.0f; t += 1.0f)
    {
        Manager().Update(t);
        ASSERT_EQ(Tick(a, kInSphere), wind);
        EXPECT_EQ(wind->wind.GetCurrentStrength() == 1.0f, t == 5.0f) << t;
    }
    EXPECT_NEAR(wind->wind.GetCurrentDirection().z, 1.0f, 1e-6f);

    // Without the zone it eases back to 0 in its last direction, is then no
    // longer handed out, and goes at the next update.
    zone.SetEnabled(false);
    float t = 6.0f;
    for (; t < 30.0f; t += 1.0f)
    {
        Manager().Update(t);
        if (Tick(a, kInSphere) == nullptr)
            break;
    }
    // The sum is cached an update long; the easing starts from the wind's
    // last step (6) and takes 5 s.
    EXPECT_EQ(t, 11.0f);
    EXPECT_EQ(wind->wind.GetCurrentStrength(), 0.0f);
    EXPECT_NEAR(wind->wind.GetCurrentDirection().z, 1.0f, 1e-6f);
    EXPECT_EQ(Manager().GetGlobalWindCount(), 1u);
    Manager().Update(t + 1.0f);
    EXPECT_EQ(Manager().GetGlobalWindCount(), 0u);
}

// Trees after the first of an asset share its answer within an update: an
// edited asset (a new settings hash) and a wind an update freed are looked up
// again.
TEST_F(SpeedTreeWindManagerTest, AnEditedAssetOrAFreedWindIsLookedUpAgain)
{
    Zone(WindZone::Directional, 1.0f);
    Manager().Update(0.0f);
    LightweightSTWindInstance a;
    SpeedTreeWindManager::WindData* first = Tick(a, kElsewhere);
    ASSERT_NE(first, nullptr);
    m_Asset->m_Wind.m_abOptions[0] = !m_Asset->m_Wind.m_abOptions[0];
    m_Asset->SetHashesOutOfDate();
    SpeedTreeWindManager::WindData* edited = Tick(a, kElsewhere);
    ASSERT_NE(edited, nullptr);
    EXPECT_NE(edited, first);
    EXPECT_EQ(Manager().GetGlobalWindCount(), 2u);

    // Two updates at one time with no tick between free both winds.
    Manager().Update(1.0f);
    Manager().Update(1.0f);
    EXPECT_EQ(Manager().GetGlobalWindCount(), 0u);
    ASSERT_NE(Tick(a, kElsewhere), nullptr);
    EXPECT_EQ(Manager().GetGlobalWindCount(), 1u);
}

TEST_F(SpeedTreeWindManagerTest, ASphericalZoneGivesALocalWindThatGivesWayToTheGlobalOne)
{
    for (float main : {1.0f, 2.0f})
    {
        SCOPED_TRACE(main);
        Zone(WindZone::Directional, main);
        WindZone& sphere = Zone(WindZone::Spherical, 1.0f);
        Manager().Update(0.0f);
        Manager().Update(0.5f);
        LightweightSTWindInstance a, b, c;
        ASSERT_NE(Tick(c, kElsewhere), nullptr);
        SpeedTreeWindManager::WindData* global = Tick(c, kElsewhere);

        // The local wind starts as a copy of the global one.
        SpeedTreeWindManager::WindData* local = Tick(a, kInSphere);
        ASSERT_NE(local, nullptr);
        ASSERT_NE(local, global);
        EXPECT_EQ(local->wind.GetCurrentStrength(), global->wind.GetCurrentStrength());
        EXPECT_EQ(local->wind.GetCurrentDirection(), global->wind.GetCurrentDirection());
        EXPECT_EQ(std::vector<float>(local->wind.GetShaderTable(), local->wind.GetShaderTable() + 60),
                  std::vector<float>(global->wind.GetShaderTable(), global->wind.GetShaderTable() + 60));
        EXPECT_EQ(local->wind.GetTargetStrength(), main + 1.0f);
        EXPECT_EQ(Tick(b, kInSphere), local);  // equal bounds share it
        EXPECT_EQ(Manager().GetLocalWindCount(), 1u);

        float t = 1.0f;
        for (; t < 10.0f; t += 1.0f)
        {
            Manager().Update(t);
            ASSERT_EQ(Tick(a, kInSphere), local);
            ASSERT_EQ(Tick(c, kElsewhere), global);
        }
        sphere.SetEnabled(false);
        for (; t < 60.0f; t += 1.0f)
        {
            Manager().Update(t);
            Tick(c, kElsewhere);
            if (Tick(a, kInSphere) == global)
                break;
        }
        EXPECT_LT(t, 60.0f);
        EXPECT_EQ(local->wind.GetCurrentStrength(), main);
        EXPECT_EQ(Manager().GetLocalWindCount(), 1u);
        Manager().Update(t + 1.0f);
        EXPECT_EQ(Manager().GetLocalWindCount(), 0u);
        RemoveZonesAndWinds();
    }
}

// The zones a tree's spherical sum walks follow the list between updates:
// one enabled after the update blows on the next tree, and one destroyed
// after it is not read again.
TEST_F(SpeedTreeWindManagerTest, ZonesListedOrDestroyedAfterAnUpdateCountAtTheNextTree)
{
    Zone(WindZone::Directional, 1.0f);
    Zone(WindZone::Spherical, 1.0f);
    Manager().Update(0.0f);
    Manager().Update(0.5f);
    LightweightSTWindInstance a, b, c;
    SpeedTreeWindManager::WindData* global = Tick(c, kElsewhere);
    ASSERT_NE(global, nullptr);
    ASSERT_NE(Tick(a, kInSphere), global);

    Zone(WindZone::Spherical, 2.0f, Vector3f(100.0f, 0.0f, 95.0f));
    SpeedTreeWindManager::WindData* local = Tick(b, kElsewhere);
    ASSERT_NE(local, global);
    EXPECT_EQ(local->wind.GetTargetStrength(), 3.0f);

    GameObject* go = m_Made.back();
    m_Made.pop_back();
    DestroyObjectHighLevel(go);
    const AABB nearby(Vector3f(100.0f, 0.0f, 98.0f), Vector3f(1.0f, 0.0f, 1.0f));
    LightweightSTWindInstance d;
    EXPECT_EQ(Tick(d, nearby), global);
}

// Trees far from every local wind skip its lookup; one whose zone went away
// must still find its easing local wind, also after another was freed.
TEST_F(SpeedTreeWindManagerTest, AnEasingLocalWindIsFoundAfterAnotherIsFreed)
{
    const AABB inSecond(Vector3f(200.0f, 0.0f, 205.0f), Vector3f(1.0f, 0.0f, 1.0f));
    Zone(WindZone::Directional, 1.0f);
    WindZone& first = Zone(WindZone::Spherical, 1.0f);
    WindZone& second = Zone(WindZone::Spherical, 1.0f, Vector3f(200.0f, 0.0f, 200.0f));
    Manager().Update(0.0f);
    Manager().Update(0.5f);
    LightweightSTWindInstance a, b, c;
    SpeedTreeWindManager::WindData* global = Tick(c, kElsewhere);
    SpeedTreeWindManager::WindData* localA = Tick(a, kInSphere);
    SpeedTreeWindManager::WindData* localB = Tick(b, inSecond);
    ASSERT_NE(global, nullptr);
    ASSERT_EQ(Manager().GetLocalWindCount(), 2u);
    ASSERT_NE(localA, global);
    ASSERT_NE(localB, global);

    first.SetEnabled(false);
    float t = 1.0f;
    for (; t < 60.0f && Tick(a, kInSphere) != global; t += 1.0f)
    {
        ASSERT_EQ(Tick(b, inSecond), localB);
        ASSERT_EQ(Tick(c, kElsewhere), global);
        Manager().Update(t);
    }
    ASSERT_LT(t, 60.0f);
    Tick(b, inSecond);
    Manager().Update(t);
    ASSERT_EQ(Manager().GetLocalWindCount(), 1u);

    // Its zone gone, the second tree's wind is in transition: still its own.
    second.SetEnabled(false);
    EXPECT_EQ(Tick(b, inSecond), localB);
    Tick(c, kElsewhere);
    Manager().Update(t + 1.0f);
    EXPECT_EQ(Tick(b, inSecond), localB);
    EXPECT_EQ(Tick(c, kElsewhere), global);
}

TEST_F(SpeedTreeWindManagerTest, ClocksAdvanceOnceAnUpdateAndFillTheirComponents)
{
    Zone(WindZone::Directional, 1.0f);
    Manager().Update(0.0f);
    LightweightSTWindInstance instance;
    Tick(instance, kElsewhere);
    Manager().Update(1.0f);
    SpeedTreeWindManager::WindData* wind = Tick(instance, kElsewhere);
    ASSERT_NE(wind, nullptr);
    const std::vector<float> once(instance.clocks, instance.clocks + SpeedTreeWind::kOscillationComponents);
    EXPECT_GT(once[9], 0.0f);
    Tick(instance, kElsewhere);
    EXPECT_EQ(std::vector<float>(instance.clocks, instance.clocks + SpeedTreeWind::kOscillationComponents), once);
    EXPECT_EQ(instance.stamp, 1.0f);

    instance.clocks[0] = 11.0f;
    instance.clocks[9] = 19.0f;
    const float* table = wind->wind.GetShaderTable();
    MaterialPropertyBlock full, globalOnly, fromFull;
    SpeedTreeWindManager::FillWindProperties(full, false, false, wind, instance);
    SpeedTreeWindManager::FillWindProperties(globalOnly, false, true, wind, instance);
    SpeedTreeWindManager::FillWindProperties(globalOnly, true, true, wind, instance);  // kept between frames
    SpeedTreeWindManager::FillGlobalWindOnlyPropertiesFrom(fromFull, full);
    const Vendra::FastPropertyName enabled("_WindEnabled"), vector("_ST_WindVector"), global("_ST_WindGlobal"),
        frond("_ST_WindFrondRipple"), adherences("_ST_WindBranchAdherences");
    EXPECT_EQ(*full.FindFloat(enabled), 1.0f);
    EXPECT_EQ(full.FindVector(global)[0], 11.0f);
    EXPECT_EQ(full.FindVector(global)[1], table[5]);
    EXPECT_EQ(full.FindVector(frond)[0], 19.0f);
    EXPECT_EQ(full.FindVector(frond)[2], table[58]);
    for (const MaterialPropertyBlock* block : {&globalOnly, &fromFull})
    {
        ASSERT_EQ(block->GetBufferSize(), 13u);
        EXPECT_EQ(*block->FindFloat(enabled), 1.0f);
        EXPECT_EQ(block->FindVector(vector)[2], table[2]);
        EXPECT_EQ(block->FindVector(global)[0], 0.0f);
        EXPECT_EQ(block->FindVector(global)[3], table[7]);
        EXPECT_EQ(block->FindVector(adherences)[1], table[25]);
    }
}
}  // namespace
