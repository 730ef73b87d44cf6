// The displays as game code sees them: the connected screens in the
// platform's order, their sizes and buffers, and the notice of changes. The
// list lives on the script side; the engine rebuilds it and fires the notice.
#pragma once

#include "LudraEngine/Vector3.h"
#include "Runtime/Kelto/System/Delegate.h"

namespace LudraEngine
{
// A width, height and refresh rate; no member of the display interface
// makes or takes one.
struct Resolution
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(int32_t, m_Width, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, m_Height, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, m_RefreshRate, .Flags(Kelto::kFieldPrivate));

    KELTO_PROPERTY_DECL(int32_t, width, const { return m_Width; }, { m_Width = value; })
    KELTO_PROPERTY_DECL(int32_t, height, const { return m_Height; }, { m_Height = value; })
    KELTO_PROPERTY_DECL(int32_t, refreshRate, const { return m_RefreshRate; }, { m_RefreshRate = value; })
};

// A render texture's instance identifier and a native buffer.
struct RenderBuffer
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(int32_t, m_RenderTextureInstanceID, .Flags(0x3));
    KELTO_MEMBER(void*, m_BufferPtr, .Flags(0x3));
};

class Display : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using DisplaysUpdatedDelegate = Kelto::Delegate<void()>;

    // The platform's display object; 0 for the placeholder main display.
    KELTO_MEMBER(void*, nativeDisplay, .Flags(0x3));
    KELTO_STATIC_MEMBER(Kelto::Array<Display*>*, displays);
    KELTO_STATIC_MEMBER(Display*, _mainDisplay, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(DisplaysUpdatedDelegate*, onDisplaysUpdated, .Flags(Kelto::kFieldPrivate));

    void Ctor() { nativeDisplay = nullptr; }
    KELTO_OVERLOAD_DECL(void, Ctor, (void* display)) { nativeDisplay = display; }
    // Before any rebuild: the placeholder with handle 0.
    KELTO_STATIC_PROPERTY_GET_DECL(Display*, main, ;)
    KELTO_METHOD_DECL(static void, add_onDisplaysUpdated, (DisplaysUpdatedDelegate* value));
    KELTO_METHOD_DECL(static void, remove_onDisplaysUpdated, (DisplaysUpdatedDelegate* value));

    KELTO_PROPERTY_GET_DECL(int32_t, systemWidth, ;)
    KELTO_PROPERTY_GET_DECL(int32_t, systemHeight, ;)
    // The same native query as the system size on this platform.
    KELTO_PROPERTY_GET_DECL(int32_t, renderingWidth, ;)
    KELTO_PROPERTY_GET_DECL(int32_t, renderingHeight, ;)
    KELTO_PROPERTY_GET_DECL(RenderBuffer, colorBuffer, ;)
    KELTO_PROPERTY_GET_DECL(RenderBuffer, depthBuffer, ;)
    // Width 0, height 0, refresh rate 60.
    KELTO_OVERLOAD_DECL(void, Activate, ());
    KELTO_OVERLOAD_DECL(void, Activate, (int32_t width, int32_t height, int32_t refreshRate));
    KELTO_METHOD_DECL(void, SetParams, (int32_t width, int32_t height, int32_t x, int32_t y));
    KELTO_METHOD_DECL(void, SetRenderingResolution, (int32_t w, int32_t h));
    // (x, y, display index); (0, 0, 0) on this platform.
    KELTO_METHOD_DECL(static Vector3, RelativeMouseAt, (Vector3 inputMouseCoordinates));

    // Called by the engine: a new list of the given handles, its first the
    // main display (an empty list raises after the list was replaced); then
    // the subscribers are told once.
    KELTO_METHOD_DECL(static void, RecreateDisplayList, (Kelto::Array<void*>* nativeDisplay));
    KELTO_METHOD_DECL(static void, FireDisplaysUpdated, ());

private:
    // The static initialiser's placeholder list, made on first use.
    static void EnsureDisplayList();
    KELTO_METHOD_DECL(static void, GetSystemExtImpl, (void* nativeDisplay, int32_t& w, int32_t& h));
    KELTO_METHOD_DECL(static void, GetRenderingExtImpl, (void* nativeDisplay, int32_t& w, int32_t& h));
    KELTO_METHOD_DECL(static void, GetRenderingBuffersImpl, (void* nativeDisplay, RenderBuffer& color, RenderBuffer& depth));
    KELTO_METHOD_DECL(static void, ActivateDisplayImpl, (void* nativeDisplay, int32_t width, int32_t height, int32_t refreshRate));
    KELTO_METHOD_DECL(static void, SetParamsImpl, (void* nativeDisplay, int32_t width, int32_t height, int32_t x, int32_t y));
    KELTO_METHOD_DECL(static void, SetRenderingResolutionImpl, (void* nativeDisplay, int32_t w, int32_t h));
    KELTO_METHOD_DECL(static int32_t, RelativeMouseAtImpl, (int32_t x, int32_t y, int32_t& rx, int32_t& ry));
};
}  // namespace LudraEngine
