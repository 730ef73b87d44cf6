// One frame of the whole crowd (dtCrowd::update): six kinds of job over
// contiguous slices of the active agents, one kind after another, with the
// steps that touch several agents at once on the main thread between them.
//
// Jobs write only the agents of their own slice and use the query of their
// slot. What they read of other agents (positions, velocities, desired
// velocities, sizes, priorities and neighbour lists) comes from a copy taken
// on the main thread before each pass that reads it, so a frame gives the
// same bytes for every split and worker count.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "Runtime/AI/Internal/Crowd/Crowd.h"
#include "Runtime/AI/Internal/HeightMesh/HeightMeshQuery.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshAlloc.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshGeometry.h"
#include "Runtime/AI/Internal/Obstacles/ObstacleShapes.h"
#include "Runtime/Jobs/JobSystem.h"

namespace
{
// One query per job index, so jobs running side by side never share search state. Slot 0 also
// serves the case where everything runs on the calling thread.
dtNavMeshQuery* gMTNavMeshQuery[DT_CROWD_MAX_JOBS] = {};
const int kJobQueryNodes = 500;
const int kMinAgentsPerJob = 50;
// Upper bound on the search effort one agent may spend on a repair in a frame. A search that has
// not reached its end by then counts as failed.
const int kRepairIterations = 128;
// Sizes the stack buffer that receives the repaired stretch of path.
const int kRepairPolys = 128;

// What other agents' jobs may read of an agent during one pass.
struct AgentCopy
{
    float pos[3];
    float vel[3];
    float dvel[3];
    float radius;
    float height;
    uint8_t priority;
    int nneis;
    // Entries use the numbering of the proximity grid: values below the number of active agents
    // are active indices, higher ones are obstacles. Only the first nneis are filled.
    int neis[DT_CROWDAGENT_MAX_NEIGHBOURS];
};

float Length2D(const float* v)
{
    return std::sqrt(v[0] * v[0] + v[2] * v[2]);
}

// Unit direction on the ground plane, with height ignored. If the points coincide horizontally the
// result is the zero vector, which callers can scale like any other.
void Heading2D(float* out, const float* from, const float* to)
{
    dtVset(out, to[0] - from[0], 0.0f, to[2] - from[2]);
    const float length = Length2D(out);
    if (length > 0.0f)
        dtVscale(out, out, 1.0f / length);
}
} // namespace

// State of one frame, living on the stack of dtCrowd::update. The passes that run as jobs share
// the signature (active index, query), so run can take any of them as a template argument; the
// remaining methods loop over the agents themselves and belong on the main thread.
struct CrowdUpdate
{
    dtCrowd& crowd;
    float dt;
    int jobs;
    // begin and count describe the slice of each job in active indices. The slices are contiguous
    // and do not overlap, which is what lets a pass write to its agent without locks.
    int begin[DT_CROWD_MAX_JOBS];
    int count[DT_CROWD_MAX_JOBS];
    // One entry per active agent, allocated and freed by dtCrowd::update. It is only as fresh as
    // the last takeCopy.
    AgentCopy* copy;

    // Two numberings are in use. Active indices are dense and key the slices, copies and neighbour
    // lists; slots are the agents' lasting places and key the filters and animations. Mixing them
    // up works only while no agent has left a gap.
    dtCrowdAgent& agentAt(int active) const { return crowd.m_agents[crowd.m_activeAgents[active]]; }
    int slotAt(int active) const { return crowd.m_activeAgents[active]; }

    // Making the pass a template argument turns each one into a plain function with the signature
    // the scheduler takes. The job index picks both the slice and the query.
    template <void (CrowdUpdate::*kPass)(int, dtNavMeshQuery*)>
    static void Job(void* data, unsigned index)
    {
        CrowdUpdate* self = static_cast<CrowdUpdate*>(data);
        dtNavMeshQuery* query = gMTNavMeshQuery[index];
        for (int k = 0; k < self->count[index]; ++k)
            (self->*kPass)(self->begin[index] + k, query);
    }

    template <void (CrowdUpdate::*kPass)(int, dtNavMeshQuery*)>
    void run()
    {
        // A single job is run directly, so small crowds pay nothing for scheduling.
        if (jobs <= 1)
        {
            Job<kPass>(this, 0);
            return;
        }
        JobFence fence;
        ScheduleJobForEachInternal(fence, &CrowdUpdate::Job<kPass>, this, jobs, nullptr, JobPriority_High);
        // Waiting here keeps passes from overlapping: the next one, or the next copy, sees all
        // results of this one.
        CompleteFenceInternal(fence);
    }

    // Must run on the main thread between passes, while no job is writing agents. Neighbours are
    // reduced to their ids because readers only ask who is listed.
    void takeCopy()
    {
        for (int a = 0; a < crowd.m_numActiveAgents; ++a)
        {
            const dtCrowdAgent& agent = agentAt(a);
            AgentCopy& c = copy[a];
            dtVcopy(c.pos, agent.npos);
            dtVcopy(c.vel, agent.vel);
            dtVcopy(c.dvel, agent.dvel);
            c.radius = agent.params.radius;
            c.height = agent.params.height;
            c.priority = agent.params.avoidancePriority;
            c.nneis = agent.nneis;
            for (int i = 0; i < agent.nneis; ++i)
                c.neis[i] = agent.neis[i].idx;
        }
    }

    void frame();
    void pathPass(int a, dtNavMeshQuery* query);
    void proximityPass(int a, dtNavMeshQuery* query);
    void cornersPass(int a, dtNavMeshQuery* query);
    void steeringPass(int a, dtNavMeshQuery* query);
    void avoidancePass(int a, dtNavMeshQuery* query);
    void integratePass(int a, dtNavMeshQuery* query);
    void movePass(int a, dtNavMeshQuery* query);
    void velocityPass(int a, dtNavMeshQuery* query);
    void collectNeighbours(int a);
    void resolveCollisions();
    void triggerOffMeshLinks();
    void animateOffMeshLinks();
    void reRequest();
};

// Counts the calling thread as a worker, then takes the smaller of two limits: one job per 50
// agents, and four jobs per worker, itself capped by DT_CROWD_MAX_JOBS. With four workers 170
// agents give min(3, 16) = 3 jobs. The result is at least 1 and never exceeds the number of agents
// once there are 50 of them.
int CalculateNumberOfJobs(int agents)
{
    const int w = GetJobQueueThreadCount() + 1;
    if (w < 2 || agents < kMinAgentsPerJob)
        return 1;
    const int perThread = 4 * w < DT_CROWD_MAX_JOBS ? 4 * w : DT_CROWD_MAX_JOBS;
    const int byCount = agents / kMinAgentsPerJob;
    return byCount < perThread ? byCount : perThread;
}

