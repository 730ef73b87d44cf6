// Near comparisons for the animation runtime's four-lane values. Its unit
// quaternions come out of the processor's reciprocal-square-root estimate,
// whose last bits differ between processor makers, so a rotation that should
// be the identity may end a unit in the last place short of it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Runtime/cobrel/generic/Math.h"

namespace cobreltest
{
// Well above the estimate's spread after its refinement, well below any
// difference a test means to see.
inline constexpr float kRoundingTolerance = 1e-6f;

inline void ExpectNear(const math::float4& a, const math::float4& b, float tolerance = kRoundingTolerance,
                       const std::string& what = {})
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << what << " lane " << i;
}

inline void ExpectNear(const math::xform& a, const math::xform& b, float tolerance = kRoundingTolerance,
                       const std::string& what = {})
{
    ExpectNear(a.t, b.t, tolerance, what + " t");
    ExpectNear(a.q, b.q, tolerance, what + " q");
    ExpectNear(a.s, b.s, tolerance, what + " s");
}
}  // namespace cobreltest
