/*
 * Fills the capability record in stages: the constructor sets defaults, one Init method per back
 * end or level overwrites them, and SharedCapsPostInitialize then combines the results. The stages
 * must run in that order, because a later one reads fields the earlier ones wrote. Extension
 * answers and the memory size come through replaceable function pointers, with the extension list
 * cached until a source is set again.
 */
#include "Runtime/GraphicsCaps/GraphicsCaps.h"

#include <cstring>
#include <unistd.h>

#include "Runtime/Utilities/LogAssert.h"

GraphicsCaps gGraphicsCaps;

namespace
{
int SystemPhysicalMemoryMB()
{
    // sysconf gives -1 on failure, which becomes 0, the value SharedCapsPostInitialize takes as
    // not reported.
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    // The 64-bit product matters where long is 32 bits: 1048576 pages of 4096 bytes are 4 GiB,
    // which gives 4096 MB.
    return int((int64_t(pages) * pageSize) / (1024 * 1024));
}

GraphicsExtensionsSource gExtensionsSource = nullptr;
PhysicalMemorySource gPhysicalMemorySource = &SystemPhysicalMemoryMB;
// Held for the process once read, as the context's list does not change.
const char* gExtensions = nullptr;

constexpr int kRenderTextureFormatDepth = 1;
constexpr int kRenderTextureFormatDefault = 7;
constexpr int kRenderTextureFormatDefaultHDR = 9;
}  // namespace

GraphicsCaps::GraphicsCaps()
{
    // The two arrays have no initializers in the class, so each entry must be written here before
    // InitMetal changes single ones.
    for (int i = 0; i < kTextureFormatCount; ++i)
        supportsTextureFormat[i] = i <= 21;
    for (int i = 0; i < kRenderTextureFormatCount; ++i)
        supportsRenderTextureFormat[i] = false;
    supportsRenderTextureFormat[kRenderTextureFormatDefault] = true;
    supportsRenderTextureFormat[kRenderTextureFormatDefaultHDR] = true;
}

void SetGraphicsExtensionsSource(GraphicsExtensionsSource source)
{
    gExtensionsSource = source;
    // Drops the cached list so that the next query asks the source, even when the same function is
    // set again.
    gExtensions = nullptr;
}

void SetPhysicalMemorySource(PhysicalMemorySource source)
{
    // Null restores the system reading, so the pointer can be called without a check.
    gPhysicalMemorySource = source != nullptr ? source : &SystemPhysicalMemoryMB;
}

bool FindGLExtension(const char* extensions, const char* name)
{
    // A name with a space could match across two list entries, so it is refused.
    if (name == nullptr || *name == '\0' || std::strchr(name, ' ') != nullptr || extensions == nullptr)
        return false;
    const size_t length = std::strlen(name);
    const char* at = extensions;
    while ((at = std::strstr(at, name)) != nullptr)
    {
        const bool starts = at == extensions || at[-1] == ' ';
        const char end = at[length];
        if (starts && (end == ' ' || end == '\0'))
            return true;
        // Skipping the whole match loses nothing, as a valid hit starts the list or follows a
        // space and the name contains none. In "GL_EXT_sRGB_write_control GL_EXT_sRGB" the first
        // hit ends at '_', so the search moves on to the second.
        at += length;
    }
    return false;
}

bool QueryExtension(const char* name)
{
    // The pointer is kept, not the text, so the source's string must stay valid while it is
    // cached. A null answer is not cached, and the next query asks again.
    if (gExtensions == nullptr && gExtensionsSource != nullptr)
        gExtensions = gExtensionsSource();
    if (gExtensions == nullptr)
        return false;
    return FindGLExtension(gExtensions, name);
}

void GraphicsCaps::InitMetal(const char* deviceName)
{
    printf_console("Initializing Metal device caps\n");
    rendererString = deviceName != nullptr ? deviceName : "";
    vendorString = "Apple";
    versionString = "Metal";
    fixedVersionString = "Metal";
    driverVersionString = "Metal";
    vendorID = 0;
    rendererID = 0;
    shaderCaps = 30;
    requiredShaderChannels = 0;
    videoMemoryMB = 128.0f;
    deviceIsMetal = 1;
    maxLights = 8;
    maxAnisoLevel = 16;
    maxTexUnits = 16;
    maxTexCoords = 16;
    maxTexImageUnits = 16;
    maxTextureSize = 4096;
    maxCubeMapSize = 4096;
    maxRenderTextureSize = 4096;
    maxMRTs = 4;
    hasAnisoFilter = true;
    hasMipLevelBias = true;
    hasMipMaxLevel = true;
    // Anti-aliased render textures, resolved through their own texture:
    // Metal has no render-to-texture multisampling that skips the resolve.
    hasMultiSample = true;
    hasBlendSrcColor = true;
    hasSeparateAlphaBlend = true;
    hasBlendSub = true;
    hasBlendMinMax = true;
    hasAutoMipMapGeneration = true;
    // The constructor left 0 to 21 on: 9 goes off here, and the list below newly adds 30 to 33 and
    // 41 to 47.
    supportsTextureFormat[9] = false;
    for (int f : {14, 15, 16, 17, 18, 19, 20, 30, 31, 32, 33, 41, 42, 43, 44, 45, 46, 47})
        supportsTextureFormat[f] = true;
    // Entry 1 is the one SharedCapsPostInitialize tests; with the other values set here, memory
    // alone then decides hasDerivedFeature.
    for (int f : {0, 1, 2, 3, 4, 5, 6, 8, 11, 12, 13, 14, 15, 16, 17, 18, 19})
        supportsRenderTextureFormat[f] = true;
    has3DTexture = true;
    npot = 2;
    npotRT = 2;
    hasSRGBReadWrite = true;
    hasNativePartialClear = false;
    hasRenderToTexture = true;
    hasRenderToCubemap = true;
    hasStencilPackedDepth = true;
    hasStencilInDepthTexture = true;
    hasTwoSidedStencil = true;
    hasNativeDepthTexture = true;
    useDepthTextureAsRenderDepth = true;
    hasShadowCollectorPass = true;
    useShadowRenderingFlag = false;
    useForwardLoopFlag = false;
    isMobileGPU = true;
    hasHalfFloatVertices = true;
    useImmediateThroughDynamicVBO = true;
    gles.hasHalfFloatLinearFiltering = false;
}

