/*
 * Finds or starts the wind simulation that applies to a tree, moves the simulations forward in
 * time and packs their state into material property blocks. A query first gets a provisional
 * answer from the global winds, then may replace it with a local wind keyed by asset and bounds.
 * Whatever it returns is marked in use; the next Update steers and advances marked simulations,
 * clears their marks and frees the rest, so a pointer must be asked for again after each update.
 * Cached zone sums and the shared global answer are tied to the update stamp, which Update moves
 * last.
 */
#include "Runtime/Terrain/SpeedTreeWindManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Utilities/CRC.h"
#include "Runtime/Utilities/MemoryPool.h"
#include "Runtime/Wind/WindManager.h"
#include "Runtime/Wind/WindZone.h"

namespace
{
SpeedTreeWindManager* gManager = nullptr;

constexpr int kVectorCount = SpeedTreeWind::kShaderTableFloats / 4;
// Counts floats, not bytes: the enabled flag sits at 0 and table vector i starts at 1 + i * 4. A
// table of 60 floats gives 15 vectors and 61 floats.
constexpr int kFullFloats = 1 + SpeedTreeWind::kShaderTableFloats;
constexpr int kGlobalOnlyFloats = 1 + 12;
// Table vectors of the global-only layout, in the order added.
constexpr int kGlobalOnlyVectors[3] = {0, 1, 6};
// Where each clock goes in the table: vector * 4 + component.
constexpr int kClockSlots[SpeedTreeWind::kOscillationComponents] = {
    1 * 4 + 0, 2 * 4 + 0, 2 * 4 + 2, 8 * 4 + 0, 9 * 4 + 0, 10 * 4 + 2, 11 * 4 + 0, 12 * 4 + 0, 13 * 4 + 2, 14 * 4 + 0};

struct WindPropertyNames
{
    Vendra::FastPropertyName enabled{"_WindEnabled"};
    // The order must match the shader table, because WriteValues pairs name i with table floats i
    // * 4 to i * 4 + 3. Moving an entry would also change what the indices in kGlobalOnlyVectors
    // select.
    Vendra::FastPropertyName vectors[kVectorCount] = {
        Vendra::FastPropertyName("_ST_WindVector"),           Vendra::FastPropertyName("_ST_WindGlobal"),
        Vendra::FastPropertyName("_ST_WindBranch"),           Vendra::FastPropertyName("_ST_WindBranchTwitch"),
        Vendra::FastPropertyName("_ST_WindBranchWhip"),       Vendra::FastPropertyName("_ST_WindBranchAnchor"),
        Vendra::FastPropertyName("_ST_WindBranchAdherences"), Vendra::FastPropertyName("_ST_WindTurbulences"),
        Vendra::FastPropertyName("_ST_WindLeaf1Ripple"),      Vendra::FastPropertyName("_ST_WindLeaf1Tumble"),
        Vendra::FastPropertyName("_ST_WindLeaf1Twitch"),      Vendra::FastPropertyName("_ST_WindLeaf2Ripple"),
        Vendra::FastPropertyName("_ST_WindLeaf2Tumble"),      Vendra::FastPropertyName("_ST_WindLeaf2Twitch"),
        Vendra::FastPropertyName("_ST_WindFrondRipple")};
};

// Built on the first call and then shared, so no name is looked up again for each block that is
// filled.
const WindPropertyNames& Names()
{
    static const WindPropertyNames names;
    return names;
}

// The sum of the vectors of the zones of one mode that reach the bounds,
// each at its full main strength.
inline Vector3f ComputeAccumulatedWindVector(const AABB& bounds, int32_t mode)
{
    Vector3f sum = Vector3f::zero;
    for (ListNode<WindZone>& node : WindManager::GetInstance().GetList())
    {
        if (node->m_Mode != mode)
            continue;
        Vector4f v;
        // The vector is read only when the zone reports that it reaches the bounds. Zones that
        // blow against each other can cancel to zero, which callers treat as no wind.
        if (node->ComputeWindVector(bounds, v))
            sum += v.xyz() * v.w;
    }
    return sum;
}

// The values a block of that layout holds, in the order they were added.
void WriteValues(MaterialPropertyBlock& block, bool globalOnly, const float* values)
{
    const WindPropertyNames& names = Names();
    // The block must already hold these properties in the chosen layout; here their values are
    // only replaced.
    block.ReplacePropertyFloat(names.enabled, values[0]);
    if (globalOnly)
    {
        for (int i = 0; i < 3; ++i)
        {
            const float* v = values + 1 + i * 4;
            block.ReplacePropertyVector(names.vectors[kGlobalOnlyVectors[i]], Vector4f(v[0], v[1], v[2], v[3]));
        }
        return;
    }
    for (int i = 0; i < kVectorCount; ++i)
    {
        const float* v = values + 1 + i * 4;
        block.ReplacePropertyVector(names.vectors[i], Vector4f(v[0], v[1], v[2], v[3]));
    }
}
}  // namespace

