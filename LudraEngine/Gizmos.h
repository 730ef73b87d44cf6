// The editor's drawing interface. A player draws no gizmos, so every call
// returns without effect; scripts written for the editor still compile and run.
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
    KELTO_METHOD_DECL(static void, set_color, (Color)) {}
    KELTO_METHOD_DECL(static void, set_matrix, (Matrix4x4)) {}
    // From and to.
    KELTO_METHOD_DECL(static void, DrawLine, (Vector3, Vector3)) {}
    // Centre and radius.
    KELTO_METHOD_DECL(static void, DrawWireSphere, (Vector3, float)) {}
    KELTO_METHOD_DECL(static void, DrawSphere, (Vector3, float)) {}
    // Centre and size.
    KELTO_METHOD_DECL(static void, DrawWireCube, (Vector3, Vector3)) {}
    // Centre, field of view, maximum and minimum range, aspect.
    KELTO_METHOD_DECL(static void, DrawFrustum, (Vector3, float, float, float, float)) {}
};
}  // namespace LudraEngine
