// The script-facing ray: an origin and a normalised direction, the engine's
// Ray layout.
#pragma once

#include "LudraEngine/Vector3.h"

namespace LudraEngine
{
struct Ray
{
    KELTO_VALUETYPE(Ray)
public:
    Vector3 m_Origin;
    Vector3 m_Direction;

    Ray() = default;
    // The direction is normalised (to zero when shorter than 1e-05).
    Ray(Vector3 origin, Vector3 direction);
    Vector3 get_origin() const { return m_Origin; }
    Vector3 get_direction() const { return m_Direction; }
    Vector3 GetPoint(float distance) const;
    System::String* ToString() const;
};
}  // namespace LudraEngine
