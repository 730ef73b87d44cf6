/*
 * Creates, presents and destroys the OpenGL ES buffers behind one display, all kept in its
 * LudraDisplaySurfaceGLES record. A frame is drawn into the multisample framebuffer if there is
 * one, else the target texture, else the system framebuffer, and PreparePresentGLES moves it down
 * that chain until PresentGLES shows the system renderbuffer. InitRenderingGLES must run first,
 * since the feature flags it sets steer the later steps. Creation then goes system surface,
 * rendering surface, depth buffer, engine buffers, because each step reads names, sizes or formats
 * left by the ones before.
 */
#include "Classes/Ludra/RenderingSurfaceGLES.h"

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <cstdio>
#include <cstring>

#include "Classes/Ludra/CVTextureCache.h"
#include "Classes/Ludra/DisplayManager.h"
#include "Classes/LudraAppController.h"
#include "Platform/Native/EAGL/EAGLContext.h"
#include "Platform/Native/UIKit/UIKit.h"
#include "PlatformDependent/iPhonePlayer/LibEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/LibEntryPointsGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"

// Runs one GL call and reports its error with the caller's file and line. The do/while form makes
// it a single statement, so it can stand unbraced between if and else, as StorageMultisample uses
// it.
#define GLES_CHK(expr)                       \
    do                                       \
    {                                        \
        expr;                                \
        CheckGLESError(__FILE__, __LINE__);  \
    } while (0)

namespace
{
// Shared by all displays and false until InitRenderingGLES fills them in. A surface created before
// that would get neither multisampling nor a stencil attachment.
bool _supportsDiscard = false;
bool _supportsMSAA = false;
bool _supportsPackedStencil = false;

// Counts of 0 and 1 both mean plain rendering: with support present, 4 gives a multisample
// framebuffer and 1 does not.
bool UsesMSAA(const LudraDisplaySurfaceGLES* surface)
{
    return _supportsMSAA && surface->msaaSampleCount >= 2;
}

// Without a context this is 0, which fails every ">= 3" test and so selects the version 2 paths.
int ContextAPI(const LudraDisplaySurfaceGLES* surface)
{
    return surface->context != nullptr ? surface->context->GetAPIVersion() : 0;
}

// Allocates storage for the renderbuffer that is bound at the moment, so callers bind theirs
// first. The size is the target's, not the system's, because multisampled drawing happens before
// any scaling.
void StorageMultisample(const LudraDisplaySurfaceGLES* surface, GLenum format)
{
    // On version 2 the table's entry is the vendor's multisample storage.
    if (ContextAPI(surface) >= 3)
        GLES_CHK(glRenderbufferStorageMultisample(GL_RENDERBUFFER, surface->msaaSampleCount, format,
                                                  GLsizei(surface->targetWidth), GLsizei(surface->targetHeight)));
    else if (gCoreFuncGLES.glRenderbufferStorageMultisample != nullptr)
        GLES_CHK(gCoreFuncGLES.glRenderbufferStorageMultisample(GL_RENDERBUFFER, surface->msaaSampleCount, format,
                                                                GLsizei(surface->targetWidth),
                                                                GLsizei(surface->targetHeight)));
}

// Tells the driver that the attachments' contents are no longer needed, which saves tile-based
// GPUs from storing them. It is only a hint: on version 2 without the extension or its entry point
// nothing happens and the picture is the same.
void Discard(const LudraDisplaySurfaceGLES* surface, GLenum target, GLsizei count, const GLenum* attachments)
{
    if (ContextAPI(surface) >= 3)
        GLES_CHK(glInvalidateFramebuffer(target, count, attachments));
    else if (_supportsDiscard && gCoreFuncGLES.glInvalidateFramebuffer != nullptr)
        GLES_CHK(gCoreFuncGLES.glInvalidateFramebuffer(target, count, attachments));
}

// Describes the buffers the engine draws into; SystemDescription describes the ones that reach the
// screen. The two differ in size whenever the rendering resolution is not the native one.
LudraRenderSurfaceDesc TargetDescription(const LudraDisplaySurfaceGLES* surface)
{
    LudraRenderSurfaceDesc description;
    description.width = int(surface->targetWidth);
    description.height = int(surface->targetHeight);
    description.samples = surface->msaaSampleCount;
    description.backBuffer = 1;
    return description;
}

// The sample count is fixed at 1 because multisampled contents are resolved before or on their way
// into the system framebuffer.
LudraRenderSurfaceDesc SystemDescription(const LudraDisplaySurfaceGLES* surface)
{
    LudraRenderSurfaceDesc description;
    description.width = int(surface->systemWidth);
    description.height = int(surface->systemHeight);
    description.samples = 1;
    description.backBuffer = 1;
    return description;
}

// Asks the current context for its extension string, so a context has to be current when this is
// called.
bool HasExtension(const char* name)
{
    return FindGLExtension(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), name);
}
}  // namespace

