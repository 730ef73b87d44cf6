// The engine's entry points through which the shell hands its OpenGL ES
// objects over: its textures and render buffers become engine surfaces, its
// framebuffers are registered, and the default framebuffer follows its
// drawable. They need the OpenGL ES back end's tables (gles::InitApi).
#pragma once

#include <cstdint>
#include <vector>

struct RenderSurfaceBase;

// The surface description the shell fills: width, height, sample count, back buffer.
struct LudraRenderSurfaceDesc
{
    int width = 0;
    int height = 0;
    int samples = 1;
    int backBuffer = 1;
};

// Updates the surface passed in, or makes one when it is null; returns it.
RenderSurfaceBase* LudraCreateExternalSurfaceGLES(RenderSurfaceBase* surface, bool isColor, uint32_t texture,
                                                  uint32_t renderBuffer, uint32_t format,
                                                  const LudraRenderSurfaceDesc& description);
RenderSurfaceBase* LudraCreateDummySurface(int api, RenderSurfaceBase* surface, bool isColor,
                                           const LudraRenderSurfaceDesc& description);
// Frees the engine's record; the GL objects stay the shell's.
void LudraDestroyExternalSurface(int api, RenderSurfaceBase* surface);
// No setup keeps rendering into these surfaces (their display goes away).
void LudraDisableRenderBuffers(RenderSurfaceBase* color, RenderSurfaceBase* depth);
void LudraRegisterFBO(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer);
void LudraSetAsDefaultFBO(RenderSurfaceBase* color, RenderSurfaceBase* depth);
void LudraSetFBO(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// Draws the texture over the whole active (system) framebuffer.
void LudraBlitToSystemFB(uint32_t texture, int sourceWidth, int sourceHeight, int destWidth, int destHeight);
int LudraBlitToSystemFBCount();
// Forgets what the engine cached as bound (after GL work in another context).
void LudraInvalidateFramebufferState();
