// Everything the shell does with OpenGL ES for one display: its context, the
// system framebuffer on the layer's drawable, an optional target texture the
// engine renders into at another size, an optional multisample framebuffer,
// the shared depth buffer, their engine surfaces, and the end-of-frame
// resolve, blit, discard and present. Plain functions over the record; the
// display connection decides when each runs.
#pragma once

#include <cstdint>

class EAGLContext;
struct CAEAGLLayer;
struct RenderSurfaceBase;

enum : int
{
    apiOpenGLES2 = 2,
    apiOpenGLES3 = 3,
    apiMetal = 4
};

// The request that builds or rebuilds a display's surface.
struct RenderingSurfaceParams
{
    int msaaSampleCount = 0;
    int renderW = 0;  // 0 or less: the system size
    int renderH = 0;
    int srgb = 0;
    int disableDepthAndStencil = 0;
    int useCVTextureCache = 0;
};

struct LudraDisplaySurfaceBase
{
    RenderSurfaceBase* engineColorBuffer = nullptr;
    RenderSurfaceBase* engineDepthBuffer = nullptr;
    RenderSurfaceBase* systemColorBuffer = nullptr;
    RenderSurfaceBase* systemDepthBuffer = nullptr;
    void* cvTextureCache = nullptr;
    void* cvTextureCacheTexture = nullptr;
    void* cvPixelBuffer = nullptr;
    unsigned targetWidth = 0;
    unsigned targetHeight = 0;
    unsigned systemWidth = 0;
    unsigned systemHeight = 0;
    int msaaSampleCount = 0;
    int useCVTextureCache = 0;
    int srgb = 0;
    int disableDepthAndStencil = 0;
    int allowScreenshot = 0;
    int api = 0;
    int builds = 0;  // surface rebuilds so far
};

struct LudraDisplaySurfaceGLES : LudraDisplaySurfaceBase
{
    CAEAGLLayer* layer = nullptr;      // the view's layer (the connection's)
    EAGLContext* context = nullptr;    // owned by the record
    uint32_t systemFramebuffer = 0;
    uint32_t systemColorRenderbuffer = 0;
    uint32_t targetFramebuffer = 0;
    uint32_t targetColorTexture = 0;
    uint32_t msaaFramebuffer = 0;
    uint32_t msaaColorRenderbuffer = 0;
    uint32_t depthRenderbuffer = 0;
    uint32_t colorFormat = 0;
    uint32_t depthFormat = 0;
};

// Makes a context current for a scope and gives the one before back.
class EAGLContextSetCurrentAutoRestore
{
public:
    explicit EAGLContextSetCurrentAutoRestore(EAGLContext* context);
    ~EAGLContextSetCurrentAutoRestore();
    EAGLContextSetCurrentAutoRestore(const EAGLContextSetCurrentAutoRestore&) = delete;
    EAGLContextSetCurrentAutoRestore& operator=(const EAGLContextSetCurrentAutoRestore&) = delete;

private:
    EAGLContext* m_Old;
    EAGLContext* m_New;
};

EAGLContext* LudraCreateContextEAGL(EAGLContext* parent, int api);
void LudraMakeCurrentContextEAGL(EAGLContext* context);
bool AllocateRenderBufferStorageFromEAGLLayer(EAGLContext* context, CAEAGLLayer* layer);
void DeallocateRenderBufferStorageFromEAGLLayer(EAGLContext* context);
void CheckGLESError(const char* file, int line);

// Capability flags, set by InitRenderingGLES.
bool LudraSupportsDiscard();
bool LudraSupportsMSAA();
bool LudraSupportsPackedStencil();

void InitRenderingGLES();
void CreateSystemRenderingSurfaceGLES(LudraDisplaySurfaceGLES* surface);
void DestroySystemRenderingSurfaceGLES(LudraDisplaySurfaceGLES* surface);
void CreateRenderingSurfaceGLES(LudraDisplaySurfaceGLES* surface);
void DestroyRenderingSurfaceGLES(LudraDisplaySurfaceGLES* surface);
void CreateSharedDepthbufferGLES(LudraDisplaySurfaceGLES* surface);
void DestroySharedDepthbufferGLES(LudraDisplaySurfaceGLES* surface);
void CreateLudraRenderBuffersGLES(LudraDisplaySurfaceGLES* surface);
void DestroyLudraRenderBuffersGLES(LudraDisplaySurfaceGLES* surface);
void PrepareFrameRenderingGLES();
void TeardownFrameRenderingGLES();
void PrepareRenderingGLES(LudraDisplaySurfaceGLES* surface);
void TeardownRenderingGLES(LudraDisplaySurfaceGLES* surface);
void PreparePresentGLES(LudraDisplaySurfaceGLES* surface);
void PresentGLES(LudraDisplaySurfaceGLES* surface);

// Whether the OpenGL ES back end's tables are filled: only then are the
// surfaces real (the recording device draws nothing).
bool LudraGLESSurfacesAvailable();
