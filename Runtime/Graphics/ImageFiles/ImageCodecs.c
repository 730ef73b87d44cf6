/* PNG reading and writing through libpng, JPEG reading through libjpeg-turbo's
   classic interface with a memory source of our own. */
#include "Runtime/Graphics/ImageFiles/ImageCodecs.h"

#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <jpeglib.h>
#include <png.h>

#include "Runtime/Graphics/ImageFiles/JpegMemorySource.h"

/* The library version the engine was written against; libpng compares the
   major and minor numbers only. */
static const char kPngVersion[] = "1.6.10";

/* ---- JPEG ---------------------------------------------------------------- */

typedef struct JpegError
{
    /* Must stay the first member: info.err points at base, and JpegErrorExit casts that pointer
       back to a JpegError to reach jump. */
    struct jpeg_error_mgr base;
    jmp_buf jump;
} JpegError;

/* libjpeg expects error_exit never to return, because its code carries on as if the error had not
   happened. The jump lands in the setjmp of LudraDecodeJpeg, which destroys the decompressor,
   frees the job and returns 0. */
static void JpegErrorExit(j_common_ptr info)
{
    (*info->err->output_message)(info);
    longjmp(((JpegError*)info->err)->jump, 1);
}

/* The decompressor and its error manager share one heap block, so their contents are still defined
   when a long jump has unwound the decoding frames and the setjmp branch has to destroy them. */
typedef struct JpegJob
{
    struct jpeg_decompress_struct info;
    JpegError error;
} JpegJob;

/* Everything after the setjmp; false when the picture cannot be placed. */
static int JpegDecodeRows(JpegJob* job, const unsigned char* bytes, size_t length, int rgba,
                          const LudraDecodeLimits* limits, const LudraImageSink* sink)
{
    struct jpeg_decompress_struct* info = &job->info;
    unsigned char* base;
    int rowBytes = 0;
    /* info->mem exists only after jpeg_create_decompress, and the cap has to be set before
       jpeg_start_decompress reserves its working buffers. Zero or a negative value leaves the
       library's default alone. */
    if (limits->maxDecoderMemory > 0)
        info->mem->max_memory_to_use = limits->maxDecoderMemory;
    jpeg_memory_src(info, bytes, length);
    jpeg_read_header(info, TRUE);
    /* The size is known from the header alone, so an oversized picture is turned away before the
       sink or the decompressor allocates for it. */
    if (info->image_width > limits->maxSide || info->image_height > limits->maxSide)
        return 0;
    /* jpeg_read_header fills in default output settings and jpeg_start_decompress picks its
       converters from them, so the colour space can only be chosen between the two calls. */
    info->out_color_space = rgba ? JCS_EXT_RGBA : JCS_RGB;
    jpeg_start_decompress(info);
    if (info->output_components != (rgba ? 4 : 3))
        return 0;
    base = sink->begin(sink->user, info->output_width, info->output_height, &rowBytes);
    /* Rows may lie further apart than the picture needs but not closer, or they would overlap: a
       width of 64 needs at least 192 bytes in RGB and 256 in RGBA. */
    if (base == NULL || info->output_height < 1 || rowBytes < (int)(info->output_width * (rgba ? 4u : 3u)))
        return 0;
    while (info->output_scanline < info->output_height)
    {
        /* JPEG scanlines arrive top first while memory holds the bottom row first. With a height
           of 64, scanline 0 goes to row 63 and scanline 63 to row 0. The library advances
           output_scanline, so the pointer is worked out afresh for each call. */
        JSAMPROW row = base + (size_t)(info->output_height - 1 - info->output_scanline) * (size_t)rowBytes;
        if (jpeg_read_scanlines(info, &row, 1) != 1)
            return 0;
    }
    jpeg_finish_decompress(info);
    return 1;
}

