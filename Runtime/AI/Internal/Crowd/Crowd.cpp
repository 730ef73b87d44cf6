/*
 * Keeps the slots for agents and obstacles and runs the crowd steps that look at many of them at
 * once: path requests, topology optimization and the proximity grid. init comes first and
 * setNavMesh second, since init purges and addAgent refuses to work without a navigation query. A
 * handle is the index of a slot. requestMoveTarget puts an agent in m_moveRequests, and
 * UpdateMoveRequest carries it through one search at a time in m_pathq into the agent's corridor.
 * The topology and grid steps read the index lists built by UpdateActiveAgentIDs and
 * UpdateActiveObstacleIDs, so those two have to run before them.
 */
#include "Runtime/AI/Internal/Crowd/Crowd.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "Runtime/AI/Internal/HeightMesh/HeightMeshQuery.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshAlloc.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshGeometry.h"
#include "Runtime/AI/Internal/Obstacles/ObstacleShapes.h"

namespace
{
const int kPathMaxAgents = 32;
const int kCorridorMaxPath = 32;
const int kPathResultStep = 32;

// Returns raw memory, with no constructor run, so the caller must fill each element before reading
// it. A count of zero or less still asks for one element, so a null result means that the
// allocation failed.
template <class T>
T* AllocArray(int n)
{
    return static_cast<T*>(dtAlloc(sizeof(T) * size_t(n > 0 ? n : 1)));
}

// Puts a slot into its free state. The flags become 0, so the slot doesn't count as active, and
// nneis takes the index of the next free slot, with -1 ending the chain.
void ResetAgentSlot(dtCrowdAgent& agent, int next)
{
    agent.params = dtCrowdAgentParams();
    std::memset(agent.neis, 0, sizeof(agent.neis));
    agent.nneis = next;
    std::memset(agent.cornerPolys, 0, sizeof(agent.cornerPolys));
    std::memset(agent.cornerVerts, 0, sizeof(agent.cornerVerts));
    std::memset(agent.cornerFlags, 0, sizeof(agent.cornerFlags));
    agent.ncorners = 0;
    dtVset(agent.npos, 0, 0, 0);
    dtVset(agent.disp, 0, 0, 0);
    dtVset(agent.dvel, 0, 0, 0);
    dtVset(agent.vel, 0, 0, 0);
    dtVset(agent.nvel, 0, 0, 0);
    dtVset(agent.ovel, 0, 0, 0);
    agent.knownPathLength = -1.0f;
    agent.topologyOptTime = 0;
    agent.desiredSpeed = 0;
    dtVset(agent.requestedTarget, 0, 0, 0);
    dtVset(agent.targetPos, 0, 0, 0);
    agent.targetRef = 0;
    agent.targetState = DT_CROWDAGENT_TARGET_NONE;
    agent.state = DT_CROWDAGENT_STATE_IDLE;
    agent.flags = 0;
}
} // namespace

dtCrowd::dtCrowd()
    : m_maxAgents(0), m_freeAgent(-1), m_agents(nullptr), m_agentAnims(nullptr), m_filters(nullptr), m_pathRequest(0),
      m_obstacleQueryParams(), m_grid(nullptr), m_pathResult(nullptr), m_maxPathResult(0), m_activeAgents(nullptr),
      m_numActiveAgents(0), m_activeObstacles(nullptr), m_numActiveObstacles(0), m_obstacles(nullptr),
      m_maxObstacles(0), m_freeObstacle(-1), m_ext(), m_predictionTime(2.0f), m_pathBudget(100),
      m_moveRequests(nullptr), m_numMoveRequests(0), m_navquery(nullptr), m_heightMeshQuery(nullptr),
      m_lastJobCount(0)
{
}

dtCrowd::~dtCrowd()
{
    purge();
}

// The agents live in dtAlloc memory, so their destructors are run by hand before the block is
// freed. Pointers and counts go back to their empty values, which lets init and the destructor
// both call this, also on a crowd that holds nothing.
void dtCrowd::purge()
{
    for (int i = 0; i < m_maxAgents; ++i)
        m_agents[i].~dtCrowdAgent();
    dtFree(m_agents);
    m_agents = nullptr;
    dtFree(m_agentAnims);
    m_agentAnims = nullptr;
    dtFree(m_filters);
    m_filters = nullptr;
    dtFree(m_activeAgents);
    m_activeAgents = nullptr;
    dtFree(m_moveRequests);
    m_moveRequests = nullptr;
    m_maxAgents = 0;
    m_freeAgent = -1;
    m_numActiveAgents = 0;
    m_numMoveRequests = 0;
    dtFree(m_obstacles);
    m_obstacles = nullptr;
    dtFree(m_activeObstacles);
    m_activeObstacles = nullptr;
    m_maxObstacles = 0;
    m_freeObstacle = -1;
    m_numActiveObstacles = 0;
    dtFree(m_pathResult);
    m_pathResult = nullptr;
    m_maxPathResult = 0;
    dtFreeProximityGrid(m_grid);
    m_grid = nullptr;
    dtFreeNavMeshQuery(m_navquery);
    m_navquery = nullptr;
    m_occupied.clear();
    m_pathRequest = 0;
    FreeStaticQueries();
}

