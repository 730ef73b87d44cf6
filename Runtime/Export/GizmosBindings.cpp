// Internal calls of LudraEngine.Gizmos: a player draws no gizmos, so each
// takes its arguments and does nothing.
#include "Runtime/Kelto/Runtime/Kelto.h"

namespace
{
// Gives the script gizmo calls native functions with empty bodies, so a call to a registered name
// returns at once with no effect. Nothing is stored, so setting a colour or matrix does not
// influence a later draw call. Each Register function binds one name.
void Gizmos_CUSTOM_INTERNAL_set_color(const void*) {}
void Gizmos_CUSTOM_INTERNAL_set_matrix(const void*) {}
void Gizmos_CUSTOM_INTERNAL_CALL_DrawLine(const void*, const void*) {}
// The pointer is never dereferenced, so its value does not matter here. The float stays in the
// list because the caller still passes it.
void Gizmos_CUSTOM_INTERNAL_CALL_DrawWireSphere(const void*, float) {}
void Gizmos_CUSTOM_INTERNAL_CALL_DrawSphere(const void*, float) {}
void Gizmos_CUSTOM_INTERNAL_CALL_DrawWireCube(const void*, const void*) {}
// The parameter list must keep matching the script declaration even though nothing is read:
// calling through a different function type is undefined.
void Gizmos_CUSTOM_INTERNAL_CALL_DrawFrustum(const void*, float, float, float, float) {}
}  // namespace

// This binds the colour setter alone; the other gizmo calls depend on their own Register
// functions.
void Register_LudraEngine_Gizmos_INTERNAL_set_color()
{
    // The cast to an untyped pointer hides the signature from the compiler, so a mismatch with the
    // script side would not show up in the build.
    Kelto::AddInternalCall("LudraEngine.Gizmos::INTERNAL_set_color",
                           reinterpret_cast<const void*>(&Gizmos_CUSTOM_INTERNAL_set_color));
}
void Register_LudraEngine_Gizmos_INTERNAL_set_matrix()
{
    Kelto::AddInternalCall("LudraEngine.Gizmos::INTERNAL_set_matrix",
                           reinterpret_cast<const void*>(&Gizmos_CUSTOM_INTERNAL_set_matrix));
}
void Register_LudraEngine_Gizmos_INTERNAL_CALL_DrawLine()
{
    Kelto::AddInternalCall("LudraEngine.Gizmos::INTERNAL_CALL_DrawLine",
                           reinterpret_cast<const void*>(&Gizmos_CUSTOM_INTERNAL_CALL_DrawLine));
}
void Register_LudraEngine_Gizmos_INTERNAL_CALL_DrawWireSphere()
{
    Kelto::AddInternalCall("LudraEngine.Gizmos::INTERNAL_CALL_DrawWireSphere",
                           reinterpret_cast<const void*>(&Gizmos_CUSTOM_INTERNAL_CALL_DrawWireSphere));
}
void Register_LudraEngine_Gizmos_INTERNAL_CALL_DrawSphere()
{
    Kelto::AddInternalCall("LudraEngine.Gizmos::INTERNAL_CALL_DrawSphere",
                           reinterpret_cast<const void*>(&Gizmos_CUSTOM_INTERNAL_CALL_DrawSphere));
}
void Register_LudraEngine_Gizmos_INTERNAL_CALL_DrawWireCube()
{
    Kelto::AddInternalCall("LudraEngine.Gizmos::INTERNAL_CALL_DrawWireCube",
                           reinterpret_cast<const void*>(&Gizmos_CUSTOM_INTERNAL_CALL_DrawWireCube));
}
void Register_LudraEngine_Gizmos_INTERNAL_CALL_DrawFrustum()
{
    Kelto::AddInternalCall("LudraEngine.Gizmos::INTERNAL_CALL_DrawFrustum",
                           reinterpret_cast<const void*>(&Gizmos_CUSTOM_INTERNAL_CALL_DrawFrustum));
}
