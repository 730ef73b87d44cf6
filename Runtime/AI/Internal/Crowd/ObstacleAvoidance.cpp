/*
 * Chooses a velocity on the ground plane by scoring sampled candidates against nearby obstacles
 * and keeping the cheapest. reset must come before the add methods, because they use the agent's
 * stored position, radius and height to clip, cull or enlarge what they store.
 * sampleVelocityAdaptive then runs prepare, which derives the capsule data, and has processSample
 * score the candidates. Two-element arrays hold x and z.
 */
#include "Runtime/AI/Internal/Crowd/ObstacleAvoidance.h"

#include <cfloat>
#include <cmath>
#include <new>

#include "Runtime/AI/Internal/NavMesh/NavMeshAlloc.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshGeometry.h"
#include "Runtime/AI/Internal/Obstacles/ObstacleShapes.h"

namespace
{
const float kPi = 3.14159265f;

float Dot2(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1];
}

float DistPtSegSqr2(const float* p, const float* a, const float* b)
{
    // The projection is clamped to the segment's ends. A zero-length segment uses t = 0, which
    // gives the distance to a without dividing by zero.
    const float abx = b[0] - a[0], abz = b[1] - a[1];
    const float d = abx * abx + abz * abz;
    float t = d > 0.0f ? ((p[0] - a[0]) * abx + (p[1] - a[1]) * abz) / d : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const float dx = a[0] + abx * t - p[0], dz = a[1] + abz * t - p[1];
    return dx * dx + dz * dz;
}

// Ray p + v t against a circle; false when it misses. t2 is the exit.
bool SweepCircle(const float* p, const float* vab, const float* centre, float radius, float& t, float& t2)
{
    const float d[2] = {centre[0] - p[0], centre[1] - p[1]};
    // The hit times are the roots of a*t*t - 2*b*t + c = 0. Callers must skip near-zero relative
    // velocities first, since a is the divisor below. A start inside the circle makes c negative,
    // so t is negative and t2 positive.
    const float a = Dot2(vab, vab);
    const float b = Dot2(vab, d);
    const float c = Dot2(d, d) - radius * radius;
    const float disc = b * b - a * c;
    if (disc < 0.0f)
        return false;
    const float s = std::sqrt(disc);
    t = (b - s) / a;
    t2 = (b + s) / a;
    return true;
}
} // namespace

dtObstacleAvoidanceQuery* dtAllocObstacleAvoidanceQuery()
{
    void* memory = dtAlloc(sizeof(dtObstacleAvoidanceQuery));
    return memory != nullptr ? new (memory) dtObstacleAvoidanceQuery : nullptr;
}

void dtFreeObstacleAvoidanceQuery(dtObstacleAvoidanceQuery* query)
{
    if (query == nullptr)
        return;
    // Placement new built the object in dtAlloc memory, so the destructor has to be called by hand
    // before dtFree.
    query->~dtObstacleAvoidanceQuery();
    dtFree(query);
}

dtObstacleAvoidanceQuery::dtObstacleAvoidanceQuery()
    : m_params(), m_horizon(0), m_invHorizon(0), m_invMaxSpeed(0), m_pos(), m_radius(0), m_height(0), m_ncircles(0),
      m_nsegments(0), m_ncapsules(0)
{
}

void dtObstacleAvoidanceQuery::reset(const float* pos, float radius, float height)
{
    m_ncircles = m_nsegments = m_ncapsules = 0;
    dtVcopy(m_pos, pos);
    m_radius = radius;
    m_height = height;
}

void dtObstacleAvoidanceQuery::addCircle2D(const float* p, const float* vel, float radius, float weight)
{
    // Circles past the capacity are dropped silently, so the ones added first win. The radius
    // passed in must already include the agent's.
    if (m_ncircles >= kMaxShapes)
        return;
    Circle& c = m_circles[m_ncircles++];
    c.p[0] = p[0];
    c.p[1] = p[1];
    c.vel[0] = vel[0];
    c.vel[1] = vel[1];
    c.rad = radius;
    c.weight = weight;
}

void dtObstacleAvoidanceQuery::addCircle(const float* pos, float radius, float weight, const float* vel, const float*)
{
    const float p[2] = {pos[0], pos[2]};
    const float v[2] = {vel[0], vel[2]};
    addCircle2D(p, v, radius + m_radius, weight);
}

