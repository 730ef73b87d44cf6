// Engine texture, render-texture and depth formats in their OpenGL ES form,
// and texture uploads: immutable storage where the device allows it,
// conversion of formats the device cannot take, decompression of compressed
// formats it cannot sample, every level of 2D, cube and 3D textures.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace gles
{
uint32_t FullInternalFormat(int textureFormat, bool srgb);
uint32_t FullInternalFormatForRT(int renderTextureFormat);
uint32_t FullInternalFormatForDepth(int depthFormat);
int LudraRTFormatFromInternal(uint32_t internalFormat);
int LudraTextureFormatFromInternal(uint32_t internalFormat);
uint32_t TextureFormatFromFullInternal(uint32_t internalFormat);
uint32_t DataTypeFromFullInternal(uint32_t internalFormat);
uint32_t BaseInternalFormatForTexImage(uint32_t internalFormat);
bool IsCompressedFormat(uint32_t internalFormat);
int MinTextureMipSize(int dimension, uint32_t internalFormat);
bool IsTextureStorageSupported(uint32_t internalFormat);

// The format the data is uploaded in, and whether it is decoded first (with
// the warning of its family, printed each time the decision is taken).
int UploadFormat(int textureFormat);
bool ShouldDecompressOnUpload(int textureFormat);

// Storage for the bound texture; the number of levels to fill.
int InitTextureStorage(int dimension, uint32_t internalFormat, int width, int height, int depth, int mipCount);
void InitRenderTextureStorage(int dimension, uint32_t internalFormat, int width, int height, bool withMips);
void InitRenderBufferStorage(int dimension, uint32_t internalFormat, int width, int height, int samples);

// Uploads every level (and face) of a texture. dataSize is what data holds;
// false, uploading nothing, when a level does not fit it, when the format
// has no OpenGL ES form or its decoder refuses the data.
bool UploadTexture(TextureID texture, int dimension, int format, const uint8_t* data, size_t dataSize,
                   size_t bytesPerFace, int width, int height, int depth, int mipCount, uint32_t uploadFlags,
                   int colorSpace);
bool UploadTexture2DSubData(TextureID texture, int format, const uint8_t* data, size_t dataSize, int mipLevel, int x,
                            int y, int width, int height, int colorSpace);
// One level of the bound texture; engineFormat sizes compressed data.
void UploadBytesToGLTexture(int dimension, uint32_t target, uint32_t internalFormat, int engineFormat, int level,
                            int width, int height, int depth, const uint8_t* data, bool hasStorage);
// A texture whose immutable storage has another shape than an upload needs
// is replaced by a new GL texture under the same identifier.
void ReplaceStorageThatDoesNotFit(TextureID texture, int dimension, uint32_t internalFormat, int width, int height,
                                  int depth, int mipCount);
// The GL name of an identifier, made and entered in the map when it has none.
uint32_t EnsureGLTexture(TextureID texture);
}  // namespace gles
