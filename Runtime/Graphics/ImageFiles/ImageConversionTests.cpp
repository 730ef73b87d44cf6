/*
 * Exercises loading and PNG encoding end to end on a test device. Input files are built in memory
 * with libpng and libjpeg directly, and encoded output is read back through libpng's simplified
 * reader, so an error shared by the engine's own encoder and decoder would not hide itself. The
 * comparisons depend on row order: files are top row first, texture and image memory bottom row
 * first. Two global environments, registered during static initialisation, bring up graphics and
 * the file system before the first test runs.
 */
#include <gtest/gtest.h>

#include <png.h>
#include <stdio.h>

#include <jpeglib.h>

#include <cstring>
#include <vector>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageFiles/ImageConversion.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"
#include "Tests/Runtime/Graphics/GraphicsTestSupport.h"

namespace
{
::testing::Environment* const gImageEnvironment = ::testing::AddGlobalTestEnvironment(new graphicstest::Environment);

// googletest owns the registered object, runs its SetUp once before all tests and its TearDown
// once after them. Environments are set up in registration order and torn down in reverse, so this
// one starts after the graphics one and stops before it.
class FileSystemEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { FileSystem::Start(); }
    void TearDown() override { FileSystem::Shutdown(); }
};
::testing::Environment* const gFileEnvironment = ::testing::AddGlobalTestEnvironment(new FileSystemEnvironment);

using Bytes = std::vector<uint8_t>;

// libpng calls this for each piece of output; the io pointer is the vector that WritePng returns.
void AppendBytes(png_structp png, png_bytep data, size_t count)
{
    Bytes& out = *static_cast<Bytes*>(png_get_io_ptr(png));
    out.insert(out.end(), data, data + count);
}

// A PNG written with libpng's own defaults: rows top first, `rows` holding
// width x channels samples of bitDepth bits each.
Bytes WritePng(int width, int height, int colorType, int bitDepth, const std::vector<Bytes>& rows,
               const png_color_16* transparentGray = nullptr)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, &AppendBytes, nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), bitDepth, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Must come before png_write_info, which writes the chunk. For grey pictures the transparent
    // value is the single colour passed last, so the palette alpha arguments stay null and 0.
    if (transparentGray != nullptr)
        png_set_tRNS(png, info, nullptr, 0, transparentGray);
    png_write_info(png, info);
    // The number of rows written is the size of the vector, so callers must pass exactly height
    // rows.
    for (const Bytes& row : rows)
        png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A baseline JPEG of one colour, its blue channel noisy so that the
// entropy-coded data is most of the file.
Bytes WriteJpeg(int width, int height, uint8_t r, uint8_t g)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0 the library allocates the memory itself, and it stays ours to
    // free after the compressor is destroyed. The pointer and size are final only after
    // jpeg_finish_compress.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    Bytes row(size_t(width) * 3);
    uint32_t noise = 12345;
    while (info.next_scanline < info.image_height)
    {
        for (int x = 0; x < width; ++x)
        {
            // A fixed seed gives the same file on every run. The step wraps modulo 2^32 and the
            // top byte becomes blue; the first pixel gets 211.
            noise = noise * 1103515245u + 12345u;
            row[x * 3 + 0] = r;
            row[x * 3 + 1] = g;
            row[x * 3 + 2] = uint8_t(noise >> 24);
        }
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    free(buffer);
    return out;
}

// The PNG's picture through libpng's simplified reader, RGBA, rows top first.
Bytes ReadPngRGBA(const Bytes& file, int& width, int& height)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        return {};
    // Chosen after the header has been read and before PNG_IMAGE_SIZE, which derives the buffer
    // size from it. If the header cannot be read, the function returns no bytes and leaves width
    // and height untouched.
    image.format = PNG_FORMAT_RGBA;
    Bytes pixels(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    width = int(image.width);
    height = int(image.height);
    return pixels;
}

