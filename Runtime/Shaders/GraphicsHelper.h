// Operations between the shader runtime and the device: clearing the current
// target (drawing a quad with the screen-clear shader where the device cannot
// clear a partial viewport), a full-target quad, render targets from
// surfaces, and fixed-function state from shader values. It lives with the
// shaders because passes call it and it applies a pass.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"

class ChannelAssigns;
class GfxDevice;

namespace Vendra
{
class PropertySheet;
struct FloatVal;
struct ShaderPassContext;
struct VectorVal;
}  // namespace Vendra

namespace GraphicsHelper
{
// Saves the device's world, view and projection matrices and loads the
// full-screen orthographic view (0 to 1, near -1, far 100, no texel offset);
// puts the matrices back when it goes. (The cameras' helper of the same
// name sits above this library.)
class FullScreenOrthoScope
{
public:
    explicit FullScreenOrthoScope(GfxDevice& device);
    ~FullScreenOrthoScope();
    FullScreenOrthoScope(const FullScreenOrthoScope&) = delete;
    FullScreenOrthoScope& operator=(const FullScreenOrthoScope&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_World, m_View, m_Projection;
};

// Applies pass `pass` of the screen-clear shader's active sub-shader; false
// without that shader or when it lacks 8 passes. The shader asset code
// installs it.
using ScreenClearPassFunction = bool (*)(int pass, Vendra::ShaderPassContext& context);
void SetScreenClearPassFunction(ScreenClearPassFunction function);

void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil,
           Vendra::ShaderPassContext& context);
void ClearByDrawingQuad(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil,
                        Vendra::ShaderPassContext& context);

struct QuadCorner
{
    float u, v;
    float x, y, z;
};
// The four corners DrawQuad draws, in order.
void GetQuadCorners(bool invertY, float u, float v, QuadCorner out[4]);
void DrawQuad(GfxDevice& device, const ChannelAssigns* channels, bool invertY, float u, float v);

void SetRenderTargets(GfxDevice& device, int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                      int mipLevel, int cubeFace, uint32_t flags);

void SetBlendState(const DeviceBlendState* state, const Vendra::FloatVal& alphaRef,
                   const Vendra::PropertySheet& sheet, const Vendra::ShaderPassContext& context);
void SetFFMaterial(const Vendra::VectorVal& ambient, const Vendra::VectorVal& diffuse,
                   const Vendra::VectorVal& specular, const Vendra::VectorVal& emission,
                   const Vendra::FloatVal& shininess, const Vendra::PropertySheet& sheet,
                   const Vendra::ShaderPassContext& context);
void SetFFColor(const Vendra::VectorVal& color, const Vendra::PropertySheet& sheet,
                const Vendra::ShaderPassContext& context);
void EnableFFFog(int fogMode, const Vendra::FloatVal& start, const Vendra::FloatVal& end,
                 const Vendra::FloatVal& density, const Vendra::VectorVal& color, const Vendra::PropertySheet& sheet,
                 const Vendra::ShaderPassContext& context);
}  // namespace GraphicsHelper
