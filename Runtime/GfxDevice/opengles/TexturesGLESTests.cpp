/*
 * Checks texture uploads against a live Mesa context, by what the GPU holds afterwards as well as
 * by the calls made. Each test first builds a MesaGLES of the wanted version, extensions or
 * renderer, then uploads under a fresh identifier. The texels are drawn or read back as RGBA bytes
 * and compared with known values or with the software decoder's output for the same blocks. Where
 * the route matters, counting hooks in gCoreFuncGLES tell glTexImage2D from glTexSubImage2D.
 * Counters, hooks and random seed are shared by the tests, and the hooks go in after the context
 * exists.
 */
#include "Runtime/GfxDevice/opengles/TexturesGLES.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"

namespace
{
// Totals since the last CountUploads, which a test calls before it reads them.
int gTexImages = 0;
int gTexSubImages = 0;
decltype(&::glTexImage2D) gRealTexImage = nullptr;
decltype(&::glTexSubImage2D) gRealTexSubImage = nullptr;
void GL_APIENTRY CountTexImage(GLenum a, GLint b, GLint c, GLsizei d, GLsizei e, GLint f, GLenum g, GLenum h,
                               const void* i)
{
    // Counts, then forwards to the saved entry point, so the upload still takes place and the
    // texture can be inspected.
    ++gTexImages;
    gRealTexImage(a, b, c, d, e, f, g, h, i);
}
void GL_APIENTRY CountTexSubImage(GLenum a, GLint b, GLint c, GLint d, GLsizei e, GLsizei f, GLenum g, GLenum h,
                                  const void* i)
{
    ++gTexSubImages;
    gRealTexSubImage(a, b, c, d, e, f, g, h, i);
}
void CountUploads()
{
    // The real pointers must be saved before the table is overwritten. The table must hold them at
    // this point: hooking it again while the counters are still in place would save a counter as
    // its own target, and it would call itself without end.
    gRealTexImage = gCoreFuncGLES.glTexImage2D;
    gRealTexSubImage = gCoreFuncGLES.glTexSubImage2D;
    gCoreFuncGLES.glTexImage2D = &CountTexImage;
    gCoreFuncGLES.glTexSubImage2D = &CountTexSubImage;
    gTexImages = gTexSubImages = 0;
}

// Bytes for a tightly packed mip chain, largest level first. Each side is halved per level and
// held at 1, so nine RGBA32 levels from 256 x 256 end at 1 x 1 and take 349524 bytes.
std::vector<uint8_t> Chain(int width, int height, int format, int mips)
{
    size_t total = 0;
    for (int i = 0; i < mips; ++i)
        total += size_t(CalculateImageSize(std::max(width >> i, 1), std::max(height >> i, 1), format));
    std::vector<uint8_t> bytes(total);
    // The values run 3, 10, 17 and so on, wrapping at 256, so neighbouring bytes differ and the
    // data is the same on each run.
    for (size_t i = 0; i < total; ++i)
        bytes[i] = uint8_t(i * 7 + 3);
    return bytes;
}

// A test-only program draws the texture point-sampled over a framebuffer of
// its own size; the pixels read back are the texels the GPU sampled.
std::vector<uint8_t> SampleTexture(GLuint texture, int width, int height)
{
    // Clip space -1..1 becomes uv 0..1. With the viewport as large as the texture, pixel centres
    // fall on texel centres: at width 4 the first pixel samples u = 0.125, the middle of texel 0.
    // Row 0 read back is therefore the first row uploaded.
    const char* vs = "attribute vec2 p; varying vec2 uv;"
                     "void main() { uv = p * 0.5 + 0.5; gl_Position = vec4(p, 0.0, 1.0); }";
    const char* fs = "precision highp float; uniform sampler2D t; varying vec2 uv;"
                     "void main() { gl_FragColor = texture2D(t, uv); }";
    auto compile = [](GLenum kind, const char* text) {
        GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        return shader;
    };
    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, vs));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, fs));
    glBindAttribLocation(program, 0, "p");
    glLinkProgram(program);
    glUseProgram(program);
    GLuint target = 0;
    GLuint framebuffer = 0;
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    // Called directly, not through gCoreFuncGLES, so this helper texture does not enter the upload
    // counts.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    glViewport(0, 0, width, height);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter expects mip levels, and a texture without them could sample as
    // black. GL_NEAREST reads one level and blends no neighbours, which the byte comparisons
    // depend on.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glUniform1i(glGetUniformLocation(program, "t"), 0);
    const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    // With no buffer bound, the last argument of glVertexAttribPointer is an address in client
    // memory; with one bound it would be taken as an offset into that buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
    glEnableVertexAttribArray(0);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    // Rows of four-byte pixels already meet the default pack alignment of 4, so the vector has no
    // padding between rows.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &target);
    glDeleteProgram(program);
    return pixels;
}

