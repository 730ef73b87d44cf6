/*
 * Turns screen points into points on a rect transform's plane or in its local space, and mirrors
 * or transposes layouts. The conversions build on each other: screen point to ray, ray to world
 * point, world point to local point. The two flips treat child rect transforms first when asked to
 * recurse, then rewrite the layout values in place. The containment test and the pixel adjustments
 * go to the engine through internal calls.
 */
#include "LudraEngine/RectTransformUtility.h"

#include "LudraEngine/Camera.h"
#include "LudraEngine/Canvas.h"
#include "LudraEngine/InternalCall.h"
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Plane.h"
#include "LudraEngine/RectTransform.h"

namespace LudraEngine
{
namespace
{
bool Alive(Object* o)
{
    return Object::op_Implicit(o);
}

// Axis 0 is x; every other value counts as y, here and in With.
float Get(Vector2 v, int32_t axis)
{
    return axis == 0 ? v.x : v.y;
}
// v is a copy, so the caller has to store the returned vector through a setter itself.
Vector2 With(Vector2 v, int32_t axis, float value)
{
    (axis == 0 ? v.x : v.y) = value;
    return v;
}

// Each child of rect that is a live rect transform, by index.
template <class F>
void ForEachRectChild(RectTransform* rect, F&& visit)
{
    for (int32_t i = 0; i < rect->get_childCount(); ++i)
    {
        // A child that is not a rect transform is passed over together with all that hangs below
        // it, since the flips recurse only through visited children.
        RectTransform* child = dynamic_cast<RectTransform*>(rect->GetChild(i));
        if (child != nullptr && Alive(child))
            visit(child);
    }
}
}  // namespace

void RectTransformUtility::MakeCorners()
{
    s_Corners = Kelto::Array<Vector3>::New(4);
}

Ray RectTransformUtility::ScreenPointToRay(Camera* cam, Vector2 screenPos)
{
    if (cam != nullptr && Alive(cam))
        return cam->ScreenPointToRay(Vector3{screenPos.x, screenPos.y, 0.0f});
    return Ray(Vector3{screenPos.x, screenPos.y, -100.0f}, Vector3{0.0f, 0.0f, 1.0f});
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* cam,
                                                              Vector3& worldPoint)
{
    // Set first so that a miss leaves zero rather than the caller's old value.
    worldPoint = Vector3{0.0f, 0.0f, 0.0f};
    const Ray ray = ScreenPointToRay(cam, screenPoint);
    RectTransform& r = *Kelto::NotNull(rect);
    // The plane passes through the rect transform's position and faces along its own -z. The
    // rectangle's size plays no part, so points outside its edges convert too.
    const Plane plane(r.get_rotation() * Vector3{0.0f, 0.0f, -1.0f}, r.get_position());
    float enter = 0.0f;
    if (!plane.Raycast(ray, enter))
        return false;
    worldPoint = ray.GetPoint(enter);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* cam,
                                                              Vector2& localPoint)
{
    localPoint = Vector2{0.0f, 0.0f};
    Vector3 world{};
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, world))
        return false;
    const Vector3 local = rect->InverseTransformPoint(world);
    localPoint = Vector2{local.x, local.y};
    return true;
}

void RectTransformUtility::FlipLayoutOnAxis(RectTransform* rect, int32_t axis, bool keepPositioning, bool recursive)
{
    if (rect == nullptr || !Alive(rect))
        return;
    if (recursive)
        ForEachRectChild(rect, [axis](RectTransform* child) { FlipLayoutOnAxis(child, axis, false, true); });
    const Vector2 pivot = rect->get_pivot();
    // A pivot of 0.25 becomes 0.75, and 0.5 stays put.
    rect->set_pivot(With(pivot, axis, 1.0f - Get(pivot, axis)));
    if (keepPositioning)
        return;
    const Vector2 position = rect->get_anchoredPosition();
    rect->set_anchoredPosition(With(position, axis, -Get(position, axis)));
    const Vector2 anchorMin = rect->get_anchorMin();
    const Vector2 anchorMax = rect->get_anchorMax();
    // Mirroring swaps which anchor is the lower one: min 0.1 and max 0.4 become 0.6 and 0.9. Both
    // were read before either is written, as each new value needs the other's old one.
    rect->set_anchorMin(With(anchorMin, axis, 1.0f - Get(anchorMax, axis)));
    rect->set_anchorMax(With(anchorMax, axis, 1.0f - Get(anchorMin, axis)));
}

void RectTransformUtility::FlipLayoutAxes(RectTransform* rect, bool keepPositioning, bool recursive)
{
    if (rect == nullptr || !Alive(rect))
        return;
    if (recursive)
        ForEachRectChild(rect, [](RectTransform* child) { FlipLayoutAxes(child, false, true); });
    rect->set_pivot(GetTransposed(rect->get_pivot()));
    // The two sizes trade places even with keepPositioning, which holds back only position and
    // anchors.
    rect->set_sizeDelta(GetTransposed(rect->get_sizeDelta()));
    if (keepPositioning)
        return;
    rect->set_anchoredPosition(GetTransposed(rect->get_anchoredPosition()));
    // Each anchor is transposed on its own, without the min and max exchange that mirroring needs,
    // because swapping axes leaves their order intact.
    rect->set_anchorMin(GetTransposed(rect->get_anchorMin()));
    rect->set_anchorMax(GetTransposed(rect->get_anchorMax()));
}

bool RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint(RectTransform* rect, Vector2& screenPoint,
                                                                      Camera* cam)
{
    // The string names the engine function, and fn's type must agree with it, as the compiler
    // cannot check one against the other.
    LUDRA_ICALL(fn, bool (*)(RectTransform*, Vector2&, Camera*),
                "LudraEngine.RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint(LudraEngine.RectTransform,"
                "LudraEngine.Vector2&,LudraEngine.Camera)");
    return fn(rect, screenPoint, cam);
}

void RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint(Vector2& point, Transform* elementTransform, Canvas* canvas,
                                                          Vector2& output)
{
    LUDRA_ICALL(fn, void (*)(Vector2&, Transform*, Canvas*, Vector2&),
                "LudraEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint(LudraEngine.Vector2&,"
                "LudraEngine.Transform,LudraEngine.Canvas,LudraEngine.Vector2&)");
    fn(point, elementTransform, canvas, output);
}

Rect RectTransformUtility::PixelAdjustRect(RectTransform* rectTransform, Canvas* canvas)
{
    LUDRA_ICALL(fn, Rect (*)(RectTransform*, Canvas*),
                "LudraEngine.RectTransformUtility::PixelAdjustRect(LudraEngine.RectTransform,LudraEngine.Canvas)");
    return fn(rectTransform, canvas);
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::RectTransformUtility)