// Starts over from an empty crowd, so earlier agents, obstacles and the navigation query are gone
// afterwards. When it returns false, the parts already allocated stay in place until the next init
// or the destructor purges them.
bool dtCrowd::init(int maxAgents)
{
    purge();
    const dtObstacleAvoidanceParams defaults = {0.7f, 0.2f, 0.1f, 2.0f, 7, 3, 3};
    for (dtObstacleAvoidanceParams& params : m_obstacleQueryParams)
        params = defaults;
    // addAgent copies this filter for each new agent and changes only the include flags, so a new
    // agent starts with the area costs held here.
    m_defaultFilter = dtQueryFilter();
    if (!ReserveAgents(maxAgents) || !ReserveObstacles(maxAgents))
        return false;
    m_pathResult = AllocArray<dtPolyRef>(kPathResultStep);
    if (m_pathResult == nullptr)
        return false;
    m_maxPathResult = kPathResultStep;
    return true;
}

bool dtCrowd::setNavMesh(const dtNavMesh* nav, const HeightMeshQuery* heightMeshQuery, float maxAgentRadius,
                         int maxNodes)
{
    if (!m_pathq.init(kPathMaxAgents, maxNodes, nav))
        return false;
    dtFreeNavMeshQuery(m_navquery);
    // The crowd's own query gets at most 512 nodes, while the path queue above gets the full
    // number: with maxNodes 4096 they get 512 and 4096, with 256 both get 256. If the allocation
    // fails, m_navquery is null and addAgent returns false.
    m_navquery = dtAllocNavMeshQuery(nav, maxNodes < 512 ? maxNodes : 512);
    if (m_navquery == nullptr)
        return false;
    // The per-job queries are made for one mesh, so the old set is dropped before a set for nav is
    // built.
    FreeStaticQueries();
    if (!AllocateStaticQueries(nav))
        return false;
    m_heightMeshQuery = heightMeshQuery;
    // Extents for the nearest-polygon searches, scaled from the largest agent: a radius of 0.5
    // gives 1.0 sideways and 0.75 in height. A position with no polygon within this reach is
    // refused by addAgent and requestMoveTarget.
    dtVset(m_ext, maxAgentRadius * 2.0f, maxAgentRadius * 1.5f, maxAgentRadius * 2.0f);
    return true;
}

void dtCrowd::setObstacleAvoidanceParams(int idx, const dtObstacleAvoidanceParams* params)
{
    if (idx >= 0 && idx < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS)
        m_obstacleQueryParams[idx] = *params;
}

const dtObstacleAvoidanceParams* dtCrowd::getObstacleAvoidanceParams(int idx) const
{
    return idx >= 0 && idx < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS ? &m_obstacleQueryParams[idx] : nullptr;
}

// Grows the agent arrays to n slots. All five blocks are allocated before anything is moved, so a
// failed allocation frees the new blocks and leaves the crowd as it was.
bool dtCrowd::ReserveAgents(int n)
{
    if (n <= m_maxAgents)
        return false;
    dtCrowdAgent* agents = static_cast<dtCrowdAgent*>(dtAlloc(sizeof(dtCrowdAgent) * size_t(n)));
    dtCrowdAgentAnimation* anims = AllocArray<dtCrowdAgentAnimation>(n);
    dtQueryFilter* filters = AllocArray<dtQueryFilter>(n);
    int* active = AllocArray<int>(n);
    int* requests = AllocArray<int>(n);
    if (agents == nullptr || anims == nullptr || filters == nullptr || active == nullptr || requests == nullptr)
    {
        dtFree(agents);
        dtFree(anims);
        dtFree(filters);
        dtFree(active);
        dtFree(requests);
        return false;
    }
    for (int i = 0; i < m_maxAgents; ++i)
    {
        // Agents are moved one by one, not copied as bytes, because each holds a corridor and a
        // boundary object. The old object is destroyed here since dtFree, which later releases the
        // block, runs no destructors.
        new (&agents[i]) dtCrowdAgent(std::move(m_agents[i]));
        m_agents[i].~dtCrowdAgent();
        anims[i] = m_agentAnims[i];
        filters[i] = m_filters[i];
    }
    if (m_maxAgents > 0)
    {
        std::memcpy(active, m_activeAgents, sizeof(int) * size_t(m_numActiveAgents));
        std::memcpy(requests, m_moveRequests, sizeof(int) * size_t(m_numMoveRequests));
    }
    for (int i = m_maxAgents; i < n; ++i)
    {
        new (&agents[i]) dtCrowdAgent();
        // Chains the new slots in rising order and hangs the old free chain behind the last one.
        // Growing from 2 to 4 slots with no free slot gives 2 -> 3 -> -1, and m_freeAgent then
        // becomes 2.
        ResetAgentSlot(agents[i], i + 1 < n ? i + 1 : m_freeAgent);
        std::memset(&anims[i], 0, sizeof(anims[i]));
        new (&filters[i]) dtQueryFilter();
    }
    dtFree(m_agents);
    dtFree(m_agentAnims);
    dtFree(m_filters);
    dtFree(m_activeAgents);
    dtFree(m_moveRequests);
    m_agents = agents;
    m_agentAnims = anims;
    m_filters = filters;
    m_activeAgents = active;
    m_moveRequests = requests;
    // Must be set while m_maxAgents still holds the old capacity, which is the index of the first
    // new slot.
    m_freeAgent = m_maxAgents;
    m_maxAgents = n;
    ResizeProximityGrid();
    return true;
}

