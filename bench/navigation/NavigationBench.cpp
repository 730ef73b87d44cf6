// The navigation core against plain work on the same data.
//
// Crowd frame: 1000 agents over a 4 x 4-tile mesh of 8 x 8 unit cells, sent
// across it, 30 frames in before timing; each iteration one dtCrowd::update
// of 1/30 s, a fixed 100 iterations so both runs cover the same frames.
// Measure: on 3 job workers (16 jobs). Anchor: the same frames with no
// workers (one job), which give the same bytes (the crowd tests check it).
// Wall time, since the measure's work is on other threads.
//
// Path search: one A* from corner to corner of a 32 x 32-tile mesh of
// 2 x 2-cell tiles (4096 polygons), in slices until done, with 4096 nodes.
// Anchor: a breadth-first flood of the same polygons along their links in
// the same node pool (a node per polygon reached, a first-in first-out
// queue), which is the walk the search cannot do with less.
//
// Tiles: adding and removing 100 tiles of 2 x 2 cells (recorded, no goal).
//
// Carving: one baked tile of 16 x 16 unit cells (256 polygons) carved under
// 1, 4 and 8 boxes of 1 x 1 x 1 spread over it, as a carve job does
// (CarveNavMeshTile, freeing the result). Anchor: copying the same blob and
// adding it back in place of the live tile, the cheapest restore a carving
// pass makes.
//
// Agent write-back: 1000 registered agents standing on a 4 x 4-tile mesh,
// each frame's write of the crowd's positions and turns to their transforms
// and the change messages after it (the manager's transform step), on 3 job
// workers against none. Wall time, as the crowd frame.
#include <benchmark/benchmark.h>

#include <cstring>

#include <list>
#include <vector>

#include "Runtime/AI/Internal/Components/NavMeshAgent.h"
#include "Runtime/AI/Internal/Crowd/Crowd.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshAlloc.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshNode.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshTileBuilder.h"
#include "Runtime/AI/Internal/Obstacles/NavMeshTileCarving.h"
#include "Runtime/AI/NavMeshManager.h"
#include "Runtime/AI/NavMeshModule.h"
#include "Runtime/AI/NavMeshSettings.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
struct Mesh
{
    Mesh(int tiles, int cells)
    {
        dtNavMeshParams params = {float(cells), 2.0f, 0.5f, 0.5f, 1.0f};
        mesh.init(params);
        for (int y = 0; y < tiles; ++y)
            for (int x = 0; x < tiles; ++x)
            {
                dtQuadGridTile desc;
                desc.tileX = x;
                desc.tileY = y;
                desc.cells = cells;
                blobs.push_back(dtWriteTileBlob(dtQuadGridSections(desc)));
                mesh.addTile(blobs.back().data(), int(blobs.back().size()), 0, 0, nullptr);
            }
    }
    dtPolyRef at(float x, float z) const
    {
        const float c[3] = {x, 0, z}, ext[3] = {0.1f, 1, 0.1f};
        float nearest[3];
        return mesh.findNearestPoly(c, ext, nearest);
    }
    dtNavMesh mesh;
    std::list<std::vector<unsigned char>> blobs;
};

void CrowdFrames(benchmark::State& state, int cores)
{
    CreateJobSystem(cores);
    {
        Mesh m(4, 8);
        dtCrowd crowd;
        crowd.init(1000);
        crowd.setNavMesh(&m.mesh, nullptr, 0.5f, 4096);
        dtCrowdAgentParams p = {};
        p.radius = 0.4f;
        p.height = 2.0f;
        p.maxAcceleration = 8.0f;
        p.maxSpeed = 3.0f;
        p.includeFlags = 0xffffffffu;
        p.avoidancePriority = 50;
        p.updateFlags = DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_AUTO_TRAVERSE_OFFMESH | DT_CROWD_AUTO_BRAKING;
        for (int i = 0; i < 1000; ++i)
        {
            const float pos[3] = {0.5f + float(i % 40) * 0.8f, 0, 0.5f + float(i / 40) * 0.4f};
            dtCrowdHandle h = -1;
            crowd.addAgent(h, pos, &p);
            const float target[3] = {pos[0], 0, 31.5f - float(24 - i / 40) * 0.4f};
            crowd.requestMoveTarget(h, target);
        }
        for (int i = 0; i < 30; ++i)
            crowd.update(1.0f / 30.0f);
        for (auto _ : state)
            crowd.update(1.0f / 30.0f);
        state.counters["jobs"] = float(crowd.getLastJobCount());
        benchmark::DoNotOptimize(crowd.getAgent(999)->npos[0]);
    }
    DestroyJobSystem();
}

void BM_CrowdFrame1000AgentsThreeWorkers(benchmark::State& state)
{
    CrowdFrames(state, 4);
}
BENCHMARK(BM_CrowdFrame1000AgentsThreeWorkers)->Iterations(100)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_CrowdFrame1000AgentsNoWorkers(benchmark::State& state)
{
    CrowdFrames(state, 1);
}
BENCHMARK(BM_CrowdFrame1000AgentsNoWorkers)->Iterations(100)->UseRealTime()->Unit(benchmark::kMillisecond);

