/*
 * Turns the shell's GL names and size descriptions into engine surface records and passes
 * framebuffer work on to the gles layer. A surface is created or updated first; its colour and
 * depth records can then be registered with a framebuffer, made the default or bound. The dummy
 * and destroy calls also serve Metal, so the api code passed must match the kind of record. The
 * blit goes through the render manager and the screen manager's blit texture, and puts the window
 * rectangle and viewport back afterwards.
 */
#include "PlatformDependent/iPhonePlayer/LibEntryPointsGLES.h"

#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Graphics/LowerResBlitTexture.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/GfxDevice/metal/RenderSurfaceMetal.h"
#include "Runtime/GfxDevice/metal/TexturesMetal.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/FrameBufferGLES.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Copies the shell's values unchecked; the back-buffer flag arrives as an int, and any non-zero
// value counts as true.
RenderSurfaceBase Description(const LudraRenderSurfaceDesc& description)
{
    RenderSurfaceBase made;
    made.width = description.width;
    made.height = description.height;
    made.samples = description.samples;
    made.backBuffer = description.backBuffer != 0;
    return made;
}

// Counts the blits that reached the draw; a call that returns early leaves it alone.
int gBlits = 0;
}  // namespace

RenderSurfaceBase* LudraCreateExternalSurfaceGLES(RenderSurfaceBase* surface, bool isColor, uint32_t texture,
                                                  uint32_t renderBuffer, uint32_t format,
                                                  const LudraRenderSurfaceDesc& description)
{
    RenderSurfaceGLES* record = static_cast<RenderSurfaceGLES*>(surface);
    // Texture name 0 means the surface has no texture, so it gets id 0 and no id is looked up. The
    // record may be null here, when a new surface is being made.
    const TextureID id = texture != 0 ? gles::TextureIDFromSurface(record, texture) : 0;
    return gles::CreateUpdateRenderSurface(record, isColor, kTexDim2D, id, renderBuffer, format, 0,
                                           Description(description));
}

RenderSurfaceBase* LudraCreateDummySurface(int api, RenderSurfaceBase* surface, bool isColor,
                                           const LudraRenderSurfaceDesc& description)
{
    // Code 4 takes the Metal path and every other value the GLES one. The casts are unchecked, so
    // a surface being updated must have been made under the same api. Both paths give id 0 and
    // mark the surface as never used, since no GL or Metal object stands behind it.
    if (api == 4)
        return metal::CreateUpdateRenderSurface(static_cast<RenderSurfaceMetal*>(surface), isColor, 0,
                                                kSurfaceCreateNeverUsed,
                                                RenderSurfaceDesc {description.width, description.height,
                                                                   description.samples, description.backBuffer != 0});
    return gles::CreateUpdateRenderSurface(static_cast<RenderSurfaceGLES*>(surface), isColor, kTexDim2D, 0, 0, 0,
                                           kSurfaceCreateNeverUsed, Description(description));
}

void LudraDestroyExternalSurface(int api, RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return;
    // The code must be the one the record was made with: it decides which type the pointer is cast
    // to and which allocator gets the record back.
    if (api == 4)
    {
        // The textures stay the shell's; only the engine's record goes.
        if (TexturesMetal* textures = metal::GetTextureRegistry(); textures != nullptr && surface->textureID != 0)
            textures->RemoveCreatedTexture(surface->textureID);
        metal::DeallocRenderSurface(static_cast<RenderSurfaceMetal*>(surface));
        return;
    }
    // The id is read from the record, so its table entry has to go before the record is freed.
    if (surface->textureID != 0)
        TextureIdMap::RemoveTexture(surface->textureID);
    gles::DeallocRenderSurface(static_cast<RenderSurfaceGLES*>(surface));
}