// Uploads one level under a new identifier and returns its texels as the GPU samples them. The GL
// name is handed back through the pointer.
std::vector<uint8_t> Upload(int format, const std::vector<uint8_t>& blocks, int width, int height, GLuint* name)
{
    const TextureID id = GfxDevice::CreateTextureID();
    // EXPECT rather than ASSERT, because googletest's fatal assertions need a function that
    // returns void.
    EXPECT_TRUE(gles::UploadTexture(id, kTexDim2D, format, blocks.data(), blocks.size(), 0, width, height, 1, 1, 0, 0));
    *name = TextureIdMap::QueryNativeTexture(id);
    return SampleTexture(*name, width, height);
}

// The reference for the comparisons: the engine's own decoder run on the CPU, giving four bytes
// per texel in the layout SampleTexture returns.
std::vector<uint8_t> Decode(int format, const std::vector<uint8_t>& blocks, int width, int height)
{
    std::vector<uint8_t> texels(size_t(width) * height * 4);
    EXPECT_TRUE(DecompressNativeTextureFormat(format, width, height, blocks.data(), int64_t(blocks.size()), width,
                                              height, texels.data()));
    return texels;
}

// Never reset, so the bytes a test gets depend on the tests that ran before it in the process. The
// comparisons still hold, since both sides are given the same blocks.
uint32_t gSeed = 12345;
uint8_t Next()
{
    gSeed = gSeed * 1103515245u + 12345u;
    // The low bits of such a generator repeat after very few steps, so the byte is taken from bits
    // 16 to 23.
    return uint8_t(gSeed >> 16);
}

// DXT5 blocks whose interpolated values are whole numbers: colour endpoints
// white and black, alpha endpoints 252 and 0, random selectors.
std::vector<uint8_t> WholeDXT5Blocks(int blocks)
{
    std::vector<uint8_t> bytes;
    for (int b = 0; b < blocks; ++b)
    {
        // The first alpha endpoint is the larger, which selects eight alpha levels, here in steps
        // of 252 / 7 = 36. White and black give 170 and 85 as the colours between. Braced
        // initialisers run left to right, so the order of the Next calls is fixed.
        const uint8_t block[16] = {252, 0, Next(), Next(), Next(), Next(), Next(), Next(),
                                   0xFF, 0xFF, 0x00, 0x00, Next(), Next(), Next(), Next()};
        bytes.insert(bytes.end(), block, block + 16);
    }
    return bytes;
}

// A leading minus is how Mesa's extension override switches an extension off. The DXT1, DXT3, DXT5
// and sRGB names are all listed so that no variant is left to sample the blocks natively.
const char* kNoS3TC =
    "-GL_EXT_texture_compression_s3tc -GL_EXT_texture_compression_dxt1 -GL_ANGLE_texture_compression_dxt3 "
    "-GL_ANGLE_texture_compression_dxt5 -GL_EXT_texture_compression_s3tc_srgb";
}  // namespace

TEST(TexturesGLESMesa, StorageLevelsOnVersion3)
{
    MesaGLES mesa(3);
    ASSERT_MESA_CONTEXT(mesa);
    CountUploads();
    const std::vector<uint8_t> chain = Chain(256, 256, kTexFormatRGBA32, 9);
    const TextureID id = GfxDevice::CreateTextureID();
    ASSERT_TRUE(gles::UploadTexture(id, kTexDim2D, kTexFormatRGBA32, chain.data(), chain.size(), 0, 256, 256, 1, 9, 0,
                                    0));
    GLint levels = 0;
    GLint maxLevel = 0;
    // These queries read whatever is bound to GL_TEXTURE_2D, so they rely on UploadTexture leaving
    // its texture bound.
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_IMMUTABLE_LEVELS, &levels);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
    EXPECT_EQ(levels, 9);
    // Nine levels are allocated but only 0 to 7 are filled, the last being 2 x 2, hence eight
    // sub-image calls. The maximum level of 7 keeps sampling away from the unfilled 1 x 1 level.
    EXPECT_EQ(maxLevel, 7);
    EXPECT_EQ(gTexSubImages, 8);
    // Immutable storage can't be respecified, so a glTexImage2D call on it would be a GL error.
    EXPECT_EQ(gTexImages, 0);
    // A render texture of format 9 gets the packed float format.
    EXPECT_EQ(gles::FullInternalFormatForRT(9), uint32_t(GL_R11F_G11F_B10F));
    EXPECT_EQ(gles::DataTypeFromFullInternal(GL_R11F_G11F_B10F), uint32_t(GL_UNSIGNED_INT_10F_11F_11F_REV));
}

