#include <gtest/gtest.h>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Scripting/KeltoManager.h"

namespace
{
// The internal calls registered so far, by the full names the script-facing
// classes resolve them with.
const char* const kInternalCalls[] = {
    "LudraEngine.Debug::Internal_Log(System.Int32,System.String,LudraEngine.Object)",
    "LudraEngine.Debug::Internal_LogException(System.Exception,LudraEngine.Object)",
    "LudraEngine.Debug::INTERNAL_CALL_DrawLine(LudraEngine.Vector3&,LudraEngine.Vector3&,LudraEngine.Color&,"
    "System.Single,System.Boolean)",
    "LudraEngine.Gizmos::INTERNAL_set_color(LudraEngine.Color&)",
    "LudraEngine.Gizmos::INTERNAL_set_matrix(LudraEngine.Matrix4x4&)",
    "LudraEngine.Gizmos::INTERNAL_CALL_DrawLine(LudraEngine.Vector3&,LudraEngine.Vector3&)",
    "LudraEngine.Gizmos::INTERNAL_CALL_DrawWireSphere(LudraEngine.Vector3&,System.Single)",
    "LudraEngine.Gizmos::INTERNAL_CALL_DrawSphere(LudraEngine.Vector3&,System.Single)",
    "LudraEngine.Gizmos::INTERNAL_CALL_DrawWireCube(LudraEngine.Vector3&,LudraEngine.Vector3&)",
    "LudraEngine.Gizmos::INTERNAL_CALL_DrawFrustum(LudraEngine.Vector3&,System.Single,System.Single,System.Single,"
    "System.Single)",
    "LudraEngine.Mathf::GammaToLinearSpace(System.Single)",
    "LudraEngine.Quaternion::INTERNAL_CALL_LookRotation(LudraEngine.Vector3&,LudraEngine.Vector3&)",
    "LudraEngine.Quaternion::INTERNAL_CALL_Slerp(LudraEngine.Quaternion&,LudraEngine.Quaternion&,System.Single)",
    "LudraEngine.Quaternion::INTERNAL_CALL_Inverse(LudraEngine.Quaternion&)",
    "LudraEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad(LudraEngine.Quaternion&)",
    "LudraEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad(LudraEngine.Vector3&)",
    "LudraEngine.Quaternion::INTERNAL_CALL_Internal_ToAxisAngleRad(LudraEngine.Quaternion&,LudraEngine.Vector3&,"
    "System.Single&)",
    "LudraEngine.Matrix4x4::INTERNAL_CALL_Inverse(LudraEngine.Matrix4x4&)",
    "LudraEngine.Matrix4x4::INTERNAL_CALL_Transpose(LudraEngine.Matrix4x4&)",
    "LudraEngine.Matrix4x4::INTERNAL_CALL_Invert(LudraEngine.Matrix4x4&,LudraEngine.Matrix4x4&)",
    "LudraEngine.Matrix4x4::get_isIdentity()",
    "LudraEngine.Matrix4x4::INTERNAL_CALL_TRS(LudraEngine.Vector3&,LudraEngine.Quaternion&,LudraEngine.Vector3&)",
    "LudraEngine.Matrix4x4::Ortho(System.Single,System.Single,System.Single,System.Single,System.Single,System.Single)",
    "LudraEngine.Matrix4x4::Perspective(System.Single,System.Single,System.Single,System.Single)",
    "LudraEngine.Bounds::INTERNAL_CALL_Internal_Contains(LudraEngine.Bounds&,LudraEngine.Vector3&)",
    "LudraEngine.Bounds::INTERNAL_CALL_Internal_SqrDistance(LudraEngine.Bounds&,LudraEngine.Vector3&)",
    "LudraEngine.Bounds::INTERNAL_CALL_Internal_IntersectRay(LudraEngine.Ray&,LudraEngine.Bounds&,System.Single&)",
    "LudraEngine.Bounds::INTERNAL_CALL_Internal_GetClosestPoint(LudraEngine.Bounds&,LudraEngine.Vector3&)",
    "LudraEngine.AnimationCurve::Init(LudraEngine.Keyframe[])",
    "LudraEngine.AnimationCurve::Cleanup()",
    "LudraEngine.AnimationCurve::Evaluate(System.Single)",
    "LudraEngine.AnimationCurve::get_length()",
    "LudraEngine.AnimationCurve::GetKeys()",
    "LudraEngine.AnimationCurve::GetKey_Internal(System.Int32)",
    "LudraEngine.AnimationCurve::get_preWrapMode()",
    "LudraEngine.AnimationCurve::set_preWrapMode(LudraEngine.WrapMode)",
    "LudraEngine.AnimationCurve::get_postWrapMode()",
    "LudraEngine.AnimationCurve::set_postWrapMode(LudraEngine.WrapMode)",
    "LudraEngine.Gradient::Init()",
    "LudraEngine.Gradient::Cleanup()",
    "LudraEngine.Rendering.SphericalHarmonicsL2::INTERNAL_CALL_ClearInternal("
    "LudraEngine.Rendering.SphericalHarmonicsL2&)",
    "LudraEngine.Rendering.SphericalHarmonicsL2::INTERNAL_CALL_AddAmbientLightInternal(LudraEngine.Color&,"
    "LudraEngine.Rendering.SphericalHarmonicsL2&)",
    "LudraEngine.Rendering.SphericalHarmonicsL2::INTERNAL_CALL_AddDirectionalLightInternal(LudraEngine.Vector3&,"
    "LudraEngine.Color&,LudraEngine.Rendering.SphericalHarmonicsL2&)",
    "LudraEngine.Random::Range(System.Single,System.Single)",
    "LudraEngine.Random::RandomRangeInt(System.Int32,System.Int32)",
    "LudraEngine.Random::get_insideUnitSphere()",
    "LudraEngine.PlayerPrefs::TrySetInt(System.String,System.Int32)",
    "LudraEngine.PlayerPrefs::TrySetFloat(System.String,System.Single)",
    "LudraEngine.PlayerPrefs::TrySetSetString(System.String,System.String)",
    "LudraEngine.PlayerPrefs::GetInt(System.String,System.Int32)",
    "LudraEngine.PlayerPrefs::GetFloat(System.String,System.Single)",
    "LudraEngine.PlayerPrefs::GetString(System.String,System.String)",
    "LudraEngine.PlayerPrefs::HasKey(System.String)",
    "LudraEngine.PlayerPrefs::DeleteKey(System.String)",
};

TEST(InternalCallTable, EveryRegisteredNameResolves)
{
    Kelto::Initialize();
    RegisterAllStrippedInternalCalls();
    for (const char* name : kInternalCalls)
        EXPECT_NE(Kelto::ResolveInternalCall(name), nullptr) << name;
    EXPECT_EQ(Kelto::ResolveInternalCall("LudraEngine.Nothing::Here()"), nullptr);
}
}  // namespace
