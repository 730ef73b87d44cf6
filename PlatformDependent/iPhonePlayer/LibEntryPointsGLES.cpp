#include "PlatformDependent/iPhonePlayer/LibEntryPointsGLES.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/metal/RenderSurfaceMetal.h"
#include "Runtime/GfxDevice/metal/TexturesMetal.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/FrameBufferGLES.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
RenderSurfaceBase Description(const LudraRenderSurfaceDesc& description)
{
    RenderSurfaceBase made;
    made.width = description.width;
    made.height = description.height;
    made.samples = description.samples;
    made.backBuffer = description.backBuffer != 0;
    return made;
}

int gBlits = 0;
}  // namespace

RenderSurfaceBase* LudraCreateExternalSurfaceGLES(RenderSurfaceBase* surface, bool isColor, uint32_t texture,
                                                  uint32_t renderBuffer, uint32_t format,
                                                  const LudraRenderSurfaceDesc& description)
{
    RenderSurfaceGLES* record = static_cast<RenderSurfaceGLES*>(surface);
    const TextureID id = texture != 0 ? gles::TextureIDFromSurface(record, texture) : 0;
    return gles::CreateUpdateRenderSurface(record, isColor, kTexDim2D, id, renderBuffer, format, 0,
                                           Description(description));
}

RenderSurfaceBase* LudraCreateDummySurface(int api, RenderSurfaceBase* surface, bool isColor,
                                           const LudraRenderSurfaceDesc& description)
{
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
    if (api == 4)
    {
        // The textures stay the shell's; only the engine's record goes.
        if (TexturesMetal* textures = metal::GetTextureRegistry(); textures != nullptr && surface->textureID != 0)
            textures->RemoveCreatedTexture(surface->textureID);
        metal::DeallocRenderSurface(static_cast<RenderSurfaceMetal*>(surface));
        return;
    }
    if (surface->textureID != 0)
        TextureIdMap::RemoveTexture(surface->textureID);
    gles::DeallocRenderSurface(static_cast<RenderSurfaceGLES*>(surface));
}

void LudraDisableRenderBuffers(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (GfxDevice* device = GetUncheckedRealGfxDevice(); device != nullptr && device->GetRenderer() == kGfxRendererMetal)
    {
        for (RenderSurfaceBase*& attached : metal::g_LudraFBO.color)
            if (attached != nullptr && (attached == color || attached == depth))
                attached = nullptr;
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
    GfxRenderTargetSetup setup;
    gles::FillFBOAttachments(setup, color, depth);
    gles::SetActiveFBO(setup);
}

void LudraBlitToSystemFB(uint32_t texture, int sourceWidth, int sourceHeight, int destWidth, int destHeight)
{
    const CoreFuncGLES& gl = gCoreFuncGLES;
    gles::PrepareDrawIntoActiveFBO();
    if (gl.glBlitFramebuffer == nullptr)
    {
        static bool said = false;
        if (!said)
            printf_console("OpenGLES: no framebuffer blit; the target texture is not shown\n");
        said = true;
        return;
    }
    // The texture is read through a framebuffer of its own; the scaling is
    // the only filtering.
    GLuint reader = 0;
    gl.glGenFramebuffers(1, &reader);
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, reader);
    gl.glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gles::g_GlesFBOSetup.fbo);
    const bool same = sourceWidth == destWidth && sourceHeight == destHeight;
    gl.glBlitFramebuffer(0, 0, sourceWidth, sourceHeight, 0, 0, destWidth, destHeight, GL_COLOR_BUFFER_BIT,
                         same ? GL_NEAREST : GL_LINEAR);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, gles::g_GlesFBOSetup.fbo);
    gl.glDeleteFramebuffers(1, &reader);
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
