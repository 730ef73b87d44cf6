/*
 * Turns obstacle changes into swapped tiles in three steps: PrepareCarving compares each
 * obstacle's version with the last one seen and fills m_WorkItems, Carve schedules one job per
 * item, and ApplyCarveResults waits for the jobs and updates the live mesh. Item i and result i
 * belong together throughout. While m_WorkItems holds anything, PrepareCarving returns at once, so
 * a batch must be applied before the next can form. Areas that obstacles left, and tiles whose
 * carve failed, wait in m_BoundsToRestore for the next pass.
 */
#include "Runtime/AI/Internal/Obstacles/NavMeshCarving.h"

#include <algorithm>

#include "Runtime/AI/Internal/Components/NavMeshObstacle.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshAlloc.h"
#include "Runtime/AI/Internal/Obstacles/NavMeshTileCarving.h"
#include "Runtime/AI/NavMeshManager.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Jobs/JobSystem.h"

namespace
{
// Bare pointers into m_WorkItems and m_Results: neither container may grow or be cleared until the
// fence is complete.
struct CarveJobInfo
{
    int count = 0;
    CarveDataArrays* items = nullptr;
    CarveResult* results = nullptr;
};
// One batch is in flight at a time.
CarveJobInfo s_CarveJobInfo;

bool Overlaps(const MinMaxAABB& a, const MinMaxAABB& b)
{
    return IntersectAABBAABB(AABB(a), AABB(b));
}

float SqrLength(const Vector3f& v)
{
    return Dot(v, v);
}

// The area of obstacles that reach into a tile: its bounds widened by the
// agents' reach around it and raised by their height.
MinMaxAABB ExpandTileBounds(const MinMaxAABB& tile, const NavMeshParams& params)
{
    MinMaxAABB bounds = tile;
    // The factor is a little over the square root of two, so a radius of 0.5 widens each side by
    // 0.7075. Only the top rises: an obstacle hanging within an agent's height above the floor
    // matters, one below the tile does not.
    const float grow = params.walkableRadius * 1.415f;
    bounds.m_Min.x -= grow;
    bounds.m_Min.z -= grow;
    bounds.m_Max.x += grow;
    bounds.m_Max.z += grow;
    bounds.m_Max.y += params.walkableHeight;
    return bounds;
}
} // namespace

NavMeshCarving::NavMeshCarving() : m_Fence() {}

NavMeshCarving::~NavMeshCarving()
{
    // Workers may still be writing results, so the wait comes before anything is freed. Blobs that
    // were never applied are still owned here.
    CompleteFenceInternal(m_Fence);
    for (CarveResult& result : m_Results)
        dtFree(result.data);
}

int NavMeshCarving::GetObstacleCount() const
{
    int n = 0;
    // Freed slots stay in the array with a null obstacle, so its size is not the count.
    for (const ObstacleCarveInfo& info : m_ObstacleInfos)
        n += info.obstacle != nullptr;
    return n;
}

void NavMeshCarving::AddObstacle(NavMeshObstacle& obstacle, int& handle)
{
    // The handle is a slot number. Slots never move, so other handles survive a removal; with
    // slots 0 to 2 in use and 1 freed, the next obstacle gets 1.
    if (!m_FreeSlots.empty())
    {
        handle = m_FreeSlots.back();
        m_FreeSlots.pop_back();
    }
    else
    {
        handle = int(m_ObstacleInfos.size());
        m_ObstacleInfos.push_back(ObstacleCarveInfo());
    }
    ObstacleCarveInfo& info = m_ObstacleInfos[size_t(handle)];
    info = ObstacleCarveInfo();
    info.obstacle = &obstacle;
    // -1 means no shape collected yet, so the next pass reads the obstacle without queuing old
    // bounds for it.
    info.version = -1;
}

void NavMeshCarving::RemoveObstacle(int& handle)
{
    // Removing twice through the same variable ends here, as the first removal left -1 in it.
    if (handle < 0 || size_t(handle) >= m_ObstacleInfos.size())
    {
        handle = -1;
        return;
    }
    ObstacleCarveInfo& info = m_ObstacleInfos[size_t(handle)];
    info.obstacle = nullptr;
    // Only an obstacle with a usable shape can have cut something; its last bounds are queued so
    // that the tiles under it are revisited.
    if (info.valid)
        m_BoundsToRestore.push_back(info.carvedBounds);
    info.valid = false;
    m_FreeSlots.push_back(handle);
    handle = -1;
}

