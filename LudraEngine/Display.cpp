/*
 * Gives scripts a list of displays and the size, buffer and activation calls of each one. A
 * Display passes its nativeDisplay handle to a wrapper at the bottom, which forwards to the
 * engine's internal call. The list comes either from EnsureDisplayList, which makes a single
 * default entry on first need, or from RecreateDisplayList, which builds one entry per handle. In
 * both cases _mainDisplay is element 0.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Display.h"

#include "LudraEngine/InternalCall.h"

namespace LudraEngine
{
// Does nothing once a list exists, so a list built by RecreateDisplayList is never replaced by the
// default one.
void Display::EnsureDisplayList()
{
    if (displays != nullptr)
        return;
    displays = Kelto::Array<Display*>::New(1);
    (*displays)[0] = Kelto::New<Display>();
    _mainDisplay = (*displays)[0];
}

Display* Display::get_main()
{
    // Must come first: without it _mainDisplay would not be set when no list has been built yet.
    EnsureDisplayList();
    return _mainDisplay;
}

void Display::add_onDisplaysUpdated(DisplaysUpdatedDelegate* value)
{
    onDisplaysUpdated = DisplaysUpdatedDelegate::Combine(onDisplaysUpdated, value);
}

void Display::remove_onDisplaysUpdated(DisplaysUpdatedDelegate* value)
{
    onDisplaysUpdated = DisplaysUpdatedDelegate::Remove(onDisplaysUpdated, value);
}

// One internal call reports both dimensions and the getter drops the one it does not need.
// Starting from 0 gives a defined result even if the call writes nothing.
int32_t Display::get_systemWidth()
{
    int32_t w = 0;
    int32_t h = 0;
    GetSystemExtImpl(nativeDisplay, w, h);
    return w;
}

int32_t Display::get_systemHeight()
{
    int32_t w = 0;
    int32_t h = 0;
    GetSystemExtImpl(nativeDisplay, w, h);
    return h;
}

int32_t Display::get_renderingWidth()
{
    int32_t w = 0;
    int32_t h = 0;
    GetRenderingExtImpl(nativeDisplay, w, h);
    return w;
}

int32_t Display::get_renderingHeight()
{
    int32_t w = 0;
    int32_t h = 0;
    GetRenderingExtImpl(nativeDisplay, w, h);
    return h;
}

// Colour and depth buffers are fetched together, so this getter and get_depthBuffer make the same
// call and return different halves.
RenderBuffer Display::get_colorBuffer()
{
    RenderBuffer color {};
    RenderBuffer depth {};
    GetRenderingBuffersImpl(nativeDisplay, color, depth);
    return color;
}

RenderBuffer Display::get_depthBuffer()
{
    RenderBuffer color {};
    RenderBuffer depth {};
    GetRenderingBuffersImpl(nativeDisplay, color, depth);
    return depth;
}

void Display::Activate()
{
    // Asks for width 0, height 0 and a refresh rate of 60.
    ActivateDisplayImpl(nativeDisplay, 0, 0, 60);
}

void Display::Activate(int32_t width, int32_t height, int32_t refreshRate)
{
    ActivateDisplayImpl(nativeDisplay, width, height, refreshRate);
}

void Display::SetParams(int32_t width, int32_t height, int32_t x, int32_t y)
{
    SetParamsImpl(nativeDisplay, width, height, x, y);
}

void Display::SetRenderingResolution(int32_t w, int32_t h)
{
    SetRenderingResolutionImpl(nativeDisplay, w, h);
}

Vector3 Display::RelativeMouseAt(Vector3 inputMouseCoordinates)
{
    int32_t rx = 0;
    int32_t ry = 0;
    const int32_t index = RelativeMouseAtImpl(int32_t(inputMouseCoordinates.x), int32_t(inputMouseCoordinates.y), rx, ry);
    return Vector3(float(rx), float(ry), float(index));
}

// The parameter hides the member of the same name: here nativeDisplay is the array of handles, not
// one display's handle. It needs at least one element, because the first becomes the main display.
// Entries are new objects in handle order, so a Display kept from the earlier list is not part of
// this one.
void Display::RecreateDisplayList(Kelto::Array<void*>* nativeDisplay)
{
    Kelto::Ref<Kelto::Array<void*>> handles = nativeDisplay;
    displays = Kelto::Array<Display*>::New(handles->get_Length());
    for (int32_t i = 0; i < handles->get_Length(); ++i)
        (*displays)[i] = Kelto::New<Display>((*handles)[i]);
    _mainDisplay = (*displays)[0];
}

void Display::FireDisplaysUpdated()
{
    // The delegate may be null when nobody has subscribed.
    if (onDisplaysUpdated != nullptr)
        onDisplaysUpdated->Invoke();
}

void Display::GetSystemExtImpl(void* display, int32_t& w, int32_t& h)
{
    // The signature string selects the internal call, so the function type beside it must agree
    // with it: System.IntPtr is void* and System.Int32& is int32_t&.
    LUDRA_ICALL(fn, void (*)(void*, int32_t&, int32_t&),
                "LudraEngine.Display::GetSystemExtImpl(System.IntPtr,System.Int32&,System.Int32&)");
    fn(display, w, h);
}

void Display::GetRenderingExtImpl(void* display, int32_t& w, int32_t& h)
{
    LUDRA_ICALL(fn, void (*)(void*, int32_t&, int32_t&),
                "LudraEngine.Display::GetRenderingExtImpl(System.IntPtr,System.Int32&,System.Int32&)");
    fn(display, w, h);
}

void Display::GetRenderingBuffersImpl(void* display, RenderBuffer& color, RenderBuffer& depth)
{
    LUDRA_ICALL(fn, void (*)(void*, RenderBuffer&, RenderBuffer&),
                "LudraEngine.Display::GetRenderingBuffersImpl(System.IntPtr,LudraEngine.RenderBuffer&,"
                "LudraEngine.RenderBuffer&)");
    fn(display, color, depth);
}

void Display::ActivateDisplayImpl(void* display, int32_t width, int32_t height, int32_t refreshRate)
{
    LUDRA_ICALL(fn, void (*)(void*, int32_t, int32_t, int32_t),
                "LudraEngine.Display::ActivateDisplayImpl(System.IntPtr,System.Int32,System.Int32,System.Int32)");
    fn(display, width, height, refreshRate);
}

void Display::SetParamsImpl(void* display, int32_t width, int32_t height, int32_t x, int32_t y)
{
    LUDRA_ICALL(fn, void (*)(void*, int32_t, int32_t, int32_t, int32_t),
                "LudraEngine.Display::SetParamsImpl(System.IntPtr,System.Int32,System.Int32,System.Int32,"
                "System.Int32)");
    fn(display, width, height, x, y);
}

void Display::SetRenderingResolutionImpl(void* display, int32_t w, int32_t h)
{
    LUDRA_ICALL(fn, void (*)(void*, int32_t, int32_t),
                "LudraEngine.Display::SetRenderingResolutionImpl(System.IntPtr,System.Int32,System.Int32)");
    fn(display, w, h);
}

int32_t Display::RelativeMouseAtImpl(int32_t x, int32_t y, int32_t& rx, int32_t& ry)
{
    LUDRA_ICALL(fn, int32_t (*)(int32_t, int32_t, int32_t&, int32_t&),
                "LudraEngine.Display::RelativeMouseAtImpl(System.Int32,System.Int32,System.Int32&,System.Int32&)");
    // The display index is the return value, while the relative position comes back through rx and
    // ry.
    return fn(x, y, rx, ry);
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::Resolution)

KELTO_DEFINE(LudraEngine::RenderBuffer)

KELTO_DEFINE(LudraEngine::Display)
