/*
 * Owns the navigation mesh with its queries, crowd and carving, and keeps them in step with loaded
 * assets and registered components. A loaded NavMeshData becomes a numbered layer whose blobs the
 * mesh reads in place, so the layer must leave the mesh before its data dies. The first load
 * creates the mesh and unloading the last layer frees it, while the crowd and carving objects live
 * until the destructor. Before scripts, Update applies carve results, refreshes links, steps the
 * crowd and writes transforms; after scripts, obstacles are synchronized and carving runs. Carve
 * jobs read the layers, so their results are applied before layers change.
 */
#include "Runtime/AI/NavMeshManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/AI/Internal/Components/NavMeshAgent.h"
#include "Runtime/AI/Internal/Components/NavMeshObstacle.h"
#include "Runtime/AI/Internal/Components/OffMeshLink.h"
#include "Runtime/AI/Internal/Crowd/Crowd.h"
#include "Runtime/AI/Internal/HeightMesh/HeightMeshQuery.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshAlloc.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshQuery.h"
#include "Runtime/AI/Internal/Obstacles/NavMeshCarving.h"
#include "Runtime/AI/NavMeshSettings.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Player/PlayerLoopSteps.h"
#include "Runtime/Serialize/Persistent/AwakeFromLoadQueue.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Null before InitializeNavMeshManager and after CleanupNavMeshManager.
NavMeshManager* gNavMeshManager = nullptr;

