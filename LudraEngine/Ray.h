// The script-facing ray: an origin and a normalised direction, the engine's
// Ray layout.
#pragma once

#include "LudraEngine/Vector3.h"

namespace LudraEngine
{
struct Ray
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(Vector3, m_Origin, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Vector3, m_Direction, .Flags(Kelto::kFieldPrivate));

    Ray() = default;
    // The direction is normalised (to zero when shorter than 1e-05).
    Ray(Vector3 origin, Vector3 direction);
    KELTO_PROPERTY_GET_DECL(Vector3, origin, const { return m_Origin; })
    KELTO_PROPERTY_GET_DECL(Vector3, direction, const { return m_Direction; })
    KELTO_METHOD_DECL(Vector3, GetPoint, (float distance)) const;
    KELTO_METHOD_DECL(System::String*, ToString, ()) const;
};
}  // namespace LudraEngine
