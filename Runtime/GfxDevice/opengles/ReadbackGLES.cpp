/*
 * Copies pixels out of the framebuffer in use, to a CPU image, a render texture or a depth
 * texture. The colour paths share one pattern: remember the bound framebuffer, resolve a
 * multisampled source into a temporary surface if needed, copy, then rebind and destroy the
 * temporary. The depth path blits between two framebuffers and then reinstates the engine's own.
 * They work on the global active render target and on GL bindings, so the target must be active
 * before a call.
 */
#include "Runtime/GfxDevice/opengles/ReadbackGLES.h"

#include <algorithm>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/TexturesGLES.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"

namespace gles
{
namespace
{
// Counts temporaries made, not those alive: it goes up in the prepare step and never down.
int gTemporarySurfaces = 0;

GLint ReadbackBoundFramebuffer()
{
    GLint bound = 0;
    gCoreFuncGLES.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    return bound;
}

bool CanResolve()
{
    return gGraphicsCaps.gles.hasAppleMSAA || gGraphicsCaps.gles.hasBlitFramebuffer;
}

// Resolves the active colour target into a new single-sampled surface and leaves that surface's
// framebuffer bound for reading. Null means that nothing was made and the binding is unchanged.
// The caller owns the result and must hand it to the teardown with the binding it remembered
// beforehand.
RenderSurfaceGLES* PrepareReadback_ResolveMSAA(RenderSurfaceGLES* destination)
{
    RenderSurfaceGLES* source = static_cast<RenderSurfaceGLES*>(g_LudraFBO.color[0]);
    if (source == nullptr || !NeedsResolve(source, destination) || !CanResolve())
        return nullptr;
    RenderSurfaceBase description;
    // The temporary has the full source size even for a small copy, so the caller's x and y stay
    // valid in it.
    description.width = source->width;
    description.height = source->height;
    description.samples = 1;
    RenderSurfaceGLES* temporary = CreateColorRenderSurfaceFull(LudraRTFormatFromInternal(source->internalFormat),
                                                                GfxDevice::CreateTextureID(), 0, kTexDim2D, 0,
                                                                description);
    ++gTemporarySurfaces;
    ReadbackResolveMSAA(temporary);
    gCoreFuncGLES.glBindFramebuffer(GL_FRAMEBUFFER, GetFBOFromColorAttachment(temporary));
    return temporary;
}

void TeardownReadback_ResolveMSAA(GLint remembered, RenderSurfaceGLES* temporary)
{
    if (temporary == nullptr)
        return;
    // Rebinds first: deleting a framebuffer that is bound would drop the binding to 0.
    gCoreFuncGLES.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(remembered));
    DestroyRenderSurface(temporary);
}

// Also the list of formats that can be read back: 0 makes ReadbackImage refuse before it touches
// GL.
int BytesPerPixel(int format)
{
    switch (format)
    {
        case kTexFormatAlpha8: return 1;
        case kTexFormatRGB24: return 3;
        case kTexFormatRGBA32:
        case kTexFormatARGB32: return 4;
        case kTexFormatARGBFloat:
        case kTexFormatRGBAFloat: return 16;
        case kTexFormatRGB565: return 2;
        case kTexFormatRGBAHalf: return 8;
        default: return 0;
    }
}
}  // namespace

int GetReadbackTemporarySurfaceCount()
{
    return gTemporarySurfaces;
}

