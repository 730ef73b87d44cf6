/*
 * Implements 3x3 matrices stored column by column, element (row, column) at index column * 3 +
 * row. Inversion is delegated to the 4x4 routine, and the setters return the matrix itself so that
 * calls can be chained.
 */
#include "Runtime/Math/Matrix3x3.h"

#include "Runtime/Math/Matrix4x4.h"

#include <cmath>

// Keeps the upper-left 3x3 block; the fourth row and column are dropped.
Matrix3x3f::Matrix3x3f(const Matrix4x4f& m)
{
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            m_Data[c * 3 + r] = m.m_Data[c * 4 + r];
}

Matrix3x3f Matrix3x3f::Identity()
{
    Matrix3x3f m;
    m.SetIdentity();
    return m;
}

Matrix3x3f& Matrix3x3f::SetIdentity()
{
    for (int i = 0; i < 9; ++i)
        m_Data[i] = 0.0f;
    m_Data[0] = m_Data[4] = m_Data[8] = 1.0f;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetScale(const Vector3f& v)
{
    for (int i = 0; i < 9; ++i)
        m_Data[i] = 0.0f;
    m_Data[0] = v.x;
    m_Data[4] = v.y;
    m_Data[8] = v.z;
    return *this;
}

bool Matrix3x3f::Invert()
{
    Matrix4x4f m(*this);
    bool ok = InvertMatrix4x4_Full(m.m_Data, m.m_Data);
    *this = Matrix3x3f(m);
    // The matrix has been overwritten by now even if this is false, so a caller who needs the old
    // values must copy them first.
    return ok;
}

bool Matrix3x3f::InvertTranspose()
{
    bool ok = Invert();
    Transpose();
    return ok;
}

Matrix3x3f& Matrix3x3f::Transpose()
{
    float t;
    t = m_Data[1]; m_Data[1] = m_Data[3]; m_Data[3] = t;
    t = m_Data[2]; m_Data[2] = m_Data[6]; m_Data[6] = t;
    t = m_Data[5]; m_Data[5] = m_Data[7]; m_Data[7] = t;
    return *this;
}

Matrix3x3f& Matrix3x3f::operator*=(const Matrix3x3f& rhs)
{
    // Built in a temporary because each element needs values that writing in place would already
    // have replaced; it also lets a matrix be multiplied by itself.
    Matrix3x3f r;
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row)
            r.Get(row, c) = Get(row, 0) * rhs.Get(0, c) + Get(row, 1) * rhs.Get(1, c) + Get(row, 2) * rhs.Get(2, c);
    *this = r;
    return *this;
}

// Builds the rotation that carries from onto to. Both must have unit length, as their dot product
// is used directly as the cosine of the angle.
Matrix3x3f& Matrix3x3f::SetFromToRotation(const Vector3f& from, const Vector3f& to)
{
    float e = Dot(from, to);
    Vector3f v = Cross(from, to);

    // Near-parallel vectors have a cross product close to zero, which would make the division by
    // Dot(v, v) below useless.
    if (static_cast<double>(e) > 0.999999)
        return SetIdentity();

    if (static_cast<double>(e) < -0.999999)
    {
        // Nearly opposite: a half turn about an axis perpendicular to from.
        Vector3f left(0.0f, from.z, -from.y);
        // The first candidate vanishes when from lies along x, so a second perpendicular is used.
        if (static_cast<double>(Dot(left, left)) < 0.000001)
            left = Vector3f(-from.z, 0.0f, from.x);
        left /= Magnitude(left);
        Vector3f up = Cross(left, from);
        // Reverses from and left and keeps up, the axis. For from = (1, 0, 0), left is (0, 0, 1)
        // and up (0, 1, 0), giving the diagonal -1, 1, -1.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                Get(r, c) = -from[r] * from[c] + up[r] * up[c] - left[r] * left[c];
        return *this;
    }

    // For unit vectors this equals 1 / (1 + e). Turning x onto y gives e = 0, v = (0, 0, 1) and h
    // = 1, so the first column becomes (0, 1, 0).
    float h = (1.0f - e) / Dot(v, v);
    float hvx = h * v.x, hvz = h * v.z, hvxy = hvx * v.y, hvxz = hvx * v.z, hvyz = hvz * v.y;
    Get(0, 0) = e + hvx * v.x;
    Get(0, 1) = hvxy - v.z;
    Get(0, 2) = hvxz + v.y;
    Get(1, 0) = hvxy + v.z;
    Get(1, 1) = e + h * v.y * v.y;
    Get(1, 2) = hvyz - v.x;
    Get(2, 0) = hvxz - v.y;
    Get(2, 1) = hvyz + v.x;
    Get(2, 2) = e + hvz * v.z;
    return *this;
}
