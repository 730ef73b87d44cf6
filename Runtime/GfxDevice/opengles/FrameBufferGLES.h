// Render surfaces and render-target setups as OpenGL ES framebuffer objects:
// one framebuffer per attachment set, made on first use and kept; the setup
// the engine made active is bound only at its first draw; load and store
// actions become clears and discards; viewport and scissor reach the driver
// only when they change; the shell's own framebuffer stands in as the default.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

struct RenderSurfaceGLES : RenderSurfaceBase
{
    uint32_t buffer = 0;          // render buffer; 0 when the surface is a texture
    uint32_t internalFormat = 0;  // sized GL internal format
    int32_t dim = kTexDim2D;
};

struct GfxRenderTargetSetupGLESRecord
{
    uint32_t fbo = 0;
    int32_t viewport[4] = {};
    int32_t scissor[4] = {};
};

namespace gles
{
extern RenderSurfaceGLES g_BackBufferColorSurface;
extern RenderSurfaceGLES g_BackBufferDepthSurface;
extern GfxRenderTargetSetup g_DefaultFBO;
extern GfxRenderTargetSetup g_LudraFBO;  // active
extern GfxRenderTargetSetup g_GlesFBO;   // bound
extern GfxRenderTargetSetupGLESRecord g_LudraFBOSetup;
extern GfxRenderTargetSetupGLESRecord g_GlesFBOSetup;
extern bool g_LudraFBOWasRenderedInto;

void InitBackbuffer(RenderSurfaceBase** color, RenderSurfaceBase** depth);
void SetAsDefaultFBO(RenderSurfaceBase* color, RenderSurfaceBase* depth);
void RegisterFBOForAttachments(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer);
void FillFBOAttachments(GfxRenderTargetSetup& setup, RenderSurfaceBase* color, RenderSurfaceBase* depth);
uint32_t GetFBOFromAttachments(const GfxRenderTargetSetup& setup);
uint32_t GetFBOFromColorAttachment(RenderSurfaceBase* color);
uint32_t GetFBOFromDepthAttachment(RenderSurfaceBase* depth);
void SetActiveFBO(const GfxRenderTargetSetup& setup);
void PrepareDrawIntoActiveFBO();
// Whether the active setup is the default one: the screen the shell shows.
bool ActiveFBOIsDefault();
void SetGlesFBODirect(const GfxRenderTargetSetup& setup);
void InvalidateCurrentFramebuffer();
void InvalidateCurrentFramebuffer(const bool colorFlags[8], bool depth);
void SetActiveViewport(const int32_t rect[4]);
void SetActiveScissor(const int32_t rect[4]);
void InvalidateActiveFramebufferState();
// Removes every framebuffer that uses the surface; the names of framebuffers
// the shell owns are left to it (deleteFramebuffers false).
void HandleRenderSurfaceDelete(RenderSurfaceBase* surface, bool deleteFramebuffers = true);
void ClearFBOMap();
void HandleFBOContextLoss();
void UpdateBackBufferFromCurrentWindow();
// Framebuffers in the map (tests and statistics).
size_t GetFBOCount();
// The device's discard-contents call: marks the surface's actions.
void DiscardContents(RenderSurfaceBase* surface);

// The clear used for clear-on-load; the device installs its own, which
// keeps its state cache right. Flags as the device's Clear.
using FramebufferClearFunction = void (*)(uint32_t flags, const ColorRGBAf& color, float depth, int stencil);
void SetFramebufferClearFunction(FramebufferClearFunction function);

RenderSurfaceGLES* CreateUpdateRenderSurface(RenderSurfaceGLES* surface, bool color, int dimension, TextureID texture,
                                             uint32_t renderBuffer, uint32_t internalFormat, uint32_t flags,
                                             const RenderSurfaceBase& description);
RenderSurfaceGLES* CreateColorRenderSurfaceFull(int renderTextureFormat, TextureID texture, uint32_t renderBuffer,
                                                int dimension, uint32_t flags, const RenderSurfaceBase& description);
RenderSurfaceGLES* CreateDepthRenderSurfaceFull(int depthFormat, TextureID texture, uint32_t renderBuffer,
                                                int dimension, uint32_t flags, const RenderSurfaceBase& description);
RenderSurfaceGLES* CreateDummySurface(bool color, const RenderSurfaceBase& description);
void DestroyRenderSurface(RenderSurfaceGLES* surface);
// Frees the record alone: its GL objects belong to the shell.
void DeallocRenderSurface(RenderSurfaceGLES* surface);
TextureID TextureIDFromSurface(RenderSurfaceGLES* surface, uint32_t glTexture);
int GetCurrentFBColorFormatGLES();
// Whether reading the surface needs a resolve first (second: the copy's destination).
bool NeedsResolve(const RenderSurfaceGLES* surface, const RenderSurfaceGLES* second);
void ReadbackResolveMSAA(RenderSurfaceGLES* destination);
}  // namespace gles