class ImageFilesTest : public graphicstest::DeviceTest
{
protected:
    Texture2D* Texture() { return Make<Texture2D>(); }
    const uint8_t* Pixels(Texture2D* t) { return t->GetWritableImageData(0); }
    // The shape is asserted first, so the 192-byte comparison never runs over a smaller or
    // differently laid out store. A failed ASSERT leaves only this helper; the calling test goes
    // on.
    void ExpectQuestionMark(Texture2D* t)
    {
        ASSERT_EQ(t->GetDataFormat(), kTexFormatRGB24);
        ASSERT_EQ(t->GetDataWidth(), 8);
        ASSERT_EQ(t->GetDataHeight(), 8);
        EXPECT_EQ(std::memcmp(Pixels(t), GetQuestionMarkImage(), 8 * 8 * 3), 0);
    }
};

TEST_F(ImageFilesTest, TheQuestionMarkIsWhiteWithARedMarkAsItsRowsGive)
{
    // The rows are spelled out again here instead of being shared with the code, so an accidental
    // change of the picture fails the test.
    const char* rows[8] = {"...RR...", "...RR...", "........", "...RR...",
                           "....RR..", ".RR..RR.", ".RR..RR.", "..RRRR.."};
    const uint8_t* p = GetQuestionMarkImage();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            const uint8_t* px = p + (y * 8 + x) * 3;
            const bool red = rows[y][x] == 'R';
            EXPECT_EQ(px[0], 255);
            EXPECT_EQ(px[1], red ? 0 : 255) << x << "," << y;
            EXPECT_EQ(px[2], red ? 0 : 255) << x << "," << y;
        }
}

TEST_F(ImageFilesTest, UndecodableBytesGiveTheQuestionMarkAndTrue)
{
    // Each input stops at a different point. Five bytes are too few for the signature check, and
    // 'G' selects no decoder. The cut PNG has a valid signature and announces a 13-byte IHDR but
    // supplies one byte, so the read callback raises an error. The damaged JPEG has a start marker
    // and no frame header. The null case skips both decoders.
    const Bytes pngStart = {0x89, 'P', 'N', 'G', 0x0D};
    const Bytes unknown = {'G', 'I', 'F', '8', '9', 'a'};
    const Bytes badPng = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 1};
    const Bytes badJpeg = {0xFF, 0xD8, 0xFF, 0x00, 0x01};
    const struct
    {
        const char* name;
        const Bytes* bytes;
    } cases[] = {{"empty", nullptr}, {"unknown first byte", &unknown}, {"0x89 below 8 bytes", &pngStart},
                 {"cut PNG", &badPng}, {"damaged JPEG", &badJpeg}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Texture2D* t = Texture();
        const bool ok = c.bytes == nullptr ? LoadMemoryBufferIntoTexture(*t, nullptr, 0, 0, false)
                                           : LoadMemoryBufferIntoTexture(*t, c.bytes->data(), c.bytes->size(), 0, false);
        EXPECT_TRUE(ok);
        ExpectQuestionMark(t);
    }
}

TEST_F(ImageFilesTest, PicturesBeyondTheSideLimitGiveTheQuestionMark)
{
    // One pixel over the limit, 16385 with the default, and a height of 1 keep the file small and
    // make the width the only reason for refusal.
    const int wide = GetImageFileLimits().maxSide + 1;
    const Bytes file = WritePng(wide, 1, PNG_COLOR_TYPE_GRAY, 8, {Bytes(size_t(wide), 7)});
    Texture2D* t = Texture();
    EXPECT_TRUE(LoadMemoryBufferIntoTexture(*t, file.data(), file.size(), 0, false));
    ExpectQuestionMark(t);
}

TEST_F(ImageFilesTest, AGreyPngWithTransparencyLoadsAsARGB32BottomRowFirst)
{
    // Two rows of two grey pixels; grey 40 is transparent. The top row of the
    // file lands in the last row of the texture.
    png_color_16 transparent = {};
    transparent.gray = 40;
    const Bytes file = WritePng(2, 2, PNG_COLOR_TYPE_GRAY, 8, {{40, 200}, {90, 40}}, &transparent);
    Texture2D* t = Texture();
    ASSERT_TRUE(LoadMemoryBufferIntoTexture(*t, file.data(), file.size(), 0, false));
    ASSERT_EQ(t->GetDataFormat(), kTexFormatARGB32);
    const uint8_t* p = Pixels(t);
    // The file's bottom row {90, 40} comes first in memory. Grey 90 becomes 255, 90, 90, 90, and
    // the transparent 40 becomes 0, 40, 40, 40. The top row {40, 200} follows in the same way.
    const uint8_t expected[16] = {255, 90, 90, 90, 0, 40, 40, 40, 0, 40, 40, 40, 255, 200, 200, 200};
    EXPECT_EQ(std::memcmp(p, expected, 16), 0);
}

