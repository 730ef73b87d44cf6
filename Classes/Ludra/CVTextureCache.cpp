/*
 * Hands out opaque handles for textures whose pixels the processor can read. With Metal the
 * texture is built on the buffer's own bytes, so drawing lands there directly. With OpenGL ES an
 * ordinary texture is made and UpdateCVPixelBufferFromTexture reads it back. A caller makes the
 * cache, then a pixel buffer, then a texture over it, or the last two in one call. The texture
 * keeps a plain pointer to its buffer, so the buffer must outlive any update made through that
 * texture.
 */
#include "Classes/Ludra/CVTextureCache.h"

#include <GLES3/gl3.h>

#include <cstdio>
#include <memory>
#include <utility>

#include "Classes/Ludra/DisplayManager.h"
#include "Classes/Ludra/RenderingSurfaceGLES.h"
#include "Classes/Ludra/RenderingSurfaceMTL.h"
#include "Classes/LudraAppController.h"
#include "Platform/Native/Metal/Metal.h"
#include "Platform/Native/UIKit/UIKit.h"

namespace
{
// Bound to the main screen's context (OpenGL ES) or to the shell's device (Metal).
struct TextureCache
{
    // Borrowed: releasing the cache leaves the context alone. A cache has either this or a device,
    // and a non-null device is what later selects the Metal path.
    EAGLContext* context = nullptr;
    mtl::Ref<mtl::Device> device;
};

// Tight rows of BGRA pixels. A Metal texture uses these bytes themselves; an
// OpenGL ES texture is copied into them at present.
struct PixelBuffer
{
    unsigned width = 0;
    unsigned height = 0;
    mtl::Ref<mtl::Buffer> bgra;
};

struct CacheTexture
{
    // Stays 0 for a Metal texture, which is how release and update tell the two kinds apart.
    GLuint texture = 0;
    mtl::Ref<mtl::Texture> metal;
    PixelBuffer* buffer = nullptr;
};

// Statuses as the platform would report them.
constexpr int kInvalidArgument = -6661;

// No platform buffer can be bigger than this many pixels on a side.
constexpr unsigned kMaxSide = 16384;
}  // namespace

void* CreateCVTextureCache()
{
    if (LudraSelectedRenderingAPI() == apiMetal)
    {
        mtl::Ref<mtl::Device> device = LudraGetMetalDeviceObject();
        if (device == nullptr)
        {
            std::printf("Error at CVOpenGLESTextureCacheCreate: %d\n", kInvalidArgument);
            return nullptr;
        }
        TextureCache* cache = new TextureCache();
        cache->device = std::move(device);
        return cache;
    }
    // Null until the main display has its OpenGL ES record, so the cache cannot be made before
    // that display's initRendering.
    EAGLContext* context = LudraGetMainScreenContextGLES();
    if (context == nullptr)
    {
        std::printf("Error at CVOpenGLESTextureCacheCreate: %d\n", kInvalidArgument);
        return nullptr;
    }
    TextureCache* cache = new TextureCache();
    cache->context = context;
    return cache;
}

void* CreatePixelBufferForCVTextureCache(unsigned width, unsigned height)
{
    // The limit also bounds the allocation: 16384 x 16384 x 4 is 1,073,741,824 bytes, which still
    // fits in 32 bits.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    PixelBuffer* buffer = new PixelBuffer();
    buffer->width = width;
    buffer->height = height;
    // The cast comes first so that the whole product is computed as size_t. 640 x 480 gives
    // 1,228,800 bytes.
    buffer->bgra = std::make_shared<mtl::Buffer>(size_t(width) * height * 4);
    return buffer;
}

