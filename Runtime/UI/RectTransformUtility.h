// Hit tests of screen points against rect transforms and the snapping of an
// element's points and rectangle to whole pixels of a pixel-perfect canvas.
// The camera's ray and the canvas's facts come in as values, so these work
// before and apart from the camera and canvas classes that provide them.
#pragma once

#include "Runtime/BaseClasses/BaseClassesFwd.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

class Ray;

// Not among the object model's names: OpenSSL declares a global UI type.
namespace UI
{
class RectTransform;

// What snapping needs of an element's canvas.
struct PixelAdjustCanvas
{
    // A world-space canvas is never snapped.
    bool worldSpace = false;
    // The root canvas's scale factor: canvas units to screen pixels.
    float scaleFactor = 1.0f;
    // The canvas's own rect transform: its world-to-local matrix takes
    // element points into canvas space, its rectangle gives the origin.
    RectTransform* rectTransform = nullptr;
};

// Whether the screen point lies on the rectangle. cameraRay is the camera's
// ray through the point; without one (an overlay canvas) the rectangle's
// world space is the screen in pixels. No rect transform: true.
bool PointInRectangle(const Vector2f& screenPoint, RectTransform* rectTransform, const Ray* cameraRay);

// The point's distance to the polygon of the four corners in the x-y plane;
// 0 inside.
float DistanceToRectangle(const Vector3f (&corners)[4], const Vector2f& point);
float DistancePointToLineSegment(const Vector3f& point, const Vector3f& start, const Vector3f& end);

// How far rounding the positions of the element's ancestors below stop to
// whole pixels would move the element, in canvas units.
Vector3f GetInheritedPixelAdjustment(const Transform& element, const RectTransform* stop, float scaleFactor);

// The point of the element's local space moved onto whole canvas pixels;
// unchanged without a canvas or element, on a world-space canvas, a zero
// scale factor or a canvas without a rect transform.
Vector2f PixelAdjustPoint(const Vector2f& point, const Transform* element, const PixelAdjustCanvas* canvas);
// The element's rectangle with its edges on whole canvas pixels, in its
// local space.
Rectf PixelAdjustRect(RectTransform* rectTransform, const PixelAdjustCanvas* canvas);
}  // namespace UI
