/*
 * Creates the Metal textures and engine surfaces of one display and carries each frame from the
 * layer's drawable to the committed command buffer. The engine draws into a target texture of its
 * own, into a multisample texture, or straight into the drawable, and a null targetColorTexture
 * tells the later steps that no blit is needed. The textures must be made before
 * CreateLudraRenderBuffersMTL, which wraps them in engine surfaces. Within a frame,
 * PrepareRenderingMTL takes the drawable, PreparePresentMTL captures and blits, and PresentMTL
 * queues the present before TeardownFrameRenderingMTL commits the buffer. The frame counter is
 * shared by all displays.
 */
#include "Classes/Ludra/RenderingSurfaceMTL.h"

#include <algorithm>
#include <atomic>

#include "Classes/Ludra/CVTextureCache.h"
#include "Platform/Native/UIKit/UIKit.h"
#include "PlatformDependent/iPhonePlayer/LibEntryPointsMetal.h"
#include "PlatformDependent/iPhonePlayer/LibEntryPoints.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// False until InitRenderingMTL has run. The functions that create textures go by msaaSampleCount
// and do not read this flag.
bool gSupportsMSAAMTL = false;
std::atomic<int> gFrameCounter {0};

// Depth and stencil live in two separate textures, not in one packed format.
constexpr uint32_t kDepthFormat = mtl::kPixelFormatDepth32Float;
constexpr uint32_t kStencilFormat = mtl::kPixelFormatStencil8;

// The layer, the target and the multisample texture all take their format from here, because Metal
// resolves only between textures of the same pixel format.
uint32_t ColorFormat(const LudraDisplaySurfaceMTL* surface)
{
    return surface->srgb ? mtl::kPixelFormatBGRA8Unorm_sRGB : mtl::kPixelFormatBGRA8Unorm;
}

// The descriptor class the framework bundle answers, looked up once.
const mtl::Class* TextureDescriptorClass()
{
    // A null answer is remembered too: if the class is not found the first time, Describe returns
    // null from then on.
    static const mtl::Class* cls = mtl::Bundle::Shared()->ClassNamed("MTLTextureDescriptor");
    return cls;
}

// Describes a texture with one mip level and one slice. Sample counts below 2 become 1, so a
// setting of 0 gives 1 and a setting of 4 stays 4. Returns null without the descriptor class,
// which Make accepts.
mtl::Ref<mtl::TextureDescriptor> Describe(uint32_t type, unsigned width, unsigned height, uint32_t format, int samples)
{
    const mtl::Class* cls = TextureDescriptorClass();
    mtl::Ref<mtl::TextureDescriptor> d = cls != nullptr ? cls->New<mtl::TextureDescriptor>() : nullptr;
    if (d == nullptr)
        return nullptr;
    d->textureType = type;
    d->width = width;
    d->height = height;
    d->depth = 1;
    d->pixelFormat = format;
    d->arrayLength = 1;
    d->mipmapLevelCount = 1;
    d->sampleCount = size_t(samples > 1 ? samples : 1);
    return d;
}

// Passes failure on as null: no device, no description or a refused allocation all give a null
// texture for the caller to test.
mtl::Ref<mtl::Texture> Make(const LudraDisplaySurfaceMTL* surface, const mtl::Ref<mtl::TextureDescriptor>& d,
                            const char* label)
{
    if (surface->device == nullptr || d == nullptr)
        return nullptr;
    mtl::Ref<mtl::Texture> texture = surface->device->NewTextureWithDescriptor(*d);
    if (texture != nullptr && label != nullptr)
        texture->label = label;
    return texture;
}

// Describes the engine's side, with the sample count raised to at least 1. SystemDesc stays at one
// sample because the drawable's texture is not multisampled.
LudraRenderSurfaceDesc TargetDesc(const LudraDisplaySurfaceMTL* s)
{
    return LudraRenderSurfaceDesc {int(s->targetWidth), int(s->targetHeight),
                                   s->msaaSampleCount > 1 ? s->msaaSampleCount : 1, 1};
}

LudraRenderSurfaceDesc SystemDesc(const LudraDisplaySurfaceMTL* s)
{
    return LudraRenderSurfaceDesc {int(s->systemWidth), int(s->systemHeight), 1, 1};
}

