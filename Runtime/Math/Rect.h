// Axis-aligned rectangle by corner and size; the right edge is x + width and
// the top edge y + height.
#pragma once

template <class T>
class RectT
{
public:
    T x, y, width, height;

    constexpr RectT() : x(0), y(0), width(1), height(1) {}
    constexpr RectT(T inX, T inY, T inWidth, T inHeight) : x(inX), y(inY), width(inWidth), height(inHeight) {}

    T GetXMax() const { return x + width; }
    T GetYMax() const { return y + height; }
    bool operator==(const RectT& r) const { return x == r.x && y == r.y && width == r.width && height == r.height; }
    bool operator!=(const RectT& r) const { return !(*this == r); }
    bool Contains(T px, T py) const { return px >= x && px < x + width && py >= y && py < y + height; }

    // Shrinks the rectangle to its intersection with bounds; a rectangle
    // outside bounds ends with zero width or height, never negative.
    void Clamp(const RectT& bounds)
    {
        T xMax = x + width;
        T yMax = y + height;
        if (x < bounds.x)
            x = bounds.x;
        if (xMax > bounds.x + bounds.width)
            xMax = bounds.x + bounds.width;
        if (y < bounds.y)
            y = bounds.y;
        if (yMax > bounds.y + bounds.height)
            yMax = bounds.y + bounds.height;
        width = xMax - x > T(0) ? xMax - x : T(0);
        height = yMax - y > T(0) ? yMax - y : T(0);
    }
};

using Rectf = RectT<float>;
using RectInt = RectT<int>;
