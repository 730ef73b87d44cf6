/*
 * Turns clears, full-target quads, render target selection and fixed-function state into device
 * calls. Clear chooses between the device's own clear and a quad drawn with an installed shader
 * pass; the quad path borrows the matrices through FullScreenOrthoScope, which puts them back on
 * leaving. The fixed-function setters first evaluate their shader values against a property sheet
 * and pass context, then hand plain numbers to the device's recording or direct form. The clear
 * pass function is the one piece of state kept here, and a quad clear draws nothing until it is
 * installed.
 */
#include "Runtime/Shaders/GraphicsHelper.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderImpl/ShaderValues.h"

namespace GraphicsHelper
{
namespace
{
ScreenClearPassFunction gScreenClearPass = nullptr;

ColorRGBAf ToColor(const Vector4f& v)
{
    return ColorRGBAf(v.x, v.y, v.z, v.w);
}
}  // namespace

void SetScreenClearPassFunction(ScreenClearPassFunction function)
{
    gScreenClearPass = function;
}

// Takes the quad path only when the viewport covers part of the target and the device cannot clear
// part of it. On a 64 by 32 target, a 32 by 32 viewport without native partial clears draws the
// quad; a viewport of the full size at 0, 0 uses the device clear.
void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil, Vendra::ShaderPassContext& context)
{
    GfxDevice& device = GetGfxDevice();
    const RectT<int> viewport = device.GetViewport();
    const bool whole = viewport.x == 0 && viewport.y == 0 && viewport.width == device.GetCurrentTargetWidth() &&
                       viewport.height == device.GetCurrentTargetHeight();
    if (gGraphicsCaps.hasNativePartialClear || whole)
        device.Clear(clearFlags, color, depth, stencil);
    else
        ClearByDrawingQuad(clearFlags, color, depth, stencil, context);
}

void ClearByDrawingQuad(uint32_t clearFlags, const ColorRGBAf& color, float, int, Vendra::ShaderPassContext& context)
{
    // The low three flag bits are the pass index, 0 to 7, so bits 1 and 2 together select pass 3
    // and a value of 8 selects pass 0. The call also applies the pass, so it has to come before
    // the vertices; if it returns false, the target is left as it was.
    if (gScreenClearPass == nullptr || !gScreenClearPass(int(clearFlags & 7u), context))
        return;
    GfxDevice& device = GetGfxDevice();
    // In wireframe mode only the quad's edges would be filled, so solid fill is forced until the
    // function returns.
    SetAndRestoreWireframeMode solid(device, false);
    {
        FullScreenOrthoScope ortho(device);
        device.ImmediateBegin(kPrimitiveQuads, nullptr);
        device.ImmediateColor(color.r, color.g, color.b, color.a);
        // The corners span the 0 to 1 range of the orthographic view, so they cover the viewport
        // whatever its size; a z of -100 puts them on the far plane.
        device.ImmediateVertex(0.0f, 0.0f, -100.0f);
        device.ImmediateVertex(0.0f, 1.0f, -100.0f);
        device.ImmediateVertex(1.0f, 1.0f, -100.0f);
        device.ImmediateVertex(1.0f, 0.0f, -100.0f);
        device.ImmediateEnd();
    }
}

// The initialiser list reads all three matrices before the body overwrites any, so the destructor
// can restore them. Only a reference to the device is kept, so the device must outlive the scope.
FullScreenOrthoScope::FullScreenOrthoScope(GfxDevice& device)
    : m_Device(device), m_World(device.GetWorldMatrix()), m_View(device.GetViewMatrix()),
      m_Projection(device.GetProjectionMatrix())
{
    Matrix4x4f ortho;
    ortho.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
    device.SetProjectionMatrix(ortho);
    device.SetViewMatrix(Matrix4x4f::identity);
}

FullScreenOrthoScope::~FullScreenOrthoScope()
{
    m_Device.SetProjectionMatrix(m_Projection);
    m_Device.SetViewMatrix(m_View);
    m_Device.SetWorldMatrix(m_World);
}

// Corners run bottom left, top left, top right, bottom right. Inversion swaps only the v
// coordinates and leaves positions alone: with v = 1 the bottom corners get v 1 and the top ones
// 0. Without it, u = 0.5 and v = 0.25 give the top right corner (0.5, 0.25).
void GetQuadCorners(bool invertY, float u, float v, QuadCorner out[4])
{
    const float low = invertY ? v : 0.0f;
    const float high = invertY ? 0.0f : v;
    out[0] = {0.0f, low, 0.0f, 0.0f, 0.1f};
    out[1] = {0.0f, high, 0.0f, 1.0f, 0.1f};
    out[2] = {u, high, 1.0f, 1.0f, 0.1f};
    out[3] = {u, low, 1.0f, 0.0f, 0.1f};
}