// Both halves must exist; otherwise the callers fall back to the system pair.
bool EnginePair(const LudraDisplaySurfaceMTL* s)
{
    return s->engineColorBuffer != nullptr && s->engineDepthBuffer != nullptr;
}
}  // namespace

void InitRenderingMTL()
{
    gSupportsMSAAMTL = true;
}

bool LudraSupportsMSAAMTL()
{
    return gSupportsMSAAMTL;
}

void CreateSystemRenderingSurfaceMTL(LudraDisplaySurfaceMTL* surface)
{
    surface->systemColorTexture.reset();
    if (mtl::MetalLayer* layer = surface->layer)
    {
        // Presents are scheduled on the command buffer in PresentMTL, not tied to a Core Animation
        // transaction.
        layer->presentsWithTransaction = false;
        layer->drawsAsynchronously = true;
        const float black[4] = {0, 0, 0, 1};
        std::copy(black, black + 4, layer->backgroundColor);
        layer->device = surface->device;
        layer->pixelFormat = ColorFormat(surface);
        // Lets the drawable's texture be read and copied as well as rendered to.
        layer->framebufferOnly = false;
        layer->drawableWidth = surface->systemWidth;
        layer->drawableHeight = surface->systemHeight;
    }
    // Recorded even for a display without a layer.
    surface->colorFormat = ColorFormat(surface);
}

void DestroySystemRenderingSurfaceMTL(LudraDisplaySurfaceMTL* surface)
{
    surface->systemColorTexture.reset();
}

void CreateRenderingSurfaceMTL(LudraDisplaySurfaceMTL* surface)
{
    // Starting from nothing makes a rebuild release the old textures and leaves the target null
    // when the new sizes are equal. A 32 x 24 target on a 64 x 48 system gets a texture; 64 x 48
    // on 64 x 48 gets one only with the texture cache.
    DestroyRenderingSurfaceMTL(surface);
    const uint32_t format = ColorFormat(surface);
    if (surface->targetWidth != surface->systemWidth || surface->targetHeight != surface->systemHeight ||
        surface->useCVTextureCache)
    {
        if (surface->useCVTextureCache)
            surface->cvTextureCache = CreateCVTextureCache();
        // Also false when the cache was asked for but could not be made; a plain texture of the
        // same size then takes its place.
        if (surface->cvTextureCache != nullptr)
        {
            surface->cvTextureCacheTexture = CreateReadableRTFromCVTextureCache(
                surface->cvTextureCache, surface->targetWidth, surface->targetHeight, &surface->cvPixelBuffer);
            surface->targetColorTexture = GetMetalTextureFromCVTextureCache(surface->cvTextureCacheTexture);
            if (surface->targetColorTexture != nullptr)
                surface->targetColorTexture->label = "targetColorRT";
        }
        else
            surface->targetColorTexture =
                Make(surface, Describe(mtl::kTextureType2D, surface->targetWidth, surface->targetHeight, format, 1),
                     "targetColorRT");
    }
    // Does not depend on the target: without one, the samples are resolved into the drawable's
    // texture, which PrepareRenderingMTL supplies each frame.
    if (surface->msaaSampleCount >= 2)
        surface->targetMSAAColorTexture =
            Make(surface,
                 Describe(mtl::kTextureType2DMultisample, surface->targetWidth, surface->targetHeight, format,
                          surface->msaaSampleCount),
                 "targetAAColorRT");
}

void DestroyRenderingSurfaceMTL(LudraDisplaySurfaceMTL* surface)
{
    // The references go first, then the cache's texture, its pixel buffer and last the cache
    // itself. These three are raw pointers, so they are set to null to keep a second call from
    // releasing them again.
    surface->targetColorTexture.reset();
    surface->targetMSAAColorTexture.reset();
    ReleaseCVTextureCacheTexture(surface->cvTextureCacheTexture);
    ReleaseCVPixelBuffer(surface->cvPixelBuffer);
    ReleaseCVTextureCache(surface->cvTextureCache);
    surface->cvTextureCacheTexture = nullptr;
    surface->cvPixelBuffer = nullptr;
    surface->cvTextureCache = nullptr;
}

