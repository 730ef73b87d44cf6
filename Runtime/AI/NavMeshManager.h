// The one navigation manager of the process: loads the baked navigation data
// of the scene and of additive levels as layers of one tiled mesh, keeps
// their height data queryable, owns the crowd, the carving system and the
// shared query, keeps the registries of agents, obstacles and off-mesh links,
// and drives them from the player loop's two navigation steps.
//
// A layer is the third coordinate of every tile it adds: unloading a data set
// removes exactly its tiles. Everything here runs on the main thread; the
// agents' transform jobs and the carve jobs only read while it waits.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "Runtime/AI/Internal/NavMesh/NavMesh.h"
#include "Runtime/AI/NavMeshData.h"
#include "Runtime/Geometry/AABB.h"

class AwakeFromLoadQueue;
class dtCrowd;
class dtNavMeshQuery;
class HeightMeshQuery;
class NavMeshAgent;
class NavMeshCarving;
class NavMeshObstacle;
class OffMeshLink;
class Transform;

struct TileLocation
{
    MinMaxAABB bounds;
    int x = 0;
    int y = 0;
    int layer = 0;
};

struct NavMeshObstacleInfo
{
    NavMeshObstacle* obstacle = nullptr;
    int carveHandle = -1;
    int crowdHandle = -1;
};

class NavMeshManager
{
public:
    static const int kQueryNodes = 4096;
    static const int kMaxTransformJobs = 16;

    NavMeshManager();
    ~NavMeshManager();
    NavMeshManager(const NavMeshManager&) = delete;
    NavMeshManager& operator=(const NavMeshManager&) = delete;

    // The layer number, 0 on failure (the failed layer leaves nothing behind).
    int LoadData(NavMeshData& data);
    void UnloadData(int layer);
    void PurgeData(const NavMeshData& data);
    void Cleanup();
    void CleanupWithError(const char* text);
    void GetReferencedInstanceIDs(std::set<int32_t>& ids) const;

    // For carving.
    void GetSourceTileDataBounds(std::vector<TileLocation>& out) const;
    bool GetSourceTileDataAt(int layer, int x, int y, const unsigned char*& data, int& size) const;
    bool GetSourceTileBounds(int layer, int x, int y, MinMaxAABB& bounds) const;
    dtStatus RemoveTileAt(int layer, int x, int y);
    void RestoreTileAt(int layer, int x, int y);
    // The mesh takes the blob (freed at once when it is refused).
    void AddTile(unsigned char* data, int size, int layer);

    void RegisterAgent(NavMeshAgent& agent, int& handle);
    void UnregisterAgent(int& handle);
    void RegisterObstacle(NavMeshObstacle& obstacle, int& handle);
    void UnregisterObstacle(int& handle);
    void RegisterOffMeshLink(OffMeshLink& link, int& handle);
    void UnregisterOffMeshLink(int& handle);
    // An agent's hierarchy changed: whether agents stand on agents is asked again.
    void AgentParentChanged() { m_NestingDirty = true; }

    dtPolyRef AddOffMeshConnection(const Vector3f& start, const Vector3f& end, uint32_t userId, bool bidirectional,
                                   uint8_t area);
    void RemoveOffMeshConnection(dtPolyRef ref);
    void SetOffMeshConnectionCostOverride(dtPolyRef ref, float cost);
    void SetOffMeshConnectionActive(dtPolyRef ref, bool active);
    bool GetOffMeshConnection(dtPolyRef ref, Vector3f& start, Vector3f& end, float& radius) const;

    void Update();
    // The crowd's positions and turns written to the agents' transforms in
    // jobs, then the change messages (the last part of the crowd update).
    void WriteBackAgentTransforms(float deltaTime);
    void UpdateNavMeshObstacles();
    void UpdateCarving();

    dtCrowd* GetCrowdSystem() const { return m_Crowd; }
    NavMeshCarving* GetCarvingSystem() const { return m_Carving; }
    const dtNavMesh* GetInternalNavMesh() const { return m_NavMesh; }
    const dtNavMeshQuery* GetInternalNavMeshQuery() const { return m_NavMeshQuery; }
    const HeightMeshQuery* GetHeightMeshQuery() const { return m_HeightMeshQuery; }
    const NavMeshParams& GetNavMeshParams() const { return m_Params; }
    const Vector3f& GetQueryExtents() const { return m_QueryExtents; }
    int GetLayerCount() const { return int(m_Layers.size()); }
    // The connections a layer's automatic links made.
    std::vector<dtPolyRef> GetLayerConnections(int layer) const
    {
        auto it = m_Layers.find(layer);
        return it != m_Layers.end() ? it->second.connections : std::vector<dtPolyRef>();
    }
    int GetAgentCount() const { return int(m_Agents.size()); }
    NavMeshAgent* GetAgent(int i) const { return m_Agents[size_t(i)]; }
    int GetObstacleCount() const { return int(m_Obstacles.size()); }
    const NavMeshObstacleInfo& GetObstacleInfo(int i) const { return m_Obstacles[size_t(i)]; }
    int GetOffMeshLinkCount() const { return int(m_Links.size()); }
    // Agents in each transform job of the last crowd update.
    const std::vector<int>& GetLastTransformJobs() const { return m_LastJobs; }
    // Whether those jobs ran on the job workers rather than the calling thread.
    bool GetLastTransformJobsOnWorkers() const { return m_LastJobsOnWorkers; }

private:
    struct LayerData
    {
        NavMeshData* data = nullptr;
        std::vector<std::pair<int, int>> tiles;
        std::vector<dtPolyRef> connections;
    };

    void InitializeNavMeshSystems(NavMeshData& data);
    int LoadDataInternal(NavMeshData& data);
    bool InitializeCrowdSystem(float maxAgentRadius);
    void InitializeCarvingSystem();
    void NotifyNavMeshCleanup();
    void UpdateOffMeshLinks();
    void UpdateCrowdSystem();
    void UpdateNesting();
    const NavMeshTileData* FindSourceTile(int layer, int x, int y) const;

    NavMeshParams m_Params;
    Vector3f m_QueryExtents;
    float m_CrowdPredictionTime = 2.0f;
    int m_CrowdPathBudget = 100;
    std::vector<NavMeshAgent*> m_Agents;
    std::vector<NavMeshObstacleInfo> m_Obstacles;
    std::vector<OffMeshLink*> m_Links;
    dtCrowd* m_Crowd = nullptr;
    NavMeshCarving* m_Carving = nullptr;
    dtNavMesh* m_NavMesh = nullptr;
    dtNavMeshQuery* m_NavMeshQuery = nullptr;
    HeightMeshQuery* m_HeightMeshQuery = nullptr;
    int m_NextLayer = 0;
    std::map<int, LayerData> m_Layers;
    bool m_NestingDirty = false;
    bool m_NestedAgents = false;
    std::vector<int> m_LastJobs;
    bool m_LastJobsOnWorkers = false;
};

NavMeshManager& GetNavMeshManager();
NavMeshManager* GetNavMeshManagerPtr();
// The class start-up of the settings: the manager and its two loop steps.
void InitializeNavMeshManager();
void CleanupNavMeshManager();
// The scene's own settings take the navigation data an additive level brought.
void PostLoadLevelAdditiveStatic(const char* levelName, AwakeFromLoadQueue& queue, int mode);
// The agents' transform write-back split (agents a job, in order).
void SplitAgentTransformJobs(int agents, std::vector<int>& jobs);
// Whether the write-back's jobs go to the workers (when the split pays for
// itself) or run on the calling thread, the same jobs in the same order.
bool TransformJobsPayOnWorkers(int agents, int workers);
