// Internal calls of LudraEngine.Display over the shell's display queries,
// and the engine's calls into the script side's display list: the rebuild
// with the platform's screens and the notice to its subscribers.
#include "PlatformDependent/CommonApple/DisplayQueries.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/Object.h"
#include "Runtime/KeltoBridge/KeltoBridge.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/Backend/ScriptingStackTrace.h"
#include "Runtime/Scripting/Scripting.h"

namespace
{
// The script side's buffer record: a render texture's identifier and a buffer.
struct ScriptRenderBuffer
{
    int32_t renderTextureInstanceID;
    void* bufferPtr;
};

void Display_CUSTOM_GetSystemExtImpl(void* display, int32_t& w, int32_t& h)
{
    w = 0;
    h = 0;
    if (const auto query = GetDisplayQueries().systemResolution)
        query(display, &w, &h);
}
// On this platform the rendering size is the native size.
void Display_CUSTOM_GetRenderingExtImpl(void* display, int32_t& w, int32_t& h)
{
    Display_CUSTOM_GetSystemExtImpl(display, w, h);
}
void Display_CUSTOM_GetRenderingBuffersImpl(void* display, ScriptRenderBuffer& color, ScriptRenderBuffer& depth)
{
    if (const auto query = GetDisplayQueries().renderingBuffers)
        query(display, &color.bufferPtr, &depth.bufferPtr);
}
// Displays are activated and placed by the platform itself here.
void Display_CUSTOM_ActivateDisplayImpl(void*, int32_t, int32_t, int32_t)
{
}
void Display_CUSTOM_SetParamsImpl(void*, int32_t, int32_t, int32_t, int32_t)
{
}
void Display_CUSTOM_SetRenderingResolutionImpl(void* display, int32_t w, int32_t h)
{
    if (const auto request = GetDisplayQueries().setRenderingResolution)
        request(display, w, h);
}
// One display, no offsets: every position is on display 0 at (0, 0).
int32_t Display_CUSTOM_RelativeMouseAtImpl(int32_t, int32_t, int32_t& rx, int32_t& ry)
{
    rx = 0;
    ry = 0;
    return 0;
}

void AddDisplayCall(const char* name, const void* function)
{
    Kelto::AddInternalCall(name, function);
}
#define LUDRA_DISPLAY_FN(F_) reinterpret_cast<const void*>(&F_)
}  // namespace

void RegisterDisplayInternalCalls()
{
    AddDisplayCall("LudraEngine.Display::GetSystemExtImpl", LUDRA_DISPLAY_FN(Display_CUSTOM_GetSystemExtImpl));
    AddDisplayCall("LudraEngine.Display::GetRenderingExtImpl", LUDRA_DISPLAY_FN(Display_CUSTOM_GetRenderingExtImpl));
    AddDisplayCall("LudraEngine.Display::GetRenderingBuffersImpl",
                   LUDRA_DISPLAY_FN(Display_CUSTOM_GetRenderingBuffersImpl));
    AddDisplayCall("LudraEngine.Display::ActivateDisplayImpl", LUDRA_DISPLAY_FN(Display_CUSTOM_ActivateDisplayImpl));
    AddDisplayCall("LudraEngine.Display::SetParamsImpl", LUDRA_DISPLAY_FN(Display_CUSTOM_SetParamsImpl));
    AddDisplayCall("LudraEngine.Display::SetRenderingResolutionImpl",
                   LUDRA_DISPLAY_FN(Display_CUSTOM_SetRenderingResolutionImpl));
    AddDisplayCall("LudraEngine.Display::RelativeMouseAtImpl", LUDRA_DISPLAY_FN(Display_CUSTOM_RelativeMouseAtImpl));
}
#undef LUDRA_DISPLAY_FN

void RecreateScriptDisplayList(void* const* screens, int count)
{
    ScriptingInvocation invocation(kEngineAssemblyName, kEngineNameSpace, "Display", "RecreateDisplayList");
    if (invocation.method.IsNull())
        return;
    auto* handles = Kelto::Array<void*>::New(count > 0 ? count : 0);
    for (int i = 0; i < count; ++i)
        (*handles)[i] = screens[i];
    invocation.arguments.AddArray(handles);
    invocation.Invoke();
}

void FireScriptDisplaysUpdated()
{
    ScriptingInvocation invocation(kEngineAssemblyName, kEngineNameSpace, "Display", "FireDisplaysUpdated");
    if (!invocation.method.IsNull())
        invocation.Invoke();
}