TEST(TexturesGLESMesa, EveryLevelSpecifiedOnVersion2)
{
    MesaGLES mesa(2);
    ASSERT_MESA_CONTEXT(mesa);
    CountUploads();
    const std::vector<uint8_t> chain = Chain(256, 256, kTexFormatRGBA32, 9);
    ASSERT_TRUE(gles::UploadTexture(GfxDevice::CreateTextureID(), kTexDim2D, kTexFormatRGBA32, chain.data(),
                                    chain.size(), 0, 256, 256, 1, 9, 0, 0));
    // Core OpenGL ES 2 has no maximum level to set, so a mipmapped texture is complete only when
    // each level down to 1 x 1 is specified: nine calls for 256 x 256.
    EXPECT_EQ(gTexImages, 9);
    EXPECT_EQ(gTexSubImages, 0);
    // BGRA32 without texture storage: unsized GL_RGBA with the BGRA pixel format.
    const uint32_t internal = gles::FullInternalFormat(kTexFormatBGRA32, false);
    EXPECT_EQ(gles::BaseInternalFormatForTexImage(internal), uint32_t(GL_RGBA));
    EXPECT_EQ(gles::TextureFormatFromFullInternal(internal), uint32_t(GL_BGRA_EXT));
}

TEST(TexturesGLESMesa, ARGB32IsReorderedOnUpload)
{
    MesaGLES mesa(3);
    ASSERT_MESA_CONTEXT(mesa);
    std::vector<uint8_t> argb;
    // Alpha comes first in memory. The four values differ, so any wrong channel order shows up in
    // the checks below.
    for (int i = 0; i < 16; ++i)
        argb.insert(argb.end(), {255, 10, 20, 30});
    GLuint name = 0;
    const std::vector<uint8_t> drawn = Upload(kTexFormatARGB32, argb, 4, 4, &name);
    EXPECT_EQ(drawn[0], 10);
    EXPECT_EQ(drawn[1], 20);
    EXPECT_EQ(drawn[2], 30);
    EXPECT_EQ(drawn[3], 255);
}

TEST(TexturesGLESMesa, RefusedUploadsUploadNothing)
{
    MesaGLES mesa(3);
    ASSERT_MESA_CONTEXT(mesa);
    CountUploads();
    SetLogEntryHandler(&testlog::Record<false>);
    // The chain is 21844 bytes. One byte less still holds the first six levels, yet nothing may be
    // uploaded. It also holds one 64 x 64 face of 16384 bytes, but not the 98304 that six need.
    const std::vector<uint8_t> chain = Chain(64, 64, kTexFormatRGBA32, 7);
    // One byte short of the last level.
    EXPECT_FALSE(gles::UploadTexture(GfxDevice::CreateTextureID(), kTexDim2D, kTexFormatRGBA32, chain.data(),
                                     chain.size() - 1, 0, 64, 64, 1, 7, 0, 0));
    // A format without an OpenGL ES form.
    EXPECT_FALSE(gles::UploadTexture(GfxDevice::CreateTextureID(), kTexDim2D, kTexFormatYUY2, chain.data(),
                                     chain.size(), 0, 8, 8, 1, 1, 0, 0));
    // A cube whose faces do not all fit.
    EXPECT_FALSE(gles::UploadTexture(GfxDevice::CreateTextureID(), kTexDimCUBE, kTexFormatRGBA32, chain.data(),
                                     chain.size(), 64 * 64 * 4, 64, 64, 1, 1, 0, 0));
    // A 2 x 2 rectangle of RGBA32 needs 16 bytes and is given 15.
    EXPECT_FALSE(gles::UploadTexture2DSubData(GfxDevice::CreateTextureID(), kTexFormatRGBA32, chain.data(), 15, 0, 0,
                                              0, 2, 2, 0));
    // A compressed format the device cannot sample and the decoders do not know.
    ASSERT_FALSE(gGraphicsCaps.supportsTextureFormat[kTexFormatATC_RGB4]);
    EXPECT_FALSE(gles::UploadTexture(GfxDevice::CreateTextureID(), kTexDim2D, kTexFormatATC_RGB4, chain.data(),
                                     chain.size(), 0, 8, 8, 1, 1, 0, 0));
    SetLogEntryHandler(nullptr);
    // Zero calls of either kind shows that the refusals come before the first level is sent, not
    // halfway through a chain.
    EXPECT_EQ(gTexImages + gTexSubImages, 0);
    EXPECT_TRUE(testlog::Contains("smaller than"));
    EXPECT_TRUE(testlog::Contains("no OpenGL ES form"));
    EXPECT_TRUE(testlog::Contains("cannot be decoded"));
}