SpeedTreeWindManager& SpeedTreeWindManager::GetInstance()
{
    if (gManager == nullptr)
        StaticInitialize();
    return *gManager;
}

void SpeedTreeWindManager::StaticInitialize()
{
    if (gManager == nullptr)
        gManager = NewWithLabel<SpeedTreeWindManager>(kMemTerrain);
}

void SpeedTreeWindManager::StaticDestroy()
{
    // The pointer is cleared afterwards so that a later GetInstance makes a fresh manager instead
    // of returning the deleted one.
    DeleteWithLabel(gManager, kMemTerrain);
    gManager = nullptr;
}

SpeedTreeWindManager::SpeedTreeWindManager()
    : m_Pool(NewWithLabel<MemoryPool>(kMemPoolAlloc, false, "SpeedTreeWindManager::WindData", int(sizeof(WindData)),
                                      int(sizeof(WindData)) * WindData::s_PoolSize, kMemTerrain, 16)),
      // Differs from every stamp, so the first query computes the sum.
      m_CacheStamp(std::numeric_limits<float>::quiet_NaN())
{
}

SpeedTreeWindManager::~SpeedTreeWindManager()
{
    // The winds go before the pool, since Free hands their memory back to it.
    for (WindMap* map : {&m_GlobalWinds, &m_LocalWinds})
        for (auto& entry : *map)
            Free(entry.second);
    DeleteWithLabel(m_Pool, kMemPoolAlloc);
}

// Narrows to the first entry whose key is not below the wanted one, then checks for equality. With
// keys 10, 20, 30 and key 25, low goes from 0 to 2, high stops at 2, and entry 30 does not match,
// so the result is null.
SpeedTreeWindManager::WindData* SpeedTreeWindManager::Find(const WindMap& map, uint32_t key)
{
    size_t low = 0, high = map.size();
    while (low < high)
    {
        const size_t middle = (low + high) / 2;
        if (map[middle].first < key)
            low = middle + 1;
        else
            high = middle;
    }
    return low < map.size() && map[low].first == key ? map[low].second : nullptr;
}

// The key must not be present yet; both callers insert only after Find returned null. Growing the
// vector moves the pairs but not the simulations, so pointers already handed out stay valid.
void SpeedTreeWindManager::Insert(WindMap& map, uint32_t key, WindData* data)
{
    const auto it = std::lower_bound(map.begin(), map.end(), key,
                                     [](const std::pair<uint32_t, WindData*>& e, uint32_t k) { return e.first < k; });
    map.insert(it, std::make_pair(key, data));
}

// The simulation was built by placement new in a pool slot, so its destructor is called by hand
// before the slot is returned. The caller removes the map entry.
void SpeedTreeWindManager::Free(WindData* data)
{
    data->~WindData();
    m_Pool->Deallocate(data);
}

// Calm wind keeps its last direction.
void SpeedTreeWindManager::Steer(WindData& data, const Vector3f& wind) const
{
    const float length = Magnitude(wind);
    // A wind of (0, 0, 2) becomes direction (0, 0, 1) with strength 2. The threshold also keeps a
    // zero vector from being divided by its own length.
    if (std::fabs(length) > 0.000001f)
        data.wind.SetDirectionAndStrength(Vector4f(wind / length, length));
    else
        data.wind.SetDirectionAndStrength(Vector4f(data.wind.GetTargetDirection(), 0.0f));
}

