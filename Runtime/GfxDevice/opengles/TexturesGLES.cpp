/*
 * Turns engine texture formats and bytes into OpenGL ES textures. An engine format is first mapped
 * to one GL can take, then to an internal format, from which the client format and data type
 * follow. An upload checks its arguments, binds the texture, replaces storage of another shape,
 * allocates, and sends each level as it is, converted or decoded. GL calls here act on the bound
 * texture, so binding comes first; the texture ID map, the device state and the table of storage
 * shapes must stay in step with GL.
 */
#include "Runtime/GfxDevice/opengles/TexturesGLES.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Utilities/LogAssert.h"

namespace gles
{
namespace
{
const GraphicsCapsGLES& TextureCaps()
{
    return gGraphicsCaps.gles;
}

// Indexed by the distance from the first ASTC engine format, so the order must follow the engine's
// block sizes: distance 2 is 6x6. The RGB and RGBA engine formats share these entries.
constexpr uint32_t kASTC[6] = {GL_COMPRESSED_RGBA_ASTC_4x4_KHR, GL_COMPRESSED_RGBA_ASTC_5x5_KHR,
                               GL_COMPRESSED_RGBA_ASTC_6x6_KHR, GL_COMPRESSED_RGBA_ASTC_8x8_KHR,
                               GL_COMPRESSED_RGBA_ASTC_10x10_KHR, GL_COMPRESSED_RGBA_ASTC_12x12_KHR};

// Indexed by render texture format number, with 0 for numbers that have no colour format here.
// LudraRTFormatFromInternal repeats the numbers by hand, so a moved entry must change there too:
// entry 13 is GL_RG16F, and that function answers 13 for it.
constexpr uint32_t kRTColorFullInternalFormat[22] = {
    GL_RGBA8,   0,          GL_RGBA16F, 0,         GL_RGB565,   GL_RGBA4,   GL_RGB5_A1, 0,
    GL_RGB10_A2, GL_R11F_G11F_B10F, GL_RGBA8, GL_RGBA32F, GL_RG32F, GL_RG16F, GL_R32F, GL_R16F,
    GL_R8,      GL_RGBA32I, GL_RG32I,   GL_R32I,   GL_BGRA8_EXT, 0};
}  // namespace

// Maps an engine format to a GL internal format, or 0 when there is none. ARGB32 and BGR24 have no
// case and give 0, so uploads pass through UploadFormat first. An sRGB request quietly falls back
// to the linear form when the capability is absent.
uint32_t FullInternalFormat(int format, bool srgb)
{
    const GraphicsCapsGLES& caps = TextureCaps();
    const bool useSRGB = srgb && caps.hasSRGB;
    switch (format)
    {
        // Without sized alpha and luminance formats the unsized enum is used, which
        // IsTextureStorageSupported later turns away from immutable storage.
        case kTexFormatAlpha8: return caps.hasSizedAlphaAndLuminance ? GL_ALPHA8_EXT : GL_ALPHA;
        case kTexFormatARGB4444:
        case kTexFormatRGBA4444: return GL_RGBA4;
        case kTexFormatRGB24: return useSRGB ? caps.srgbInternalFormat : GL_RGB8;
        case kTexFormatRGBA32: return useSRGB ? caps.srgbAlphaInternalFormat : GL_RGBA8;
        case kTexFormatARGBFloat:
        case kTexFormatRGBAFloat: return GL_RGBA32F;
        case kTexFormatRGB565: return GL_RGB565;
        case kTexFormatR16: return caps.hasSizedAlphaAndLuminance ? GL_LUMINANCE8_ALPHA8_EXT : GL_LUMINANCE_ALPHA;
        case kTexFormatDXT1:
            // The compressed families test their own sRGB capability instead of the general one,
            // so useSRGB plays no part here.
            return srgb && caps.hasNVsRGBFormats ? GL_COMPRESSED_SRGB_S3TC_DXT1_NV : GL_COMPRESSED_RGB_S3TC_DXT1_EXT;
        case kTexFormatDXT3:
            return srgb && caps.hasNVsRGBFormats ? GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_NV
                                                 : GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
        case kTexFormatDXT5:
            return srgb && caps.hasNVsRGBFormats ? GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_NV
                                                 : GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
        case kTexFormatBGRA32: return GL_BGRA8_EXT;
        case kTexFormatRHalf: return GL_R16F;
        case kTexFormatRGHalf: return GL_RG16F;
        case kTexFormatRGBAHalf: return GL_RGBA16F;
        case kTexFormatRFloat: return GL_R32F;
        case kTexFormatRGFloat: return GL_RG32F;
        case kTexFormatPVRTC_RGB2:
            return srgb && caps.hasPVRTCsRGB ? GL_COMPRESSED_SRGB_PVRTC_2BPPV1_EXT : GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG;
        case kTexFormatPVRTC_RGBA2:
            return srgb && caps.hasPVRTCsRGB ? GL_COMPRESSED_SRGB_ALPHA_PVRTC_2BPPV1_EXT
                                             : GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG;
        case kTexFormatPVRTC_RGB4:
            return srgb && caps.hasPVRTCsRGB ? GL_COMPRESSED_SRGB_PVRTC_4BPPV1_EXT : GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG;
        case kTexFormatPVRTC_RGBA4:
            return srgb && caps.hasPVRTCsRGB ? GL_COMPRESSED_SRGB_ALPHA_PVRTC_4BPPV1_EXT
                                             : GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG;
        // The capability may name another internal format for ETC1 data; 0 means the plain ETC1
        // enum.
        case kTexFormatETC_RGB4: return caps.etc1InternalFormat != 0 ? caps.etc1InternalFormat : GL_ETC1_RGB8_OES;
        case kTexFormatATC_RGB4: return GL_ATC_RGB_AMD;
        case kTexFormatATC_RGBA8: return GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD;
        case kTexFormatEAC_R: return GL_COMPRESSED_R11_EAC;
        case kTexFormatEAC_R_SIGNED: return GL_COMPRESSED_SIGNED_R11_EAC;
        case kTexFormatEAC_RG: return GL_COMPRESSED_RG11_EAC;
        case kTexFormatEAC_RG_SIGNED: return GL_COMPRESSED_SIGNED_RG11_EAC;
        case kTexFormatETC2_RGB: return GL_COMPRESSED_RGB8_ETC2;
        case kTexFormatETC2_RGBA1: return GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2;
        case kTexFormatETC2_RGBA8: return GL_COMPRESSED_RGBA8_ETC2_EAC;
        default: break;
    }
    // Relies on the six formats of each group being numbered without gaps, in the order of kASTC.
    if (format >= kTexFormatASTC_RGB_4x4 && format <= kTexFormatASTC_RGB_12x12)
        return kASTC[format - kTexFormatASTC_RGB_4x4];
    if (format >= kTexFormatASTC_RGBA_4x4 && format <= kTexFormatASTC_RGBA_12x12)
        return kASTC[format - kTexFormatASTC_RGBA_4x4];
    return 0;
}

uint32_t FullInternalFormatForRT(int renderTextureFormat)
{
    // Numbers outside the table count as unsupported and give 0, the same answer as its empty
    // entries.
    if (renderTextureFormat < 0 || renderTextureFormat >= int(std::size(kRTColorFullInternalFormat)))
        return 0;
    return kRTColorFullInternalFormat[renderTextureFormat];
}

// Depth format 0 asks for no depth. Format 2 prefers packed depth and stencil, then 24-bit depth,
// and drops to the 16-bit choice when neither is available. Any other number goes straight to 16
// bits.
uint32_t FullInternalFormatForDepth(int depthFormat)
{
    const GraphicsCapsGLES& caps = TextureCaps();
    if (depthFormat == 0)
        return 0;
    if (depthFormat == 2)
    {
        if (caps.hasPackedDepthStencil)
            return GL_DEPTH24_STENCIL8;
        if (caps.hasDepth24)
            return GL_DEPTH_COMPONENT24;
    }
    return caps.hasNVNonLinearDepth ? GL_DEPTH_COMPONENT16_NONLINEAR_NV : GL_DEPTH_COMPONENT16;
}

// Reverse of the colour table. GL_RGBA8 stands there at 0 and at 10 and comes back as 0, which is
// also the answer for an unlisted format.
int LudraRTFormatFromInternal(uint32_t internal)
{
    switch (internal)
    {
        case GL_BGRA8_EXT: return 20;
        case GL_RGBA4: return 5;
        case GL_RGB5_A1: return 6;
        case GL_RGB10_A2: return 8;
        case GL_R8: return 16;
        case GL_R16F: return 15;
        case GL_R32F: return 14;
        case GL_RG16F: return 13;
        case GL_RG32F: return 12;
        case GL_R32I: return 19;
        case GL_RG32I: return 18;
        case GL_RGBA32F: return 11;
        case GL_RGBA16F: return 2;
        case GL_RGB565: return 4;
        case GL_RGBA32I: return 17;
        default: return 0;
    }
}

// Reverse of FullInternalFormat, with losses: sRGB forms come back as the plain engine format, and
// formats that share an enum come back as one of them. ARGBFloat, for example, becomes GL_RGBA32F
// and returns as RGBAFloat.
int LudraTextureFormatFromInternal(uint32_t internal)
{
    switch (internal)
    {
        case GL_ALPHA:
        case GL_ALPHA8_EXT: return kTexFormatAlpha8;
        case GL_LUMINANCE_ALPHA:
        case GL_LUMINANCE8_ALPHA8_EXT: return kTexFormatR16;
        case GL_RGBA4: return kTexFormatRGBA4444;
        case GL_RGB8: return kTexFormatRGB24;
        case GL_RGBA8: return kTexFormatRGBA32;
        case GL_RGBA32F: return kTexFormatRGBAFloat;
        case GL_RGB565: return kTexFormatRGB565;
        case GL_COMPRESSED_RGB_S3TC_DXT1_EXT:
        case GL_COMPRESSED_SRGB_S3TC_DXT1_NV: return kTexFormatDXT1;
        case GL_COMPRESSED_RGBA_S3TC_DXT3_EXT:
        case GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_NV: return kTexFormatDXT3;
        case GL_COMPRESSED_RGBA_S3TC_DXT5_EXT:
        case GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_NV: return kTexFormatDXT5;
        case GL_BGRA8_EXT: return kTexFormatBGRA32;
        case GL_R16F: return kTexFormatRHalf;
        case GL_RG16F: return kTexFormatRGHalf;
        case GL_RGBA16F: return kTexFormatRGBAHalf;
        case GL_R32F: return kTexFormatRFloat;
        case GL_RG32F: return kTexFormatRGFloat;
        case GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG:
        case GL_COMPRESSED_SRGB_PVRTC_2BPPV1_EXT: return kTexFormatPVRTC_RGB2;
        case GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG:
        case GL_COMPRESSED_SRGB_ALPHA_PVRTC_2BPPV1_EXT: return kTexFormatPVRTC_RGBA2;
        case GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG:
        case GL_COMPRESSED_SRGB_PVRTC_4BPPV1_EXT: return kTexFormatPVRTC_RGB4;
        case GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG:
        case GL_COMPRESSED_SRGB_ALPHA_PVRTC_4BPPV1_EXT: return kTexFormatPVRTC_RGBA4;
        case GL_ETC1_RGB8_OES: return kTexFormatETC_RGB4;
        case GL_ATC_RGB_AMD: return kTexFormatATC_RGB4;
        case GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD: return kTexFormatATC_RGBA8;
        case GL_COMPRESSED_R11_EAC: return kTexFormatEAC_R;
        case GL_COMPRESSED_SIGNED_R11_EAC: return kTexFormatEAC_R_SIGNED;
        case GL_COMPRESSED_RG11_EAC: return kTexFormatEAC_RG;
        case GL_COMPRESSED_SIGNED_RG11_EAC: return kTexFormatEAC_RG_SIGNED;
        case GL_COMPRESSED_RGB8_ETC2: return kTexFormatETC2_RGB;
        case GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2: return kTexFormatETC2_RGBA1;
        case GL_COMPRESSED_RGBA8_ETC2_EAC: return kTexFormatETC2_RGBA8;
        default: break;
    }
    // Returns the RGB group for either kind: RGBA 6x6 maps to entry 2 and comes back as RGB 6x6.
    // The block size survives, which is what the size rules need.
    for (int i = 0; i < 6; ++i)
    {
        if (internal == kASTC[i])
            return kTexFormatASTC_RGB_4x4 + i;
    }
    // RGBA32 doubles as the answer for unknown formats, so a caller that must tell them apart has
    // to look at the internal format too, as IsCompressedFormat does.
    return kTexFormatRGBA32;
}

// Gives the format argument that describes client pixels for glTexImage2D, glTexSubImage2D and
// glReadPixels. Compressed formats give 0: their upload calls take the internal format instead.
// Integer formats need the _INTEGER enums, since GL rejects the plain ones for them.
uint32_t TextureFormatFromFullInternal(uint32_t internal)
{
    switch (internal)
    {
        case GL_ALPHA:
        case GL_ALPHA8_EXT: return GL_ALPHA;
        case GL_LUMINANCE_ALPHA:
        case GL_LUMINANCE8_ALPHA8_EXT: return GL_LUMINANCE_ALPHA;
        case GL_RGB8:
        case GL_RGB565:
        case GL_SRGB8:
        case GL_R11F_G11F_B10F: return GL_RGB;
        case GL_RGBA8:
        case GL_RGBA4:
        case GL_RGB5_A1:
        case GL_RGB10_A2:
        case GL_SRGB8_ALPHA8:
        case GL_RGBA16F:
        case GL_RGBA32F: return GL_RGBA;
        case GL_SRGB_EXT: return GL_RGB;
        case GL_SRGB_ALPHA_EXT: return GL_RGBA;
        case GL_R8:
        case GL_R16F:
        case GL_R32F: return GL_RED;
        case GL_RG16F:
        case GL_RG32F: return GL_RG;
        case GL_R32I: return GL_RED_INTEGER;
        case GL_RG32I: return GL_RG_INTEGER;
        case GL_RGBA32I: return GL_RGBA_INTEGER;
        case GL_BGRA8_EXT: return GL_BGRA_EXT;
        case GL_DEPTH_COMPONENT16:
        case GL_DEPTH_COMPONENT16_NONLINEAR_NV:
        case GL_DEPTH_COMPONENT24: return GL_DEPTH_COMPONENT;
        case GL_DEPTH_STENCIL_OES:
        case GL_DEPTH24_STENCIL8: return GL_DEPTH_STENCIL_OES;
        default: return 0;
    }
}

// Gives the data type that goes with TextureFormatFromFullInternal. The two must agree for each
// internal format, because GL accepts only certain combinations: GL_RGB565 yields GL_RGB here with
// a packed 5_6_5 short. Unlisted formats give 0.
uint32_t DataTypeFromFullInternal(uint32_t internal)
{
    switch (internal)
    {
        case GL_ALPHA:
        case GL_ALPHA8_EXT:
        case GL_LUMINANCE_ALPHA:
        case GL_LUMINANCE8_ALPHA8_EXT:
        case GL_RGB8:
        case GL_RGBA8:
        case GL_SRGB8:
        case GL_SRGB_EXT:
        case GL_SRGB_ALPHA_EXT:
        case GL_SRGB8_ALPHA8:
        case GL_R8:
        case GL_BGRA8_EXT: return GL_UNSIGNED_BYTE;
        case GL_RGB565: return GL_UNSIGNED_SHORT_5_6_5;
        case GL_RGBA4: return GL_UNSIGNED_SHORT_4_4_4_4;
        case GL_RGB5_A1: return GL_UNSIGNED_SHORT_5_5_5_1;
        case GL_RGB10_A2: return GL_UNSIGNED_INT_2_10_10_10_REV;
        case GL_R11F_G11F_B10F: return GL_UNSIGNED_INT_10F_11F_11F_REV;
        case GL_R16F:
        case GL_RG16F:
        // The half-float enum of the OES extension has another value than the core one, so the
        // capability decides and the core enum is the fallback.
        case GL_RGBA16F: return TextureCaps().halfFloatType != 0 ? TextureCaps().halfFloatType : GL_HALF_FLOAT;
        case GL_R32F:
        case GL_RG32F:
        case GL_RGBA32F: return GL_FLOAT;
        case GL_R32I:
        case GL_RG32I:
        case GL_RGBA32I: return GL_INT;
        case GL_DEPTH_COMPONENT16:
        case GL_DEPTH_COMPONENT16_NONLINEAR_NV: return GL_UNSIGNED_SHORT;
        case GL_DEPTH_COMPONENT24: return GL_UNSIGNED_INT;
        case GL_DEPTH_STENCIL_OES:
        case GL_DEPTH24_STENCIL8: return GL_UNSIGNED_INT_24_8_OES;
        default: return 0;
    }
}

// Picks the internal format argument for glTexImage2D and glTexImage3D: the sized format where the
// device takes it, otherwise the unsized base format. GL_RGBA8 becomes GL_RGBA, for example.
// Immutable storage does not come through here, as it needs the sized format.
uint32_t BaseInternalFormatForTexImage(uint32_t internal)
{
    const GraphicsCapsGLES& caps = TextureCaps();
    if (caps.useSizedInternalFormatsForUploads)
        return internal;
    if (internal == GL_BGRA8_EXT && !caps.hasTextureStorage)
        return GL_RGBA;
    return TextureFormatFromFullInternal(internal);
}

bool IsCompressedFormat(uint32_t internal)
{
    const int format = LudraTextureFormatFromInternal(internal);
    // RGBA32 for anything but GL_RGBA8 is the fallback for unlisted formats, such as
    // GL_SRGB8_ALPHA8, and those count as uncompressed.
    if (format == kTexFormatRGBA32 && internal != GL_RGBA8)
        return false;
    return IsAnyCompressedTextureFormat(format);
}

// Smallest mip side that InitTextureStorage keeps in use. PVRTC has larger limits than the other
// compressed formats, and its 4-bit form has a lower one for plain 2D textures than for other
// dimensions.
int MinTextureMipSize(int dimension, uint32_t internal)
{
    const int format = LudraTextureFormatFromInternal(internal);
    if (format == kTexFormatPVRTC_RGB4 || format == kTexFormatPVRTC_RGBA4)
        return dimension == kTexDim2D ? 8 : 16;
    if (format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2)
        return 16;
    return IsCompressedFormat(internal) ? 4 : 2;
}

// glTexStorage2D wants sized formats. Alpha and luminance have them only through an extension, so
// without it these textures stay mutable.
bool IsTextureStorageSupported(uint32_t internal)
{
    if (TextureCaps().hasSizedAlphaAndLuminance)
        return true;
    return internal != GL_ALPHA && internal != GL_LUMINANCE_ALPHA && internal != GL_ALPHA8_EXT &&
           internal != GL_LUMINANCE8_ALPHA8_EXT;
}

// True for a compressed format the device cannot sample, which must then be decoded to RGBA32. It
// has a side effect: a console warning for PVRTC, DXT, ETC and ATC, while the EAC, ETC2 and ASTC
// formats are decompressed without one.
bool ShouldDecompressOnUpload(int format)
{
    // The ranges rely on the order of the engine's format numbers; a format added between two ends
    // would count as compressed.
    const bool compressed = (format >= kTexFormatDXT1 && format <= kTexFormatDXT5) ||
                            (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatATC_RGBA8) ||
                            (format >= kTexFormatEAC_R && format <= kTexFormatASTC_RGBA_12x12);
    // The support table is indexed only once the format is known to be in one of the ranges above,
    // so a stray number is never used as an index.
    if (!compressed || gGraphicsCaps.supportsTextureFormat[format])
        return false;
    if (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4)
        printf_console("WARNING: PVRTC texture format is not supported, decompressing texture\n");
    else if (format >= kTexFormatDXT1 && format <= kTexFormatDXT5)
        printf_console("WARNING: DXT texture format is not supported, decompressing texture\n");
    else if (format == kTexFormatETC_RGB4)
        printf_console("WARNING: ETC texture format is not supported, decompressing texture\n");
    else if (format == kTexFormatATC_RGB4 || format == kTexFormatATC_RGBA8)
        printf_console("WARNING: ATC texture format is not supported, decompressing texture\n");
    return true;
}

// Names the engine format that the bytes have when they reach GL. A result that differs from the
// input tells the upload functions to convert or decode first.
int UploadFormat(int format)
{
    if (ShouldDecompressOnUpload(format))
        return kTexFormatRGBA32;
    switch (format)
    {
        case kTexFormatARGB4444: return kTexFormatRGBA4444;
        case kTexFormatARGB32: return kTexFormatRGBA32;
        case kTexFormatBGR24: return kTexFormatRGB24;
        case kTexFormatARGBFloat:
        // Both are kept when the device supports them and become RGBA32 otherwise. For ARGBFloat
        // that trades float channels for bytes.
        case kTexFormatBGRA32: return gGraphicsCaps.supportsTextureFormat[format] ? format : kTexFormatRGBA32;
        default: return format;
    }
}

uint32_t EnsureGLTexture(TextureID texture)
{
    uint32_t name = TextureIdMap::QueryNativeTexture(texture);
    if (name == 0)
    {
        // This only reserves a name. GL creates the texture object when the name is first bound,
        // and that bind also fixes its target.
        gCoreFuncGLES.glGenTextures(1, &name);
        TextureIdMap::UpdateTexture(texture, name);
    }
    return name;
}

// Gives the bound texture immutable storage where possible and returns how many levels the caller
// should fill. When it declines, or the storage is already there, it returns mipCount unchanged,
// so the return value does not tell whether storage exists: UploadTexture asks GL for that.
int InitTextureStorage(int dimension, uint32_t internal, int width, int height, int depth, int mipCount)
{
    const CoreFuncGLES& gl = gCoreFuncGLES;
    if (!TextureCaps().hasTextureStorage || !IsTextureStorageSupported(internal) || gl.glTexStorage2D == nullptr)
        return mipCount;
    const GLenum target = TextureTargetForDimension(dimension);
    GLint immutable = 0;
    // Storage can be set only once per texture; a second glTexStorage2D on the same one is a GL
    // error.
    gl.glGetTexParameteriv(target, GL_TEXTURE_IMMUTABLE_FORMAT, &immutable);
    if (immutable != 0)
        return mipCount;
    int levels = mipCount;
    if (mipCount >= 2)
    {
        const int minimum = MinTextureMipSize(dimension, internal);
        const int below = CalculateMipMapCount3D(minimum, minimum, std::max(depth, 1));
        // Levels smaller than the minimum size are left out. With 9 levels, and 3 levels counted
        // from a minimum of 4, this gives 9 - 3 + 1 = 7: levels 0 to 6, the last one 4 x 4 for a
        // 256 x 256 texture. A chain shorter than that count keeps only level 0.
        levels = mipCount < below ? 1 : mipCount - below + 1;
    }
    if (dimension == kTexDim3D && gl.glTexStorage3D != nullptr)
        gl.glTexStorage3D(GL_TEXTURE_3D, mipCount, internal, width, height, depth);
    else
        gl.glTexStorage2D(target, mipCount, internal, width, height);
    // Storage was allocated for all mipCount levels, but only the first ones get filled. The
    // maximum level keeps sampling away from the rest.
    if (gGraphicsCaps.hasMipMaxLevel)
        gl.glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, levels - 1);
    return levels;
}

