/*
 * Passes texture creation, size queries, sampling settings and pixel access on to engine
 * functions, keeping no state of its own here. The one calculation is in the SetPixels overload
 * for a whole mip level, which works out the level's size and then calls the block overload.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Texture.h"

#include <algorithm>

#include "LudraEngine/InternalCall.h"

namespace LudraEngine
{
// Static, with the texture as an explicit argument, as the signature string lists it; the
// RenderTexture versions below bind to separate engine functions under their own class name.
int32_t Texture::Internal_GetWidth(Texture* mono)
{
    LUDRA_ICALL(fn, int32_t (*)(Texture*), "LudraEngine.Texture::Internal_GetWidth(LudraEngine.Texture)");
    return fn(mono);
}
int32_t Texture::Internal_GetHeight(Texture* mono)
{
    LUDRA_ICALL(fn, int32_t (*)(Texture*), "LudraEngine.Texture::Internal_GetHeight(LudraEngine.Texture)");
    return fn(mono);
}
void Texture::set_filterMode(FilterMode value)
{
    LUDRA_ICALL(fn, void (*)(Texture*, FilterMode), "LudraEngine.Texture::set_filterMode(LudraEngine.FilterMode)");
    fn(this, value);
}
void Texture::set_wrapMode(TextureWrapMode value)
{
    LUDRA_ICALL(fn, void (*)(Texture*, TextureWrapMode),
                "LudraEngine.Texture::set_wrapMode(LudraEngine.TextureWrapMode)");
    fn(this, value);
}

// The string spells the native texture handle as System.IntPtr, which is pointer-sized and so is
// carried as void*.
void Texture2D::Internal_Create(Texture2D* mono, int32_t width, int32_t height, TextureFormat format, bool mipmap,
                                bool linear, void* nativeTex)
{
    LUDRA_ICALL(fn, void (*)(Texture2D*, int32_t, int32_t, TextureFormat, bool, bool, void*),
                "LudraEngine.Texture2D::Internal_Create(LudraEngine.Texture2D,System.Int32,System.Int32,"
                "LudraEngine.TextureFormat,System.Boolean,System.Boolean,System.IntPtr)");
    fn(mono, width, height, format, mipmap, linear, nativeTex);
}
Texture2D* Texture2D::get_whiteTexture()
{
    LUDRA_ICALL(fn, Texture2D* (*)(), "LudraEngine.Texture2D::get_whiteTexture()");
    return fn();
}
// The colour goes by reference, matching the Color& in the signature, so it has to stay alive
// until the call returns.
void Texture2D::INTERNAL_CALL_SetPixel(Texture2D* self, int32_t x, int32_t y, Color& color)
{
    LUDRA_ICALL(fn, void (*)(Texture2D*, int32_t, int32_t, Color&),
                "LudraEngine.Texture2D::INTERNAL_CALL_SetPixel(LudraEngine.Texture2D,System.Int32,System.Int32,"
                "LudraEngine.Color&)");
    fn(self, x, y, color);
}
Color Texture2D::GetPixelBilinear(float u, float v)
{
    LUDRA_ICALL(fn, Color (*)(Texture2D*, float, float),
                "LudraEngine.Texture2D::GetPixelBilinear(System.Single,System.Single)");
    return fn(this, u, v);
}
void Texture2D::SetPixels(Kelto::Array<Color>* colors, int32_t miplevel)
{
    // Each level halves the size, but no side falls below 1: a 256 by 64 texture is 32 by 8 at
    // level 3, and 2 by 1 at level 7, where 64 >> 7 would be 0. The shift is defined only for
    // levels from 0 to 31.
    const int32_t w = std::max(get_width() >> miplevel, 1);
    const int32_t h = std::max(get_height() >> miplevel, 1);
    // The whole level is written as one block from its origin, with the level passed on so that
    // the size and the target agree.
    SetPixels(0, 0, w, h, colors, miplevel);
}
void Texture2D::SetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, Kelto::Array<Color>* colors,
                          int32_t miplevel)
{
    LUDRA_ICALL(fn, void (*)(Texture2D*, int32_t, int32_t, int32_t, int32_t, Kelto::Array<Color>*, int32_t),
                "LudraEngine.Texture2D::SetPixels(System.Int32,System.Int32,System.Int32,System.Int32,"
                "LudraEngine.Color[],System.Int32)");
    fn(this, x, y, blockWidth, blockHeight, colors, miplevel);
}
void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    LUDRA_ICALL(fn, void (*)(Texture2D*, bool, bool), "LudraEngine.Texture2D::Apply(System.Boolean,System.Boolean)");
    fn(this, updateMipmaps, makeNoLongerReadable);
}

int32_t RenderTexture::Internal_GetWidth(RenderTexture* mono)
{
    LUDRA_ICALL(fn, int32_t (*)(RenderTexture*),
                "LudraEngine.RenderTexture::Internal_GetWidth(LudraEngine.RenderTexture)");
    return fn(mono);
}
int32_t RenderTexture::Internal_GetHeight(RenderTexture* mono)
{
    LUDRA_ICALL(fn, int32_t (*)(RenderTexture*),
                "LudraEngine.RenderTexture::Internal_GetHeight(LudraEngine.RenderTexture)");
    return fn(mono);
}
}  // namespace LudraEngine

namespace LudraEngine
{
// The enum names are given unqualified, so these definitions stand inside the namespace; the class
// definitions at the end use qualified names and stand outside it.
KELTO_DEFINE_ENUM(TextureFormat, "LudraEngine.dll", "LudraEngine", "TextureFormat")
}
namespace LudraEngine
{
KELTO_DEFINE_ENUM(FilterMode, "LudraEngine.dll", "LudraEngine", "FilterMode")
}
namespace LudraEngine
{
KELTO_DEFINE_ENUM(TextureWrapMode, "LudraEngine.dll", "LudraEngine", "TextureWrapMode")
}
KELTO_DEFINE(LudraEngine::Texture)
KELTO_DEFINE(LudraEngine::Texture2D)
KELTO_DEFINE(LudraEngine::RenderTexture)