TEST_F(ImageFilesTest, ASixteenBitPngLoadsAsEightBitsWithAnOpaqueFiller)
{
    // PNG stores 16-bit samples high byte first: 0x1234, 0xABCD and 0x8000. Reduction keeps the
    // high bytes 0x12, 0xAB and 0x80, which follow the filler in the ARGB result.
    const Bytes row = {0x12, 0x34, 0xAB, 0xCD, 0x80, 0x00};
    const Bytes file = WritePng(1, 1, PNG_COLOR_TYPE_RGB, 16, {row});
    Texture2D* t = Texture();
    ASSERT_TRUE(LoadMemoryBufferIntoTexture(*t, file.data(), file.size(), 0, false));
    ASSERT_EQ(t->GetDataFormat(), kTexFormatARGB32);
    const uint8_t* p = Pixels(t);
    EXPECT_EQ(p[0], 0xFF);
    EXPECT_EQ(p[1], 0x12);
    EXPECT_EQ(p[2], 0xAB);
    EXPECT_EQ(p[3], 0x80);
}

TEST_F(ImageFilesTest, LoadingTheSameSizeAndFormatAgainKeepsTheTexturesStore)
{
    const Bytes first = WritePng(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {{1, 2, 3, 4, 5, 6, 7, 8}});
    const Bytes second = WritePng(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {{9, 9, 9, 9, 8, 8, 8, 8}});
    Texture2D* t = Texture();
    ASSERT_TRUE(LoadMemoryBufferIntoTexture(*t, first.data(), first.size(), 0, false));
    const SharedTextureData* store = t->GetTextureData();
    ASSERT_TRUE(LoadMemoryBufferIntoTexture(*t, second.data(), second.size(), 0, false));
    // Equal store pointers show that the second load wrote in place. Byte 1 is the red of the
    // first pixel, 1 in the first file and 9 in the second, so the new pixels did arrive.
    EXPECT_EQ(t->GetTextureData(), store);
    EXPECT_EQ(Pixels(t)[1], 9);
    // One more row breaks the match of shape, which forces the texture to be set up again.
    const Bytes taller = WritePng(2, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8, {{9, 9, 9, 9, 8, 8, 8, 8}, {1, 1, 1, 1, 2, 2, 2, 2}});
    ASSERT_TRUE(LoadMemoryBufferIntoTexture(*t, taller.data(), taller.size(), 0, false));
    EXPECT_EQ(t->GetDataHeight(), 2);
}

TEST_F(ImageFilesTest, ATruncatedJpegStillDecodesTopRowLast)
{
    Bytes file = WriteJpeg(64, 64, 200, 30);
    Texture2D* whole = Texture();
    ASSERT_TRUE(LoadMemoryBufferIntoTexture(*whole, file.data(), file.size(), 0, false));
    ASSERT_EQ(whole->GetDataFormat(), kTexFormatRGB24);
    // JPEG is lossy, and the noisy blue also disturbs the other channels through the colour
    // conversion, hence a tolerance of 12 and no check of blue.
    EXPECT_NEAR(Pixels(whole)[0], 200, 12);
    EXPECT_NEAR(Pixels(whole)[1], 30, 12);
    // Half of the file still contains all headers, since noise makes the coded data the bulk of
    // it. The decoder treats the missing remainder as a warning and not an error, so the full 64 x
    // 64 size is kept.
    file.resize(file.size() / 2);
    Texture2D* cut = Texture();
    ASSERT_TRUE(LoadMemoryBufferIntoTexture(*cut, file.data(), file.size(), 0, false));
    EXPECT_EQ(cut->GetDataFormat(), kTexFormatRGB24);
    EXPECT_EQ(cut->GetDataWidth(), 64);
    EXPECT_EQ(cut->GetDataHeight(), 64);
    // The file's first rows arrived; they sit at the top of the bottom-up image.
    EXPECT_NEAR(Pixels(cut)[63 * 64 * 3], 200, 12);
}