bool ReadbackImage(ImageReference& image, int x, int y, int width, int height, int destX, int destY)
{
    const int format = image.GetFormat();
    const int bytesPerPixel = BytesPerPixel(format);
    if (bytesPerPixel == 0 || image.GetImageData() == nullptr)
        return false;
    // Clip the rectangle to the image; the source moves with it.
    if (destX < 0)
    {
        // Example: destX -4 with width 16 becomes x + 4, width 12 and destX 0.
        x -= destX;
        width += destX;
        destX = 0;
    }
    if (destY < 0)
    {
        y -= destY;
        height += destY;
        destY = 0;
    }
    width = std::min(width, image.GetWidth() - destX);
    height = std::min(height, image.GetHeight() - destY);
    // A rectangle wholly outside the image is a success with nothing to copy. A 12 wide image with
    // destX 20 gives a width of -8 and ends here.
    if (width <= 0 || height <= 0)
        return true;

    const CoreFuncGLES& gl = gCoreFuncGLES;
    const GLint remembered = ReadbackBoundFramebuffer();
    RenderSurfaceGLES* temporary = PrepareReadback_ResolveMSAA(nullptr);
    // The default pack alignment of 4 would pad rows: 5 pixels of RGB24 are 15 bytes but would
    // take 16.
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GLenum pixelFormat = 0;
    GLenum type = 0;
    // ARGB32 has no matching GL format. Its pixel format stays 0, which rules out the direct read
    // and leaves the reordering to the blit below.
    if (format != kTexFormatARGB32)
    {
        const uint32_t internal = FullInternalFormat(format, false);
        pixelFormat = TextureFormatFromFullInternal(internal);
        type = DataTypeFromFullInternal(internal);
    }
    GLint preferredFormat = 0;
    GLint preferredType = 0;
    // The preferred pair depends on the bound framebuffer, so it is asked for after the resolve
    // has bound the temporary.
    gl.glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &preferredFormat);
    gl.glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &preferredType);
    const GLint halfType = GLint(gGraphicsCaps.gles.halfFloatType);
    // glReadPixels writes rows back to back here, so they must match the image's rows. Reading 100
    // RGBA32 pixels into a 128 wide image gives 400 bytes against at least 512, and goes through
    // the buffer.
    const bool tightRows = image.GetRowBytes() == width * bytesPerPixel;
    const bool direct =
        pixelFormat != 0 && tightRows &&
        ((GLint(pixelFormat) == preferredFormat && GLint(type) == preferredType && width == image.GetWidth()) ||
         (format == kTexFormatRGBAFloat && preferredType == halfType) ||
         (format == kTexFormatRGBAHalf && preferredType == GL_FLOAT));
    uint8_t* target = image.GetImageData() + int64_t(destY) * image.GetRowBytes() + int64_t(destX) * bytesPerPixel;
    if (direct)
    {
        gl.glReadPixels(x, y, width, height, pixelFormat, type, target);
    }
    else
    {
        // The buffered path reads RGBA, as floats for an ARGB float image on a half-float target
        // and as bytes otherwise. BlitImage then converts to the image's format and row length.
        const int readFormat =
            (preferredType == halfType && format == kTexFormatARGBFloat) ? kTexFormatRGBAFloat : kTexFormatRGBA32;
        const uint32_t internal = FullInternalFormat(readFormat, false);
        dynamic_array<uint8_t> buffer(kMemTempAlloc);
        buffer.resize_uninitialized(size_t(CalculateImageSize(width, height, readFormat)));
        gl.glReadPixels(x, y, width, height, TextureFormatFromFullInternal(internal), DataTypeFromFullInternal(internal),
                        buffer.data());
        ImageReference read(width, height, GetRowBytesFromWidthAndFormat(width, readFormat), readFormat, buffer.data());
        image.BlitImage(destX, destY, read);
    }
    TeardownReadback_ResolveMSAA(remembered, temporary);
    return true;
}

void GrabIntoRenderTexture(RenderSurfaceGLES* destination, RenderSurfaceGLES* source, int x, int y, int width,
                           int height)
{
    if (destination == nullptr || source == nullptr || destination->backBuffer)
        return;
    const CoreFuncGLES& gl = gCoreFuncGLES;
    const GLint remembered = ReadbackBoundFramebuffer();
    RenderSurfaceGLES* temporary = nullptr;
    // A whole-surface grab resolves straight into the destination. A partial one goes through a
    // temporary, because the resolve takes no rectangle.
    if (NeedsResolve(source, destination) && CanResolve())
    {
        if (x == 0 && y == 0 && width == source->width && height == source->height)
        {
            ReadbackResolveMSAA(destination);
            // The resolve may change the binding, so this early exit restores it as the teardown
            // does on the other path.
            gl.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(remembered));
            return;
        }
        temporary = PrepareReadback_ResolveMSAA(destination);
    }
    SetTexture(*g_DeviceStateGLES, destination->textureID, kTexDim2D, 0);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Copies from the bound framebuffer, either the temporary or the original one, to the corner
    // (0, 0) of level 0.
    gl.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
    TeardownReadback_ResolveMSAA(remembered, temporary);
}

void ReadbackDepthIntoRenderTexture(RenderSurfaceGLES* destination)
{
    const CoreFuncGLES& gl = gCoreFuncGLES;
    if (destination == nullptr || !gGraphicsCaps.gles.hasBlitFramebuffer || gl.glBlitFramebuffer == nullptr)
        return;
    const uint32_t target = GetFBOFromDepthAttachment(destination);
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, g_GlesFBOSetup.fbo);
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // Only depth is copied, so colour is switched off on both sides.
    if (gl.glReadBuffer != nullptr)
        gl.glReadBuffer(GL_NONE);
    if (gl.glDrawBuffers != nullptr)
    {
        const GLenum none = GL_NONE;
        gl.glDrawBuffers(1, &none);
    }
    // A depth blit accepts only GL_NEAREST, and both rectangles are equal, so nothing is scaled.
    gl.glBlitFramebuffer(0, 0, destination->width, destination->height, 0, 0, destination->width,
                         destination->height, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    // The read buffer belongs to the source framebuffer: give its colour back,
    // or later colour reads from it would read nothing.
    if (gl.glReadBuffer != nullptr)
        gl.glReadBuffer(g_GlesFBOSetup.fbo == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
    // Read and draw were bound to different framebuffers above; this puts the engine's own back.
    SetGlesFBODirect(g_GlesFBO);
}
}  // namespace gles
