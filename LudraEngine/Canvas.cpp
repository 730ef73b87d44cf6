/*
 * Carries the script-side canvas calls over to engine functions, each found by its signature text,
 * and keeps the one list of listeners to be told before canvases are drawn. The property getters
 * and setters hold no state here: each call asks the engine again. The listener list is the static
 * willRenderCanvases field, which the add and remove methods replace and SendWillRenderCanvases
 * runs.
 */
#include "LudraEngine/Canvas.h"

#include "LudraEngine/Camera.h"
#include "LudraEngine/InternalCall.h"
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Material.h"

namespace LudraEngine
{
RenderMode Canvas::get_renderMode()
{
    LUDRA_ICALL(fn, int32_t (*)(Canvas*), "LudraEngine.Canvas::get_renderMode()");
    // The engine answers with a plain int32_t, so the numbers in RenderMode must agree with the
    // engine's: 1 becomes ScreenSpaceCamera. The cast checks no range.
    return RenderMode(fn(this));
}

bool Canvas::get_isRootCanvas()
{
    LUDRA_ICALL(fn, bool (*)(Canvas*), "LudraEngine.Canvas::get_isRootCanvas()");
    return fn(this);
}

Camera* Canvas::get_worldCamera()
{
    LUDRA_ICALL(fn, Camera* (*)(Canvas*), "LudraEngine.Canvas::get_worldCamera()");
    return fn(this);
}

float Canvas::get_scaleFactor()
{
    LUDRA_ICALL(fn, float (*)(Canvas*), "LudraEngine.Canvas::get_scaleFactor()");
    return fn(this);
}

void Canvas::set_scaleFactor(float value)
{
    LUDRA_ICALL(fn, void (*)(Canvas*, float), "LudraEngine.Canvas::set_scaleFactor(System.Single)");
    fn(this, value);
}

float Canvas::get_referencePixelsPerUnit()
{
    LUDRA_ICALL(fn, float (*)(Canvas*), "LudraEngine.Canvas::get_referencePixelsPerUnit()");
    return fn(this);
}

void Canvas::set_referencePixelsPerUnit(float value)
{
    LUDRA_ICALL(fn, void (*)(Canvas*, float), "LudraEngine.Canvas::set_referencePixelsPerUnit(System.Single)");
    fn(this, value);
}

bool Canvas::get_pixelPerfect()
{
    LUDRA_ICALL(fn, bool (*)(Canvas*), "LudraEngine.Canvas::get_pixelPerfect()");
    return fn(this);
}

int32_t Canvas::get_renderOrder()
{
    LUDRA_ICALL(fn, int32_t (*)(Canvas*), "LudraEngine.Canvas::get_renderOrder()");
    return fn(this);
}

int32_t Canvas::get_sortingOrder()
{
    LUDRA_ICALL(fn, int32_t (*)(Canvas*), "LudraEngine.Canvas::get_sortingOrder()");
    return fn(this);
}

int32_t Canvas::get_sortingLayerID()
{
    LUDRA_ICALL(fn, int32_t (*)(Canvas*), "LudraEngine.Canvas::get_sortingLayerID()");
    return fn(this);
}

Material* Canvas::GetDefaultCanvasMaterial()
{
    // A static engine function: the pointer type has no Canvas* in front, unlike the getters
    // above.
    LUDRA_ICALL(fn, Material* (*)(), "LudraEngine.Canvas::GetDefaultCanvasMaterial()");
    return fn();
}

Material* Canvas::GetDefaultCanvasTextMaterial()
{
    LUDRA_ICALL(fn, Material* (*)(), "LudraEngine.Canvas::GetDefaultCanvasTextMaterial()");
    return fn();
}

void Canvas::add_willRenderCanvases(WillRenderCanvases* value)
{
    // Combine returns the joined delegate, so the result has to be stored back or the new listener
    // is lost.
    willRenderCanvases = WillRenderCanvases::Combine(willRenderCanvases, value);
}

void Canvas::remove_willRenderCanvases(WillRenderCanvases* value)
{
    willRenderCanvases = WillRenderCanvases::Remove(willRenderCanvases, value);
}

void Canvas::SendWillRenderCanvases()
{
    // The field is null while nobody listens, and Invoke must not be reached then.
    // ForceUpdateCanvases takes this path too.
    if (willRenderCanvases != nullptr)
        willRenderCanvases->Invoke();
}
KELTO_DEFINE_ENUM(RenderMode, "LudraEngine.dll", "LudraEngine", "RenderMode")
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::Canvas)