TEST_F(ImageFilesTest, MarkingNonReadableDropsTheCPUCopyAfterTheUpload)
{
    const Bytes file = WritePng(1, 1, PNG_COLOR_TYPE_RGB, 8, {{1, 2, 3}});
    Texture2D* t = Texture();
    ASSERT_TRUE(LoadMemoryBufferIntoTexture(*t, file.data(), file.size(), 0, true));
    EXPECT_FALSE(t->IsReadable());
    EXPECT_TRUE(t->GetIsUnreloadable());
    EXPECT_TRUE(t->IsUploaded());
}

TEST_F(ImageFilesTest, EncodingWritesTheTopRowFirstInTheFormatsColours)
{
    // RGBA32 and RGB24 go to the encoder unchanged, while ARGB32 and RGB565 are converted first.
    // The expected colour type shows whether alpha was kept.
    struct Case
    {
        int format;
        int pngColorType;
    } cases[] = {{kTexFormatRGBA32, PNG_COLOR_TYPE_RGB_ALPHA},
                 {kTexFormatARGB32, PNG_COLOR_TYPE_RGB_ALPHA},
                 {kTexFormatRGB24, PNG_COLOR_TYPE_RGB},
                 {kTexFormatRGB565, PNG_COLOR_TYPE_RGB}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        // Row 0 (the bottom) red, row 1 (the top) green, opaque.
        Image image(1, 2, kTexFormatRGBA32);
        // Only channel values 0 and 255 are used, which RGB565 can hold without rounding, so one
        // set of expectations serves all formats.
        const uint8_t rgba[8] = {255, 0, 0, 255, 0, 255, 0, 255};
        std::memcpy(image.GetImageData(), rgba, 8);
        Image source(1, 2, c.format);
        source.BlitImage(image, ImageReference::BLIT_COPY);
        dynamic_array<uint8_t> out;
        ASSERT_TRUE(ConvertImageToPNGBuffer(source, out));
        const Bytes file(out.begin(), out.end());
        ASSERT_GT(file.size(), 26u);
        // Eight bytes of signature, four of length, four of chunk type, four each of width and
        // height and one of bit depth put the colour type at offset 25.
        EXPECT_EQ(file[25], c.pngColorType);  // the IHDR's colour type
        int w = 0, h = 0;
        const Bytes top = ReadPngRGBA(file, w, h);
        ASSERT_EQ(w, 1);
        ASSERT_EQ(h, 2);
        // The reader gives the top row first, so bytes 0 to 3 are the green of image row 1 and
        // bytes 4 to 7 the red of row 0.
        EXPECT_EQ(top[0], 0);
        EXPECT_EQ(top[1], 255);
        EXPECT_EQ(top[4], 255);
        EXPECT_EQ(top[5], 0);
    }
}

TEST_F(ImageFilesTest, AnEncodedPictureLoadsBackAndAFileWriteCanFail)
{
    Image image(3, 2, kTexFormatRGBA32);
    for (int i = 0; i < 6; ++i)
    {
        // Each pixel gets its own red and green, so a swapped row or column would show. The
        // largest red, 5 * 40 = 200, still fits a byte.
        const uint8_t px[4] = {uint8_t(i * 40), uint8_t(255 - i), 7, 255};
        std::memcpy(image.GetImageData() + i * 4, px, 4);
    }
    dynamic_array<uint8_t> out;
    ASSERT_TRUE(ConvertImageToPNGBuffer(image, out));
    Texture2D* t = Texture();
    ASSERT_TRUE(LoadMemoryBufferIntoTexture(*t, out.data(), out.size(), 0, false));
    for (int i = 0; i < 6; ++i)
    {
        // Encoding and loading each turn the picture over, so the two flips cancel and pixel i is
        // found at index i again. Only the channel order differs: the texture is ARGB, with alpha
        // at byte 0.
        const uint8_t* argb = Pixels(t) + i * 4;
        EXPECT_EQ(argb[0], 255);
        EXPECT_EQ(argb[1], i * 40);
        EXPECT_EQ(argb[2], 255 - i);
    }
    EXPECT_FALSE(ConvertImageToPNGFile(image, "/nonexistent-folder/picture.png"));
    // A default ImageReference has a null pixel pointer, which is refused before anything is
    // appended to the array.
    EXPECT_FALSE(ConvertImageToPNGBuffer(ImageReference(), out));
}
}  // namespace
