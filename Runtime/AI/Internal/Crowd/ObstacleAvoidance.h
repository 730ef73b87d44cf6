// Sampling avoidance: candidate velocities around the desired one, each
// scored against nearby agents (circles), obstacle shapes (circles and 2D
// capsules) and walls (segments) in the ground plane. Fixed-size lists,
// nothing allocated while sampling; one query per job.
#pragma once

#include <cstdint>

struct dtObstacleAvoidanceParams
{
    // In the tests a bias of 0.7 on a desired velocity of 1 along z puts the centre of the
    // sampling pattern at z 0.7.
    float velBias;
    float weightDesVel;
    float weightCurVel;
    float weightToi;
    // Divisions, rings and depth bound the cost together: depth x (1 + divisions x rings), so 7, 3
    // and 3 give at most 66 scored candidates. Depth 0 scores none.
    uint8_t adaptiveDivs;
    uint8_t adaptiveRings;
    uint8_t adaptiveDepth;
};

class dtObstacleAvoidanceQuery
{
public:
    // Circles, segments and capsules each have an array of this size, so a full list of one kind
    // takes no room from the others.
    static constexpr int kMaxShapes = 104;

    dtObstacleAvoidanceQuery();

    void reset(const float* pos, float radius, float height);
    void addCircle(const float* pos, float radius, float weight, const float* vel, const float* dvel);
    // The order of p and q gives the wall its facing: swapping the ends can decide whether a wall
    // is added at all.
    void addBoundarySegment(const float* p, const float* q);
    void addCapsule(const float* pos, const float* extents, const float* axis, const float* vel);
    void addBox(const float* pos, const float* extents, const float* xAxis, const float* yAxis, const float* zAxis,
                const float* vel);
    // Returns how many candidates were scored.
    int sampleVelocityAdaptive(const float* vel, const float* dvel, float radius, float height, float maxSpeed,
                               float* newVel, float horizon, const dtObstacleAvoidanceParams* params);

    // Must run before processSample, which takes neither params nor horizon and, being const, can
    // only read what is stored here.
    void prepare(const float* pos, const float* dvel, float radius, float height, float maxSpeed, float horizon,
                 const dtObstacleAvoidanceParams* params);
    float processSample(const float* vcand, const float* pos, const float* vel, const float* dvel) const;

    int getCircleCount() const { return m_ncircles; }
    int getSegmentCount() const { return m_nsegments; }
    int getCapsuleCount() const { return m_ncapsules; }
    // The index is not checked; keep it below getCircleCount(), as entries past the count hold no
    // added circle.
    float getCircleWeight(int i) const { return m_circles[i].weight; }
    bool isSegmentTouching(int i) const { return m_segments[i].touch; }

private:
    struct Circle
    {
        float p[2], vel[2], rad, weight;
    };
    struct Segment
    {
        float p[2], q[2], weight;
        bool touch;
    };
    struct Capsule
    {
        float start[2], end[2], vel[2], centre[2], dir[2], halfLength, rad, weight;
    };
    void addCircle2D(const float* p, const float* vel, float radius, float weight);

    dtObstacleAvoidanceParams m_params;
    float m_horizon, m_invHorizon, m_invMaxSpeed;
    float m_pos[3];
    float m_radius, m_height;
    Circle m_circles[kMaxShapes];
    Segment m_segments[kMaxShapes];
    Capsule m_capsules[kMaxShapes];
    int m_ncircles, m_nsegments, m_ncapsules;
};

dtObstacleAvoidanceQuery* dtAllocObstacleAvoidanceQuery();
void dtFreeObstacleAvoidanceQuery(dtObstacleAvoidanceQuery* query);