void GraphicsCaps::InitGLES20()
{
    gles.featureLevel = 200;
    gles.maxUniformBlockSize = 0;
    hasMipLevelBias = QueryExtension("GL_EXT_texture_lod_bias");
    hasMipMaxLevel = QueryExtension("GL_APPLE_texture_max_level");
    hasBlendSrcColor = true;
    hasSeparateAlphaBlend = true;
    hasBlendSub = true;
    hasBlendMinMax = QueryExtension("GL_EXT_blend_minmax");
    hasAutoMipMapGeneration = true;
    // Uses the NPOTSupport values: core OpenGL ES 2.0 samples such sizes only without mipmaps and
    // with clamping, so 1 is the floor and either extension raises it to 2.
    npot = (QueryExtension("GL_OES_texture_npot") || QueryExtension("GL_ARB_texture_non_power_of_two")) ? 2 : 1;
    npotRT = npot;
    hasRenderToTexture = true;
    hasRenderToCubemap = true;
    useShadowRenderingFlag = false;
    useForwardLoopFlag = false;
    hasStencilPackedDepth = QueryExtension("GL_OES_packed_depth_stencil");
    hasStencilInDepthTexture = hasStencilPackedDepth;
    // isAdrenoGpu must be filled in before this call, as must hasNativeDepthTexture, which is read
    // below.
    if (gles.isAdrenoGpu)
        hasStencilInDepthTexture = hasStencilInDepthTexture && QueryExtension("GL_OES_depth_texture_cube_map");
    hasTwoSidedStencil = hasStencilPackedDepth;
    useDepthTextureAsRenderDepth = hasStencilInDepthTexture ? hasNativeDepthTexture : false;
    hasHalfFloatVertices = QueryExtension("GL_OES_vertex_half_float");
    hasMeshVertexFormatFlag = true;
    needsToSwizzleVertexColors = false;
    hasTextureFormatFeature = true;
    hasSRGBReadWrite = QueryExtension("GL_EXT_sRGB") && QueryExtension("GL_NV_sRGB_formats");
    disableSoftShadows = true;
    pointShadowsAsARGB32 = true;
    gles.hasHalfFloatLinearFiltering = QueryExtension("GL_OES_texture_half_float_linear");
    hasTiledGPU = false;
}

void GraphicsCaps::InitGLES30()
{
    gles.featureLevel = 300;
    gles.hasHalfFloatLinearFiltering = true;
    hasGPUSkinning = true;
    hasMipLevelBias = true;
    hasMipMaxLevel = true;
    hasAutoMipMapGeneration = true;
    hasBlendSrcColor = true;
    hasSeparateAlphaBlend = true;
    hasBlendSub = true;
    hasBlendMinMax = true;
    npot = 2;
    npotRT = 2;
    hasRenderToTexture = true;
    hasRenderToCubemap = true;
    useShadowRenderingFlag = false;
    useForwardLoopFlag = false;
    hasStencilInDepthTexture = true;
    hasTwoSidedStencil = true;
    useDepthTextureAsRenderDepth = true;
    hasStencilPackedDepth = true;
    hasHalfFloatVertices = true;
    needsToSwizzleVertexColors = false;
    hasSRGBReadWrite = false;
    disableSoftShadows = false;
    hasTiledGPU = false;
    if (gles.isAdrenoGpu)
        gles.useBonePalette = false;
}

void GraphicsCaps::SharedCapsPostInitialize()
{
    const int memoryMB = gPhysicalMemorySource();
    // 450 MB passes and 449 does not, while 0 passes because an unreported size does not turn the
    // feature off.
    hasDerivedFeature = shaderCaps >= 30 && hasRenderToTexture &&
                        supportsRenderTextureFormat[kRenderTextureFormatDepth] && hasStencilInDepthTexture &&
                        hasTwoSidedStencil && (memoryMB >= 450 || memoryMB == 0);
    hasPassBuildFlag = false;
}
