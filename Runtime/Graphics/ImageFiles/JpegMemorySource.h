/* The memory data source of the JPEG decoder. */
#ifndef LUDRA_JPEG_MEMORY_SOURCE_H
#define LUDRA_JPEG_MEMORY_SOURCE_H

#include <stddef.h>
#include <stdio.h>

#include <jpeglib.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Installs the source (allocated once per decompressor from its permanent pool). */
void jpeg_memory_src(j_decompress_ptr info, const unsigned char* bytes, size_t length);

#ifdef __cplusplus
}
#endif

#endif
