/*
 * Measures how far along the segment the point projects, with a dot product against the unit
 * direction, and clamps that distance to the segment's length.
 */
#include "Runtime/Geometry/LineProjection.h"

#include <cmath>

Vector2f ProjectPointLine(const Vector2f& point, const Vector2f& lineStart, const Vector2f& lineEnd)
{
    Vector2f direction(lineEnd.x - lineStart.x, lineEnd.y - lineStart.y);
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // Skipping the division for tiny lengths avoids 0 / 0; with equal end points t is then clamped
    // to 0, giving the start.
    if (length > 1e-5f)
        direction = Vector2f(direction.x / length, direction.y / length);
    float t = (point.x - lineStart.x) * direction.x + (point.y - lineStart.y) * direction.y;
    t = t < 0.0f ? 0.0f : (t > length ? length : t);
    return Vector2f(lineStart.x + direction.x * t, lineStart.y + direction.y * t);
}
