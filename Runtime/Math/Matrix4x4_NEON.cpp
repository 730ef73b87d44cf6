/*
 * Kernels for 4x4 column-major products, transposes and copies on raw float arrays. The functions
 * ending in _NEON use SSE2 intrinsics when __SSE2__ is defined and otherwise forward to the
 * _Scalar ones, so callers use the same names in both builds. Results are held in locals or
 * registers until complete, which lets a single product or transpose write over its own input.
 */
#include "Runtime/Math/Matrix4x4_NEON.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define LUDRA_MATH_SSE 1
#else
#define LUDRA_MATH_SSE 0
#endif

void MultiplyMatrices4x4_Scalar(const float* a, const float* b, float* out)
{
    // Writing straight to out would spoil a or b when one of them is the same array.
    float r[16];
    for (int c = 0; c < 4; ++c)
    {
        const float* bc = b + c * 4;
        for (int row = 0; row < 4; ++row)
        {
            // The terms are added in the same order as in Column; regrouping them could change the
            // rounding and make the two paths differ.
            float s = a[row] * bc[0];
            s = s + a[4 + row] * bc[1];
            s = s + a[8 + row] * bc[2];
            s = s + a[12 + row] * bc[3];
            r[c * 4 + row] = s;
        }
    }
    std::memcpy(out, r, sizeof(r));
}

void MultiplyMatrixArray4x4_Scalar(const float* a, const float* b, float* out, int count)
{
    for (int i = 0; i < count; ++i)
        MultiplyMatrices4x4_Scalar(a + i * 16, b + i * 16, out + i * 16);
}

// Computes base * (a * b) for each element. base is read again on every pass, so out must not
// overlap it while elements remain.
void MultiplyMatrixArrayWithBase4x4_Scalar(const float* base, const float* a, const float* b, float* out, int count)
{
    for (int i = 0; i < count; ++i)
    {
        float tmp[16];
        MultiplyMatrices4x4_Scalar(a + i * 16, b + i * 16, tmp);
        MultiplyMatrices4x4_Scalar(base, tmp, out + i * 16);
    }
}

void TransposeMatrix4x4_Scalar(const float* source, float* destination)
{
    float r[16];
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c)
            r[row * 4 + c] = source[c * 4 + row];
    std::memcpy(destination, r, sizeof(r));
}

void CopyMatrix_NEON(const float* source, float* destination)
{
    // memmove rather than memcpy, so overlapping source and destination are allowed.
    std::memmove(destination, source, 16 * sizeof(float));
}

#if LUDRA_MATH_SSE

// One result column: the columns a0 to a3 weighted by the four floats at bc and summed. All four
// rows are handled at once.
static inline __m128 Column(const float* bc, __m128 a0, __m128 a1, __m128 a2, __m128 a3)
{
    __m128 s = _mm_mul_ps(a0, _mm_set1_ps(bc[0]));
    s = _mm_add_ps(s, _mm_mul_ps(a1, _mm_set1_ps(bc[1])));
    s = _mm_add_ps(s, _mm_mul_ps(a2, _mm_set1_ps(bc[2])));
    s = _mm_add_ps(s, _mm_mul_ps(a3, _mm_set1_ps(bc[3])));
    return s;
}

// The matrix whose columns are m0..m3 times the 4x4 at b. Every column is
// computed before any is stored, so out may be b.
static inline void MultiplyByLoaded(__m128 m0, __m128 m1, __m128 m2, __m128 m3, const float* b, float* out)
{
    __m128 r0 = Column(b + 0, m0, m1, m2, m3);
    __m128 r1 = Column(b + 4, m0, m1, m2, m3);
    __m128 r2 = Column(b + 8, m0, m1, m2, m3);
    __m128 r3 = Column(b + 12, m0, m1, m2, m3);
    _mm_storeu_ps(out + 0, r0);
    _mm_storeu_ps(out + 4, r1);
    _mm_storeu_ps(out + 8, r2);
    _mm_storeu_ps(out + 12, r3);
}

void MultiplyMatrices4x4_NEON(const float* a, const float* b, float* out)
{
    // Unaligned loads, so the arrays need no 16-byte alignment. The whole of a is in registers
    // before anything is stored, so out may be a as well.
    __m128 a0 = _mm_loadu_ps(a + 0), a1 = _mm_loadu_ps(a + 4), a2 = _mm_loadu_ps(a + 8), a3 = _mm_loadu_ps(a + 12);
    MultiplyByLoaded(a0, a1, a2, a3, b, out);
}

void TransposeMatrix4x4_NEON(const float* source, float* destination)
{
    // All sixteen floats are loaded before the first store, so a matrix can be transposed in
    // place.
    __m128 c0 = _mm_loadu_ps(source + 0), c1 = _mm_loadu_ps(source + 4), c2 = _mm_loadu_ps(source + 8), c3 = _mm_loadu_ps(source + 12);
    _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
    _mm_storeu_ps(destination + 0, c0);
    _mm_storeu_ps(destination + 4, c1);
    _mm_storeu_ps(destination + 8, c2);
    _mm_storeu_ps(destination + 12, c3);
}

void MultiplyMatrixArray4x4_NEON(const float* a, const float* b, float* out, int count)
{
    // Matrices are packed 16 floats apart. Each out element may coincide with the a or b element
    // of the same index, but an offset overlap would overwrite input still to be read.
    for (int i = 0; i < count; ++i)
        MultiplyMatrices4x4_NEON(a + i * 16, b + i * 16, out + i * 16);
}

void MultiplyMatrixArrayWithBase4x4_NEON(const float* base, const float* a, const float* b, float* out, int count)
{
    // base is loaded once outside the loop and never read from memory again, which saves four
    // loads per element.
    __m128 m0 = _mm_loadu_ps(base + 0), m1 = _mm_loadu_ps(base + 4), m2 = _mm_loadu_ps(base + 8), m3 = _mm_loadu_ps(base + 12);
    for (int i = 0; i < count; ++i)
    {
        alignas(16) float tmp[16];
        MultiplyMatrices4x4_NEON(a + i * 16, b + i * 16, tmp);
        // The inner product is finished in tmp first, then multiplied by base on the left, so base
        // is the last transform applied to a column vector.
        MultiplyByLoaded(m0, m1, m2, m3, tmp, out + i * 16);
    }
}

#else

// Without SSE2 the same entry points remain and pass straight to the scalar code, which accepts
// the same overlap of out with a or b.
void MultiplyMatrices4x4_NEON(const float* a, const float* b, float* out)
{
    MultiplyMatrices4x4_Scalar(a, b, out);
}

void TransposeMatrix4x4_NEON(const float* source, float* destination)
{
    TransposeMatrix4x4_Scalar(source, destination);
}

void MultiplyMatrixArray4x4_NEON(const float* a, const float* b, float* out, int count)
{
    MultiplyMatrixArray4x4_Scalar(a, b, out, count);
}

void MultiplyMatrixArrayWithBase4x4_NEON(const float* base, const float* a, const float* b, float* out, int count)
{
    MultiplyMatrixArrayWithBase4x4_Scalar(base, a, b, out, count);
}

#endif
