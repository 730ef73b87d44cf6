// The walk through the probe tetrahedralization and the weights of a point
// in inner and outer cells.
#include <cmath>

#include "Runtime/Graphics/BakedLighting/LightProbes.h"

namespace
{
// A NaN weight (a degenerate cell) counts as negative.
bool AllNonNegative(const Vector4f& w)
{
    // One branch for the four: the walk's exit is hard enough to predict.
    return (w.x >= 0.0f) & (w.y >= 0.0f) & (w.z >= 0.0f) & (w.w >= 0.0f);
}

// The smallest weight's face; among equal smallest the highest index. Which
// face a move leaves by is close to random, so it is picked by selects, not
// branches that would miss on most moves.
int FaceToCross(const Vector4f& w)
{
    const bool x = (w.x < w.y) & (w.x < w.z) & (w.x < w.w);
    const bool y = (w.y < w.z) & (w.y < w.w);
    const bool z = w.z < w.w;
    int face = z ? 2 : 3;
    face = y ? 1 : face;
    return x ? 0 : face;
}

// The largest real root of t³ + a·t² + b·t + c.
double SolveMonicCubic(double a, double b, double c)
{
    const double kThird = 0.3333333333333333;
    const double a3 = a * kThird;
    const double q = b * kThird - a3 * a3;
    const double r = a3 * a3 * a3 - (a3 * b) * 0.5 + c * 0.5;
    const double d = q * q * q + r * r;
    if (d >= 0.0)
    {
        const double s = std::sqrt(d) - r;
        const double u = s > 0.0 ? std::pow(s, kThird) : -std::pow(-s, kThird);
        // u = 0 divides by zero: the NaN or infinite t gives NaN weights,
        // which the walk never blends.
        return u - q / u - a3;
    }
    const double root = std::sqrt(-(q * q * q));
    const double theta = std::acos(-r / root);
    const double m = std::pow(root, kThird);
    return (m - q / m) * std::cos(theta * kThird) - a3;
}

float SolveQuadratic(float a, float b, float c)
{
    const float kEpsilon = 1e-5f;
    if (std::fabs(a) < kEpsilon)
        return std::fabs(b) <= kEpsilon ? 0.0f : -c / b;
    const float disc = b * b + (-4.0f * a) * c;
    if (disc < 0.0f)
        return 0.0f;
    return (std::sqrt(disc) - b) * (0.5f / a);
}

float AffineRow(const Matrix3x4f& m, int row, const Vector3f& p)
{
    return m.m[row][0] * p.x + m.m[row][1] * p.y + m.m[row][2] * p.z + m.m[row][3];
}

void InnerCellWeights(const Vector3f& p3, const Tetrahedron& cell, const Vector3f& position, Vector4f& weights)
{
    const Vector3f v = position - p3;
    const Matrix3x4f& m = cell.matrix;
    weights.x = m.m[0][0] * v.x + m.m[0][1] * v.y + m.m[0][2] * v.z;
    weights.y = m.m[1][0] * v.x + m.m[1][1] * v.y + m.m[1][2] * v.z;
    weights.z = m.m[2][0] * v.x + m.m[2][1] * v.y + m.m[2][2] * v.z;
    weights.w = ((1.0f - weights.x) - weights.y) - weights.z;
}
}  // namespace

namespace LightProbeUtils
{
Vector3f BarycentricCoordinates3DTriangle(const Vector3f triangle[3], const Vector3f& point)
{
    const Vector3f n = Cross(triangle[1] - triangle[0], triangle[2] - triangle[0]);
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    int i, j;
    float divisor;
    if (ax >= ay && ax >= az)
    {
        i = 1, j = 2, divisor = n.x;
    }
    else if (ay >= ax && ay >= az)
    {
        i = 0, j = 2, divisor = -n.y;
    }
    else
    {
        i = 0, j = 1, divisor = n.z;
    }
    const Vector3f& t0 = triangle[0];
    const Vector3f& t1 = triangle[1];
    const Vector3f& t2 = triangle[2];
    // A zero divisor (a degenerate triangle) gives NaN or infinite weights.
    const float u = ((point[i] - t1[i]) * (t1[j] - t2[j]) - (point[j] - t1[j]) * (t1[i] - t2[i])) / divisor;
    const float v = ((point[i] - t2[i]) * (t2[j] - t0[j]) - (point[j] - t2[j]) * (t2[i] - t0[i])) / divisor;
    return Vector3f(u, v, 1.0f - u - v);
}
}  // namespace LightProbeUtils

