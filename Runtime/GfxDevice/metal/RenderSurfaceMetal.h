// Render passes over the engine's bind-then-clear model: the target the
// engine selects is recorded, and its pass opens at the first draw or clear
// (a clear right after the selection becomes the pass's load action), ends
// when the target changes or the frame is presented, and stores, resolves
// or discards each attachment by the surface's settings. Also the textures
// behind render surfaces and the shell's back-buffer surfaces.
#pragma once

#include <cstdint>

#include "Platform/Native/Metal/Metal.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"

class TexturesMetal;

struct RenderSurfaceMetal : RenderSurfaceBase
{
    mtl::Ref<mtl::Texture> texture;
    // The resolve texture of a multisampled colour surface, or the stencil
    // texture of a depth surface.
    mtl::Ref<mtl::Texture> extraTexture;
};

struct RenderSurfaceDesc
{
    int width = 0;
    int height = 0;
    int samples = 1;
    bool backBuffer = false;
};

struct FramebufferAttachmentsMetal
{
    RenderSurfaceBase* color[8] = {};
    RenderSurfaceBase* depth = nullptr;
    int32_t colorCount = 0;
    int32_t mipLevel = 0;
    int32_t cubemapFace = 0;  // 0 to 5
    bool operator==(const FramebufferAttachmentsMetal&) const = default;
};

namespace metal
{
enum FBOState : int
{
    kFBOTargetSet = 0,
    kFBOPassOpen = 1,
    kFBOTargetFinished = 2
};

extern FramebufferAttachmentsMetal g_LudraFBO;
extern int g_LudraFBOState;
// Counts target selections, so that what depends on the attachments can tell.
extern int g_LudraFBOGeneration;
// Counts the render encoders made: what a binding was made on.
extern uint64_t g_EncoderSerial;
extern RectT<int> g_LudraFBOViewport;
extern RectT<int> g_LudraFBOScissor;
extern RenderSurfaceMetal g_BackBufferColorSurface;
extern RenderSurfaceMetal g_BackBufferDepthSurface;

// The device's texture registry, which surfaces register their textures in.
void SetTextureRegistry(TexturesMetal* textures);
TexturesMetal* GetTextureRegistry();
// A clear after drawing has started is drawn as a quad by the shader layer.
using ClearQuadFunction = void (*)(uint32_t flags, const ColorRGBAf& color, float depth, int stencil);
void SetClearQuadFunction(ClearQuadFunction function);

void SetRenderTarget(const FramebufferAttachmentsMetal& attachments);
// Opens the pass unless one is open; false (one warning a frame) when the
// target was finished and no new one selected: the draw is dropped.
bool PrepareRenderTargetIfNeeded();
void FinishCurrentRenderTarget();
void ClearRenderTarget(uint32_t flags, const ColorRGBAf& color, float depth, int stencil);
void SetActiveViewport(const RectT<int>& rect);
void SetActiveScissor(const RectT<int>& rect);
void DisableScissor();
// Ends the open pass (mip generation included) without changing the state.
void EndPassKeepingState();

RenderSurfaceMetal* CreateUpdateRenderSurface(RenderSurfaceMetal* surface, bool isColor, TextureID texture,
                                              uint32_t flags, const RenderSurfaceDesc& desc);
RenderSurfaceMetal* CreateColorRenderSurfaceFull(int format, TextureID texture, TextureDimension dimension,
                                                 uint32_t flags, const RenderSurfaceDesc& desc);
RenderSurfaceMetal* CreateDepthRenderSurfaceFull(int depthFormat, TextureID texture, TextureDimension dimension,
                                                 uint32_t flags, const RenderSurfaceDesc& desc);
RenderSurfaceMetal* CreateDummySurface(bool isColor, const RenderSurfaceDesc& desc);
bool IsDummySurface(const RenderSurfaceBase* surface);
void DestroyRenderSurface(RenderSurfaceMetal* surface);
void DeallocRenderSurface(RenderSurfaceMetal* surface);

// Frame hooks the shell reaches through its entry points.
void StartFrameRendering();
void SetAsDefaultFBO(RenderSurfaceBase* color, RenderSurfaceBase* depth);
mtl::Ref<mtl::CommandBuffer> PrepareEndFrame();
// Starts a fresh command buffer for the rest of the frame (after a readback).
void RestartCommandBuffer();
}  // namespace metal