// Allocates a render texture without contents, on the bound texture. Immutable storage is
// preferred; the other path defines level 0 with null data and lets GL build the smaller levels.
void InitRenderTextureStorage(int dimension, uint32_t internal, int width, int height, bool withMips)
{
    const CoreFuncGLES& gl = gCoreFuncGLES;
    const int mips = withMips ? CalculateMipMapCount3D(width, height, 1) : 1;
    const GLenum target = TextureTargetForDimension(dimension);
    GLint before = 0;
    if (TextureCaps().hasTextureStorage && IsTextureStorageSupported(internal) && gl.glTexStorage2D != nullptr)
    {
        gl.glGetTexParameteriv(target, GL_TEXTURE_IMMUTABLE_FORMAT, &before);
        if (before == 0)
        {
            InitTextureStorage(dimension, internal, width, height, 1, mips);
            return;
        }
    }
    const GLenum base = BaseInternalFormatForTexImage(internal);
    const GLenum format = TextureFormatFromFullInternal(internal);
    const GLenum type = DataTypeFromFullInternal(internal);
    if (dimension == kTexDim2D)
        gl.glTexImage2D(GL_TEXTURE_2D, 0, GLint(base), width, height, 0, format, type, nullptr);
    else
    {
        // The six cube face targets are consecutive enums starting at positive X, so the face
        // number can be added.
        for (int face = 0; face < 6; ++face)
            gl.glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(face), 0, GLint(base), width, height, 0, format,
                            type, nullptr);
    }
    // On mutable textures this also allocates the levels below 0, so it has to follow the
    // definition of level 0, and for a cube that of all six faces.
    if (withMips)
        gl.glGenerateMipmap(target);
}