void SpeedTreeWindManager::RecomputeCachedWind()
{
    m_CachedGlobalWind = ComputeAccumulatedWindVector(AABB::zero, WindZone::Directional);
    m_CachedAnySpherical = false;
    for (ListNode<WindZone>& node : WindManager::GetInstance().GetList())
        m_CachedAnySpherical = m_CachedAnySpherical || node->m_Mode == WindZone::Spherical;
    // One stamp covers both the directional sum and the spherical flag, so they are refreshed
    // together.
    m_CacheStamp = m_LastUpdateTime;
}

// Holds plain pointers, usable only while the zone list is unchanged. LookUpLocalWind compares the
// change count before each walk, so it does not follow a pointer to a zone that has left the list.
void SpeedTreeWindManager::TakeZones()
{
    m_Zones.clear();
    for (ListNode<WindZone>& node : WindManager::GetInstance().GetList())
        m_Zones.push_back(&*node);
    m_ZonesListChanges = WindManager::GetListChanges();
    m_ZonesTaken = true;
}

void SpeedTreeWindManager::AdvanceOrFree(WindMap& map, const Vector3f& global, bool local, float time)
{
    for (size_t i = 0; i < map.size();)
    {
        WindData& data = *map[i].second;
        if (!data.inUse)
        {
            Free(&data);
            // Erasing keeps the map sorted and moves the next entry to index i, so i is not
            // advanced.
            map.erase(map.begin() + std::ptrdiff_t(i));
            continue;
        }
        // Steered before the step, so that the step already heads for the new target. A local wind
        // takes the spherical zones at its own bounds on top of the global sum.
        Steer(data, local ? global + ComputeAccumulatedWindVector(data.bounds, WindZone::Spherical) : global);
        data.wind.Advance(true, time);
        // Unless a query marks it again before the next update, that update frees it.
        data.inUse = false;
        ++i;
    }
}

void SpeedTreeWindManager::Update(float time)
{
    // Read while the old stamp still stands, so a sum already computed by queries since the last
    // update is used again. A zone switched off after the queries at time 5 therefore still counts
    // in the update at 6 and drops out in the one at 7.
    const Vector3f global = GetCachedGlobalWindVector();
    // Steering may calm a wind and freeing drops it: trees look again.
    m_SharedGlobal.valid = false;
    AdvanceOrFree(m_GlobalWinds, global, false, time);
    AdvanceOrFree(m_LocalWinds, global, true, time);
    // Freed winds may leave the box larger than it need be; make it again.
    m_LocalCentres.Init();
    for (const auto& entry : m_LocalWinds)
        m_LocalCentres.Encapsulate(entry.second->bounds.GetCenter());
    // Set last: a changed stamp makes the next query sum the zones anew and lets each instance
    // advance its clocks once.
    m_LastUpdateTime = time;
}

// Returns null when the pool gives no memory, leaving the maps as they were. The caller inserts
// the result into the right map.
SpeedTreeWindManager::WindData* SpeedTreeWindManager::CreateWindData(const AABB& bounds, const WindData* base,
                                                                     const SpeedTreeWind& settings,
                                                                     const Vector3f& wind)
{
    void* block = m_Pool->Allocate();
    if (block == nullptr)
        return nullptr;
    // Also dropped for a new local wind; the next tree then repeats the global lookup.
    m_SharedGlobal.valid = false;
    std::memset(block, 0, sizeof(WindData));
    WindData* data = new (block) WindData();
    data->bounds = bounds;
    if (base != nullptr)
    {
        // In step with the global wind from its first frame.
        data->wind = base->wind;
    }
    else
    {
        data->wind.CopySettingsFrom(settings);
        data->wind.Advance(true, m_LastUpdateTime);
    }
    // Comes after the copy, which brought the base wind's target along. A local wind thus starts
    // from the global wind's present state but heads for its own sum.
    Steer(*data, wind);
    data->inUse = true;
    return data;
}