// Expects empty slots, since each pointer is overwritten. When an allocation fails the slots
// filled before it keep their queries, and FreeStaticQueries is what releases them.
bool AllocateStaticQueries(const dtNavMesh* nav)
{
    for (dtNavMeshQuery*& query : gMTNavMeshQuery)
    {
        query = dtAllocNavMeshQuery(nav, kJobQueryNodes);
        if (query == nullptr)
            return false;
    }
    return true;
}

void FreeStaticQueries()
{
    for (dtNavMeshQuery*& query : gMTNavMeshQuery)
    {
        // The slot is cleared after the free so that it keeps no dangling pointer. No update may
        // be running, because its jobs use these queries.
        dtFreeNavMeshQuery(query);
        query = nullptr;
    }
}

namespace
{
// Horizontal distance to the end of the path, capped at range. A result equal to range therefore
// means "at least this far, or the end is not among the known corners", and callers must test for
// less than range before treating it as a real distance.
float DistanceToGoal(const dtCrowdAgent& agent, float range)
{
    if (agent.ncorners == 0)
        return std::min(range, dtVdist2D(agent.npos, agent.corridor.getTarget()));
    if (agent.cornerFlags[agent.ncorners - 1] & DT_STRAIGHTPATH_END)
        return std::min(range, dtVdist2D(agent.npos, &agent.cornerVerts[(agent.ncorners - 1) * 3]));
    return range;
}

// Length of the remaining path if the corners reach its end, FLT_MAX if they do not. Without
// corners, only a corridor of one polygon has a known length, the straight line to its target.
// Otherwise the legs are summed: a corner 3 away and the end 4 beyond it give 7.
float KnownPathLength(const float* pos, int n, const uint8_t* flags, const float* points, const dtPathCorridor& c)
{
    if (n == 0)
        return c.getPathCount() == 1 ? dtVdist(pos, c.getTarget()) : FLT_MAX;
    if (!(flags[n - 1] & DT_STRAIGHTPATH_END))
        return FLT_MAX;
    float length = dtVdist(pos, points);
    for (int i = 1; i < n; ++i)
        length += dtVdist(&points[(i - 1) * 3], &points[i * 3]);
    return length;
}

// Refreshes the corners and the path length together, so the two always describe the same
// position. Each caller must have brought npos and the corridor into line first.
void FindCorners(dtCrowdAgent& agent, const dtNavMeshQuery* query, dtStatus* status = nullptr)
{
    const dtStatus s = agent.corridor.findCorners(agent.cornerVerts, agent.cornerFlags, agent.cornerPolys,
                                                  &agent.ncorners, DT_CROWDAGENT_MAX_CORNERS, query);
    if (status != nullptr)
        *status = s;
    agent.knownPathLength =
        KnownPathLength(agent.npos, agent.ncorners, agent.cornerFlags, agent.cornerVerts, agent.corridor);
}
} // namespace

