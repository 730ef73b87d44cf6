// 3x3 float matrix, column-major: row r, column c is at index c * 3 + r.
#pragma once

#include "Runtime/Math/Vector3.h"

class Matrix4x4f;

// Plain value type of nine floats. The element accessors check no bounds, so callers must keep
// rows and columns within 0 to 2.
class Matrix3x3f
{
public:
    float m_Data[9];

    Matrix3x3f() : m_Data{} {}
    // Arguments come row by row but are stored by column, so the list reorders them: m01 goes to
    // index 3, where Get(0, 1) reads it.
    Matrix3x3f(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
        : m_Data{m00, m10, m20, m01, m11, m21, m02, m12, m22}
    {
    }
    explicit Matrix3x3f(const Matrix4x4f& m);

    float& Get(int row, int column) { return m_Data[column * 3 + row]; }
    const float& Get(int row, int column) const { return m_Data[column * 3 + row]; }
    // Flat index in storage order: m[1] is row 1, column 0.
    float& operator[](int i) { return m_Data[i]; }
    const float& operator[](int i) const { return m_Data[i]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }
    // Works because a column is three adjacent floats; column 2 starts at index 6.
    Vector3f GetColumn(int c) const { return Vector3f(m_Data + c * 3); }

    Matrix3x3f& SetIdentity();
    Matrix3x3f& SetScale(const Vector3f& v);
    Matrix3x3f& SetFromToRotation(const Vector3f& from, const Vector3f& to);
    // Inverts in place; a singular matrix becomes all zeros and gives false.
    bool Invert();
    bool InvertTranspose();
    Matrix3x3f& Transpose();
    Matrix3x3f& operator*=(const Matrix3x3f& rhs);

    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[3] * v.y + m_Data[6] * v.z,
                        m_Data[1] * v.x + m_Data[4] * v.y + m_Data[7] * v.z,
                        m_Data[2] * v.x + m_Data[5] * v.y + m_Data[8] * v.z);
    }
    // Multiplies by the transpose without building it, dotting v with each column. For a pure
    // rotation this undoes MultiplyVector3.
    Vector3f MultiplyVector3Transpose(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[1] * v.y + m_Data[2] * v.z,
                        m_Data[3] * v.x + m_Data[4] * v.y + m_Data[5] * v.z,
                        m_Data[6] * v.x + m_Data[7] * v.y + m_Data[8] * v.z);
    }

    static Matrix3x3f Identity();
};
