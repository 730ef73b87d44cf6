// The toolkit's numeric helpers: interpolation and wrapping, hexadecimal and
// packed colours, rectangles in pixels and texture coordinates, frame-rate
// independent springs, distances for hit tests, pivots, the density
// correction.
#pragma once

#include <cstdint>

#include "LudraEngine/Bounds.h"
#include "LudraEngine/Color.h"
#include "LudraEngine/Quaternion.h"
#include "LudraEngine/Rect.h"
#include "LudraEngine/Vector2.h"
#include "LudraEngine/Vector3.h"
#include "vask/widgets/core/Pivot.h"

namespace LudraEngine
{
class Camera;
class Transform;
}  // namespace LudraEngine

namespace vask::widgets
{
class UIRect;
class UIWidget;

class WexoMath : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Vector2 = LudraEngine::Vector2;
    using Vector3 = LudraEngine::Vector3;
    using Rect = LudraEngine::Rect;
    using Color = LudraEngine::Color;

    // Not clamped: factors outside 0..1 extrapolate.
    KELTO_METHOD_DECL(static float, Lerp, (float from, float to, float factor)) { return from * (1.0f - factor) + to * factor; }
    KELTO_METHOD_DECL(static int32_t, ClampIndex, (int32_t val, int32_t max)) { return val < 0 ? 0 : (val < max ? val : max - 1); }
    KELTO_METHOD_DECL(static int32_t, RepeatIndex, (int32_t val, int32_t max));
    // Into -180..180; 180 and -180 themselves stay.
    KELTO_METHOD_DECL(static float, WrapAngle, (float angle));
    KELTO_METHOD_DECL(static float, Wrap01, (float val));
    KELTO_METHOD_DECL(static float, RotateTowards, (float from, float to, float maxAngle));

    KELTO_METHOD_DECL(static int32_t, HexToDecimal, (char16_t ch));
    KELTO_METHOD_DECL(static char16_t, DecimalToHexChar, (int32_t num));
    KELTO_METHOD_DECL(static System::String*, DecimalToHex8, (int32_t num));
    KELTO_METHOD_DECL(static System::String*, DecimalToHex24, (int32_t num));
    KELTO_METHOD_DECL(static System::String*, DecimalToHex32, (int32_t num));
    // Components are not clamped: one outside 0..1 spills into its neighbours.
    KELTO_METHOD_DECL(static int32_t, ColorToInt, (Color c));
    KELTO_METHOD_DECL(static Color, IntToColor, (int32_t val));
    KELTO_METHOD_DECL(static Color, HexToColor, (uint32_t val)) { return IntToColor(static_cast<int32_t>(val)); }
    KELTO_METHOD_DECL(static System::String*, IntToBinary, (int32_t val, int32_t bits));

    KELTO_METHOD_DECL(static Rect, ConvertToTexCoords, (Rect rect, int32_t width, int32_t height));
    KELTO_METHOD_DECL(static Rect, ConvertToPixels, (Rect rect, int32_t width, int32_t height, bool round));
    KELTO_STATIC_OVERLOAD_DECL(Rect, MakePixelPerfect, (Rect rect));
    KELTO_STATIC_OVERLOAD_DECL(Rect, MakePixelPerfect, (Rect rect, int32_t width, int32_t height));
    // The offset that brings the content (minRect..maxRect) inside the area.
    KELTO_METHOD_DECL(static Vector2, ConstrainRect, (Vector2 minRect, Vector2 maxRect, Vector2 minArea, Vector2 maxArea));

    // This frame's displacement; the velocity decays in place. A strength of
    // 0 or less does not damp (the velocity moves undamped for the frame), one
    // of 1000 or more stops the velocity at once.
    KELTO_STATIC_OVERLOAD_DECL(Vector3, SpringDampen, (Vector3 & velocity, float strength, float deltaTime));
    KELTO_STATIC_OVERLOAD_DECL(Vector2, SpringDampen, (Vector2 & velocity, float strength, float deltaTime));
    // The factor a spring of this strength covers in deltaTime, stepped in
    // milliseconds (at most 1000 steps), so that it does not depend on how a
    // period is split into frames.
    KELTO_STATIC_OVERLOAD_DECL(float, SpringLerp, (float strength, float deltaTime));
    KELTO_STATIC_OVERLOAD_DECL(float, SpringLerp, (float from, float to, float strength, float deltaTime));
    KELTO_STATIC_OVERLOAD_DECL(Vector2, SpringLerp, (Vector2 from, Vector2 to, float strength, float deltaTime));
    KELTO_STATIC_OVERLOAD_DECL(Vector3, SpringLerp, (Vector3 from, Vector3 to, float strength, float deltaTime));
    KELTO_STATIC_OVERLOAD_DECL(LudraEngine::Quaternion, SpringLerp,
                               (LudraEngine::Quaternion from, LudraEngine::Quaternion to, float strength, float deltaTime));

    KELTO_METHOD_DECL(static float, DistancePointToLineSegment, (Vector2 point, Vector2 a, Vector2 b));
    // 0 inside the quadrilateral of the first four points, else the distance
    // to its nearest edge.
    KELTO_STATIC_OVERLOAD_DECL(float, DistanceToRectangle, (Kelto::Array<Vector2> * screenPoints, Vector2 mousePos));
    KELTO_STATIC_OVERLOAD_DECL(float, DistanceToRectangle,
                               (Kelto::Array<Vector3> * worldPoints, Vector2 mousePos, LudraEngine::Camera* cam));

