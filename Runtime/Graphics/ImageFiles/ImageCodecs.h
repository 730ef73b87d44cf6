/* The calls into libpng and libjpeg-turbo, in C: both libraries report errors
   by a long jump back to the caller's setjmp, so every frame the jump crosses
   is a C frame of these files or of the libraries, and no C++ object lives
   between a setjmp and the library calls. The callers hand over a sink that
   places the decoded rows and receive 1 on success, 0 on any failure. */
#ifndef LUDRA_IMAGE_CODECS_H
#define LUDRA_IMAGE_CODECS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Where a decoder writes: begin receives the decoded size once it is known
   and answers the first byte of image row 0 (rows bottom first, rowBytes
   apart), or null to stop decoding. */
typedef struct LudraImageSink
{
    void* user;
    unsigned char* (*begin)(void* user, unsigned width, unsigned height, int* rowBytes);
} LudraImageSink;

/* Bounds every decoder honours before it allocates for the picture. */
typedef struct LudraDecodeLimits
{
    unsigned maxSide;        /* wider or taller pictures are refused */
    long maxDecoderMemory;   /* the JPEG library's own working memory; 0 for its default */
} LudraDecodeLimits;

/* 8-bit RGB, or RGBA (the library's extended RGBA space) when rgba is set;
   missing data reads as an end-of-image marker. */
int LudraDecodeJpeg(const unsigned char* bytes, size_t length, int rgba, const LudraDecodeLimits* limits,
                    const LudraImageSink* sink);
/* Four 8-bit channels: ARGB when argb is set, else RGBA (a filler of 255 in
   front of the colour of pictures without alpha either way). */
int LudraDecodePng(const unsigned char* bytes, size_t length, int argb, const LudraDecodeLimits* limits,
                   const LudraImageSink* sink);

/* Appends n bytes to the output; 0 when it cannot grow. */
typedef int (*LudraPngAppend)(void* user, const unsigned char* bytes, size_t n);
/* 8-bit RGBA (hasAlpha) or RGB rows, bottom row first in memory, written top
   row first into the output at compression level 1. */
int LudraEncodePng(const unsigned char* rows, unsigned width, unsigned height, int rowBytes, int hasAlpha,
                   LudraPngAppend append, void* user);

#ifdef __cplusplus
}
#endif

#endif