void CreateSharedDepthbufferMTL(LudraDisplaySurfaceMTL* surface)
{
    DestroySharedDepthbufferMTL(surface);
    // A Metal display always has depth and stencil, whatever the record asks.
    for (const uint32_t format : {kDepthFormat, kStencilFormat})
    {
        mtl::Ref<mtl::TextureDescriptor> d =
            mtl::TextureDescriptor::Texture2DDescriptor(format, surface->targetWidth, surface->targetHeight, false);
        // Attachments of one Metal render pass need the same sample count, so depth and stencil
        // follow the multisample colour texture.
        if (surface->msaaSampleCount >= 2)
        {
            d->textureType = mtl::kTextureType2DMultisample;
            d->sampleCount = size_t(surface->msaaSampleCount);
        }
        (format == kDepthFormat ? surface->depthTexture : surface->stencilTexture) = Make(surface, d, nullptr);
    }
}

void DestroySharedDepthbufferMTL(LudraDisplaySurfaceMTL* surface)
{
    surface->depthTexture.reset();
    surface->stencilTexture.reset();
}

// With multisampling the engine surface pairs the sampled texture with the target as its resolve
// destination, which is null when there is no target. With neither, a placeholder stands in until
// the frame's drawable is known.
void CreateLudraRenderBuffersMTL(LudraDisplaySurfaceMTL* surface)
{
    DestroyLudraRenderBuffersMTL(surface);
    if (surface->targetMSAAColorTexture != nullptr)
        surface->engineColorBuffer = LudraCreateExternalColorSurfaceMTL(
            nullptr, surface->targetMSAAColorTexture, surface->targetColorTexture, TargetDesc(surface));
    else if (surface->targetColorTexture != nullptr)
        surface->engineColorBuffer =
            LudraCreateExternalColorSurfaceMTL(nullptr, surface->targetColorTexture, nullptr, TargetDesc(surface));
    else
        surface->engineColorBuffer = LudraCreateDummySurface(apiMetal, nullptr, true, SystemDesc(surface));
    surface->engineDepthBuffer = LudraCreateExternalDepthSurfaceMTL(nullptr, surface->depthTexture,
                                                                    surface->stencilTexture, TargetDesc(surface));
    // The system pair is needed only as the destination of a blit, so it exists only beside a
    // target.
    if (surface->targetColorTexture != nullptr)
    {
        surface->systemColorBuffer = LudraCreateDummySurface(apiMetal, nullptr, true, SystemDesc(surface));
        surface->systemDepthBuffer = LudraCreateDummySurface(apiMetal, nullptr, false, SystemDesc(surface));
    }
}

void DestroyLudraRenderBuffersMTL(LudraDisplaySurfaceMTL* surface)
{
    LudraDestroyExternalSurface(surface->api, surface->engineColorBuffer);
    LudraDestroyExternalSurface(surface->api, surface->systemColorBuffer);
    // The create function fills the system pair only when there is a target, so a stale pointer
    // left here would be taken for a live surface.
    surface->engineColorBuffer = surface->systemColorBuffer = nullptr;
    LudraDestroyExternalSurface(surface->api, surface->engineDepthBuffer);
    LudraDestroyExternalSurface(surface->api, surface->systemDepthBuffer);
    surface->engineDepthBuffer = surface->systemDepthBuffer = nullptr;
}

void PrepareRenderingMTL(LudraDisplaySurfaceMTL* surface)
{
    // A layer has only a few drawables; letting go of the old one first keeps it from being held
    // while the next is requested.
    surface->drawable.reset();
    if (surface->layer == nullptr)
        return;
    surface->drawable = surface->layer->NextDrawable();
    // No drawable was free: the default framebuffer stays as it was and PresentMTL will skip this
    // display.
    if (surface->drawable == nullptr)
        return;
    surface->systemColorTexture = surface->drawable->GetTexture();
    if (surface->systemColorTexture == nullptr)
    {
        LudraDisableRenderBuffers(surface->engineColorBuffer, surface->engineDepthBuffer);
        return;
    }
    // The drawable's texture changes from frame to frame, so the surface that ends in it is set up
    // again each time: the blit's destination, the resolve destination or the engine's colour
    // buffer. The existing surface is passed in and the result stored back.
    if (surface->targetColorTexture != nullptr)
        surface->systemColorBuffer = LudraCreateExternalColorSurfaceMTL(
            surface->systemColorBuffer, surface->systemColorTexture, nullptr, SystemDesc(surface));
    else if (surface->targetMSAAColorTexture != nullptr)
        surface->engineColorBuffer = LudraCreateExternalColorSurfaceMTL(
            surface->engineColorBuffer, surface->targetMSAAColorTexture, surface->systemColorTexture,
            TargetDesc(surface));
    else
        surface->engineColorBuffer = LudraCreateExternalColorSurfaceMTL(
            surface->engineColorBuffer, surface->systemColorTexture, nullptr, TargetDesc(surface));
    if (EnginePair(surface))
        LudraSetAsDefaultFBOMetal(surface->engineColorBuffer, surface->engineDepthBuffer);
    else
        LudraSetAsDefaultFBOMetal(surface->systemColorBuffer, surface->systemDepthBuffer);
}

