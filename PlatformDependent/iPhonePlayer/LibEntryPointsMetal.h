// The engine's entry points through which the shell hands its Metal objects
// over: its textures become engine surfaces, the drawable's pair becomes the
// default framebuffer, and each frame is started, ended and reported
// finished by its number (the last from the command buffer's completion, on
// any thread).
#pragma once

#include "Platform/Native/Metal/Metal.h"
#include "PlatformDependent/iPhonePlayer/LibEntryPointsGLES.h"
#include "Runtime/GfxDevice/metal/MetalContext.h"

struct RenderSurfaceBase;

// Updates the surface passed in, or makes one when it is null; returns it.
RenderSurfaceBase* LudraCreateExternalSurfaceMTL(RenderSurfaceBase* surface, bool isColor,
                                                 const mtl::Ref<mtl::Texture>& texture,
                                                 const LudraRenderSurfaceDesc& description);
// The second texture is a colour surface's resolve texture or a depth surface's stencil.
RenderSurfaceBase* LudraCreateExternalColorSurfaceMTL(RenderSurfaceBase* surface, const mtl::Ref<mtl::Texture>& texture,
                                                      const mtl::Ref<mtl::Texture>& second,
                                                      const LudraRenderSurfaceDesc& description);
RenderSurfaceBase* LudraCreateExternalDepthSurfaceMTL(RenderSurfaceBase* surface, const mtl::Ref<mtl::Texture>& depth,
                                                      const mtl::Ref<mtl::Texture>& stencil,
                                                      const LudraRenderSurfaceDesc& description);
void LudraSetAsDefaultFBOMetal(RenderSurfaceBase* color, RenderSurfaceBase* depth);
void LudraSetFBOMetal(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// Copies the texture over the current target's colour texture (scaled when
// the sizes differ) and finishes the target.
void LudraBlitToSystemFBOMetal(const mtl::Ref<mtl::Texture>& texture, int sourceWidth, int sourceHeight,
                               int destWidth, int destHeight);
int LudraBlitToSystemFBOMetalCount();
void LudraStartMetalFrame(RenderSurfaceBase* color, RenderSurfaceBase* depth, int frame);
mtl::Ref<mtl::CommandBuffer> LudraPrepareEndMetalFrame();
void LudraFinishedMetalFrame(int frame);
mtl::Ref<mtl::CommandBuffer> LudraCurrentMTLCommandBuffer();
// Registers the Metal device's creator for renderer 16 (the shell's Metal start).
void LudraInstallMetalDevice(const metal::ShellFunctions& shell);