void dtObstacleAvoidanceQuery::addBoundarySegment(const float* p, const float* q)
{
    if (m_nsegments >= kMaxShapes)
        return;
    const float pos[2] = {m_pos[0], m_pos[2]};
    const float a[2] = {p[0], p[2]};
    const float b[2] = {q[0], q[2]};
    const bool touch = DistPtSegSqr2(pos, a, b) < 0.0025f;
    // Unless the agent is within 0.05 of the wall, the side it stands on decides, so endpoint
    // order matters. For a = (0,0) and b = (1,0) the expression is minus the agent's z: at z = 1
    // the wall is skipped, at z = -1 it is kept.
    if (!touch && (pos[0] - a[0]) * (b[1] - a[1]) - (b[0] - a[0]) * (pos[1] - a[1]) < 0.0f)
        return;
    Segment& s = m_segments[m_nsegments++];
    s.p[0] = a[0];
    s.p[1] = a[1];
    s.q[0] = b[0];
    s.q[1] = b[1];
    s.weight = 0.5f;
    s.touch = touch;
}

void dtObstacleAvoidanceQuery::addCapsule(const float* pos, const float* extents, const float* axis, const float* vel)
{
    Vector2f segment[2];
    float clipped = 0.0f;
    // Each of the n clipped points becomes a circle, and two points also become a capsule. The
    // circles serve as its round ends, since processSample tests a capsule that has length as just
    // the rectangle between its end points.
    const int n = CalculateClippedCapsule(segment, clipped, Vector3f(pos), Vector3f(extents), Vector3f(axis),
                                          m_pos[1], m_pos[1] + m_height);
    const float v[2] = {vel[0], vel[2]};
    const float radius = clipped + m_radius;
    for (int i = 0; i < n; ++i)
    {
        const float p[2] = {segment[i].x, segment[i].y};
        addCircle2D(p, v, radius, 1.0f);
    }
    if (n == 2 && m_ncapsules < kMaxShapes)
    {
        Capsule& c = m_capsules[m_ncapsules++];
        c.start[0] = segment[0].x;
        c.start[1] = segment[0].y;
        c.end[0] = segment[1].x;
        c.end[1] = segment[1].y;
        c.vel[0] = v[0];
        c.vel[1] = v[1];
        c.rad = radius;
        c.weight = 1.0f;
    }
}

void dtObstacleAvoidanceQuery::addBox(const float* pos, const float* extents, const float* xAxis, const float* yAxis,
                                      const float* zAxis, const float* vel)
{
    float corners[8 * 3];
    CalculateOrientedBoxCorners(corners, pos, extents, xAxis, yAxis, zAxis);
    Vector3f cornerVectors[8];
    for (int k = 0; k < 8; ++k)
        cornerVectors[k] = Vector3f(&corners[k * 3]);
    Vector2f segments[kMaxClippedBoxPoints * 2];
    Vector2f vertices[kMaxClippedBoxPoints];
    const int n = CalculateExpandedClippedBoxConvexHull(segments, vertices, cornerVectors, m_pos[1],
                                                        m_pos[1] + m_height, m_radius);
    if (n == 0)
        return;
    bool active[kMaxClippedBoxPoints];
    const float p[2] = {m_pos[0], m_pos[2]};
    for (int k = 0; k < n; ++k)
    {
        const Vector2f& a = vertices[k];
        const Vector2f& b = vertices[(k + 1) % n];
        const float side = (p[0] - a.x) * (b.y - a.y) - (b.x - a.x) * (p[1] - a.y);
        const float sa[2] = {segments[k * 2].x, segments[k * 2].y};
        const float sb[2] = {segments[k * 2 + 1].x, segments[k * 2 + 1].y};
        // The sign is the reverse of the one in addBoundarySegment: for an edge from (0,0) to
        // (1,0), side is minus the agent's z, so z >= 0 makes it active. Being within 0.05 of the
        // edge's matching segment also counts.
        active[k] = side <= 0.0f || DistPtSegSqr2(p, sa, sb) < 0.0025f;
    }
    const float v[2] = {vel[0], vel[2]};
    for (int k = 0; k < n; ++k)
    {
        // A corner belongs to edge k and the edge before it, and either one being active is
        // enough. Adding n keeps the index valid at k = 0, where n = 4 gives edge 3.
        if (active[k] || active[(k + n - 1) % n])
        {
            const float c[2] = {vertices[k].x, vertices[k].y};
            addCircle2D(c, v, m_radius, 1.0f);
        }
        if (active[k] && m_ncapsules < kMaxShapes)
        {
            Capsule& c = m_capsules[m_ncapsules++];
            c.start[0] = vertices[k].x;
            c.start[1] = vertices[k].y;
            c.end[0] = vertices[(k + 1) % n].x;
            c.end[1] = vertices[(k + 1) % n].y;
            c.vel[0] = v[0];
            c.vel[1] = v[1];
            c.rad = m_radius;
            c.weight = 1.0f;
        }
    }
}

