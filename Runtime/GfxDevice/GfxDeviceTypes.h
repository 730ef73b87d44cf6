// The small value types of the graphics device interface: renderer kinds,
// enumerations, render-state descriptions and draw records.
#pragma once

#include <cstdint>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector4.h"

enum GfxDeviceRenderer : int32_t
{
    kGfxRendererNull = 4,
    kGfxRendererOpenGLES20 = 8,
    kGfxRendererOpenGLES3x = 11,
    kGfxRendererMetal = 16
};

// The shell's rendering-interface code: 0 none, 2 OpenGL ES 2, 3 OpenGL ES 3, 4 Metal.
GfxDeviceRenderer GfxDeviceRendererForInterfaceCode(int code);

enum GfxThreadingMode : int32_t
{
    kGfxThreadingModeDirect = 0,
    kGfxThreadingModeNonThreaded = 1,
    kGfxThreadingModeThreaded = 2
};

using TextureID = uint32_t;
using ComputeBufferID = uint32_t;

enum TextureDimension : int32_t
{
    kTexDimUnknown = -1,
    kTexDimNone = 0,
    kTexDimDeprecated1D = 1,
    kTexDim2D = 2,
    kTexDim3D = 3,
    kTexDimCUBE = 4,
    kTexDimAny = 5
};

enum ShaderType : int32_t
{
    kShaderNone = 0,
    kShaderVertex = 1,
    kShaderFragment = 2,
    kShaderGeometry = 3,
    kShaderHull = 4,
    kShaderDomain = 5,
    kShaderTypeCount = 6
};

enum GfxPrimitiveType : int32_t
{
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStrip = 1,
    kPrimitiveQuads = 2,
    kPrimitiveLines = 3,
    kPrimitiveLineStrip = 4,
    kPrimitivePoints = 5
};

// Primitives that count indices or vertices make.
inline uint32_t GetPrimitiveCount(uint32_t count, GfxPrimitiveType type, bool quadsAsTwoTriangles)
{
    switch (type)
    {
        case kPrimitiveTriangles: return count / 3;
        case kPrimitiveTriangleStrip: return count > 2 ? count - 2 : 0;
        case kPrimitiveQuads: return quadsAsTwoTriangles ? (count / 4) * 2 : count / 4;
        case kPrimitiveLines: return count / 2;
        case kPrimitiveLineStrip: return count > 1 ? count - 1 : 0;
        case kPrimitivePoints: return count;
    }
    return 0;
}

enum GfxBufferMode : int32_t
{
    kGfxBufferModeImmutable = 0,
    kGfxBufferModeDynamic = 1,
    kGfxBufferModeCircular = 2,  // written front to back, wrapping at the end
};

enum GfxBufferLabel : int32_t
{
    kGfxBufferLabelDefault = 0,
    kGfxBufferLabelInternal = 1
};

enum GfxDefaultVertexBufferType : int32_t
{
    kGfxDefaultVertexBufferBlackWhite = 0,
    kGfxDefaultVertexBufferRedBlue = 1
};

enum CullMode : int32_t
{
    kCullUnknown = -1,
    kCullOff = 0,
    kCullFront = 1,
    kCullBack = 2
};

enum CompareFunction : uint8_t
{
    kFuncDisabled = 0,
    kFuncNever,
    kFuncLess,
    kFuncEqual,
    kFuncLEqual,
    kFuncGreater,
    kFuncNotEqual,
    kFuncGEqual,
    kFuncAlways
};

struct GfxBlendState
{
    uint32_t renderTargetWriteMask = 0xF;  // bit 3 red, 2 green, 1 blue, 0 alpha
    uint8_t srcBlend = 1;                  // one
    uint8_t dstBlend = 0;                  // zero
    uint8_t srcBlendAlpha = 1;
    uint8_t dstBlendAlpha = 0;
    uint8_t blendOp = 0;
    uint8_t blendOpAlpha = 0;
    uint8_t alphaTest = kFuncDisabled;
    uint8_t alphaToMask = 0;
};

struct GfxDepthState
{
    uint8_t depthWrite = 1;
    uint8_t depthFunc = kFuncLEqual;
};

