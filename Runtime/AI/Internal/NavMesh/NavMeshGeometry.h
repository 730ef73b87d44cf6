// Geometry of the navigation code on three-float vectors (y up). The "2D"
// functions work in the ground plane and ignore y.
#pragma once

#include <cmath>

inline void dtVcopy(float* dest, const float* a)
{
    dest[0] = a[0];
    dest[1] = a[1];
    dest[2] = a[2];
}
inline void dtVset(float* dest, float x, float y, float z)
{
    dest[0] = x;
    dest[1] = y;
    dest[2] = z;
}
inline void dtVadd(float* dest, const float* a, const float* b)
{
    dest[0] = a[0] + b[0];
    dest[1] = a[1] + b[1];
    dest[2] = a[2] + b[2];
}
inline void dtVsub(float* dest, const float* a, const float* b)
{
    dest[0] = a[0] - b[0];
    dest[1] = a[1] - b[1];
    dest[2] = a[2] - b[2];
}
inline void dtVscale(float* dest, const float* a, float s)
{
    dest[0] = a[0] * s;
    dest[1] = a[1] * s;
    dest[2] = a[2] * s;
}
// dest = a + b * s
inline void dtVmad(float* dest, const float* a, const float* b, float s)
{
    dest[0] = a[0] + b[0] * s;
    dest[1] = a[1] + b[1] * s;
    dest[2] = a[2] + b[2] * s;
}
// dest = a + (b - a) * t
inline void dtVlerp(float* dest, const float* a, const float* b, float t)
{
    dest[0] = a[0] + (b[0] - a[0]) * t;
    dest[1] = a[1] + (b[1] - a[1]) * t;
    dest[2] = a[2] + (b[2] - a[2]) * t;
}
inline float dtVdot(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline float dtVdot2D(const float* a, const float* b)
{
    return a[0] * b[0] + a[2] * b[2];
}
inline float dtVlenSqr(const float* a)
{
    return dtVdot(a, a);
}
inline float dtVlen(const float* a)
{
    return std::sqrt(dtVlenSqr(a));
}
inline float dtVdistSqr(const float* a, const float* b)
{
    const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    return dx * dx + dy * dy + dz * dz;
}
inline float dtVdist(const float* a, const float* b)
{
    return std::sqrt(dtVdistSqr(a, b));
}
inline float dtVdist2DSqr(const float* a, const float* b)
{
    const float dx = b[0] - a[0], dz = b[2] - a[2];
    return dx * dx + dz * dz;
}
inline float dtVdist2D(const float* a, const float* b)
{
    return std::sqrt(dtVdist2DSqr(a, b));
}
// Two points are one when they lie within 2^-14 of each other.
inline bool dtVequal(const float* a, const float* b)
{
    return dtVdistSqr(a, b) < 1.0f / 16384.0f / 16384.0f;
}
inline void dtVmin(float* mn, const float* v)
{
    mn[0] = v[0] < mn[0] ? v[0] : mn[0];
    mn[1] = v[1] < mn[1] ? v[1] : mn[1];
    mn[2] = v[2] < mn[2] ? v[2] : mn[2];
}
inline void dtVmax(float* mx, const float* v)
{
    mx[0] = v[0] > mx[0] ? v[0] : mx[0];
    mx[1] = v[1] > mx[1] ? v[1] : mx[1];
    mx[2] = v[2] > mx[2] ? v[2] : mx[2];
}
// The signed area of the ground-plane triangle abc (positive when c lies to the right of a->b seen from above).
inline float dtTriArea2D(const float* a, const float* b, const float* c)
{
    const float abx = b[0] - a[0], abz = b[2] - a[2];
    const float acx = c[0] - a[0], acz = c[2] - a[2];
    return acx * abz - abx * acz;
}
inline bool dtOverlapQuantBounds(const unsigned short* amin, const unsigned short* amax, const unsigned short* bmin,
                                 const unsigned short* bmax)
{
    return !(amin[0] > bmax[0] || amax[0] < bmin[0] || amin[1] > bmax[1] || amax[1] < bmin[1] ||
             amin[2] > bmax[2] || amax[2] < bmin[2]);
}
inline bool dtOverlapBounds(const float* amin, const float* amax, const float* bmin, const float* bmax)
{
    return !(amin[0] > bmax[0] || amax[0] < bmin[0] || amin[1] > bmax[1] || amax[1] < bmin[1] ||
             amin[2] > bmax[2] || amax[2] < bmin[2]);
}
inline bool dtIsFinite3(const float* v)
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}
inline unsigned int dtNextPow2(unsigned int v)
{
    v--;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return v + 1;
}

// The parameter along a segment of the given squared length of a point
// whose projection on it is dot: dot / length clamped to [0, 1], 0 for a
// segment of no length.
inline float dtSegmentParam(float dot, float lengthSqr)
{
    float t = lengthSqr > 0.0f ? dot / lengthSqr : 0.0f;
    if (t < 0.0f)
        t = 0.0f;
    else if (t > 1.0f)
        t = 1.0f;
    return t;
}
// Inline: the path search and the crowd ask it for every polygon edge they pass.
inline float dtDistancePtSegSqr2D(const float* p, const float* a, const float* b, float& t)
{
    const float pqx = b[0] - a[0];
    const float pqz = b[2] - a[2];
    float dx = p[0] - a[0];
    float dz = p[2] - a[2];
    t = dtSegmentParam(pqx * dx + pqz * dz, pqx * pqx + pqz * pqz);
    dx = a[0] + t * pqx - p[0];
    dz = a[2] + t * pqz - p[2];
    return dx * dx + dz * dz;
}

void dtClosestPtPointTriangle(float* closest, const float* p, const float* a, const float* b, const float* c);
bool dtClosestHeightPointTriangle(const float* p, const float* a, const float* b, const float* c, float& h);
float dtDistancePtSegSqr(const float* p, const float* a, const float* b, float& t);
bool dtPointInPolygon(const float* p, const float* verts, int nverts);
bool dtIntersectSegmentPoly2D(const float* p0, const float* p1, const float* verts, int nverts, float& tmin,
                              float& tmax, int& segMin, int& segMax);
bool dtOverlapPolyPoly2D(const float* polya, int npolya, const float* polyb, int npolyb);
// Corner k takes + along an axis when bit 0, 1 or 2 of k (x, y, z axis) is set.
void CalculateOrientedBoxCorners(float* corners, const float* centre, const float* extents, const float* xAxis,
                                 const float* yAxis, const float* zAxis);
