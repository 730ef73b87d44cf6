// Textures as scripts see them: sizes, filter and wrap modes, the built-in
// white texture, and small 2D textures built pixel by pixel.
#pragma once

#include "LudraEngine/Color.h"
#include "LudraEngine/Object.h"

namespace LudraEngine
{
// The numbers are explicit and leave gaps, 6, 8 and 11 among them, so a new entry needs its own
// number: without one it would take the value after the entry above it.
enum class TextureFormat : int32_t
{
    Alpha8 = 1,
    ARGB4444 = 2,
    RGB24 = 3,
    RGBA32 = 4,
    ARGB32 = 5,
    RGB565 = 7,
    R16 = 9,
    DXT1 = 10,
    DXT5 = 12,
    RGBA4444 = 13,
    BGRA32 = 14,
    RHalf = 15,
    RGHalf = 16,
    RGBAHalf = 17,
    RFloat = 18,
    RGFloat = 19,
    RGBAFloat = 20,
    YUY2 = 21,
    PVRTC_RGB2 = 30,
    PVRTC_RGBA2 = 31,
    PVRTC_RGB4 = 32,
    PVRTC_RGBA4 = 33,
    ETC_RGB4 = 34,
    ATC_RGB4 = 35,
    ATC_RGBA8 = 36,
    EAC_R = 41,
    EAC_R_SIGNED = 42,
    EAC_RG = 43,
    EAC_RG_SIGNED = 44,
    ETC2_RGB = 45,
    ETC2_RGBA1 = 46,
    ETC2_RGBA8 = 47,
    ASTC_RGB_4x4 = 48,
    ASTC_RGB_5x5 = 49,
    ASTC_RGB_6x6 = 50,
    ASTC_RGB_8x8 = 51,
    ASTC_RGB_10x10 = 52,
    ASTC_RGB_12x12 = 53,
    ASTC_RGBA_4x4 = 54,
    ASTC_RGBA_5x5 = 55,
    ASTC_RGBA_6x6 = 56,
    ASTC_RGBA_8x8 = 57,
    ASTC_RGBA_10x10 = 58,
    ASTC_RGBA_12x12 = 59,
};
KELTO_ENUM(TextureFormat)

enum class FilterMode : int32_t
{
    Point = 0,
    Bilinear = 1,
    Trilinear = 2,
};
KELTO_ENUM(FilterMode)

enum class TextureWrapMode : int32_t
{
    Repeat = 0,
    Clamp = 1,
};
KELTO_ENUM(TextureWrapMode)

class Texture : public Object
{
    KELTO_SCRIPT_CLASS(Object)
public:
    // Virtual because the static it calls is bound at compile time to Texture's own lookup. A
    // subclass with a different lookup has to override the getter, as RenderTexture does.
    KELTO_METHOD_DECL(virtual int32_t, get_width, ()) { return Internal_GetWidth(this); }
    KELTO_METHOD_DECL(virtual int32_t, get_height, ()) { return Internal_GetHeight(this); }
    KELTO_METHOD_DECL(static int32_t, Internal_GetWidth, (Texture* mono));
    KELTO_METHOD_DECL(static int32_t, Internal_GetHeight, (Texture* mono));
    KELTO_METHOD_DECL(void, set_filterMode, (FilterMode value));
    KELTO_METHOD_DECL(void, set_wrapMode, (TextureWrapMode value));
};

class Texture2D : public Texture
{
    KELTO_SCRIPT_CLASS(Texture)
public:
    static constexpr const char* kInvalidParametersText = "Failed to create texture because of invalid parameters.";

    KELTO_OVERLOAD_DECL(void, Ctor, (int32_t width, int32_t height))
    {
        // The short form stands for ARGB32 with mipmaps (true), not linear (false) and no native
        // texture to wrap (null).
        Internal_Create(this, width, height, TextureFormat::ARGB32, true, false, nullptr);
    }
    // Format and mipmaps are the caller's choice here; linear stays false and the native texture
    // null, as in the shorter constructor.
    KELTO_OVERLOAD_DECL(void, Ctor, (int32_t width, int32_t height, TextureFormat format, bool mipmap))
    {
        Internal_Create(this, width, height, format, mipmap, false, nullptr);
    }
    // Raises "Failed to create texture because of invalid parameters." for a
    // size or format the texture module refuses.
    KELTO_METHOD_DECL(static void, Internal_Create,
                      (Texture2D* mono, int32_t width, int32_t height, TextureFormat format, bool mipmap, bool linear,
                       void* nativeTex));
    KELTO_STATIC_PROPERTY_GET_DECL(Texture2D*, whiteTexture, ;)

    // The pixel members raise for a texture that is no longer readable.
    KELTO_METHOD_DECL(void, SetPixel, (int32_t x, int32_t y, Color color)) { INTERNAL_CALL_SetPixel(this, x, y, color); }
    // Takes u and v as floats, where SetPixel takes whole pixel coordinates.
    KELTO_METHOD_DECL(Color, GetPixelBilinear, (float u, float v));
    // Writes level 0, the full-size image. Each further level halves both sides but not below 1: a
    // 64 by 16 texture has a level 5 of 2 by 1.
    KELTO_OVERLOAD_DECL(void, SetPixels, (Kelto::Array<Color>* colors)) { SetPixels(colors, 0); }
    // The whole of the mip level, each side at least 1.
    KELTO_OVERLOAD_DECL(void, SetPixels, (Kelto::Array<Color>* colors, int32_t miplevel));
    KELTO_OVERLOAD_DECL(void, SetPixels,
                        (int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, Kelto::Array<Color>* colors,
                         int32_t miplevel));
    // Passing true for makeNoLongerReadable gives up the pixel members: they raise from then on.
    KELTO_OVERLOAD_DECL(void, Apply, (bool updateMipmaps, bool makeNoLongerReadable));
    // Rebuilds the mipmaps and keeps the texture readable, so SetPixel and SetPixels can be used
    // again afterwards.
    KELTO_OVERLOAD_DECL(void, Apply, ()) { Apply(true, false); }

private:
    // Takes the colour by non-const reference, which a temporary cannot bind to; SetPixel passes
    // its own by-value parameter, so the caller's colour is out of reach.
    KELTO_METHOD_DECL(static void, INTERNAL_CALL_SetPixel, (Texture2D* self, int32_t x, int32_t y, Color& color));
};

class RenderTexture : public Texture
{
    KELTO_SCRIPT_CLASS(Texture)
public:
    // The configured size, also before the texture exists on the device.
    KELTO_METHOD_DECL(int32_t, get_width, ()) override { return Internal_GetWidth(this); }
    KELTO_METHOD_DECL(int32_t, get_height, ()) override { return Internal_GetHeight(this); }
    // These two hide Texture's statics of the same names, so the overrides above reach the render
    // texture lookup. A call through a plain Texture pointer gets there as well, by virtual
    // dispatch.
    KELTO_METHOD_DECL(static int32_t, Internal_GetWidth, (RenderTexture* mono));
    KELTO_METHOD_DECL(static int32_t, Internal_GetHeight, (RenderTexture* mono));
};
}  // namespace LudraEngine
