/*
 * Checks the projection inside the segment, past both ends, on a diagonal and on a segment whose
 * end points coincide.
 */
#include "Runtime/Geometry/LineProjection.h"

#include <gtest/gtest.h>

TEST(ProjectPointLine, ClampsToTheSegmentAndKeepsTinyOnesAtTheirStart)
{
    struct Case
    {
        Vector2f p, a, b, expected;
    };
    const Case cases[] = {
        {{1, 5}, {0, 0}, {4, 0}, {1, 0}},
        {{-3, 1}, {0, 0}, {4, 0}, {0, 0}},
        {{9, -1}, {0, 0}, {4, 0}, {4, 0}},
        {{2, 2}, {0, 0}, {4, 4}, {2, 2}},
        {{5, 5}, {1, 1}, {1, 1}, {1, 1}},
    };
    for (const Case& c : cases)
    {
        // The diagonal case goes through a square root, hence the tolerance below.
        const Vector2f r = ProjectPointLine(c.p, c.a, c.b);
        EXPECT_NEAR(r.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-5f);
    }
}
