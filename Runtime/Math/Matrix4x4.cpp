/*
 * Builds, combines, inverts and classifies 4x4 transforms and projections, and applies them to
 * arrays of vectors. The setters overwrite the whole matrix and return it for chaining, while
 * Scale and Translate multiply onto what is already there from the right. Several are layered:
 * SetTRS scales the result of SetTR, and SetTRInverse ends in Translate. Full products go through
 * the kernel in Matrix4x4_NEON, whereas MultiplyMatrices3x4 and InvertMatrix4x4_General3D take the
 * bottom row to be 0, 0, 0, 1 and never read it. Both inverses report failure through their result
 * and a zeroed output.
 */
#include "Runtime/Math/Matrix4x4.h"

#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4_NEON.h"
#include "Runtime/Math/Quaternion.h"

#include <cmath>
#include <cstring>

Matrix4x4f::Matrix4x4f(const float data[16])
{
    std::memcpy(m_Data, data, sizeof(m_Data));
}

Matrix4x4f::Matrix4x4f(const Matrix3x3f& m)
{
    *this = m;
}

// The 3x3 block goes to the upper left and the rest is filled as in the identity. The column
// stride changes from 3 to 4, so row 2 of column 1 moves from index 5 to index 6.
Matrix4x4f& Matrix4x4f::operator=(const Matrix3x3f& m)
{
    for (int c = 0; c < 3; ++c)
    {
        for (int r = 0; r < 3; ++r)
            m_Data[c * 4 + r] = m.m_Data[c * 3 + r];
        m_Data[c * 4 + 3] = 0.0f;
    }
    m_Data[12] = m_Data[13] = m_Data[14] = 0.0f;
    m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetIdentity()
{
    // The diagonal sits at 0, 5, 10 and 15, exactly the multiples of 5 in range.
    for (int i = 0; i < 16; ++i)
        m_Data[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    return *this;
}

bool Matrix4x4f::IsIdentity(float threshold) const
{
    for (int i = 0; i < 16; ++i)
    {
        float expected = (i % 5 == 0) ? 1.0f : 0.0f;
        // Written so that a NaN element fails the test.
        if (!(std::fabs(m_Data[i] - expected) <= threshold))
            return false;
    }
    return true;
}

double Matrix4x4f::GetDeterminant() const
{
    // Elements are widened before any multiplication, so each product of two floats is exact in
    // double and rounding enters only in the later steps.
    double m[16];
    for (int i = 0; i < 16; ++i)
        m[i] = m_Data[i];
    // Laplace expansion by 2x2 minors of the first two and last two columns.
    double s0 = m[0] * m[5] - m[1] * m[4];
    double s1 = m[0] * m[6] - m[2] * m[4];
    double s2 = m[0] * m[7] - m[3] * m[4];
    double s3 = m[1] * m[6] - m[2] * m[5];
    double s4 = m[1] * m[7] - m[3] * m[5];
    double s5 = m[2] * m[7] - m[3] * m[6];
    double c5 = m[10] * m[15] - m[11] * m[14];
    double c4 = m[9] * m[15] - m[11] * m[13];
    double c3 = m[9] * m[14] - m[10] * m[13];
    double c2 = m[8] * m[15] - m[11] * m[12];
    double c1 = m[8] * m[14] - m[10] * m[12];
    double c0 = m[8] * m[13] - m[9] * m[12];
    // Each s minor is paired with the c minor over the two rows it leaves out, with the sign of
    // that row choice. For a diagonal of 2, 3, 4, 1 only s0 = 6 and c5 = 4 are non-zero, giving
    // 24.
    return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

// The result is this * rhs, so on a column vector rhs acts first. The product is finished in tmp
// before the copy, so rhs may be this same matrix.
Matrix4x4f& Matrix4x4f::operator*=(const Matrix4x4f& rhs)
{
    float tmp[16];
    MultiplyMatrices4x4_NEON(m_Data, rhs.m_Data, tmp);
    std::memcpy(m_Data, tmp, sizeof(tmp));
    return *this;
}

Matrix4x4f& Matrix4x4f::Transpose()
{
    // c starts past the diagonal so that each pair is swapped once; a full range would swap every
    // pair back again.
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c)
        {
            float t = Get(r, c);
            Get(r, c) = Get(c, r);
            Get(c, r) = t;
        }
    return *this;
}

// The axes become columns 0 to 2 as given; nothing normalises them or checks that they are
// perpendicular.
Matrix4x4f& Matrix4x4f::SetBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    return SetPositionAndOrthoNormalBasis(Vector3f::zero, x, y, z);
}

// Here the axes become rows. For orthonormal axes this is the inverse of what SetBasis builds from
// them.
Matrix4x4f& Matrix4x4f::SetBasisTransposed(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    const Vector3f* rows[3] = {&x, &y, &z};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            Get(r, c) = (*rows[r])[c];
    m_Data[3] = m_Data[7] = m_Data[11] = 0.0f;
    m_Data[12] = m_Data[13] = m_Data[14] = 0.0f;
    m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPositionAndOrthoNormalBasis(const Vector3f& position, const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    const Vector3f* cols[4] = {&x, &y, &z, &position};
    for (int c = 0; c < 4; ++c)
    {
        for (int r = 0; r < 3; ++r)
            m_Data[c * 4 + r] = (*cols[c])[r];
        m_Data[c * 4 + 3] = 0.0f;
    }
    // The loop has just stored 0 here as row 3 of the position column, so this must come after it.
    m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& v)
{
    SetIdentity();
    m_Data[0] = v.x;
    m_Data[5] = v.y;
    m_Data[10] = v.z;
    return *this;
}

// Multiplies whole columns, which equals this * scale: the new scale acts before the existing
// transform, and the translation column stays as it was.
Matrix4x4f& Matrix4x4f::Scale(const Vector3f& v)
{
    for (int r = 0; r < 4; ++r)
    {
        m_Data[0 + r] *= v.x;
        m_Data[4 + r] *= v.y;
        m_Data[8 + r] *= v.z;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& v)
{
    SetIdentity();
    m_Data[12] = v.x;
    m_Data[13] = v.y;
    m_Data[14] = v.z;
    return *this;
}

// Equals this * translation, so v is measured along the matrix's own axes: after SetScale(2, 2,
// 2), translating by (1, 0, 0) moves the origin by 2. The update can run in place because columns
// 0 to 2 are only read.
Matrix4x4f& Matrix4x4f::Translate(const Vector3f& v)
{
    for (int r = 0; r < 4; ++r)
        m_Data[12 + r] = m_Data[r] * v.x + m_Data[4 + r] * v.y + m_Data[8 + r] * v.z + m_Data[12 + r];
    return *this;
}

// The rotation is converted first; the position is stored afterwards so that the conversion cannot
// overwrite it.
Matrix4x4f& Matrix4x4f::SetTR(const Vector3f& position, const Quaternionf& rotation)
{
    QuaternionToMatrix(rotation, *this);
    m_Data[12] = position.x;
    m_Data[13] = position.y;
    m_Data[14] = position.z;
    return *this;
}

// Scaling the rotation columns after SetTR makes a point be scaled first, then rotated, then
// moved. A zero scale factor is accepted and leaves a zero column, which makes the matrix
// singular.
Matrix4x4f& Matrix4x4f::SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    SetTR(position, rotation);
    for (int r = 0; r < 3; ++r)
    {
        m_Data[0 + r] *= scale.x;
        m_Data[4 + r] *= scale.y;
        m_Data[8 + r] *= scale.z;
    }
    return *this;
}

// The inverse of translate * rotate is inverse rotation * translate(-position), hence the
// Translate on the right. The conjugate is the inverse rotation only for a unit quaternion.
Matrix4x4f& Matrix4x4f::SetTRInverse(const Vector3f& position, const Quaternionf& rotation)
{
    QuaternionToMatrix(Conjugate(rotation), *this);
    return Translate(-position);
}

Matrix4x4f& Matrix4x4f::SetPerspective(float fieldOfView, float aspect, float zNear, float zFar)
{
    float h = Deg2Rad(fieldOfView * 0.5f);
    float cotangent = std::cos(h) / std::sin(h);
    SetPerspectiveCotan(cotangent, zNear, zFar);
    // Replaces the x scale that SetPerspectiveCotan has just set, so the order matters. For 60
    // degrees and aspect 1.5, the y scale is cot(30 degrees) = 1.732 and the x scale 1.155.
    m_Data[0] = cotangent / aspect;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspectiveCotan(float cotangent, float zNear, float zFar)
{
    // Negative when zFar is the larger, which gives both depth terms their sign. Equal planes
    // would divide by zero. For planes 1 and 100 it is -99, so element 10 is 101 / -99 = -1.0202
    // and element 14 is 200 / -99 = -2.0202.
    float deltaZ = zNear - zFar;
    for (int i = 0; i < 16; ++i)
        m_Data[i] = 0.0f;
    m_Data[0] = cotangent;
    m_Data[5] = cotangent;
    m_Data[10] = (zNear + zFar) / deltaZ;
    // Makes the output w equal to -z, so the later divide is by the distance in front of a viewer
    // looking down -z.
    m_Data[11] = -1.0f;
    m_Data[14] = 2.0f * zNear * zFar / deltaZ;
    return *this;
}

// Off-centre version, with the window edges measured on the near plane. Note the argument order:
// top comes before bottom here, while SetOrtho takes bottom first.
Matrix4x4f& Matrix4x4f::SetPerspective(float left, float right, float top, float bottom, float zNear, float zFar)
{
    for (int i = 0; i < 16; ++i)
        m_Data[i] = 0.0f;
    m_Data[0] = 2.0f * zNear / (right - left);
    m_Data[5] = 2.0f * zNear / (top - bottom);
    // Elements 8 and 9 shift the centre of an asymmetric window; both are zero when the edges are
    // symmetric.
    m_Data[8] = (right + left) / (right - left);
    m_Data[9] = (top + bottom) / (top - bottom);
    m_Data[10] = -(zFar + zNear) / (zFar - zNear);
    m_Data[11] = -1.0f;
    m_Data[14] = -2.0f * zFar * zNear / (zFar - zNear);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    for (int i = 0; i < 16; ++i)
        m_Data[i] = 0.0f;
    m_Data[0] = 2.0f / (right - left);
    m_Data[5] = 2.0f / (top - bottom);
    m_Data[10] = -2.0f / (zFar - zNear);
    m_Data[12] = -(right + left) / (right - left);
    m_Data[13] = -(top + bottom) / (top - bottom);
    m_Data[14] = -(zFar + zNear) / (zFar - zNear);
    // With element 11 left at zero, w stays 1 and depth is linear. For planes 0 and 10, z = -10
    // gives -0.2 * -10 - 1 = 1.
    m_Data[15] = 1.0f;
    return *this;
}

// Affine product a * b, cheaper than the full one because the last row is assumed and not
// computed. The result is collected in r, so out may be a or b.
void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    const float* A = a.m_Data;
    const float* B = b.m_Data;
    float r[16];
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 3; ++row)
            r[c * 4 + row] = A[row] * B[c * 4 + 0] + A[4 + row] * B[c * 4 + 1] + A[8 + row] * B[c * 4 + 2];
    // Only the last column of b has an implied 1 in row 3, so the translation of a is added there
    // alone.
    for (int row = 0; row < 3; ++row)
        r[12 + row] += A[12 + row];
    r[3] = r[7] = r[11] = 0.0f;
    r[15] = 1.0f;
    std::memcpy(out.m_Data, r, sizeof(r));
}

bool InvertMatrix4x4_Full(const float* in, float* out)
{
    // Work rows: the matrix row followed by the matching identity row. Rows
    // are swapped through the pointer table, which changes no arithmetic.
    float storage[4][8];
    float* w[4] = {storage[0], storage[1], storage[2], storage[3]};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            w[r][c] = in[c * 4 + r];
            w[r][4 + c] = (r == c) ? 1.0f : 0.0f;
        }

    for (int k = 0; k < 4; ++k)
    {
        // Bubble the largest magnitude up to row k; ties keep the upper row.
        for (int r = 3; r > k; --r)
        {
            // Neighbouring swaps also shift the rows passed over: magnitudes 1, 2, 3, 0 end up as
            // 3, 1, 2, 0. Changing this to one direct swap could alter the order of later pivots.
            if (std::fabs(w[r][k]) > std::fabs(w[r - 1][k]))
            {
                float* t = w[r];
                w[r] = w[r - 1];
                w[r - 1] = t;
            }
        }
        float pivot = w[k][k];
        // An exact test without tolerance. For finite values, a zero here means the rest of the
        // column is zero too, since the largest magnitude was moved up. Nearly singular input
        // passes and yields very large elements.
        if (pivot == 0.0f)
        {
            for (int i = 0; i < 16; ++i)
                out[i] = 0.0f;
            return false;
        }
        for (int r = k + 1; r < 4; ++r)
        {
            float src = w[r][k];
            if (src == 0.0f)
                continue;
            float m = src / pivot;
            // Starts at k because the pivot row is no longer used to the left of it. What rounding
            // leaves below the diagonal is never read again.
            for (int j = k; j < 8; ++j)
                w[r][j] -= m * w[k][j];
        }
    }

    // Back substitution from the last row up. Row k is already reduced to its 1 on the left, so
    // only the right half needs updating in the rows above.
    for (int k = 3; k >= 0; --k)
    {
        float pivot = w[k][k];
        for (int j = 4; j < 8; ++j)
            w[k][j] /= pivot;
        w[k][k] = 1.0f;
        for (int r = 0; r < k; ++r)
        {
            float f = w[r][k];
            if (f == 0.0f)
                continue;
            for (int j = 4; j < 8; ++j)
                w[r][j] -= f * w[k][j];
            w[r][k] = 0.0f;
        }
    }

    // The right half now holds the inverse; it is stored by column to match the input layout.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[c * 4 + r] = w[r][4 + c];
    return true;
}