void GetBarycentricCoordinatesForOuterCell(const Vector3f* const corners[3], const dynamic_array<Vector3f>& hullRays,
                                           const Vector3f& position, const Tetrahedron& cell, Vector4f& weights,
                                           float& t)
{
    const Vector3f& a = *corners[0];
    const Vector3f& b = *corners[1];
    const Vector3f& c = *corners[2];
    const float d = Dot(position - a, Cross(c - a, b - a));
    t = d;
    if (d < 0.0f)
    {
        weights = Vector4f(0.0f, 0.0f, 0.0f, -1.0f);
        return;
    }
    const float pa = AffineRow(cell.matrix, 0, position);
    const float pb = AffineRow(cell.matrix, 1, position);
    const float pc = AffineRow(cell.matrix, 2, position);
    if (cell.indices[3] == -1)
        t = float(SolveMonicCubic(double(pa), double(pb), double(pc)));
    else
        t = SolveQuadratic(pa, pb, pc);
    const Vector3f extruded[3] = {a + t * hullRays[size_t(cell.indices[0])], b + t * hullRays[size_t(cell.indices[1])],
                                  c + t * hullRays[size_t(cell.indices[2])]};
    const Vector3f w = LightProbeUtils::BarycentricCoordinates3DTriangle(extruded, position);
    weights = Vector4f(w.x, w.y, w.z, 0.0f);
}

void LightProbeData::GetLightProbeInterpolationWeights(const Vector3f& position, int32_t& cell, Vector4f& weights,
                                                       float& t, int32_t& steps) const
{
    const dynamic_array<Tetrahedron>& cells = m_Tetrahedralization.m_Tetrahedra;
    const int32_t count = int32_t(cells.size());
    if (cell < 0 || cell >= count)
        cell = 0;
    steps = 0;
    if (count == 0)
        return;
    // The walk keeps its cell, weights and count in locals and writes them
    // out once: stored through the references each move, they could alias
    // the cells and positions read next, and every move reloaded them all.
    const Tetrahedron* const tetrahedra = cells.data();
    const Vector3f* const probes = m_Positions.data();
    const size_t probeCount = m_Positions.size();
    auto IsProbe = [probeCount](int32_t index) { return index >= 0 && size_t(index) < probeCount; };
    const Vector3f point = position;
    Vector4f w = weights;
    int32_t at = cell, moves = 0;
    int32_t previous = -1, beforePrevious = -1;
    for (;;)
    {
        const Tetrahedron& current = tetrahedra[at];
        // Corners out of range are skipped; checked data has none. An inner
        // cell reads only its last corner, an outer cell its first three.
        if (current.IsOuter())
        {
            const Vector3f* corners[3] = {};
            for (int i = 0; i < 3; ++i)
            {
                if (IsProbe(current.indices[i]))
                    corners[i] = &probes[current.indices[i]];
            }
            // Through copies, so that the point and weights the walk keeps
            // need not live in memory for this rare case's sake.
            const Vector3f outerPoint = point;
            Vector4f outer;
            GetBarycentricCoordinatesForOuterCell(corners, m_Tetrahedralization.m_HullRays, outerPoint, current, outer,
                                                  t);
            w = outer;
        }
        else if (IsProbe(current.indices[3]))
            InnerCellWeights(probes[current.indices[3]], current, point, w);
        if (AllNonNegative(w) || at == beforePrevious)
            break;
        beforePrevious = previous;
        previous = at;
        at = current.neighbors[FaceToCross(w)];
        if (++moves >= count)
            break;
    }
    cell = at;
    weights = w;
    steps = moves;
}