// Makes a context current for the length of a scope. Guards may nest: when
// CreateRenderingSurfaceGLES calls DestroyRenderingSurfaceGLES for the same surface, the inner
// guard finds its context already current and neither switches nor restores.
EAGLContextSetCurrentAutoRestore::EAGLContextSetCurrentAutoRestore(EAGLContext* context)
    : m_Old(EAGLContext::CurrentContext()), m_New(context)
{
    if (m_Old != m_New)
        EAGLContext::SetCurrentContext(m_New);
}

EAGLContextSetCurrentAutoRestore::~EAGLContextSetCurrentAutoRestore()
{
    if (m_Old != m_New)
        EAGLContext::SetCurrentContext(m_Old);
}

// The caller owns the returned context, as release() gives up the smart pointer's hold. With a
// parent, the new context shares the parent's objects and the api argument is not used.
EAGLContext* LudraCreateContextEAGL(EAGLContext* parent, int api)
{
    if (parent != nullptr)
        return EAGLContext::CreateShared(parent).release();
    return EAGLContext::Create(api).release();
}

void LudraMakeCurrentContextEAGL(EAGLContext* context)
{
    EAGLContext::SetCurrentContext(context);
}

// The storage goes to the renderbuffer bound in the context, so the caller binds its own first and
// has the context current.
bool AllocateRenderBufferStorageFromEAGLLayer(EAGLContext* context, CAEAGLLayer* layer)
{
    return context != nullptr && context->RenderbufferStorageFromDrawable(layer);
}

// A null drawable detaches the layer from the bound renderbuffer. The same renderbuffer as at
// allocation must be bound.
void DeallocateRenderBufferStorageFromEAGLLayer(EAGLContext* context)
{
    if (context != nullptr)
        context->RenderbufferStorageFromDrawable(nullptr);
}

void CheckGLESError(const char* file, int line)
{
    // glGetError returns one recorded error and clears it. Checking after each wrapped call keeps
    // an error from being blamed on a later one. The error is printed and execution goes on.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        std::printf("OpenGLES error 0x%04X in %s:%i\n", error, file, line);
}

bool LudraSupportsDiscard()
{
    return _supportsDiscard;
}

bool LudraSupportsMSAA()
{
    return _supportsMSAA;
}

bool LudraSupportsPackedStencil()
{
    return _supportsPackedStencil;
}

// Selecting an OpenGL ES version is not enough: the function table must be loaded too, for which
// the glGenFramebuffers entry serves as the test.
bool LudraGLESSurfacesAvailable()
{
    const int api = LudraSelectedRenderingAPI();
    return (api == apiOpenGLES2 || api == apiOpenGLES3) && gCoreFuncGLES.glGenFramebuffers != nullptr;
}

// Needs the rendering API to be selected and, for version 2, a current context, because the
// extension string is read from it.
void InitRenderingGLES()
{
    const int api = LudraSelectedRenderingAPI();
    PLATFORM_ASSERT(api == apiOpenGLES2 || api == apiOpenGLES3, "api == apiOpenGLES2 || api == apiOpenGLES3");
    if (api == apiOpenGLES2)
    {
        _supportsDiscard = HasExtension("GL_EXT_discard_framebuffer");
        _supportsMSAA = HasExtension("GL_APPLE_framebuffer_multisample");
        _supportsPackedStencil = HasExtension("GL_OES_packed_depth_stencil");
    }
    else
    {
        // Invalidation, multisampled renderbuffers and packed depth-stencil are core in OpenGL ES
        // 3.0, so no extension is looked up.
        _supportsDiscard = true;
        _supportsMSAA = true;
        _supportsPackedStencil = true;
    }
}