// Keeps the near part of the corridor walkable under the agent's filter. It first makes sure the
// agent stands on a usable polygon, then looks for a blocked one shortly ahead and splices in a
// detour found by a bounded search. If neither works the agent is set idle and flagged, and
// reRequest queues its target again after the pass.
void CrowdUpdate::pathPass(int a, dtNavMeshQuery* query)
{
    dtCrowdAgent& agent = agentAt(a);
    const int idx = slotAt(a);
    // During a crossing the animation owns the position, so the corridor is left alone.
    if (agent.state == DT_CROWDAGENT_STATE_OFFMESH)
        return;
    const dtQueryFilter* filter = &crowd.m_filters[idx];
    const dtNavMesh* mesh = query->getAttachedNavMesh();
    float p[3];
    dtVcopy(p, agent.npos);
    dtPolyRef first = agent.corridor.getFirstPoly();
    bool good = true;
    if (!filter->passFilter(mesh->getPolyFlags(first)))
    {
        dtPolyRef ref = 0;
        float nearest[3];
        // The agent's own polygon is gone or no longer allowed. It is moved to the nearest usable
        // one within the crowd's search extents; finding none leaves first unusable and ends in
        // the reset below.
        query->findNearestPoly(p, crowd.m_ext, filter, &ref, nearest);
        if (ref != 0)
        {
            first = ref;
            dtVcopy(agent.npos, nearest);
            dtVcopy(p, nearest);
        }
        else
            good = false;
    }
    if (good)
    {
        const dtPolyRef* path = agent.corridor.getPath();
        const int npath = agent.corridor.getPathCount();
        // Only the next eight polygons are tested each frame. A blocked polygon further along is
        // noticed when the agent has come closer.
        const int window = npath < 8 ? npath : 8;
        int k = 0;
        while (k < window && filter->passFilter(mesh->getPolyFlags(path[k])))
            ++k;
        if (k < window)
        {
            // Looks for a place to rejoin the old path among the 20 polygons after the blocked
            // one. With k = 2 in a path of 40, m runs from 3 to 22.
            const int last = (k + 21 < npath ? k + 21 : npath) - 1;
            int j = -1;
            for (int m = k + 1; m <= last && j == -1; ++m)
                if (filter->passFilter(mesh->getPolyFlags(path[m])))
                    j = m;
            dtPolyRef endRef = j != -1 ? path[j] : 0;
            if (j == -1)
            {
                // Nothing usable within that stretch, but the path goes on beyond it. With two or
                // more good polygons ahead the agent may keep walking and try again next frame;
                // with fewer it is out of path and must be reset.
                if (k + 21 < npath)
                    good = k >= 2;
                else
                {
                    // The path ends inside the stretch, so its goal is blocked too. The usable
                    // polygon nearest to the target becomes the new end, and setting j to the last
                    // index below keeps the splice from appending anything of the old path.
                    query->findNearestPoly(agent.corridor.getTarget(), crowd.m_ext, filter, &endRef, nullptr);
                    if (endRef == 0)
                        good = k >= 2;
                    else
                        j = npath - 1;
                }
            }
            if (endRef != 0)
            {
                // The detour starts at the last good polygon rather than under the agent, which
                // keeps the part already being walked. The start position has to lie on that
                // polygon, hence the projection.
                const dtPolyRef start = k >= 2 ? path[k - 1] : first;
                float startPos[3];
                dtVcopy(startPos, p);
                if (k >= 2)
                    query->closestPointOnPoly(start, p, startPos);
                dtStatus status =
                    query->initSlicedFindPath(start, endRef, startPos, agent.corridor.getTarget(), filter);
                // The search gets one round of iterations and is finalised in the same frame, so
                // the query carries no state over to the next agent of the slice.
                if (dtStatusInProgress(status))
                    status = query->updateSlicedFindPath(kRepairIterations, nullptr);
                int n = 0;
                status = query->finalizeSlicedFindPath(&n);
                dtPolyRef found[kRepairPolys];
                // A partial result does not reach the rejoining polygon, so splicing it in would
                // leave a gap in the corridor.
                if (dtStatusFailed(status) || dtStatusDetail(status, DT_PARTIAL_RESULT))
                {
                    query->getPath(found, &n, 0);
                    good = false;
                }
                else
                {
                    query->getPath(found, &n, kRepairPolys);
                    // The old path and the detour together are an upper bound for the result, as
                    // the splice only drops polygons from them.
                    dtPolyRef* rebuilt =
                        static_cast<dtPolyRef*>(dtAllocTemp(sizeof(dtPolyRef) * size_t(npath + n + 1)));
                    if (rebuilt == nullptr)
                        good = false;
                    else
                    {
                        // For a path A B X D E with X blocked, k is 2 and j is 3. A search from B
                        // to D returning B F G D gives A, then B, then F G D, then E. The detour's
                        // first polygon is skipped because it is already in the list.
                        int r = 0;
                        rebuilt[r++] = first;
                        for (int m = 1; m < k; ++m)
                            rebuilt[r++] = path[m];
                        for (int m = 1; m < n; ++m)
                            rebuilt[r++] = found[m];
                        for (int m = j + 1; m < npath; ++m)
                            rebuilt[r++] = path[m];
                        // A short rebuilt path with a different last polygon means the goal was
                        // replaced by a stand-by nearby. With so little left to walk, a full
                        // search for the requested target is asked for.
                        if ((agent.params.updateFlags & DT_CROWD_AUTO_REPATH) && r < 8 &&
                            rebuilt[r - 1] != path[npath - 1])
                            agent.flags |= DT_CROWD_AGENT_REREQUEST;
                        // The target is copied first because getTarget returns a pointer and
                        // setCorridor changes the corridor it came from.
                        float target[3];
                        dtVcopy(target, agent.corridor.getTarget());
                        agent.corridor.setCorridor(target, query, rebuilt, r, agent.corridor.isPathPartial());
                        dtFreeTemp(rebuilt);
                    }
                }
            }
        }
    }
    if (!good)
    {
        // No polygon at all leaves the corridor empty; otherwise it shrinks to the one the agent
        // is on.
        if (first == 0)
            agent.corridor.invalidate();
        else
            agent.corridor.reset(first, p);
        agent.flags |= DT_CROWD_AGENT_REREQUEST;
        // Walls, corners and neighbours belong to the abandoned path. Clearing them stops the
        // later passes of this frame from steering by them.
        agent.boundary.reset();
        agent.ncorners = 0;
        agent.nneis = 0;
        agent.flags &= uint8_t(~DT_CROWD_AGENT_NEW_REQUEST);
        agent.targetRef = 0;
        agent.state = DT_CROWDAGENT_STATE_IDLE;
        agent.knownPathLength = -1.0f;
        dtVset(agent.dvel, 0, 0, 0);
    }
    // Phase 2: agents that re-plan by themselves ask again when stuck.
    if ((agent.flags & DT_CROWD_AGENT_HAS_TARGET) && (agent.params.updateFlags & DT_CROWD_AUTO_REPATH))
    {
        // An invalid corridor is reason enough to ask again. A partial one is asked for again only
        // when it has gone stale and the agent is within its radius of the end, so an agent that
        // cannot get further does not queue a search every frame.
        if (!agent.corridor.isPathValid())
            agent.flags |= DT_CROWD_AGENT_REREQUEST;
        else if (agent.corridor.isPathPartial() && agent.corridor.isPathStale() && agent.ncorners > 0 &&
                 (agent.cornerFlags[0] & DT_STRAIGHTPATH_END) &&
                 dtVdist2D(agent.npos, agent.cornerVerts) < agent.params.radius)
            agent.flags |= DT_CROWD_AGENT_REREQUEST;
    }
}