// Lasting and temporary blocks carry different memory labels, so a block must go back through the
// free function that names the label it was allocated with.
void* LudraDetourAlloc(size_t size)
{
    return malloc_internal(size, 16, kMemAI, 0, __FILE__, __LINE__);
}
void* LudraDetourRealloc(void* ptr, size_t size)
{
    return realloc_internal(ptr, size, 16, kMemAI, 0, __FILE__, __LINE__);
}
void* LudraDetourAllocTemp(size_t size)
{
    return malloc_internal(size, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
}
void LudraDetourFree(void* ptr)
{
    free_alloc_internal(ptr, kMemAI);
}
void LudraDetourFreeTemp(void* ptr)
{
    free_alloc_internal(ptr, kMemTempAlloc);
}

uint32_t AreaFlags(unsigned area)
{
    // Shifting a 32-bit value by 32 or more is undefined, so higher areas get no flag: area 3
    // gives 8, area 40 gives 0.
    return area < 32 ? 1u << area : 0u;
}

bool ReadTileXY(const NavMeshTileData& tile, int& x, int& y)
{
    // A blob too short for a header, an empty one included, has no position; x and y are then left
    // unset.
    if (tile.m_MeshData.size() < sizeof(dtMeshHeader))
        return false;
    dtMeshHeader header;
    // The header is copied out, so the byte storage needs no particular alignment.
    std::memcpy(&header, tile.m_MeshData.data(), sizeof(header));
    x = header.x;
    y = header.y;
    return true;
}

void AIUpdate()
{
    // The loop step stays registered after the manager is gone, so it must check for null.
    if (gNavMeshManager != nullptr)
        gNavMeshManager->Update();
}

void AIUpdatePostScript()
{
    if (gNavMeshManager == nullptr)
        return;
    // Obstacles go first, so that carving works on this frame's additions and removals.
    gNavMeshManager->UpdateNavMeshObstacles();
    gNavMeshManager->UpdateCarving();
}

// One slice of the agents' transform write-back.
struct UpdateTransformGetMessagesInfo
{
    // The three arrays start at the same agent: element i of each belongs to agent i of the slice.
    NavMeshAgent* const* agents;
    Transform** transforms;
    int* masks;
    int count;
    float deltaTime;
};
// Shared by every write-back, so only one may run at a time; the pointers inside are valid only
// until that write-back ends.
UpdateTransformGetMessagesInfo s_TransformJobs[NavMeshManager::kMaxTransformJobs];

void UpdateTransformsGetMessagesMultiThreaded(void* userData, unsigned index)
{
    // Each index works on its own slice of the arrays, so the jobs write to separate elements and
    // need no lock.
    UpdateTransformGetMessagesInfo& job = static_cast<UpdateTransformGetMessagesInfo*>(userData)[index];
    for (int i = 0; i < job.count; ++i)
        job.masks[i] = job.agents[i]->UpdateTransformGetMessageMask(job.deltaTime, job.transforms[i]);
}

bool FiniteVector(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

NavMeshManager& GetNavMeshManager()
{
    // Dereferences without a check: callers that may run without a manager must use
    // GetNavMeshManagerPtr.
    return *gNavMeshManager;
}

NavMeshManager* GetNavMeshManagerPtr()
{
    return gNavMeshManager;
}

void InitializeNavMeshManager()
{
    if (gNavMeshManager == nullptr)
        gNavMeshManager = NewWithLabel<NavMeshManager>(kMemAI);
    // Outlives the manager, so creating it again after a cleanup does not register the steps a
    // second time.
    static bool stepsRegistered = false;
    if (!stepsRegistered)
    {
        RegisterPlayerLoopStep(PlayerLoopPhase::kBeforeScriptUpdate, PlayerLoopStep::AIUpdate, &AIUpdate);
        RegisterPlayerLoopStep(PlayerLoopPhase::kAfterScriptUpdate, PlayerLoopStep::AIUpdatePostScript,
                               &AIUpdatePostScript);
        stepsRegistered = true;
    }
}

void CleanupNavMeshManager()
{
    DeleteWithLabel(gNavMeshManager, kMemAI);
    // Cleared only after the destructor has run, because the destructor still notifies agents,
    // obstacles and links.
    gNavMeshManager = nullptr;
}

// Splits the agents into jobs of nearly equal size, one more job for every 10 agents up to the
// maximum. With at least 3 jobs allowed, 25 agents give 25 / 10 + 1 = 3 jobs of 8, 8 and 9. No
// agents give no jobs.
void SplitAgentTransformJobs(int agents, std::vector<int>& jobs)
{
    jobs.clear();
    if (agents <= 0)
        return;
    const int count = std::min(agents / 10 + 1, int(NavMeshManager::kMaxTransformJobs));
    int left = agents;
    for (int j = 0; j < count; ++j)
    {
        // Dividing what is left by the jobs that are left makes the sizes add up exactly and
        // differ by at most one; the last job divides by 1 and takes the rest.
        const int take = left / (count - j);
        jobs.push_back(take);
        left -= take;
    }
}

bool TransformJobsPayOnWorkers(int agents, int workers)
{
    // The main thread sends every moved agent's transform message right after
    // the jobs, on transforms the workers have just written, so the cache
    // lines cross between cores twice a frame and the workers must be woken.
    // Measured on 15 shared cores (Release, bench_navigation), three workers
    // never beat the calling thread alone from 250 to 16,000 agents; below
    // this share of agents a thread the jobs run where they are called.
    constexpr int kAgentsAThreadThatPay = 4096;
    // The calling thread counts as one of the threads: with 3 workers, 16,000 / 4 = 4000 agents
    // stay on it, while 16,384 / 4 = 4096 go to the workers.
    return workers > 0 && agents / (workers + 1) >= kAgentsAThreadThatPay;
}

NavMeshManager::NavMeshManager()
{
    // These hooks are global to the navigation library and must be in place before it allocates
    // anything for this manager.
    dtAllocSetCustom(&LudraDetourAlloc, &LudraDetourFree, &LudraDetourAllocTemp, &LudraDetourFreeTemp,
                     &LudraDetourRealloc);
}

NavMeshManager::~NavMeshManager()
{
    // Runs while the carving and crowd objects still exist: it applies pending carve results and
    // takes the agents out of the crowd.
    Cleanup();
    if (m_Carving != nullptr)
        DeleteWithLabel(m_Carving, kMemAI);
    m_Carving = nullptr;
    if (m_Crowd != nullptr)
    {
        DeleteWithLabel(m_Crowd, kMemAI);
        FreeStaticQueries();
    }
    m_Crowd = nullptr;
    // Reset last, since library memory released above came from the custom functions and must
    // return through them.
    dtAllocSetCustom(nullptr, nullptr, nullptr, nullptr, nullptr);
}

// --- Loading ---

int NavMeshManager::LoadData(NavMeshData& data)
{
    // The first load sets the parameters; every later one must match them, as all layers share one
    // mesh.
    if (m_NavMesh == nullptr)
    {
        InitializeNavMeshSystems(data);
        // Initialization reports failure, or an asset without tiles, by leaving the mesh null.
        if (m_NavMesh == nullptr)
            return 0;
    }
    else if (!CompareNavMeshParams(data.GetNavMeshParams(), m_Params))
    {
        ErrorString("Loading additional NavMesh failed. NavMeshes must be baked using identical bake settings.");
        return 0;
    }
    const int layer = LoadDataInternal(data);
    if (layer == 0)
    {
        // Without this, a failed first load would leave an empty mesh whose parameters the next
        // load would have to match.
        if (m_Layers.empty())
            Cleanup();
        return 0;
    }
    // Agents may have registered before there was a mesh to stand on, so each is told about every
    // successful load.
    for (NavMeshAgent* agent : m_Agents)
        agent->OnNavMeshAdded();
    return layer;
}

void NavMeshManager::InitializeNavMeshSystems(NavMeshData& data)
{
    Cleanup();
    // An asset whose tiles are all empty creates no mesh and logs no error.
    bool anyTile = false;
    for (const NavMeshTileData& tile : data.GetNavMeshTiles())
        anyTile = anyTile || !tile.m_MeshData.empty();
    if (!anyTile)
        return;
    m_Params = data.GetNavMeshParams();
    m_QueryExtents = Vector3f(m_Params.walkableRadius, m_Params.walkableHeight, m_Params.walkableRadius);

    m_NavMesh = dtAllocNavMesh();
    // Every failure from here on goes through CleanupWithError, which frees what was already built
    // and sets m_NavMesh back to null.
    if (m_NavMesh == nullptr)
        return CleanupWithError("Out of memory");
    const dtNavMeshParams params = {m_Params.tileSize, m_Params.walkableHeight, m_Params.walkableRadius,
                                    m_Params.walkableClimb, m_Params.cellSize};
    if (dtStatusFailed(m_NavMesh->init(params)))
        return CleanupWithError("Initialization");
    m_NavMeshQuery = dtAllocNavMeshQuery(m_NavMesh, kQueryNodes);
    if (m_NavMeshQuery == nullptr)
        return CleanupWithError("Query allocation");
    m_HeightMeshQuery = NewWithLabel<HeightMeshQuery>(kMemAI);
    if (m_HeightMeshQuery == nullptr)
        return CleanupWithError("Height query allocation");
    // The height query gets a margin of 5% over the climb: 0.4 becomes 0.42.
    m_HeightMeshQuery->Init(m_Params.walkableClimb * 1.05f, m_Params.cellSize);
    // The crowd accepts agents up to ten times the baked radius, so a bake for 0.5 allows 5.
    if (!InitializeCrowdSystem(m_Params.walkableRadius * 10.0f))
        return CleanupWithError("Crowd initialization");
    InitializeCarvingSystem();
    // Obstacles registered before the mesh existed learn of it here.
    for (NavMeshObstacleInfo& info : m_Obstacles)
        info.obstacle->OnNavMeshInitialize();
}

int NavMeshManager::LoadDataInternal(NavMeshData& data)
{
    // No carve job may read the layer list while it changes.
    if (m_Carving != nullptr)
        m_Carving->ApplyCarveResults();
    // Cleanup sets the counter to 0, but 0 is what a failed load returns, so numbering starts at
    // 1. A refused load still uses up its number.
    const int layer = m_NextLayer == 0 ? 1 : m_NextLayer;
    m_NextLayer = layer + 1;

    // The record stays local until all tiles are in, so a refused asset never appears in m_Layers.
    LayerData record;
    record.data = &data;
    std::vector<NavMeshTileData>& tiles = data.GetNavMeshTiles();
    for (size_t i = 0; i < tiles.size(); ++i)
    {
        std::vector<uint8_t>& blob = tiles[i].m_MeshData;
        if (blob.empty())
            continue;
        dtTileRef ref = 0;
        // The flags are 0, so the mesh borrows the blob and does not free it; the vector must not
        // be resized or destroyed while the tile is in the mesh.
        const dtStatus status = m_NavMesh->addTile(blob.data(), int(blob.size()), 0, layer, &ref);
        if (dtStatusFailed(status))
        {
            if (dtStatusDetail(status, DT_WRONG_MAGIC | DT_WRONG_VERSION))
                ErrorString("Loading NavMesh failed - wrong format. Please rebake the NavMesh.");
            else if (dtStatusDetail(status, DT_OUT_OF_MEMORY))
                ErrorString("Loading NavMesh failed - out of memory.");
            else
                ErrorString(Format("Loading NavMesh tile #%i failed. Error code: %x", int(i), status).c_str());
            // A refused layer leaves nothing in the mesh: its tiles would point
            // into data that no layer keeps loaded.
            for (const std::pair<int, int>& placed : record.tiles)
                m_NavMesh->removeTile(m_NavMesh->getTileRefAt(layer, placed.first, placed.second), nullptr, nullptr);
            return 0;
        }
        const dtMeshTile* tile = m_NavMesh->getTileByRef(ref);
        // Tiles are remembered by position and not by reference, because the tile at a position
        // can be replaced by a carved one with another reference.
        record.tiles.emplace_back(tile->header->x, tile->header->y);
    }
    // Height data and links are added only after every tile was accepted, so the failure path
    // above has just tiles to undo.
    m_HeightMeshQuery->AddHeightData(layer, data.GetHeightMeshes().data(), int(data.GetHeightMeshes().size()),
                                     data.GetHeightmaps().data(), int(data.GetHeightmaps().size()));
    for (const AutoOffMeshLinkData& link : data.GetOffMeshLinks())
    {
        dtOffMeshConnectionParams params;
        std::memcpy(params.startPos, link.m_Start.GetPtr(), sizeof(params.startPos));
        std::memcpy(params.endPos, link.m_End.GetPtr(), sizeof(params.endPos));
        params.radius = link.m_Radius;
        params.costModifier = -1.0f;
        params.bidirectional = (link.m_LinkDirection & 1) != 0;
        params.flags = AreaFlags(link.m_Area);
        params.area = link.m_Area;
        params.linkType = link.m_LinkType;
        // Baked links have no component behind them; Update relies on the 0 to leave them out when
        // it renews references.
        params.userId = 0;
        const dtPolyRef ref = m_NavMesh->addOffMeshConnection(params);
        // A link the mesh refuses is skipped and does not fail the load.
        if (ref != 0)
            record.connections.push_back(ref);
    }
    // Must come before the layer is marked dirty, because source tiles are looked up through
    // m_Layers.
    m_Layers[layer] = std::move(record);
    if (m_Carving != nullptr)
        m_Carving->SetDirtyLayer(layer);
    return layer;
}

void NavMeshManager::UnloadData(int layer)
{
    if (m_Carving != nullptr)
        m_Carving->ApplyCarveResults();
    auto it = m_Layers.find(layer);
    // An unknown layer, such as the 0 of a failed load, is ignored.
    if (it == m_Layers.end())
        return;
    if (m_HeightMeshQuery != nullptr)
        m_HeightMeshQuery->RemoveHeightData(layer);
    if (m_NavMesh != nullptr)
    {
        for (const std::pair<int, int>& tile : it->second.tiles)
        {
            // Looked up now, because carving may have replaced the baked tile, or removed it and
            // left the position empty (0).
            const dtTileRef ref = m_NavMesh->getTileRefAt(layer, tile.first, tile.second);
            if (ref != 0)
                m_NavMesh->removeTile(ref, nullptr, nullptr);
        }
        for (dtPolyRef ref : it->second.connections)
            m_NavMesh->removeOffMeshConnection(ref);
    }
    m_Layers.erase(it);
    // With no layer left the mesh goes too, so the next load may bring different bake parameters.
    if (m_Layers.empty())
        Cleanup();
}

void NavMeshManager::PurgeData(const NavMeshData& data)
{
    // The layer numbers are collected first because UnloadData erases from m_Layers, which would
    // invalidate this iteration. One asset can be loaded as several layers.
    std::vector<int> layers;
    for (const auto& entry : m_Layers)
        if (entry.second.data == &data)
            layers.push_back(entry.first);
    for (int layer : layers)
        UnloadData(layer);
}

// The components stay registered and only let go of the mesh. Their callbacks must not register or
// unregister anything, since these loops walk the registries themselves.
void NavMeshManager::NotifyNavMeshCleanup()
{
    for (NavMeshAgent* agent : m_Agents)
        agent->RemoveFromCrowdSystem();
    for (NavMeshObstacleInfo& info : m_Obstacles)
        info.obstacle->OnNavMeshCleanup();
    for (OffMeshLink* link : m_Links)
        link->OnNavMeshCleanup();
}

void NavMeshManager::Cleanup()
{
    // Carve jobs read the layers' baked tiles: none may outlive them.
    if (m_Carving != nullptr)
        m_Carving->ApplyCarveResults();
    // Must run before anything is freed, so that components can still reach the mesh and the
    // crowd.
    NotifyNavMeshCleanup();
    // The query was created on the mesh and is therefore freed before it.
    if (m_NavMeshQuery != nullptr)
        dtFreeNavMeshQuery(m_NavMeshQuery);
    m_NavMeshQuery = nullptr;
    if (m_NavMesh != nullptr)
        dtFreeNavMesh(m_NavMesh);
    m_NavMesh = nullptr;
    if (m_HeightMeshQuery != nullptr)
        DeleteWithLabel(m_HeightMeshQuery, kMemAI);
    m_HeightMeshQuery = nullptr;
    // Numbering starts over, so a layer number kept from before a cleanup may later name a
    // different layer.
    m_NextLayer = 0;
    m_Layers.clear();
    // Values set for the old mesh do not carry over: the next initialization passes these defaults
    // to the crowd.
    m_CrowdPredictionTime = 2.0f;
    m_CrowdPathBudget = 100;
}

void NavMeshManager::CleanupWithError(const char* text)
{
    if (text != nullptr && text[0] != '\0')
        ErrorString(Format("Creating NavMesh failed: '%s'", text).c_str());
    else
        ErrorString("Creating NavMesh failed");
    Cleanup();
}

void NavMeshManager::GetReferencedInstanceIDs(std::set<int32_t>& ids) const
{
    for (const auto& entry : m_Layers)
        if (entry.second.data != nullptr)
            ids.insert(entry.second.data->GetInstanceID());
}

bool NavMeshManager::InitializeCrowdSystem(float maxAgentRadius)
{
    // The crowd outlives a mesh, so its creation and sampling sets are done once; the settings and
    // the mesh below are passed on every initialization.
    if (m_Crowd == nullptr)
    {
        m_Crowd = NewWithLabel<dtCrowd>(kMemAI);
        if (m_Crowd == nullptr)
            return false;
        if (!m_Crowd->init(4))
        {
            // Deleted so that the next load tries again instead of taking a half-built crowd for a
            // ready one.
            DeleteWithLabel(m_Crowd, kMemAI);
            m_Crowd = nullptr;
            return false;
        }
        static const uint8_t kSampling[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
        // Starting from a copy of set 0 keeps its other values; set 0 itself is not changed. Set 1
        // gets row 0 (5, 2, 1) and set 4 gets row 3 (7, 3, 3).
        dtObstacleAvoidanceParams params = *m_Crowd->getObstacleAvoidanceParams(0);
        for (int set = 1; set <= 4; ++set)
        {
            params.adaptiveDivs = kSampling[set - 1][0];
            params.adaptiveRings = kSampling[set - 1][1];
            params.adaptiveDepth = kSampling[set - 1][2];
            m_Crowd->setObstacleAvoidanceParams(set, &params);
        }
    }
    m_Crowd->setPredictionTime(m_CrowdPredictionTime);
    m_Crowd->setPathBudget(m_CrowdPathBudget);
    return m_Crowd->setNavMesh(m_NavMesh, m_HeightMeshQuery, maxAgentRadius, kQueryNodes);
}

void NavMeshManager::InitializeCarvingSystem()
{
    if (m_Carving == nullptr)
        m_Carving = NewWithLabel<NavMeshCarving>(kMemAI);
}

// --- Tiles for carving ---

const NavMeshTileData* NavMeshManager::FindSourceTile(int layer, int x, int y) const
{
    auto it = m_Layers.find(layer);
    if (it == m_Layers.end() || it->second.data == nullptr)
        return nullptr;
    // Searches the asset's blobs by the position in their headers, and the first match wins. The
    // returned pointer goes into the asset's vector and is valid only while that vector is
    // unchanged.
    for (const NavMeshTileData& tile : it->second.data->GetNavMeshTiles())
    {
        int tx, ty;
        if (ReadTileXY(tile, tx, ty) && tx == x && ty == y)
            return &tile;
    }
    return nullptr;
}

void NavMeshManager::GetSourceTileDataBounds(std::vector<TileLocation>& out) const
{
    // Results are appended to what out already holds. The total is an upper bound, as tiles
    // without a source are skipped.
    size_t total = out.size();
    for (const auto& entry : m_Layers)
        total += entry.second.tiles.size();
    out.reserve(total);
    for (const auto& entry : m_Layers)
        for (const std::pair<int, int>& placed : entry.second.tiles)
        {
            // The bounds come from the baked blob and not from the live tile, so carving does not
            // affect them.
            const NavMeshTileData* tile = FindSourceTile(entry.first, placed.first, placed.second);
            if (tile == nullptr)
                continue;
            dtMeshHeader header;
            // FindSourceTile returns only blobs at least as long as a header, so this copy stays
            // inside the data.
            std::memcpy(&header, tile->m_MeshData.data(), sizeof(header));
            TileLocation location;
            location.bounds = MinMaxAABB(Vector3f(header.bmin), Vector3f(header.bmax));
            location.x = header.x;
            location.y = header.y;
            location.layer = entry.first;
            out.push_back(location);
        }
}

bool NavMeshManager::GetSourceTileDataAt(int layer, int x, int y, const unsigned char*& data, int& size) const
{
    const NavMeshTileData* tile = FindSourceTile(layer, x, y);
    if (tile == nullptr || tile->m_MeshData.empty())
        return false;
    // Points into the asset's own blob: the caller may only read it and must not free it.
    data = tile->m_MeshData.data();
    size = int(tile->m_MeshData.size());
    return true;
}

bool NavMeshManager::GetSourceTileBounds(int layer, int x, int y, MinMaxAABB& bounds) const
{
    const NavMeshTileData* tile = FindSourceTile(layer, x, y);
    if (tile == nullptr)
        return false;
    dtMeshHeader header;
    std::memcpy(&header, tile->m_MeshData.data(), sizeof(header));
    bounds = MinMaxAABB(Vector3f(header.bmin), Vector3f(header.bmax));
    return true;
}

dtStatus NavMeshManager::RemoveTileAt(int layer, int x, int y)
{
    if (m_NavMesh == nullptr)
        return DT_FAILURE;
    const dtTileRef ref = m_NavMesh->getTileRefAt(layer, x, y);
    if (ref == 0)
        return DT_FAILURE;
    // Only the live tile goes; the layer's record keeps the position, so RestoreTileAt can bring
    // the baked tile back.
    return m_NavMesh->removeTile(ref, nullptr, nullptr);
}

void NavMeshManager::RestoreTileAt(int layer, int x, int y)
{
    if (m_NavMesh == nullptr)
        return;
    // The lookup is const, but addTile takes a writable pointer.
    NavMeshTileData* tile = const_cast<NavMeshTileData*>(FindSourceTile(layer, x, y));
    if (tile == nullptr || tile->m_MeshData.empty())
        return;
    const dtMeshTile* live = m_NavMesh->getTileAt(layer, x, y);
    if (live != nullptr)
    {
        // Baked tiles are used in place, so an equal pointer means that the baked tile is already
        // live.
        if (live->data == tile->m_MeshData.data())
            return;
        // The replacement has to go first, because a layer holds one tile at a position.
        m_NavMesh->removeTile(m_NavMesh->getTileRef(live), nullptr, nullptr);
    }
    m_NavMesh->addTile(tile->m_MeshData.data(), int(tile->m_MeshData.size()), 0, layer, nullptr);
}

void NavMeshManager::AddTile(unsigned char* data, int size, int layer)
{
    // Takes ownership of data, which must come from the navigation library's allocator: on success
    // the flag lets the mesh free it with the tile, on failure it is freed here.
    if (m_NavMesh == nullptr ||
        dtStatusFailed(m_NavMesh->addTile(data, size, DT_TILE_FREE_DATA, layer, nullptr)))
        dtFree(data);
}

// --- Registries ---

void NavMeshManager::RegisterAgent(NavMeshAgent& agent, int& handle)
{
    // The handle is the agent's index in m_Agents, and -1 means not registered.
    handle = int(m_Agents.size());
    m_Agents.push_back(&agent);
    m_NestingDirty = true;
    const NavMeshObstacle* obstacle = agent.GetGameObject().QueryComponent<NavMeshObstacle>();
    if (obstacle != nullptr && obstacle->GetManagerHandle() != -1)
        WarningStringObject("NavMeshAgent and NavMeshObstacle components are active at the same time. This can lead "
                            "to errorneous behavior.",
                            agent.GetGameObjectInstanceID());
}

void NavMeshManager::UnregisterAgent(int& handle)
{
    // Unregistering twice, or without having registered, ends here and does no harm.
    if (handle < 0 || size_t(handle) >= m_Agents.size())
    {
        handle = -1;
        return;
    }
    const int index = handle;
    // The last agent fills the gap, so removal costs the same at any size but changes the order.
    // Removing index 1 of three moves the agent at 2 to 1, and its handle must follow.
    m_Agents[size_t(index)] = m_Agents.back();
    m_Agents.pop_back();
    if (size_t(index) < m_Agents.size())
        m_Agents[size_t(index)]->GetManagerHandle() = index;
    handle = -1;
    // The removed agent may have been the parent that forced a single transform job.
    m_NestingDirty = true;
}

void NavMeshManager::RegisterObstacle(NavMeshObstacle& obstacle, int& handle)
{
    handle = int(m_Obstacles.size());
    NavMeshObstacleInfo info;
    info.obstacle = &obstacle;
    // The obstacle joins the crowd or carving later, in UpdateNavMeshObstacles, once its state is
    // known.
    m_Obstacles.push_back(info);
    const NavMeshAgent* agent = obstacle.GetGameObject().QueryComponent<NavMeshAgent>();
    if (agent != nullptr && agent->GetManagerHandle() != -1)
        WarningStringObject("NavMeshAgent and NavMeshObstacle components are active at the same time. This can lead "
                            "to errorneous behavior.",
                            obstacle.GetGameObjectInstanceID());
}

void NavMeshManager::UnregisterObstacle(int& handle)
{
    if (handle < 0 || size_t(handle) >= m_Obstacles.size())
    {
        handle = -1;
        return;
    }
    const int index = handle;
    NavMeshObstacleInfo& info = m_Obstacles[size_t(index)];
    // Both handles must be given back before the last entry overwrites this slot, as info refers
    // to the slot itself.
    if (info.carveHandle != -1 && m_Carving != nullptr)
        m_Carving->RemoveObstacle(info.carveHandle);
    if (info.crowdHandle != -1 && m_Crowd != nullptr)
        m_Crowd->RemoveObstacle(info.crowdHandle);
    m_Obstacles[size_t(index)] = m_Obstacles.back();
    m_Obstacles.pop_back();
    // When the removed entry was the last one, nothing moved and no handle needs changing.
    if (size_t(index) < m_Obstacles.size())
        m_Obstacles[size_t(index)].obstacle->GetManagerHandle() = index;
    handle = -1;
}

void NavMeshManager::RegisterOffMeshLink(OffMeshLink& link, int& handle)
{
    handle = int(m_Links.size());
    m_Links.push_back(&link);
}

void NavMeshManager::UnregisterOffMeshLink(int& handle)
{
    if (handle < 0 || size_t(handle) >= m_Links.size())
    {
        handle = -1;
        return;
    }
    const int index = handle;
    // Filled from the end as for agents, so the moved link needs its new index.
    m_Links[size_t(index)] = m_Links.back();
    m_Links.pop_back();
    if (size_t(index) < m_Links.size())
        m_Links[size_t(index)]->GetManagerHandle() = index;
    handle = -1;
}

// --- Off-mesh connections ---

dtPolyRef NavMeshManager::AddOffMeshConnection(const Vector3f& start, const Vector3f& end, uint32_t userId,
                                               bool bidirectional, uint8_t area)
{
    if (m_NavMesh == nullptr)
        return 0;
    // A connection between points that are not numbers could never be found again.
    if (!FiniteVector(start) || !FiniteVector(end))
        return 0;
    dtOffMeshConnectionParams params;
    std::memcpy(params.startPos, start.GetPtr(), sizeof(params.startPos));
    std::memcpy(params.endPos, end.GetPtr(), sizeof(params.endPos));
    // Links made at run time take the baked agent radius, whereas baked links bring their own.
    params.radius = m_Params.walkableRadius;
    params.costModifier = -1.0f;
    params.bidirectional = bidirectional ? 1 : 0;
    params.flags = AreaFlags(area);
    params.area = area;
    params.linkType = 0;
    // Update reads this back as the instance ID of an OffMeshLink; with 0 the connection counts as
    // having no component.
    params.userId = userId;
    return m_NavMesh->addOffMeshConnection(params);
}

void NavMeshManager::RemoveOffMeshConnection(dtPolyRef ref)
{
    if (m_NavMesh != nullptr)
        m_NavMesh->removeOffMeshConnection(ref);
}

void NavMeshManager::SetOffMeshConnectionCostOverride(dtPolyRef ref, float cost)
{
    if (m_NavMesh != nullptr)
        m_NavMesh->setOffMeshConnectionCostModifier(ref, cost);
}

void NavMeshManager::SetOffMeshConnectionActive(dtPolyRef ref, bool active)
{
    if (m_NavMesh == nullptr)
        return;
    const dtOffMeshConnection* connection = m_NavMesh->getOffMeshConnection(ref);
    if (connection == nullptr)
        return;
    // Non-zero flags mean active; when the state already fits, the mesh is left untouched.
    if (active == (connection->flags != 0))
        return;
    // A connection without flags passes no query filter that asks for one, which closes it to path
    // finding while its reference stays valid.
    m_NavMesh->setOffMeshConnectionFlags(ref, active ? AreaFlags(connection->area) : 0u);
}

bool NavMeshManager::GetOffMeshConnection(dtPolyRef ref, Vector3f& start, Vector3f& end, float& radius) const
{
    if (m_NavMesh == nullptr)
        return false;
    const dtOffMeshConnection* connection = m_NavMesh->getOffMeshConnection(ref);
    if (connection == nullptr)
        return false;
    start = Vector3f(connection->endPoints[0].pos);
    end = Vector3f(connection->endPoints[1].pos);
    radius = connection->radius;
    return true;
}

// --- Per frame ---

void NavMeshManager::Update()
{
    // The query exists only while a mesh does, so this skips frames with nothing loaded.
    if (m_NavMeshQuery == nullptr)
        return;
    if (m_Carving != nullptr)
        m_Carving->ApplyCarveResults();

    // Refreshing a link can replace its connection and so change the reference. Agents on a link
    // are therefore noted by the component's ID first and get the new reference afterwards.
    std::vector<std::pair<int, uint32_t>> onLinks;
    for (size_t i = 0; i < m_Agents.size(); ++i)
    {
        const dtPolyRef ref = m_Agents[i]->GetInternalAnimationPolyRef();
        uint32_t userId = 0;
        if (ref != 0 && dtStatusSucceed(m_NavMesh->getOffMeshConnectionUserId(ref, &userId)) && userId != 0)
            onLinks.emplace_back(int(i), userId);
    }
    UpdateOffMeshLinks();
    for (const std::pair<int, uint32_t>& entry : onLinks)
    {
        Object* object = Object::IDToPointer(int32_t(entry.second));
        // The ID is resolved again after the refresh, because the component may no longer exist.
        if (object == nullptr || !object->IsDerivedFrom(ClassID_OffMeshLink))
            continue;
        const dtPolyRef ref = static_cast<OffMeshLink*>(object)->GetConnectionRef();
        // The index was taken before the refresh, so it is checked against the current number of
        // agents.
        if (ref != 0 && size_t(entry.first) < m_Agents.size())
            m_Agents[size_t(entry.first)]->SetInternalAnimationPolyRef(ref);
    }
    // The crowd moves last, on a carved mesh and with current link references.
    UpdateCrowdSystem();
}

void NavMeshManager::UpdateOffMeshLinks()
{
    const bool playing = IsWorldPlaying();
    for (size_t i = 0; i < m_Links.size(); ++i)
    {
        if (playing)
            m_Links[i]->UpdateMovedPositions();
        else
            m_Links[i]->UpdatePositions();
    }
}

void NavMeshManager::UpdateNesting()
{
    m_NestingDirty = false;
    m_NestedAgents = false;
    for (NavMeshAgent* agent : m_Agents)
    {
        // Climbs through all ancestors, since an agent may sit several levels below another one.
        const Transform* transform = agent->GetGameObject().QueryComponentTransform();
        for (const Transform* up = transform != nullptr ? transform->GetParent() : nullptr; up != nullptr;
             up = up->GetParent())
        {
            const NavMeshAgent* above = up->GetGameObject().QueryComponent<NavMeshAgent>();
            // An ancestor that is not registered is not written by the jobs, so it does not count.
            if (above != nullptr && above->GetManagerHandle() != -1)
            {
                m_NestedAgents = true;
                // One nested pair is enough to force a single job, so the search ends here.
                return;
            }
        }
    }
}

void NavMeshManager::UpdateCrowdSystem()
{
    const TimeManager* time = GetTimeManagerPtr();
    const float dt = time != nullptr ? time->GetDeltaTime() : 0.0f;
    // A step of zero time, or no time manager, leaves the crowd and the transforms alone.
    if (dt == 0.0f || m_Agents.empty() || m_Crowd == nullptr)
        return;
    m_Crowd->update(dt);
    WriteBackAgentTransforms(dt);
}

void NavMeshManager::WriteBackAgentTransforms(float dt)
{
    if (m_Agents.empty())
        return;
    const int count = int(m_Agents.size());
    // The jobs write every mask, and a transform slot whenever its mask is
    // not 0; only such slots are read.
    dynamic_array<Transform*> transforms(kMemTempAlloc);
    dynamic_array<int> masks(kMemTempAlloc);
    transforms.resize_uninitialized(size_t(count));
    masks.resize_uninitialized(size_t(count));
    if (m_NestingDirty)
        UpdateNesting();
    // A child agent's world position depends on its parent's write: one
    // job keeps the agent order.
    if (m_NestedAgents)
        m_LastJobs.assign(1, count);
    else
        SplitAgentTransformJobs(count, m_LastJobs);
    // The slices lie end to end: jobs of 8, 8 and 9 agents start at 0, 8 and 16.
    int first = 0;
    for (size_t j = 0; j < m_LastJobs.size(); ++j)
    {
        UpdateTransformGetMessagesInfo& job = s_TransformJobs[j];
        // Raw pointers into the registry and the temporary arrays: none of these may be resized
        // until the jobs are done.
        job.agents = m_Agents.data() + first;
        job.transforms = transforms.data() + first;
        job.masks = masks.data() + first;
        job.count = m_LastJobs[j];
        job.deltaTime = dt;
        first += m_LastJobs[j];
    }
    m_LastJobsOnWorkers = TransformJobsPayOnWorkers(count, GetJobQueueThreadCount());
    if (m_LastJobsOnWorkers)
    {
        JobFence fence = JobFence();
        ScheduleJobForEachInternal(fence, &UpdateTransformsGetMessagesMultiThreaded, s_TransformJobs,
                                   int(m_LastJobs.size()), nullptr);
        // Waits for all jobs, because the masks are read and the temporary arrays released in this
        // function.
        CompleteFenceInternal(fence);
    }
    else
    {
        for (size_t j = 0; j < m_LastJobs.size(); ++j)
            UpdateTransformsGetMessagesMultiThreaded(s_TransformJobs, unsigned(j));
    }

    // The agents do not hear the moves they made themselves.
    MessageHandler* handler = GameObject::HasMessageHandler() ? &GameObject::GetMessageHandler() : nullptr;
    // Switched off for the agent class only, so other components still hear the move; it must be
    // switched on again after the loop.
    if (handler != nullptr)
        handler->SetMessageEnabled(NavMeshAgent::kClassID, kTransformChanged.messageID, false);
    // Messages go out on the calling thread in agent order. The mask is tested first because the
    // transform slot of a zero mask was never written.
    for (int i = 0; i < count; ++i)
        if (masks[size_t(i)] != 0 && transforms[size_t(i)] != nullptr)
            transforms[size_t(i)]->SendTransformChanged(masks[size_t(i)]);
    if (handler != nullptr)
        handler->SetMessageEnabled(NavMeshAgent::kClassID, kTransformChanged.messageID, true);
}

void NavMeshManager::UpdateNavMeshObstacles()
{
    for (NavMeshObstacleInfo& info : m_Obstacles)
    {
        NavMeshObstacle& obstacle = *info.obstacle;
        obstacle.UpdateState();
        // A resting obstacle cuts a hole in the mesh; any other is a shape in the crowd that
        // agents steer around. The code below moves it from one side to the other when this
        // changes.
        const bool resting = obstacle.GetCarving() && !obstacle.IsMoving();
        if (m_Carving != nullptr)
        {
            if (resting)
            {
                // A handle of -1 means not added yet, so a resting obstacle is added once and not
                // every frame.
                if (info.carveHandle == -1)
                    m_Carving->AddObstacle(obstacle, info.carveHandle);
            }
            else if (info.carveHandle != -1)
                m_Carving->RemoveObstacle(info.carveHandle);
        }
        if (m_Crowd == nullptr)
            continue;
        if (resting)
        {
            // Agents no longer need to avoid the shape once carving handles it. The tests for -1
            // rely on the handle being reset by the removal.
            if (info.crowdHandle != -1)
                m_Crowd->RemoveObstacle(info.crowdHandle);
            continue;
        }
        // When the crowd takes no more obstacles, this one is skipped for now and tried again next
        // frame.
        if (info.crowdHandle == -1 && !m_Crowd->AddObstacle(info.crowdHandle))
            continue;
        Vector3f center, x, y, z;
        obstacle.GetWorldCenterAndAxes(center, x, y, z);
        const Vector3f extents = obstacle.GetWorldExtents();
        const Vector3f& velocity = obstacle.GetVelocity();
        // A shape that is not a number would spread into every agent's
        // avoidance that samples it: the crowd keeps last frame's instead.
        if (!FiniteVector(center) || !FiniteVector(extents) || !FiniteVector(velocity) || !FiniteVector(x) ||
            !FiniteVector(y) || !FiniteVector(z))
            continue;
        m_Crowd->SetObstaclePositionAndVelocity(info.crowdHandle, center.GetPtr(), velocity.GetPtr());
        if (obstacle.GetShape() == kObstacleShapeBox)
            m_Crowd->SetObstacleBox(info.crowdHandle, extents.GetPtr(), x.GetPtr(), y.GetPtr(), z.GetPtr());
        else
            m_Crowd->SetObstacleCylinder(info.crowdHandle, extents.GetPtr(), x.GetPtr(), y.GetPtr(), z.GetPtr());
    }
}

void NavMeshManager::UpdateCarving()
{
    if (m_Carving == nullptr)
        return;
    // Preparation must come before the carve it sets up.
    m_Carving->PrepareCarving();
    m_Carving->Carve();
    // While playing, the results wait for the next Update or layer change; outside play they are
    // applied at once and do not depend on another frame.
    if (!IsWorldPlaying())
        m_Carving->ApplyCarveResults();
}

// --- Additive levels ---

void PostLoadLevelAdditiveStatic(const char* levelName, AwakeFromLoadQueue& queue, int mode)
{
    // The level loader's additive modes.
    if (mode != 1 && mode != 5)
        return;
    NavMeshSettings* added = nullptr;
    // Both loops stop at the first settings object: the break leaves the inner loop and the null
    // test ends the outer one.
    for (int q = 0; q < AwakeFromLoadQueue::kMaxQueues && added == nullptr; ++q)
        for (size_t i = 0; i < queue.GetQueueSize(q); ++i)
        {
            const AwakeFromLoadQueue::Item& item = queue.GetItem(q, i);
            if (item.object != nullptr && item.object->IsDerivedFrom(ClassID_NavMeshSettings))
            {
                added = static_cast<NavMeshSettings*>(item.object);
                break;
            }
        }
    if (added == nullptr)
        return;
    NavMeshSettings* own = NavMeshSettings::GetSceneSettings(added);
    // The scene's own settings must take over the data before the added object is destroyed; a
    // null level name is passed as an empty string.
    if (own != nullptr)
        own->AcquireNavMeshData(levelName != nullptr ? levelName : "", *added);
    // Destroyed even when the scene has no settings of its own to take over the data.
    DestroyObjectHighLevel(added);
}