struct GfxStencilState
{
    uint8_t stencilEnable = 0;
    uint8_t readMask = 0xFF;
    uint8_t writeMask = 0xFF;
    uint8_t padding = 0;
    uint8_t stencilFuncFront = kFuncAlways;
    uint8_t stencilPassOpFront = 0;
    uint8_t stencilFailOpFront = 0;
    uint8_t stencilZFailOpFront = 0;
    uint8_t stencilFuncBack = kFuncAlways;
    uint8_t stencilPassOpBack = 0;
    uint8_t stencilFailOpBack = 0;
    uint8_t stencilZFailOpBack = 0;
};

struct GfxRasterState
{
    CullMode cullMode = kCullBack;
    int32_t depthBias = 0;
    float slopeScaledDepthBias = 0.0f;
};

// Immutable state objects: the device hands out one per distinct description.
struct DeviceBlendState
{
    GfxBlendState sourceState;
};
struct DeviceDepthState
{
    GfxDepthState sourceState;
};
struct DeviceStencilState
{
    GfxStencilState sourceState;
};
struct DeviceRasterState
{
    GfxRasterState sourceState;
};

struct GfxFogParams
{
    int32_t mode = 0;
    ColorRGBAf color;
    float start = 0.0f;
    float end = 0.0f;
    float density = 0.0f;
};

struct GfxMaterialParams
{
    Vector4f ambient;
    Vector4f diffuse;
    Vector4f specular;
    Vector4f emissive;
    float shininess = 0.0f;
};

struct GfxVertexLight
{
    Vector4f position;  // the direction for a directional light
    Vector4f spotDirection;
    Vector4f color;
    float range = 0.0f;
    float quadAtten = 0.0f;
    float spotAngle = 0.0f;
    int32_t type = 0;  // 0 spot, 1 directional, 2 point
};

enum ColorMaterialMode : int32_t
{
    kColorMatDisabled = 0,
    kColorMatEmission = 1,
    kColorMatAmbientAndDiffuse = 2
};

// One range of an indexed (or, without an index buffer, plain) draw.
struct DrawBuffersRange
{
    GfxPrimitiveType topology = kPrimitiveTriangles;
    uint32_t firstIndexByte = 0;
    uint32_t indexCount = 0;
    uint32_t baseVertex = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
};

class VertexBuffer;
struct VertexStreamSource
{
    VertexBuffer* buffer = nullptr;
    uint32_t stride = 0;
};

// The engine's handle of a render surface; the back end's record behind it.
struct RenderSurfaceBase;
using RenderSurfaceHandle = RenderSurfaceBase*;

struct RenderSurfaceBase
{
    TextureID textureID = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t samples = 1;
    int32_t format = 0;
    // 2 mip chain, 4 sRGB, 8 shadow-map depth, 64 placeholder without
    // storage, 128 mips regenerated after rendering.
    uint32_t flags = 0;
    // Pending actions the next render-target setup takes over: a load action
    // other than 0 means the contents need not be loaded, store action 1 that
    // they may be discarded when rendering into the setup ends.
    uint8_t loadAction = 0;
    uint8_t storeAction = 0;
    bool colorSurface = true;
    bool backBuffer = false;
};

enum RenderSurfaceFlags : uint32_t
{
    kSurfaceCreateMipmap = 2,
    kSurfaceCreateSRGB = 4,
    kSurfaceCreateShadowmap = 8,
    kSurfaceCreateNeverUsed = 64,
    kSurfaceCreateAutoGenMips = 128
};

struct GfxRenderTargetSetup
{
    RenderSurfaceHandle color[8] = {};
    RenderSurfaceHandle depth = nullptr;
    int32_t colorCount = 0;
    int32_t mipLevel = 0;
    int32_t cubemapFace = -1;
    uint32_t flags = 0;
    uint8_t colorLoadAction[8] = {};
    uint8_t colorStoreAction[8] = {};
    uint8_t depthLoadAction = 0;
    uint8_t depthStoreAction = 0;
};

enum GfxClearFlags : uint32_t
{
    kGfxClearColor = 1,
    kGfxClearDepth = 2,
    kGfxClearStencil = 4,
    kGfxClearAll = 7
};