void dtObstacleAvoidanceQuery::prepare(const float*, const float*, float, float, float maxSpeed, float horizon,
                                       const dtObstacleAvoidanceParams* params)
{
    for (int i = 0; i < m_ncapsules; ++i)
    {
        Capsule& c = m_capsules[i];
        c.centre[0] = (c.start[0] + c.end[0]) * 0.5f;
        c.centre[1] = (c.start[1] + c.end[1]) * 0.5f;
        c.dir[0] = c.end[0] - c.start[0];
        c.dir[1] = c.end[1] - c.start[1];
        const float length = std::sqrt(Dot2(c.dir, c.dir));
        // A capsule this short is not divided by its length. Its half length becomes exactly zero,
        // which processSample checks for in order to sweep it as a circle.
        if (length < 1e-6f)
        {
            c.halfLength = 0.0f;
            c.dir[0] = c.dir[1] = 0.0f;
        }
        else
        {
            c.dir[0] /= length;
            c.dir[1] /= length;
            c.halfLength = length * 0.5f;
        }
    }
    m_params = *params;
    m_horizon = horizon;
    m_invHorizon = horizon > 0.0f ? 1.0f / horizon : 0.0f;
    m_invMaxSpeed = maxSpeed > 0.0f ? 1.0f / maxSpeed : 0.0f;
}

