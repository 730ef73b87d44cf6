// The editor's drawing interface. A player draws no gizmos: each call goes
// to its internal call, whose native side does nothing, so scripts written
// for the editor still compile and run.
#pragma once

#include "LudraEngine/Color.h"
#include "LudraEngine/Matrix4x4.h"
#include "LudraEngine/Vector3.h"

namespace LudraEngine
{
class Gizmos : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(static void, set_color, (Color value));
    KELTO_METHOD_DECL(static void, set_matrix, (Matrix4x4 value));
    // From and to.
    KELTO_METHOD_DECL(static void, DrawLine, (Vector3 from, Vector3 to));
    // Centre and radius.
    KELTO_METHOD_DECL(static void, DrawWireSphere, (Vector3 center, float radius));
    KELTO_METHOD_DECL(static void, DrawSphere, (Vector3 center, float radius));
    // Centre and size.
    KELTO_METHOD_DECL(static void, DrawWireCube, (Vector3 center, Vector3 size));
    // Centre, field of view, maximum and minimum range, aspect.
    KELTO_METHOD_DECL(static void, DrawFrustum, (Vector3 center, float fov, float maxRange, float minRange, float aspect));

private:
    // The internal calls, taking the values by reference.
    KELTO_METHOD_DECL(static void, INTERNAL_set_color, (Color& value));
    KELTO_METHOD_DECL(static void, INTERNAL_set_matrix, (Matrix4x4& value));
    KELTO_METHOD_DECL(static void, INTERNAL_CALL_DrawLine, (Vector3& from, Vector3& to));
    KELTO_METHOD_DECL(static void, INTERNAL_CALL_DrawWireSphere, (Vector3& center, float radius));
    KELTO_METHOD_DECL(static void, INTERNAL_CALL_DrawSphere, (Vector3& center, float radius));
    KELTO_METHOD_DECL(static void, INTERNAL_CALL_DrawWireCube, (Vector3& center, Vector3& size));
    KELTO_METHOD_DECL(static void, INTERNAL_CALL_DrawFrustum, (Vector3& center, float fov, float maxRange, float minRange, float aspect));
};
}  // namespace LudraEngine
