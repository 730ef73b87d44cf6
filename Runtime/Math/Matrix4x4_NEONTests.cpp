/*
 * Checks the vector matrix routines bit for bit against the plain loops, then against results
 * known without a reference. Seeded random matrices go through both forms and the buffers are
 * compared with memcmp, so a difference in the last bit, or between +0 and -0, fails. The second
 * test covers identity products and calls in which the output is also an input.
 */
#include "Runtime/Math/Matrix4x4_NEON.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

// Fills count * 16 floats; a fixed seed makes every run test the same matrices.
static void RandomMatrices(float* out, int count, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> dist(-100.0f, 100.0f);
    for (int i = 0; i < count * 16; ++i)
        out[i] = dist(gen);
}

// The vector forms must round exactly like the plain loop.
TEST(MatrixVectorRoutines, SameBitsAsScalarReference)
{
    const int n = 64;
    std::vector<float> a(n * 16), b(n * 16), base(16), vec(n * 16), ref(n * 16);
    RandomMatrices(a.data(), n, 1);
    RandomMatrices(b.data(), n, 2);
    RandomMatrices(base.data(), 1, 3);

    for (int i = 0; i < n; ++i)
    {
        MultiplyMatrices4x4_NEON(&a[i * 16], &b[i * 16], &vec[i * 16]);
        MultiplyMatrices4x4_Scalar(&a[i * 16], &b[i * 16], &ref[i * 16]);
    }
    EXPECT_EQ(0, std::memcmp(vec.data(), ref.data(), vec.size() * sizeof(float)));

    MultiplyMatrixArray4x4_NEON(a.data(), b.data(), vec.data(), n);
    MultiplyMatrixArray4x4_Scalar(a.data(), b.data(), ref.data(), n);
    EXPECT_EQ(0, std::memcmp(vec.data(), ref.data(), vec.size() * sizeof(float)));

    MultiplyMatrixArrayWithBase4x4_NEON(base.data(), a.data(), b.data(), vec.data(), n);
    MultiplyMatrixArrayWithBase4x4_Scalar(base.data(), a.data(), b.data(), ref.data(), n);
    EXPECT_EQ(0, std::memcmp(vec.data(), ref.data(), vec.size() * sizeof(float)));

    // Only the first matrix is transposed, so the comparison stops at 16 floats; the rest of both
    // buffers still holds the products from above.
    TransposeMatrix4x4_NEON(a.data(), vec.data());
    TransposeMatrix4x4_Scalar(a.data(), ref.data());
    EXPECT_EQ(0, std::memcmp(vec.data(), ref.data(), 16 * sizeof(float)));
}

TEST(MatrixVectorRoutines, IdentityTransposeAndAliasing)
{
    float id[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float m[16], out[16], t[16];
    RandomMatrices(m, 1, 7);
    MultiplyMatrices4x4_NEON(id, m, out);
    EXPECT_EQ(0, std::memcmp(out, m, sizeof(m)));
    MultiplyMatrices4x4_NEON(m, id, out);
    EXPECT_EQ(0, std::memcmp(out, m, sizeof(m)));

    TransposeMatrix4x4_NEON(m, t);
    // Column-major storage puts m[4] at row 0, column 1, which a transpose moves to row 1, column
    // 0, index 1.
    EXPECT_EQ(t[1], m[4]);
    TransposeMatrix4x4_NEON(t, t);
    EXPECT_EQ(0, std::memcmp(t, m, sizeof(m)));

    // Both inputs are read before the result is stored.
    float sq[16], expect[16];
    MultiplyMatrices4x4_Scalar(m, m, expect);
    std::memcpy(sq, m, sizeof(m));
    MultiplyMatrices4x4_NEON(sq, sq, sq);
    EXPECT_EQ(0, std::memcmp(sq, expect, sizeof(sq)));

    float copy[16];
    CopyMatrix_NEON(m, copy);
    EXPECT_EQ(0, std::memcmp(copy, m, sizeof(m)));
}