// Works like ReserveAgents, but obstacles are plain data, so a byte copy is enough. Free slots are
// chained through next instead of nneis.
bool dtCrowd::ReserveObstacles(int n)
{
    if (n <= m_maxObstacles)
        return true;
    dtCrowdObstacle* obstacles = AllocArray<dtCrowdObstacle>(n);
    int* active = AllocArray<int>(n);
    if (obstacles == nullptr || active == nullptr)
    {
        dtFree(obstacles);
        dtFree(active);
        return false;
    }
    if (m_maxObstacles > 0)
    {
        std::memcpy(obstacles, m_obstacles, sizeof(dtCrowdObstacle) * size_t(m_maxObstacles));
        std::memcpy(active, m_activeObstacles, sizeof(int) * size_t(m_numActiveObstacles));
    }
    for (int i = m_maxObstacles; i < n; ++i)
    {
        std::memset(&obstacles[i], 0, sizeof(obstacles[i]));
        obstacles[i].shape = DT_CROWD_OBSTACLE_FREE;
        obstacles[i].next = i + 1 < n ? i + 1 : m_freeObstacle;
    }
    dtFree(m_obstacles);
    dtFree(m_activeObstacles);
    m_obstacles = obstacles;
    m_activeObstacles = active;
    m_freeObstacle = m_maxObstacles;
    m_maxObstacles = n;
    ResizeProximityGrid();
    return true;
}

// Sizes the grid for the capacity of both arrays, not for the active counts: 10 agent and 10
// obstacle slots give 20 * 8 = 160. The new grid replaces the old one only once its init has
// succeeded; on failure the old grid stays in use, and UpdateProximityGrid copes with having none.
void dtCrowd::ResizeProximityGrid()
{
    dtProximityGrid* grid = dtAllocProximityGrid();
    if (grid == nullptr || !grid->init((m_maxAgents + m_maxObstacles) * DT_CROWDAGENT_MAX_NEIGHBOURS))
    {
        dtFreeProximityGrid(grid);
        return;
    }
    dtFreeProximityGrid(m_grid);
    m_grid = grid;
}

// Places an agent on the nearest polygon its include flags allow and returns its slot index in
// handle. Each failure leaves handle at -1 and takes no slot.
bool dtCrowd::addAgent(dtCrowdHandle& handle, const float* pos, const dtCrowdAgentParams* params)
{
    handle = -1;
    if (m_navquery == nullptr)
        return false;
    // The filter is built in a local because no slot has been chosen yet; it goes into m_filters
    // once nothing can fail any more.
    dtQueryFilter filter = m_defaultFilter;
    filter.setIncludeFlags(params->includeFlags);
    dtPolyRef ref = 0;
    float nearest[3];
    m_navquery->findNearestPoly(pos, m_ext, &filter, &ref, nearest);
    if (ref == 0)
        return false;
    // The height mesh changes only the height of the start point; the polygon found above is kept.
    if (m_heightMeshQuery != nullptr)
    {
        Vector3f p(nearest);
        if (m_heightMeshQuery->SetPositionHeight(p))
            nearest[1] = p.y;
    }
    // Doubles the capacity when the free chain is empty: 4 slots become 8, and 0 become 1. The
    // arrays may move here, so the reference to the agent is taken only afterwards.
    if (m_freeAgent == -1 && !ReserveAgents(m_maxAgents * 2 > 1 ? m_maxAgents * 2 : 1))
        return false;
    const int idx = m_freeAgent;
    dtCrowdAgent& agent = m_agents[idx];
    // Done before the slot leaves the free chain, so a failure here leaves the chain whole.
    if (!agent.corridor.init(m_navquery->getAttachedNavMesh(), kCorridorMaxPath))
        return false;
    m_filters[idx] = filter;
    // nneis still holds the link to the next free slot and has to be read before it is cleared
    // below as the neighbour count.
    m_freeAgent = agent.nneis;
    handle = idx;

    agent.corridor.reset(ref, nearest);
    agent.boundary.reset();
    agent.params = *params;
    // The slot's filter already has these include flags, so this call doesn't mark the fresh
    // corridor as stale.
    updateAgentParameters(idx, params);
    agent.nneis = 0;
    agent.ncorners = 0;
    dtVcopy(agent.npos, nearest);
    dtVset(agent.disp, 0, 0, 0);
    dtVset(agent.dvel, 0, 0, 0);
    dtVset(agent.nvel, 0, 0, 0);
    dtVset(agent.vel, 0, 0, 0);
    dtVset(agent.ovel, 0, 0, 0);
    agent.topologyOptTime = 0;
    agent.knownPathLength = -1.0f;
    agent.desiredSpeed = 0;
    agent.state = DT_CROWDAGENT_STATE_IDLE;
    // Drops what the slot's last user left behind, such as DT_CROWD_AGENT_NEW_REQUEST, and keeps
    // only the top two bits.
    agent.flags = uint8_t((agent.flags & 0xc0) | DT_CROWD_AGENT_ACTIVE);
    agent.targetRef = 0;
    agent.targetState = DT_CROWDAGENT_TARGET_NONE;
    dtVcopy(agent.requestedTarget, nearest);
    std::memset(&m_agentAnims[idx], 0, sizeof(m_agentAnims[idx]));
    return true;
}