// Asks the proximity grid for candidates, drops those that cannot matter soon and keeps the ones
// with the earliest possible contact. Other agents are read through the copy alone, since their
// own jobs may be writing them. The dist field of a neighbour holds this time, not a distance.
void CrowdUpdate::collectNeighbours(int a)
{
    dtCrowdAgent& agent = agentAt(a);
    const AgentCopy& self = copy[a];
    const int numAgents = crowd.m_numActiveAgents;
    // As far as the agent can get within the prediction time, plus its radius. With radius 0.5,
    // speed 2 and a prediction time of 2 s that is 4.5.
    const float range = self.radius + agent.params.maxSpeed * crowd.m_predictionTime;
    const float bounds[4] = {self.pos[0] - range, self.pos[2] - range, self.pos[0] + range, self.pos[2] + range};
    const int kMaxItems = 64;
    uint16_t ids[kMaxItems];
    // At most 64 candidates are considered, and without a grid there are none.
    const int nids = crowd.m_grid != nullptr ? crowd.m_grid->queryItems(bounds, ids, kMaxItems) : 0;
    float heading[3] = {0, 0, 0};
    const float dvelLength = dtVlen(self.dvel);
    const bool hasHeading = dvelLength > 0.01f;
    if (hasHeading)
        dtVscale(heading, self.dvel, 1.0f / dvelLength);
    const float bottom = self.pos[1], top = self.pos[1] + self.height;
    dtCrowdNeighbour kept[kMaxItems];
    int nkept = 0;
    for (int i = 0; i < nids; ++i)
    {
        const int id = ids[i];
        const float* pos;
        const float* vel;
        float radius, itemBottom, itemTop;
        // The grid numbers agents first and obstacles after them, so the id alone tells which it
        // is. Steering, avoidance and collision handling split the ids the same way.
        if (id < numAgents)
        {
            const AgentCopy& other = copy[id];
            // Neighbours with a smaller priority value are left out: between 40 and 60 only the 40
            // sees the other and gives way.
            if (id == a || other.priority < self.priority)
                continue;
            pos = other.pos;
            vel = other.vel;
            radius = other.radius;
            itemBottom = other.pos[1];
            itemTop = other.pos[1] + other.height;
        }
        else
        {
            const int o = id - numAgents;
            if (o >= crowd.m_numActiveObstacles)
                continue;
            // Obstacles are read in place, as no pass of the frame writes them.
            const dtCrowdObstacle& obstacle = crowd.m_obstacles[crowd.m_activeObstacles[o]];
            pos = obstacle.pos;
            vel = obstacle.vel;
            // The circle around the horizontal extents: 3 and 4 give a radius of 5.
            radius = std::sqrt(obstacle.worldExtents[0] * obstacle.worldExtents[0] +
                               obstacle.worldExtents[2] * obstacle.worldExtents[2]);
            itemBottom = obstacle.pos[1] - obstacle.worldExtents[1];
            itemTop = obstacle.pos[1] + obstacle.worldExtents[1];
        }
        float diff[3];
        dtVsub(diff, pos, self.pos);
        // Drops whatever lies wholly behind the agent. An agent with next to no desired velocity
        // has no heading and looks all round.
        if (hasHeading && dtVdot2D(heading, diff) < -(self.radius + radius))
            continue;
        // The height ranges must meet, which keeps agents on different floors apart. Touching
        // counts as meeting.
        if (!(top >= itemBottom && itemTop >= bottom))
            continue;
        const float gap = Length2D(diff) - radius - self.radius;
        const float speed = agent.params.maxSpeed + dtVlen(vel);
        // Earliest possible contact, as if both moved straight at each other: a gap of 3 at speeds
        // 2 and 1 takes 1 s. Overlapping items have a negative gap and so sort first. If neither
        // can move, an overlap counts as immediate and a gap as never.
        const float ttc = speed > 0.0f ? gap / speed : (gap > 0.0f ? FLT_MAX : 0.0f);
        if (ttc > crowd.m_predictionTime)
            continue;
        kept[nkept++] = dtCrowdNeighbour{id, ttc};
    }
    // Equal times to contact by active index, so the order never depends on the grid's.
    const int n = nkept < DT_CROWDAGENT_MAX_NEIGHBOURS ? nkept : DT_CROWDAGENT_MAX_NEIGHBOURS;
    std::partial_sort(kept, kept + n, kept + nkept, [](const dtCrowdNeighbour& x, const dtCrowdNeighbour& y) {
        return x.dist != y.dist ? x.dist < y.dist : x.idx < y.idx;
    });
    for (int i = 0; i < n; ++i)
        agent.neis[i] = kept[i];
    agent.nneis = n;
}

// Gathers what avoidance needs around the agent: neighbours, then nearby walls.
void CrowdUpdate::proximityPass(int a, dtNavMeshQuery* query)
{
    dtCrowdAgent& agent = agentAt(a);
    if (agent.state == DT_CROWDAGENT_STATE_OFFMESH)
        return;
    const bool avoid = (agent.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) != 0;
    // An empty list also exempts the agent from separation and from being pushed in
    // resolveCollisions, because both walk the same neighbours.
    if (avoid)
        collectNeighbours(a);
    else
        agent.nneis = 0;
    const dtPathCorridor& c = agent.corridor;
    // Walls are skipped when the path stays in one polygon or when the next corner is the goal or
    // a link, so that they do not hold the agent off the point it has to reach.
    const bool wantsWalls = avoid && c.getPathCount() > 0 && c.getFirstPoly() != c.getLastPoly() &&
                            (agent.ncorners == 0 ||
                             !(agent.cornerFlags[0] & (DT_STRAIGHTPATH_END | DT_STRAIGHTPATH_OFFMESH_CONNECTION)));
    if (!wantsWalls)
    {
        agent.boundary.reset();
        return;
    }
    const float range = agent.params.radius + dtVlen(agent.vel) * crowd.m_predictionTime;
    // The walls are gathered again only after the agent has moved a quarter of the range from
    // where they were last collected, for example 1 unit for a range of 4.
    if (dtVdist2D(agent.npos, agent.boundary.getCenter()) >= range * 0.25f)
        agent.boundary.update(c.getFirstPoly(), agent.npos, range, query, &crowd.m_filters[slotAt(a)]);
}

// Finds the next corners for walking agents and tries to shorten the corridor towards them.
void CrowdUpdate::cornersPass(int a, dtNavMeshQuery* query)
{
    dtCrowdAgent& agent = agentAt(a);
    if (agent.state != DT_CROWDAGENT_STATE_WALKING)
        return;
    const dtQueryFilter* filter = &crowd.m_filters[slotAt(a)];
    dtStatus status = 0;
    FindCorners(agent, query, &status);
    const float* pos = agent.corridor.getPos();
    if (agent.ncorners == 1)
    {
        // The path breaks off before the corner. Marking it invalid makes the next pathPass
        // request a new one for agents that re-plan by themselves.
        if (dtStatusDetail(status, DT_PARTIAL_RESULT))
            agent.corridor.SetPathValid(false);
        else if (dtVdist2DSqr(agent.cornerVerts, pos) >= 0.0001f)
            agent.corridor.optimizePathVisibilitySimple(agent.cornerVerts, query, filter);
    }
    else if (agent.ncorners >= 2 && dtVdist2DSqr(&agent.cornerVerts[3], pos) >= 0.0001f)
    {
        // Compares the straight line to the second corner with the way over the first. Going
        // straight is taken only if it costs less than both legs: 5 against 3 + 4 is, 8 across
        // costlier ground is not. Each cost is saved before the next ray reuses hit.
        dtRaycastHit hit;
        query->raycast(agent.corridor.getFirstPoly(), pos, &agent.cornerVerts[3], filter, &hit, nullptr, nullptr, 0);
        const float c1 = hit.pathCost;
        if (c1 >= 1.0f)
        {
            query->raycast(agent.corridor.getFirstPoly(), pos, agent.cornerVerts, filter, &hit, nullptr, nullptr, 0);
            const float ca = hit.pathCost;
            query->raycast(agent.cornerPolys[0], agent.cornerVerts, &agent.cornerVerts[3], filter, &hit, nullptr,
                           nullptr, 0);
            if (c1 < ca + hit.pathCost)
                agent.corridor.optimizePathVisibilitySimple(&agent.cornerVerts[3], query, filter);
        }
    }
}

