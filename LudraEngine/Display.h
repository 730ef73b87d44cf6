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
    KELTO_VALUETYPE(Resolution)
public:
    int32_t m_Width;
    int32_t m_Height;
    int32_t m_RefreshRate;

    int32_t get_width() const { return m_Width; }
    void set_width(int32_t value) { m_Width = value; }
    int32_t get_height() const { return m_Height; }
    void set_height(int32_t value) { m_Height = value; }
    int32_t get_refreshRate() const { return m_RefreshRate; }
    void set_refreshRate(int32_t value) { m_RefreshRate = value; }
};

// A render texture's instance identifier and a native buffer.
struct RenderBuffer
{
    KELTO_VALUETYPE(RenderBuffer)
public:
    int32_t m_RenderTextureInstanceID;
    void* m_BufferPtr;
};

class Display : public System::Object
{
    KELTO_CLASS(Display, System::Object)
public:
    using DisplaysUpdatedDelegate = Kelto::Delegate<void()>;

    // The platform's display object; 0 for the placeholder main display.
    KELTO_MEMBER(void*, nativeDisplay, .Flags(0x3));
    KELTO_STATIC_MEMBER(Kelto::Array<Display*>*, displays);
    KELTO_STATIC_MEMBER(Display*, _mainDisplay, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(DisplaysUpdatedDelegate*, onDisplaysUpdated, .Flags(Kelto::kFieldPrivate));

    void Ctor() { nativeDisplay = nullptr; }
    void Ctor(void* display) { nativeDisplay = display; }
    // Before any rebuild: the placeholder with handle 0.
    static Display* get_main();
    static void add_onDisplaysUpdated(DisplaysUpdatedDelegate* value);
    static void remove_onDisplaysUpdated(DisplaysUpdatedDelegate* value);

    int32_t get_systemWidth();
    int32_t get_systemHeight();
    // The same native query as the system size on this platform.
    int32_t get_renderingWidth();
    int32_t get_renderingHeight();
    RenderBuffer get_colorBuffer();
    RenderBuffer get_depthBuffer();
    // Width 0, height 0, refresh rate 60.
    void Activate();
    void Activate(int32_t width, int32_t height, int32_t refreshRate);
    void SetParams(int32_t width, int32_t height, int32_t x, int32_t y);
    void SetRenderingResolution(int32_t w, int32_t h);
    // (x, y, display index); (0, 0, 0) on this platform.
    static Vector3 RelativeMouseAt(Vector3 inputMouseCoordinates);

    // Called by the engine: a new list of the given handles, its first the
    // main display (an empty list raises after the list was replaced); then
    // the subscribers are told once.
    static void RecreateDisplayList(Kelto::Array<void*>* nativeDisplay);
    static void FireDisplaysUpdated();

private:
    // The static initialiser's placeholder list, made on first use.
    static void EnsureDisplayList();
    static void GetSystemExtImpl(void* nativeDisplay, int32_t& w, int32_t& h);
    static void GetRenderingExtImpl(void* nativeDisplay, int32_t& w, int32_t& h);
    static void GetRenderingBuffersImpl(void* nativeDisplay, RenderBuffer& color, RenderBuffer& depth);
    static void ActivateDisplayImpl(void* nativeDisplay, int32_t width, int32_t height, int32_t refreshRate);
    static void SetParamsImpl(void* nativeDisplay, int32_t width, int32_t height, int32_t x, int32_t y);
    static void SetRenderingResolutionImpl(void* nativeDisplay, int32_t w, int32_t h);
    static int32_t RelativeMouseAtImpl(int32_t x, int32_t y, int32_t& rx, int32_t& ry);
};
}  // namespace LudraEngine
