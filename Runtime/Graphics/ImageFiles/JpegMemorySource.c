/* The JPEG library's data source over bytes in memory: once they run out it
   warns ("Premature end of JPEG file") and supplies an end-of-image marker,
   so that a truncated file still decodes what it holds. */
#include "Runtime/Graphics/ImageFiles/JpegMemorySource.h"

#include <jerror.h>

/* The source manager followed by the fake end-of-image marker it supplies
   once the bytes run out. */
typedef struct JpegMemorySource
{
    struct jpeg_source_mgr base;
    JOCTET endOfImage[2];
} JpegMemorySource;

static void JpegSourceNothing(j_decompress_ptr info)
{
    (void)info;
}

static boolean JpegFillInput(j_decompress_ptr info)
{
    JpegMemorySource* source = (JpegMemorySource*)info->src;
    WARNMS(info, JWRN_JPEG_EOF);
    source->endOfImage[0] = (JOCTET)0xFF;
    source->endOfImage[1] = (JOCTET)JPEG_EOI;
    source->base.next_input_byte = source->endOfImage;
    source->base.bytes_in_buffer = 2;
    return TRUE;
}

static void JpegSkipInput(j_decompress_ptr info, long count)
{
    struct jpeg_source_mgr* source = info->src;
    if (count <= 0)
        return;
    while (count > (long)source->bytes_in_buffer)
    {
        count -= (long)source->bytes_in_buffer;
        JpegFillInput(info);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= (size_t)count;
}

/* Installs the memory source (once per decompressor, from its permanent pool). */
void jpeg_memory_src(j_decompress_ptr info, const unsigned char* bytes, size_t length)
{
    JpegMemorySource* source;
    if (info->src == NULL)
        info->src = (struct jpeg_source_mgr*)(*info->mem->alloc_small)((j_common_ptr)info, JPOOL_PERMANENT,
                                                                         sizeof(JpegMemorySource));
    source = (JpegMemorySource*)info->src;
    source->base.init_source = JpegSourceNothing;
    source->base.fill_input_buffer = JpegFillInput;
    source->base.skip_input_data = JpegSkipInput;
    source->base.resync_to_restart = jpeg_resync_to_restart;
    source->base.term_source = JpegSourceNothing;
    source->base.next_input_byte = bytes;
    source->base.bytes_in_buffer = length;
}

