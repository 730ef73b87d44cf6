/*
 * Exercises the walk from a hint to the cell that holds a point, the weights and extrusion
 * parameter it yields, and the blend of probe harmonics built on them. The walk tests take one
 * unit tetrahedron, with cell 0 inside and outer cells around it, and rewire its neighbours, rays
 * or matrix to reach particular branches. They call the data or the outer cell function directly,
 * while the blend tests go through a LightProbes object, whose SetBakedData must accept the data
 * first. The active colour space is a global of the test support, so the blend comparison sets it
 * before it asks for a result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Graphics/BakedLighting/LightProbes.h"
#include "Tests/Runtime/Graphics/BakedLighting/LightProbesTestSupport.h"

namespace
{
using lightprobetest::Cell;

// What one walk hands back; `cell` goes in as the hint and comes out as the cell where the walk
// stopped.
struct Walk
{
    int32_t cell;
    Vector4f weights;
    float t;
    int32_t steps;
};

Walk WalkTo(const LightProbeData& data, const Vector3f& point, int32_t hint)
{
    // The start values are ones no case expects from a walk, so an output that was left alone
    // shows up: t keeps 123 unless an outer cell is evaluated, and steps must turn from −1 to 0
    // even when no move is made.
    Walk walk{hint, Vector4f(9, 9, 9, 9), 123.0f, -1};
    data.GetLightProbeInterpolationWeights(point, walk.cell, walk.weights, walk.t, walk.steps);
    return walk;
}

TEST(LightProbeWalk, FindsTheCellFromTheHintInsideAndOutsideTheHull)
{
    const LightProbeData data = lightprobetest::UnitTetrahedron();
    struct Case
    {
        Vector3f point;
        int32_t hint;
        int32_t cell;
        int32_t steps;
        Vector4f weights;
    };
    // Hint 1 has the point behind its triangle, so the weights (0, 0, 0, −1) cross face 3 into
    // cell 0. From hint 3 the walk also enters cell 0 first; there w = 1 − 1.5 = −0.5 is the
    // smallest weight, and face 3 leads on to cell 4.
    const Case cases[] = {
        // Inside, from a good hint and from hints out of range (start at 0).
        {Vector3f(0.125f, 0.25f, 0.5f), 0, 0, 0, Vector4f(0.125f, 0.25f, 0.5f, 0.125f)},
        {Vector3f(0.125f, 0.25f, 0.5f), -1, 0, 0, Vector4f(0.125f, 0.25f, 0.5f, 0.125f)},
        {Vector3f(0.125f, 0.25f, 0.5f), 5, 0, 0, Vector4f(0.125f, 0.25f, 0.5f, 0.125f)},
        // From an outer cell, through its hull triangle into the inner cell.
        {Vector3f(0.125f, 0.25f, 0.5f), 1, 0, 1, Vector4f(0.125f, 0.25f, 0.5f, 0.125f)},
        // Beyond the face x = 0: corners 0, 2, 3 of the outer cell, w3 = 0.
        {Vector3f(-1.0f, 0.25f, 0.5f), 0, 1, 1, Vector4f(0.25f, 0.25f, 0.5f, 0.0f)},
        // Beyond the slanted face.
        {Vector3f(0.5f, 0.5f, 0.5f), 3, 4, 2, Vector4f(0.0f, 0.5f, 0.5f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        const Walk walk = WalkTo(data, c.point, c.hint);
        EXPECT_EQ(walk.cell, c.cell) << c.hint << " " << c.point.x;
        EXPECT_EQ(walk.steps, c.steps) << c.hint << " " << c.point.x;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(walk.weights[i], c.weights[i], 1e-6f) << i << " " << c.point.x;
        if (c.cell == 0)
        {
            // The last inner weight is computed as one minus the other three, so the sum can miss
            // 1 by rounding only.
            EXPECT_FLOAT_EQ(walk.weights.x + walk.weights.y + walk.weights.z + walk.weights.w, 1.0f);
            EXPECT_EQ(walk.t, c.hint == 1 ? -0.125f : 123.0f);  // t is written by outer cells only
        }
    }
}

TEST(LightProbeWalk, InnerSideOfAHullTriangle)
{
    const LightProbeData data = lightprobetest::UnitTetrahedron();
    const Tetrahedron& outer = data.m_Tetrahedralization.m_Tetrahedra[1];
    // The corners follow the order of the cell's own indices, 0, 2, 3. Swapping two of them would
    // flip the normal and with it the sign that tells inside from outside.
    const Vector3f* corners[3] = {&data.m_Positions[0], &data.m_Positions[2], &data.m_Positions[3]};
    Vector4f weights;
    float t = 0.0f;
    // The normal is (−1, 0, 0), so x = 0.25 gives d = −0.25 and the function returns before it
    // reads the matrix or the hull rays.
    GetBarycentricCoordinatesForOuterCell(corners, data.m_Tetrahedralization.m_HullRays, Vector3f(0.25f, 0.5f, 0.5f),
                                          outer, weights, t);
    EXPECT_EQ(weights, Vector4f(0, 0, 0, -1));
    EXPECT_EQ(t, -0.25f);  // d, the orientation value
}

// Cells with the unit tetrahedron's geometry whose neighbours are rewired,
// to follow the walk's choices: the point's weights are (−0.5, −0.5, 0.5,
// 1.5) in every cell.
TEST(LightProbeWalk, TiesPingPongAndTheStepBound)
{
    struct Case
    {
        const char* what;
        std::vector<Tetrahedron> cells;
        int32_t cell;
        int32_t steps;
    };
    // Probe 0, the origin, is the last corner and the diagonal is one, so the first three weights
    // are the point's own coordinates. Only n1 should ever be followed; n0 leads to cell 2 and
    // would give a wrong path a different result.
    auto inner = [](int32_t n0, int32_t n1) {
        Tetrahedron c = Cell(1, 2, 3, 0, n0, n1, 2, 2);
        c.matrix.m[0][0] = c.matrix.m[1][1] = c.matrix.m[2][2] = 1.0f;
        return c;
    };
    const Case cases[] = {
        // The tie between w0 and w1 crosses face 1 (to cell 1, not 2), and
        // 0 → 1 → 0 stops at its third evaluation.
        {"tie and ping-pong", {inner(2, 1), inner(2, 0), inner(2, 2)}, 0, 2},
        // 0 → 1 → 2 → 0 ends after as many moves as cells.
        {"bound", {inner(2, 1), inner(2, 2), inner(2, 0)}, 0, 3},
    };
    for (const Case& c : cases)
    {
        // Fresh data for each case: the probes stay, since the cells read the last corner's
        // position, and only the cells are replaced.
        LightProbeData data = lightprobetest::UnitTetrahedron();
        data.m_Tetrahedralization.m_Tetrahedra.clear();
        for (const Tetrahedron& cell : c.cells)
            data.m_Tetrahedralization.m_Tetrahedra.push_back(cell);
        const Walk walk = WalkTo(data, Vector3f(-0.5f, -0.5f, 0.5f), 0);
        EXPECT_EQ(walk.cell, c.cell) << c.what;
        EXPECT_EQ(walk.steps, c.steps) << c.what;
        // Exact comparison works because the cells share one geometry and multiples of one half
        // are exact in a float.
        EXPECT_EQ(walk.weights, Vector4f(-0.5f, -0.5f, 0.5f, 1.5f)) << c.what;
    }
}

// The extrusion parameter of the outer cell over x = 0 at a point one unit
// out, for polynomials with constant coefficients (a, b, c) = e03, e13, e23.
TEST(LightProbeWalk, ExtrusionParameterOfQuadraticAndCubicCells)
{
    const float kEpsilon = 1e-5f;
    struct Case
    {
        int32_t kind;  // indices[3]: −1 cubic, −2 quadratic
        float a, b, c;
        float t;  // NaN: the weights are NaN
    };
    const float nan = std::nanf("");
    // Worked cubic: for (−6, 11, −6) the solver has a/3 = −2, q = −1/3 and r = 0, takes the cosine
    // branch with an angle of 90°, and gets 1.1547 · cos 30° + 2 = 3. For (0, 0, −8), r = −4 and
    // the square root is 4, so u is the cube root of 8, which is 2. With b equal to ε the linear
    // case counts as flat and gives 0, not −500000.
    const Case cases[] = {
        {-2, 0.0f, 0.0f, 5.0f, 0.0f},
        {-2, 0.0f, kEpsilon, 5.0f, 0.0f},
        {-2, 0.0f, 2.0f, -4.0f, 2.0f},
        {-2, kEpsilon, 0.0f, -4.0f * kEpsilon, 2.0f},  // |a| = ε takes the formula
        {-2, 1.0f, 0.0f, 1.0f, 0.0f},                  // negative discriminant
        {-1, -6.0f, 11.0f, -6.0f, 3.0f},               // roots 1, 2, 3: the largest
        {-1, 0.0f, 0.0f, -8.0f, 2.0f},                 // one real root
        {-1, 0.0f, 0.0f, 0.0f, nan},                   // u = 0
    };
    LightProbeData data = lightprobetest::UnitTetrahedron();
    // With the rays along −x the extruded triangle only shifts in x. Its weights are taken from y
    // and z, so any finite t gives the same ones.
    for (Vector3f& ray : data.m_Tetrahedralization.m_HullRays)
        ray = Vector3f(-1, 0, 0);
    const Vector3f* corners[3] = {&data.m_Positions[0], &data.m_Positions[2], &data.m_Positions[3]};
    for (const Case& c : cases)
    {
        // A copy, so that one case's coefficients do not carry over to the next.
        Tetrahedron outer = data.m_Tetrahedralization.m_Tetrahedra[1];
        outer.indices[3] = c.kind;
        outer.matrix.m[0][3] = c.a;
        outer.matrix.m[1][3] = c.b;
        outer.matrix.m[2][3] = c.c;
        Vector4f weights;
        float t = 0.0f;
        GetBarycentricCoordinatesForOuterCell(corners, data.m_Tetrahedralization.m_HullRays,
                                              Vector3f(-1.0f, 0.25f, 0.5f), outer, weights, t);
        // A NaN t makes every extruded corner NaN and so the weights too; t itself cannot be
        // compared with EXPECT_NEAR.
        if (std::isnan(c.t))
        {
            EXPECT_TRUE(std::isnan(weights.x)) << c.kind << " " << c.c;
            continue;
        }
        EXPECT_NEAR(t, c.t, 1e-5f) << c.kind << " " << c.a << " " << c.b << " " << c.c;
        // 1 − 0.25 − 0.5, whichever t was solved.
        EXPECT_NEAR(weights.x, 0.25f, 1e-6f);
        EXPECT_EQ(weights.w, 0.0f);
    }
}

// Gives the tests that need a LightProbes object a suite name of their own.
class LightProbeBlend : public lightprobetest::ProbeTest
{
};

TEST_F(LightProbeBlend, BlendsTheCellsProbesAndConvertsToGammaOnce)
{
    LightProbes& probes = Make();
    ASSERT_TRUE(probes.SetBakedData(lightprobetest::UnitTetrahedron(), lightprobetest::DistinctCoefficients(4)));
    const auto& baked = probes.GetBakedCoefficients();
    struct Case
    {
        Vector3f point;
        int colorSpace;
        int corners[4];
        float weights[4];
    };
    const Case cases[] = {
        {Vector3f(0.125f, 0.25f, 0.5f), 1, {1, 2, 3, 0}, {0.125f, 0.25f, 0.5f, 0.125f}},
        {Vector3f(0.125f, 0.25f, 0.5f), 0, {1, 2, 3, 0}, {0.125f, 0.25f, 0.5f, 0.125f}},
        // Outside: three probes only.
        {Vector3f(-1.0f, 0.25f, 0.5f), 1, {0, 2, 3, 1}, {0.25f, 0.25f, 0.5f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        lightprobetest::gColorSpace = c.colorSpace;
        // Sums all four corners in linear space; outside the hull the fourth has weight 0 and adds
        // nothing. The conversion follows once, on the sum, as in the code under test.
        SphericalHarmonicsL2 expected{};
        for (int i = 0; i < 4; ++i)
            expected.AddWeighted(baked[size_t(c.corners[i])], c.weights[i]);
        if (c.colorSpace == 0)
            expected.LinearToGammaSpace();
        int32_t cell = 0;
        Vector4f weights;
        float t = 0.0f;
        SphericalHarmonicsL2 out;
        out.sh[0] = 100.0f;  // cleared first
        probes.GetInterpolatedLightProbe(c.point, 1.0f, cell, weights, t, out);
        lightprobetest::ExpectSame(out, expected, 1e-5f);
    }

    // With realtime coefficients every corner adds its weighted entry.
    lightprobetest::gColorSpace = 1;
    // One entry per probe position, since an array of another length would not be attached.
    dynamic_array<SphericalHarmonicsL1> realtime;
    realtime.resize_initialized(4);
    for (size_t p = 0; p < 4; ++p)
        realtime[p].sh[0] = float(p + 1);
    probes.SetRealtimeCoefficients(&realtime);
    SphericalHarmonicsL2 expected{};
    const int corners[4] = {1, 2, 3, 0};
    const float weights[4] = {0.125f, 0.25f, 0.5f, 0.125f};
    for (int i = 0; i < 4; ++i)
    {
        SphericalHarmonicsL2 combined;
        probes.GetCombinedProbe(unsigned(corners[i]), 0.5f, combined);
        expected.AddWeighted(combined, weights[i]);
    }
    int32_t cell = 0;
    Vector4f found;
    float t = 0.0f;
    SphericalHarmonicsL2 out;
    probes.GetInterpolatedLightProbe(Vector3f(0.125f, 0.25f, 0.5f), 0.5f, cell, found, t, out);
    lightprobetest::ExpectSame(out, expected);
    // The expected value comes from GetCombinedProbe, so the comparison above would also pass if
    // both sides ignored the realtime entries. This one fails then: they add 0.5 · (2 · 0.125 + 3
    // · 0.25 + 4 · 0.5 + 1 · 0.125) = 1.5625.
    EXPECT_NE(out.sh[0], baked[1].sh[0] * 0.125f + baked[2].sh[0] * 0.25f + baked[3].sh[0] * 0.5f +
                             baked[0].sh[0] * 0.125f);
    // The object holds a bare pointer to the local array, so the link must be cut before the array
    // goes out of scope.
    probes.SetRealtimeCoefficients(nullptr);
}

TEST_F(LightProbeBlend, NoCellsAndDegenerateCellsBlendNothing)
{
    LightProbeData degenerate = lightprobetest::UnitTetrahedron();
    // Corners 0, 2 and 3 now share a line and the normal is zero. The orientation value is then 0,
    // not negative, so the early return is not taken and the barycentrics divide by zero.
    degenerate.m_Positions[3] = Vector3f(0, 2, 0);  // the hull triangle over x = 0 collapses to a line
    struct Case
    {
        const char* what;
        LightProbeData data;
        int coefficients;
        int32_t cell;
    };
    // The coefficient count must equal the number of positions or SetBakedData refuses the data; a
    // cell of −1 marks the case that reports no cell.
    Case cases[] = {
        {"empty", LightProbeData(), 0, -1},
        {"degenerate", degenerate, 4, 1},
    };
    for (Case& c : cases)
    {
        LightProbes& probes = Make();
        ASSERT_TRUE(probes.SetBakedData(c.data, lightprobetest::DistinctCoefficients(c.coefficients))) << c.what;
        // A valid-looking hint and non-zero weights, so that the −1 and the zeros of the empty
        // case must have been written.
        int32_t cell = 1;
        Vector4f weights(7, 7, 7, 7);
        float t = 0.0f;
        SphericalHarmonicsL2 out;
        probes.GetInterpolatedLightProbe(Vector3f(-1.0f, 0.25f, 0.5f), 1.0f, cell, weights, t, out);
        if (c.cell == -1)
        {
            EXPECT_EQ(cell, -1);
            EXPECT_EQ(weights, Vector4f(0, 0, 0, 0));
        }
        else
        {
            EXPECT_TRUE(std::isnan(weights.x) || std::isinf(weights.x)) << weights.x;
        }
        lightprobetest::ExpectSame(out, SphericalHarmonicsL2{});
    }
}
}  // namespace