// Works on the bound renderbuffer. Fewer than 2 samples, no multisample support or a missing entry
// point leads to plain single-sampled storage.
void InitRenderBufferStorage(int, uint32_t internal, int width, int height, int samples)
{
    const CoreFuncGLES& gl = gCoreFuncGLES;
    if (samples < 2 || !gGraphicsCaps.hasMultiSample || gl.glRenderbufferStorageMultisample == nullptr)
        gl.glRenderbufferStorage(GL_RENDERBUFFER, internal, width, height);
    else
        gl.glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, internal, width, height);
}

// Sends one level of one face to the bound texture. With storage the level exists and only
// sub-image calls are allowed; without it the full image calls define the level as they fill it.
// The data must already be in engineFormat with tight rows, which is why the callers set the
// unpack alignment to 1.
void UploadBytesToGLTexture(int dimension, uint32_t target, uint32_t internal, int engineFormat, int level,
                            int width, int height, int depth, const uint8_t* data, bool hasStorage)
{
    const CoreFuncGLES& gl = gCoreFuncGLES;
    const bool compressed = IsCompressedFormat(internal);
    const GLenum format = TextureFormatFromFullInternal(internal);
    const GLenum type = DataTypeFromFullInternal(internal);
    // Only the compressed calls take a byte count. It follows from the engine format of the bytes
    // being sent, which after a conversion is not the source format.
    const GLsizei imageSize = GLsizei(CalculateImageSize(width, height, engineFormat) * std::max(depth, 1));
    if (dimension == kTexDim3D)
    {
        if (hasStorage)
            gl.glTexSubImage3D(GL_TEXTURE_3D, level, 0, 0, 0, width, height, depth, format, type, data);
        else if (gl.glTexImage3D != nullptr)
            gl.glTexImage3D(GL_TEXTURE_3D, level, GLint(BaseInternalFormatForTexImage(internal)), width, height,
                            depth, 0, format, type, data);
        return;
    }
    if (hasStorage)
    {
        // Compressed calls name the internal format where the others take a client format and
        // type, since those lookups give 0 for compressed data.
        if (compressed)
            gl.glCompressedTexSubImage2D(target, level, 0, 0, width, height, internal, imageSize, data);
        else
            gl.glTexSubImage2D(target, level, 0, 0, width, height, format, type, data);
    }
    else if (compressed)
    {
        gl.glCompressedTexImage2D(target, level, internal, width, height, 0, imageSize, data);
    }
    else
    {
        gl.glTexImage2D(target, level, GLint(BaseInternalFormatForTexImage(internal)), width, height, 0, format,
                        type, data);
    }
}