// Releasing both references lets the layer hand the drawable out again. It has to follow
// PresentMTL, which still needs the drawable.
void TeardownRenderingMTL(LudraDisplaySurfaceMTL* surface)
{
    surface->systemColorTexture.reset();
    surface->drawable.reset();
}

void PrepareFrameRenderingMTL(LudraDisplaySurfaceMTL* main)
{
    // fetch_add returns the value before the addition, so the first frame is number 1. The counter
    // advances even without a main display.
    const int frame = gFrameCounter.fetch_add(1, std::memory_order_seq_cst) + 1;
    if (main == nullptr)
        return;
    if (EnginePair(main))
        LudraStartMetalFrame(main->engineColorBuffer, main->engineDepthBuffer, frame);
    else
        LudraStartMetalFrame(main->systemColorBuffer, main->systemDepthBuffer, frame);
}

void TeardownFrameRenderingMTL()
{
    mtl::Ref<mtl::CommandBuffer> buffer = LudraPrepareEndMetalFrame();
    if (buffer == nullptr)
        return;
    // The number is copied into the handler, which runs once the GPU is done. By then the counter
    // may have moved on: frame 5 still reports 5 after frame 6 has begun.
    const int frame = gFrameCounter.load(std::memory_order_seq_cst);
    buffer->AddCompletedHandler([frame](mtl::CommandBuffer&) { LudraFinishedMetalFrame(frame); });
    // Metal takes completion handlers only before the commit, so this comes last.
    buffer->Commit();
}

void PreparePresentMTL(LudraDisplaySurfaceMTL* surface)
{
    // Runs ahead of the blit, so a screenshot has the target's size and not the scaled system
    // size.
    if (surface->allowScreenshot && LudraIsCaptureScreenshotRequested())
    {
        if (EnginePair(surface))
            LudraSetFBOMetal(surface->engineColorBuffer, surface->engineDepthBuffer);
        else
            LudraSetFBOMetal(surface->systemColorBuffer, surface->systemDepthBuffer);
        LudraCaptureScreenshot();
    }
    if (surface->targetColorTexture != nullptr)
    {
        PLATFORM_ASSERT(surface->systemColorBuffer != nullptr && surface->systemDepthBuffer != nullptr,
                        "surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0");
        // Moves both the default and the active framebuffer to the drawable, so the blit below,
        // for instance from 32 x 24 to 64 x 48, lands on the screen and not in the target it
        // reads.
        LudraSetAsDefaultFBOMetal(surface->systemColorBuffer, surface->systemDepthBuffer);
        LudraSetFBOMetal(surface->systemColorBuffer, surface->systemDepthBuffer);
        LudraBlitToSystemFBOMetal(surface->targetColorTexture, int(surface->targetWidth), int(surface->targetHeight),
                                  int(surface->systemWidth), int(surface->systemHeight));
    }
}

void PresentMTL(LudraDisplaySurfaceMTL* surface)
{
    if (surface->drawable == nullptr)
        return;
    // The present must be queued on the frame's command buffer before it is committed. The layer's
    // count goes up when a present is queued, not when it is shown.
    if (mtl::Ref<mtl::CommandBuffer> buffer = LudraCurrentMTLCommandBuffer())
    {
        buffer->PresentDrawable(surface->drawable);
        if (surface->layer != nullptr)
            surface->layer->presents++;
    }
}

// The number of the frame started last, or 0 before the first.
int LudraMetalFrameCounter()
{
    return gFrameCounter.load();
}
