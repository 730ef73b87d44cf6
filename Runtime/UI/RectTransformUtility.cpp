/*
 * Tests whether a screen point lies on a rectangle and moves points and rectangles onto whole
 * canvas pixels. The hit test takes the corners to world space, then either asks a camera ray
 * about two triangles or measures the point's distance to the outline. Snapping first builds a
 * PixelSnapper from the element and canvas, then sends points through it: into canvas space,
 * rounded there, and back. Nothing is kept between calls.
 */
#include "Runtime/UI/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/BaseClasses/RectTransform/RectTransform.h"
#include "Runtime/Math/Matrix4x4.h"

namespace UI
{
namespace
{
// The corners run round the perimeter from (x, y). DistanceToRectangle joins neighbours into edges
// and PointInRectangle splits along the diagonal from 0 to 2, so both depend on this order.
void WorldCorners(RectTransform& rectTransform, Vector3f (&corners)[4])
{
    const Rectf r = rectTransform.GetRect();
    const Vector3f local[4] = {Vector3f(r.x, r.y, 0.0f), Vector3f(r.x, r.y + r.height, 0.0f),
                               Vector3f(r.x + r.width, r.y + r.height, 0.0f), Vector3f(r.x + r.width, r.y, 0.0f)};
    for (int i = 0; i < 4; ++i)
        corners[i] = rectTransform.TransformPoint(local[i]);
}

// The point through the matrix with the division by w; a w this close to 0
// gives the origin.
Vector3f ProjectPoint(const Matrix4x4f& m, const Vector3f& v)
{
    const float x = m.Get(0, 0) * v.x + m.Get(0, 1) * v.y + m.Get(0, 2) * v.z + m.Get(0, 3);
    const float y = m.Get(1, 0) * v.x + m.Get(1, 1) * v.y + m.Get(1, 2) * v.z + m.Get(1, 3);
    const float z = m.Get(2, 0) * v.x + m.Get(2, 1) * v.y + m.Get(2, 2) * v.z + m.Get(2, 3);
    const float w = m.Get(3, 0) * v.x + m.Get(3, 1) * v.y + m.Get(3, 2) * v.z + m.Get(3, 3);
    // The negated comparison also catches a NaN w, which a plain "less than" would let through to
    // the division.
    if (!(std::fabs(w) > 0.0000001f))
        return Vector3f(0.0f, 0.0f, 0.0f);
    return Vector3f(x / w, y / w, z / w);
}

// Valid once MakeSnapper has returned true; scale is then not zero, which Snap's division needs.
struct PixelSnapper
{
    Matrix4x4f toCanvas;
    Matrix4x4f fromCanvas;
    Vector3f adjustment;
    Vector2f origin;
    float scale;

    Vector2f Snap(const Vector2f& p) const
    {
        const Vector3f q = ProjectPoint(toCanvas, Vector3f(p.x + adjustment.x, p.y + adjustment.y, adjustment.z));
        // Rounds to whole pixels counted from origin, halves going up. With scale 2, origin -400
        // and q.x 10.3: floor(20.6 + 400 + 0.5) is 421, less 400 is 21, and 21 / 2 gives 10.5.
        // Depth passes through unrounded.
        const Vector3f snapped((std::floor(scale * q.x - origin.x + 0.5f) + origin.x) / scale,
                               (std::floor(scale * q.y - origin.y + 0.5f) + origin.y) / scale, q.z);
        const Vector3f back = ProjectPoint(fromCanvas, snapped);
        return Vector2f(back.x, back.y);
    }
};

// False where the point or rectangle is to be left as it is.
bool MakeSnapper(const Transform& element, const PixelAdjustCanvas* canvas, PixelSnapper& out)
{
    if (canvas == nullptr || canvas->worldSpace || canvas->scaleFactor == 0.0f || canvas->rectTransform == nullptr)
        return false;
    RectTransform& canvasRect = *canvas->rectTransform;
    out.toCanvas = canvasRect.GetWorldToLocalMatrix();
    // The product takes an element point to world space first and then into the canvas, so the
    // order of the two matrices matters.
    out.toCanvas *= element.GetLocalToWorldMatrix();
    InvertMatrix4x4_Full(out.toCanvas.GetPtr(), out.fromCanvas.GetPtr());
    out.scale = canvas->scaleFactor;
    // Passing the canvas as the stop keeps its own position out of the sum.
    out.adjustment = GetInheritedPixelAdjustment(element, &canvasRect, out.scale);
    const Rectf canvasRectangle = canvasRect.GetRect();
    out.origin = Vector2f(canvasRectangle.x, canvasRectangle.y);
    return true;
}
}  // namespace

float DistancePointToLineSegment(const Vector3f& point, const Vector3f& start, const Vector3f& end)
{
    const Vector3f segment = end - start;
    const float lengthSquared = Dot(segment, segment);
    if (lengthSquared == 0.0f)
        return Magnitude(point - start);
    // The clamp keeps the nearest point between the ends; beyond them the distance is to the end
    // itself.
    const float t = std::clamp(Dot(point - start, segment) / lengthSquared, 0.0f, 1.0f);
    return Magnitude(point - (start + segment * t));
}

float DistanceToRectangle(const Vector3f (&corners)[4], const Vector2f& point)
{
    bool inside = false;
    for (int i = 0, j = 3; i < 4; j = i++)
    {
        const Vector3f& a = corners[i];
        const Vector3f& b = corners[j];
        // Counts edges crossed to the right of the point; an odd count means inside. The first
        // test skips horizontal edges, so b.y - a.y is never zero in the division.
        if ((a.y > point.y) != (b.y > point.y) && point.x < a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y))
            inside = !inside;
    }
    if (inside)
        return 0.0f;
    const Vector3f p(point.x, point.y, 0.0f);
    float best = 0.0f;
    for (int k = 0; k < 4; ++k)
    {
        const Vector3f& a = corners[k];
        const Vector3f& b = corners[(k + 1) % 4];
        const float d = DistancePointToLineSegment(p, Vector3f(a.x, a.y, 0.0f), Vector3f(b.x, b.y, 0.0f));
        best = k == 0 ? d : std::min(best, d);
    }
    return best;
}