namespace
{
int64_t LevelBytes(int width, int height, int depth, int format)
{
    return CalculateImageSize(width, height, format) * std::max(depth, 1);
}

// Source bytes of every level of one face, or -1 when a size is refused.
int64_t FaceBytes(int width, int height, int depth, int format, int levels)
{
    int64_t total = 0;
    for (int i = 0; i < levels; ++i)
    {
        // Sides are halved per level and never go below 1: a 16 x 4 texture has levels 16 x 4, 8 x
        // 2, 4 x 1, 2 x 1 and 1 x 1. UploadTexture uses the same rule, so the sum checked here
        // matches the bytes it reads.
        const int64_t bytes = LevelBytes(std::max(width >> i, 1), std::max(height >> i, 1), std::max(depth >> i, 1),
                                         format);
        if (bytes < 0)
            return -1;
        total += bytes;
    }
    return total;
}

// Decodes one level (each slice) into tight RGBA32 rows of width x height.
// The decoder writes every format, DXT3 and DXT5 included, in RGBA byte
// order (the native-upload tests compare it with the driver's own decode),
// so no pixel's bytes are reversed after it.
bool DecodeLevel(int format, int width, int height, int depth, const uint8_t* source, int64_t sourceBytes,
                 dynamic_array<uint8_t>& out)
{
    const int minimum = std::max(GetMinimumTextureMipSizeForFormat(format), 1);
    // Small levels are decoded at the format's minimum size and cropped afterwards. With a minimum
    // of 4, a 2 x 1 level is decoded to 4 x 4 pixels, and then 8 bytes of the first 16-byte row
    // are kept.
    const int paddedW = std::max(width, minimum);
    const int paddedH = std::max(height, minimum);
    dynamic_array<uint8_t> padded(kMemTempAlloc);
    padded.resize_uninitialized(size_t(paddedW) * paddedH * 4);
    out.resize_uninitialized(size_t(width) * height * 4 * size_t(std::max(depth, 1)));
    // Slices follow one another in the source, each with the compressed size of one width x height
    // image.
    const int64_t sliceBytes = CalculateImageSize(width, height, format);
    for (int slice = 0; slice < std::max(depth, 1); ++slice)
    {
        if (!DecompressNativeTextureFormat(format, width, height, source + slice * sliceBytes, sliceBytes, paddedW,
                                           paddedH, padded.data()))
            return false;
        uint8_t* target = out.data() + size_t(slice) * width * height * 4;
        // Copies row by row because the padded rows may be longer than the output rows, which have
        // to be tight for the upload.
        for (int y = 0; y < height; ++y)
            std::memcpy(target + size_t(y) * width * 4, padded.data() + size_t(y) * paddedW * 4, size_t(width) * 4);
    }
    (void)sourceBytes;
    return true;
}

// Changes the pixel layout of one uncompressed level, slice by slice, with BlitImage. The output
// has the row length the engine computes for the upload format. False means that a row size was
// not positive or an image had no data.
bool ConvertLevel(int format, int uploadFormat, int width, int height, int depth, const uint8_t* source,
                  dynamic_array<uint8_t>& out)
{
    const int sourceRow = GetRowBytesFromWidthAndFormat(width, format);
    const int targetRow = GetRowBytesFromWidthAndFormat(width, uploadFormat);
    const int64_t sourceSlice = CalculateImageSize(width, height, format);
    const int64_t targetSlice = CalculateImageSize(width, height, uploadFormat);
    if (sourceRow <= 0 || targetRow <= 0)
        return false;
    out.resize_uninitialized(size_t(targetSlice) * size_t(std::max(depth, 1)));
    for (int slice = 0; slice < std::max(depth, 1); ++slice)
    {
        // ImageReference takes a writable pointer, hence the cast; this image is only the source
        // of the blit.
        ImageReference from(width, height, sourceRow, format, const_cast<uint8_t*>(source + slice * sourceSlice));
        ImageReference to(width, height, targetRow, uploadFormat, out.data() + slice * targetSlice);
        if (from.GetImageData() == nullptr || to.GetImageData() == nullptr)
            return false;
        to.BlitImage(from);
    }
    return true;
}
}  // namespace