// Builds the renderbuffer that the layer shows and the framebuffer around it. It releases any
// earlier pair first, so it can be called again when the layer changes.
void CreateSystemRenderingSurfaceGLES(LudraDisplaySurfaceGLES* surface)
{
    EAGLContextSetCurrentAutoRestore autoRestore(surface->context);
    DestroySystemRenderingSurfaceGLES(surface);
    if (surface->layer != nullptr)
    {
        // The drawable's properties are taken up when storage is allocated from the layer, so they
        // are set before that call. Without retained backing, a presented frame's contents cannot
        // be relied on for the next one.
        surface->layer->opaque = true;
        surface->layer->retainedBacking = false;
        surface->layer->colorFormatRGBA8 = true;
    }
    // CreateRenderingSurfaceGLES reuses this format for the multisample colour buffer, and a
    // resolve needs both sides to match. That is one reason the system surface comes first.
    surface->colorFormat = GL_RGBA8_OES;
    GLES_CHK(glGenRenderbuffers(1, &surface->systemColorRenderbuffer));
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRenderbuffer));
    AllocateRenderBufferStorageFromEAGLLayer(surface->context, surface->layer);
    GLES_CHK(glGenFramebuffers(1, &surface->systemFramebuffer));
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->systemFramebuffer));
    GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                       surface->systemColorRenderbuffer));
}

void DestroySystemRenderingSurfaceGLES(LudraDisplaySurfaceGLES* surface)
{
    EAGLContextSetCurrentAutoRestore autoRestore(surface->context);
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, 0));
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, 0));
    if (surface->systemColorRenderbuffer != 0)
    {
        // Detaching the layer acts on the bound renderbuffer, so it is bound once more just for
        // this and unbound before it is deleted.
        GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRenderbuffer));
        DeallocateRenderBufferStorageFromEAGLLayer(surface->context);
        GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, 0));
        GLES_CHK(glDeleteRenderbuffers(1, &surface->systemColorRenderbuffer));
        surface->systemColorRenderbuffer = 0;
    }
    // Without a target or multisample framebuffer the depth buffer hangs on this one.
    if (surface->targetFramebuffer == 0 && surface->msaaFramebuffer == 0 && surface->depthRenderbuffer != 0)
    {
        GLES_CHK(glDeleteRenderbuffers(1, &surface->depthRenderbuffer));
        surface->depthRenderbuffer = 0;
    }
    if (surface->systemFramebuffer != 0)
    {
        GLES_CHK(glDeleteFramebuffers(1, &surface->systemFramebuffer));
        surface->systemFramebuffer = 0;
    }
}

