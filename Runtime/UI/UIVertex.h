// The vertex of the canvas interface's geometry, laid out as scripts hold it
// (60 bytes), so arrays of it pass between the engine and scripts as blocks.
#pragma once

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

namespace UI
{
struct UIVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    Vector2f uv0;
    Vector2f uv1;
    Vector4f tangent;
};
static_assert(sizeof(UIVertex) == 60, "scripts read UIVertex arrays as 60-byte records");
}  // namespace UI