namespace
{
// What immutable storage each GL texture was given, so that a texture
// uploaded again at another size or format gets new storage instead of
// sub-image uploads the old storage cannot hold.
struct StorageShape
{
    uint32_t internal = 0;
    int width = 0;
    int height = 0;
    int depth = 0;
    int mips = 0;
    // Every field counts: storage differing in format, any side or the number of levels cannot be
    // reused.
    bool operator==(const StorageShape&) const = default;
};
std::map<uint32_t, StorageShape>& StorageShapes()
{
    // Allocated once and never freed, so the table stays usable while other static objects are
    // destroyed at exit. Its key is the GL name, not the engine's texture ID.
    static std::map<uint32_t, StorageShape>* shapes = new std::map<uint32_t, StorageShape>();
    return *shapes;
}
}  // namespace

// Expects the texture to be bound already, because the immutability query asks the bound one. If
// its storage has another shape, the GL texture is deleted and a new one takes over the same
// engine ID. Callers must therefore look the GL name up again afterwards.
void ReplaceStorageThatDoesNotFit(TextureID texture, int dimension, uint32_t internal, int width, int height,
                                  int depth, int mips)
{
    const CoreFuncGLES& gl = gCoreFuncGLES;
    const uint32_t name = TextureIdMap::QueryNativeTexture(texture);
    const StorageShape wanted = {internal, width, height, depth, mips};
    if (!TextureCaps().hasTextureStorage || name == 0)
        return;
    GLint immutable = 0;
    gl.glGetTexParameteriv(TextureTargetForDimension(dimension), GL_TEXTURE_IMMUTABLE_FORMAT, &immutable);
    auto& shapes = StorageShapes();
    auto found = shapes.find(name);
    // No storage yet: the shape about to be allocated is noted. A new texture starts out mutable,
    // so an old entry under a recycled GL name is overwritten here.
    if (immutable == 0)
    {
        shapes[name] = wanted;
        return;
    }
    // An immutable texture without an entry has an unknown shape, so it is replaced as well.
    if (found != shapes.end() && found->second == wanted)
        return;
    GLuint old = name;
    gl.glDeleteTextures(1, &old);
    shapes.erase(name);
    GLuint made = 0;
    gl.glGenTextures(1, &made);
    TextureIdMap::UpdateTexture(texture, made);
    shapes[made] = wanted;
    // Units that still record the deleted name are invalidated. GL may hand the same name out
    // again, and the cached state would then take the new texture for one already bound.
    for (TextureUnitStateGLES& unit : g_DeviceStateGLES->textures)
    {
        if (unit.texture == name)
            Invalidate(unit);
    }
    SetTexture(*g_DeviceStateGLES, texture, TextureDimension(dimension), 0);
}