    KELTO_METHOD_DECL(static Vector2, GetPivotOffset, (Pivot pv));
    KELTO_METHOD_DECL(static Pivot, GetPivot, (Vector2 offset));
    // A pixel height at the screen's density brought to 96 dots per inch and
    // made even.
    KELTO_METHOD_DECL(static int32_t, AdjustByDPI, (float height));
    // The same at a given density and platform code, which AdjustByDPI reads
    // from the engine.
    static int32_t AdjustByDPIAt(float height, float dpi, int32_t platform);

    // The widget half: bounds of the widgets under a transform, moving and
    // resizing widgets by whole pixels together with their anchors.
    // All widgets disabled: a zero box at the transform's position.
    KELTO_METHOD_DECL(static LudraEngine::Bounds, CalculateAbsoluteWidgetBounds, (LudraEngine::Transform * trans));
    // Clipped panels below the content count as their clip region.
    KELTO_STATIC_OVERLOAD_DECL(LudraEngine::Bounds, CalculateRelativeWidgetBounds,
                               (LudraEngine::Transform * relativeTo, LudraEngine::Transform* content, bool considerInactive,
                                bool considerChildren));
    KELTO_STATIC_OVERLOAD_DECL(LudraEngine::Bounds, CalculateRelativeWidgetBounds, (LudraEngine::Transform * trans))
    {
        return CalculateRelativeWidgetBounds(trans, trans, false, true);
    }
    KELTO_STATIC_OVERLOAD_DECL(LudraEngine::Bounds, CalculateRelativeWidgetBounds,
                               (LudraEngine::Transform * trans, bool considerInactive))
    {
        return CalculateRelativeWidgetBounds(trans, trans, considerInactive, true);
    }
    KELTO_STATIC_OVERLOAD_DECL(LudraEngine::Bounds, CalculateRelativeWidgetBounds,
                               (LudraEngine::Transform * relativeTo, LudraEngine::Transform* content))
    {
        return CalculateRelativeWidgetBounds(relativeTo, content, false, true);
    }
    KELTO_METHOD_DECL(static void, MoveRect, (UIRect * rect, float x, float y));
    KELTO_METHOD_DECL(static void, MoveWidget, (UIWidget * w, float x, float y));
    KELTO_STATIC_OVERLOAD_DECL(void, AdjustWidget,
                               (UIWidget * w, float left, float bottom, float right, float top, int32_t minWidth,
                                int32_t minHeight, int32_t maxWidth, int32_t maxHeight));
    KELTO_STATIC_OVERLOAD_DECL(void, AdjustWidget, (UIWidget * w, float left, float bottom, float right, float top))
    {
        AdjustWidget(w, left, bottom, right, top, 2, 2, 100000, 100000);
    }
    KELTO_STATIC_OVERLOAD_DECL(void, AdjustWidget,
                               (UIWidget * w, float left, float bottom, float right, float top, int32_t minWidth,
                                int32_t minHeight))
    {
        AdjustWidget(w, left, bottom, right, top, minWidth, minHeight, 100000, 100000);
    }
    // For the Center handle x and y are the requested size; for the others
    // the distance dragged in the parent's space.
    KELTO_STATIC_OVERLOAD_DECL(void, ResizeWidget,
                               (UIWidget * w, Pivot pivot, float x, float y, int32_t minWidth, int32_t minHeight,
                                int32_t maxWidth, int32_t maxHeight));
    KELTO_STATIC_OVERLOAD_DECL(void, ResizeWidget,
                               (UIWidget * w, Pivot pivot, float x, float y, int32_t minWidth, int32_t minHeight))
    {
        ResizeWidget(w, pivot, x, y, minWidth, minHeight, 100000, 100000);
    }

    // Screen pixels into relativeTo's space (x, y) through the camera that
    // renders its layer; unchanged, with a warning, when no camera does.
    KELTO_METHOD_DECL(static Vector2, ScreenToPixels, (Vector2 pos, LudraEngine::Transform* relativeTo));
    // The same into the space of relativeTo's parent (its own when it has none).
    KELTO_METHOD_DECL(static Vector2, ScreenToParentPixels, (Vector2 pos, LudraEngine::Transform* relativeTo));
    // A point seen by worldCam, where uiCam shows the same viewport point; in
    // the space of relativeTo's parent when it has one.
    KELTO_METHOD_DECL(static Vector3, WorldToLocalPoint,
                      (Vector3 worldPos, LudraEngine::Camera* worldCam, LudraEngine::Camera* uiCam,
                       LudraEngine::Transform* relativeTo));
    // Places trans over a point that worldCam shows, as myCam shows it.
    KELTO_STATIC_OVERLOAD_DECL(void, OverlayPosition,
                               (LudraEngine::Transform * trans, Vector3 worldPos, LudraEngine::Camera* worldCam,
                                LudraEngine::Camera* myCam));
    KELTO_STATIC_OVERLOAD_DECL(void, OverlayPosition,
                               (LudraEngine::Transform * trans, Vector3 worldPos, LudraEngine::Camera* worldCam));
    KELTO_STATIC_OVERLOAD_DECL(void, OverlayPosition, (LudraEngine::Transform * trans, LudraEngine::Transform* target));

private:
    static Vector2 ScreenToSpaceOf(Vector2 pos, LudraEngine::Transform* layerOf, LudraEngine::Transform* space);
    static float SpringFactor(float strength, float deltaTime, float from, float to);
    static void SpringDecay(float strength, float deltaTime, float& total, float& k);
    template <class V>
    static V Dampen(V& velocity, float strength, float deltaTime);
};
}  // namespace vask::widgets
