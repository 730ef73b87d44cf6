/*
 * Fills a GraphicsCaps from what the GL ES driver reports: strings, limits, extensions, loaded
 * entry points and small framebuffer probes. InitCapsCommon has to run first, because the later
 * steps read its GPU flags; InitCapsVersionFlags follows and settles what depends on version 2 or
 * 3; InitTextureFormatSupport uses results of both. Queries go through the global function tables,
 * so these must be loaded and a context current beforehand. Missing strings and limits fall back
 * to defaults instead of stopping the setup.
 */
#include "Runtime/GfxDevice/opengles/CapsGLES.h"

#include <cstdlib>
#include <cstring>

#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/TexturesGLES.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Utilities/LogAssert.h"

// Null until InitCapsCommon has run; afterwards it points into the caps object passed there, which
// has to stay alive as long as this is used.
GraphicsCapsGLES* g_GraphicsCapsGLES = nullptr;

namespace gles
{
namespace internal
{
// Splits at spaces and accepts only text that starts with "OpenGL ES" and a version. "OpenGL ES
// 3.2 Mesa 22.3.6" gives major 3, minorTimesTen 32 and driver "Mesa 22.3.6". Null or other text
// returns the defaults.
VersionInfo ParseVersionString(const char* version)
{
    VersionInfo info;
    if (version == nullptr)
        return info;
    // At most four pieces: the fourth keeps everything after the third space.
    std::string pieces[4];
    int count = 0;
    const char* at = version;
    while (*at != '\0' && count < 4)
    {
        // Skipping runs of spaces keeps empty pieces out; trailing spaces end the loop.
        while (*at == ' ')
            ++at;
        if (*at == '\0')
            break;
        // The driver part may contain spaces itself, so the rest is taken unsplit.
        if (count == 3)
        {
            pieces[count++] = at;
            break;
        }
        const char* end = std::strchr(at, ' ');
        if (end == nullptr)
            end = at + std::strlen(at);
        pieces[count++].assign(at, end);
        at = end;
    }
    if (count > 2 && pieces[0] == "OpenGL" && pieces[1] == "ES")
    {
        // atoi stops at the dot, so "3.2" gives 3; the part after the dot is read separately and
        // counts as 0 when there is no dot.
        info.major = std::atoi(pieces[2].c_str());
        const char* dot = std::strchr(pieces[2].c_str(), '.');
        info.minorTimesTen = info.major * 10 + (dot != nullptr ? std::atoi(dot + 1) : 0);
        if (count > 3)
            info.driver = pieces[3];
    }
    return info;
}

// Rounds up to a power of two and takes a quarter: 5000 becomes 8192 and yields 2048. Zero or
// negative input yields 0.
float VideoMemoryFromPhysicalMB(int physicalMB)
{
    if (physicalMB <= 0)
        return 0.0f;
    // 64 bits wide, because doubling towards a physicalMB above 2^30 would overflow a 32-bit int.
    int64_t power = 1;
    while (power < physicalMB)
        power *= 2;
    return float(power) / 4.0f;
}

namespace
{
// Null when the entry is missing or the driver has no answer; callers have to check.
const char* GetString(GLenum name)
{
    if (gCoreFuncGLES.glGetString == nullptr)
        return nullptr;
    return reinterpret_cast<const char*>(gCoreFuncGLES.glGetString(name));
}

int GetInt(GLenum name)
{
    // Stays 0 when the entry is missing or the driver rejects the name without writing, so a limit
    // of 0 means unknown.
    GLint value = 0;
    if (gCoreFuncGLES.glGetIntegerv != nullptr)
        gCoreFuncGLES.glGetIntegerv(name, &value);
    return value;
}

int Clamp(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

// Case-sensitive search in caps.rendererString, which has to be filled before the first call.
bool RendererHas(const GraphicsCaps& caps, const char* word)
{
    return std::strstr(caps.rendererString.c_str(), word) != nullptr;
}
}  // namespace

// Reads what both versions share. The extension entry points are compared with null here, so they
// have to be loaded before this runs.
void InitCapsCommon(GfxDeviceRenderer renderer, GraphicsCaps& caps)
{
    GraphicsCapsGLES& gles = caps.gles;
    const bool es3 = renderer == kGfxRendererOpenGLES3x;
    const char* rendererText = GetString(GL_RENDERER);
    const char* vendorText = GetString(GL_VENDOR);
    const char* versionText = GetString(GL_VERSION);
    caps.rendererString = rendererText != nullptr ? rendererText : "<unknown>";
    caps.vendorString = vendorText != nullptr ? vendorText : "<unknown>";
    caps.versionString = versionText != nullptr ? versionText : "<unknown>";
    caps.fixedVersionString = caps.versionString.c_str();
    const VersionInfo version = ParseVersionString(versionText);
    gles.majorVersion = version.major;
    caps.driverVersionString = version.driver.c_str();

    caps.maxTextureSize = GetInt(GL_MAX_TEXTURE_SIZE);
    caps.maxCubeMapSize = GetInt(GL_MAX_CUBE_MAP_TEXTURE_SIZE);
    caps.maxRenderTextureSize = GetInt(GL_MAX_RENDERBUFFER_SIZE);
    // Keeps the count usable at both ends: a driver reporting 64 gives 32, and an unanswered query
    // gives 1 instead of 0.
    const int units = Clamp(GetInt(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS), 1, 32);
    caps.maxTexUnits = units;
    caps.maxTexImageUnits = units;
    caps.maxTexCoords = units;
    gles.maxAttributes = GetInt(GL_MAX_VERTEX_ATTRIBS);
    // Eleven covers locations 0 to 10. SetVertexStateGLES uses this limit for its disable loop and
    // refuses locations at or beyond it, so with 16 reported, version 3 still uses 11.
    if (es3 && gles.maxAttributes > 11)
        gles.maxAttributes = 11;
    gles.maxVaryings = GetInt(GL_MAX_VARYING_VECTORS);
    // Components (four a vector), as the bone palette's choice counts them.
    gles.maxVertexUniforms = GetInt(GL_MAX_VERTEX_UNIFORM_VECTORS) * 4;
    // Version 2 does not know this query and would raise an error for it.
    gles.maxUniformBlockSize = es3 ? GetInt(GL_MAX_UNIFORM_BLOCK_SIZE) : 0;
    gles.maxVertexTextureUnits = GetInt(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS);
    caps.hasAnisoFilter = QueryExtension("GL_EXT_texture_filter_anisotropic") ||
                          QueryExtension("WEBKIT_EXT_texture_filter_anisotropic");
    // The limit can be queried only with the extension; 1 means no anisotropic filtering.
    caps.maxAnisoLevel = caps.hasAnisoFilter ? GetInt(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT) : 1;
    caps.shaderCaps = 30;
    caps.maxLights = 8;
    caps.requiredShaderChannels = 4;

    // Plain word matches, so several flags can be true at once. Later steps build on them: Adreno
    // affects the bone palette choice, Intel the half-float textures.
    gles.isMaliGpu = RendererHas(caps, "Mali");
    gles.isAdrenoGpu = RendererHas(caps, "Adreno");
    gles.isTegraGpu = RendererHas(caps, "Tegra");
    gles.isIntelGpu = RendererHas(caps, "Intel");
    gles.isVivanteGpu = RendererHas(caps, "Vivante");
    // Every device here is treated as the tiled GPU the engine was tuned for.
    gles.isPvrGpu = true;
    // Provisional: InitCapsVersionFlags sets this to true for every renderer.
    caps.hasTiledGPU = RendererHas(caps, "PowerVR") || gles.isMaliGpu || gles.isAdrenoGpu;

    gles.skipTrivialAlphaTest = true;
    gles.hasClearOnLoad = gles.isPvrGpu || gles.isMaliGpu;
    // Searches the string for PowerVR again because isPvrGpu is true for every device and would
    // not tell them apart.
    gles.isES2PvrOrMali = !es3 && (RendererHas(caps, "PowerVR") || gles.isMaliGpu);
    // Version 3 has framebuffer invalidation built in; version 2 needs the discard extension.
    gles.hasInvalidateOnLoad = gles.isAdrenoGpu && (es3 || QueryExtension("GL_EXT_discard_framebuffer"));
    // Both halves of the test matter: a look-up may return an address for a function the driver
    // does not support, and a listed extension may still lack an entry.
    gles.hasDebugMarkers = QueryExtension("GL_EXT_debug_marker") && gExtFuncGLES.glPushGroupMarkerEXT != nullptr &&
                           gExtFuncGLES.glPopGroupMarkerEXT != nullptr;
    gles.hasDebugLabels = QueryExtension("GL_EXT_debug_label") && gExtFuncGLES.glLabelObjectEXT != nullptr &&
                          gExtFuncGLES.glGetObjectLabelEXT != nullptr;
    gles.hasAlphaTestQCOM = QueryExtension("GL_QCOM_alpha_test") && gExtFuncGLES.glAlphaFuncQCOM != nullptr;
    gles.hasKHRDebug = QueryExtension("GL_KHR_debug") && gExtFuncGLES.glDebugMessageControl != nullptr &&
                       gExtFuncGLES.glDebugMessageCallback != nullptr;
    gles.hasNVNonLinearDepth = QueryExtension("GL_NV_depth_nonlinear");
    gles.hasNVCoverageSample = QueryExtension("GL_NV_coverage_sample");
    gles.hasNVsRGBFormats = QueryExtension("GL_NV_sRGB_formats");
    gles.hasPVRTCsRGB = QueryExtension("GL_EXT_pvrtc_sRGB");
    gles.hasRenderToMipLevels = true;

    caps.videoMemoryMB = VideoMemoryFromPhysicalMB(systeminfo::GetPhysicalMemoryMB());

    printf_console("Renderer: %s\n", caps.rendererString.c_str());
    printf_console("Vendor:   %s\n", caps.vendorString.c_str());
    printf_console("Version:  %s\n", caps.versionString.c_str());
    printf_console("GLES:     %d\n", gles.majorVersion);
    // Walks the space-separated list and logs one name a line. The precision argument prints a
    // slice of the driver's string without copying it, and empty slices between double spaces are
    // skipped.
    if (const char* extensions = GetString(GL_EXTENSIONS))
    {
        const char* at = extensions;
        while (*at != '\0')
        {
            const char* end = std::strchr(at, ' ');
            const size_t length = end != nullptr ? size_t(end - at) : std::strlen(at);
            if (length > 0)
                printf_console("%.*s\n", int(length), at);
            if (end == nullptr)
                break;
            at = end + 1;
        }
    }
    else
    {
        printf_console("glGetString(GL_EXTENSIONS) - failure\n");
    }
    g_GraphicsCapsGLES = &caps.gles;
}

// Most flags follow one pattern: the feature is built into version 3 or comes from an extension on
// version 2, and its entry point must also have been loaded. With GL_EXT_texture_storage listed
// but glTexStorage2D null, hasTextureStorage is false.
void InitCapsVersionFlags(GfxDeviceRenderer renderer, GraphicsCaps& caps)
{
    GraphicsCapsGLES& gles = caps.gles;
    const bool es3 = renderer == kGfxRendererOpenGLES3x;
    const CoreFuncGLES& core = gCoreFuncGLES;
    // Whatever the renderer string said: discarded surfaces are never loaded.
    caps.hasTiledGPU = true;
    // The two constants have different values, and SetVertexStateGLES passes this one on as the
    // attribute type, so the wrong one would be refused.
    gles.halfFloatType = es3 ? GL_HALF_FLOAT : GL_HALF_FLOAT_OES;
    // Version 3 takes sized sRGB formats, while the version 2 extension defines unsized ones.
    gles.srgbAlphaInternalFormat = es3 ? GL_SRGB8_ALPHA8 : GL_SRGB_ALPHA_EXT;
    gles.srgbInternalFormat = es3 ? GL_SRGB8 : GL_SRGB_EXT;
    // ETC1 data is also valid ETC2 data, so version 3 loads it without the ETC1 extension.
    gles.etc1InternalFormat = es3 ? GL_COMPRESSED_RGB8_ETC2 : GL_ETC1_RGB8_OES;
    gles.hasSRGB = es3 || QueryExtension("GL_EXT_sRGB");
    gles.hasUniformBuffers = es3;
    // Reads the Adreno flag set by InitCapsCommon; on Adreno the palette stays out of uniform
    // buffers even though they are available.
    gles.useBonePaletteInUniformBuffer = es3 && !gles.isAdrenoGpu;
    gles.hasBlitFramebuffer = (es3 || QueryExtension("GL_NV_framebuffer_blit")) && core.glBlitFramebuffer != nullptr;
    gles.hasDiscardFramebuffer =
        (es3 || QueryExtension("GL_EXT_discard_framebuffer")) && core.glInvalidateFramebuffer != nullptr;
    gles.hasDrawBuffers = (es3 || QueryExtension("GL_NV_draw_buffers") || QueryExtension("WEBGL_draw_buffers")) &&
                          core.glDrawBuffers != nullptr;
    gles.hasDrawBuffersOnDefaultFramebuffer = es3;
    gles.hasReadBuffer = (es3 || QueryExtension("GL_NV_read_buffer")) && core.glReadBuffer != nullptr;
    gles.hasDepth24 = es3 || QueryExtension("GL_OES_depth24");
    gles.hasTextureStorage = (es3 || QueryExtension("GL_EXT_texture_storage")) && core.glTexStorage2D != nullptr;
    // Relies on hasTextureStorage from the line above. The sized alpha and luminance formats come
    // from the version 2 extension and are not part of version 3 texture storage.
    gles.hasSizedAlphaAndLuminance = !es3 && gles.hasTextureStorage;
    gles.useSizedInternalFormatsForUploads = es3;
    // Version 3 has only the range form of mapping, so this flag is limited to version 2.
    gles.hasMapBuffer = !es3 && QueryExtension("GL_OES_mapbuffer") && core.glMapBuffer != nullptr;
    gles.hasMapBufferRange = (es3 || QueryExtension("GL_EXT_map_buffer_range")) && core.glMapBufferRange != nullptr;
    gles.hasHighpFragmentDefault = es3 || gles.isTegraGpu || gles.isAdrenoGpu;
    gles.hasPackedDepthStencil = es3 || QueryExtension("GL_OES_packed_depth_stencil");
    gles.hasVertexArrayObjects = es3 && core.glBindVertexArray != nullptr;
    // Program binaries are the binary cache's decision, made with the programs.
    gles.hasBinaryShaders = false;
    caps.hasStencilPackedDepth = gles.hasPackedDepthStencil;
    caps.has3DTexture = es3 || QueryExtension("GL_OES_texture_3D");
    if (es3)
    {
        // At least one target even if the query fails, and at most 8.
        caps.maxMRTs = Clamp(GetInt(GL_MAX_COLOR_ATTACHMENTS), 1, 8);
        caps.hasRenderTargetArrayMixedBPP = true;
    }
    else if ((gles.hasDrawBuffers && QueryExtension("GL_NV_fbo_color_attachments")) ||
             QueryExtension("WEBGL_draw_buffers"))
    {
        caps.maxMRTs = Clamp(GetInt(GL_MAX_COLOR_ATTACHMENTS), 1, 8);
    }
    else
    {
        // Without these extensions version 2 has a single colour attachment, and the limit is not
        // queried.
        caps.maxMRTs = 1;
    }
}

// Asks the driver directly: builds a 16 by 16 texture in the format, attaches it to a temporary
// framebuffer and reads the completeness status. It leaves the 2D texture and framebuffer bindings
// at 0 instead of restoring them, so callers cannot count on earlier bindings.
bool CheckRTFormatRenderable(int renderTextureFormat)
{
    const CoreFuncGLES& gl = gCoreFuncGLES;
    const GLenum internal = FullInternalFormatForRT(renderTextureFormat);
    // No GL format belongs to this index, so nothing is created and nothing has to be cleaned up.
    if (internal == 0)
        return false;
    GLuint framebuffer = 0;
    GLuint texture = 0;
    gl.glGenFramebuffers(1, &framebuffer);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.glGenTextures(1, &texture);
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    // The default minification filter expects mipmaps; with only level 0 present the texture would
    // be incomplete.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Only storage is needed, hence no data. If the driver refuses the format, the level has no
    // image and the status below is not complete.
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GLint(BaseInternalFormatForTexImage(internal)), 16, 16, 0,
                    TextureFormatFromFullInternal(internal), DataTypeFromFullInternal(internal), nullptr);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // Has to be read before the texture is unbound and deleted, since it describes the current
    // attachment.
    const GLenum status = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER);
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.glDeleteTextures(1, &texture);
    gl.glDeleteFramebuffers(1, &framebuffer);
    return status == GL_FRAMEBUFFER_COMPLETE;
}

// Decides which formats can be sampled and which can be rendered to. It depends on isIntelGpu and
// hasPackedDepthStencil, so both earlier steps must have filled the same caps.
void InitTextureFormatSupport(GfxDeviceRenderer renderer, GraphicsCaps& caps)
{
    const bool es3 = renderer == kGfxRendererOpenGLES3x;
    GraphicsCapsGLES& gles = caps.gles;
    bool* tex = caps.supportsTextureFormat;
    // Reported as unsupported whatever the driver lists.
    tex[kTexFormatARGB32] = false;
    tex[kTexFormatARGB4444] = false;
    tex[kTexFormatARGBFloat] = false;
    tex[kTexFormatBGR24] = false;
    tex[kTexFormatR16] = false;

    const bool s3tc = QueryExtension("GL_EXT_texture_compression_s3tc") ||
                      QueryExtension("WEBGL_compressed_texture_s3tc") ||
                      QueryExtension("WEBKIT_WEBGL_compressed_texture_s3tc");
    // Each DXT format can also come from an extension of its own, so a driver may offer DXT1
    // alone; hasS3TCCompression is true only with all three.
    tex[kTexFormatDXT1] = s3tc || QueryExtension("GL_EXT_texture_compression_dxt1") ||
                          QueryExtension("GL_ANGLE_texture_compression_dxt1");
    tex[kTexFormatDXT3] = s3tc || QueryExtension("GL_CHROMIUM_texture_compression_dxt3") ||
                          QueryExtension("GL_ANGLE_texture_compression_dxt3");
    tex[kTexFormatDXT5] = s3tc || QueryExtension("GL_CHROMIUM_texture_compression_dxt5") ||
                          QueryExtension("GL_ANGLE_texture_compression_dxt5");
    caps.hasS3TCCompression = tex[kTexFormatDXT1] && tex[kTexFormatDXT3] && tex[kTexFormatDXT5];
    tex[kTexFormatBGRA32] = QueryExtension("GL_APPLE_texture_format_BGRA8888") ||
                            QueryExtension("GL_EXT_texture_format_BGRA8888") ||
                            QueryExtension("GL_IMG_texture_format_BGRA8888");
    const bool halfTextures = es3 || QueryExtension("GL_OES_texture_half_float");
    const bool floatTextures = es3 || QueryExtension("GL_OES_texture_float");
    const bool rgTextures = es3 || QueryExtension("GL_EXT_texture_rg");
    // One- and two-channel halves need the half-float and the red-green extension on version 2.
    // Intel is excluded from half formats but not from the full float ones.
    tex[kTexFormatRHalf] = halfTextures && rgTextures && !gles.isIntelGpu;
    tex[kTexFormatRGHalf] = tex[kTexFormatRHalf];
    tex[kTexFormatRGBAHalf] = halfTextures && !gles.isIntelGpu;
    tex[kTexFormatRFloat] = floatTextures && rgTextures;
    tex[kTexFormatRGFloat] = tex[kTexFormatRFloat];
    tex[kTexFormatRGBAFloat] = floatTextures;
    const bool pvrtc =
        QueryExtension("GL_IMG_texture_compression_pvrtc") || QueryExtension("WEBGL_compressed_texture_pvrtc");
    // The loop includes both ends and relies on the PVRTC formats being consecutive in the enum;
    // the EAC to ETC2 and ASTC loops below rely on the same.
    for (int format = kTexFormatPVRTC_RGB2; format <= kTexFormatPVRTC_RGBA4; ++format)
        tex[format] = pvrtc;
    tex[kTexFormatETC_RGB4] = es3 || QueryExtension("GL_OES_compressed_ETC1_RGB8_texture") ||
                              QueryExtension("WEBGL_compressed_texture_etc1");
    const bool atc = QueryExtension("GL_AMD_compressed_ATC_texture") ||
                     QueryExtension("GL_ATI_texture_compression_atitc") ||
                     QueryExtension("WEBGL_compressed_texture_atc");
    tex[kTexFormatATC_RGB4] = atc;
    tex[kTexFormatATC_RGBA8] = atc;
    // ETC2 and EAC are a mandatory part of version 3, so no extension is checked.
    for (int format = kTexFormatEAC_R; format <= kTexFormatETC2_RGBA8; ++format)
        tex[format] = es3;
    const bool astc = QueryExtension("GL_KHR_texture_compression_astc_ldr");
    for (int format = kTexFormatASTC_RGB_4x4; format <= kTexFormatASTC_RGBA_12x12; ++format)
        tex[format] = astc;

    bool* rt = caps.supportsRenderTextureFormat;
    const bool depthTextures = es3 || QueryExtension("GL_OES_depth_texture") ||
                               QueryExtension("GL_GOOGLE_depth_texture") || QueryExtension("WEBGL_depth_texture") ||
                               QueryExtension("GL_WEBGL_depth_texture");
    const bool shadowSamplers = es3 || QueryExtension("GL_EXT_shadow_samplers");
    caps.hasNativeDepthTexture = depthTextures;
    caps.hasNativeShadowSamplers = shadowSamplers;
    // A combined texture needs both abilities; the packed format flag was set by
    // InitCapsVersionFlags.
    gles.hasDepthStencilTexture = depthTextures && gles.hasPackedDepthStencil;
    rt[0] = true;
    rt[1] = depthTextures;
    rt[3] = shadowSamplers;
    // No extension settles these three, so the probe alone decides.
    for (int format : {4, 5, 6})
        rt[format] = CheckRTFormatRenderable(format);
    // Being able to sample half floats does not imply rendering to them. A version 3 driver
    // without this extension has halfTextures true, yet formats 2, 13 and 15 end up false.
    const bool halfColor = halfTextures && QueryExtension("GL_EXT_color_buffer_half_float");
    // The flag is tested first, so no probe is made for a format already ruled out.
    rt[2] = halfColor && CheckRTFormatRenderable(2);
    rt[13] = halfColor && rgTextures && CheckRTFormatRenderable(13);
    rt[15] = halfColor && rgTextures && CheckRTFormatRenderable(15);
    // Same scheme for full floats, with an extension of its own: 11 needs only that, while 12 and
    // 14 also need red-green textures.
    const bool floatColor = floatTextures && QueryExtension("GL_EXT_color_buffer_float");
    rt[11] = floatColor && CheckRTFormatRenderable(11);
    rt[12] = floatColor && rgTextures && CheckRTFormatRenderable(12);
    rt[14] = floatColor && rgTextures && CheckRTFormatRenderable(14);
    rt[8] = (es3 || QueryExtension("GL_EXT_texture_type_2_10_10_10_REV")) && CheckRTFormatRenderable(8);
    // Follows the texture support directly, without a probe.
    rt[16] = rgTextures;
    // On version 2 these are false without a probe.
    for (int format : {17, 18, 19})
        rt[format] = es3 && CheckRTFormatRenderable(format);
    rt[10] = false;
}
}  // namespace internal
}  // namespace gles