// Produces the desired velocity in three steps: a heading towards the next corner, a speed reduced
// by stops and braking, and a sideways share that keeps distance from neighbours. Avoidance later
// looks for a free velocity close to it.
void CrowdUpdate::steeringPass(int a, dtNavMeshQuery*)
{
    dtCrowdAgent& agent = agentAt(a);
    // The flag describes this frame only; integratePass reads it to decide how the velocity may
    // change.
    agent.flags &= uint8_t(~DT_CROWD_AGENT_BRAKING);
    if (agent.state == DT_CROWDAGENT_STATE_IDLE || agent.state == DT_CROWDAGENT_STATE_OFFMESH)
    {
        agent.desiredSpeed = 0.0f;
        dtVset(agent.dvel, 0, 0, 0);
        return;
    }
    float heading[3] = {0, 0, 0};
    if (agent.state == DT_CROWDAGENT_STATE_WALKING)
    {
        // Only a walking agent gets a heading. One waiting at a link keeps the zero vector and so
        // wants to stand still.
        if (agent.ncorners > 0)
            Heading2D(heading, agent.npos, agent.cornerVerts);
        else if (agent.corridor.getPathCount() > 0)
            Heading2D(heading, agent.npos, agent.corridor.getTarget());
    }
    const bool waiting = agent.state == DT_CROWDAGENT_STATE_WAITING_OFFMESH;
    float speed = (agent.flags & DT_CROWD_AGENT_STOPPED) || waiting ? 0.0f : agent.params.maxSpeed;
    // An unknown path length is FLT_MAX and does not stop the agent. The second condition requires
    // that there is still something left to walk.
    if (agent.knownPathLength < agent.params.stoppingDistance &&
        (agent.ncorners > 0 || agent.corridor.getPathCount() > 1))
        speed = 0.0f;
    if (agent.params.updateFlags & DT_CROWD_AUTO_BRAKING)
    {
        // Braking begins one diameter before the goal.
        const float range = 2.0f * agent.params.radius;
        const float d = DistanceToGoal(agent, range);
        const float current = dtVlen(agent.vel);
        const float step = dt * current;
        // Arrived if this frame's step covers the rest. At speed 2 and 1/30 s that is the last
        // 0.067 units. The second half serves fast agents: with a range of 1 and a step of 2, a
        // goal at 1.5 is hidden by the cap on d, so the distance is asked for again with the step
        // as its limit.
        const bool arrived = (d < step + 0.0001f && d < range) || (range < step && DistanceToGoal(agent, step) < step);
        if (arrived)
        {
            speed = 0.0f;
            // Placing the agent on the end and clearing its velocity prevents it from overshooting
            // and circling back. The corridor moves first because npos is taken from it.
            agent.corridor.setToEnd();
            dtVcopy(agent.npos, agent.corridor.getPos());
            dtVset(agent.vel, 0, 0, 0);
            agent.boundary.reset();
            agent.flags |= DT_CROWD_AGENT_BRAKING;
        }
        else if (d < range && d * agent.params.maxSpeed < range * current)
        {
            // v * v / (2 * d) is the constant deceleration that stops in distance d. At speed 2
            // with 0.5 to go it is 4, so a frame of 1/30 s lowers the speed to 1.867. The branch
            // is taken once the speed is a larger part of the maximum than d is of the range.
            speed = current - dt * current * current / (2.0f * d);
            agent.boundary.reset();
            agent.flags |= DT_CROWD_AGENT_BRAKING;
        }
    }
    agent.desiredSpeed = speed;
    dtVscale(agent.dvel, heading, speed);

    // Separation from agent neighbours, weighed by importance.
    const AgentCopy& self = copy[a];
    const float separationRange = 2.5f * agent.params.radius;
    float push[3] = {0, 0, 0};
    float count = 0.0f;
    for (int i = 0; i < agent.nneis; ++i)
    {
        const int other = agent.neis[i].idx;
        // Obstacles take no part in separation; avoidance and collision handling deal with them.
        if (other >= crowd.m_numActiveAgents)
            continue;
        const AgentCopy& nei = copy[other];
        float diff[3];
        dtVsub(diff, agent.npos, nei.pos);
        diff[1] = 0.0f;
        const float distSqr = dtVlenSqr(diff);
        // Almost coincident agents have no usable direction between them. They are parted in
        // resolveCollisions instead.
        if (distSqr < 0.00001f || distSqr > separationRange * separationRange)
            continue;
        const float dist = std::sqrt(distSqr);
        // Equal agents share the effort, while one facing a more important neighbour makes twice
        // the effort, since the other does not react to it.
        const float importance =
            self.priority < nei.priority ? 2.0f : (self.priority > nei.priority ? 0.0f : 1.0f);
        // The push fades with the square of the distance. For radius 0.5 the range is 1.25, and an
        // equal neighbour at 0.625 weighs (1 - 0.25) * 0.7 = 0.525. Dividing by dist below makes
        // diff a unit vector.
        const float w = (1.0f - (dist / separationRange) * (dist / separationRange)) * 0.7f * importance;
        dtVmad(push, push, diff, w / dist);
        count += 1.0f;
    }
    if (count > 0.0001f)
    {
        dtVmad(agent.dvel, agent.dvel, push, 1.0f / count);
        const float lengthSqr = dtVlenSqr(agent.dvel);
        const float desiredSqr = agent.desiredSpeed * agent.desiredSpeed;
        // Separation may redirect the agent but not speed it up. With a desired speed of zero the
        // factor is zero, so standing or arrived agents are not set in motion by it.
        if (lengthSqr > desiredSqr && lengthSqr > 0.0f)
            dtVscale(agent.dvel, agent.dvel, desiredSqr / lengthSqr);
    }
}

