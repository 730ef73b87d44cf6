// Many agents walking over the navigation mesh at once: each with a path
// corridor to its target, a local boundary of walls and a velocity chosen
// by sampling avoidance, plus simple moving obstacles (boxes and cylinders)
// that agents avoid and are pushed out of. Paths are planned through one
// path queue within an iteration budget per update; the per-frame work runs
// as jobs over slices of the active agents (CrowdUpdate.cpp).
//
// Agent, filter and animation arrays move when they grow: nothing may keep
// a pointer into them across addAgent or AddObstacle. Free agent slots are
// chained through their neighbour count.
#pragma once

#include <cstdint>
#include <set>

#include "Runtime/AI/Internal/Crowd/LocalBoundary.h"
#include "Runtime/AI/Internal/Crowd/ObstacleAvoidance.h"
#include "Runtime/AI/Internal/Crowd/PathCorridor.h"
#include "Runtime/AI/Internal/Crowd/PathQueue.h"
#include "Runtime/AI/Internal/Crowd/ProximityGrid.h"

class HeightMeshQuery;

typedef int dtCrowdHandle;

static const int DT_CROWDAGENT_MAX_NEIGHBOURS = 8;
static const int DT_CROWDAGENT_MAX_CORNERS = 4;
static const int DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS = 5;
static const int DT_CROWD_MAX_JOBS = 16;

enum CrowdAgentState
{
    DT_CROWDAGENT_STATE_IDLE = 0,
    DT_CROWDAGENT_STATE_WALKING = 1,
    DT_CROWDAGENT_STATE_OFFMESH = 2,
    DT_CROWDAGENT_STATE_WAITING_OFFMESH = 3,
};

enum MoveRequestState
{
    DT_CROWDAGENT_TARGET_NONE = 0,
    DT_CROWDAGENT_TARGET_REQUESTING = 1,
    DT_CROWDAGENT_TARGET_WAITING_FOR_PATH = 2,
};

enum CrowdAgentFlags
{
    DT_CROWD_AGENT_ACTIVE = 0x01,
    DT_CROWD_AGENT_BRAKING = 0x02,
    DT_CROWD_AGENT_NEW_REQUEST = 0x04,
    DT_CROWD_AGENT_STOPPED = 0x08,
    DT_CROWD_AGENT_HAS_TARGET = 0x10,
    DT_CROWD_AGENT_REREQUEST = 0x20,
};

enum UpdateFlags
{
    DT_CROWD_OBSTACLE_AVOIDANCE = 1,
    DT_CROWD_AUTO_TRAVERSE_OFFMESH = 2,
    DT_CROWD_AUTO_BRAKING = 4,
    DT_CROWD_AUTO_REPATH = 8,
};

struct dtCrowdNeighbour
{
    int idx;
    float dist;
};

struct dtCrowdAgentParams
{
    float radius;
    float height;
    float maxAcceleration;
    float maxSpeed;
    float stoppingDistance;
    uint32_t includeFlags;
    // 99 minus the component's priority: a smaller value is a less important agent.
    uint8_t avoidancePriority;
    uint8_t updateFlags;
    uint8_t obstacleAvoidanceType;
};

struct dtCrowdAgent
{
    dtPathCorridor corridor;
    dtLocalBoundary boundary;
    dtCrowdAgentParams params;
    dtCrowdNeighbour neis[DT_CROWDAGENT_MAX_NEIGHBOURS];
    // While the slot is free: the index of the next free slot.
    int nneis;
    dtPolyRef cornerPolys[DT_CROWDAGENT_MAX_CORNERS];
    float cornerVerts[DT_CROWDAGENT_MAX_CORNERS * 3];
    uint8_t cornerFlags[DT_CROWDAGENT_MAX_CORNERS];
    int ncorners;
    float npos[3];
    float disp[3];
    float dvel[3];
    float vel[3];
    float nvel[3];
    float ovel[3];
    float knownPathLength;
    float topologyOptTime;
    float desiredSpeed;
    float requestedTarget[3];
    float targetPos[3];
    dtPolyRef targetRef;
    uint8_t targetState;
    uint8_t state;
    uint8_t flags;
};

struct dtCrowdAgentAnimation
{
    float initPos[3];
    float startPos[3];
    float endPos[3];
    dtPolyRef polyRef;
    float t;
    float tmax;
};

enum CrowdObstacleShape
{
    DT_CROWD_OBSTACLE_FREE = 0,
    DT_CROWD_OBSTACLE_CYLINDER = 1,
    DT_CROWD_OBSTACLE_BOX = 2,
};

struct dtCrowdObstacle
{
    float pos[3];
    float vel[3];
    float extents[3];
    float worldExtents[3];
    float xAxis[3];
    float yAxis[3];
    float zAxis[3];
    int shape;
    int next;
};

struct CrowdInfo;

class dtCrowd
{
public:
    dtCrowd();
    ~dtCrowd();
    dtCrowd(const dtCrowd&) = delete;
    dtCrowd& operator=(const dtCrowd&) = delete;