// Builds the optional stages in front of the system framebuffer. With equal sizes, no texture
// cache and no multisampling it creates nothing, and the engine draws straight into the system
// framebuffer.
void CreateRenderingSurfaceGLES(LudraDisplaySurfaceGLES* surface)
{
    EAGLContextSetCurrentAutoRestore autoRestore(surface->context);
    DestroyRenderingSurfaceGLES(surface);
    // A 1024x768 target on a 2048x1536 screen needs a texture of its own that is scaled up at
    // present. A texture cache forces one even at equal sizes, since the pixels have to land in
    // the shared pixel buffer.
    if (surface->targetWidth != surface->systemWidth || surface->targetHeight != surface->systemHeight ||
        surface->useCVTextureCache)
    {
        if (surface->useCVTextureCache)
            surface->cvTextureCache = CreateCVTextureCache();
        if (surface->cvTextureCache != nullptr)
        {
            surface->cvTextureCacheTexture = CreateReadableRTFromCVTextureCache(
                surface->cvTextureCache, surface->targetWidth, surface->targetHeight, &surface->cvPixelBuffer);
            surface->targetColorTexture = GetGLTextureFromCVTextureCache(surface->cvTextureCacheTexture);
        }
        // Reached with 0 when no cache was asked for or none could be made; an ordinary texture
        // then takes its place.
        if (surface->targetColorTexture == 0)
            GLES_CHK(glGenTextures(1, &surface->targetColorTexture));
        GLES_CHK(glBindTexture(GL_TEXTURE_2D, surface->targetColorTexture));
        // The texture has a single level, so the default mipmapped minifying filter would leave it
        // incomplete. Linear filtering also smooths the picture when the blit scales it.
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
        // A texture from the cache already has its storage, tied to the pixel buffer; allocating
        // here would break that tie.
        if (surface->cvTextureCacheTexture == nullptr)
            GLES_CHK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(surface->targetWidth),
                                  GLsizei(surface->targetHeight), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr));
        GLES_CHK(glGenFramebuffers(1, &surface->targetFramebuffer));
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->targetFramebuffer));
        GLES_CHK(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                        surface->targetColorTexture, 0));
        GLES_CHK(glBindTexture(GL_TEXTURE_2D, 0));
    }
    if (UsesMSAA(surface))
    {
        GLES_CHK(glGenRenderbuffers(1, &surface->msaaColorRenderbuffer));
        GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->msaaColorRenderbuffer));
        GLES_CHK(glGenFramebuffers(1, &surface->msaaFramebuffer));
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->msaaFramebuffer));
        // Works on the multisample colour renderbuffer, which is still bound from above; binding
        // the framebuffer does not change that.
        StorageMultisample(surface, surface->colorFormat);
        GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                           surface->msaaColorRenderbuffer));
    }
}

// Releases what CreateRenderingSurfaceGLES made and clears each name, so a second call finds
// nothing to do. The system surface and the depth buffer are left alone.
void DestroyRenderingSurfaceGLES(LudraDisplaySurfaceGLES* surface)
{
    EAGLContextSetCurrentAutoRestore autoRestore(surface->context);
    // A texture that came from the cache belongs to the cache's texture object and goes with it
    // below; only a name generated here is deleted here. The test therefore has to run before that
    // pointer is cleared.
    if (surface->targetColorTexture != 0 && surface->cvTextureCacheTexture == nullptr)
        GLES_CHK(glDeleteTextures(1, &surface->targetColorTexture));
    surface->targetColorTexture = 0;
    if (surface->cvTextureCacheTexture != nullptr)
        ReleaseCVTextureCacheTexture(surface->cvTextureCacheTexture);
    if (surface->cvPixelBuffer != nullptr)
        ReleaseCVPixelBuffer(surface->cvPixelBuffer);
    if (surface->cvTextureCache != nullptr)
        ReleaseCVTextureCache(surface->cvTextureCache);
    surface->cvTextureCacheTexture = nullptr;
    surface->cvPixelBuffer = nullptr;
    surface->cvTextureCache = nullptr;
    if (surface->targetFramebuffer != 0)
    {
        GLES_CHK(glDeleteFramebuffers(1, &surface->targetFramebuffer));
        surface->targetFramebuffer = 0;
    }
    if (surface->msaaColorRenderbuffer != 0)
    {
        GLES_CHK(glDeleteRenderbuffers(1, &surface->msaaColorRenderbuffer));
        surface->msaaColorRenderbuffer = 0;
    }
    if (surface->msaaFramebuffer != 0)
    {
        GLES_CHK(glDeleteFramebuffers(1, &surface->msaaFramebuffer));
        surface->msaaFramebuffer = 0;
    }
}

