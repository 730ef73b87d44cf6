/*
 * Answers closest-point, height, containment and overlap questions from bare float arrays and
 * keeps no state. Polygons hold three floats per vertex and must be convex; dtPointInPolygon and
 * the segment clip also depend on one winding, while the overlap test works with either. Edges are
 * walked as pairs j to i with j starting at the last vertex, so edge j begins at vertex j.
 */
#include "Runtime/AI/Internal/NavMesh/NavMeshGeometry.h"

// Finds the region p falls in: corner a, b or c, edge ab, ac or bc, or else the face. The tests
// share the dot products d1 to d6, and the face case is right only because all the others have
// failed before it.
void dtClosestPtPointTriangle(float* closest, const float* p, const float* a, const float* b, const float* c)
{
    float ab[3], ac[3], ap[3];
    dtVsub(ab, b, a);
    dtVsub(ac, c, a);
    dtVsub(ap, p, a);
    const float d1 = dtVdot(ab, ap);
    const float d2 = dtVdot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f)
    {
        dtVcopy(closest, a);
        return;
    }
    float bp[3];
    dtVsub(bp, p, b);
    const float d3 = dtVdot(ab, bp);
    const float d4 = dtVdot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3)
    {
        dtVcopy(closest, b);
        return;
    }
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
    {
        // d1 - d3 equals the squared length of ab, so the quotient is the fraction of the way from
        // a to b.
        dtVmad(closest, a, ab, d1 / (d1 - d3));
        return;
    }
    float cp[3];
    dtVsub(cp, p, c);
    const float d5 = dtVdot(ab, cp);
    const float d6 = dtVdot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6)
    {
        dtVcopy(closest, c);
        return;
    }
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
    {
        dtVmad(closest, a, ac, d2 / (d2 - d6));
        return;
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
    {
        // The two differences add up to the squared length of bc, so w runs from 0 at b to 1 at c.
        const float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        float bc[3];
        dtVsub(bc, c, b);
        dtVmad(closest, b, bc, w);
        return;
    }
    // va, vb and vc divided by their sum are the weights of a, b and c.
    const float denom = 1.0f / (va + vb + vc);
    const float v = vb * denom;
    const float w = vc * denom;
    closest[0] = a[0] + ab[0] * v + ac[0] * w;
    closest[1] = a[1] + ab[1] * v + ac[1] * w;
    closest[2] = a[2] + ab[2] * v + ac[2] * w;
}

// Writes p in the ground plane as a + u * ac + v * ab and applies the same weights to the heights.
// h is left untouched on false.
bool dtClosestHeightPointTriangle(const float* p, const float* a, const float* b, const float* c, float& h)
{
    float v0[3], v1[3], v2[3];
    dtVsub(v0, c, a);
    dtVsub(v1, b, a);
    dtVsub(v2, p, a);
    const float dot00 = dtVdot2D(v0, v0);
    const float dot01 = dtVdot2D(v0, v1);
    const float dot02 = dtVdot2D(v0, v2);
    const float dot11 = dtVdot2D(v1, v1);
    const float dot12 = dtVdot2D(v1, v2);
    const float denom = dot00 * dot11 - dot01 * dot01;
    // A triangle seen edge-on from above covers no ground, so no single height exists and the
    // division below would fail.
    if (denom == 0.0f)
        return false;
    const float invDenom = 1.0f / denom;
    const float u = (dot11 * dot02 - dot01 * dot12) * invDenom;
    const float v = (dot00 * dot12 - dot01 * dot02) * invDenom;
    const float eps = 1e-4f;
    if (u >= -eps && v >= -eps && (u + v) <= 1.0f + eps)
    {
        h = a[1] + v0[1] * u + v1[1] * v;
        return true;
    }
    return false;
}

float dtDistancePtSegSqr(const float* p, const float* a, const float* b, float& t)
{
    float pq[3], ap[3];
    dtVsub(pq, b, a);
    dtVsub(ap, p, a);
    t = dtSegmentParam(dtVdot(pq, ap), dtVlenSqr(pq));
    float q[3];
    dtVmad(q, a, pq, t);
    return dtVdistSqr(q, p);
}

bool dtPointInPolygon(const float* p, const float* verts, int nverts)
{
    for (int i = 0, j = nverts - 1; i < nverts; j = i++)
    {
        const float* vi = &verts[i * 3];
        const float* vj = &verts[j * 3];
        // The comparison is strict, so points on an edge or a corner count as inside.
        if ((vi[2] - vj[2]) * (p[0] - vj[0]) < (vi[0] - vj[0]) * (p[2] - vj[2]))
            return false;
    }
    return true;
}