// Uploads a whole texture: data holds each face in turn, bytesPerFace apart, and within a face the
// levels from large to small. The size, format and decoder checks come before the first GL call,
// so a refusal there leaves the texture as it was. A failed conversion stops later, between
// levels.
bool UploadTexture(TextureID texture, int dimension, int format, const uint8_t* data, size_t dataSize,
                   size_t bytesPerFace, int width, int height, int depth, int mipCount, uint32_t, int colorSpace)
{
    if (dimension != kTexDim2D && dimension != kTexDim3D && dimension != kTexDimCUBE)
        return false;
    if (width <= 0 || height <= 0 || mipCount <= 0 || data == nullptr)
    {
        ErrorString("Texture upload refused: empty size or no data");
        return false;
    }
    // Only 3D textures have depth. Forcing 1 keeps a stray value out of the size sums and the
    // storage shape.
    if (dimension != kTexDim3D)
        depth = 1;
    const bool srgb = colorSpace == 1 || colorSpace == 2;
    const bool decompress = ShouldDecompressOnUpload(format);
    const int uploadFormat = UploadFormat(format);
    const uint32_t internal = decompress ? (srgb && TextureCaps().hasSRGB ? TextureCaps().srgbAlphaInternalFormat : GL_RGBA8)
                                         : FullInternalFormat(uploadFormat, srgb);
    if (internal == 0)
    {
        ErrorString("Texture upload refused: the format has no OpenGL ES form");
        return false;
    }
    // The software decoders know neither ATC nor ASTC: refuse before any
    // storage is made, so that nothing undefined is left behind.
    if (decompress && (format == kTexFormatATC_RGB4 || format == kTexFormatATC_RGBA8 || IsASTCTextureFormat(format)))
    {
        ErrorString("Texture upload refused: the data cannot be decoded");
        return false;
    }
    const int faces = dimension == kTexDimCUBE ? 6 : 1;
    const int64_t needed = FaceBytes(width, height, depth, format, mipCount);
    // The last face needs only its levels, not the full stride. With 100 bytes per face and 80
    // needed, a cube takes 5 x 100 + 80 = 580 bytes. A stride below 80 would make faces overlap
    // and is refused.
    if (needed < 0 || (faces > 1 && int64_t(bytesPerFace) < needed) ||
        int64_t(faces > 1 ? bytesPerFace * 5 + size_t(needed) : size_t(needed)) > int64_t(dataSize))
    {
        ErrorString("Texture upload refused: the data is smaller than its levels");
        return false;
    }

    const CoreFuncGLES& gl = gCoreFuncGLES;
    EnsureGLTexture(texture);
    // Binding comes before the storage check and the allocation, as both act on the bound texture.
    SetTexture(*g_DeviceStateGLES, texture, TextureDimension(dimension), 0);
    ReplaceStorageThatDoesNotFit(texture, dimension, internal, width, height, depth, mipCount);
    // Rows are sent without padding; the default alignment of 4 would misread 3-byte pixels, such
    // as a row of 5 that takes 15 bytes.
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int before = gGraphicsCaps.gles.hasTextureStorage ? 1 : 0;
    const int levels = InitTextureStorage(dimension, internal, width, height, depth, mipCount);
    GLint immutable = 0;
    if (before != 0)
        gl.glGetTexParameteriv(TextureTargetForDimension(dimension), GL_TEXTURE_IMMUTABLE_FORMAT, &immutable);
    // Asked from GL after the allocation, because InitTextureStorage may have declined. The answer
    // chooses between sub-image and full image calls.
    const bool hasStorage = immutable != 0;

    dynamic_array<uint8_t> scratch(kMemTempAlloc);
    bool ok = true;
    for (int face = 0; face < faces && ok; ++face)
    {
        // Each face starts from its stride, so levels left out at the end of one face do not shift
        // the next.
        const uint8_t* levelData = data + size_t(face) * bytesPerFace;
        const GLenum target = dimension == kTexDimCUBE ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(face)
                                                       : TextureTargetForDimension(dimension);
        for (int level = 0; level < levels; ++level)
        {
            const int w = std::max(width >> level, 1);
            const int h = std::max(height >> level, 1);
            const int d = std::max(depth >> level, 1);
            const int64_t bytes = LevelBytes(w, h, d, format);
            const uint8_t* upload = levelData;
            int uploadAs = format;
            if (decompress)
            {
                if (!DecodeLevel(format, w, h, d, levelData, bytes, scratch))
                {
                    ErrorString("Texture upload refused: the data cannot be decoded");
                    ok = false;
                    break;
                }
                // Taken after the decode: resizing the scratch buffer may move it, and each level
                // reuses it.
                upload = scratch.data();
                uploadAs = kTexFormatRGBA32;
            }
            else if (uploadFormat != format)
            {
                if (!ConvertLevel(format, uploadFormat, w, h, d, levelData, scratch))
                {
                    ErrorString("Texture upload refused: the format cannot be converted");
                    ok = false;
                    break;
                }
                upload = scratch.data();
                uploadAs = uploadFormat;
            }
            UploadBytesToGLTexture(dimension, target, internal, uploadAs, level, w, h, d, upload, hasStorage);
            // Advances by the source size, not by what was sent. An 8 x 8 DXT1 level takes 32
            // bytes of input even though its decoded form has 256.
            levelData += bytes;
        }
    }
    return ok;
}

