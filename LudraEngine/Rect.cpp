/*
 * Implements the script rectangle on top of a stored corner and size. Edge setters recompute the
 * size, containment is delegated to the engine's RectT, and the operators compare floats directly
 * while Equals and GetHashCode go through the value helpers.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Rect.h"

#include "LudraEngine/LudraString.h"
#include "LudraEngine/ValueHash.h"
#include "Runtime/Math/Rect.h"

namespace LudraEngine
{
static_assert(sizeof(Rect) == sizeof(RectT<float>) && offsetof(Rect, m_Height) == offsetof(RectT<float>, height));

// Edges 2 and 12 become position 2 and width 10; reversed edges give a negative size.
Rect Rect::MinMaxRect(float left, float top, float right, float bottom)
{
    return {left, top, right - left, bottom - top};
}
void Rect::set_xMin(float value)
{
    // The width must be computed first, while m_XMin still holds the old edge. With xMin 2 and
    // width 10, setting 5 gives width 7 and the maximum stays at 12.
    m_Width = (m_XMin + m_Width) - value;
    m_XMin = value;
}
void Rect::set_yMin(float value)
{
    m_Height = (m_YMin + m_Height) - value;
    m_YMin = value;
}
bool Rect::Contains(Vector2 point) const
{
    return RectT<float>(m_XMin, m_YMin, m_Width, m_Height).Contains(point.x, point.y);
}
bool Rect::Contains(Vector3 point) const
{
    return Contains(Vector2(point.x, point.y));
}
bool Rect::op_Equality(Rect lhs, Rect rhs)
{
    return lhs.m_XMin == rhs.m_XMin && lhs.m_YMin == rhs.m_YMin && lhs.m_Width == rhs.m_Width &&
           lhs.m_Height == rhs.m_Height;
}
bool Rect::op_Inequality(Rect lhs, Rect rhs)
{
    return lhs.m_XMin != rhs.m_XMin || lhs.m_YMin != rhs.m_YMin || lhs.m_Width != rhs.m_Width ||
           lhs.m_Height != rhs.m_Height;
}
bool Rect::Equals(System::Object* other) const
{
    if (other == nullptr || other->GetKeltoClass() != KeltoStaticClass())
        return false;
    const Rect& o = *Kelto::Unbox<Rect>(other);
    return value::Same(m_XMin, o.m_XMin) && value::Same(m_YMin, o.m_YMin) && value::Same(m_Width, o.m_Width) &&
           value::Same(m_Height, o.m_Height);
}
int32_t Rect::GetHashCode() const
{
    // The width takes the second place in the mix, ahead of m_YMin; changing that order would
    // change the hash values.
    return value::Hash(m_XMin) ^ value::Shl(value::Hash(m_Width), 2) ^ value::Shr(value::Hash(m_YMin), 2) ^
           value::Shr(value::Hash(m_Height), 1);
}
System::String* Rect::ToString() const
{
    return LudraString::FormatFloats("(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})", &m_XMin, 4);
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::Rect)
