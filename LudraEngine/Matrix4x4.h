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
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(float, m00);
    KELTO_MEMBER(float, m10);
    KELTO_MEMBER(float, m20);
    KELTO_MEMBER(float, m30);
    KELTO_MEMBER(float, m01);
    KELTO_MEMBER(float, m11);
    KELTO_MEMBER(float, m21);
    KELTO_MEMBER(float, m31);
    KELTO_MEMBER(float, m02);
    KELTO_MEMBER(float, m12);
    KELTO_MEMBER(float, m22);
    KELTO_MEMBER(float, m32);
    KELTO_MEMBER(float, m03);
    KELTO_MEMBER(float, m13);
    KELTO_MEMBER(float, m23);
    KELTO_MEMBER(float, m33);

    // Raise IndexOutOfRangeException outside 0..15; (row, column) checks only
    // the flat index, so (4, 0) reaches m01.
    KELTO_OVERLOAD_DECL(float, get_Item, (int32_t index)) const;
    KELTO_OVERLOAD_DECL(void, set_Item, (int32_t index, float value));
    KELTO_OVERLOAD_DECL(float, get_Item, (int32_t row, int32_t column)) const { return get_Item(row + column * 4); }
    KELTO_OVERLOAD_DECL(void, set_Item, (int32_t row, int32_t column, float value)) { set_Item(row + column * 4, value); }
    KELTO_METHOD_DECL(Vector4, GetColumn, (int32_t i)) const;
    KELTO_METHOD_DECL(Vector4, GetRow, (int32_t i)) const;
    KELTO_METHOD_DECL(void, SetColumn, (int32_t i, Vector4 v));
    KELTO_METHOD_DECL(void, SetRow, (int32_t i, Vector4 v));

    KELTO_METHOD_DECL(static Matrix4x4, get_zero, ());
    KELTO_METHOD_DECL(static Matrix4x4, get_identity, ());
    KELTO_METHOD_DECL(static Matrix4x4, Scale, (Vector3 v));
    KELTO_STATIC_OVERLOAD_DECL(Matrix4x4, op_Multiply, (Matrix4x4 lhs, Matrix4x4 rhs));
    KELTO_STATIC_OVERLOAD_DECL(Vector4, op_Multiply, (Matrix4x4 lhs, Vector4 v));
    // Divides by the projected w (no test for 0).
    KELTO_METHOD_DECL(Vector3, MultiplyPoint, (Vector3 v)) const;
    KELTO_METHOD_DECL(Vector3, MultiplyPoint3x4, (Vector3 v)) const;
    KELTO_METHOD_DECL(Vector3, MultiplyVector, (Vector3 v)) const;
    KELTO_METHOD_DECL(void, SetTRS, (Vector3 pos, Quaternion q, Vector3 s));
    KELTO_METHOD_DECL(static bool, op_Equality, (Matrix4x4 lhs, Matrix4x4 rhs));
    KELTO_METHOD_DECL(static bool, op_Inequality, (Matrix4x4 lhs, Matrix4x4 rhs));
    KELTO_METHOD_DECL(bool, Equals, (System::Object* other)) const;
    KELTO_METHOD_DECL(int32_t, GetHashCode, ()) const;
    KELTO_METHOD_DECL(Matrix4x4, get_inverse, ()) const { return Inverse(*this); }
    KELTO_METHOD_DECL(Matrix4x4, get_transpose, ()) const { return Transpose(*this); }
    // Elements in row order.
    KELTO_OVERLOAD_DECL(System::String*, ToString, ()) const;
    KELTO_OVERLOAD_DECL(System::String*, ToString, (System::String* format)) const;

    // A singular matrix inverts to the zero matrix.
    KELTO_METHOD_DECL(static Matrix4x4, Inverse, (Matrix4x4 m));
    KELTO_METHOD_DECL(static Matrix4x4, Transpose, (Matrix4x4 m));
    // False (and dest all zeros) for a singular matrix.
    KELTO_METHOD_DECL(static bool, Invert, (Matrix4x4 inMatrix, Matrix4x4& dest));
    // Every element within 1e-05 of the identity's.
    KELTO_METHOD_DECL(bool, get_isIdentity, ()) const;
    KELTO_METHOD_DECL(static Matrix4x4, TRS, (Vector3 pos, Quaternion q, Vector3 s));
    KELTO_METHOD_DECL(static Matrix4x4, Ortho, (float left, float right, float bottom, float top, float zNear, float zFar));
    // Vertical field of view in degrees.
    KELTO_METHOD_DECL(static Matrix4x4, Perspective, (float fov, float aspect, float zNear, float zFar));

    KELTO_METHOD_DECL(static Matrix4x4, INTERNAL_CALL_Inverse, (Matrix4x4& m));
    KELTO_METHOD_DECL(static Matrix4x4, INTERNAL_CALL_Transpose, (Matrix4x4& m));
    KELTO_METHOD_DECL(static bool, INTERNAL_CALL_Invert, (Matrix4x4& inMatrix, Matrix4x4& dest));
    KELTO_METHOD_DECL(static Matrix4x4, INTERNAL_CALL_TRS, (Vector3& pos, Quaternion& q, Vector3& s));
};

inline Matrix4x4 operator*(Matrix4x4 a, Matrix4x4 b) { return Matrix4x4::op_Multiply(a, b); }
inline Vector4 operator*(Matrix4x4 a, Vector4 v) { return Matrix4x4::op_Multiply(a, v); }
inline bool operator==(Matrix4x4 a, Matrix4x4 b) { return Matrix4x4::op_Equality(a, b); }
inline bool operator!=(Matrix4x4 a, Matrix4x4 b) { return Matrix4x4::op_Inequality(a, b); }
}  // namespace LudraEngine