// Takes one entry out of the list and closes the gap, so the next entry then stands at the same
// index. It also cancels the search in m_pathq, whichever agent that belongs to, so it suits only
// the places where that search is finished or unwanted.
void dtCrowd::removeMoveRequest(int at)
{
    m_agents[m_moveRequests[at]].flags &= uint8_t(~DT_CROWD_AGENT_NEW_REQUEST);
    cancelInFlight();
    for (int i = at; i + 1 < m_numMoveRequests; ++i)
        m_moveRequests[i] = m_moveRequests[i + 1];
    m_numMoveRequests--;
}

// The crowd has one search under way at most, so clearing the queue and the reference together is
// enough. A zero m_pathRequest stands for no search.
void dtCrowd::cancelInFlight()
{
    m_pathq.clear();
    m_pathRequest = 0;
}

void dtCrowd::removeAgent(dtCrowdHandle& handle)
{
    if (handle < 0 || handle >= m_maxAgents || !(m_agents[handle].flags & DT_CROWD_AGENT_ACTIVE))
    {
        handle = -1;
        return;
    }
    const int idx = handle;
    // Ends a crossing first, so that the link's polygon leaves m_occupied and other agents can use
    // it.
    completeOffMeshLink(idx, false);
    dtCrowdAgent& agent = m_agents[idx];
    agent.flags &= uint8_t(~DT_CROWD_AGENT_ACTIVE);
    agent.corridor.freePath();
    // The slot goes to the head of the free chain and is the next one addAgent hands out.
    agent.nneis = m_freeAgent;
    m_freeAgent = idx;
    if (agent.targetState != DT_CROWDAGENT_TARGET_NONE)
    {
        if (agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)
            cancelInFlight();
        // The entry is shifted out here rather than with removeMoveRequest, which would also
        // cancel the search of another agent. Only an agent that is itself waiting for a path
        // cancels the search, just above.
        for (int i = 0; i < m_numMoveRequests; ++i)
        {
            if (m_moveRequests[i] != idx)
                continue;
            for (int k = i; k + 1 < m_numMoveRequests; ++k)
                m_moveRequests[k] = m_moveRequests[k + 1];
            m_numMoveRequests--;
            break;
        }
        agent.targetState = DT_CROWDAGENT_TARGET_NONE;
    }
    handle = -1;
}

void dtCrowd::updateAgentParameters(dtCrowdHandle handle, const dtCrowdAgentParams* params)
{
    if (handle < 0 || handle >= m_maxAgents)
        return;
    dtCrowdAgent& agent = m_agents[handle];
    agent.params = *params;
    // Only a change of include flags can make the present path forbidden or open a better one, so
    // other parameters leave the path alone.
    if (params->includeFlags != m_filters[handle].getIncludeFlags())
    {
        m_filters[handle].setIncludeFlags(params->includeFlags);
        markPathStale(handle);
    }
}

// Marks the corridor only if there is a path to replan: corners ahead, more than one polygon, or a
// partial path. An agent waiting for a path owns the search under way, which was started with the
// old filter, so that is marked too.
void dtCrowd::markPathStale(int idx)
{
    dtCrowdAgent& agent = m_agents[idx];
    if (agent.ncorners > 0 || agent.corridor.getPathCount() > 1 || agent.corridor.isPathPartial())
        agent.corridor.SetPathStale(true);
    if (agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)
        m_pathq.setStaleInProgress(m_pathRequest);
}

void dtCrowd::updateAgentPosition(dtCrowdHandle handle, const float* pos)
{
    if (handle < 0 || handle >= m_maxAgents)
        return;
    dtCrowdAgent& agent = m_agents[handle];
    dtVcopy(agent.npos, pos);
    agent.knownPathLength = -1.0f;
    // Outside the idle state only npos changes and the corridor keeps its path. An idle agent has
    // its corridor moved along and cut down to one polygon, and npos then takes the corridor's
    // position, which can differ from pos.
    if (agent.state != DT_CROWDAGENT_STATE_IDLE)
        return;
    agent.corridor.movePosition(pos, m_navquery, &m_filters[handle]);
    agent.corridor.reset(agent.corridor.getPathCount() > 0 ? agent.corridor.getFirstPoly() : 0,
                         agent.corridor.getPos());
    dtVcopy(agent.npos, agent.corridor.getPos());
    agent.ncorners = 0;
}