// Chooses the new velocity by sampling around the desired one against nearby circles, obstacles
// and walls. The query is local to the call, so jobs share nothing through it. Agents without
// avoidance take the desired velocity as it is.
void CrowdUpdate::avoidancePass(int a, dtNavMeshQuery*)
{
    dtCrowdAgent& agent = agentAt(a);
    if (agent.state == DT_CROWDAGENT_STATE_OFFMESH)
        return;
    if (!(agent.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE))
    {
        dtVcopy(agent.nvel, agent.dvel);
        return;
    }
    const AgentCopy& self = copy[a];
    dtObstacleAvoidanceQuery avoidance;
    avoidance.reset(agent.npos, agent.params.radius, agent.params.height);
    for (int i = 0; i < agent.nneis; ++i)
    {
        const int id = agent.neis[i].idx;
        if (id < crowd.m_numActiveAgents)
        {
            const AgentCopy& nei = copy[id];
            // The share of the evasion this agent takes on. Two equals that list each other take
            // half each, and the one with the smaller priority value takes all.
            float weight = self.priority == nei.priority ? 0.5f : (self.priority < nei.priority ? 1.0f : 0.0f);
            bool listsMe = false;
            for (int k = 0; k < nei.nneis && !listsMe; ++k)
                listsMe = nei.neis[k] == a;
            // A neighbour that has not listed this agent will not make room, so the whole evasion
            // falls to this one.
            if (!listsMe)
                weight = 1.0f;
            avoidance.addCircle(nei.pos, nei.radius, weight, nei.vel, nei.dvel);
            continue;
        }
        const int o = id - crowd.m_numActiveAgents;
        if (o >= crowd.m_numActiveObstacles)
            continue;
        const dtCrowdObstacle& obstacle = crowd.m_obstacles[crowd.m_activeObstacles[o]];
        // Every shape other than a box is treated as a capsule, cylinders included.
        if (obstacle.shape == DT_CROWD_OBSTACLE_BOX)
            avoidance.addBox(obstacle.pos, obstacle.extents, obstacle.xAxis, obstacle.yAxis, obstacle.zAxis,
                             obstacle.vel);
        else
            avoidance.addCapsule(obstacle.pos, obstacle.extents, obstacle.yAxis, obstacle.vel);
    }
    for (int i = 0; i < agent.boundary.getSegmentCount(); ++i)
    {
        // A segment is six floats, its start point followed by its end point.
        const float* s = agent.boundary.getSegment(i);
        avoidance.addBoundarySegment(s, s + 3);
    }
    // A type beyond the table falls back to the first set of parameters, which keeps the lookup in
    // range.
    const int type = agent.params.obstacleAvoidanceType < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS
                         ? agent.params.obstacleAvoidanceType
                         : 0;
    avoidance.sampleVelocityAdaptive(agent.vel, agent.dvel, agent.params.radius, agent.params.height,
                                     agent.desiredSpeed, agent.nvel, crowd.m_predictionTime,
                                     &crowd.m_obstacleQueryParams[type]);
}

// Moves the agent by the velocity it already has, then turns that velocity towards the new one, so
// a choice made in this frame shows in the position from the next.
void CrowdUpdate::integratePass(int a, dtNavMeshQuery*)
{
    dtCrowdAgent& agent = agentAt(a);
    // ovel holds the old position from here until velocityPass turns it into a velocity. Nothing
    // in between may read it as one.
    dtVcopy(agent.ovel, agent.npos);
    if (agent.state != DT_CROWDAGENT_STATE_OFFMESH)
        dtVmad(agent.npos, agent.npos, agent.vel, dt);
    // Largest change of velocity in this frame: 8 units per second squared over 1/30 s allow
    // 0.267.
    const float maxDelta = agent.params.maxAcceleration * dt;
    auto approach = [maxDelta](float* vel, const float* to) {
        float dv[3];
        dtVsub(dv, to, vel);
        const float length = dtVlen(dv);
        // This case also covers equal velocities, so the division below never sees a length of
        // zero.
        if (length <= maxDelta)
            dtVcopy(vel, to);
        else
            dtVmad(vel, vel, dv, maxDelta / length);
    };
    if (!(agent.flags & DT_CROWD_AGENT_BRAKING))
    {
        approach(agent.vel, agent.nvel);
        return;
    }
    // Slowing down while braking ignores the acceleration limit, as the agent would otherwise run
    // past its goal. All three velocities are set alike.
    if (dtVlenSqr(agent.dvel) <= dtVlenSqr(agent.vel))
    {
        dtVcopy(agent.vel, agent.dvel);
        dtVcopy(agent.nvel, agent.dvel);
        return;
    }
    // Speeding up remains limited even while braking, and the desired and new velocities follow
    // what was reached.
    approach(agent.vel, agent.dvel);
    dtVcopy(agent.dvel, agent.vel);
    dtVcopy(agent.nvel, agent.vel);
}

// Brings the agent back onto the mesh after integration and collision pushes. The corridor follows
// the wanted position along the surface and has the last word on where the agent ends up.
void CrowdUpdate::movePass(int a, dtNavMeshQuery* query)
{
    dtCrowdAgent& agent = agentAt(a);
    if (agent.state == DT_CROWDAGENT_STATE_OFFMESH)
    {
        // A crossing agent has no measured path, and FLT_MAX keeps the stopping distance from
        // matching.
        agent.knownPathLength = FLT_MAX;
        return;
    }
    agent.corridor.movePosition(agent.npos, query, &crowd.m_filters[slotAt(a)]);
    dtVcopy(agent.npos, agent.corridor.getPos());
    // An idle agent can still be pushed across polygons. Resetting the corridor at its place keeps
    // it from growing a trail.
    if (agent.state == DT_CROWDAGENT_STATE_IDLE)
        agent.corridor.reset(agent.corridor.getPathCount() > 0 ? agent.corridor.getFirstPoly() : 0, agent.npos);
    // The corners from before the move are out of date, and triggerOffMeshLinks measures its
    // distances against them.
    FindCorners(agent, query);
    if (crowd.m_heightMeshQuery != nullptr && crowd.m_heightMeshQuery->HasHeightData())
    {
        Vector3f p(agent.npos);
        // Without a height at this point the agent keeps the one from the corridor.
        if (crowd.m_heightMeshQuery->SetPositionHeight(p))
            agent.npos[1] = p.y;
    }
}

// Replaces the position saved by integratePass with the velocity really achieved, including
// pushes, the pull back to the mesh and link animation. It has to come after all of these.
void CrowdUpdate::velocityPass(int a, dtNavMeshQuery*)
{
    dtCrowdAgent& agent = agentAt(a);
    if (dt > 0.0f)
    {
        float d[3];
        dtVsub(d, agent.npos, agent.ovel);
        dtVscale(agent.ovel, d, 1.0f / dt);
    }
}

// Jobs only set the flag, because a request goes through the crowd as a whole. Clearing it before
// the call leaves any later flag intact, and the target is copied since the request may write to
// the agent it came from.
void CrowdUpdate::reRequest()
{
    for (int a = 0; a < crowd.m_numActiveAgents; ++a)
    {
        dtCrowdAgent& agent = agentAt(a);
        if (!(agent.flags & DT_CROWD_AGENT_REREQUEST))
            continue;
        agent.flags &= uint8_t(~DT_CROWD_AGENT_REREQUEST);
        float target[3];
        dtVcopy(target, agent.requestedTarget);
        crowd.requestMoveTarget(slotAt(a), target);
    }
}