Mesh& BigMesh()
{
    static Mesh mesh(32, 2);
    return mesh;
}

void BM_AStar4096NodesAcross32x32Tiles(benchmark::State& state)
{
    Mesh& m = BigMesh();
    dtNavMeshQuery query;
    query.initPools(&m.mesh, 4096);
    dtQueryFilter filter;
    const float a[3] = {0.5f, 0, 0.5f}, b[3] = {63.5f, 0, 63.5f};
    const dtPolyRef start = m.at(0.5f, 0.5f), end = m.at(63.5f, 63.5f);
    std::vector<dtPolyRef> path(4096);
    int nodes = 0;
    for (auto _ : state)
    {
        dtStatus status = query.initSlicedFindPath(start, end, a, b, &filter);
        while (dtStatusInProgress(status))
            status = query.updateSlicedFindPath(4096, nullptr);
        int n = 0;
        query.finalizeSlicedFindPath(&n);
        nodes = query.getNodePool()->getNodeCount();
        query.getPath(path.data(), &n, int(path.size()));
        benchmark::DoNotOptimize(n);
    }
    state.counters["nodes"] = float(nodes);
}
BENCHMARK(BM_AStar4096NodesAcross32x32Tiles)->Unit(benchmark::kMicrosecond);

void BM_FloodSamePolygonsInTheSamePool(benchmark::State& state)
{
    Mesh& m = BigMesh();
    dtNodePool pool(4096, 1024);
    std::vector<dtNode*> queue(4096);
    const dtPolyRef start = m.at(0.5f, 0.5f);
    int reached = 0;
    for (auto _ : state)
    {
        pool.clear();
        int head = 0, tail = 0;
        dtNode* first = pool.getNode(start);
        first->flags = DT_NODE_CLOSED;
        queue[tail++] = first;
        while (head < tail)
        {
            const dtNode* node = queue[head++];
            for (int k = m.mesh.getFirstLink(node->id); k != -1; k = m.mesh.getLink(k).next)
            {
                dtNode* next = pool.getNode(m.mesh.getLink(k).ref);
                if (next == nullptr || next->flags != 0)
                    continue;
                next->flags = DT_NODE_CLOSED;
                queue[tail++] = next;
            }
        }
        reached = tail;
        benchmark::DoNotOptimize(reached);
    }
    state.counters["nodes"] = float(reached);
}
BENCHMARK(BM_FloodSamePolygonsInTheSamePool)->Unit(benchmark::kMicrosecond);

void BM_AddAndRemove100Tiles(benchmark::State& state)
{
    dtNavMeshParams params = {2.0f, 2.0f, 0.5f, 0.5f, 1.0f};
    std::vector<std::vector<unsigned char>> blobs;
    for (int i = 0; i < 100; ++i)
    {
        dtQuadGridTile desc;
        desc.tileX = i % 10;
        desc.tileY = i / 10;
        blobs.push_back(dtWriteTileBlob(dtQuadGridSections(desc)));
    }
    dtNavMesh mesh;
    mesh.init(params);
    std::vector<dtTileRef> refs(100);
    for (auto _ : state)
    {
        for (int i = 0; i < 100; ++i)
            mesh.addTile(blobs[size_t(i)].data(), int(blobs[size_t(i)].size()), 0, 0, &refs[size_t(i)]);
        for (int i = 0; i < 100; ++i)
            mesh.removeTile(refs[size_t(i)], nullptr, nullptr);
    }
}
BENCHMARK(BM_AddAndRemove100Tiles)->Unit(benchmark::kMicrosecond);

std::vector<unsigned char>& CarveTile()
{
    static std::vector<unsigned char> blob = [] {
        dtQuadGridTile desc;
        desc.cells = 16;
        return dtWriteTileBlob(dtQuadGridSections(desc));
    }();
    return blob;
}

NavMeshCarveData Box(float x, float z)
{
    NavMeshCarveData c;
    c.shape = kObstacleShapeBox;
    c.center = Vector3f(x, 0.5f, z);
    c.extents = Vector3f(0.5f, 0.5f, 0.5f);
    c.xAxis = Vector3f(1, 0, 0);
    c.yAxis = Vector3f(0, 1, 0);
    c.zAxis = Vector3f(0, 0, 1);
    c.bounds = MinMaxAABB(c.center - c.extents, c.center + c.extents);
    return c;
}

