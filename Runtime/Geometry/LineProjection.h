// The closest point of a segment to a point.
#pragma once

#include "Runtime/Math/Vector2.h"

// Clamped to the segment; a segment of length 1e-5 or less is not
// normalised (the point projects onto its start, within its length).
Vector2f ProjectPointLine(const Vector2f& point, const Vector2f& lineStart, const Vector2f& lineEnd);
