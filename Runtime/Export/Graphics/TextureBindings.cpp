// Internal calls of the script-facing Texture, Texture2D and RenderTexture.
#include <cstdint>

#include "Runtime/Export/Graphics/GraphicsBindings.h"
#include "Runtime/Export/Graphics/GraphicsBindingsSupport.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Scripting.h"

namespace
{
using graphicsbindings::Entry;
using graphicsbindings::WrapperOrNull;

// The texture, once it is known to keep its pixels in memory.
Texture2D& Readable(ScriptingObject* self)
{
    // Every pixel operation below obtains its texture here, so the readability test cannot be
    // forgotten in one of them. The error carries the texture's name to show which asset needs its
    // import setting changed.
    Texture2D& texture = *ReadOnlyScriptingObjectOfType<Texture2D>(self);
    if (!texture.IsReadable())
        Scripting::RaiseKeltoException("Texture '%s' is not readable, the texture memory can not be accessed from "
                                       "scripts. You can make the texture readable in the Texture Import Settings.",
                                       texture.GetName());
    return texture;
}

int32_t Texture_CUSTOM_Internal_GetWidth(ScriptingObject* mono)
{
    // Typed on the base class, so one function serves the derived texture types as well.
    return ReadOnlyScriptingObjectOfType<Texture>(mono)->GetDataWidth();
}
int32_t Texture_CUSTOM_Internal_GetHeight(ScriptingObject* mono)
{
    return ReadOnlyScriptingObjectOfType<Texture>(mono)->GetDataHeight();
}
void Texture_Set_Custom_PropFilterMode(ScriptingObject* self, int32_t value)
{
    // The script's enum arrives as a plain integer and is passed on without a range test; the wrap
    // mode is handled alike.
    ReadOnlyScriptingObjectOfType<Texture>(self)->SetFilterMode(value);
}
void Texture_Set_Custom_PropWrapMode(ScriptingObject* self, int32_t value)
{
    ReadOnlyScriptingObjectOfType<Texture>(self)->SetWrapMode(value);
}

// Creates the native texture for a script object that already exists. The two are joined only
// after the texture has been initialised, so a failed creation leaves the script object
// unconnected.
void Texture2D_CUSTOM_Internal_Create(ScriptingObject* mono, int32_t width, int32_t height, int32_t format,
                                      bool mipmap, bool linear, void* nativeTex)
{
    auto* texture =
        static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    // Defaults come first, so that they do not overwrite what InitTexture sets from the arguments.
    texture->Reset();
    // The mipmap flag becomes an option mask, kMipmapMask or 0, and the native texture pointer is
    // passed as an integer.
    if (!texture->InitTexture(width, height, format, mipmap ? Texture2D::kMipmapMask : 0, 1,
                              reinterpret_cast<intptr_t>(nativeTex)))
    {
        // Destroyed before the raise, because the raise leaves the function and no wrapper refers
        // to the texture yet, so nothing else would release it.
        DestroySingleObject(texture);
        Scripting::RaiseKeltoException("Failed to create texture because of invalid parameters.");
    }
    // Stored colour spaces: 1 sRGB, 0 linear.
    texture->SetStoredColorSpaceNoDirtyNoApply(linear ? 0 : 1);
    // From here the script object reaches the native texture. AwakeFromLoad follows last, when
    // size, format and colour space are all in place.
    Scripting::ConnectScriptingWrapperToObject(mono, texture);
    texture->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}
// A static property, so there is no self; the script gets a wrapper for the engine's shared white
// texture and not a new one.
ScriptingObject* Texture2D_Get_Custom_PropWhiteTexture()
{
    return WrapperOrNull(builtintex::GetWhiteTexture());
}
void Texture2D_CUSTOM_INTERNAL_CALL_SetPixel(ScriptingObject* self, int32_t x, int32_t y, const ColorRGBAf* color)
{
    // The leading 0 fixes the mip level, so single pixels are written to the full-size level only.
    // GetPixelBilinear reads from the same level.
    Readable(self).SetPixel(0, x, y, *color);
}
ColorRGBAf Texture2D_CUSTOM_GetPixelBilinear(ScriptingObject* self, float u, float v)
{
    return Readable(self).GetPixelBilinear(0, u, v);
}
void Texture2D_CUSTOM_SetPixels(ScriptingObject* self, int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight,
                                ScriptingArray* colors, int32_t miplevel)
{
    // Readability is tested before the array, so for an unreadable texture that error is raised
    // even if colors is null as well.
    Texture2D& texture = Readable(self);
    Scripting::RaiseIfNull(colors);
    // The array's length is passed beside the block size, because the two are independent
    // arguments: a block of 4 by 2 covers 8 colours, whatever the array holds.
    const int count = GetScriptingArraySize(colors);
    // Points straight into the script array without a copy. An empty array has no element 0, so it
    // is passed as a null pointer with a count of 0.
    const auto* first = count > 0 ? static_cast<const ColorRGBAf*>(scripting_array_element_ptr(colors, 0, sizeof(ColorRGBAf)))
                                  : nullptr;
    texture.SetPixels(x, y, blockWidth, blockHeight, count, first, miplevel, 0);
}
void Texture2D_CUSTOM_Apply(ScriptingObject* self, bool updateMipmaps, bool makeNoLongerReadable)
{
    // Apply itself needs a readable texture. Once one has been made no longer readable, a further
    // Apply or pixel call is stopped by the same test.
    Readable(self).Apply(updateMipmaps, makeNoLongerReadable);
}

// Typed on RenderTexture and not on Texture, matching the separate entries that the script class
// declares for its size.
int32_t RenderTexture_CUSTOM_Internal_GetWidth(ScriptingObject* mono)
{
    return ReadOnlyScriptingObjectOfType<RenderTexture>(mono)->GetDataWidth();
}
int32_t RenderTexture_CUSTOM_Internal_GetHeight(ScriptingObject* mono)
{
    return ReadOnlyScriptingObjectOfType<RenderTexture>(mono)->GetDataHeight();
}

// Large values cross the boundary in two ways, and each function has to follow its row: SetPixel
// declares Color& and takes a pointer, while GetPixelBilinear returns its colour by value.
// SetPixels declares Color[] and receives the script array object.
const Entry kTextureInternalCalls[] = {
    LUDRA_GRAPHICS_ICALL("LudraEngine.Texture::Internal_GetWidth(LudraEngine.Texture)", Texture_CUSTOM_Internal_GetWidth),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Texture::Internal_GetHeight(LudraEngine.Texture)",
                         Texture_CUSTOM_Internal_GetHeight),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Texture::set_filterMode(LudraEngine.FilterMode)", Texture_Set_Custom_PropFilterMode),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Texture::set_wrapMode(LudraEngine.TextureWrapMode)",
                         Texture_Set_Custom_PropWrapMode),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Texture2D::Internal_Create(LudraEngine.Texture2D,System.Int32,System.Int32,"
                         "LudraEngine.TextureFormat,System.Boolean,System.Boolean,System.IntPtr)",
                         Texture2D_CUSTOM_Internal_Create),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Texture2D::get_whiteTexture()", Texture2D_Get_Custom_PropWhiteTexture),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Texture2D::INTERNAL_CALL_SetPixel(LudraEngine.Texture2D,System.Int32,System.Int32,"
                         "LudraEngine.Color&)",
                         Texture2D_CUSTOM_INTERNAL_CALL_SetPixel),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Texture2D::GetPixelBilinear(System.Single,System.Single)",
                         Texture2D_CUSTOM_GetPixelBilinear),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Texture2D::SetPixels(System.Int32,System.Int32,System.Int32,System.Int32,"
                         "LudraEngine.Color[],System.Int32)",
                         Texture2D_CUSTOM_SetPixels),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Texture2D::Apply(System.Boolean,System.Boolean)", Texture2D_CUSTOM_Apply),
    LUDRA_GRAPHICS_ICALL("LudraEngine.RenderTexture::Internal_GetWidth(LudraEngine.RenderTexture)",
                         RenderTexture_CUSTOM_Internal_GetWidth),
    LUDRA_GRAPHICS_ICALL("LudraEngine.RenderTexture::Internal_GetHeight(LudraEngine.RenderTexture)",
                         RenderTexture_CUSTOM_Internal_GetHeight),
};
}  // namespace

// Publishes the table for all three texture classes in one call.
void RegisterTextureInternalCalls()
{
    graphicsbindings::AddAll(kTextureInternalCalls);
}