bool PointInRectangle(const Vector2f& screenPoint, RectTransform* rectTransform, const Ray* cameraRay)
{
    if (rectTransform == nullptr)
        return true;
    Vector3f corners[4];
    WorldCorners(*rectTransform, corners);
    // With a ray, screenPoint is not read. The two triangles share the diagonal and together cover
    // the rectangle.
    if (cameraRay != nullptr)
        return IntersectRayTriangle(*cameraRay, corners[0], corners[1], corners[2]) ||
               IntersectRayTriangle(*cameraRay, corners[0], corners[2], corners[3]);
    return DistanceToRectangle(corners, screenPoint) == 0.0f;
}

// The walk starts at the parent, so the element's own position is not counted, and it runs to the
// root if stop is not met. scaleFactor must not be zero, as the sum is divided by it at the end.
Vector3f GetInheritedPixelAdjustment(const Transform& element, const RectTransform* stop, float scaleFactor)
{
    Vector3f sum(0.0f, 0.0f, 0.0f);
    for (const Transform* t = element.GetParent(); t != nullptr && t != stop; t = t->GetParent())
    {
        const Vector3f& p = t->GetLocalPosition();
        const float x = scaleFactor * p.x;
        const float y = scaleFactor * p.y;
        // Adding 0.4999 sends an exact half down, unlike Snap: 0.5 becomes floor(0.9999) = 0, a
        // shift of -0.5.
        sum.x += std::floor(x + 0.4999f) - x;
        sum.y += std::floor(y + 0.4999f) - y;
    }
    return sum / scaleFactor;
}

Vector2f PixelAdjustPoint(const Vector2f& point, const Transform* element, const PixelAdjustCanvas* canvas)
{
    PixelSnapper snapper;
    if (element == nullptr || !MakeSnapper(*element, canvas, snapper))
        return point;
    return snapper.Snap(point);
}

Rectf PixelAdjustRect(RectTransform* rectTransform, const PixelAdjustCanvas* canvas)
{
    if (rectTransform == nullptr)
        return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    const Rectf r = rectTransform->GetRect();
    PixelSnapper snapper;
    if (!MakeSnapper(*rectTransform, canvas, snapper))
        return r;
    // Snaps the middle of each edge and takes one coordinate from it, so the size comes from the
    // snapped edges and is not rounded by itself.
    const Vector2f left = snapper.Snap(Vector2f(r.x, r.y + r.height * 0.5f));
    const Vector2f bottom = snapper.Snap(Vector2f(r.x + r.width * 0.5f, r.y));
    const Vector2f right = snapper.Snap(Vector2f(r.x + r.width, r.y + r.height * 0.5f));
    const Vector2f top = snapper.Snap(Vector2f(r.x + r.width * 0.5f, r.y + r.height));
    return Rectf(left.x, bottom.y, right.x - left.x, top.y - bottom.y);
}
}  // namespace UI
