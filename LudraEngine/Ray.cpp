/*
 * Builds script rays with a normalised direction, so GetPoint can treat its argument as a length.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Ray.h"

#include "LudraEngine/LudraString.h"
#include "Runtime/Geometry/Ray.h"

namespace LudraEngine
{
static_assert(sizeof(Ray) == sizeof(::Ray) && offsetof(Ray, m_Direction) == offsetof(::Ray, m_Direction));

Ray::Ray(Vector3 origin, Vector3 direction) : m_Origin(origin), m_Direction(Vector3::Normalize(direction)) {}
Vector3 Ray::GetPoint(float distance) const
{
    return m_Origin + m_Direction * distance;
}
System::String* Ray::ToString() const
{
    // Reads six floats straight through m_Origin into m_Direction, so the two vectors must stay
    // adjacent and in this order.
    return LudraString::FormatFloats("Origin: ({0:F1}, {1:F1}, {2:F1}), Dir: ({3:F1}, {4:F1}, {5:F1})", &m_Origin.x, 6);
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::Ray)