// Creates the one depth buffer for whichever framebuffer the engine draws into. It has to run
// after the system and rendering surfaces exist, because it attaches itself to one of their
// framebuffers.
void CreateSharedDepthbufferGLES(LudraDisplaySurfaceGLES* surface)
{
    EAGLContextSetCurrentAutoRestore autoRestore(surface->context);
    DestroySharedDepthbufferGLES(surface);
    // The depth name stays 0, which later makes CreateLudraRenderBuffersGLES give the engine a
    // dummy depth surface.
    if (surface->disableDepthAndStencil)
        return;
    // Without packed stencil support the buffer holds depth only, and the stencil attachment
    // further down is skipped as well.
    surface->depthFormat = _supportsPackedStencil ? GL_DEPTH24_STENCIL8_OES : GL_DEPTH_COMPONENT24_OES;
    GLES_CHK(glGenRenderbuffers(1, &surface->depthRenderbuffer));
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->depthRenderbuffer));
    // All attachments of a framebuffer need the same sample count, so this is the same test that
    // decided on the multisample colour buffer.
    if (UsesMSAA(surface))
        StorageMultisample(surface, surface->depthFormat);
    else
        GLES_CHK(glRenderbufferStorage(GL_RENDERBUFFER, surface->depthFormat, GLsizei(surface->targetWidth),
                                       GLsizei(surface->targetHeight)));
    // The first framebuffer in the drawing chain. The system one is chosen only when there is no
    // target texture, which means the target size equals the system size and the depth buffer fits
    // it.
    const GLuint framebuffer = surface->msaaFramebuffer != 0     ? surface->msaaFramebuffer
                               : surface->targetFramebuffer != 0 ? surface->targetFramebuffer
                                                                 : surface->systemFramebuffer;
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer));
    GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                       surface->depthRenderbuffer));
    if (_supportsPackedStencil)
        GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                           surface->depthRenderbuffer));
}

// The name is cleared because DestroySystemRenderingSurfaceGLES may delete the same buffer;
// whichever runs first leaves 0 for the other.
void DestroySharedDepthbufferGLES(LudraDisplaySurfaceGLES* surface)
{
    EAGLContextSetCurrentAutoRestore autoRestore(surface->context);
    if (surface->depthRenderbuffer != 0)
    {
        GLES_CHK(glDeleteRenderbuffers(1, &surface->depthRenderbuffer));
        surface->depthRenderbuffer = 0;
    }
}

// Wraps the GL names in the surfaces the engine works with and registers each colour and depth
// pair with its framebuffer. It must run again after the GL objects are recreated, or the engine
// would keep using deleted names.
void CreateLudraRenderBuffersGLES(LudraDisplaySurfaceGLES* surface)
{
    GLuint framebuffer = surface->systemFramebuffer;
    GLuint texture = 0;
    GLuint renderbuffer = surface->systemColorRenderbuffer;
    // Follows the same order as the depth buffer's choice, so colour, depth and framebuffer belong
    // together. The colour is either a texture or a renderbuffer, and the other name is 0.
    if (surface->msaaFramebuffer != 0)
    {
        framebuffer = surface->msaaFramebuffer;
        renderbuffer = surface->msaaColorRenderbuffer;
    }
    else if (surface->targetFramebuffer != 0)
    {
        framebuffer = surface->targetFramebuffer;
        texture = surface->targetColorTexture;
        renderbuffer = 0;
    }
    const LudraRenderSurfaceDesc target = TargetDescription(surface);
    surface->engineColorBuffer =
        LudraCreateExternalSurfaceGLES(surface->engineColorBuffer, true, texture, renderbuffer, surface->colorFormat,
                                       target);
    if (surface->depthRenderbuffer != 0)
        surface->engineDepthBuffer = LudraCreateExternalSurfaceGLES(surface->engineDepthBuffer, false, 0,
                                                                    surface->depthRenderbuffer, surface->depthFormat,
                                                                    target);
    else
        surface->engineDepthBuffer =
            LudraCreateDummySurface(ContextAPI(surface), surface->engineDepthBuffer, false, target);
    LudraRegisterFBO(surface->engineColorBuffer, surface->engineDepthBuffer, framebuffer);

    // When the engine draws elsewhere, the system framebuffer needs a pair of its own, which
    // PreparePresentGLES makes current for the final blit. Its depth is a dummy, as a copy tests
    // no depth.
    if (surface->msaaFramebuffer != 0 || surface->targetFramebuffer != 0)
    {
        const LudraRenderSurfaceDesc system = SystemDescription(surface);
        surface->systemColorBuffer = LudraCreateExternalSurfaceGLES(surface->systemColorBuffer, true, 0,
                                                                    surface->systemColorRenderbuffer,
                                                                    surface->colorFormat, system);
        surface->systemDepthBuffer =
            LudraCreateDummySurface(ContextAPI(surface), surface->systemDepthBuffer, false, system);
        LudraRegisterFBO(surface->systemColorBuffer, surface->systemDepthBuffer, surface->systemFramebuffer);
    }
    else
    {
        // The engine's own pair already stands for the system framebuffer, so a pair left from an
        // earlier setup with a target or multisampling is dropped.
        if (surface->systemColorBuffer != nullptr)
            LudraDestroyExternalSurface(surface->api, surface->systemColorBuffer);
        if (surface->systemDepthBuffer != nullptr)
            LudraDestroyExternalSurface(surface->api, surface->systemDepthBuffer);
        surface->systemColorBuffer = nullptr;
        surface->systemDepthBuffer = nullptr;
    }
}