float dtObstacleAvoidanceQuery::processSample(const float* vcand, const float* pos, const float* vel,
                                              const float* dvel) const
{
    const float p[2] = {pos[0], pos[2]};
    const float v[2] = {vcand[0], vcand[2]};
    const float cur[2] = {vel[0], vel[2]};
    const float des[2] = {dvel[0], dvel[2]};
    float tmin = m_horizon;
    for (int i = 0; i < m_ncircles; ++i)
    {
        const Circle& c = m_circles[i];
        // The subtracted velocity blends the agent's current one with the obstacle's. At weight 1
        // only the obstacle's counts; at 0.5 it is their average, so a candidate of 2 with current
        // 1 and obstacle -1 gives 2 instead of 3.
        const float vab[2] = {v[0] - ((1.0f - c.weight) * cur[0] + c.weight * c.vel[0]),
                              v[1] - ((1.0f - c.weight) * cur[1] + c.weight * c.vel[1])};
        if (Dot2(vab, vab) < 0.0001f)
            continue;
        float t, t2;
        if (!SweepCircle(p, vab, c.p, c.rad, t, t2))
            continue;
        // The agent already overlaps the circle, so the time becomes a ratio that favours leaving
        // quickly. t = -1 and t2 = 4 give 0.5, a costly early hit, while t = -4 and t2 = 1 give 8.
        if (t < 0.0f && t2 > 0.0f)
            t = -2.0f * t / t2;
        if (t >= 0.0f && t < tmin)
            tmin = t;
    }
    for (int i = 0; i < m_ncapsules; ++i)
    {
        const Capsule& c = m_capsules[i];
        const float vab[2] = {v[0] - ((1.0f - c.weight) * cur[0] + c.weight * c.vel[0]),
                              v[1] - ((1.0f - c.weight) * cur[1] + c.weight * c.vel[1])};
        if (Dot2(vab, vab) < 0.0001f)
            continue;
        float t, t2;
        if (c.halfLength == 0.0f)
        {
            if (!SweepCircle(p, vab, c.centre, c.rad, t, t2))
                continue;
        }
        else
        {
            // Works in the capsule's own frame and intersects the time spans spent between its
            // ends and between its sides. Spans of 1 to 4 and 2 to 6 overlap from 2 to 4, so the
            // hit is at 2; spans that do not overlap are a miss.
            const float rel[2] = {p[0] - c.centre[0], p[1] - c.centre[1]};
            const float across[2] = {-c.dir[1], c.dir[0]};
            const float* axes[2] = {c.dir, across};
            const float halfWidths[2] = {c.halfLength, c.rad};
            float enter = -FLT_MAX, exit = FLT_MAX;
            int limited = 0;
            for (int k = 0; k < 2; ++k)
            {
                const float sv = Dot2(vab, axes[k]);
                if (std::fabs(sv) <= 1e-6f)
                    continue;
                limited++;
                const float s0 = Dot2(rel, axes[k]);
                float ta = (-halfWidths[k] - s0) / sv;
                float tb = (halfWidths[k] - s0) / sv;
                if (ta > tb)
                {
                    const float swap = ta;
                    ta = tb;
                    tb = swap;
                }
                enter = ta > enter ? ta : enter;
                exit = tb < exit ? tb : exit;
            }
            if (limited == 0 || exit < enter)
                continue;
            t = enter;
            t2 = exit;
        }
        if (t < 0.0f && t2 > 0.0f)
            t = -2.0f * t / t2;
        const float seg[2] = {c.end[0] - c.start[0], c.end[1] - c.start[1]};
        const float segLengthSqr = Dot2(seg, seg);
        const float hit[2] = {p[0] + vab[0] * t - c.start[0], p[1] + vab[1] * t - c.start[1]};
        const float u = segLengthSqr > 0.0f ? Dot2(hit, seg) / segLengthSqr : 0.0f;
        // Hits near the middle are made to look sooner than hits near the ends, which are quicker
        // to get round. u = 0.5 gives k = 1 and halves the time, u = 0.25 gives a factor of 0.625,
        // and u = 0 or 1 leaves it unchanged.
        const float k = u < 0.0f ? 0.0f : (u > 1.0f ? 2.0f : 2.0f * u);
        t = t * (0.5f + 0.5f * (1.0f - k) * (1.0f - k));
        if (t >= 0.0f && t < tmin)
            tmin = t;
    }
    for (int i = 0; i < m_nsegments; ++i)
    {
        const Segment& s = m_segments[i];
        if (s.touch)
        {
            // For a touching wall only the direction matters. With p = (0,0) and q = (1,0), a z
            // velocity of zero or more counts as an immediate hit, which includes sliding along
            // the wall and standing still. No later wall can lower a time of zero, hence the
            // break.
            if ((s.q[1] - s.p[1]) * v[0] - (s.q[0] - s.p[0]) * v[1] <= 0.0f)
            {
                tmin = 0.0f;
                break;
            }
            continue;
        }
        const float sd[2] = {s.q[0] - s.p[0], s.q[1] - s.p[1]};
        const float w[2] = {p[0] - s.p[0], p[1] - s.p[1]};
        const float d = sd[0] * v[1] - sd[1] * v[0];
        if (std::fabs(d) < 1e-6f)
            continue;
        // tr is the time along the candidate velocity and ts the position on the wall from 0 to 1.
        // An agent at (0.5,-1) moving at (0,1) towards a wall from (0,0) to (1,0) gets tr = 1 and
        // ts = 0.5; the stored weight of 0.5 then doubles the time to 2.
        const float tr = (sd[1] * w[0] - sd[0] * w[1]) / d;
        const float ts = (w[0] * v[1] - w[1] * v[0]) / d;
        if (tr < 0.0f || ts < 0.0f || ts > 1.0f)
            continue;
        const float t = tr / s.weight;
        tmin = t < tmin ? t : tmin;
    }
    const float dd[2] = {v[0] - des[0], v[1] - des[1]};
    const float dc[2] = {v[0] - cur[0], v[1] - cur[1]};
    const float vpen = m_params.weightDesVel * std::sqrt(Dot2(dd, dd)) * m_invMaxSpeed;
    const float vcpen = m_params.weightCurVel * std::sqrt(Dot2(dc, dc)) * m_invMaxSpeed;
    // The added 0.1 keeps the cost finite: it runs from weightToi / 1.1 with no hit inside the
    // horizon up to 10 times weightToi for an immediate hit.
    const float tpen = m_params.weightToi / (tmin * m_invHorizon + 0.1f);
    return vpen + vcpen + tpen;
}

