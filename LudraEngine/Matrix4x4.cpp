/*
 * Implements the script-facing matrix on top of the engine's math. Element access, rows, columns,
 * comparison, hashing, text and the matrix-by-vector product work directly on sixteen consecutive
 * floats; point and vector transforms bit-cast to the engine type, and matrix products use its
 * NEON routine. Inversion, transposition, TRS and the projection builders go through functions
 * looked up by their script signature. All of this rests on both matrix types sharing one memory
 * layout, which is asserted at compile time.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Matrix4x4.h"

#include <bit>

#include "LudraEngine/InternalCall.h"
#include "LudraEngine/LudraString.h"
#include "LudraEngine/ValueHash.h"
#include "Runtime/Kelto/System/Number.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Matrix4x4_NEON.h"

namespace LudraEngine
{
// Guards the bit casts and the flat float access below. The m01 offset of four floats fixes
// column-by-column order, and m33 must be the engine's element 15. Reordering or adding fields
// stops the build here instead of silently scrambling matrices.
static_assert(sizeof(Matrix4x4) == sizeof(Matrix4x4f) && offsetof(Matrix4x4, m01) == 4 * sizeof(float) &&
              offsetof(Matrix4x4, m33) == offsetof(Matrix4x4f, m_Data[15]));

namespace
{
float* MatrixData(Matrix4x4& m)
{
    // Treats the sixteen members as one array starting at m00, so m01 is element 4 and m33 is
    // element 15.
    return &m.m00;
}
const float* MatrixData(const Matrix4x4& m)
{
    return &m.m00;
}
Matrix4x4f ToEngineM(const Matrix4x4& m)
{
    return std::bit_cast<Matrix4x4f>(m);
}
Vector3f ToEngineM(Vector3 v)
{
    return Vector3f(v.x, v.y, v.z);
}
Vector3 FromEngineV(Vector3f v)
{
    return Vector3(v.x, v.y, v.z);
}
[[noreturn]] void BadMatrixIndex()
{
    Kelto::Raise<System::IndexOutOfRangeException>("Invalid matrix index.");
}
}  // namespace

float Matrix4x4::get_Item(int32_t index) const
{
    if (index < 0 || index > 15)
        BadMatrixIndex();
    return MatrixData(*this)[index];
}
void Matrix4x4::set_Item(int32_t index, float value)
{
    if (index < 0 || index > 15)
        BadMatrixIndex();
    MatrixData(*this)[index] = value;
}
Vector4 Matrix4x4::GetColumn(int32_t i) const
{
    // There is no check on i itself; get_Item raises for a bad flat index. Column 4 would start at
    // 16 and raise at once.
    return {get_Item(4 * i), get_Item(4 * i + 1), get_Item(4 * i + 2), get_Item(4 * i + 3)};
}
Vector4 Matrix4x4::GetRow(int32_t i) const
{
    // A row steps by 4 through the column-ordered storage: row 1 is elements 1, 5, 9 and 13. Row 4
    // passes for 4, 8 and 12 and raises at 16.
    return {get_Item(i), get_Item(i + 4), get_Item(i + 8), get_Item(i + 12)};
}
void Matrix4x4::SetColumn(int32_t i, Vector4 v)
{
    set_Item(4 * i, v.x);
    set_Item(4 * i + 1, v.y);
    set_Item(4 * i + 2, v.z);
    set_Item(4 * i + 3, v.w);
}
void Matrix4x4::SetRow(int32_t i, Vector4 v)
{
    set_Item(i, v.x);
    set_Item(i + 4, v.y);
    set_Item(i + 8, v.z);
    set_Item(i + 12, v.w);
}

Matrix4x4 Matrix4x4::get_zero()
{
    return std::bit_cast<Matrix4x4>(Matrix4x4f());
}
Matrix4x4 Matrix4x4::get_identity()
{
    return std::bit_cast<Matrix4x4>(Matrix4x4f::identity);
}
Matrix4x4 Matrix4x4::Scale(Vector3 v)
{
    Matrix4x4 m = get_zero();
    m.m00 = v.x;
    m.m11 = v.y;
    m.m22 = v.z;
    // Keeps w at 1 for transformed points; left at 0, MultiplyPoint would divide by zero.
    m.m33 = 1.0f;
    return m;
}
// Both operands are copies, so the output never overlaps an input and a = a * b works. With column
// vectors the right-hand matrix acts first.
Matrix4x4 Matrix4x4::op_Multiply(Matrix4x4 lhs, Matrix4x4 rhs)
{
    Matrix4x4 out;
    MultiplyMatrices4x4_NEON(MatrixData(lhs), MatrixData(rhs), MatrixData(out));
    return out;
}
Vector4 Matrix4x4::op_Multiply(Matrix4x4 lhs, Vector4 v)
{
    const float* m = MatrixData(lhs);
    Vector4 r;
    // Each result component is one matrix row times v, with row neighbours four floats apart.
    // Elements 12 to 14, the translation, are weighted by v.w, so w = 0 transforms a direction
    // without moving it.
    for (int i = 0; i < 4; ++i)
        (&r.x)[i] = m[i] * v.x + m[4 + i] * v.y + m[8 + i] * v.z + m[12 + i] * v.w;
    return r;
}
Vector3 Matrix4x4::MultiplyPoint(Vector3 v) const
{
    Vector3 p = MultiplyPoint3x4(v);
    // The bottom row gives the projected w. With a bottom row of 0, 0, -1, 0 a point at z = -2 has
    // w = 2, and its coordinates are halved. With 0, 0, 0, 1 the division changes nothing.
    float w = m30 * v.x + m31 * v.y + m32 * v.z + m33;
    float inverse = 1.0f / w;
    return {p.x * inverse, p.y * inverse, p.z * inverse};
}
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 v) const
{
    return FromEngineV(ToEngineM(*this).MultiplyPoint3(ToEngineM(v)));
}
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const
{
    return FromEngineV(ToEngineM(*this).MultiplyVector3(ToEngineM(v)));
}
void Matrix4x4::SetTRS(Vector3 pos, Quaternion q, Vector3 s)
{
    *this = TRS(pos, q, s);
}
bool Matrix4x4::op_Equality(Matrix4x4 lhs, Matrix4x4 rhs)
{
    // Uses the == of Vector4, so whatever that operator accepts as equal holds here too. Equals
    // goes through value::Same instead, and the two need not agree.
    for (int c = 0; c < 4; ++c)
        if (!(lhs.GetColumn(c) == rhs.GetColumn(c)))
            return false;
    return true;
}
bool Matrix4x4::op_Inequality(Matrix4x4 lhs, Matrix4x4 rhs)
{
    return !op_Equality(lhs, rhs);
}
bool Matrix4x4::Equals(System::Object* other) const
{
    // The class must be checked before unboxing, because the boxed data is then read as sixteen
    // floats. Null and boxes of another type are simply unequal.
    if (other == nullptr || other->GetKeltoClass() != KeltoStaticClass())
        return false;
    // Column by column as Vector4::Equals compares: exact, NaN equal to NaN.
    const float* mine = MatrixData(*this);
    const float* theirs = MatrixData(*Kelto::Unbox<Matrix4x4>(other));
    for (int i = 0; i < 16; ++i)
        if (!value::Same(mine[i], theirs[i]))
            return false;
    return true;
}
int32_t Matrix4x4::GetHashCode() const
{
    // The columns are shifted differently before being combined, so their order affects the hash.
    // Matrices that Equals accepts need equal hashes to work as dictionary keys, so Vector4's hash
    // has to agree with value::Same.
    return GetColumn(0).GetHashCode() ^ value::Shl(GetColumn(1).GetHashCode(), 2) ^
           value::Shr(GetColumn(2).GetHashCode(), 2) ^ value::Shr(GetColumn(3).GetHashCode(), 1);
}
System::String* Matrix4x4::ToString() const
{
    // Storage runs by column but the text by row, so elements are rearranged first: m01, flat
    // index 4, goes to slot 1. The argument order must match the placeholders.
    float rows[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            rows[r * 4 + c] = get_Item(r, c);
    return LudraString::FormatFloats("{0:F5}\t{1:F5}\t{2:F5}\t{3:F5}\n{4:F5}\t{5:F5}\t{6:F5}\t{7:F5}\n"
                                     "{8:F5}\t{9:F5}\t{10:F5}\t{11:F5}\n{12:F5}\t{13:F5}\t{14:F5}\t{15:F5}\n",
                                     rows, 16);
}
System::String* Matrix4x4::ToString(System::String* format) const
{
    auto* args = Kelto::Array<System::Object*>::New(16);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            (*args)[r * 4 + c] = System::Single::ToString(get_Item(r, c), format);
    return LudraString::Format(System::String::FromUTF8("{0}\t{1}\t{2}\t{3}\n{4}\t{5}\t{6}\t{7}\n"
                                                        "{8}\t{9}\t{10}\t{11}\n{12}\t{13}\t{14}\t{15}\n"),
                               args);
}

Matrix4x4 Matrix4x4::Inverse(Matrix4x4 m)
{
    // The parameter is a local copy, so the internal call receives a reference to that copy and
    // not to the caller's matrix.
    return INTERNAL_CALL_Inverse(m);
}
Matrix4x4 Matrix4x4::Transpose(Matrix4x4 m)
{
    return INTERNAL_CALL_Transpose(m);
}
bool Matrix4x4::Invert(Matrix4x4 inMatrix, Matrix4x4& dest)
{
    // The input is a copy while dest refers to the caller's matrix, so the same matrix can be
    // passed as both without being overwritten while it is read.
    return INTERNAL_CALL_Invert(inMatrix, dest);
}
bool Matrix4x4::get_isIdentity() const
{
    LUDRA_ICALL(fn, bool (*)(const Matrix4x4*), "LudraEngine.Matrix4x4::get_isIdentity()");
    return fn(this);
}
Matrix4x4 Matrix4x4::TRS(Vector3 pos, Quaternion q, Vector3 s)
{
    return INTERNAL_CALL_TRS(pos, q, s);
}
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    // The two adjacent literals join into one signature, with no space after the comma at the
    // break. The name is what finds the engine function, so the text and the function pointer type
    // must be changed together.
    LUDRA_ICALL(fn, Matrix4x4 (*)(float, float, float, float, float, float),
                "LudraEngine.Matrix4x4::Ortho(System.Single,System.Single,System.Single,System.Single,System.Single,"
                "System.Single)");
    return fn(left, right, bottom, top, zNear, zFar);
}
Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar)
{
    LUDRA_ICALL(fn, Matrix4x4 (*)(float, float, float, float),
                "LudraEngine.Matrix4x4::Perspective(System.Single,System.Single,System.Single,System.Single)");
    return fn(fov, aspect, zNear, zFar);
}

Matrix4x4 Matrix4x4::INTERNAL_CALL_Inverse(Matrix4x4& m)
{
    // Reference parameters are spelled with & in the signature and passed as C++ references, while
    // the result comes back by value.
    LUDRA_ICALL(fn, Matrix4x4 (*)(Matrix4x4&), "LudraEngine.Matrix4x4::INTERNAL_CALL_Inverse(LudraEngine.Matrix4x4&)");
    return fn(m);
}
Matrix4x4 Matrix4x4::INTERNAL_CALL_Transpose(Matrix4x4& m)
{
    LUDRA_ICALL(fn, Matrix4x4 (*)(Matrix4x4&), "LudraEngine.Matrix4x4::INTERNAL_CALL_Transpose(LudraEngine.Matrix4x4&)");
    return fn(m);
}
bool Matrix4x4::INTERNAL_CALL_Invert(Matrix4x4& inMatrix, Matrix4x4& dest)
{
    LUDRA_ICALL(fn, bool (*)(Matrix4x4&, Matrix4x4&),
                "LudraEngine.Matrix4x4::INTERNAL_CALL_Invert(LudraEngine.Matrix4x4&,LudraEngine.Matrix4x4&)");
    return fn(inMatrix, dest);
}
Matrix4x4 Matrix4x4::INTERNAL_CALL_TRS(Vector3& pos, Quaternion& q, Vector3& s)
{
    LUDRA_ICALL(fn, Matrix4x4 (*)(Vector3&, Quaternion&, Vector3&),
                "LudraEngine.Matrix4x4::INTERNAL_CALL_TRS(LudraEngine.Vector3&,LudraEngine.Quaternion&,"
                "LudraEngine.Vector3&)");
    return fn(pos, q, s);
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::Matrix4x4)
