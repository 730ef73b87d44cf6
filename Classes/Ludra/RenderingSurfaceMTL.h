// Everything the shell does with Metal for one display: the view's Metal
// layer, the target, multisample, depth and stencil textures, their engine
// surfaces, the drawable taken each frame, the blit from the target texture,
// the present, and the frame's bracket with its completion handler. Plain
// functions over the record, as the OpenGL ES surfaces are.
#pragma once

#include <cstdint>

#include "Classes/Ludra/RenderingSurfaceGLES.h"
#include "Platform/Native/Metal/Metal.h"

struct LudraDisplaySurfaceMTL : LudraDisplaySurfaceBase
{
    mtl::MetalLayer* layer = nullptr;  // the view's layer (the connection's)
    mtl::Ref<mtl::Device> device;
    mtl::Ref<mtl::CommandQueue> commandQueue;
    mtl::Ref<mtl::Drawable> drawable;
    mtl::Ref<mtl::Texture> systemColorTexture;
    mtl::Ref<mtl::Texture> targetColorTexture;
    mtl::Ref<mtl::Texture> targetMSAAColorTexture;
    mtl::Ref<mtl::Texture> depthTexture;
    mtl::Ref<mtl::Texture> stencilTexture;
    uint32_t colorFormat = 0;
    uint32_t unused = 0;
};

void InitRenderingMTL();
bool LudraSupportsMSAAMTL();
void CreateSystemRenderingSurfaceMTL(LudraDisplaySurfaceMTL* surface);
void DestroySystemRenderingSurfaceMTL(LudraDisplaySurfaceMTL* surface);
void CreateRenderingSurfaceMTL(LudraDisplaySurfaceMTL* surface);
void DestroyRenderingSurfaceMTL(LudraDisplaySurfaceMTL* surface);
void CreateSharedDepthbufferMTL(LudraDisplaySurfaceMTL* surface);
void DestroySharedDepthbufferMTL(LudraDisplaySurfaceMTL* surface);
void CreateLudraRenderBuffersMTL(LudraDisplaySurfaceMTL* surface);
void DestroyLudraRenderBuffersMTL(LudraDisplaySurfaceMTL* surface);
// The frame bracket over every display; the main display's pair starts it.
void PrepareFrameRenderingMTL(LudraDisplaySurfaceMTL* mainSurface);
void TeardownFrameRenderingMTL();
void PrepareRenderingMTL(LudraDisplaySurfaceMTL* surface);
void TeardownRenderingMTL(LudraDisplaySurfaceMTL* surface);
void PreparePresentMTL(LudraDisplaySurfaceMTL* surface);
void PresentMTL(LudraDisplaySurfaceMTL* surface);
// The frame counter's current value (the last frame started).
int LudraMetalFrameCounter();
// The Metal device the shell selected (the substitute's), or null.
mtl::Ref<mtl::Device> LudraGetMetalDeviceObject();
