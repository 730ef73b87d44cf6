// Shared by the sprite mesh and sprite outline tests: alpha blocks drawn
// from a predicate, and area and inside tests of outlines.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "Runtime/Geometry/SpriteMesh/SpriteMeshGenerator.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"

namespace spritemeshtest
{
// A w x h block, opaque where `opaque(x, y)` holds.
inline std::vector<ColorRGBA32> Block(int w, int h, const std::function<bool(int, int)>& opaque)
{
    std::vector<ColorRGBA32> pixels(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[size_t(y) * w + x] = opaque(x, y) ? ColorRGBA32(255, 255, 255, 255) : ColorRGBA32(0, 0, 0, 0);
    return pixels;
}

inline bool Disk(int x, int y, float cx, float cy, float r)
{
    const float dx = float(x) + 0.5f - cx;
    const float dy = float(y) + 0.5f - cy;
    return dx * dx + dy * dy <= r * r;
}

// Twice the signed area: positive for a counter-clockwise outline.
inline float SignedArea2(const std::vector<SpriteMeshGenerator::vertex>& v)
{
    float sum = 0;
    for (size_t i = 0; i < v.size(); ++i)
    {
        const Vector2f& a = v[i].p;
        const Vector2f& b = v[(i + 1) % v.size()].p;
        sum += a.x * b.y - a.y * b.x;
    }
    return sum;
}

// Even-odd test of p against the polygon of `count` points.
inline bool Inside(size_t count, const std::function<Vector2f(size_t)>& at, const Vector2f& p)
{
    bool inside = false;
    for (size_t i = 0, j = count - 1; i < count; j = i++)
    {
        const Vector2f a = at(i);
        const Vector2f b = at(j);
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

}  // namespace spritemeshtest
