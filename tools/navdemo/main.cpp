// navdemo [--tiles N] [--agents N] [--workers N] [--frames N]: a crowd
// crossing a grid of navigation tiles. The tiles are written as a
// NavMeshData asset and read back through its transfer, joined into one
// mesh; the agents start along the south edge and walk to the north, at
// 30 frames a second on the job workers; then the run is replayed with no
// workers and every frame's positions are compared bit for bit.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "Runtime/AI/Internal/Crowd/Crowd.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshTileBuilder.h"
#include "Runtime/AI/NavMeshData.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/File/SerializationCaching/CachedWriter.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
// One unit of ground per cell: this is also the stored tile size, so 4 tiles a side make a grid 64
// units wide.
const int kCellsPerTile = 16;
// A fixed step, not measured time, so that the threaded and the serial run advance by the same
// amounts.
const float kStep = 1.0f / 30.0f;
const int kPathBudget = 20000;

struct Options
{
    int tiles = 4;
    int agents = 1000;
    int workers = 3;
    int frames = 600;
};

// Options not named keep their defaults, and a repeated one takes its last value. On false the
// reason has already been printed.
bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string name = argv[i];
        // Picking the field by pointer lets all four options share one parse and one range check;
        // an unknown name gives null.
        int* target = name == "--tiles"     ? &options.tiles
                      : name == "--agents"  ? &options.agents
                      : name == "--workers" ? &options.workers
                      : name == "--frames"  ? &options.frames
                                            : nullptr;
        if (target == nullptr || i + 1 >= argc)
        {
            std::fprintf(stderr, "navdemo: unknown option or missing value: %s\n", argv[i]);
            return false;
        }
        char* end = nullptr;
        // The increment moves on to the value, so from here argv[i] is the number while name still
        // holds the option.
        const long value = std::strtol(argv[++i], &end, 10);
        // The first test catches a value with no digits, the second trailing text such as "12x". A
        // number too large for long comes back as the limit of long and fails the range test, so
        // the cast to int below loses nothing.
        if (end == argv[i] || *end != '\0' || value < 0 || value > 100000)
        {
            std::fprintf(stderr, "navdemo: %s needs a whole number from 0 to 100000\n", name.c_str());
            return false;
        }
        *target = int(value);
    }
    // The loop lets 0 through for every option. No agents or no frames is accepted, but a grid
    // needs at least one tile a side.
    if (options.tiles < 1 || options.tiles > 64 || options.workers > 127)
    {
        std::fprintf(stderr, "navdemo: --tiles takes 1 to 64, --workers at most 127\n");
        return false;
    }
    return true;
}

// The grid as a stored asset, read back: the tiles the mesh reads in place.
NavMeshData* WriteAndReadGrid(int tiles)
{
    NavMeshData* written =
        static_cast<NavMeshData*>(Object::Produce(ClassID_NavMeshData, 0, kMemBaseObject, kCreateAndRegister));
    // tiles counts one side, so the default of 4 writes 16 tiles, row by row.
    for (int y = 0; y < tiles; ++y)
        for (int x = 0; x < tiles; ++x)
        {
            dtQuadGridTile desc;
            desc.tileX = x;
            desc.tileY = y;
            desc.cells = kCellsPerTile;
            const std::vector<unsigned char> blob = dtWriteTileBlob(dtQuadGridSections(desc));
            written->GetNavMeshTiles().push_back(NavMeshTileData{std::vector<uint8_t>(blob.begin(), blob.end())});
        }
    written->SetNavMeshParams(NavMeshParams{float(kCellsPerTile), 2.0f, 0.5f, 0.5f, 1.0f});
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter cacher(bytes);
    StreamedBinaryWrite<false> write;
    CachedWriter& writer = write.Init(0);
    writer.InitWrite(cacher);
    written->Transfer(write);
    // The write has to be completed before bytes is read below. The first object is destroyed
    // next, so the one returned gets its content from the bytes alone.
    writer.CompleteWriting();
    DestroySingleObject(written);

    NavMeshData* read =
        static_cast<NavMeshData*>(Object::Produce(ClassID_NavMeshData, 0, kMemBaseObject, kCreateAndRegister));
    ReadStreamedFromMemory<false>(bytes.data(), bytes.size(), [&](auto& r) { read->Transfer(r); });
    return read;
}