TEST(TexturesGLESMesa, DXT5WithoutS3TCIsDecoded)
{
    MesaGLES mesa(3, kNoS3TC);
    ASSERT_MESA_CONTEXT(mesa);
    ASSERT_FALSE(gGraphicsCaps.supportsTextureFormat[kTexFormatDXT5]);
    // Drops earlier messages, so the warning found below must come from this upload.
    testlog::Clear();
    SetLogEntryHandler(&testlog::Record<false>);
    std::vector<uint8_t> blocks;
    // An 8 x 8 image is four 4 x 4 blocks of 16 bytes. Any bit pattern is a valid DXT5 block, so
    // random bytes will do.
    for (int i = 0; i < 4 * 16; ++i)
        blocks.push_back(Next());
    GLuint name = 0;
    const std::vector<uint8_t> drawn = Upload(kTexFormatDXT5, blocks, 8, 8, &name);
    SetLogEntryHandler(nullptr);
    EXPECT_TRUE(testlog::Contains("WARNING: DXT texture format is not supported, decompressing texture"));
    // Exact equality is fair here because the GPU receives texels that were already decoded; no
    // hardware rounding is involved.
    EXPECT_EQ(drawn, Decode(kTexFormatDXT5, blocks, 8, 8));
}

TEST(TexturesGLESMesa, NativeDXTEqualsTheSoftwareDecodeWhereInterpolantsAreWhole)
{
    MesaGLES mesa(3);
    ASSERT_MESA_CONTEXT(mesa);
    ASSERT_TRUE(gGraphicsCaps.supportsTextureFormat[kTexFormatDXT5]);
    const std::vector<uint8_t> blocks = WholeDXT5Blocks(4);
    GLuint name = 0;
    const std::vector<uint8_t> native = Upload(kTexFormatDXT5, blocks, 8, 8, &name);
    const std::vector<uint8_t> decoded = Decode(kTexFormatDXT5, blocks, 8, 8);
    ASSERT_EQ(native.size(), decoded.size());
    // Every fourth byte is alpha and may differ by one, as 181 does from 180. The other three must
    // match exactly.
    for (size_t i = 0; i < native.size(); ++i)
    {
        // Mesa rounds 5/7 and 3/7 of 252 up by one (181, 109) where the
        // exact values are 180 and 108; colour is exact.
        if (i % 4 == 3)
            EXPECT_LE(std::abs(int(native[i]) - int(decoded[i])), 1) << i;
        else
            EXPECT_EQ(native[i], decoded[i]) << i;
    }
    // DXT1 with white and black endpoints: 170 and 85 between, exact.
    std::vector<uint8_t> dxt1;
    // An eight-byte DXT1 block holds two endpoints and four selector bytes. The first endpoint
    // must be the larger: the other order selects the mode with three colours and black.
    for (int b = 0; b < 4; ++b)
        dxt1.insert(dxt1.end(), {0xFF, 0xFF, 0x00, 0x00, Next(), Next(), Next(), Next()});
    EXPECT_EQ(Upload(kTexFormatDXT1, dxt1, 8, 8, &name), Decode(kTexFormatDXT1, dxt1, 8, 8));
}

// The parameter is the name of the Mesa renderer, passed on to MesaGLES.
class TexturesGLESRenderers : public ::testing::TestWithParam<const char*>
{
};

// Both of Mesa's renderers decode natively; each must agree with ours.
TEST_P(TexturesGLESRenderers, NativeETC2EqualsTheSoftwareDecode)
{
    MesaGLES mesa(3, nullptr, GetParam());
    ASSERT_MESA_CONTEXT(mesa);
    for (int format : {kTexFormatETC2_RGB, kTexFormatETC2_RGBA8})
    {
        std::vector<uint8_t> blocks;
        // A 16 x 16 image has sixteen blocks, so 128 bytes for RGB and 256 with alpha. ETC2
        // defines its decoding in whole numbers, so no tolerance is needed.
        const int blockBytes = format == kTexFormatETC2_RGB ? 8 : 16;
        for (int i = 0; i < 16 * blockBytes; ++i)
            blocks.push_back(Next());
        GLuint name = 0;
        EXPECT_EQ(Upload(format, blocks, 16, 16, &name), Decode(format, blocks, 16, 16)) << format;
    }
}