SpeedTreeWindManager::WindData* SpeedTreeWindManager::LookUpGlobalWind(const SpeedTreeWind& settings,
                                                                       const Vector3f& global, uint32_t key)
{
    WindData* globalData = Find(m_GlobalWinds, key);
    // Calm air starts no simulation, yet one that already exists is still considered below, so it
    // can ease out.
    if (globalData == nullptr && global != Vector3f::zero)
    {
        globalData = CreateWindData(AABB::zero, nullptr, settings, global);
        if (globalData != nullptr)
            Insert(m_GlobalWinds, key, globalData);
    }
    // A calm, settled global wind is not handed out; the next update frees it.
    WindData* result = nullptr;
    // A wind just started has strength 0 but is in transition, so it is handed out. Once it has
    // eased to 0 and settled, it stays unmarked here.
    if (globalData != nullptr && (globalData->wind.GetCurrentStrength() > 0.0f || globalData->wind.InTransition()))
    {
        globalData->inUse = true;
        result = globalData;
    }
    // A null answer is remembered too, which spares later trees of the same asset the search in
    // calm air.
    m_SharedGlobal = SharedGlobal{true, key, result};
    return result;
}

// Relies on GetWindData having refreshed the cached sum and spherical flag first. The provisional
// result may be null, when no global wind applies.
SpeedTreeWindManager::WindData* SpeedTreeWindManager::LookUpLocalWind(const AABB& bounds, const SpeedTreeWind& settings,
                                                                      uint32_t key, WindData* provisional)
{
    WindData* const result = provisional;
    // Spherical zones are looked for once an update, with the global sum;
    // the same sum as ComputeAccumulatedWindVector, in the list's order.
    Vector3f local = Vector3f::zero;
    if (m_CachedAnySpherical)
    {
        // The separate flag forces the first fill, because the stored change count starts at 0 and
        // could equal the real one.
        if (!m_ZonesTaken || m_ZonesListChanges != WindManager::GetListChanges())
            TakeZones();
        for (const WindZone* zone : m_Zones)
        {
            if (zone->m_Mode == WindZone::Spherical)
            {
                Vector4f v;
                if (zone->ComputeWindVector(bounds, v))
                    local += v.xyz() * v.w;
            }
        }
    }
    // Without local wind here or near there is nothing to look up (the box
    // is empty while there are no local winds).
    const Vector3f& centre = bounds.GetCenter();
    const Vector3f& low = m_LocalCentres.GetMin();
    const Vector3f& high = m_LocalCentres.GetMax();
    // The limits are inclusive because the box around a single local wind is just one point: with
    // a centre of (0, 0, 5), low and high both equal it, and that tree must still pass. A tree
    // inside a spherical zone goes on regardless of the box.
    if (local == Vector3f::zero && !(centre.x >= low.x && centre.y >= low.y && centre.z >= low.z &&
                                     centre.x <= high.x && centre.y <= high.y && centre.z <= high.z))
        return result;
    return FindOrMakeLocalWind(bounds, settings, local, key, result);
}

// Apart from the test above, which most trees end at: fewer registers to
// keep for them.
SpeedTreeWindManager::WindData* SpeedTreeWindManager::FindOrMakeLocalWind(const AABB& bounds,
                                                                          const SpeedTreeWind& settings,
                                                                          const Vector3f& local, uint32_t key,
                                                                          WindData* provisional)
{
    WindData* const result = provisional;
    const Vector3f global = m_CachedGlobalWind;
    uint8_t keyBytes[sizeof(AABB::m_Center) + sizeof(AABB::m_Extent) + sizeof(key)];
    std::memcpy(keyBytes, &bounds.m_Center, sizeof(bounds.m_Center));
    std::memcpy(keyBytes + sizeof(bounds.m_Center), &bounds.m_Extent, sizeof(bounds.m_Extent));
    std::memcpy(keyBytes + sizeof(bounds.m_Center) + sizeof(bounds.m_Extent), &key, sizeof(key));
    // The key covers the raw bytes of centre, extent and asset key, so trees share a local wind
    // only when their bounds match exactly.
    const uint32_t localKey = CRCDone(CRCFeed(CRCBegin(), keyBytes, sizeof(keyBytes)));

    WindData* localData = Find(m_LocalWinds, localKey);
    if (localData == nullptr)
    {
        // No local wind blows and none is easing out, so nothing is created.
        if (local == Vector3f::zero)
            return result;
        localData = CreateWindData(bounds, result, settings, global + local);
        if (localData == nullptr)
            return result;
        // The box must grow along with the map; otherwise this tree, once its zone is gone, would
        // be turned away before its easing wind is found.
        m_LocalCentres.Encapsulate(bounds.GetCenter());
        Insert(m_LocalWinds, localKey, localData);
    }

    // A local wind that settled to the global one gives way to it.
    const float globalLength = Magnitude(global);
    // Calm global wind has no direction, so the local wind's own target is used. The direction
    // test then finds no difference, and transition and strength decide.
    const Vector3f globalDirection =
        globalLength > 0.000001f ? global / globalLength : localData->wind.GetTargetDirection();
    const float epsilon = Vector3f::epsilon;
    // With a global strength of 1, a local wind still at 1.5 is kept; one settled at 1 in the same
    // direction is not marked, and the caller gets the provisional result.
    if (localData->wind.InTransition() ||
        SqrMagnitude(localData->wind.GetTargetDirection() - globalDirection) > epsilon * epsilon ||
        std::fabs(localData->wind.GetCurrentStrength() - globalLength) > 0.000001f)
    {
        localData->inUse = true;
        return localData;
    }
    return result;
}

