// Running SpeedTree wind: one simulation per wind asset for the wind that
// blows everywhere (the directional zones), and one per asset and tree
// bounds only where spherical zones add wind of their own. Once a frame
// every simulation asked for since the last frame is steered and advanced;
// the others are freed. Renderers keep their own clocks and copy the shader
// table into their property blocks. Main thread only.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Terrain/SpeedTreeWind.h"

class MaterialPropertyBlock;
class MemoryPool;
class WindZone;

// A renderer's clocks: the update stamp they were last advanced at, then
// the ten oscillation clocks.
struct LightweightSTWindInstance
{
    float stamp = 0.0f;
    float clocks[SpeedTreeWind::kOscillationComponents] = {};
    void Reset() { *this = LightweightSTWindInstance(); }
};

class SpeedTreeWindManager
{
public:
    struct WindData
    {
        static constexpr int s_PoolSize = 20;
        AABB bounds;
        SpeedTreeWind wind;
        bool inUse;
    };

    // Made at the terrain module's initialisation, or on first use in a
    // program without it (a tool, a test).
    static SpeedTreeWindManager& GetInstance();
    static void StaticInitialize();
    // Frees every simulation, then the manager and its pool.
    static void StaticDestroy();

    SpeedTreeWindManager();
    ~SpeedTreeWindManager();
    SpeedTreeWindManager(const SpeedTreeWindManager&) = delete;
    SpeedTreeWindManager& operator=(const SpeedTreeWindManager&) = delete;

    // The per-frame step, at the time manager's current time.
    void Update(float time);
    // The wind for one tree, or null when none applies (the instance is
    // then reset); the instance's clocks advance at most once an update.
    WindData* TickWind(LightweightSTWindInstance& instance, const AABB& bounds, SpeedTreeWindAsset& asset)
    {
        WindData* data = GetWindData(bounds, asset);
        if (data == nullptr)
        {
            instance.Reset();
            return nullptr;
        }
        if (instance.stamp != m_LastUpdateTime)
        {
            instance.stamp = m_LastUpdateTime;
            data->wind.ComputeOscillationTimes(instance.clocks);
        }
        return data;
    }
    WindData* GetWindData(const AABB& bounds, SpeedTreeWindAsset& asset)
    {
        const Vector3f global = GetCachedGlobalWindVector();
        const uint32_t key = asset.ComputeHash();
        // The global half of the answer depends on the asset alone; the
        // simulation it names is already marked in use by the call that
        // found it this update.
        WindData* const result = m_SharedGlobal.valid && m_SharedGlobal.key == key
                                     ? m_SharedGlobal.data
                                     : LookUpGlobalWind(asset.m_Wind, global, key);
        if (!m_CachedAnySpherical && m_LocalWinds.empty())
            return result;
        return LookUpLocalWind(bounds, asset.m_Wind, key, result);
    }
    WindData* CreateWindData(const AABB& bounds, const WindData* base, const SpeedTreeWind& settings,
                             const Vector3f& wind);
    // The directional zones' sum, computed at most once per update stamp.
    Vector3f GetCachedGlobalWindVector()
    {
        if (m_CacheStamp != m_LastUpdateTime)
            RecomputeCachedWind();
        return m_CachedGlobalWind;
    }

    // Clears the block and adds the layout's properties with placeholders.
    static void PrepareWindProperties(MaterialPropertyBlock& block, bool globalOnly);
    // With `prepared` the block must already hold the layout of the same
    // `globalOnly`; without data every value is 0.
    static void FillWindProperties(MaterialPropertyBlock& block, bool prepared, bool globalOnly, const WindData* data,
                                   const LightweightSTWindInstance& instance);
    static void FillGlobalWindOnlyPropertiesFrom(MaterialPropertyBlock& block, const MaterialPropertyBlock& source);

    size_t GetGlobalWindCount() const { return m_GlobalWinds.size(); }
    size_t GetLocalWindCount() const { return m_LocalWinds.size(); }
    float GetLastUpdateTime() const { return m_LastUpdateTime; }

private:
    // Sorted by key, looked up by binary search.
    using WindMap = std::vector<std::pair<uint32_t, WindData*>>;
    static WindData* Find(const WindMap& map, uint32_t key);
    // Step 2 of a tree's lookup, at the update's global wind: the
    // provisional result.
    WindData* LookUpGlobalWind(const SpeedTreeWind& settings, const Vector3f& global, uint32_t key);
    // Steps 3 and 4, at the update's global wind.
    WindData* LookUpLocalWind(const AABB& bounds, const SpeedTreeWind& settings, uint32_t key, WindData* provisional);
    WindData* FindOrMakeLocalWind(const AABB& bounds, const SpeedTreeWind& settings, const Vector3f& local,
                                  uint32_t key, WindData* provisional);
    void RecomputeCachedWind();
    void TakeZones();
    static void Insert(WindMap& map, uint32_t key, WindData* data);
    void Steer(WindData& data, const Vector3f& wind) const;
    void AdvanceOrFree(WindMap& map, const Vector3f& global, bool local, float time);
    void Free(WindData* data);

    MemoryPool* m_Pool;
    WindMap m_GlobalWinds;
    WindMap m_LocalWinds;
    Vector3f m_CachedGlobalWind = Vector3f::zero;
    bool m_CachedAnySpherical = false;
    // The listed zones as the wind manager last changed its list: a tree's
    // spherical sum walks them without the list's links (their modes and
    // places are still read each time).
    std::vector<const WindZone*> m_Zones;
    uint32_t m_ZonesListChanges = 0;
    bool m_ZonesTaken = false;
    float m_CacheStamp;
    float m_LastUpdateTime = 0.0f;
    // The box around the centres of the local winds' bounds: a tree whose
    // centre lies outside it has no local wind, and one outside every
    // spherical zone then needs no key made and looked up.
    MinMaxAABB m_LocalCentres;
    // The last global answer, by the asset's settings hash, until an update
    // or a new simulation changes what the lookup would find.
    struct SharedGlobal
    {
        bool valid = false;
        uint32_t key = 0;
        WindData* data = nullptr;
    };
    SharedGlobal m_SharedGlobal;
};