// Stores the wanted point before looking for a polygon, because UpdateMoveRequest repeats the
// lookup from requestedTarget when it starts the search. An agent on an off-mesh link keeps its
// state; others change to walking at once, before a path exists.
bool dtCrowd::requestMoveTarget(int idx, const float* pos)
{
    if (idx < 0 || idx >= m_maxAgents)
        return false;
    dtCrowdAgent& agent = m_agents[idx];
    dtVcopy(agent.requestedTarget, pos);
    agent.flags |= DT_CROWD_AGENT_HAS_TARGET;
    dtPolyRef ref = 0;
    float nearest[3];
    m_navquery->findNearestPoly(pos, m_ext, &m_filters[idx], &ref, nearest);
    if (ref == 0)
    {
        agent.targetRef = 0;
        return false;
    }
    requestMoveTarget(idx, ref, nearest);
    if (agent.state != DT_CROWDAGENT_STATE_OFFMESH)
        agent.state = DT_CROWDAGENT_STATE_WALKING;
    return true;
}

bool dtCrowd::requestMoveTarget(int idx, dtPolyRef ref, const float* pos)
{
    if (idx < 0 || idx >= m_maxAgents)
        return false;
    dtCrowdAgent& agent = m_agents[idx];
    if (agent.targetState == DT_CROWDAGENT_TARGET_REQUESTING)
    {
        // The agent is already in the list and its search hasn't begun, so a second entry isn't
        // needed.
        agent.targetRef = ref;
        return true;
    }
    if (agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)
    {
        if (ref == agent.targetRef)
            return true;
        // The target changed during the search, so that search is dropped. The waiting agent is
        // taken to be at the front of the list; its entry is removed and the agent queues again at
        // the end, behind the others.
        cancelInFlight();
        if (m_numMoveRequests > 0)
        {
            for (int i = 0; i + 1 < m_numMoveRequests; ++i)
                m_moveRequests[i] = m_moveRequests[i + 1];
            m_numMoveRequests--;
        }
    }
    else if (ref == agent.targetRef && !agent.corridor.isPathStale())
    {
        // The target stays on the same polygon and the path isn't stale, so moving the corridor's
        // end is enough and no search is spent.
        agent.corridor.updateTargetPosition(ref, pos);
        return true;
    }
    // m_moveRequests has room for m_maxAgents entries, and this check keeps the write inside it.
    if (m_numMoveRequests < m_maxAgents)
        m_moveRequests[m_numMoveRequests++] = idx;
    agent.targetRef = ref;
    agent.targetState = DT_CROWDAGENT_TARGET_REQUESTING;
    agent.flags |= DT_CROWD_AGENT_NEW_REQUEST;
    dtVcopy(agent.targetPos, pos);
    return true;
}

// Costs past DT_MAX_AREAS are ignored, and areas past count keep the cost they had. Unlike a
// change of include flags, new costs don't mark the current path as stale.
void dtCrowd::initializeAgentFilter(dtCrowdHandle handle, const float* costs, int count)
{
    if (handle < 0 || handle >= m_maxAgents)
        return;
    const int n = count < DT_MAX_AREAS ? count : DT_MAX_AREAS;
    for (int i = 0; i < n; ++i)
        m_filters[handle].setAreaCost(i, costs[i]);
}

// Ends a crossing and frees the link's polygon for others. A zero polyRef means that no crossing
// is under way, so removeAgent can call this for any active agent. With teleport the agent is put
// at the far end, but only npos is written; the corridor isn't moved here.
void dtCrowd::completeOffMeshLink(int idx, bool teleport)
{
    dtCrowdAgentAnimation& anim = m_agentAnims[idx];
    if (anim.polyRef == 0)
        return;
    dtCrowdAgent& agent = m_agents[idx];
    m_occupied.erase(anim.polyRef);
    anim.polyRef = 0;
    agent.state = DT_CROWDAGENT_STATE_WALKING;
    agent.knownPathLength = -1.0f;
    if (teleport)
        dtVcopy(agent.npos, anim.endPos);
}

const dtCrowdAgent* dtCrowd::getAgent(dtCrowdHandle handle) const
{
    return handle >= 0 && handle < m_maxAgents ? &m_agents[handle] : nullptr;
}

dtCrowdAgent* dtCrowd::getEditableAgent(dtCrowdHandle handle)
{
    return handle >= 0 && handle < m_maxAgents ? &m_agents[handle] : nullptr;
}

const dtCrowdAgentAnimation* dtCrowd::getAgentAnimation(dtCrowdHandle handle) const
{
    return handle >= 0 && handle < m_maxAgents ? &m_agentAnims[handle] : nullptr;
}

void dtCrowd::setAgentAnimationPolyRef(dtCrowdHandle handle, dtPolyRef ref)
{
    if (handle >= 0 && handle < m_maxAgents)
        m_agentAnims[handle].polyRef = ref;
}

