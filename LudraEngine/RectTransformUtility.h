// Geometry helpers for rect transforms on canvases: a screen point into a
// rect transform's plane and local space, whether a screen point lies on
// one, and mirroring a layout on an axis or swapping its axes.
#pragma once

#include "LudraEngine/Ray.h"
#include "LudraEngine/Rect.h"
#include "LudraEngine/Vector2.h"
#include "LudraEngine/Vector3.h"

namespace LudraEngine
{
class Camera;
class Canvas;
class RectTransform;
class Transform;

class RectTransformUtility : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Initialize(&MakeCorners))
public:
    KELTO_STATIC_MEMBER(Kelto::Array<Vector3>*, s_Corners, .Flags(Kelto::kFieldPrivate));

    // The camera's ray through the point; without a live camera the ray
    // from (x, y, -100) along +z.
    KELTO_METHOD_DECL(static Ray, ScreenPointToRay, (Camera * cam, Vector2 screenPos));
    KELTO_METHOD_DECL(static bool, ScreenPointToWorldPointInRectangle,
                      (RectTransform * rect, Vector2 screenPoint, Camera* cam, Vector3& worldPoint));
    KELTO_METHOD_DECL(static bool, ScreenPointToLocalPointInRectangle,
                      (RectTransform * rect, Vector2 screenPoint, Camera* cam, Vector2& localPoint));
    // True for a null rect.
    KELTO_METHOD_DECL(static bool, RectangleContainsScreenPoint, (RectTransform * rect, Vector2 screenPoint, Camera* cam))
    {
        return INTERNAL_CALL_RectangleContainsScreenPoint(rect, screenPoint, cam);
    }
    // Children are flipped with keepPositioning false.
    KELTO_METHOD_DECL(static void, FlipLayoutOnAxis, (RectTransform * rect, int32_t axis, bool keepPositioning, bool recursive));
    KELTO_METHOD_DECL(static void, FlipLayoutAxes, (RectTransform * rect, bool keepPositioning, bool recursive));
    KELTO_METHOD_DECL(static Vector2, GetTransposed, (Vector2 input)) { return Vector2{input.y, input.x}; }
    // The point of the element's space on whole pixels of the canvas;
    // unchanged on a world-space canvas or without element or canvas.
    KELTO_METHOD_DECL(static Vector2, PixelAdjustPoint, (Vector2 point, Transform* elementTransform, Canvas* canvas))
    {
        Vector2 output{0, 0};
        INTERNAL_CALL_PixelAdjustPoint(point, elementTransform, canvas, output);
        return output;
    }
    // The rectangle's edges on whole canvas pixels; (0, 0, 0, 0) for none.
    KELTO_METHOD_DECL(static Rect, PixelAdjustRect, (RectTransform * rectTransform, Canvas* canvas));

private:
    KELTO_METHOD_DECL(static bool, INTERNAL_CALL_RectangleContainsScreenPoint,
                      (RectTransform * rect, Vector2& screenPoint, Camera* cam));
    KELTO_METHOD_DECL(static void, INTERNAL_CALL_PixelAdjustPoint,
                      (Vector2 & point, Transform* elementTransform, Canvas* canvas, Vector2& output));
    static void MakeCorners();
};
}  // namespace LudraEngine