// What one run leaves behind for the comparison. RunCrowd appends to it, so each run needs a fresh
// one.
struct Run
{
    // x, y and z for each agent in index order, frame after frame: 1000 agents over 600 frames
    // make 1,800,000 floats.
    std::vector<float> positions;
    int jobs = 0;
    std::vector<int> arrived;
};

dtCrowdAgentParams Walker()
{
    // Zeroed first, so the fields not set below hold zero and not leftover memory.
    dtCrowdAgentParams p = {};
    p.radius = 0.4f;
    p.height = 2.0f;
    p.maxAcceleration = 8.0f;
    p.maxSpeed = 3.5f;
    p.includeFlags = 0xffffffffu;
    p.avoidancePriority = 50;
    p.updateFlags = DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_AUTO_TRAVERSE_OFFMESH | DT_CROWD_AUTO_BRAKING;
    return p;
}

// Each call builds its own job system and crowd and shares just the const mesh with the other
// call. Returns false when the crowd cannot be set up or an agent cannot be placed.
bool RunCrowd(const dtNavMesh& mesh, const Options& options, int workers, bool print, Run& run)
{
    // The count is one above the workers: 3 workers pass 4, and the serial run passes 1.
    CreateJobSystem(workers + 1);
    bool ok = true;
    {
        // The inner scope destroys the crowd before the job system it ran on is taken down.
        dtCrowd crowd;
        ok = crowd.init(4) && crowd.setNavMesh(&mesh, nullptr, 0.5f, 4096);
        // A thousand agents asking at once: the crowd's default of 100
        // search iterations an update would serve them over many seconds.
        crowd.setPathBudget(kPathBudget);
        const float width = float(options.tiles * kCellsPerTile);
        const int perRow = int(width) - 1;
        // Rounds up so that a part-filled row counts. With 4 tiles and 1000 agents, perRow is 63
        // and rows is (1000 + 62) / 63 = 16; the block starts at z 0.5 to 15.5, and the shift of
        // 64 - 16 - 1 = 47 puts its targets at 47.5 to 62.5.
        const int rows = perRow > 0 ? (options.agents + perRow - 1) / perRow : 0;
        // Each agent keeps its place in the block: the block moves north.
        const float shift = width - float(rows) - 1.0f;
        std::vector<float> targets;
        const dtCrowdAgentParams params = Walker();
        for (int i = 0; i < options.agents && ok; ++i)
        {
            const float pos[3] = {1.0f + float(i % perRow), 0.0f, 0.5f + float(i / perRow)};
            dtCrowdHandle h = -1;
            if (!crowd.addAgent(h, pos, &params))
            {
                std::fprintf(stderr, "navdemo: agent %d could not be placed\n", i);
                ok = false;
                break;
            }
            // A block too deep for the grid gives a negative shift: 240 agents on one tile fill 16
            // rows, so shift is -1. The clamp then makes the target the starting point instead of
            // sending agents south.
            const float target[3] = {pos[0], 0.0f, pos[2] + (shift > 0.0f ? shift : 0.0f)};
            targets.insert(targets.end(), target, target + 3);
            crowd.requestMoveTarget(h, target);
        }
        for (int f = 1; f <= options.frames && ok; ++f)
        {
            crowd.update(kStep);
            if (f == 1)
            {
                run.jobs = crowd.getLastJobCount();
                if (print)
                    std::printf("Navigation: crowd %d agents in %d jobs\n", crowd.getActiveAgentCount(), run.jobs);
            }
            int arrived = 0;
            for (int i = 0; i < options.agents; ++i)
            {
                // Agent i is looked up by the order it was added in, which is also the order of
                // targets.
                const dtCrowdAgent* agent = crowd.getAgent(i);
                run.positions.insert(run.positions.end(), agent->npos, agent->npos + 3);
                const float dx = agent->npos[0] - targets[size_t(i) * 3];
                const float dz = agent->npos[2] - targets[size_t(i) * 3 + 2];
                // Arrived means less than one unit from the target on the ground, height left out.
                // It is counted afresh each frame, so an agent pushed away again drops out of the
                // count.
                arrived += dx * dx + dz * dz < 1.0f ? 1 : 0;
            }
            run.arrived.push_back(arrived);
            if (print && (f % 100 == 0 || f == options.frames))
                std::printf("Navigation: frame %d, %d of %d arrived\n", f, arrived, options.agents);
        }
    }
    // Failures above clear ok instead of returning, so this is reached on every path and the next
    // run can create its own job system.
    DestroyJobSystem();
    return ok;
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
        return 1;
    // The class has to be registered and initialized before WriteAndReadGrid asks for an object of
    // it.
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterClass_NavMeshData();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClass();

    NavMeshData* data = WriteAndReadGrid(options.tiles);
    const NavMeshParams& stored = data->GetNavMeshParams();
    dtNavMeshParams params = {stored.tileSize, stored.walkableHeight, stored.walkableRadius, stored.walkableClimb,
                              stored.cellSize};
    dtNavMesh mesh;
    if (dtStatusFailed(mesh.init(params)))
    {
        std::fprintf(stderr, "navdemo: the mesh could not be made\n");
        return 1;
    }
    int polygons = 0;
    for (NavMeshTileData& tile : data->GetNavMeshTiles())
    {
        // The mesh is given the tile's own storage, so data must stay alive and its tile vectors
        // unresized until both runs are over.
        const dtStatus status = mesh.addTile(tile.m_MeshData.data(), int(tile.m_MeshData.size()), 0, 0, nullptr);
        if (dtStatusFailed(status))
        {
            std::fprintf(stderr, "navdemo: a tile was refused (status 0x%08x)\n", status);
            return 1;
        }
        // The blob starts with its header, so the polygon count is read straight from the front.
        polygons += reinterpret_cast<const dtMeshHeader*>(tile.m_MeshData.data())->polyCount;
    }
    std::printf("Navigation: mesh %d tiles, %d polygons\n", mesh.getTileCount(), polygons);

    // One path from corner to corner, tried before any crowd runs, shows that the tiles were
    // joined into connected ground.
    dtNavMeshQuery query;
    query.initPools(&mesh, 4096);
    dtQueryFilter filter;
    const float width = float(options.tiles * kCellsPerTile);
    const float start[3] = {0.5f, 0.0f, 0.5f}, end[3] = {width - 0.5f, 0.0f, width - 0.5f};
    const float ext[3] = {0.5f, 1.0f, 0.5f};
    dtPolyRef startRef = 0, endRef = 0;
    query.findNearestPoly(start, ext, &filter, &startRef, nullptr);
    query.findNearestPoly(end, ext, &filter, &endRef, nullptr);
    dtStatus status = query.initSlicedFindPath(startRef, endRef, start, end, &filter);
    // Each call does at most 4096 search iterations, so a long search takes several rounds before
    // its status leaves in progress.
    while (dtStatusInProgress(status))
        status = query.updateSlicedFindPath(4096, nullptr);
    int count = 0;
    std::vector<dtPolyRef> path(4096);
    if (dtStatusSucceed(query.finalizeSlicedFindPath(&count)))
        query.getPath(path.data(), &count, int(path.size()));
    // Room for 16 corners of three floats; the limit passed to findStraightPath must match.
    float corners[16 * 3];
    int ncorners = 0;
    if (count > 0)
        query.findStraightPath(start, end, path.data(), count, corners, nullptr, nullptr, &ncorners, 16);
    if (count == 0 || ncorners == 0)
    {
        std::fprintf(stderr, "navdemo: no path across the grid\n");
        return 1;
    }
    std::printf("Navigation: path %d polygons, %d corners\n", count, ncorners);

    Run threaded, serial;
    if (!RunCrowd(mesh, options, options.workers, true, threaded) || !RunCrowd(mesh, options, 0, false, serial))
        return 1;
    // Sizes are compared first so that memcmp stays inside both arrays. It compares bits, not
    // values: 0.0 and -0.0 count as different.
    if (threaded.positions.size() != serial.positions.size() ||
        std::memcmp(threaded.positions.data(), serial.positions.data(), sizeof(float) * serial.positions.size()) != 0)
    {
        std::printf("Navigation: serial and threaded differ\n");
        return 1;
    }
    std::printf("Navigation: serial and threaded agree\n");
    DestroySingleObject(data);
    return 0;
}
