// Points, sizes, rectangles, edge insets and affine transforms in points,
// with the few operations the views and their callers use.
#pragma once

struct CGPoint
{
    float x = 0;
    float y = 0;
    bool operator==(const CGPoint&) const = default;
};

struct CGSize
{
    float width = 0;
    float height = 0;
    bool operator==(const CGSize&) const = default;
};

struct CGRect
{
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    CGSize size() const { return {width, height}; }
    CGPoint origin() const { return {x, y}; }
    float MaxX() const { return x + width; }
    float MaxY() const { return y + height; }
    float MidX() const { return x + width / 2; }
    float MidY() const { return y + height / 2; }
    // Edges count as inside on the top and left, outside on the bottom and
    // right, so that neighbouring rectangles never share a point.
    bool Contains(const CGPoint& p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    bool Intersects(const CGRect& o) const
    {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
    bool operator==(const CGRect&) const = default;
};

struct UIEdgeInsets
{
    float top = 0;
    float left = 0;
    float bottom = 0;
    float right = 0;
    bool operator==(const UIEdgeInsets&) const = default;
};

// The rectangle shrunk by the insets (negative insets grow it).
inline CGRect UIEdgeInsetsInsetRect(const CGRect& r, const UIEdgeInsets& insets)
{
    return {r.x + insets.left, r.y + insets.top, r.width - insets.left - insets.right,
            r.height - insets.top - insets.bottom};
}

struct CGAffineTransform
{
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static CGAffineTransform Identity() { return {}; }
    static CGAffineTransform Rotation(double radians);
    static CGAffineTransform Scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static CGAffineTransform Translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    CGAffineTransform Inverted() const;
    // This transform followed by the other.
    CGAffineTransform Concat(const CGAffineTransform& other) const;
    CGPoint Apply(const CGPoint& p) const
    {
        return {float(a * p.x + c * p.y + tx), float(b * p.x + d * p.y + ty)};
    }
    bool IsIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    bool operator==(const CGAffineTransform&) const = default;
};