// Overwrites a rectangle of one level. It allocates nothing, so that level must have been defined
// by an earlier upload in a matching format.
bool UploadTexture2DSubData(TextureID texture, int format, const uint8_t* data, size_t dataSize, int mipLevel, int x,
                            int y, int width, int height, int colorSpace)
{
    if (data == nullptr || width <= 0 || height <= 0 || mipLevel < 0)
        return false;
    const int64_t bytes = CalculateImageSize(width, height, format);
    if (bytes < 0 || int64_t(dataSize) < bytes)
    {
        ErrorString("Texture upload refused: the data is smaller than the rectangle");
        return false;
    }
    const bool srgb = colorSpace == 1 || colorSpace == 2;
    const bool decompress = ShouldDecompressOnUpload(format);
    const int uploadFormat = UploadFormat(format);
    // No sRGB variant is needed for decoded data: the internal format only selects client format
    // and type here, and those are GL_RGBA and unsigned bytes in either case.
    const uint32_t internal = decompress ? GL_RGBA8 : FullInternalFormat(uploadFormat, srgb);
    if (internal == 0)
    {
        ErrorString("Texture upload refused: the format has no OpenGL ES form");
        return false;
    }
    const CoreFuncGLES& gl = gCoreFuncGLES;
    EnsureGLTexture(texture);
    SetTexture(*g_DeviceStateGLES, texture, kTexDim2D, 0);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    dynamic_array<uint8_t> scratch(kMemTempAlloc);
    const uint8_t* upload = data;
    if (decompress)
    {
        if (!DecodeLevel(format, width, height, 1, data, bytes, scratch))
        {
            ErrorString("Texture upload refused: the data cannot be decoded");
            return false;
        }
        upload = scratch.data();
    }
    else if (uploadFormat != format)
    {
        if (!ConvertLevel(format, uploadFormat, width, height, 1, data, scratch))
            return false;
        upload = scratch.data();
    }
    // The byte count is that of the source, which is right because compressed data reaches this
    // call unconverted. Decoded data takes the other branch.
    if (!decompress && IsCompressedFormat(internal))
        gl.glCompressedTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, internal, GLsizei(bytes), upload);
    else
        gl.glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, TextureFormatFromFullInternal(internal),
                           DataTypeFromFullInternal(internal), upload);
    return true;
}
}  // namespace gles