INSTANTIATE_TEST_SUITE_P(Mesa, TexturesGLESRenderers, ::testing::Values("llvmpipe", "softpipe"));

TEST(TexturesGLESMesa, CubeFacesAndRectangles)
{
    MesaGLES mesa(3);
    ASSERT_MESA_CONTEXT(mesa);
    // Six 4 x 4 faces, face f filled with f * 40.
    const size_t face = 4 * 4 * 4;
    std::vector<uint8_t> faces(face * 6);
    // Integer division by the 64 bytes of a face gives its index. The values run from 0 to 200,
    // fit a byte and differ, so a swapped face or a wrong stride is caught.
    for (size_t i = 0; i < faces.size(); ++i)
        faces[i] = uint8_t((i / face) * 40);
    const TextureID cube = GfxDevice::CreateTextureID();
    ASSERT_TRUE(gles::UploadTexture(cube, kTexDimCUBE, kTexFormatRGBA32, faces.data(), faces.size(), face, 4, 4, 1, 1,
                                    0, 0));
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    for (int f = 0; f < 6; ++f)
    {
        // The six face targets are consecutive enum values, so adding f walks them in the order
        // the faces lie in the data.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(f),
                               TextureIdMap::QueryNativeTexture(cube), 0);
        uint8_t pixel[4] = {};
        glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_EQ(pixel[0], f * 40) << f;
    }

    // A 2 x 2 ARGB32 rectangle into a 4 x 4 RGBA32 texture, converted on the way.
    const std::vector<uint8_t> base(4 * 4 * 4, 0);
    const TextureID flat = GfxDevice::CreateTextureID();
    ASSERT_TRUE(gles::UploadTexture(flat, kTexDim2D, kTexFormatRGBA32, base.data(), base.size(), 0, 4, 4, 1, 1, 0, 0));
    std::vector<uint8_t> rect;
    for (int i = 0; i < 4; ++i)
        rect.insert(rect.end(), {255, 10, 20, 30});
    // The rectangle covers texels 2 and 3 on both axes, so (3, 3) lies inside and (1, 1) just
    // outside. Unconverted bytes would read back as red 255 and alpha 30 instead of 10 and 255.
    ASSERT_TRUE(gles::UploadTexture2DSubData(flat, kTexFormatARGB32, rect.data(), rect.size(), 0, 2, 2, 2, 2, 0));
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, TextureIdMap::QueryNativeTexture(flat),
                           0);
    uint8_t inside[4] = {};
    // Starts at 1 so that a read that writes nothing can't pass for the expected 0.
    uint8_t outside[4] = {1, 1, 1, 1};
    glReadPixels(3, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, inside);
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, outside);
    EXPECT_EQ(inside[0], 10);
    EXPECT_EQ(inside[3], 255);
    EXPECT_EQ(outside[0], 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
}

TEST(TexturesGLESMesa, UploadingAgainAtAnotherSizeGetsNewStorage)
{
    MesaGLES mesa(3);
    ASSERT_MESA_CONTEXT(mesa);
    const TextureID id = GfxDevice::CreateTextureID();
    const std::vector<uint8_t> small(8 * 8 * 4, 50);
    const std::vector<uint8_t> large(16 * 16 * 4, 90);
    ASSERT_TRUE(gles::UploadTexture(id, kTexDim2D, kTexFormatRGBA32, small.data(), small.size(), 0, 8, 8, 1, 1, 0, 0));
    ASSERT_TRUE(gles::UploadTexture(id, kTexDim2D, kTexFormatRGBA32, large.data(), large.size(), 0, 16, 16, 1, 1, 0, 0));
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // The name is looked up after the second upload, because replacing the storage gives the
    // identifier a new GL texture.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, TextureIdMap::QueryNativeTexture(id), 0);
    uint8_t corner[4] = {};
    // Texel (15, 15) exists only in the larger image, and 90 can't be left over from the first
    // upload, which was filled with 50.
    glReadPixels(15, 15, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
    EXPECT_EQ(corner[0], 90);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
}