    bool init(int maxAgents);
    bool setNavMesh(const dtNavMesh* nav, const HeightMeshQuery* heightMeshQuery, float maxAgentRadius, int maxNodes);
    void purge();
    void setObstacleAvoidanceParams(int idx, const dtObstacleAvoidanceParams* params);
    const dtObstacleAvoidanceParams* getObstacleAvoidanceParams(int idx) const;

    bool addAgent(dtCrowdHandle& handle, const float* pos, const dtCrowdAgentParams* params);
    void removeAgent(dtCrowdHandle& handle);
    void updateAgentParameters(dtCrowdHandle handle, const dtCrowdAgentParams* params);
    void markPathStale(int idx);
    void updateAgentPosition(dtCrowdHandle handle, const float* pos);
    bool requestMoveTarget(int idx, const float* pos);
    bool requestMoveTarget(int idx, dtPolyRef ref, const float* pos);
    void initializeAgentFilter(dtCrowdHandle handle, const float* costs, int count);
    void completeOffMeshLink(int idx, bool teleport);
    const dtCrowdAgent* getAgent(dtCrowdHandle handle) const;
    dtCrowdAgent* getEditableAgent(dtCrowdHandle handle);
    const dtCrowdAgentAnimation* getAgentAnimation(dtCrowdHandle handle) const;
    void setAgentAnimationPolyRef(dtCrowdHandle handle, dtPolyRef ref);
    bool IsRefOccupied(dtPolyRef ref) const { return m_occupied.count(ref) != 0; }
    void OccupyRef(dtPolyRef ref) { m_occupied.insert(ref); }

    bool AddObstacle(dtCrowdHandle& handle);
    void RemoveObstacle(dtCrowdHandle& handle);
    void SetObstaclePositionAndVelocity(dtCrowdHandle handle, const float* pos, const float* vel);
    void SetObstacleCylinder(dtCrowdHandle handle, const float* extents, const float* xAxis, const float* yAxis,
                             const float* zAxis);
    void SetObstacleBox(dtCrowdHandle handle, const float* extents, const float* xAxis, const float* yAxis,
                        const float* zAxis);
    const dtCrowdObstacle* getObstacle(dtCrowdHandle handle) const;

    void update(float dt);

    int getAgentCapacity() const { return m_maxAgents; }
    int getActiveAgentCount() const { return m_numActiveAgents; }
    const int* getActiveAgentIndices() const { return m_activeAgents; }
    const dtQueryFilter* getFilter(int idx) const { return &m_filters[idx]; }
    const dtQueryFilter& getDefaultFilter() const { return m_defaultFilter; }
    const float* getQueryExtents() const { return m_ext; }
    const dtNavMeshQuery* getNavMeshQuery() const { return m_navquery; }
    const dtPathQueue& getPathQueue() const { return m_pathq; }
    const dtProximityGrid* getGrid() const { return m_grid; }
    float getPredictionTime() const { return m_predictionTime; }
    void setPredictionTime(float seconds) { m_predictionTime = seconds; }
    int getPathBudget() const { return m_pathBudget; }
    void setPathBudget(int iterations) { m_pathBudget = iterations; }
    // The job split of the last update.
    int getLastJobCount() const { return m_lastJobCount; }

private:
    friend struct CrowdUpdate;

    bool ReserveAgents(int n);
    bool ReserveObstacles(int n);
    void ResizeProximityGrid();
    void UpdateActiveAgentIDs();
    void UpdateActiveObstacleIDs();
    void UpdateMoveRequest();
    void UpdateTopologyOptimization(float dt);
    void UpdateProximityGrid();
    void UpdateProximityGridCellSize(int agents, int obstacles);
    void removeMoveRequest(int at);
    void cancelInFlight();

    int m_maxAgents;
    int m_freeAgent;
    dtQueryFilter m_defaultFilter;
    dtCrowdAgent* m_agents;
    dtCrowdAgentAnimation* m_agentAnims;
    dtQueryFilter* m_filters;
    dtPathQueue m_pathq;
    dtPathQueueRef m_pathRequest;
    dtObstacleAvoidanceParams m_obstacleQueryParams[DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS];
    dtProximityGrid* m_grid;
    dtPolyRef* m_pathResult;
    int m_maxPathResult;
    std::set<dtPolyRef> m_occupied;
    int* m_activeAgents;
    int m_numActiveAgents;
    int* m_activeObstacles;
    int m_numActiveObstacles;
    dtCrowdObstacle* m_obstacles;
    int m_maxObstacles;
    int m_freeObstacle;
    float m_ext[3];
    float m_predictionTime;
    int m_pathBudget;
    int* m_moveRequests;
    int m_numMoveRequests;
    dtNavMeshQuery* m_navquery;
    const HeightMeshQuery* m_heightMeshQuery;
    int m_lastJobCount;
};

// The job split: at least 50 agents a job, at most 4 jobs a thread and 16 in all.
int CalculateNumberOfJobs(int agents);
// The per-job navigation queries (500 search nodes each), process-wide.
bool AllocateStaticQueries(const dtNavMesh* nav);
void FreeStaticQueries();
void CalculateRangeBounds(float time, float* bounds, const float* pos, const float* vel, const float* extent);
