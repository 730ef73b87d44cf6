// Render targets that share their pixels with a processor-readable buffer
// of 32-bit BGRA pixels. The platform's texture caches are not on this host:
// a cache texture here is an ordinary texture whose buffer is filled from it
// each time its display presents.
#pragma once

#include <cstdint>

// Null on failure (printed with its status).
void* CreateCVTextureCache();
// A buffer of width x height BGRA pixels; null when the size is refused.
void* CreatePixelBufferForCVTextureCache(unsigned width, unsigned height);
void* CreateTextureFromCVTextureCache(void* cache, void* pixelBuffer, unsigned width, unsigned height);
// Makes the pixel buffer (stored into *pixelBuffer, null on failure) and the texture over it.
void* CreateReadableRTFromCVTextureCache(void* cache, unsigned width, unsigned height, void** pixelBuffer);
uint32_t GetGLTextureFromCVTextureCache(void* texture);
void ReleaseCVTextureCache(void* cache);
void ReleaseCVPixelBuffer(void* pixelBuffer);
void ReleaseCVTextureCacheTexture(void* texture);

// Copies the texture's pixels into its buffer (the context must be current).
void UpdateCVPixelBufferFromTexture(void* texture);
// The buffer's pixels, B, G, R, A, rows bottom first as rendered; null when none.
const uint8_t* GetCVPixelBufferBytes(void* pixelBuffer, unsigned* width, unsigned* height);
