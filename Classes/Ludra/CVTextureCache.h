// Render targets that share their pixels with a processor-readable buffer
// of 32-bit BGRA pixels, for the selected rendering interface. The
// platform's texture caches are not on this host: a Metal cache texture is
// the substitute's texture over the buffer's bytes; an OpenGL ES one is an
// ordinary texture whose buffer is filled from it each time its display
// presents (a driver texture cannot use our memory).
#pragma once

#include <cstdint>
#include <memory>

namespace mtl
{
class Texture;
}

// Null on failure (printed with its status).
void* CreateCVTextureCache();
// A buffer of width x height BGRA pixels; null when the size is refused.
void* CreatePixelBufferForCVTextureCache(unsigned width, unsigned height);
void* CreateTextureFromCVTextureCache(void* cache, void* pixelBuffer, unsigned width, unsigned height);
// Makes the pixel buffer (stored into *pixelBuffer, null on failure) and the texture over it.
void* CreateReadableRTFromCVTextureCache(void* cache, unsigned width, unsigned height, void** pixelBuffer);
uint32_t GetGLTextureFromCVTextureCache(void* texture);
// Pixel format 80 (BGRA, 8-bit normalised).
std::shared_ptr<mtl::Texture> GetMetalTextureFromCVTextureCache(void* texture);
void ReleaseCVTextureCache(void* cache);
void ReleaseCVPixelBuffer(void* pixelBuffer);
void ReleaseCVTextureCacheTexture(void* texture);

// Copies the texture's pixels into its buffer (the context must be current).
void UpdateCVPixelBufferFromTexture(void* texture);
// The buffer's pixels, B, G, R, A, rows in the texture's order (OpenGL ES
// bottom first, Metal top first); null when none.
const uint8_t* GetCVPixelBufferBytes(void* pixelBuffer, unsigned* width, unsigned* height);