void BM_CarveTile256Polygons(benchmark::State& state)
{
    const std::vector<unsigned char>& blob = CarveTile();
    std::vector<NavMeshCarveData> boxes;
    for (int i = 0; i < int(state.range(0)); ++i)
        boxes.push_back(Box(2.5f + float(i % 4) * 3.7f, 3.0f + float(i / 4) * 8.0f));
    int code = -1, size = 0;
    for (auto _ : state)
    {
        unsigned char* out = nullptr;
        code = CarveNavMeshTile(&out, &size, blob.data(), int(blob.size()), int(boxes.size()), boxes.data(), 2.0f,
                                0.5f, 16.0f);
        dtFree(out);
    }
    state.counters["code"] = float(code);
    state.counters["bytes"] = float(size);
}
BENCHMARK(BM_CarveTile256Polygons)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_CopyTileAndAddItBack(benchmark::State& state)
{
    const std::vector<unsigned char>& blob = CarveTile();
    dtNavMeshParams params = {16.0f, 2.0f, 0.5f, 0.5f, 1.0f};
    dtNavMesh mesh;
    mesh.init(params);
    dtTileRef ref = 0;
    for (auto _ : state)
    {
        unsigned char* copy = static_cast<unsigned char*>(dtAlloc(blob.size()));
        std::memcpy(copy, blob.data(), blob.size());
        if (ref != 0)
            mesh.removeTile(ref, nullptr, nullptr);
        mesh.addTile(copy, int(blob.size()), DT_TILE_FREE_DATA, 0, &ref);
    }
}
BENCHMARK(BM_CopyTileAndAddItBack)->Unit(benchmark::kMicrosecond);

bool Quiet(LogType, const char*, va_list)
{
    return true;
}

template <class T>
T* Make()
{
    return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
}

// The navigation classes started once, as the engine starts them.
void StartNavigationClasses()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    SetLogEntryHandler(&Quiet);
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterModuleClasses_AI();
    RegisterClass_TimeManager();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    GameObject::InitializeMessageIdentifiers();
    InitializeModule_AI();
    Object::CallInitializeClass();
    Object::CallPostInitializeClass();
    GameObject::InitializeMessageHandlers();
    ManagerContextInitializeClasses();
    SetManagerPtrInContext(ManagerContext::kTimeManager, Make<TimeManager>());
    NavMeshAreas* areas = Make<NavMeshAreas>();
    areas->Reset();
    SetManagerPtrInContext(ManagerContext::kNavMeshAreas, areas);
}

void AgentWriteBack(benchmark::State& state, int cores, int agents = 1000)
{
    StartNavigationClasses();
    CreateJobSystem(cores);
    NavMeshData* data = Make<NavMeshData>();
    NavMeshParams params;
    params.walkableHeight = 2.0f;
    params.walkableRadius = 0.5f;
    params.walkableClimb = 0.4f;
    data->SetNavMeshParams(params);
    dtQuadGridTile desc;
    desc.cells = 8;
    SetQuadGridTiles(*data, 4, desc);
    NavMeshManager& manager = GetNavMeshManager();
    manager.LoadData(*data);
    std::vector<GameObject*> objects;
    for (int i = 0; i < agents; ++i)
    {
        GameObject* go = Make<GameObject>();
        Transform* transform = Make<Transform>();
        GameObject::AddComponentInternal(*go, *transform);
        transform->Reset();
        // Past the first thousand the agents stand on those before them.
        transform->SetPosition(Vector3f(0.5f + float(i % 40) * 0.8f, 0, 0.5f + float((i / 40) % 25) * 0.4f));
        go->Activate();
        NavMeshAgent* agent = Make<NavMeshAgent>();
        agent->Reset();
        GameObject::AddComponentInternal(*go, *agent);
        go->SetSupportedMessagesDirty();
        agent->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        objects.push_back(go);
    }
    for (auto _ : state)
        manager.WriteBackAgentTransforms(1.0f / 30.0f);
    state.counters["jobs"] = float(manager.GetLastTransformJobs().size());
    state.counters["on_workers"] = manager.GetLastTransformJobsOnWorkers() ? 1.0 : 0.0;
    for (GameObject* go : objects)
        DestroyObjectHighLevel(go);
    manager.Cleanup();
    DestroyObjectHighLevel(data);
    DestroyJobSystem();
}

void BM_AgentWriteBack1000AgentsThreeWorkers(benchmark::State& state)
{
    AgentWriteBack(state, 4);
}
BENCHMARK(BM_AgentWriteBack1000AgentsThreeWorkers)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_AgentWriteBack1000AgentsNoWorkers(benchmark::State& state)
{
    AgentWriteBack(state, 1);
}
BENCHMARK(BM_AgentWriteBack1000AgentsNoWorkers)->UseRealTime()->Unit(benchmark::kMicrosecond);
// Where the write-back goes to the workers: no goal, the parallel path's figure.
void BM_AgentWriteBack16384AgentsThreeWorkers(benchmark::State& state)
{
    AgentWriteBack(state, 4, 16384);
}
BENCHMARK(BM_AgentWriteBack16384AgentsThreeWorkers)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_AgentWriteBack16384AgentsNoWorkers(benchmark::State& state)
{
    AgentWriteBack(state, 1, 16384);
}
BENCHMARK(BM_AgentWriteBack16384AgentsNoWorkers)->UseRealTime()->Unit(benchmark::kMicrosecond);
} // namespace
