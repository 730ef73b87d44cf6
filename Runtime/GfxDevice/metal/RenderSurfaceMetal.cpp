/*
 * Keeps one selected render target and moves it through three states: set, pass open and finished.
 * SetRenderTarget only records the attachments; the first draw, through
 * PrepareRenderTargetIfNeeded, or the first clear builds the pass descriptor from them and opens
 * the encoder. Finishing ends the encoder and forgets the main attachments, after which draws and
 * clears are dropped until another selection. The surface functions create the textures that those
 * attachments point to and enter them in the texture registry when they carry an id. The frame
 * functions supply the command buffer that passes are encoded into and hand it over at the end.
 * All of this works on unguarded globals, so the calls depend on their order.
 */
#include "Runtime/GfxDevice/metal/RenderSurfaceMetal.h"

#include <algorithm>

#include "Runtime/GfxDevice/metal/BuffersMetal.h"
#include "Runtime/GfxDevice/metal/MetalContext.h"
#include "Runtime/GfxDevice/metal/TexturesMetal.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Utilities/LogAssert.h"

namespace metal
{
// Holds plain pointers, so a selected surface must stay alive until its pass has ended: opening
// the pass and ending it both read the surface.
FramebufferAttachmentsMetal g_LudraFBO;
// Starting as finished means that a draw before the first SetRenderTarget is warned about and
// dropped.
int g_LudraFBOState = kFBOTargetFinished;
int g_LudraFBOGeneration = 0;
uint64_t g_EncoderSerial = 0;
RectT<int> g_LudraFBOViewport {0, 0, 0, 0};
RectT<int> g_LudraFBOScissor {0, 0, 0, 0};
RenderSurfaceMetal g_BackBufferColorSurface;
RenderSurfaceMetal g_BackBufferDepthSurface;

namespace
{
TexturesMetal* gTextures = nullptr;
ClearQuadFunction gClearQuad = nullptr;
// Shared by draws and clears, so a frame that drops both still logs one warning.
int gGapWarningFrame = -1;

// The cast is unchecked: every surface handed to this code must have been created as a
// RenderSurfaceMetal.
RenderSurfaceMetal* AsMetal(RenderSurfaceBase* surface)
{
    return static_cast<RenderSurfaceMetal*>(surface);
}

// The result is always false, so a caller can return it directly as its own failure.
bool WarnGap(const char* what)
{
    if (FirstTimeThisFrame(gGapWarningFrame))
        WarningString(std::string("Metal: ") + what +
                      " after the render target was finished and before a new one was selected; dropped");
    return false;
}

void UpdateViewport()
{
    if (g_CurrentEncoder == nullptr)
        return;
    const RectT<int>& r = g_LudraFBOViewport;
    g_CurrentEncoder->SetViewport(mtl::Viewport {double(r.x), double(r.y), double(r.width), double(r.height), 0.0,
                                                 1.0});
}

void UpdateScissor()
{
    if (g_CurrentEncoder == nullptr)
        return;
    const RectT<int>& r = g_LudraFBOScissor;
    // Negative values are raised to 0 before the conversion, since -1 as size_t would become an
    // enormous number.
    g_CurrentEncoder->SetScissorRect(mtl::ScissorRect {size_t(std::max(r.x, 0)), size_t(std::max(r.y, 0)),
                                                       size_t(std::max(r.width, 0)), size_t(std::max(r.height, 0))});
}

// A requested clear wins over the surface's own setting. Otherwise a loadAction of 2 lets the old
// contents go and any other value loads them.
uint32_t LoadActionFor(const RenderSurfaceBase& surface, bool clear)
{
    if (clear)
        return mtl::kLoadActionClear;
    return surface.loadAction == 2 ? mtl::kLoadActionDontCare : mtl::kLoadActionLoad;
}

// Opens the pass for the recorded target. Bits 1, 2 and 4 of clearFlags clear colour, depth and
// stencil; with 3, colour and depth are cleared and stencil follows its surface's load action. If
// the descriptor, command buffer or encoder cannot be had, the state stays as it was, so the next
// draw or clear tries again.
void SetupMetalFBO(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil)
{
    if (g_CurrentCommandBuffer == nullptr)
        StartFrameRendering();
    mtl::Ref<mtl::RenderPassDescriptor> pass = NewDescriptor<mtl::RenderPassDescriptor>(g_Classes.renderPass);
    if (pass == nullptr || g_CurrentCommandBuffer == nullptr)
        return;
    const FramebufferAttachmentsMetal& fbo = g_LudraFBO;
    for (int i = 0; i < fbo.colorCount && i < 8; ++i)
    {
        RenderSurfaceMetal* surface = AsMetal(fbo.color[i]);
        // Surfaces without a texture, dummies among them, leave their slot unset, and the other
        // attachments keep their own indices.
        if (surface == nullptr || surface->texture == nullptr)
            continue;
        auto a = NewDescriptor<mtl::RenderPassColorAttachmentDescriptor>(g_Classes.renderPassColorAttachment);
        if (a == nullptr)
            continue;
        a->texture = surface->texture;
        a->slice = size_t(fbo.cubemapFace);
        a->clearColor = mtl::ClearColor {color.r, color.g, color.b, color.a};
        a->level = size_t(fbo.mipLevel);
        a->loadAction = LoadActionFor(*surface, (clearFlags & 1) != 0);
        a->storeAction = surface->storeAction == 1 ? mtl::kStoreActionDontCare : mtl::kStoreActionStore;
        // Multisampled colour is resolved by the pass, whatever its store action.
        if (surface->samples >= 2)
        {
            a->storeAction = mtl::kStoreActionMultisampleResolve;
            // The resolve fills the single-sample texture made by CreateColorRenderSurfaceFull;
            // the samples themselves are not kept after the pass.
            a->resolveTexture = surface->extraTexture;
        }
        pass->colorAttachments[i] = a;
    }
    if (RenderSurfaceMetal* surface = AsMetal(fbo.depth); surface != nullptr)
    {
        // Multisampled depth is discarded whatever the surface asks for: the extra texture of a
        // depth surface is its stencil, so there is nothing to resolve into.
        const uint32_t store = surface->storeAction == 1 || surface->samples >= 2 ? mtl::kStoreActionDontCare
                                                                                 : mtl::kStoreActionStore;
        if (surface->texture != nullptr)
        {
            auto a = NewDescriptor<mtl::RenderPassDepthAttachmentDescriptor>(g_Classes.renderPassDepthAttachment);
            if (a != nullptr)
            {
                a->texture = surface->texture;
                a->slice = size_t(fbo.cubemapFace);
                a->clearDepth = depth;
                a->loadAction = LoadActionFor(*surface, (clearFlags & 2) != 0);
                a->storeAction = store;
                pass->depthAttachment = a;
            }
        }
        // Stencil lives in a texture of its own and is attached separately, sharing the store
        // action worked out for depth.
        if (surface->extraTexture != nullptr)
        {
            auto a =
                NewDescriptor<mtl::RenderPassStencilAttachmentDescriptor>(g_Classes.renderPassStencilAttachment);
            if (a != nullptr)
            {
                a->texture = surface->extraTexture;
                a->slice = size_t(fbo.cubemapFace);
                a->clearStencil = uint32_t(stencil);
                a->loadAction = LoadActionFor(*surface, (clearFlags & 4) != 0);
                a->storeAction = store;
                pass->stencilAttachment = a;
            }
        }
    }
    g_CurrentEncoder = g_CurrentCommandBuffer->RenderCommandEncoderWithDescriptor(*pass);
    if (g_CurrentEncoder == nullptr)
        return;
    ++g_EncoderSerial;
    g_LudraFBOState = kFBOPassOpen;
    // A new encoder inherits nothing from the one before, so the recorded rectangles have to be
    // sent again. This is also how values set while no pass was open take effect.
    UpdateViewport();
    UpdateScissor();
}
}  // namespace

void SetTextureRegistry(TexturesMetal* textures)
{
    gTextures = textures;
}

TexturesMetal* GetTextureRegistry()
{
    return gTextures;
}

void SetClearQuadFunction(ClearQuadFunction function)
{
    gClearQuad = function;
}

void SetRenderTarget(const FramebufferAttachmentsMetal& attachments)
{
    // Must come before the copy, because ending the old pass still reads the old attachments for
    // mip generation. Finishing also nulls entries of g_LudraFBO, so the argument must not be
    // g_LudraFBO itself.
    FinishCurrentRenderTarget();
    g_LudraFBO = attachments;
    g_LudraFBOState = kFBOTargetSet;
    ++g_LudraFBOGeneration;
    const RenderSurfaceBase* color = g_LudraFBO.color[0];
    // The rectangles cover the selected mip level: a surface 1024 wide at level 2 gives 256. They
    // replace earlier ones, so a custom viewport or scissor has to be set after the selection.
    const int w = color != nullptr ? color->width >> g_LudraFBO.mipLevel : 0;
    const int h = color != nullptr ? color->height >> g_LudraFBO.mipLevel : 0;
    g_LudraFBOViewport = RectT<int>(0, 0, w, h);
    g_LudraFBOScissor = RectT<int>(0, 0, w, h);
}

bool PrepareRenderTargetIfNeeded()
{
    // After EndPassKeepingState the state still says open but the encoder is gone, so the answer
    // is false until the state is changed or a target is selected.
    if (g_LudraFBOState == kFBOPassOpen)
        return g_CurrentEncoder != nullptr;
    if (g_LudraFBOState == kFBOTargetFinished)
        return WarnGap("a draw");
    // With no clear bits the colour, depth and stencil values passed here have no effect; the
    // surfaces' load actions decide.
    SetupMetalFBO(0, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
    return g_CurrentEncoder != nullptr;
}

void EndPassKeepingState()
{
    if (g_LudraFBOState != kFBOPassOpen)
        return;
    // Metal allows one active encoder per command buffer, so the render encoder has to end before
    // the blit encoder below is made.
    if (g_CurrentEncoder != nullptr)
        g_CurrentEncoder->EndEncoding();
    g_CurrentEncoder.reset();
    RenderSurfaceMetal* color = AsMetal(g_LudraFBO.color[0]);
    // Mips are generated for colour 0 alone, and only when it has both a mip chain and automatic
    // generation. The blit follows the pass in the same command buffer and therefore reads what
    // the pass has just stored.
    if (color != nullptr && color->texture != nullptr && (color->flags & kSurfaceCreateMipmap) != 0 &&
        (color->flags & kSurfaceCreateAutoGenMips) != 0 && g_CurrentCommandBuffer != nullptr)
        if (mtl::Ref<mtl::BlitCommandEncoder> blit = g_CurrentCommandBuffer->NewBlitCommandEncoder())
        {
            blit->GenerateMipmapsForTexture(color->texture.get());
            blit->EndEncoding();
        }
}

void FinishCurrentRenderTarget()
{
    // A target that was selected but never drawn to or cleared has no pass to end and stays
    // selected.
    if (g_LudraFBOState != kFBOPassOpen)
        return;
    EndPassKeepingState();
    g_LudraFBO.color[0] = nullptr;
    g_LudraFBO.depth = nullptr;
    g_LudraFBOState = kFBOTargetFinished;
}

// What a clear does depends on the state. Right after a selection it costs no drawing, as it
// becomes the load action of the pass it opens; with no target it is dropped with a warning;
// inside an open pass, where load actions are already spent, it is handed to the quad function,
// and nothing happens if none is installed.
void ClearRenderTarget(uint32_t flags, const ColorRGBAf& color, float depth, int stencil)
{
    if (g_LudraFBOState == kFBOTargetSet)
    {
        SetupMetalFBO(flags, color, depth, stencil);
        return;
    }
    if (g_LudraFBOState == kFBOTargetFinished)
    {
        WarnGap("a clear");
        return;
    }
    if (gClearQuad != nullptr)
        gClearQuad(flags, color, depth, stencil);
}

void SetActiveViewport(const RectT<int>& rect)
{
    // Recorded even when no pass is open, since SetupMetalFBO sends the stored rectangle once
    // there is an encoder.
    g_LudraFBOViewport = rect;
    if (g_LudraFBOState == kFBOPassOpen)
        UpdateViewport();
}

void SetActiveScissor(const RectT<int>& rect)
{
    g_LudraFBOScissor = rect;
    if (g_LudraFBOState == kFBOPassOpen)
        UpdateScissor();
}

// Metal has no switch for the scissor test, so disabling it means widening the rectangle to the
// size of colour 0.
void DisableScissor()
{
    const RenderSurfaceBase* color = g_LudraFBO.color[0];
    SetActiveScissor(RectT<int>(0, 0, color != nullptr ? color->width : 0, color != nullptr ? color->height : 0));
}

// --- Surfaces ---

RenderSurfaceMetal* CreateDummySurface(bool isColor, const RenderSurfaceDesc& desc)
{
    auto* surface = new RenderSurfaceMetal();
    surface->samples = 1;
    surface->colorSurface = isColor;
    surface->width = desc.width;
    surface->height = desc.height;
    surface->backBuffer = desc.backBuffer;
    surface->flags = kSurfaceCreateNeverUsed;
    return surface;
}

bool IsDummySurface(const RenderSurfaceBase* surface)
{
    return surface != nullptr && (surface->flags & kSurfaceCreateNeverUsed) != 0;
}

RenderSurfaceMetal* CreateUpdateRenderSurface(RenderSurfaceMetal* surface, bool isColor, TextureID texture,
                                              uint32_t flags, const RenderSurfaceDesc& desc)
{
    // The never-used flag takes precedence over all others, which are discarded, and the texture
    // id is not recorded.
    if ((flags & kSurfaceCreateNeverUsed) != 0)
    {
        if (surface == nullptr)
            return CreateDummySurface(isColor, desc);
        static_cast<RenderSurfaceBase&>(*surface) = RenderSurfaceBase();
        surface->samples = 1;
        surface->colorSurface = isColor;
        surface->width = desc.width;
        surface->height = desc.height;
        surface->backBuffer = desc.backBuffer;
        surface->flags = kSurfaceCreateNeverUsed;
        return surface;
    }
    if (surface == nullptr)
        surface = new RenderSurfaceMetal();
    // Assigning through the base type puts the shared fields, load and store actions included,
    // back to their defaults. The two texture references belong to the derived type and are not
    // touched.
    static_cast<RenderSurfaceBase&>(*surface) = RenderSurfaceBase();
    surface->colorSurface = isColor;
    surface->width = desc.width;
    surface->height = desc.height;
    surface->flags = flags;
    // A request for 0 samples becomes 1 and one for 8 becomes 4.
    surface->samples = std::clamp(desc.samples, 1, 4);
    surface->backBuffer = desc.backBuffer;
    surface->textureID = texture;
    return surface;
}

namespace
{
// Creates the main texture and returns its descriptor, from which the callers derive the resolve
// or stencil texture. Null means that the descriptor class or the device was not available; a
// failed texture is logged but still returns the descriptor, so callers must look at
// surface.texture to learn of it.
mtl::Ref<mtl::TextureDescriptor> InitRenderSurfaceMetal(RenderSurfaceMetal& surface, TextureDimension dimension,
                                                        uint32_t pixelFormat)
{
    mtl::Ref<mtl::TextureDescriptor> d = NewDescriptor<mtl::TextureDescriptor>(g_Classes.texture);
    if (d == nullptr || g_Device == nullptr)
        return nullptr;
    d->textureType = dimension == kTexDimCUBE ? mtl::kTextureTypeCube
                                              : (surface.samples > 1 ? mtl::kTextureType2DMultisample
                                                                     : mtl::kTextureType2D);
    d->width = size_t(std::max(surface.width, 0));
    d->height = size_t(std::max(surface.height, 0));
    d->depth = 1;
    d->pixelFormat = pixelFormat;
    d->arrayLength = 1;
    d->mipmapLevelCount = (surface.flags & kSurfaceCreateMipmap) != 0
                              ? size_t(CalculateMipMapCount3D(surface.width, surface.height, 1))
                              : 1;
    d->sampleCount = size_t(std::min(surface.samples, 4));
    surface.texture = g_Device->NewTextureWithDescriptor(*d);
    if (surface.texture == nullptr)
        ErrorString("Metal: could not create a render surface texture of " + std::to_string(surface.width) + "x" +
                    std::to_string(surface.height) + " in pixel format " + std::to_string(pixelFormat));
    // An id of 0 stands for no engine texture, so such a surface stays out of the registry.
    if (surface.textureID != 0 && surface.texture != nullptr && gTextures != nullptr)
        gTextures->AddCreatedTexture(surface.textureID, surface.texture, false);
    return d;
}
}  // namespace

RenderSurfaceMetal* CreateColorRenderSurfaceFull(int format, TextureID texture, TextureDimension dimension,
                                                 uint32_t flags, const RenderSurfaceDesc& desc)
{
    const uint32_t pixelFormat = RenderTexturePixelFormat(format, (flags & kSurfaceCreateSRGB) != 0);
    RenderSurfaceMetal* surface = CreateUpdateRenderSurface(nullptr, true, texture, flags, desc);
    surface->format = format;
    if (IsDummySurface(surface))
        return surface;
    mtl::Ref<mtl::TextureDescriptor> d = InitRenderSurfaceMetal(*surface, dimension, pixelFormat);
    if (d != nullptr && surface->samples > 1)
    {
        // Works on a copy of the descriptor that keeps size and format. With 4 samples the main
        // texture is a 4-sample one and this one has a single sample.
        mtl::TextureDescriptor resolve = *d;
        resolve.sampleCount = 1;
        resolve.textureType = mtl::kTextureType2D;
        surface->extraTexture = g_Device->NewTextureWithDescriptor(resolve);
    }
    return surface;
}

RenderSurfaceMetal* CreateDepthRenderSurfaceFull(int depthFormat, TextureID texture, TextureDimension dimension,
                                                 uint32_t flags, const RenderSurfaceDesc& desc)
{
    RenderSurfaceMetal* surface = CreateUpdateRenderSurface(nullptr, false, texture, flags, desc);
    surface->format = depthFormat;
    // Depth format 0 gives a surface with no texture that is nevertheless not a dummy; a pass
    // using it simply has no depth attachment.
    if (IsDummySurface(surface) || depthFormat == 0)
        return surface;
    mtl::Ref<mtl::TextureDescriptor> d = InitRenderSurfaceMetal(*surface, dimension, DepthPixelFormat(depthFormat));
    if (d != nullptr && StencilPixelFormat(depthFormat) != 0)
    {
        // The stencil texture copies size, type and sample count from the depth texture, so both
        // fit the same pass.
        mtl::TextureDescriptor stencil = *d;
        stencil.pixelFormat = StencilPixelFormat(depthFormat);
        surface->extraTexture = g_Device->NewTextureWithDescriptor(stencil);
    }
    return surface;
}

void DestroyRenderSurface(RenderSurfaceMetal* surface)
{
    if (surface == nullptr)
        return;
    // The registry entry is removed first, while the surface and its id can still be read.
    if (surface->textureID != 0 && gTextures != nullptr)
        gTextures->RemoveCreatedTexture(surface->textureID);
    delete surface;
}

// Unlike DestroyRenderSurface this leaves the registry entry in place; only the surface and its
// own references go.
void DeallocRenderSurface(RenderSurfaceMetal* surface)
{
    delete surface;
}

// --- Frames ---

void StartFrameRendering()
{
    // The queue is fetched again on every call, but an existing command buffer is kept, so calling
    // this twice in a frame, or from SetupMetalFBO, loses no encoded work.
    if (GetShellFunctions().getCommandQueue != nullptr)
        g_CommandQueue = GetShellFunctions().getCommandQueue();
    if (g_CurrentCommandBuffer == nullptr && g_CommandQueue != nullptr)
        g_CurrentCommandBuffer = g_CommandQueue->NewCommandBuffer();
}

void SetAsDefaultFBO(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (color != nullptr)
    {
        // The base assignment does not cover the textures, so they are copied one by one. The
        // back-buffer objects keep their addresses, and a null argument leaves the previous values
        // of that surface.
        static_cast<RenderSurfaceBase&>(g_BackBufferColorSurface) = *color;
        g_BackBufferColorSurface.texture = AsMetal(color)->texture;
        g_BackBufferColorSurface.extraTexture = AsMetal(color)->extraTexture;
    }
    if (depth != nullptr)
    {
        static_cast<RenderSurfaceBase&>(g_BackBufferDepthSurface) = *depth;
        g_BackBufferDepthSurface.texture = AsMetal(depth)->texture;
        g_BackBufferDepthSurface.extraTexture = AsMetal(depth)->extraTexture;
    }
}

mtl::Ref<mtl::CommandBuffer> PrepareEndFrame()
{
    // Passes the buffer to the caller and leaves the global null, which makes the next
    // StartFrameRendering create a new one. An open pass is not ended here; it has to be finished
    // before the buffer is committed.
    mtl::Ref<mtl::CommandBuffer> buffer = std::move(g_CurrentCommandBuffer);
    g_CurrentCommandBuffer.reset();
    return buffer;
}

void RestartCommandBuffer()
{
    // Replaces the buffer even if one is present and does not commit the old one, so the caller
    // must have ended its encoder and dealt with it beforehand.
    g_CurrentCommandBuffer = g_CommandQueue != nullptr ? g_CommandQueue->NewCommandBuffer() : nullptr;
}
}  // namespace metal