// Inverts the 3x3 block by cofactors, then derives the translation from it. Scale and shear are
// allowed, but a projection is not handled because its bottom row is ignored.
bool InvertMatrix4x4_General3D(const float* in, float* out)
{
auto M = [in](int r, int c) { return in[c * 4 + r]; };
    // Positive and negative products summed apart, then added once, to keep
    // the cancellation in one place.
    float pos = 0.0f, neg = 0.0f, t;
    t = M(0, 0) * M(1, 1) * M(2, 2); if (t >= 0.0f) pos += t; else neg += t;
    t = M(1, 0) * M(2, 1) * M(0, 2); if (t >= 0.0f) pos += t; else neg += t;
    t = M(2, 0) * M(0, 1) * M(1, 2); if (t >= 0.0f) pos += t; else neg += t;
    t = -M(2, 0) * M(1, 1) * M(0, 2); if (t >= 0.0f) pos += t; else neg += t;
    t = -M(1, 0) * M(0, 1) * M(2, 2); if (t >= 0.0f) pos += t; else neg += t;
    t = -M(0, 0) * M(2, 1) * M(1, 2); if (t >= 0.0f) pos += t; else neg += t;
    float det = pos + neg;

    // Refuses a determinant of magnitude below about 3.2e-13. The limit is absolute, so a uniform
    // scale of 0.00005 fails (1.25e-13) although its axes are perpendicular.
    if (static_cast<double>(det) * static_cast<double>(det) < 1e-25)
    {
        for (int i = 0; i < 16; ++i)
            out[i] = 0.0f;
        return false;
    }

    float invDet = 1.0f / det;
auto O = [out](int r, int c) -> float& { return out[c * 4 + r]; };
    // Cofactors are stored transposed: O(1, 0) holds the cofactor of M(0, 1).
    O(0, 0) = (M(1, 1) * M(2, 2) - M(2, 1) * M(1, 2)) * invDet;
    O(1, 0) = -(M(1, 0) * M(2, 2) - M(2, 0) * M(1, 2)) * invDet;
    O(2, 0) = (M(1, 0) * M(2, 1) - M(2, 0) * M(1, 1)) * invDet;
    O(0, 1) = -(M(0, 1) * M(2, 2) - M(2, 1) * M(0, 2)) * invDet;
    O(1, 1) = (M(0, 0) * M(2, 2) - M(2, 0) * M(0, 2)) * invDet;
    O(2, 1) = -(M(0, 0) * M(2, 1) - M(2, 0) * M(0, 1)) * invDet;
    O(0, 2) = (M(0, 1) * M(1, 2) - M(1, 1) * M(0, 2)) * invDet;
    O(1, 2) = -(M(0, 0) * M(1, 2) - M(1, 0) * M(0, 2)) * invDet;
    O(2, 2) = (M(0, 0) * M(1, 1) - M(1, 0) * M(0, 1)) * invDet;

    // The inverse translation is minus the inverted block times the old translation, so the nine
    // elements above must be in place first.
    for (int r = 0; r < 3; ++r)
        O(r, 3) = -(O(r, 0) * M(0, 3) + O(r, 1) * M(1, 3) + O(r, 2) * M(2, 3));
    O(3, 0) = O(3, 1) = O(3, 2) = 0.0f;
    O(3, 3) = 1.0f;
    return true;
}

bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float distance)
{
    // An absolute limit per element. A NaN difference counts as unequal, and so do two equal
    // infinities, since their difference is NaN.
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(a.m_Data[i] - b.m_Data[i]) <= distance))
            return false;
    return true;
}

// Judges by the lengths of the three axis columns alone. Translation, shear and mirroring go
// unnoticed: a scale of (-1, 1, 1) gives kNoScaleTransform, and the odd-negative value is never
// returned here.
TransformType ComputeTransformType(const Matrix4x4f& matrix, float epsilon)
{
    float l0 = Magnitude(matrix.GetAxisX());
    float l1 = Magnitude(matrix.GetAxisY());
    float l2 = Magnitude(matrix.GetAxisZ());
    float mn = std::fmin(std::fmin(l0, l1), l2);
    float mx = std::fmax(std::fmax(l0, l1), l2);
    double eps = epsilon;
    if (mn >= 1.0 - eps && mx <= 1.0 + eps)
        return kNoScaleTransform;
    // Must precede the ratio below, which divides by mn.
    if (mn == 0.0f)
        return kNonUniformScaleTransform;
    // Compares the longest axis with the shortest: (2, 2, 2) gives 1 and is uniform, (1, 1, 2)
    // gives 2 and is not.
    if (static_cast<double>(mx) / static_cast<double>(mn) < 1.0 + eps)
        return kUniformScaleTransform;
    return kNonUniformScaleTransform;
}

