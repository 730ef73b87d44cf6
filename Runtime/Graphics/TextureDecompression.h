// Software decoding of compressed texture data into RGBA32 texels (bytes r,
// g, b, a; rows destination width texels apart). Every decoder reads only the
// sourceBytes it is given: block bytes beyond them read as zero.
#pragma once

#include <cstdint>

// False, writing nothing, for a format it does not decode (ATC, ASTC).
// DXT, ETC1 and EAC are decoded too, although the decoder was first meant for
// PVRTC and ETC2 alone: the texture's scaled copy of a DXT1 texture whose
// sides are not multiples of 4 is its decoded pixels, and pixel reads of the
// other block formats would otherwise fail on a device that samples them.
bool DecompressNativeTextureFormat(int format, int width, int height, const uint8_t* source, int64_t sourceBytes,
                                   int destinationWidth, int destinationHeight, uint8_t* destination);
// The mip level is ignored.
bool DecompressNativeTextureFormatWithMipLevel(int format, int width, int height, int mipLevel,
                                               const uint8_t* source, int64_t sourceBytes, int destinationWidth,
                                               int destinationHeight, uint8_t* destination);

void DecompressETC2_RGB8(uint8_t* destination, const uint8_t* source, int64_t sourceBytes, int width, int height,
                         int destinationWidth, int destinationHeight);
void DecompressETC2_RGB8_A1(uint8_t* destination, const uint8_t* source, int64_t sourceBytes, int width,
                            int height, int destinationWidth, int destinationHeight);
void DecompressETC2_RGBA8(uint8_t* destination, const uint8_t* source, int64_t sourceBytes, int width, int height,
                          int destinationWidth, int destinationHeight);
// One 4x4 colour block (the 8 bytes read big-endian) into 16 texels, row by row.
void DecompressETC2Block(uint64_t block, uint8_t colors[16][3], uint8_t alphas[16], bool punchThrough);

// Morton order of PVRTC blocks: x bits at even, y bits at odd positions up to
// the smaller block count, then the longer axis's remaining bits.
uint32_t TwiddleX_PVRTC(uint32_t x);
uint32_t TwiddleY_PVRTC(uint32_t y);
uint32_t TwiddlePVRTC(uint32_t x, uint32_t y, uint32_t blocksX, uint32_t blocksY);
// Colours A and B of a block's colour word, 5 bits a colour channel and 4 of alpha.
void Unpack5554Colour(uint32_t colorData, int colorA[4], int colorB[4]);
