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
#include <benchmark/benchmark.h>

#include <list>
#include <vector>

#include "Runtime/AI/Internal/Crowd/Crowd.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshNode.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshTileBuilder.h"
#include "Runtime/Jobs/JobSystem.h"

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
} // namespace
