// Internal calls of LudraEngine.Mathf, Quaternion and Matrix4x4: the engine's
// math applied to values read in place (the script types share its layouts).
#include <cmath>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Unit length, or the identity for a quaternion shorter than 1e-05.
Quaternionf NormalizedOrIdentity(const Quaternionf& q)
{
    float n = Magnitude(q);
    if (n < Vector3f::epsilon)
        return Quaternionf::identity();
    return q / n;
}

float Mathf_CUSTOM_GammaToLinearSpace(float value)
{
    return GammaToLinearSpace(value);
}

Quaternionf Quaternion_CUSTOM_INTERNAL_CALL_LookRotation(const Vector3f& forward, const Vector3f& upwards)
{
    Quaternionf q = Quaternionf::identity();
    if (LookRotationToQuaternion(forward, upwards, &q))
        return q;
    float m = Magnitude(forward);
    if (m > Vector3f::epsilon)
    {
        Matrix3x3f turn;
        turn.SetFromToRotation(Vector3f::zAxis, forward / m);
        MatrixToQuaternion(turn, q);
        return q;
    }
    LogString("Look rotation viewing vector is zero");
    return Quaternionf::identity();
}

Quaternionf Quaternion_CUSTOM_INTERNAL_CALL_Slerp(const Quaternionf& from, const Quaternionf& to, float t)
{
    float clamped = t < 0.0f ? 0.0f : (t < 1.0f ? t : 1.0f);
    return Slerp(from, to, clamped);
}

Quaternionf Quaternion_CUSTOM_INTERNAL_CALL_Inverse(const Quaternionf& rotation)
{
    return Conjugate(rotation);
}

Vector3f Quaternion_CUSTOM_INTERNAL_CALL_Internal_ToEulerRad(const Quaternionf& rotation)
{
    return QuaternionToEuler(NormalizedOrIdentity(rotation));
}

Quaternionf Quaternion_CUSTOM_INTERNAL_CALL_Internal_FromEulerRad(const Vector3f& euler)
{
    return EulerToQuaternion(euler);
}

void Quaternion_CUSTOM_INTERNAL_CALL_Internal_ToAxisAngleRad(const Quaternionf& q, Vector3f& axis, float& angle)
{
    Quaternionf n = NormalizedOrIdentity(q);
    angle = 2.0f * std::acos(n.w);
    if (std::fabs(angle) > 0.000001f)
    {
        float s = 1.0f / std::sqrt(1.0f - n.w * n.w);
        axis = Vector3f(n.x * s, n.y * s, n.z * s);
    }
    else
        axis = Vector3f::xAxis;
}

Matrix4x4f Matrix4x4_CUSTOM_INTERNAL_CALL_Inverse(const Matrix4x4f& m)
{
    // The success flag is dropped: a singular matrix gives zeros.
    Matrix4x4f result = m;
    InvertMatrix4x4_Full(m.GetPtr(), result.GetPtr());
    return result;
}

Matrix4x4f Matrix4x4_CUSTOM_INTERNAL_CALL_Transpose(const Matrix4x4f& m)
{
    Matrix4x4f result = m;
    result.Transpose();
    return result;
}

bool Matrix4x4_CUSTOM_INTERNAL_CALL_Invert(const Matrix4x4f& inMatrix, Matrix4x4f& dest)
{
    return InvertMatrix4x4_Full(inMatrix.GetPtr(), dest.GetPtr());
}

bool Matrix4x4_Get_Custom_PropIsIdentity(const Matrix4x4f* self)
{
    return self->IsIdentity(0.00001f);
}

Matrix4x4f Matrix4x4_CUSTOM_INTERNAL_CALL_TRS(const Vector3f& pos, const Quaternionf& q, const Vector3f& s)
{
    Matrix4x4f m;
    m.SetTRS(pos, q, s);
    return m;
}

Matrix4x4f Matrix4x4_CUSTOM_Ortho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    Matrix4x4f m;
    m.SetOrtho(left, right, bottom, top, zNear, zFar);
    return m;
}

Matrix4x4f Matrix4x4_CUSTOM_Perspective(float fov, float aspect, float zNear, float zFar)
{
    Matrix4x4f m;
    m.SetPerspective(fov, aspect, zNear, zFar);
    return m;
}

