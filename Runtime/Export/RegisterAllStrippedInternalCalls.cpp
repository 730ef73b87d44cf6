// Registers every internal call of the script-facing engine classes. Each
// binding file adds its Register_LudraEngine_<Class>_<member> functions to
// this list as the classes are written.
#include "Runtime/Scripting/KeltoManager.h"

// The functions are declared here by hand, at global scope, and defined in the binding files. A
// misspelt name still compiles and fails only at link time, when the call in the list below finds
// no definition.
void Register_LudraEngine_Debug_Internal_Log();
void Register_LudraEngine_Debug_Internal_LogException();
void Register_LudraEngine_Debug_INTERNAL_CALL_DrawLine();
void Register_LudraEngine_Mathf_GammaToLinearSpace();
void Register_LudraEngine_Quaternion_INTERNAL_CALL_LookRotation();
void Register_LudraEngine_Quaternion_INTERNAL_CALL_Slerp();
void Register_LudraEngine_Quaternion_INTERNAL_CALL_Inverse();
void Register_LudraEngine_Quaternion_INTERNAL_CALL_Internal_ToEulerRad();
void Register_LudraEngine_Quaternion_INTERNAL_CALL_Internal_FromEulerRad();
void Register_LudraEngine_Quaternion_INTERNAL_CALL_Internal_ToAxisAngleRad();
void Register_LudraEngine_Matrix4x4_INTERNAL_CALL_Inverse();
void Register_LudraEngine_Matrix4x4_INTERNAL_CALL_Transpose();
void Register_LudraEngine_Matrix4x4_INTERNAL_CALL_Invert();
void Register_LudraEngine_Matrix4x4_get_isIdentity();
void Register_LudraEngine_Matrix4x4_INTERNAL_CALL_TRS();
void Register_LudraEngine_Matrix4x4_Ortho();
void Register_LudraEngine_Matrix4x4_Perspective();
void Register_LudraEngine_Bounds_INTERNAL_CALL_Internal_Contains();
void Register_LudraEngine_Bounds_INTERNAL_CALL_Internal_SqrDistance();
void Register_LudraEngine_Bounds_INTERNAL_CALL_Internal_IntersectRay();
void Register_LudraEngine_Bounds_INTERNAL_CALL_Internal_GetClosestPoint();
void Register_LudraEngine_AnimationCurve_Init();
void Register_LudraEngine_AnimationCurve_Cleanup();
void Register_LudraEngine_AnimationCurve_Evaluate();
void Register_LudraEngine_AnimationCurve_get_length();
void Register_LudraEngine_Gradient_Init();
void Register_LudraEngine_Gradient_Cleanup();
void Register_LudraEngine_Rendering_SphericalHarmonicsL2_INTERNAL_CALL_ClearInternal();
void Register_LudraEngine_Rendering_SphericalHarmonicsL2_INTERNAL_CALL_AddAmbientLightInternal();
void Register_LudraEngine_Rendering_SphericalHarmonicsL2_INTERNAL_CALL_AddDirectionalLightInternal();
// RandomBindings.cpp defines these three. Each adds a single call under the member's name:
// Register_LudraEngine_Random_get_insideUnitSphere, for example, adds
// "LudraEngine.Random::get_insideUnitSphere", the getter of a property.
void Register_LudraEngine_Random_Range();
void Register_LudraEngine_Random_RandomRangeInt();
void Register_LudraEngine_Random_get_insideUnitSphere();
// These eight are defined in PlayerPrefsBindings.cpp and follow the same naming, so
// TrySetSetString keeps its doubled Set here too.
void Register_LudraEngine_PlayerPrefs_TrySetInt();
void Register_LudraEngine_PlayerPrefs_TrySetFloat();
void Register_LudraEngine_PlayerPrefs_TrySetSetString();
void Register_LudraEngine_PlayerPrefs_GetInt();
void Register_LudraEngine_PlayerPrefs_GetFloat();
void Register_LudraEngine_PlayerPrefs_GetString();
void Register_LudraEngine_PlayerPrefs_HasKey();
void Register_LudraEngine_PlayerPrefs_DeleteKey();