bool NavMeshCarving::AnyOverlaps(const dynamic_array<MinMaxAABB>& list, const MinMaxAABB& bounds)
{
    for (const MinMaxAABB& b : list)
        if (Overlaps(b, bounds))
            return true;
    return false;
}

// Ties on the centre and on the extents' length fall through to the shape,
// the extents and the axes, so the order never depends on registration.
bool NavMeshCarving::CompareCarveData(const NavMeshCarveData& a, const NavMeshCarveData& b)
{
    if (a.center.x != b.center.x)
        return a.center.x < b.center.x;
    if (a.center.z != b.center.z)
        return a.center.z < b.center.z;
    if (a.center.y != b.center.y)
        return a.center.y < b.center.y;
    // Larger obstacles come first: at one centre, extents (1, 1, 1) with squared length 3 precede
    // (0.5, 0.5, 0.5) with 0.75.
    const float la = SqrLength(a.extents), lb = SqrLength(b.extents);
    if (la != lb)
        return la > lb;
    if (a.shape != b.shape)
        return a.shape < b.shape;
    const Vector3f* va[4] = {&a.extents, &a.xAxis, &a.yAxis, &a.zAxis};
    const Vector3f* vb[4] = {&b.extents, &b.xAxis, &b.yAxis, &b.zAxis};
    for (int v = 0; v < 4; ++v)
        for (int i = 0; i < 3; ++i)
            if ((*va[v])[i] != (*vb[v])[i])
                return (*va[v])[i] < (*vb[v])[i];
    return false;
}

int NavMeshCarving::CollectCarveDataAndOperation(CarveDataArrays& item, const MinMaxAABB& tileBounds,
                                                 const dynamic_array<MinMaxAABB>& changedBounds) const
{
    const bool restore = AnyOverlaps(m_BoundsToRestore, tileBounds);
    if (!restore && !AnyOverlaps(changedBounds, tileBounds))
        return 0;
    // Every valid obstacle over the tile is gathered, not just the changed ones: the carve starts
    // from the baked tile and would otherwise lose the holes of those that stood still.
    for (const ObstacleCarveInfo& info : m_ObstacleInfos)
        if (info.obstacle != nullptr && info.valid && Overlaps(info.carvedBounds, tileBounds))
            item.carveData.push_back(info.carveData);
    if (!item.carveData.empty())
        return 2;
    return restore ? 1 : 0;
}

void NavMeshCarving::PrepareCarving()
{
    NavMeshManager* manager = GetNavMeshManagerPtr();
    // Versions and lists are left untouched on this return, so changes made meanwhile are picked
    // up by a later pass.
    if (manager == nullptr || !m_WorkItems.empty())
        return;
    if (GetObstacleCount() == 0 && m_BoundsToRestore.empty())
        return;

    dynamic_array<MinMaxAABB> changed(kMemTempAlloc);
    for (ObstacleCarveInfo& info : m_ObstacleInfos)
    {
        if (info.obstacle == nullptr || info.obstacle->GetVersion() == info.version)
            continue;
        const bool collected = info.version != -1;
        info.version = info.obstacle->GetVersion();
        // Must run before carvedBounds is overwritten below. An obstacle moved from x = 4 to x = 6
        // queues its old box here and its new one in changed, so the tiles at both ends are
        // revisited.
        if (collected && info.valid)
            m_BoundsToRestore.push_back(info.carvedBounds);
        info.valid = info.obstacle->GetCarveData(info.carveData);
        if (!info.valid)
            continue;
        info.carvedBounds = info.carveData.bounds;
        changed.push_back(info.carvedBounds);
    }
    if (changed.empty() && m_BoundsToRestore.empty() && m_DirtyLayers.empty())
        return;

    std::vector<TileLocation> tiles;
    manager->GetSourceTileDataBounds(tiles);
    const NavMeshParams& params = manager->GetNavMeshParams();
    for (const TileLocation& tile : tiles)
    {
        const MinMaxAABB bounds = ExpandTileBounds(tile.bounds, params);
        CarveDataArrays item;
        item.layer = tile.layer;
        item.tileX = tile.x;
        item.tileY = tile.y;
        // Obstacles that stand still appear in neither list, so tiles of a dirty layer are tested
        // against all obstacles directly.
        if (m_DirtyLayers.count(tile.layer) != 0)
        {
            for (const ObstacleCarveInfo& info : m_ObstacleInfos)
                if (info.obstacle != nullptr && info.valid && Overlaps(info.carvedBounds, bounds))
                    item.carveData.push_back(info.carveData);
            if (!item.carveData.empty())
                m_WorkItems.push_back(std::move(item));
        }
        else if (CollectCarveDataAndOperation(item, bounds, changed) != 0)
            m_WorkItems.push_back(std::move(item));
    }
    // Sized before the jobs start, because each job writes straight into its own element.
    m_Results.resize_initialized(m_WorkItems.size(), CarveResult());
    m_DirtyLayers.clear();
    m_BoundsToRestore.clear();
}

