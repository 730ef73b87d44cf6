// The script-facing rectangle: minimum corner and size (either may be
// negative); containment is half-open.
#pragma once

#include "LudraEngine/Vector2.h"
#include "LudraEngine/Vector3.h"

namespace LudraEngine
{
// Only the corner and size are stored; the maximum edges and the centre are computed on each read.
// Changing one property can therefore move others.
struct Rect
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    // Must stay the first of the four floats, in the order x, y, width, height: ToString reads all
    // of them from this address.
    KELTO_MEMBER(float, m_XMin, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(float, m_YMin, .Flags(Kelto::kFieldPrivate));
    // A negative width puts xMax below xMin; nothing here reorders the edges.
    KELTO_MEMBER(float, m_Width, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(float, m_Height, .Flags(Kelto::kFieldPrivate));

    Rect() = default;
    // The last two arguments are sizes, not edges; use MinMaxRect when the far edges are known.
    constexpr Rect(float left, float top, float width, float height)
        : m_XMin(left), m_YMin(top), m_Width(width), m_Height(height)
    {
    }
    KELTO_METHOD_DECL(static Rect, MinMaxRect, (float left, float top, float right, float bottom));

    // Setting x moves the whole rectangle, whereas setting xMin resizes it. From x 2 and width 10,
    // x = 5 puts xMax at 15, xMin = 5 leaves it at 12 with width 7, and xMax = 20 only changes the
    // width, to 18.
    KELTO_PROPERTY_DECL(float, x, const { return m_XMin; }, { m_XMin = value; })
    KELTO_PROPERTY_DECL(float, y, const { return m_YMin; }, { m_YMin = value; })
    KELTO_PROPERTY_DECL(float, width, const { return m_Width; }, { m_Width = value; })
    KELTO_PROPERTY_DECL(float, height, const { return m_Height; }, { m_Height = value; })
    KELTO_PROPERTY_DECL(float, xMin, const { return m_XMin; }, ;)
    KELTO_PROPERTY_DECL(float, yMin, const { return m_YMin; }, ;)
    KELTO_PROPERTY_DECL(float, xMax, const { return m_XMin + m_Width; }, { m_Width = value - m_XMin; })
    KELTO_PROPERTY_DECL(float, yMax, const { return m_YMin + m_Height; }, { m_Height = value - m_YMin; })
    // Moves the minimum edge, keeping the maximum.
    KELTO_PROPERTY_GET_DECL(Vector2, position, const { return {m_XMin, m_YMin}; })
    KELTO_PROPERTY_GET_DECL(Vector2, size, const { return {m_Width, m_Height}; })
    KELTO_PROPERTY_GET_DECL(Vector2, center, const { return {m_XMin + m_Width * 0.5f, m_YMin + m_Height * 0.5f}; })
    KELTO_OVERLOAD_DECL(bool, Contains, (Vector2 point)) const;
    // Ignores z and tests x and y alone.
    KELTO_OVERLOAD_DECL(bool, Contains, (Vector3 point)) const;

    // Exact: all four fields equal as floats.
    KELTO_METHOD_DECL(static bool, op_Equality, (Rect lhs, Rect rhs));
    KELTO_METHOD_DECL(static bool, op_Inequality, (Rect lhs, Rect rhs));
    KELTO_METHOD_DECL(bool, Equals, (System::Object* other)) const;
    KELTO_METHOD_DECL(int32_t, GetHashCode, ()) const;
    KELTO_METHOD_DECL(System::String*, ToString, ()) const;
};
}  // namespace LudraEngine
