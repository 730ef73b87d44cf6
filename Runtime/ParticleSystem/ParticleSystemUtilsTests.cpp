/*
 * Checks the space matrices with an emitter that is both moved and turned, so a matrix and its
 * inverse can't be mistaken for each other, and checks the range mapping.
 */
#include <gtest/gtest.h>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/ParticleSystem/ParticleSystemUtils.h"

TEST(ParticleSpaceTest, MatricesConvertOnlyBetweenDifferentSpaces)
{
    Matrix4x4f localToWorld;
    localToWorld.SetTR(Vector3f(1.0f, 2.0f, 3.0f), AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 1.5707964f));
    Matrix4x4f m, inverse;
    EXPECT_FALSE(GetTransformationMatrix(m, true, true, localToWorld));
    EXPECT_TRUE(m.IsIdentity());
    EXPECT_TRUE(GetTransformationMatrix(m, true, false, localToWorld));
    EXPECT_TRUE(CompareApproximately(m, localToWorld));
    EXPECT_TRUE(GetTransformationMatrices(m, inverse, false, true, localToWorld));
    EXPECT_TRUE(CompareApproximately(inverse, localToWorld));
    const Vector3f x = m.MultiplyVector3(Vector3f(1.0f, 0.0f, 0.0f));  // world x in the emitter's axes
    // The quarter turn about y points the emitter's z axis along world x.
    EXPECT_NEAR(x.z, 1.0f, 1e-6f);
}

TEST(ParticleSpaceTest, ARangeMapsToZeroAndOne)
{
    const Vector2f r = CalculateInverseLerpOffsetScale(Vector2f(2.0f, 6.0f));
    // 1 / (6 - 2) and -2 × 0.25 are exact in binary, so plain equality works.
    EXPECT_EQ(r.x, 0.25f);
    EXPECT_EQ(r.y, -0.5f);
}