// Pushes overlapping agents apart in four passes. Each pass first works out all displacements from
// unmoved positions and then applies them together, so the outcome does not depend on the order of
// agents. Repeating it settles groups in which one push causes another overlap.
void CrowdUpdate::resolveCollisions()
{
    const int n = crowd.m_numActiveAgents;
    for (int pass = 0; pass < 4; ++pass)
    {
        for (int a = 0; a < n; ++a)
        {
            dtCrowdAgent& agent = agentAt(a);
            if (agent.state == DT_CROWDAGENT_STATE_OFFMESH)
                continue;
            dtVset(agent.disp, 0, 0, 0);
            float weight = 0.0f;
            const float r = agent.params.radius;
            for (int i = 0; i < agent.nneis; ++i)
            {
                const int id = agent.neis[i].idx;
                if (id < n)
                {
                    const dtCrowdAgent& nei = agentAt(id);
                    float diff[3];
                    dtVsub(diff, agent.npos, nei.npos);
                    diff[1] = 0.0f;
                    const float reach = r + nei.params.radius;
                    const float distSqr = dtVlenSqr(diff);
                    if (distSqr > reach * reach)
                        continue;
                    const float dist = std::sqrt(distSqr);
                    // Two agents at one point have no direction between them, so they step
                    // sideways to their desired velocity, to opposite sides by slot. With both
                    // wanting (2, 0, 0), one pass moves the lower slot by -0.02 in z and the other
                    // by 0.02.
                    if (dist < 0.0001f)
                    {
                        const float* dv = agent.dvel;
                        if (slotAt(id) < slotAt(a))
                            dtVset(diff, -dv[2], 0, dv[0]);
                        else
                            dtVset(diff, dv[2], 0, -dv[0]);
                        dtVmad(agent.disp, agent.disp, diff, 0.01f);
                    }
                    else
                    {
                        const uint8_t mine = agent.params.avoidancePriority;
                        const uint8_t theirs = nei.params.avoidancePriority;
                        // Uses the same rule as avoidance. At 0.6 apart with radii of 0.5, equals
                        // move (1 - 0.6) * 0.5 * 0.7 = 0.14 each. Correcting only 70 % of the
                        // overlap per pass avoids overshooting when several neighbours push at
                        // once.
                        const float f = mine == theirs ? 0.5f : (mine < theirs ? 1.0f : 0.0f);
                        dtVmad(agent.disp, agent.disp, diff, (reach - dist) * f * 0.7f / dist);
                    }
                    weight += 1.0f;
                    continue;
                }
                const int o = id - n;
                if (o >= crowd.m_numActiveObstacles)
                    continue;
                const dtCrowdObstacle& obstacle = crowd.m_obstacles[crowd.m_activeObstacles[o]];
                float depth = 0.0f;
                bool overlap;
                const float h = agent.params.height;
                if (obstacle.shape == DT_CROWD_OBSTACLE_BOX)
                {
                    float corners[24];
                    CalculateOrientedBoxCorners(corners, obstacle.pos, obstacle.extents, obstacle.xAxis,
                                                obstacle.yAxis, obstacle.zAxis);
                    Vector3f cornerVectors[8];
                    for (int k = 0; k < 8; ++k)
                        cornerVectors[k] = Vector3f(&corners[k * 3]);
                    overlap = AlignedCylinderOverlapsOrientedBox(depth, cornerVectors, Vector3f(agent.npos), r,
                                                                 agent.npos[1], agent.npos[1] + h);
                }
                else
                    overlap = AlignedCylinderOverlapsOrientedCapsule(
                        depth, Vector3f(obstacle.pos), Vector3f(obstacle.extents), Vector3f(obstacle.yAxis),
                        Vector3f(agent.npos), r, agent.npos[1], agent.npos[1] + h);
                if (!overlap)
                    continue;
                // The push is horizontal and away from the obstacle's centre. An agent exactly at
                // the centre gets no direction and stays, though the contact still counts in the
                // average.
                float away[3] = {0, 0, 0};
                float diff[3];
                dtVsub(diff, agent.npos, obstacle.pos);
                diff[1] = 0.0f;
                const float dist = dtVlen(diff);
                if (dist >= 0.0001f)
                    dtVscale(away, diff, 1.0f / dist);
                dtVmad(agent.disp, agent.disp, away, depth * 0.7f);
                weight += 1.0f;
            }
            // Averages over the contacts, so an agent hemmed in by many is not thrown out by the
            // sum of their pushes.
            if (weight > 0.0001f)
                dtVscale(agent.disp, agent.disp, 1.0f / weight);
        }
        for (int a = 0; a < n; ++a)
        {
            dtCrowdAgent& agent = agentAt(a);
            if (agent.state != DT_CROWDAGENT_STATE_OFFMESH)
                dtVadd(agent.npos, agent.npos, agent.disp);
        }
    }
}

// Starts crossings for agents that have reached a link. Occupancy is shared by the whole crowd, so
// this runs on the main thread, and of several agents arriving together the first in active order
// gets the link.
void CrowdUpdate::triggerOffMeshLinks()
{
    for (int a = 0; a < crowd.m_numActiveAgents; ++a)
    {
        dtCrowdAgent& agent = agentAt(a);
        const int idx = slotAt(a);
        if (agent.state == DT_CROWDAGENT_STATE_OFFMESH)
            continue;
        bool triggered = false;
        if (agent.ncorners > 0 && (agent.cornerFlags[agent.ncorners - 1] & DT_STRAIGHTPATH_OFFMESH_CONNECTION))
        {
            const float d2 = dtVdist2DSqr(agent.npos, &agent.cornerVerts[(agent.ncorners - 1) * 3]);
            // Near enough means within 2.25 radii, 1.125 for a radius of 0.5, or within this
            // frame's step for agents fast enough to skip that zone.
            const float near = 2.25f * agent.params.radius;
            const float step = dt * dtVlen(agent.vel);
            triggered = d2 < near * near || d2 < step * step;
        }
        if (!triggered)
        {
            // An agent pushed away while waiting walks up to the link again.
            if (agent.state == DT_CROWDAGENT_STATE_WAITING_OFFMESH)
                agent.state = DT_CROWDAGENT_STATE_WALKING;
            continue;
        }
        // Waiting is the state for every outcome but a successful start, so an agent that finds
        // the link taken stays here and tries again next frame.
        agent.state = DT_CROWDAGENT_STATE_WAITING_OFFMESH;
        const dtPolyRef connection = agent.cornerPolys[agent.ncorners - 1];
        if (crowd.IsRefOccupied(connection))
            continue;
        dtCrowdAgentAnimation& anim = crowd.m_agentAnims[idx];
        if (!agent.corridor.moveOverOffmeshConnection(connection, anim.startPos, anim.endPos, crowd.m_navquery))
        {
            // The corridor does not lead over this connection, so the path is given up and can be
            // requested anew.
            agent.corridor.SetPathValid(false);
            continue;
        }
        crowd.OccupyRef(connection);
        // The agent is usually still short of the link, so its present place is kept as the start
        // of a lead-in.
        dtVcopy(anim.initPos, agent.npos);
        anim.polyRef = connection;
        anim.t = 0.0f;
        anim.tmax = dtVdist2D(anim.startPos, anim.endPos);
        agent.state = DT_CROWDAGENT_STATE_OFFMESH;
        // Corners and neighbours refer to the side being left, and an empty list keeps others'
        // collision data out of the crossing.
        agent.ncorners = 0;
        agent.nneis = 0;
    }
}