// Sets no matrices and applies no pass: the caller must have both in place, with a projection that
// maps the unit square to the wanted area.
void DrawQuad(GfxDevice& device, const ChannelAssigns* channels, bool invertY, float u, float v)
{
    QuadCorner corners[4];
    GetQuadCorners(invertY, u, v, corners);
    device.ImmediateBegin(kPrimitiveQuads, channels);
    device.ImmediateColor(1.0f, 1.0f, 1.0f, 1.0f);
    for (const QuadCorner& c : corners)
    {
        // The texture coordinate goes first because a vertex takes the attributes current when it
        // is issued.
        device.ImmediateTexCoordAll(c.u, c.v, 0.0f);
        device.ImmediateVertex(c.x, c.y, c.z);
    }
    device.ImmediateEnd();
}

void SetRenderTargets(GfxDevice& device, int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                      int mipLevel, int cubeFace, uint32_t flags)
{
    GfxRenderTargetSetup setup;
    // Limits the count to 0 to 8, so -1 binds no colour surface and 10 binds the first eight. The
    // array must hold at least that many handles; it is not read when the result is 0.
    const int n = count < 0 ? 0 : (count > 8 ? 8 : count);
    // The surfaces keep their pending load and store actions: the Metal
    // device's frame start marks the back buffer's "don't care" on its
    // surfaces and selects them through here, and its pass reads the marks
    // from the surfaces when it opens. Moving them into the setup (and
    // clearing them) would load the back buffer every frame; only the render
    // texture binding moves them, for the OpenGL ES device.
    for (int i = 0; i < n; ++i)
        setup.color[i] = colors[i];
    setup.colorCount = n;
    setup.depth = depth;
    setup.mipLevel = mipLevel;
    setup.cubemapFace = cubeFace;
    setup.flags = flags;
    device.SetRenderTargets(setup);
}

// No device here records display lists (their recording forms only report
// that they cannot), so the values are evaluated before either form is
// called; a recording device would take them unevaluated.
void SetBlendState(const DeviceBlendState* state, const Vendra::FloatVal& alphaRef, const Vendra::PropertySheet& sheet,
                   const Vendra::ShaderPassContext& context)
{
    GfxDevice& device = GetGfxDevice();
    const float reference = alphaRef.Get(sheet, context);
    if (device.IsRecording())
        device.RecordSetBlendState(state, reference);
    else
        device.SetBlendState(state, reference);
}

void SetFFMaterial(const Vendra::VectorVal& ambient, const Vendra::VectorVal& diffuse,
                   const Vendra::VectorVal& specular, const Vendra::VectorVal& emission,
                   const Vendra::FloatVal& shininess, const Vendra::PropertySheet& sheet,
                   const Vendra::ShaderPassContext& context)
{
    GfxMaterialParams params;
    params.ambient = ambient.Get(sheet, context);
    params.diffuse = diffuse.Get(sheet, context);
    params.specular = specular.Get(sheet, context);
    params.emissive = emission.Get(sheet, context);
    params.shininess = shininess.Get(sheet, context);
    GfxDevice& device = GetGfxDevice();
    if (device.IsRecording())
        device.RecordSetFFMaterial(params);
    else
        device.SetFFMaterial(params);
}

void SetFFColor(const Vendra::VectorVal& color, const Vendra::PropertySheet& sheet,
                const Vendra::ShaderPassContext& context)
{
    const ColorRGBAf c = ToColor(color.Get(sheet, context));
    GfxDevice& device = GetGfxDevice();
    if (device.IsRecording())
        device.RecordSetFFColor(c);
    else
        device.SetFFColor(c);
}

void EnableFFFog(int fogMode, const Vendra::FloatVal& start, const Vendra::FloatVal& end,
                 const Vendra::FloatVal& density, const Vendra::VectorVal& color, const Vendra::PropertySheet& sheet,
                 const Vendra::ShaderPassContext& context)
{
    GfxDevice& device = GetGfxDevice();
    // Mode 0 turns fog off and returns before any of the shader values is evaluated.
    if (fogMode == 0)
    {
        device.DisableFFFog();
        return;
    }
    GfxFogParams fog;
    fog.mode = fogMode;
    fog.color = ToColor(color.Get(sheet, context));
    fog.start = start.Get(sheet, context);
    fog.end = end.Get(sheet, context);
    fog.density = density.Get(sheet, context);
    if (device.IsRecording())
        device.RecordEnableFFFog(fog);
    else
        device.EnableFFFog(fog);
}
}  // namespace GraphicsHelper