int LudraDecodeJpeg(const unsigned char* bytes, size_t length, int rgba, const LudraDecodeLimits* limits,
                    const LudraImageSink* sink)
{
    /* The pointer is volatile so that its value is defined when the setjmp returns a second time. */
    JpegJob* volatile job = (JpegJob*)calloc(1, sizeof(JpegJob));
    int decoded;
    if (job == NULL)
        return 0;
    job->info.err = jpeg_std_error(&job->error.base);
    /* Has to follow jpeg_std_error, which fills the whole table and would put back the default
       handler that exits the process. */
    job->error.base.error_exit = JpegErrorExit;
    /* Armed before jpeg_create_decompress, since that call can already raise an error. The zeroed
       job lets jpeg_destroy_decompress cope with a decompressor that was never fully created. */
    if (setjmp(job->error.jump))
    {
        jpeg_destroy_decompress(&job->info);
        free(job);
        return 0;
    }
    jpeg_create_decompress(&job->info);
    decoded = JpegDecodeRows(job, bytes, length, rgba, limits, sink);
    jpeg_destroy_decompress(&job->info);
    free(job);
    return decoded;
}

/* ---- PNG reading ----------------------------------------------------------- */

typedef struct PngReader
{
    const unsigned char* next;
    size_t left;
} PngReader;

static void PngReadBytes(png_structp png, png_bytep out, size_t count)
{
    PngReader* reader = (PngReader*)png_get_io_ptr(png);
    /* A short read would hand libpng bytes nobody wrote, and with the CRC
       checks quiet it would decode them: a truncated file is refused (and
       shows the question mark) instead. */
    if (count > reader->left)
        png_error(png, "read past the end of the data");
    memcpy(out, reader->next, count);
    reader->next += count;
    reader->left -= count;
}

static void PngDiscardWarning(png_structp png, png_const_charp message)
{
    (void)png;
    (void)message;
}

/* Whatever the setjmp branch must release hangs off this heap block. A row table kept in a local
   of PngDecodeRows would be lost when libpng jumps past that frame. */
typedef struct PngReadJob
{
    png_structp png;
    png_infop info;
    PngReader reader;
    png_bytep* rows;
} PngReadJob;

/* Turns each PNG layout into four 8-bit channels. The colour type and depth are read once, before
   any transform is requested, so the conditions below describe the file and not the output. Must
   run after png_read_info and before the rows are read. */
static void PngSetTransforms(PngReadJob* job, int argb)
{
    png_structp png = job->png;
    png_infop info = job->info;
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    const int hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    double gamma = 0;
    png_set_strip_16(png);
    png_set_packing(png);
    /* Requested after png_read_info, so it governs the image data and later chunks; the chunks
       before them went through the library's default checks. */
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (hasTransparency)
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (argb)
        png_set_swap_alpha(png);
    /* A tRNS chunk already produces an alpha channel, so the filler is added only when neither
       source of alpha exists; otherwise the channel count would not be four. */
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !hasTransparency)
        png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    if (png_get_gAMA(png, info, &gamma))
        png_set_gamma(png, 2.0, gamma);
    png_set_interlace_handling(png);
    /* Applies the requests to the info struct; the row size checked in PngDecodeRows is the
       transformed one only after this call. */
    png_read_update_info(png, info);
}

static int PngDecodeRows(PngReadJob* job, int argb, const LudraDecodeLimits* limits, const LudraImageSink* sink)
{
    png_uint_32 width, height, y;
    unsigned char* base;
    int rowBytes = 0;
    /* Set before png_read_info, so libpng itself raises an error on a header whose width or height
       exceeds maxSide. */
    png_set_user_limits(job->png, limits->maxSide, limits->maxSide);
    png_set_read_fn(job->png, &job->reader, PngReadBytes);
    png_read_info(job->png, job->info);
    PngSetTransforms(job, argb);
    width = png_get_image_width(job->png, job->info);
    height = png_get_image_height(job->png, job->info);
    if (width == 0 || height == 0 || png_get_rowbytes(job->png, job->info) != (size_t)width * 4u)
        return 0;
    base = sink->begin(sink->user, width, height, &rowBytes);
    if (base == NULL || rowBytes < (int)(width * 4u))
        return 0;
    job->rows = (png_bytep*)malloc(sizeof(png_bytep) * height);
    if (job->rows == NULL)
        return 0;
    /* The table turns the picture over: with height 2, file row 0 goes to base + rowBytes and file
       row 1 to base. All rows are given at once because an interlaced file visits them in several
       passes. */
    for (y = 0; y < height; ++y)
        job->rows[y] = base + (size_t)(height - 1 - y) * (size_t)rowBytes;
    png_read_image(job->png, job->rows);
    /* Reads on to the end chunk, so a file cut off after its last image data still fails. */
    png_read_end(job->png, NULL);
    return 1;
}