// The new obstacle is a cylinder with zero extents at the origin. It isn't free any more, so
// UpdateActiveObstacleIDs lists it even before a shape or position is set.
bool dtCrowd::AddObstacle(dtCrowdHandle& handle)
{
    handle = -1;
    if (m_freeObstacle == -1 && !ReserveObstacles(m_maxObstacles * 2 > 1 ? m_maxObstacles * 2 : 1))
        return false;
    const int idx = m_freeObstacle;
    dtCrowdObstacle& obstacle = m_obstacles[idx];
    m_freeObstacle = obstacle.next;
    std::memset(&obstacle, 0, sizeof(obstacle));
    obstacle.shape = DT_CROWD_OBSTACLE_CYLINDER;
    handle = idx;
    return true;
}

void dtCrowd::RemoveObstacle(dtCrowdHandle& handle)
{
    if (handle < 0 || handle >= m_maxObstacles)
    {
        handle = -1;
        return;
    }
    // The free shape is what takes the obstacle out of the next active list; the slot itself goes
    // to the head of the free chain.
    m_obstacles[handle].shape = DT_CROWD_OBSTACLE_FREE;
    m_obstacles[handle].next = m_freeObstacle;
    m_freeObstacle = handle;
    handle = -1;
}

void dtCrowd::SetObstaclePositionAndVelocity(dtCrowdHandle handle, const float* pos, const float* vel)
{
    if (handle < 0 || handle >= m_maxObstacles)
        return;
    dtVcopy(m_obstacles[handle].pos, pos);
    dtVcopy(m_obstacles[handle].vel, vel);
}

namespace
{
// Stores the shape with its axes and derives the world extents that the proximity grid uses. They
// are worked out only here, so an obstacle that turns needs its shape set again, while one that
// only moves doesn't.
void ShapeObstacle(dtCrowdObstacle& o, int shape, const float* extents, const float* xAxis, const float* yAxis,
                   const float* zAxis)
{
    o.shape = shape;
    dtVcopy(o.extents, extents);
    dtVcopy(o.xAxis, xAxis);
    dtVcopy(o.yAxis, yAxis);
    dtVcopy(o.zAxis, zAxis);
    Vector3f world;
    if (shape == DT_CROWD_OBSTACLE_BOX)
        CalcBoxWorldExtents(world, Vector3f(extents), Vector3f(xAxis), Vector3f(yAxis), Vector3f(zAxis));
    else
        CalcCapsuleWorldExtents(world, Vector3f(extents), Vector3f(xAxis), Vector3f(yAxis), Vector3f(zAxis));
    dtVcopy(o.worldExtents, world.GetPtr());
}
} // namespace

void dtCrowd::SetObstacleCylinder(dtCrowdHandle handle, const float* extents, const float* xAxis, const float* yAxis,
                                  const float* zAxis)
{
    if (handle >= 0 && handle < m_maxObstacles)
        ShapeObstacle(m_obstacles[handle], DT_CROWD_OBSTACLE_CYLINDER, extents, xAxis, yAxis, zAxis);
}

void dtCrowd::SetObstacleBox(dtCrowdHandle handle, const float* extents, const float* xAxis, const float* yAxis,
                             const float* zAxis)
{
    if (handle >= 0 && handle < m_maxObstacles)
        ShapeObstacle(m_obstacles[handle], DT_CROWD_OBSTACLE_BOX, extents, xAxis, yAxis, zAxis);
}

const dtCrowdObstacle* dtCrowd::getObstacle(dtCrowdHandle handle) const
{
    return handle >= 0 && handle < m_maxObstacles ? &m_obstacles[handle] : nullptr;
}

void dtCrowd::UpdateActiveAgentIDs()
{
    m_numActiveAgents = 0;
    for (int i = 0; i < m_maxAgents; ++i)
        if (m_agents[i].flags & DT_CROWD_AGENT_ACTIVE)
            m_activeAgents[m_numActiveAgents++] = i;
    // The set is rebuilt from the running animations, so a polygon added with OccupyRef stays in
    // it only if some active agent's animation holds it by now. A polyRef changed through
    // setAgentAnimationPolyRef also reaches the set here.
    m_occupied.clear();
    for (int a = 0; a < m_numActiveAgents; ++a)
    {
        const dtCrowdAgentAnimation& anim = m_agentAnims[m_activeAgents[a]];
        if (anim.polyRef != 0)
            m_occupied.insert(anim.polyRef);
    }
}

void dtCrowd::UpdateActiveObstacleIDs()
{
    m_numActiveObstacles = 0;
    for (int i = 0; i < m_maxObstacles; ++i)
        if (m_obstacles[i].shape != DT_CROWD_OBSTACLE_FREE)
            m_activeObstacles[m_numActiveObstacles++] = i;
}

