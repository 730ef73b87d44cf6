// The script-facing plane in normal-distance form: the points p with
// Dot(normal, p) + distance = 0.
#pragma once

#include "LudraEngine/Ray.h"

namespace LudraEngine
{
struct Plane
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(Vector3, m_Normal, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(float, m_Distance, .Flags(Kelto::kFieldPrivate));

    Plane() = default;
    // The distance uses the given normal, not the normalised one.
    Plane(Vector3 inNormal, Vector3 inPoint);
    Plane(Vector3 inNormal, float d);
    Plane(Vector3 a, Vector3 b, Vector3 c);
    KELTO_PROPERTY_GET_DECL(Vector3, normal, const { return m_Normal; })
    KELTO_PROPERTY_GET_DECL(float, distance, const { return m_Distance; })
    // False with enter 0 for a parallel ray; the (negative) distance when it points away.
    KELTO_METHOD_DECL(bool, Raycast, (Ray ray, float& enter)) const;
};
}  // namespace LudraEngine
