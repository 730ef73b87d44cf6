/*
 * Runs the vector helpers on ordinary, degenerate and extreme input, and checks Rectf::Clamp as
 * well. The normalising cases compare both the direction and the inverse length, and the
 * perpendicular helpers are judged by dot product and length.
 */
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"

#include <gtest/gtest.h>

TEST(NormalizeRobust, TableOfCases)
{
    // The third row has a component exactly at the 0.00001 limit, which still counts as zero; the
    // 1e30 row would overflow if its floats were squared directly.
    struct Case
    {
        Vector3f in;
        Vector3f out;
        float invLength;
    } cases[] = {
        {Vector3f(3, 4, 0), Vector3f(0.6f, 0.8f, 0), 0.2f},
        {Vector3f(0, 0, 0), Vector3f(0, 1, 0), 0.0f},
        {Vector3f(0.000009f, -0.00001f, 0.000005f), Vector3f(0, 1, 0), 0.0f},
        {Vector3f(0, -5, 0), Vector3f(0, -1, 0), 0.2f},
        {Vector3f(1e30f, 1e30f, 0), Vector3f(0.70710677f, 0.70710677f, 0), 7.0710678e-31f},
        {Vector3f(1e-4f, 0, 0), Vector3f(1, 0, 0), 1e4f},
    };
    for (const Case& c : cases)
    {
        // Starts at a value no row expects, so an output left unwritten would show.
        float inv = -1.0f;
        Vector3f r = NormalizeRobust(c.in, inv);
        EXPECT_NEAR(r.x, c.out.x, 1e-6f);
        EXPECT_NEAR(r.y, c.out.y, 1e-6f);
        EXPECT_NEAR(r.z, c.out.z, 1e-6f);
        EXPECT_NEAR(inv, c.invLength, c.invLength * 1e-6f + 1e-12f);
    }
}

TEST(NormalizeRobust, TiesGoToTheEarlierComponent)
{
    float inverseScaledLength, maxComponent;
    Vector3f r = NormalizeRobust(Vector3f(2, 2, 2), inverseScaledLength, maxComponent);
    EXPECT_EQ(maxComponent, 2.0f);
    // q = 1/sqrt(3) lands in x; the other two are a*q with a = 1.
    EXPECT_EQ(r.x, inverseScaledLength);
    EXPECT_EQ(r.y, inverseScaledLength);
    EXPECT_NEAR(r.x, 0.57735026f, 1e-7f);
}

TEST(OrthoNormalize, DegenerateInputs)
{
    Vector3f u(0, 0, 0), v(0, 3, 0);
    OrthoNormalize(&u, &v);
    EXPECT_EQ(u, Vector3f(1, 0, 0));
    EXPECT_EQ(v, Vector3f(0, 1, 0));

    // Parallel inputs leave nothing of v2 after the projection, which forces the fallback vector.
    Vector3f u2(0, 0, 2), v2(0, 0, 5);
    OrthoNormalize(&u2, &v2);
    EXPECT_EQ(u2, Vector3f(0, 0, 1));
    EXPECT_EQ(v2, OrthoNormalVectorFast(u2));
    EXPECT_NEAR(Dot(u2, v2), 0.0f, 1e-7f);
    EXPECT_NEAR(Magnitude(v2), 1.0f, 1e-6f);
}

TEST(OrthoNormalVectorFast, PerpendicularAndUnit)
{
    // The first and third inputs take the branch for a dominant z, about 0.81 for the third once
    // normalised; the others take the second branch.
    const Vector3f inputs[] = {Vector3f(0, 0, 1), Vector3f(1, 0, 0), Vector3f(0.3f, -0.5f, 0.8f), Vector3f(0, 1, 0)};
    for (const Vector3f& n : inputs)
    {
        Vector3f p = OrthoNormalVectorFast(Normalize(n));
        EXPECT_NEAR(Dot(p, Normalize(n)), 0.0f, 1e-6f);
        EXPECT_NEAR(Magnitude(p), 1.0f, 1e-6f);
    }
}

TEST(Rect, Clamp)
{
    // x runs from -5 to 5 and is cut to 0 to 3; y runs from 2 to 6 and is cut at 5, leaving a
    // height of 3.
    Rectf r(-5, 2, 10, 4);
    r.Clamp(Rectf(0, 0, 3, 5));
    EXPECT_EQ(r, Rectf(0, 2, 3, 3));

    // Without any overlap the size must be zero, not negative.
    Rectf outside(10, 10, 2, 2);
    outside.Clamp(Rectf(0, 0, 3, 3));
    EXPECT_EQ(outside.width, 0.0f);
    EXPECT_EQ(outside.height, 0.0f);
}
