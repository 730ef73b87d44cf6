// Keeps the navigation mesh in step with the carving obstacles: each pass
// finds the tiles that obstacles which appeared, moved, changed or went away
// touch, carves them from their baked data on the job system, and swaps the
// results into the live mesh (a carved tile, or the baked one back). Always
// carves from the baked tile, never from a carved one.
//
// Preparation and application run on the main thread; only the carve jobs
// run on workers, reading their own work item and the manager's baked tiles.
#pragma once

#include <set>
#include <vector>

#include "Runtime/AI/Internal/Obstacles/NavMeshCarveData.h"
#include "Runtime/Allocator/AllocatorLabels.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Jobs/JobTypes.h"

class NavMeshObstacle;
struct TileLocation;

struct CarveDataArrays
{
    int layer = 0;
    int tileX = 0;
    int tileY = 0;
    // Empty: the baked tile is to come back.
    std::vector<NavMeshCarveData> carveData;
};

struct CarveResult
{
    unsigned char* data = nullptr;
    int dataSize = 0;
    // 0 carved (a null blob leaves the place empty), 1 restore the baked
    // tile, 2 remove the tile, 3 the carve failed and the live tile stays.
    int status = 0;
};

class NavMeshCarving
{
public:
    struct ObstacleCarveInfo
    {
        NavMeshCarveData carveData;
        MinMaxAABB carvedBounds;
        NavMeshObstacle* obstacle = nullptr;
        int version = -1;
        // False while the obstacle's transform gives no usable shape.
        bool valid = false;
    };

    NavMeshCarving();
    ~NavMeshCarving();
    NavMeshCarving(const NavMeshCarving&) = delete;
    NavMeshCarving& operator=(const NavMeshCarving&) = delete;

    void AddObstacle(NavMeshObstacle& obstacle, int& handle);
    void RemoveObstacle(int& handle);
    void SetDirtyLayer(int layer) { m_DirtyLayers.insert(layer); }

    void PrepareCarving();
    void Carve();
    void ApplyCarveResults();

    // 0 leave the tile, 1 restore it, 2 carve it.
    int CollectCarveDataAndOperation(CarveDataArrays& item, const MinMaxAABB& tileBounds,
                                     const dynamic_array<MinMaxAABB>& changedBounds) const;
    static void CarveJobMultithreaded(void* info, unsigned index);
    static bool AnyOverlaps(const dynamic_array<MinMaxAABB>& list, const MinMaxAABB& bounds);
    static bool CompareCarveData(const NavMeshCarveData& a, const NavMeshCarveData& b);

    // Waits for the carve jobs in flight without applying their results.
    void CompleteCarveJobs();
    bool HasPendingWork() const { return !m_WorkItems.empty(); }
    int GetObstacleCount() const;

private:
    JobFence m_Fence;
    dynamic_array<ObstacleCarveInfo> m_ObstacleInfos{kMemAI};
    dynamic_array<int> m_FreeSlots{kMemAI};
    dynamic_array<MinMaxAABB> m_BoundsToRestore{kMemAI};
    std::set<int> m_DirtyLayers;
    std::vector<CarveDataArrays> m_WorkItems;
    dynamic_array<CarveResult> m_Results{kMemAI};
};
