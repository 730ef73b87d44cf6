// What the graphics device can do, in one process-wide record: neutral
// defaults when the program loads, overwritten by the back end while the
// device is created, then a few derived flags. Read-only afterwards.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Containers/StaticString.h"

inline constexpr int kTextureFormatCount = 60;
inline constexpr int kRenderTextureFormatCount = 32;

// The OpenGL ES part of the record; the OpenGL ES back end fills it.
struct GraphicsCapsGLES
{
    int32_t featureLevel = 0;  // 200 or 300
    int32_t maxUniformBlockSize = 0;
    int32_t maxVertexUniforms = 0;
    bool hasHalfFloatLinearFiltering = false;
    bool useBonePalette = false;
    bool isAdrenoGpu = false;

    // What the OpenGL ES back end reads from the driver when the device is made.
    int32_t maxAttributes = 0;  // capped at 11 on OpenGL ES 3
    int32_t maxVaryings = 0;
    int32_t maxSamples = 0;
    int32_t maxVertexTextureUnits = 0;
    int32_t majorVersion = 0;
    uint32_t samplesQuery = 0;  // the enum max samples is read with
    uint32_t halfFloatType = 0;
    uint32_t srgbAlphaInternalFormat = 0;
    uint32_t srgbInternalFormat = 0;
    uint32_t etc1InternalFormat = 0;
    bool isPvrGpu = false;
    bool isMaliGpu = false;
    bool isTegraGpu = false;
    bool isIntelGpu = false;
    bool isVivanteGpu = false;
    bool skipTrivialAlphaTest = false;
    bool hasInvalidateOnLoad = false;
    bool hasClearOnLoad = false;
    bool isES2PvrOrMali = false;
    bool hasSRGB = false;
    bool hasNVsRGBFormats = false;
    bool hasPVRTCsRGB = false;
    bool hasBinaryShaders = false;
    bool hasUniformBuffers = false;
    bool useBonePaletteInUniformBuffer = false;
    bool hasDebugMarkers = false;
    bool hasDebugLabels = false;
    bool hasBlitFramebuffer = false;
    bool hasDiscardFramebuffer = false;
    bool hasDrawBuffers = false;
    bool hasDrawBuffersOnDefaultFramebuffer = false;
    bool hasReadBuffer = false;
    bool hasDepth24 = false;
    bool hasTextureStorage = false;
    bool hasSizedAlphaAndLuminance = false;
    bool useSizedInternalFormatsForUploads = false;
    bool hasMapBuffer = false;
    bool hasMapBufferRange = false;
    bool hasHighpFragmentDefault = false;
    bool hasAlphaTestQCOM = false;
    bool hasKHRDebug = false;
    bool hasNVNonLinearDepth = false;
    bool hasAppleMSAA = false;
    bool hasNVMSAA = false;
    bool hasMSAARenderToTexture = false;
    bool hasNVCoverageSample = false;
    bool hasRenderToMipLevels = false;
    bool hasPackedDepthStencil = false;  // GL_OES_packed_depth_stencil (or version 3)
    bool hasDepthStencilTexture = false;
    bool hasVertexArrayObjects = false;
};

struct GraphicsCaps
{
    GraphicsCaps();