void AddMathCall(const char* name, const void* function)
{
    Kelto::AddInternalCall(name, function);
}
#define LUDRA_FN(F_) reinterpret_cast<const void*>(&F_)
}  // namespace

void Register_LudraEngine_Mathf_GammaToLinearSpace()
{
    AddMathCall("LudraEngine.Mathf::GammaToLinearSpace", LUDRA_FN(Mathf_CUSTOM_GammaToLinearSpace));
}
void Register_LudraEngine_Quaternion_INTERNAL_CALL_LookRotation()
{
    AddMathCall("LudraEngine.Quaternion::INTERNAL_CALL_LookRotation", LUDRA_FN(Quaternion_CUSTOM_INTERNAL_CALL_LookRotation));
}
void Register_LudraEngine_Quaternion_INTERNAL_CALL_Slerp()
{
    AddMathCall("LudraEngine.Quaternion::INTERNAL_CALL_Slerp", LUDRA_FN(Quaternion_CUSTOM_INTERNAL_CALL_Slerp));
}
void Register_LudraEngine_Quaternion_INTERNAL_CALL_Inverse()
{
    AddMathCall("LudraEngine.Quaternion::INTERNAL_CALL_Inverse", LUDRA_FN(Quaternion_CUSTOM_INTERNAL_CALL_Inverse));
}
void Register_LudraEngine_Quaternion_INTERNAL_CALL_Internal_ToEulerRad()
{
    AddMathCall("LudraEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad",
        LUDRA_FN(Quaternion_CUSTOM_INTERNAL_CALL_Internal_ToEulerRad));
}
void Register_LudraEngine_Quaternion_INTERNAL_CALL_Internal_FromEulerRad()
{
    AddMathCall("LudraEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad",
        LUDRA_FN(Quaternion_CUSTOM_INTERNAL_CALL_Internal_FromEulerRad));
}
void Register_LudraEngine_Quaternion_INTERNAL_CALL_Internal_ToAxisAngleRad()
{
    AddMathCall("LudraEngine.Quaternion::INTERNAL_CALL_Internal_ToAxisAngleRad",
        LUDRA_FN(Quaternion_CUSTOM_INTERNAL_CALL_Internal_ToAxisAngleRad));
}
void Register_LudraEngine_Matrix4x4_INTERNAL_CALL_Inverse()
{
    AddMathCall("LudraEngine.Matrix4x4::INTERNAL_CALL_Inverse", LUDRA_FN(Matrix4x4_CUSTOM_INTERNAL_CALL_Inverse));
}
void Register_LudraEngine_Matrix4x4_INTERNAL_CALL_Transpose()
{
    AddMathCall("LudraEngine.Matrix4x4::INTERNAL_CALL_Transpose", LUDRA_FN(Matrix4x4_CUSTOM_INTERNAL_CALL_Transpose));
}
void Register_LudraEngine_Matrix4x4_INTERNAL_CALL_Invert()
{
    AddMathCall("LudraEngine.Matrix4x4::INTERNAL_CALL_Invert", LUDRA_FN(Matrix4x4_CUSTOM_INTERNAL_CALL_Invert));
}
void Register_LudraEngine_Matrix4x4_get_isIdentity()
{
    AddMathCall("LudraEngine.Matrix4x4::get_isIdentity", LUDRA_FN(Matrix4x4_Get_Custom_PropIsIdentity));
}
void Register_LudraEngine_Matrix4x4_INTERNAL_CALL_TRS()
{
    AddMathCall("LudraEngine.Matrix4x4::INTERNAL_CALL_TRS", LUDRA_FN(Matrix4x4_CUSTOM_INTERNAL_CALL_TRS));
}
void Register_LudraEngine_Matrix4x4_Ortho()
{
    AddMathCall("LudraEngine.Matrix4x4::Ortho", LUDRA_FN(Matrix4x4_CUSTOM_Ortho));
}
void Register_LudraEngine_Matrix4x4_Perspective()
{
    AddMathCall("LudraEngine.Matrix4x4::Perspective", LUDRA_FN(Matrix4x4_CUSTOM_Perspective));
}
#undef LUDRA_FN