// Works through the requests until the list or the iteration budget runs out. A search that isn't
// finished keeps its place and goes on in the next call. Whenever an entry is removed, i stays put
// because the next entry has moved into its index.
void dtCrowd::UpdateMoveRequest()
{
    int budget = m_pathBudget;
    int i = 0;
    while (i < m_numMoveRequests && budget > 0)
    {
        const int idx = m_moveRequests[i];
        dtCrowdAgent& agent = m_agents[idx];
        // Clearing DT_CROWD_AGENT_NEW_REQUEST on an agent is enough to withdraw its request; the
        // entry is dropped here.
        if (!(agent.flags & DT_CROWD_AGENT_ACTIVE) || !(agent.flags & DT_CROWD_AGENT_NEW_REQUEST))
        {
            if (agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)
                cancelInFlight();
            agent.targetState = DT_CROWDAGENT_TARGET_NONE;
            removeMoveRequest(i);
            continue;
        }
        if (agent.targetState == DT_CROWDAGENT_TARGET_REQUESTING)
        {
            dtPolyRef ref = 0;
            // The polygon is looked up afresh, since the agent's filter may have changed after the
            // request was made. This call also writes targetPos.
            m_navquery->findNearestPoly(agent.requestedTarget, m_ext, &m_filters[idx], &ref, agent.targetPos);
            agent.targetRef = ref;
            const dtPolyRef first = agent.corridor.getFirstPoly();
            if (ref == 0 || first == 0)
            {
                agent.targetState = DT_CROWDAGENT_TARGET_NONE;
                removeMoveRequest(i);
                continue;
            }
            m_pathRequest =
                m_pathq.request(first, ref, agent.corridor.getPos(), agent.targetPos, &m_filters[idx], false);
            if (m_pathRequest == 0)
            {
                agent.targetState = DT_CROWDAGENT_TARGET_NONE;
                removeMoveRequest(i);
                continue;
            }
            agent.targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
            // The agent stands on its polygon while it waits.
            agent.corridor.setCorridor(agent.npos, m_navquery, &first, 1, false);
        }
        if (agent.targetState != DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)
        {
            ++i;
            continue;
        }
        int done = 0;
        m_pathq.update(budget, &done);
        budget -= done;
        const dtStatus status = m_pathq.getRequestStatus(m_pathRequest);
        if (dtStatusFailed(status))
        {
            agent.corridor.SetPathValid(false);
            agent.targetState = DT_CROWDAGENT_TARGET_NONE;
            removeMoveRequest(i);
            continue;
        }
        // Still searching: the later entries have to wait, because the queue is busy with this
        // one.
        if (!dtStatusSucceed(status))
            break;

        const int resultSize = m_pathq.getRequestPathSize(m_pathRequest);
        if (resultSize > m_maxPathResult)
        {
            // Rounds up to a multiple of 32: 33 polygons need (33 + 31) / 32 = 2 steps, so 64
            // places. If the memory can't be had, the old buffer stays valid and getPathResult is
            // limited to its size.
            const int capacity = ((resultSize + kPathResultStep - 1) / kPathResultStep) * kPathResultStep;
            if (dtPolyRef* grown = static_cast<dtPolyRef*>(dtRealloc(m_pathResult, sizeof(dtPolyRef) * size_t(capacity))))
            {
                m_pathResult = grown;
                m_maxPathResult = capacity;
            }
        }
        int nres = 0;
        float target[3];
        uint32_t stamp = 0;
        m_pathq.getPathResult(m_pathRequest, m_pathResult, &nres, target, &stamp, nullptr, m_maxPathResult);
        agent.corridor.setConnectionStamp(stamp);
        bool keep = true;
        if (nres > 0 && m_pathResult[0] == agent.corridor.getLastPoly())
        {
            const int npath = agent.corridor.getPathCount();
            if (npath > 1)
            {
                // The corridor before its last polygon goes in front of the result.
                const int head = npath - 1 < m_maxPathResult ? npath - 1 : m_maxPathResult;
                // The corridor's last polygon is also the first of the result, so head leaves it
                // out and it appears once. A corridor of 3 and a result of 5 give head 2, tail 5
                // and 7 polygons in all. If the buffer is too small, the far end of the result is
                // cut off.
                const int tail = nres < m_maxPathResult - head ? nres : m_maxPathResult - head;
                // Source and destination overlap, hence memmove; it has to come before the copy
                // below, which overwrites the front of the buffer.
                std::memmove(m_pathResult + head, m_pathResult, sizeof(dtPolyRef) * size_t(tail));
                std::memcpy(m_pathResult, agent.corridor.getPath(), sizeof(dtPolyRef) * size_t(head));
                nres = head + tail;
            }
            // The path stops short of the wanted polygon, so the target is pulled onto the last
            // polygon it does reach. If that fails, the corridor keeps its old path, but the
            // request still ends.
            if (m_pathResult[nres - 1] != agent.targetRef)
            {
                float nearest[3];
                keep = m_navquery->closestPointOnPoly(m_pathResult[nres - 1], target, nearest) == DT_SUCCESS;
                if (keep)
                    dtVcopy(target, nearest);
            }
        }
        if (keep)
            agent.corridor.setCorridor(target, m_navquery, m_pathResult, nres, (status & DT_PARTIAL_RESULT) != 0);
        agent.targetState = DT_CROWDAGENT_TARGET_NONE;
        removeMoveRequest(i);
    }
}