// A new binding needs two entries, a declaration above and a call in this body. With the
// declaration alone the build still succeeds, but the script method stays unregistered. Run this
// after the script runtime is initialised: the physics tests call Kelto::Initialize first, then
// this, then the object and physics registrations. Those two, like the UI calls, have registration
// functions of their own and are not reached from here.
void RegisterAllStrippedInternalCalls()
{
    // The calls stand in the same order as the declarations, so the two lists can be compared
    // entry by entry when one of them changes.
    Register_LudraEngine_Debug_Internal_Log();
    Register_LudraEngine_Debug_Internal_LogException();
    Register_LudraEngine_Debug_INTERNAL_CALL_DrawLine();
    Register_LudraEngine_Mathf_GammaToLinearSpace();
    Register_LudraEngine_Quaternion_INTERNAL_CALL_LookRotation();
    Register_LudraEngine_Quaternion_INTERNAL_CALL_Slerp();
    Register_LudraEngine_Quaternion_INTERNAL_CALL_Inverse();
    Register_LudraEngine_Quaternion_INTERNAL_CALL_Internal_ToEulerRad();
    Register_LudraEngine_Quaternion_INTERNAL_CALL_Internal_FromEulerRad();
    Register_LudraEngine_Quaternion_INTERNAL_CALL_Internal_ToAxisAngleRad();
    Register_LudraEngine_Matrix4x4_INTERNAL_CALL_Inverse();
    Register_LudraEngine_Matrix4x4_INTERNAL_CALL_Transpose();
    Register_LudraEngine_Matrix4x4_INTERNAL_CALL_Invert();
    Register_LudraEngine_Matrix4x4_get_isIdentity();
    Register_LudraEngine_Matrix4x4_INTERNAL_CALL_TRS();
    Register_LudraEngine_Matrix4x4_Ortho();
    Register_LudraEngine_Matrix4x4_Perspective();
    Register_LudraEngine_Bounds_INTERNAL_CALL_Internal_Contains();
    Register_LudraEngine_Bounds_INTERNAL_CALL_Internal_SqrDistance();
    Register_LudraEngine_Bounds_INTERNAL_CALL_Internal_IntersectRay();
    Register_LudraEngine_Bounds_INTERNAL_CALL_Internal_GetClosestPoint();
    Register_LudraEngine_AnimationCurve_Init();
    Register_LudraEngine_AnimationCurve_Cleanup();
    Register_LudraEngine_AnimationCurve_Evaluate();
    Register_LudraEngine_AnimationCurve_get_length();
    Register_LudraEngine_Gradient_Init();
    Register_LudraEngine_Gradient_Cleanup();
    Register_LudraEngine_Rendering_SphericalHarmonicsL2_INTERNAL_CALL_ClearInternal();
    Register_LudraEngine_Rendering_SphericalHarmonicsL2_INTERNAL_CALL_AddAmbientLightInternal();
    Register_LudraEngine_Rendering_SphericalHarmonicsL2_INTERNAL_CALL_AddDirectionalLightInternal();
    // Registration only passes on the address of a function. The shared generator is not stepped
    // here, so the position of these entries has no effect on the numbers scripts draw.
    Register_LudraEngine_Random_Range();
    Register_LudraEngine_Random_RandomRangeInt();
    Register_LudraEngine_Random_get_insideUnitSphere();
    // No preference is read or written at this point; these functions reach the store only when a
    // script makes the call.
    Register_LudraEngine_PlayerPrefs_TrySetInt();
    Register_LudraEngine_PlayerPrefs_TrySetFloat();
    Register_LudraEngine_PlayerPrefs_TrySetSetString();
    Register_LudraEngine_PlayerPrefs_GetInt();
    Register_LudraEngine_PlayerPrefs_GetFloat();
    Register_LudraEngine_PlayerPrefs_GetString();
    Register_LudraEngine_PlayerPrefs_HasKey();
    Register_LudraEngine_PlayerPrefs_DeleteKey();
}
