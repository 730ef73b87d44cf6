// Vector routines for column-major 4x4 float matrices: SSE on x86-64, a plain
// loop elsewhere. Both forms sum each product in the same order
// (a0*b0 + a1*b1, then + a2*b2, then + a3*b3), so they give the same bits.
#pragma once

void CopyMatrix_NEON(const float* source, float* destination);
void TransposeMatrix4x4_NEON(const float* source, float* destination);
// out = a * b; both inputs are read completely before out is written.
void MultiplyMatrices4x4_NEON(const float* a, const float* b, float* out);
// out[i] = a[i] * b[i] for i in [0, count); count at least 1.
void MultiplyMatrixArray4x4_NEON(const float* a, const float* b, float* out, int count);
// out[i] = base * (a[i] * b[i]) for i in [0, count); count at least 1.
void MultiplyMatrixArrayWithBase4x4_NEON(const float* base, const float* a, const float* b, float* out, int count);

// The plain forms, always built: the reference the vector forms are checked against.
void MultiplyMatrices4x4_Scalar(const float* a, const float* b, float* out);
void MultiplyMatrixArray4x4_Scalar(const float* a, const float* b, float* out, int count);
void MultiplyMatrixArrayWithBase4x4_Scalar(const float* base, const float* a, const float* b, float* out, int count);
void TransposeMatrix4x4_Scalar(const float* source, float* destination);