// The stride is in bytes, so vectors can be picked out of larger interleaved records.
static inline const Vector3f& At(const Vector3f* base, size_t stride, int i)
{
    return *reinterpret_cast<const Vector3f*>(reinterpret_cast<const char*>(base) + stride * i);
}

static inline Vector3f& At(Vector3f* base, size_t stride, int i)
{
    return *reinterpret_cast<Vector3f*>(reinterpret_cast<char*>(base) + stride * i);
}

void TransformPoints3x3(const Matrix4x4f& matrix, const Vector3f* in, Vector3f* out, int count)
{
    TransformPoints3x3(matrix, in, sizeof(Vector3f), out, sizeof(Vector3f), count);
}

void TransformPoints3x3(const Matrix4x4f& matrix, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride, int count)
{
    for (int i = 0; i < count; ++i)
    {
        // Each vector is read in full before its result is stored, so in and out may be the same
        // array when the strides match. A larger output stride would overwrite input not yet read.
        Vector3f v = At(in, inStride, i);
        At(out, outStride, i) = matrix.MultiplyVector3(v);
    }
}

// Like TransformPoints3x3 but adds the translation, so it suits positions where the other suits
// directions.
void TransformPoints3x4(const Matrix4x4f& matrix, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride, int count)
{
    for (int i = 0; i < count; ++i)
    {
        Vector3f v = At(in, inStride, i);
        At(out, outStride, i) = matrix.MultiplyPoint3(v);
    }
}