namespace
{
inline float Perp2D(const float* u, const float* v)
{
    return u[2] * v[0] - u[0] * v[2];
}

void ProjectPoly(const float* axis, const float* poly, int npoly, float& rmin, float& rmax)
{
    // Vertex 0 seeds the range, so npoly must be at least 1.
    rmin = rmax = dtVdot2D(axis, &poly[0]);
    for (int i = 1; i < npoly; ++i)
    {
        const float d = dtVdot2D(axis, &poly[i * 3]);
        rmin = d < rmin ? d : rmin;
        rmax = d > rmax ? d : rmax;
    }
}

bool Separated(const float* axis, const float* polya, int npolya, const float* polyb, int npolyb)
{
    float amin, amax, bmin, bmax;
    ProjectPoly(axis, polya, npolya, amin, amax);
    ProjectPoly(axis, polyb, npolyb, bmin, bmax);
    // Shapes that only touch count as separated: for spans 0 to 1 and 1 to 2, 0.9999 < 1 holds.
    // The axis is not normalised, so the margin applies to distances scaled by the edge's length.
    const float eps = 1e-4f;
    return bmax < amin + eps || amax - eps < bmin;
}
} // namespace

// Clips the segment against each edge, narrowing tmin to tmax. segMin and segMax name the edges it
// enters and leaves by, and stay -1 where that end needed no clipping.
bool dtIntersectSegmentPoly2D(const float* p0, const float* p1, const float* verts, int nverts, float& tmin,
                              float& tmax, int& segMin, int& segMax)
{
    const float eps = 1e-8f;
    tmin = 0.0f;
    tmax = 1.0f;
    segMin = -1;
    segMax = -1;
    float dir[3];
    dtVsub(dir, p1, p0);
    for (int i = 0, j = nverts - 1; i < nverts; j = i++)
    {
        float edge[3], diff[3];
        dtVsub(edge, &verts[i * 3], &verts[j * 3]);
        dtVsub(diff, p0, &verts[j * 3]);
        const float n = Perp2D(edge, diff);
        const float d = Perp2D(dir, edge);
        // A parallel segment never crosses this edge's line: it is wholly outside, or the edge
        // does not limit it.
        if (std::fabs(d) < eps)
        {
            if (n < 0.0f)
                return false;
            continue;
        }
        // The side at parameter t is n - t * d, so d < 0 means entering and d > 0 leaving. From
        // (-1, 0.5) to (0.5, 0.5) over the unit square's edge x = 0, n = -1 and d = -1.5 give
        // entry at 2/3.
        const float t = n / d;
        if (d < 0.0f)
        {
            if (t > tmin)
            {
                tmin = t;
                segMin = j;
                if (tmin > tmax)
                    return false;
            }
        }
        else
        {
            if (t < tmax)
            {
                tmax = t;
                segMax = j;
                if (tmax < tmin)
                    return false;
            }
        }
    }
    return true;
}

// Separating axis test: the normal that parts two convex polygons may belong to an edge of either
// one, hence the two passes.
bool dtOverlapPolyPoly2D(const float* polya, int npolya, const float* polyb, int npolyb)
{
    for (int pass = 0; pass < 2; ++pass)
    {
        const float* poly = pass == 0 ? polya : polyb;
        const int npoly = pass == 0 ? npolya : npolyb;
        for (int i = 0, j = npoly - 1; i < npoly; j = i++)
        {
            const float* va = &poly[j * 3];
            const float* vb = &poly[i * 3];
            const float n[3] = {vb[2] - va[2], 0.0f, -(vb[0] - va[0])};
            if (Separated(n, polya, npolya, polyb, npolyb))
                return false;
        }
    }
    return true;
}

void CalculateOrientedBoxCorners(float* corners, const float* centre, const float* extents, const float* xAxis,
                                 const float* yAxis, const float* zAxis)
{
    for (int k = 0; k < 8; ++k)
    {
        // k = 5 has bits 0 and 2 set, which gives the corner at +x, -y, +z.
        const float sx = (k & 1) ? extents[0] : -extents[0];
        const float sy = (k & 2) ? extents[1] : -extents[1];
        const float sz = (k & 4) ? extents[2] : -extents[2];
        float* c = &corners[k * 3];
        for (int i = 0; i < 3; ++i)
            c[i] = centre[i] + sx * xAxis[i] + sy * yAxis[i] + sz * zAxis[i];
    }
}
