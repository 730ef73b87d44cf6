// The script-facing 4x4 matrix: the engine's Matrix4x4f layout, column by
// column (m<row><column>; flat index row + 4 * column), acting on column
// vectors. Products run here; inversion, transposition and the builders
// through internal calls into the engine's math.
#pragma once

#include "LudraEngine/Quaternion.h"
#include "LudraEngine/Vector4.h"

namespace LudraEngine
{
struct Matrix4x4
{
    KELTO_VALUETYPE(Matrix4x4)
public:
    float m00, m10, m20, m30;
    float m01, m11, m21, m31;
    float m02, m12, m22, m32;
    float m03, m13, m23, m33;

    // Raise IndexOutOfRangeException outside 0..15; (row, column) checks only
    // the flat index, so (4, 0) reaches m01.
    float get_Item(int32_t index) const;
    void set_Item(int32_t index, float value);
    float get_Item(int32_t row, int32_t column) const { return get_Item(row + column * 4); }
    void set_Item(int32_t row, int32_t column, float value) { set_Item(row + column * 4, value); }
    Vector4 GetColumn(int32_t i) const;
    Vector4 GetRow(int32_t i) const;
    void SetColumn(int32_t i, Vector4 v);
    void SetRow(int32_t i, Vector4 v);

    static Matrix4x4 get_zero();
    static Matrix4x4 get_identity();
    static Matrix4x4 Scale(Vector3 v);
    static Matrix4x4 op_Multiply(Matrix4x4 lhs, Matrix4x4 rhs);
    static Vector4 op_Multiply(Matrix4x4 lhs, Vector4 v);
    // Divides by the projected w (no test for 0).
    Vector3 MultiplyPoint(Vector3 v) const;
    Vector3 MultiplyPoint3x4(Vector3 v) const;
    Vector3 MultiplyVector(Vector3 v) const;
    void SetTRS(Vector3 pos, Quaternion q, Vector3 s);
    static bool op_Equality(Matrix4x4 lhs, Matrix4x4 rhs);
    static bool op_Inequality(Matrix4x4 lhs, Matrix4x4 rhs);
    bool Equals(System::Object* other) const;
    int32_t GetHashCode() const;
    Matrix4x4 get_inverse() const { return Inverse(*this); }
    Matrix4x4 get_transpose() const { return Transpose(*this); }
    // Elements in row order.
    System::String* ToString() const;
    System::String* ToString(System::String* format) const;

    // A singular matrix inverts to the zero matrix.
    static Matrix4x4 Inverse(Matrix4x4 m);
    static Matrix4x4 Transpose(Matrix4x4 m);
    // False (and dest all zeros) for a singular matrix.
    static bool Invert(Matrix4x4 inMatrix, Matrix4x4& dest);
    // Every element within 1e-05 of the identity's.
    bool get_isIdentity() const;
    static Matrix4x4 TRS(Vector3 pos, Quaternion q, Vector3 s);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // Vertical field of view in degrees.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);

    static Matrix4x4 INTERNAL_CALL_Inverse(Matrix4x4& m);
    static Matrix4x4 INTERNAL_CALL_Transpose(Matrix4x4& m);
    static bool INTERNAL_CALL_Invert(Matrix4x4& inMatrix, Matrix4x4& dest);
    static Matrix4x4 INTERNAL_CALL_TRS(Vector3& pos, Quaternion& q, Vector3& s);
};

inline Matrix4x4 operator*(Matrix4x4 a, Matrix4x4 b) { return Matrix4x4::op_Multiply(a, b); }
inline Vector4 operator*(Matrix4x4 a, Vector4 v) { return Matrix4x4::op_Multiply(a, v); }
inline bool operator==(Matrix4x4 a, Matrix4x4 b) { return Matrix4x4::op_Equality(a, b); }
inline bool operator!=(Matrix4x4 a, Matrix4x4 b) { return Matrix4x4::op_Inequality(a, b); }
}  // namespace LudraEngine