void* CreateTextureFromCVTextureCache(void* cache, void* pixelBuffer, unsigned width, unsigned height)
{
    PixelBuffer* buffer = static_cast<PixelBuffer*>(pixelBuffer);
    // The size must match the buffer's exactly, because the row length and the later read-back
    // both depend on it. A refused size arrives here as a null buffer, so
    // CreateReadableRTFromCVTextureCache needs no check of its own.
    if (cache == nullptr || buffer == nullptr || buffer->width != width || buffer->height != height)
    {
        std::printf("Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d\n", kInvalidArgument);
        return nullptr;
    }
    if (static_cast<TextureCache*>(cache)->device != nullptr)
    {
        mtl::TextureDescriptor d;
        d.pixelFormat = mtl::kPixelFormatBGRA8Unorm;
        d.width = width;
        d.height = height;
        // The row length must equal the buffer's tight rows: a width of 640 gives 2560 bytes.
        mtl::Ref<mtl::Texture> metal = buffer->bgra->NewTextureWithDescriptor(d, 0, size_t(width) * 4);
        if (metal == nullptr)
        {
            std::printf("Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d\n", kInvalidArgument);
            return nullptr;
        }
        CacheTexture* texture = new CacheTexture();
        texture->buffer = buffer;
        texture->metal = std::move(metal);
        return texture;
    }
    CacheTexture* texture = new CacheTexture();
    texture->buffer = buffer;
    glGenTextures(1, &texture->texture);
    glBindTexture(GL_TEXTURE_2D, texture->texture);
    // Reserves storage without filling it; the contents are undefined until something is drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(width), GLsizei(height), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Leaves no 2D texture bound on the active unit, so a caller that had one bound must bind it
    // again.
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

void* CreateReadableRTFromCVTextureCache(void* cache, unsigned width, unsigned height, void** pixelBuffer)
{
    void* buffer = CreatePixelBufferForCVTextureCache(width, height);
    // Stored before the texture is tried: if only the texture fails, the caller still holds a
    // buffer to release.
    if (pixelBuffer != nullptr)
        *pixelBuffer = buffer;
    return CreateTextureFromCVTextureCache(cache, buffer, width, height);
}

uint32_t GetGLTextureFromCVTextureCache(void* texture)
{
    PLATFORM_ASSERT(LudraSelectedRenderingAPI() != apiMetal, "LudraSelectedRenderingAPI() != apiMetal");
    return texture != nullptr ? static_cast<CacheTexture*>(texture)->texture : 0;
}

mtl::Ref<mtl::Texture> GetMetalTextureFromCVTextureCache(void* texture)
{
    PLATFORM_ASSERT(LudraSelectedRenderingAPI() == apiMetal, "LudraSelectedRenderingAPI() == apiMetal");
    return texture != nullptr ? static_cast<CacheTexture*>(texture)->metal : nullptr;
}

void ReleaseCVTextureCache(void* cache)
{
    delete static_cast<TextureCache*>(cache);
}

void ReleaseCVPixelBuffer(void* pixelBuffer)
{
    delete static_cast<PixelBuffer*>(pixelBuffer);
}

// Frees the texture but not its pixel buffer, which has its own release call. For an OpenGL ES
// texture the owning context must be current.
void ReleaseCVTextureCacheTexture(void* texture)
{
    CacheTexture* made = static_cast<CacheTexture*>(texture);
    if (made == nullptr)
        return;
    if (made->texture != 0)
        glDeleteTextures(1, &made->texture);
    delete made;
}

void UpdateCVPixelBufferFromTexture(void* texture)
{
    CacheTexture* made = static_cast<CacheTexture*>(texture);
    // A Metal texture leaves here, since its pixels are already in the buffer.
    if (made == nullptr || made->buffer == nullptr || made->texture == 0)
        return;
    PixelBuffer& buffer = *made->buffer;
    GLint previous = 0;
    // Pixels are read through a framebuffer, so a temporary one is bound around the texture and
    // the binding saved here is put back afterwards.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint reader = 0;
    glGenFramebuffers(1, &reader);
    glBindFramebuffer(GL_FRAMEBUFFER, reader);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, made->texture, 0);
    // Rows must be packed tightly to fit the buffer. With an alignment of 8, a 3-pixel row of 12
    // bytes would be padded to 16. The setting stays at 1 afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    uint8_t* bytes = buffer.bgra->Contents();
    glReadPixels(0, 0, GLsizei(buffer.width), GLsizei(buffer.height), GL_RGBA, GL_UNSIGNED_BYTE, bytes);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    glDeleteFramebuffers(1, &reader);
    // OpenGL ES delivers R, G, B, A, so the first and third bytes of each pixel trade places: 10,
    // 20, 30, 40 becomes 30, 20, 10, 40.
    for (size_t i = 0; i + 3 < buffer.bgra->Length(); i += 4)
        std::swap(bytes[i], bytes[i + 2]);
}

const uint8_t* GetCVPixelBufferBytes(void* pixelBuffer, unsigned* width, unsigned* height)
{
    const PixelBuffer* buffer = static_cast<const PixelBuffer*>(pixelBuffer);
    if (buffer == nullptr)
        return nullptr;
    if (width != nullptr)
        *width = buffer->width;
    if (height != nullptr)
        *height = buffer->height;
    // Points into the buffer's own storage, not at a copy, so a later update changes what the
    // caller sees.
    return buffer->bgra->Contents();
}