void NavMeshCarving::Carve()
{
    if (m_WorkItems.empty())
        return;
    s_CarveJobInfo.count = int(m_WorkItems.size());
    s_CarveJobInfo.items = m_WorkItems.data();
    s_CarveJobInfo.results = m_Results.data();
    ScheduleJobForEachInternal(m_Fence, &CarveJobMultithreaded, &s_CarveJobInfo, s_CarveJobInfo.count, nullptr,
                               JobPriority_High);
}

void NavMeshCarving::CarveJobMultithreaded(void* userData, unsigned index)
{
    CarveJobInfo& info = *static_cast<CarveJobInfo*>(userData);
    CarveResult& result = info.results[index];
    result = CarveResult();
    // Stands if the source tile cannot be found: the result is then applied as a removal.
    result.status = 2;
    CarveDataArrays& item = info.items[index];
    const NavMeshManager* manager = GetNavMeshManagerPtr();
    const unsigned char* source = nullptr;
    int sourceSize = 0;
    if (manager == nullptr || !manager->GetSourceTileDataAt(item.layer, item.tileX, item.tileY, source, sourceSize))
        return;
    // Slot order depends on registration, so the sort makes the cut order, and with it the tile,
    // repeatable. The job touches only its own item and result, so it needs no lock.
    std::sort(item.carveData.begin(), item.carveData.end(), &CompareCarveData);
    const NavMeshParams& params = manager->GetNavMeshParams();
    result.status = CarveNavMeshTile(&result.data, &result.dataSize, source, sourceSize, int(item.carveData.size()),
                                     item.carveData.data(), params.walkableHeight, params.walkableRadius,
                                     params.tileSize);
}

void NavMeshCarving::CompleteCarveJobs()
{
    CompleteFenceInternal(m_Fence);
}

void NavMeshCarving::ApplyCarveResults()
{
    CompleteFenceInternal(m_Fence);
    NavMeshManager* manager = GetNavMeshManagerPtr();
    for (size_t i = 0; i < m_WorkItems.size(); ++i)
    {
        const CarveDataArrays& item = m_WorkItems[i];
        CarveResult& result = m_Results[i];
        if (manager == nullptr)
        {
            dtFree(result.data);
            continue;
        }
        if (result.status == kCarveNothing)
            manager->RestoreTileAt(item.layer, item.tileX, item.tileY);
        else if (result.status == kCarveFailed)
        {
            // The live tile stands; its place is tried again in the next pass.
            MinMaxAABB bounds;
            // Queued as bounds to restore, the tile gets a new work item even if no obstacle
            // changes. A tile whose source is gone is dropped.
            if (manager->GetSourceTileBounds(item.layer, item.tileX, item.tileY, bounds))
                m_BoundsToRestore.push_back(ExpandTileBounds(bounds, manager->GetNavMeshParams()));
        }
        else
        {
            // The old tile goes first to free its place; without a new blob the place stays empty.
            manager->RemoveTileAt(item.layer, item.tileX, item.tileY);
            if (result.status == kCarveCarved && result.data != nullptr && result.dataSize >= 1)
            {
                manager->AddTile(result.data, result.dataSize, item.layer);
                // The blob now belongs to the manager; the null keeps the dtFree below from
                // releasing it.
                result.data = nullptr;
            }
        }
        dtFree(result.data);
        result.data = nullptr;
    }
    // Emptying the list is what lets PrepareCarving work again.
    m_WorkItems.clear();
    m_Results.clear();
}