int LudraDecodePng(const unsigned char* bytes, size_t length, int argb, const LudraDecodeLimits* limits,
                   const LudraImageSink* sink)
{
    PngReadJob* volatile job;
    int decoded;
    /* The length test comes first because png_sig_cmp reads eight bytes. The reader still starts
       at the signature, which png_read_info consumes itself. */
    if (bytes == NULL || length < 8 || png_sig_cmp(bytes, 0, 8) != 0)
        return 0;
    job = (PngReadJob*)calloc(1, sizeof(PngReadJob));
    if (job == NULL)
        return 0;
    job->reader.next = bytes;
    job->reader.left = length;
    job->png = png_create_read_struct(kPngVersion, NULL, NULL, PngDiscardWarning);
    if (job->png != NULL)
        job->info = png_create_info_struct(job->png);
    if (job->png == NULL || job->info == NULL)
    {
        png_destroy_read_struct(job->png != NULL ? &job->png : NULL, NULL, NULL);
        free(job);
        return 0;
    }
    if (setjmp(png_jmpbuf(job->png)))
    {
        png_destroy_read_struct(&job->png, &job->info, NULL);
        free(job->rows);
        free(job);
        return 0;
    }
    decoded = PngDecodeRows(job, argb, limits, sink);
    png_destroy_read_struct(&job->png, &job->info, NULL);
    free(job->rows);
    free(job);
    return decoded;
}

/* ---- PNG writing ----------------------------------------------------------- */

typedef struct PngWriteJob
{
    png_structp png;
    png_infop info;
    LudraPngAppend append;
    void* user;
} PngWriteJob;

static void PngWriteBytes(png_structp png, png_bytep data, size_t count)
{
    /* The io pointer is the job itself. Raising the error here, after append has returned, means
       the jump never crosses the callback's C++ frame. */
    PngWriteJob* job = (PngWriteJob*)png_get_io_ptr(png);
    if (!job->append(job->user, data, count))
        png_error(png, "the output cannot grow");
}

/* Given a null flush callback, libpng would install its stdio one, which treats the io pointer as
   a FILE. */
static void PngFlushNothing(png_structp png)
{
    (void)png;
}

static void PngWriteRows(PngWriteJob* job, const unsigned char* rows, unsigned width, unsigned height,
                         int rowBytes, int hasAlpha)
{
    unsigned y;
    png_set_write_fn(job->png, job, PngWriteBytes, PngFlushNothing);
    png_set_compression_level(job->png, 1);
    png_set_IHDR(job->png, job->info, width, height, 8, hasAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(job->png, job->info);
    /* Counts from height down to 1 and uses y - 1, because an unsigned y >= 0 would hold forever. */
    for (y = height; y > 0; --y)
        png_write_row(job->png, rows + (size_t)(y - 1) * (size_t)rowBytes);
    png_write_end(job->png, NULL);
}

int LudraEncodePng(const unsigned char* rows, unsigned width, unsigned height, int rowBytes, int hasAlpha,
                   LudraPngAppend append, void* user)
{
    PngWriteJob* volatile job;
    if (rows == NULL || width == 0 || height == 0 || rowBytes < (int)(width * (hasAlpha ? 4u : 3u)))
        return 0;
    job = (PngWriteJob*)calloc(1, sizeof(PngWriteJob));
    if (job == NULL)
        return 0;
    job->append = append;
    job->user = user;
    job->png = png_create_write_struct(kPngVersion, NULL, NULL, PngDiscardWarning);
    if (job->png != NULL)
        job->info = png_create_info_struct(job->png);
    if (job->png == NULL || job->info == NULL)
    {
        png_destroy_write_struct(job->png != NULL ? &job->png : NULL, NULL);
        free(job);
        return 0;
    }
    if (setjmp(png_jmpbuf(job->png)))
    {
        png_destroy_write_struct(&job->png, &job->info);
        free(job);
        return 0;
    }
    PngWriteRows(job, rows, width, height, rowBytes, hasAlpha);
    png_destroy_write_struct(&job->png, &job->info);
    free(job);
    return 1;
}
