// Albedo and emission of a GI system: every object drawn with its meta pass
// at its realtime lightmap coordinates into a texture twice the size, read
// back, dilated into empty texels (within the chart when a mask is given)
// and halved; the fast path that recolours one object's emission through
// the kit; and the factory of the GI textures.
#pragma once

#include <cstdint>

#include "Platform/Native/Enlighten/Enlighten.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/Hash128.h"

class EnlightenSceneMapping;
class Cubemap;
class Image;
class Texture2D;
struct ChartMask;
struct SystemCoreData;

struct AlbedoRendererObject
{
    int32_t instanceID = 0;
    Vector4f lightmapST = Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
    Vector2f textureScale = Vector2f(1.0f, 1.0f);
    Vector2f textureOffset = Vector2f(0.0f, 0.0f);
};

enum eRenderTextureType : int32_t
{
    kAlbedoTexture = 0,
    kEmissiveTexture = 1
};

// 1 albedo; 2 emission of realtime-emissive materials; 4 of baked ones.
enum GIRenderType : int32_t
{
    kGIRenderAlbedo = 1,
    kGIRenderRealtimeEmission = 2,
    kGIRenderBakedEmission = 4
};

bool RenderAlbedo(int width, int height, const dynamic_array<AlbedoRendererObject>& objects, ColorRGBA32* out,
                  int downsampleCount, int dilateCount, GIRenderType type, const ChartMask* mask);
bool RenderEmissive(int width, int height, const dynamic_array<AlbedoRendererObject>& objects, ColorRGBA32* out,
                    int downsampleCount, int dilateCount, GIRenderType type, const ChartMask* mask);
bool UpdateAlbedo(const Geo::GeoGuid& system, bool renderEmission, bool includeBakedEmission);
// The objects of the system with that input hash, in the scene mapping's
// order, placed in the system's lightmap; a terrain chunk tiles its part of
// the terrain's base texture.
void CollectAlbedoObjects(const EnlightenSceneMapping& mapping, const Hash128& inputSystemHash,
                          dynamic_array<AlbedoRendererObject>& out);
bool FastUpdateEmissive(const Geo::GeoGuid& instance, SystemCoreData* data, const ColorRGBAf& colour);

// In place: each 2 × 2 block to one texel, rows of stride / 2 texels.
void Downsample(ColorRGBA32* pixels, int width, int height, int stride);
// One texel from its covered neighbours (alpha-weighted); unchanged when none.
void Extrapolate(const ColorRGBA32* src, ColorRGBA32* dst, const int* offsets, int count);
void Extrapolate(const ColorRGBA32* src, ColorRGBA32* dst, const int* offsets, int count, const uint32_t* chart);
// Covered texels copied, uncovered ones extrapolated; swaps the buffers.
void Dilate(ColorRGBA32** src, ColorRGBA32** dst, int width, int height, int stride, const ChartMask* mask);
// ARGB to RGBA.
void Swizzle(ColorRGBA32* pixels, int width, int height);
void DilateAndDownsample(const Image& image, int downsampleCount, int dilateCount, ColorRGBA32* out,
                         const ChartMask* mask);

// Hidden (flags 61), zero-filled and uploaded.
Texture2D* BuildSystemTexture(int width, int height, int format, int usageMode, const char* name);
// The same for a cube map of six faces, trilinear, named "Ludra GI cubemap".
Cubemap* BuildSystemTexture(int size, int format, int usageMode, bool mipmaps);