// Moves crossing agents in two legs: from where they stood to the link's start, then along the
// link to its end. A polyRef of zero marks an agent with no crossing under way. Stopped agents,
// and those without automatic traversal, are not advanced here.
void CrowdUpdate::animateOffMeshLinks()
{
    for (int a = 0; a < crowd.m_numActiveAgents; ++a)
    {
        dtCrowdAgent& agent = agentAt(a);
        const int idx = slotAt(a);
        dtCrowdAgentAnimation& anim = crowd.m_agentAnims[idx];
        if ((agent.flags & DT_CROWD_AGENT_STOPPED) || anim.polyRef == 0 ||
            !(agent.params.updateFlags & DT_CROWD_AUTO_TRAVERSE_OFFMESH))
            continue;
        // t measures distance, not time, and grows at twice the maximum speed: 0.133 a frame for
        // speed 2 at 1/30 s.
        anim.t += 2.0f * agent.params.maxSpeed * dt;
        // The lead-in takes up at most 15 % of the crossing. For radius 0.5 and a link of 10 it is
        // min(1.125, 1.5) = 1.125.
        const float ta = std::min(2.25f * agent.params.radius, 0.15f * anim.tmax);
        float heading[3] = {0, 0, 0};
        if (anim.t < ta)
        {
            const float u = ta > 0.0f ? anim.t / ta : 1.0f;
            dtVlerp(agent.npos, anim.initPos, anim.startPos, u);
            Heading2D(heading, anim.initPos, anim.startPos);
        }
        else
        {
            const float span = anim.tmax - ta;
            // Progress along the link itself. With the numbers above, t = 5.5625 gives 4.4375 /
            // 8.875 = 0.5. A link of no length counts as finished.
            const float u = span != 0.0f ? (anim.t - ta) / span : 1.0f;
            if (anim.t < anim.tmax)
            {
                dtVlerp(agent.npos, anim.startPos, anim.endPos, u);
                Heading2D(heading, anim.startPos, anim.endPos);
            }
            else
            {
                float endPos[3];
                dtVcopy(endPos, anim.endPos);
                crowd.completeOffMeshLink(idx, false);
                float p[3];
                // The link is complete and u is 1 or a little more, so the point lies at the end
                // or just past it. movePosition carries that surplus over onto the mesh, and no
                // distance is lost at the hand-over.
                dtVlerp(p, anim.startPos, endPos, u);
                agent.corridor.movePosition(p, crowd.m_navquery, &crowd.m_filters[idx]);
                dtVcopy(agent.npos, agent.corridor.getPos());
                Heading2D(heading, endPos, agent.npos);
            }
        }
        // Leaving the agent with a velocity along its way lets it walk on without starting from
        // rest, and neighbours can predict it meanwhile.
        dtVscale(agent.vel, heading, agent.params.maxSpeed);
        agent.vel[1] = 0.0f;
        dtVcopy(agent.nvel, agent.vel);
    }
}

void CrowdUpdate::frame()
{
    // Paths are repaired first, so that the requests raised by it are queued by reRequest before
    // UpdateMoveRequest serves the queue in the same frame.
    run<&CrowdUpdate::pathPass>();
    reRequest();
    crowd.UpdateMoveRequest();
    crowd.UpdateTopologyOptimization(dt);
    crowd.UpdateProximityGrid();
    // Taken after the path pass, which may have moved agents to another polygon.
    takeCopy();
    run<&CrowdUpdate::proximityPass>();
    run<&CrowdUpdate::cornersPass>();
    takeCopy();
    run<&CrowdUpdate::steeringPass>();
    // Steering has changed the desired velocities and may have snapped arrivals to their goal.
    // Avoidance reads both, and the neighbour lists, from this copy.
    takeCopy();
    run<&CrowdUpdate::avoidancePass>();
    run<&CrowdUpdate::integratePass>();
    // Comes before the move so that agents pushed off the mesh are brought back by their corridor.
    resolveCollisions();
    run<&CrowdUpdate::movePass>();
    // Needs the corners movePass has just refreshed. Animating right afterwards gives a new
    // crossing its first step in the same frame.
    triggerOffMeshLinks();
    animateOffMeshLinks();
    run<&CrowdUpdate::velocityPass>();
}

void dtCrowd::update(float dt)
{
    // Rebuilds the list that maps active indices to slots. It has to come first, because the
    // passes, slices and copies are all built on it.
    UpdateActiveAgentIDs();
    if (m_numActiveAgents == 0)
        return;
    UpdateActiveObstacleIDs();
    CrowdUpdate update{*this, dt, CalculateNumberOfJobs(m_numActiveAgents), {}, {}, nullptr};
    // Slice k takes the next agents: those left over the slices left.
    int given = 0;
    for (int k = 0; k < update.jobs; ++k)
    {
        // Dividing what is left by the slices left keeps sizes within one of each other and uses
        // up all agents: 103 agents in 2 jobs give 51 and then 52.
        const int n = (m_numActiveAgents - given) / (update.jobs - k);
        update.begin[k] = given;
        update.count[k] = n;
        given += n;
    }
    update.copy = static_cast<AgentCopy*>(dtAllocTemp(sizeof(AgentCopy) * size_t(m_numActiveAgents)));
    // Without memory for the copy the whole frame is skipped and the agents stay where they are.
    if (update.copy == nullptr)
        return;
    m_lastJobCount = update.jobs;
    update.frame();
    dtFreeTemp(update.copy);
}
