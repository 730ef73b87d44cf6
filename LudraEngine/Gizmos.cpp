/*
 * Forwards each gizmo call in two steps. The public methods take colours, matrices and vectors by
 * value and pass their own copies by reference to the private INTERNAL methods, which make the
 * internal call. Nothing is kept on the script side, so colour and matrix are handed over at once
 * and not stored for later draws.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Gizmos.h"

#include "LudraEngine/InternalCall.h"

namespace LudraEngine
{
void Gizmos::set_color(Color value)
{
    INTERNAL_set_color(value);
}
void Gizmos::set_matrix(Matrix4x4 value)
{
    INTERNAL_set_matrix(value);
}
void Gizmos::DrawLine(Vector3 from, Vector3 to)
{
    INTERNAL_CALL_DrawLine(from, to);
}
void Gizmos::DrawWireSphere(Vector3 center, float radius)
{
    INTERNAL_CALL_DrawWireSphere(center, radius);
}
void Gizmos::DrawSphere(Vector3 center, float radius)
{
    INTERNAL_CALL_DrawSphere(center, radius);
}
void Gizmos::DrawWireCube(Vector3 center, Vector3 size)
{
    INTERNAL_CALL_DrawWireCube(center, size);
}
// The maximum range comes before the minimum. Both are floats, so swapped arguments would compile
// without complaint; the order is the same down to the internal call.
void Gizmos::DrawFrustum(Vector3 center, float fov, float maxRange, float minRange, float aspect)
{
    INTERNAL_CALL_DrawFrustum(center, fov, maxRange, minRange, aspect);
}

void Gizmos::INTERNAL_set_color(Color& value)
{
    // The function type and the signature string describe the same parameters twice, and the
    // compiler does not compare them. Change both together, here and in the calls below: Color&
    // pairs with LudraEngine.Color&, float with System.Single.
    LUDRA_ICALL(fn, void (*)(Color&), "LudraEngine.Gizmos::INTERNAL_set_color(LudraEngine.Color&)");
    fn(value);
}
void Gizmos::INTERNAL_set_matrix(Matrix4x4& value)
{
    LUDRA_ICALL(fn, void (*)(Matrix4x4&), "LudraEngine.Gizmos::INTERNAL_set_matrix(LudraEngine.Matrix4x4&)");
    fn(value);
}
void Gizmos::INTERNAL_CALL_DrawLine(Vector3& from, Vector3& to)
{
    LUDRA_ICALL(fn, void (*)(Vector3&, Vector3&),
                "LudraEngine.Gizmos::INTERNAL_CALL_DrawLine(LudraEngine.Vector3&,LudraEngine.Vector3&)");
    fn(from, to);
}
void Gizmos::INTERNAL_CALL_DrawWireSphere(Vector3& center, float radius)
{
    LUDRA_ICALL(fn, void (*)(Vector3&, float),
                "LudraEngine.Gizmos::INTERNAL_CALL_DrawWireSphere(LudraEngine.Vector3&,System.Single)");
    fn(center, radius);
}
void Gizmos::INTERNAL_CALL_DrawSphere(Vector3& center, float radius)
{
    LUDRA_ICALL(fn, void (*)(Vector3&, float),
                "LudraEngine.Gizmos::INTERNAL_CALL_DrawSphere(LudraEngine.Vector3&,System.Single)");
    fn(center, radius);
}
void Gizmos::INTERNAL_CALL_DrawWireCube(Vector3& center, Vector3& size)
{
    LUDRA_ICALL(fn, void (*)(Vector3&, Vector3&),
                "LudraEngine.Gizmos::INTERNAL_CALL_DrawWireCube(LudraEngine.Vector3&,LudraEngine.Vector3&)");
    fn(center, size);
}
void Gizmos::INTERNAL_CALL_DrawFrustum(Vector3& center, float fov, float maxRange, float minRange, float aspect)
{
    LUDRA_ICALL(fn, void (*)(Vector3&, float, float, float, float),
                "LudraEngine.Gizmos::INTERNAL_CALL_DrawFrustum(LudraEngine.Vector3&,System.Single,System.Single,"
                "System.Single,System.Single)");
    fn(center, fov, maxRange, minRange, aspect);
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::Gizmos)
