// The script-facing canvas: the root of a canvas-interface tree with its
// render mode, scale and sorting (the root's values hold for the whole
// tree), and the notice the canvas module gives before canvases are drawn.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/Runtime/KeltoDeclare.h"
#include "Runtime/Kelto/System/Delegate.h"

namespace LudraEngine
{
class Camera;
class Material;

enum class RenderMode : int32_t
{
    ScreenSpaceOverlay = 0,
    ScreenSpaceCamera = 1,
    WorldSpace = 2,
};
KELTO_ENUM(RenderMode)

class Canvas : public Behaviour
{
    KELTO_SCRIPT_CLASS(Behaviour)
public:
    using WillRenderCanvases = Kelto::Delegate<void()>;

    KELTO_STATIC_MEMBER(WillRenderCanvases*, willRenderCanvases, .Flags(Kelto::kFieldPrivate));

    // A camera canvas whose camera is gone reports the overlay mode.
    KELTO_PROPERTY_GET_DECL(RenderMode, renderMode, ;)
    KELTO_PROPERTY_GET_DECL(bool, isRootCanvas, ;)
    KELTO_PROPERTY_GET_DECL(Camera*, worldCamera, ;)
    // Set on any canvas, both land on the root.
    KELTO_PROPERTY_DECL(float, scaleFactor, ;, ;)
    KELTO_PROPERTY_DECL(float, referencePixelsPerUnit, ;, ;)
    KELTO_PROPERTY_GET_DECL(bool, pixelPerfect, ;)
    KELTO_PROPERTY_GET_DECL(int32_t, renderOrder, ;)
    KELTO_PROPERTY_GET_DECL(int32_t, sortingOrder, ;)
    KELTO_PROPERTY_GET_DECL(int32_t, sortingLayerID, ;)
    KELTO_METHOD_DECL(static Material*, GetDefaultCanvasMaterial, ());
    KELTO_METHOD_DECL(static Material*, GetDefaultCanvasTextMaterial, ());

    KELTO_METHOD_DECL(static void, add_willRenderCanvases, (WillRenderCanvases* value));
    KELTO_METHOD_DECL(static void, remove_willRenderCanvases, (WillRenderCanvases* value));
    // The canvas module calls this before canvases are drawn; the canvas
    // interface rebuilds its layouts and graphics in the listeners.
    KELTO_METHOD_DECL(static void, SendWillRenderCanvases, ());
    KELTO_METHOD_DECL(static void, ForceUpdateCanvases, ()) { SendWillRenderCanvases(); }
};
}  // namespace LudraEngine