// The order of adding fixes where each value lies in the buffer: the flag first, then the vectors.
// FillGlobalWindOnlyPropertiesFrom reads by these positions, giving 61 floats in the full layout
// and 13 in the short one.
void SpeedTreeWindManager::PrepareWindProperties(MaterialPropertyBlock& block, bool globalOnly)
{
    block.Clear();
    block.ComputeHash();  // the hash of an empty block
    const WindPropertyNames& names = Names();
    block.AddPropertyFloat(names.enabled, 0.0f);
    if (globalOnly)
    {
        for (int vector : kGlobalOnlyVectors)
            block.AddPropertyVector(names.vectors[vector], Vector4f());
        return;
    }
    for (const Vendra::FastPropertyName& name : names.vectors)
        block.AddPropertyVector(name, Vector4f());
}

void SpeedTreeWindManager::FillWindProperties(MaterialPropertyBlock& block, bool prepared, bool globalOnly,
                                              const WindData* data, const LightweightSTWindInstance& instance)
{
    if (!prepared)
        PrepareWindProperties(block, globalOnly);
    // Starts at zero, so without data the enabled flag and all vectors are written as 0, replacing
    // what an earlier frame left.
    float values[kFullFloats] = {};
    if (data != nullptr)
    {
        const float* table = data->wind.GetShaderTable();
        values[0] = 1.0f;
        if (globalOnly)
        {
            for (int i = 0; i < 3; ++i)
                std::memcpy(values + 1 + i * 4, table + kGlobalOnlyVectors[i] * 4, 4 * sizeof(float));
            values[1 + 4] = 0.0f;  // clock 0: the renderer's own clocks are not carried
        }
        else
        {
            std::memcpy(values + 1, table, SpeedTreeWind::kShaderTableFloats * sizeof(float));
            // Replaces the table's clock components with the instance's own. Clock 1 has slot 2 *
            // 4 + 0 = 8 and lands in values[9], one further on because of the flag.
            for (int k = 0; k < SpeedTreeWind::kOscillationComponents; ++k)
                values[1 + kClockSlots[k]] = instance.clocks[k];
        }
    }
    WriteValues(block, globalOnly, values);
    // Follows the writes, so the hash matches the new values.
    block.ComputeHash();
}

// The source is read by position, so it must hold the full layout.
void SpeedTreeWindManager::FillGlobalWindOnlyPropertiesFrom(MaterialPropertyBlock& block,
                                                            const MaterialPropertyBlock& source)
{
    PrepareWindProperties(block, true);
    float values[kGlobalOnlyFloats] = {};
    // A shorter source, such as an empty block, leaves every value at 0 and the wind disabled.
    if (source.GetBufferSize() >= size_t(kFullFloats))
    {
        const float* from = source.GetBuffer();
        std::memcpy(values, from, 9 * sizeof(float));
        // The first nine floats are the flag and vectors 0 and 1. Vector 6 starts at 1 + 6 * 4 =
        // 25 in the source but follows directly at 9 here.
        std::memcpy(values + 9, from + 25, 4 * sizeof(float));
        // Index 5 is 1 + 1 * 4 + 0, the place of clock 0, zeroed as in FillWindProperties so both
        // routes give the same values.
        values[5] = 0.0f;
    }
    WriteValues(block, true, values);
}