// Clearing the pointers also stops PrepareFrameRenderingGLES, which does nothing while the colour
// buffer is null.
void DestroyLudraRenderBuffersGLES(LudraDisplaySurfaceGLES* surface)
{
    LudraDestroyExternalSurface(surface->api, surface->engineColorBuffer);
    LudraDestroyExternalSurface(surface->api, surface->systemColorBuffer);
    surface->engineColorBuffer = nullptr;
    surface->systemColorBuffer = nullptr;
    LudraDestroyExternalSurface(surface->api, surface->engineDepthBuffer);
    LudraDestroyExternalSurface(surface->api, surface->systemDepthBuffer);
    surface->engineDepthBuffer = nullptr;
    surface->systemDepthBuffer = nullptr;
}

// Points the engine's default framebuffer back at the main display's drawing buffers. This is
// needed each frame, because the blit in PreparePresentGLES leaves the system pair as the default.
void PrepareFrameRenderingGLES()
{
    DisplayConnection* main = DisplayManager::Instance().mainDisplay();
    LudraDisplaySurfaceGLES* surface = main != nullptr ? main->surfaceGLES() : nullptr;
    if (surface != nullptr && surface->engineColorBuffer != nullptr)
        LudraSetAsDefaultFBO(surface->engineColorBuffer, surface->engineDepthBuffer);
}

void TeardownFrameRenderingGLES()
{
}

void PrepareRenderingGLES(LudraDisplaySurfaceGLES*)
{
}

void TeardownRenderingGLES(LudraDisplaySurfaceGLES*)
{
}