int dtObstacleAvoidanceQuery::sampleVelocityAdaptive(const float* vel, const float* dvel, float radius, float height,
                                                     float maxSpeed, float* newVel, float horizon,
                                                     const dtObstacleAvoidanceParams* params)
{
    // Capsules need no check here, because the add methods store at least one circle before any
    // capsule. The desired velocity is returned as it is, without being limited to maxSpeed.
    if (horizon < 1e-5f || (m_ncircles == 0 && m_nsegments == 0))
    {
        dtVcopy(newVel, dvel);
        return 0;
    }
    dtVset(newVel, 0, 0, 0);
    if (maxSpeed < 1e-5f)
        return 0;
    prepare(m_pos, dvel, radius, height, maxSpeed, horizon, params);
    // These clamps keep the pattern within its array: one centre point plus at most 3 rings of 7.
    const int divs = params->adaptiveDivs < 1 ? 1 : (params->adaptiveDivs > 7 ? 7 : params->adaptiveDivs);
    const int rings = params->adaptiveRings < 1 ? 1 : (params->adaptiveRings > 3 ? 3 : params->adaptiveRings);
    const int depth = params->adaptiveDepth;

    const int kMaxPatternPoints = 1 + 7 * 3;
    float pattern[kMaxPatternPoints * 2];
    int npat = 0;
    const float da = std::atan2(dvel[2], dvel[0]);
    const float step = 2.0f * kPi / float(divs);
    pattern[npat * 2] = 0.0f;
    pattern[npat * 2 + 1] = 0.0f;
    npat++;
    for (int j = 0; j < rings; ++j)
    {
        const float r = float(rings - j) / float(rings);
        // Rings run from the outermost inwards, starting in the desired direction. Odd rings are
        // turned by half a step so that their points fall between those of their neighbours.
        float a = da + ((j & 1) ? step * 0.5f : 0.0f);
        for (int i = 0; i < divs; ++i)
        {
            pattern[npat * 2] = std::cos(a) * r;
            pattern[npat * 2 + 1] = std::sin(a) * r;
            npat++;
            a += step;
        }
    }

    const float bias = params->velBias;
    // The search starts at a scaled desired velocity, moved sideways by 4 percent of it so that
    // the samples are not symmetric about the desired direction. With bias 0.4, maxSpeed 2 and a
    // desired velocity of (2,0), the centre is (0.8,-0.08) and the radius 1.2.
    float res[2] = {bias * dvel[0] + 0.04f * dvel[2], bias * dvel[2] - 0.04f * dvel[0]};
    float cr = maxSpeed * (1.0f - bias);
    const float limit = (maxSpeed + 0.001f) * (maxSpeed + 0.001f);
    int scored = 0;
    for (int pass = 0; pass < depth; ++pass)
    {
        float minPenalty = FLT_MAX;
        float best[2] = {0, 0};
        for (int i = 0; i < npat; ++i)
        {
            float vcand[3];
            // The unmodified desired velocity takes the place of the first centre point, so it is
            // scored even if the pattern misses it. It also skips the speed limit below.
            if (pass == 0 && i == 0)
                dtVset(vcand, dvel[0], 0.0f, dvel[2]);
            else
            {
                dtVset(vcand, res[0] + pattern[i * 2] * cr, 0.0f, res[1] + pattern[i * 2 + 1] * cr);
                if (vcand[0] * vcand[0] + vcand[2] * vcand[2] > limit)
                    continue;
            }
            const float penalty = processSample(vcand, m_pos, vel, dvel);
            scored++;
            // The strict comparison lets the earlier candidate win a tie, which in the first pass
            // favours the desired velocity.
            if (penalty < minPenalty)
            {
                minPenalty = penalty;
                best[0] = vcand[0];
                best[1] = vcand[2];
            }
        }
        res[0] = best[0];
        res[1] = best[1];
        // The next pass searches around the winner at half the radius, and its centre point scores
        // that winner again.
        cr *= 0.5f;
    }
    dtVset(newVel, res[0], 0.0f, res[1]);
    return scored;
}