    StaticString rendererString;
    StaticString vendorString;
    StaticString versionString;
    StaticString fixedVersionString;
    StaticString driverVersionString;
    int32_t vendorID = 0;
    int32_t rendererID = 0;
    int32_t shaderCaps = 20;
    uint32_t requiredShaderChannels = 4;  // bit per shader channel; 4 = COLOR
    float videoMemoryMB = 16.0f;
    int32_t deviceIsMetal = 0;
    int32_t maxLights = 8;
    int32_t maxAnisoLevel = 1;
    int32_t maxTexUnits = 8;
    int32_t maxTexCoords = 1;
    int32_t maxTexImageUnits = 1;
    int32_t maxTextureSize = 256;
    int32_t maxCubeMapSize = 64;
    int32_t maxRenderTextureSize = 128;
    int32_t maxMRTs = 1;
    bool hasRenderTargetArrayMixedBPP = false;
    // The light pre-pass and deferred shading loops; the OpenGL ES device has neither.
    bool hasPrePassRenderLoop = false;
    bool hasDeferredShading = false;
    bool hasAnisoFilter = false;
    bool hasMipLevelBias = false;
    bool hasMipMaxLevel = false;
    bool hasFixedFunction = true;
    bool hasWireframe = false;
    bool hasMultiSampleAutoResolve = false;
    bool hasMultiSample = false;
    bool hasMultiSampleRenderToTexture = false;
    // Multisampled screens that cameras must not count on (no back end here sets it).
    bool hasMultiSampleRestriction = false;
    // Render targets hold linear values only (no sRGB writes into them).
    bool hasLinearOnlyRenderTargets = false;
    bool forceAAWithRenderTextures = false;
    bool hasBlendSrcColor = false;
    bool hasSeparateAlphaBlend = false;
    bool hasBlendSub = false;
    bool hasBlendMinMax = false;
    bool hasBlendLogicOps = false;
    bool hasS3TCCompression = false;
    bool hasVertexTextures = false;
    bool hasTiledGPU = false;
    bool hasAutoMipMapGeneration = false;
    bool supportsTextureFormat[kTextureFormatCount];
    bool supportsRenderTextureFormat[kRenderTextureFormatCount];
    bool hasTextureFormatFeature = false;
    bool hasNativeQuad = false;
    bool has3DTexture = false;
    int32_t npot = 0;
    int32_t npotRT = 0;
    // Compressed textures need power-of-two sizes unless npot is full; no
    // back end sets it yet.
    bool padCompressedTextures = false;
    bool hasSRGBReadWrite = false;
    bool hasNativePartialClear = true;
    bool hasRenderToTexture = false;
    bool hasRenderToCubemap = false;
    bool hasRenderTo3D = false;
    bool hasStencilPackedDepth = false;
    bool hasNativeShadowSamplers = true;
    bool hasStencilInDepthTexture = false;
    bool hasNativeDepthTexture = false;
    bool useDepthTextureAsRenderDepth = false;
    bool hasShadowCollectorPass = false;  // native shadow maps
    bool useShadowRenderingFlag = true;
    bool isMobileGPU = false;
    bool eagerFramebufferBinding = false;
    bool hasTwoSidedStencil = false;
    bool useForwardLoopFlag = true;
    bool hasGPUSkinning = false;
    bool hasHalfFloatVertices = false;
    bool hasMeshVertexFormatFlag = false;
    bool needsToSwizzleVertexColors = false;
    bool fontCacheFlag = false;
    bool cubemapFaceRenderingFlag = false;
    bool hasGrabPass = true;
    bool useImmediateThroughDynamicVBO = false;
    bool hasDerivedFeature = false;  // set by SharedCapsPostInitialize
    bool hasPassBuildFlag = false;   // cleared by SharedCapsPostInitialize
    int32_t reservedInt = 0;
    bool disableSoftShadows = false;
    // Directional shadows collected into a screen-space texture, which
    // cascades need; no back end of this build has it.
    bool hasScreenSpaceShadows = false;
    // Point-light shadow cube maps in 8-bit RGBA instead of a float format.
    bool pointShadowsAsARGB32 = false;
    bool forbidShadowMapBilinear = false;
    bool forceShadowMapBilinear = false;
    bool keepRenderTextureDepthApart = false;
    bool noMipsOnCubemapRenderTextures = false;
    bool noMipsOn3DRenderTextures = false;
    bool depthOnlyPassBias = false;
    // Vertex-lit shaders' lightmapped passes read RGBM lightmaps (no OpenGL ES device sets it).
    bool hasVertexLitRGBMLightmaps = false;
    GraphicsCapsGLES gles;

    // The level-specific part of OpenGL ES filling; the extension answers come
    // through QueryExtension.
    void InitGLES20();
    void InitGLES30();
    // The Metal device's capabilities; the device's name becomes the renderer name.
    void InitMetal(const char* deviceName);
    // Derives the flags that depend on several others; run once the device exists.
    void SharedCapsPostInitialize();
    // Why the GPU cannot run the engine; empty: it can.
    std::string CheckGPUSupported() const { return std::string(); }
};

extern GraphicsCaps gGraphicsCaps;

// The extension list of the current context; null when it cannot be read.
// The OpenGL ES back end installs it; until then no extension is present.
using GraphicsExtensionsSource = const char* (*)();
void SetGraphicsExtensionsSource(GraphicsExtensionsSource source);
// Physical memory in MB as SharedCapsPostInitialize reads it (0: not reported).
using PhysicalMemorySource = int (*)();
void SetPhysicalMemorySource(PhysicalMemorySource source);

bool QueryExtension(const char* name);
bool FindGLExtension(const char* extensions, const char* name);