// Optimizes at most one corridor per call to spread the cost. Time adds up for walking agents with
// three or more polygons, and the longest wait above 0.5 wins: with 0.6 and 0.9 the second is
// chosen and set to 0, and the first gets its turn later.
void dtCrowd::UpdateTopologyOptimization(float dt)
{
    int chosen = -1;
    float best = 0.5f;
    for (int a = 0; a < m_numActiveAgents; ++a)
    {
        const int idx = m_activeAgents[a];
        dtCrowdAgent& agent = m_agents[idx];
        if (agent.state != DT_CROWDAGENT_STATE_WALKING || agent.corridor.getPathCount() < 3)
            continue;
        agent.topologyOptTime += dt;
        if (agent.topologyOptTime > best)
        {
            best = agent.topologyOptTime;
            chosen = idx;
        }
    }
    if (chosen == -1)
        return;
    m_agents[chosen].corridor.optimizePathTopology(m_navquery, &m_filters[chosen]);
    m_agents[chosen].topologyOptTime = 0;
}

// Gives the ground rectangle swept during time, as min x, min z, max x, max z. From x = 1 at speed
// -2 for 2 seconds with extent 0.5, x runs from -3.5 to 1.5. Taking the smaller and larger end
// keeps the order right for either direction.
void CalculateRangeBounds(float time, float* bounds, const float* pos, const float* vel, const float* extent)
{
    const float fx = pos[0] + vel[0] * time;
    const float fz = pos[2] + vel[2] * time;
    bounds[0] = (pos[0] < fx ? pos[0] : fx) - extent[0];
    bounds[1] = (pos[2] < fz ? pos[2] : fz) - extent[2];
    bounds[2] = (pos[0] > fx ? pos[0] : fx) + extent[0];
    bounds[3] = (pos[2] > fz ? pos[2] : fz) + extent[2];
}

// Makes a cell as large as the average swept size of the items, separately for x and z. An agent
// of radius 0.5 at speed 3 with a prediction time of 2 counts 1 + 6 = 7; together with one
// standing still, which counts 1, the cell is 4 wide.
void dtCrowd::UpdateProximityGridCellSize(int agents, int obstacles)
{
    if (agents + obstacles == 0)
    {
        // With no items there is no average to take, and the division below would be by zero.
        m_grid->resetCellSize(1.0f, 1.0f);
        return;
    }
    float sx = 0.0f, sz = 0.0f;
    for (int i = 0; i < agents; ++i)
    {
        const dtCrowdAgent& agent = m_agents[m_activeAgents[i]];
        sx += 2.0f * agent.params.radius + std::fabs(agent.vel[0]) * m_predictionTime;
        sz += 2.0f * agent.params.radius + std::fabs(agent.vel[2]) * m_predictionTime;
    }
    for (int j = 0; j < obstacles; ++j)
    {
        const dtCrowdObstacle& o = m_obstacles[m_activeObstacles[j]];
        sx += 2.0f * o.worldExtents[0] + std::fabs(o.vel[0]) * m_predictionTime;
        sz += 2.0f * o.worldExtents[2] + std::fabs(o.vel[2]) * m_predictionTime;
    }
    const float n = float(agents + obstacles);
    sx /= n;
    sz /= n;
    // A crowd of points standing still would give cells of no size.
    m_grid->resetCellSize(sx > 1e-3f ? sx : 1e-3f, sz > 1e-3f ? sz : 1e-3f);
}

void dtCrowd::UpdateProximityGrid()
{
    if (m_grid == nullptr)
        return;
    // Item numbers are 16 bits wide, so agents and obstacles together are limited to 65535. Agents
    // come first: 65000 of them leave room for 535 obstacles.
    const int n = m_numActiveAgents < 65535 ? m_numActiveAgents : 65535;
    const int m = m_numActiveObstacles < 65535 - n ? m_numActiveObstacles : 65535 - n;
    UpdateProximityGridCellSize(n, m);
    for (int i = 0; i < n; ++i)
    {
        const dtCrowdAgent& agent = m_agents[m_activeAgents[i]];
        const float extent[3] = {agent.params.radius, 0.0f, agent.params.radius};
        float bounds[4];
        CalculateRangeBounds(m_predictionTime, bounds, agent.npos, agent.vel, extent);
        m_grid->addItem(uint16_t(i), bounds);
    }
    for (int j = 0; j < m; ++j)
    {
        const dtCrowdObstacle& o = m_obstacles[m_activeObstacles[j]];
        float bounds[4];
        CalculateRangeBounds(m_predictionTime, bounds, o.pos, o.vel, o.worldExtents);
        // Obstacles are numbered after the agents: with 3 active agents, obstacle 1 in the active
        // list is item 4. A reader of the grid tells the two apart by comparing the number with
        // m_numActiveAgents.
        m_grid->addItem(uint16_t(m_numActiveAgents + j), bounds);
    }
}