// Brings the finished frame into the system renderbuffer: multisample resolve, screenshot, scaling
// blit, pixel buffer update, then discards. The discards come last because each earlier step still
// reads what they throw away.
void PreparePresentGLES(LudraDisplaySurfaceGLES* surface)
{
    // The device left this frame's screen draws out (no one reads its
    // pixels): resolving or blitting buffers that hold no frame would only
    // make a software rasteriser build the pipelines of those copies, most of
    // a first frame on Mesa. A queued screenshot keeps the draws on.
    const GfxDevice* device = GetUncheckedRealGfxDevice();
    // Without a device there is nothing to say that draws were skipped, so the frame counts as
    // drawn.
    const bool screenDrawn = device == nullptr || !device->GetScreenDrawsSkipped();
    {
        EAGLContextSetCurrentAutoRestore autoRestore(surface->context);
        if (screenDrawn && UsesMSAA(surface) && surface->msaaFramebuffer != 0)
        {
            // The resolve goes to the target texture when there is one and is scaled later;
            // otherwise it goes directly to the system framebuffer and no blit follows.
            const GLuint target =
                surface->targetFramebuffer != 0 ? surface->targetFramebuffer : surface->systemFramebuffer;
            GLES_CHK(glBindFramebuffer(GL_READ_FRAMEBUFFER, surface->msaaFramebuffer));
            GLES_CHK(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target));
            const GLenum depthStencil[] = {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
            // Only colour is resolved, so the multisampled depth and stencil can be dropped
            // beforehand.
            Discard(surface, GL_READ_FRAMEBUFFER, 2, depthStencil);
            // Source and destination rectangles are identical because a multisample resolve cannot
            // scale. Version 2 has no such blit, and the vendor's resolve takes the read and draw
            // framebuffers bound above.
            if (ContextAPI(surface) >= 3)
                GLES_CHK(glBlitFramebuffer(0, 0, GLint(surface->targetWidth), GLint(surface->targetHeight), 0, 0,
                                           GLint(surface->targetWidth), GLint(surface->targetHeight),
                                           GL_COLOR_BUFFER_BIT, GL_NEAREST));
            else if (gExtFuncGLES.glResolveMultisampleFramebufferAPPLE != nullptr)
                GLES_CHK(gExtFuncGLES.glResolveMultisampleFramebufferAPPLE());
        }
        if (surface->allowScreenshot && LudraIsCaptureScreenshotRequested())
        {
            // Reads after the resolve, since pixels cannot be read from a multisampled
            // framebuffer, and before the blit, so with a target texture the picture has the
            // rendering resolution rather than the screen's.
            GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->targetFramebuffer != 0 ? surface->targetFramebuffer
                                                                                       : surface->systemFramebuffer));
            LudraCaptureScreenshot();
        }
    }

    if (screenDrawn && surface->targetColorTexture != 0)
    {
        // Framebuffer objects are not shared between contexts: the display's
        // system framebuffer only exists in its own context, so the blit runs
        // there (the main display's context for the main display).
        EAGLContextSetCurrentAutoRestore ownContext(surface->context);
        PLATFORM_ASSERT(surface->systemColorBuffer != nullptr && surface->systemDepthBuffer != nullptr,
                        "surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0");
        // The default is changed before the pair is bound, so that the engine's notion of the
        // screen is the system framebuffer while the blit runs.
        LudraSetAsDefaultFBO(surface->systemColorBuffer, surface->systemDepthBuffer);
        LudraSetFBO(surface->systemColorBuffer, surface->systemDepthBuffer);
        LudraBlitToSystemFB(surface->targetColorTexture, int(surface->targetWidth), int(surface->targetHeight),
                            int(surface->systemWidth), int(surface->systemHeight));
        // What the engine cached as bound belongs to that context.
        if (surface->context != LudraGetMainScreenContextGLES())
            LudraInvalidateFramebufferState();
    }

    // A target shared with a pixel buffer: the buffer gets this frame, before
    // the target's contents are discarded.
    if (surface->cvTextureCacheTexture != nullptr)
    {
        EAGLContextSetCurrentAutoRestore autoRestore(surface->context);
        UpdateCVPixelBufferFromTexture(surface->cvTextureCacheTexture);
    }

    if (_supportsDiscard)
    {
        EAGLContextSetCurrentAutoRestore autoRestore(surface->context);
        const GLenum all[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        if (surface->msaaFramebuffer != 0)
            Discard(surface, GL_READ_FRAMEBUFFER, 3, all);
        if (surface->targetFramebuffer != 0)
        {
            GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->targetFramebuffer));
            Discard(surface, GL_FRAMEBUFFER, 3, all);
        }
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->systemFramebuffer));
        // Skips the first entry of the list and so discards depth and stencil only: the system
        // colour is the picture PresentGLES is about to show.
        Discard(surface, GL_FRAMEBUFFER, 2, all + 1);
    }
}

// Shows what PreparePresentGLES left in the system renderbuffer. A display without a context, or
// whose system surface is not created or already destroyed, is passed over.
void PresentGLES(LudraDisplaySurfaceGLES* surface)
{
    if (surface->context == nullptr || surface->systemColorRenderbuffer == 0)
        return;
    EAGLContextSetCurrentAutoRestore autoRestore(surface->context);
    // Presenting shows the renderbuffer that is bound, and earlier steps may have left another one
    // or none.
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRenderbuffer));
    surface->context->PresentRenderbuffer();
}