void LudraDisableRenderBuffers(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // The device may not exist yet or any more; a null one takes the GLES path below.
    if (GfxDevice* device = GetUncheckedRealGfxDevice(); device != nullptr && device->GetRenderer() == kGfxRendererMetal)
    {
        // Iterates by reference so that the slot in the shared target itself is cleared, not a
        // copy. Slots holding other surfaces stay attached.
        for (RenderSurfaceBase*& attached : metal::g_LudraFBO.color)
            if (attached != nullptr && (attached == color || attached == depth))
                attached = nullptr;
        // Both arguments are compared here too, so neither surface stays behind whichever way
        // round the pair was passed.
        if (metal::g_LudraFBO.depth == color || metal::g_LudraFBO.depth == depth)
            metal::g_LudraFBO.depth = nullptr;
        return;
    }
    gles::HandleRenderSurfaceDelete(color, false);
    gles::HandleRenderSurfaceDelete(depth, false);
}

void LudraRegisterFBO(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer)
{
    gles::RegisterFBOForAttachments(color, depth, framebuffer);
}

void LudraSetAsDefaultFBO(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    gles::SetAsDefaultFBO(color, depth);
}

void LudraSetFBO(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // Binds the pair for the rendering that follows; the default framebuffer is set separately, by
    // LudraSetAsDefaultFBO.
    GfxRenderTargetSetup setup;
    gles::FillFBOAttachments(setup, color, depth);
    gles::SetActiveFBO(setup);
}

void LudraBlitToSystemFB(uint32_t texture, int sourceWidth, int sourceHeight, int destWidth, int destHeight)
{
    RenderManager* renderManager = GetRenderManagerPtr();
    ScreenManager* screenManager = GetScreenManagerPtr();
    // The source sizes must be positive because the texel size below divides by them.
    if (!IsGfxDevice() || renderManager == nullptr || screenManager == nullptr || sourceWidth <= 0 ||
        sourceHeight <= 0)
    {
        // Static, so the message is printed once per process even if the shell asks for a blit at
        // every frame.
        static bool said = false;
        if (!said)
            printf_console("OpenGLES: no engine graphics to draw the target texture with; it is not shown\n");
        said = true;
        return;
    }
    LowerResBlitTexture* blit = screenManager->GetBlitTexture();
    // Returns before any render state has been changed, so there is nothing to restore.
    if (blit == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    // The blit sets both to the destination's size, so the caller's values are kept and put back
    // at the end.
    const Rectf savedRect = renderManager->GetWindowRect();
    const RectInt savedViewPort = renderManager->GetCurrentViewPort();
    const Rectf target(0.0f, 0.0f, float(destWidth), float(destHeight));
    renderManager->SetWindowRect(target);
    renderManager->SetCurrentViewPort(RectfToRectInt(target));

    blit->SetSize(sourceWidth, sourceHeight);
    // One texel in texture coordinates: a 640 by 320 source gives 0.0015625 and 0.003125.
    blit->SetTexelSize(1.0f / float(sourceWidth), 1.0f / float(sourceHeight));
    // Points the blit texture's engine id at the shell's GL texture. This is done on each call, so
    // the shell may pass a different texture every time.
    TextureIdMap::UpdateTexture(blit->GetTextureID(), texture);

    // Only colour is cleared. The depth state set next turns depth writing and testing off, so old
    // depth values can't hide the drawn texture.
    device.Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 0), 0.0f, 0);
    GfxDepthState noDepth;
    noDepth.depthWrite = 0;
    noDepth.depthFunc = kFuncDisabled;
    device.SetDepthState(device.CreateDepthState(noDepth));
    ImageFilters::Blit(blit, nullptr);

    // Both are restored after the draw, which depends on the destination values.
    renderManager->SetWindowRect(savedRect);
    renderManager->SetCurrentViewPort(savedViewPort);
    ++gBlits;
}

void LudraInvalidateFramebufferState()
{
    gles::InvalidateActiveFramebufferState();
}

int LudraBlitToSystemFBCount()
{
    return gBlits;
}
