// Internal calls of the script-facing Sprite, SpriteRenderer and
// Sprites.DataUtility.
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Export/Graphics/GraphicsBindings.h"
#include "Runtime/Export/Graphics/GraphicsBindingsSupport.h"
#include "Runtime/Graphics/Renderer/SpriteRenderer.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Scripting/Scripting.h"

namespace
{
using graphicsbindings::Entry;
using graphicsbindings::WrapperOrNull;

// Used by both the Sprite members and the DataUtility functions, so all of them convert and type
// their sprite argument in the same way.
Sprite& CheckedSprite(ScriptingObject* sprite)
{
    return *ReadOnlyScriptingObjectOfType<Sprite>(sprite);
}

Rectf Sprite_Get_Custom_PropRect(ScriptingObject* self)
{
    return CheckedSprite(self).GetRect();
}
float Sprite_Get_Custom_PropPixelsPerUnit(ScriptingObject* self)
{
    return CheckedSprite(self).GetPixelsToUnits();
}
ScriptingObject* Sprite_Get_Custom_PropTexture(ScriptingObject* self)
{
    // The cast turns the texture reference held in the render data into a plain Texture2D pointer,
    // the form from which WrapperOrNull makes the script object.
    return WrapperOrNull(static_cast<Texture2D*>(CheckedSprite(self).GetRenderData().texture));
}
Rectf Sprite_Get_Custom_PropTextureRect(ScriptingObject* self)
{
    Sprite& sprite = CheckedSprite(self);
    // The rectangle is meaningful only for a sprite packed as a rectangle; one packed by its
    // outline has no single rectangle of its own in the texture. The code relies on the raise
    // leaving the function, so that the return below is reached only by packed rectangles.
    if (!sprite.IsRectanglePacked())
        Scripting::RaiseKeltoException("Sprite is not rectangle-packed. TextureRect is invalid.");
    return sprite.GetRenderData().textureRect;
}
void Sprite_CUSTOM_Internal_GetTextureRectOffset(ScriptingObject* self, Vector2f* output)
{
    Sprite& sprite = CheckedSprite(self);
    // Same condition as for the texture rectangle, tested before the write, so output stays
    // untouched when the exception is raised.
    if (!sprite.IsRectanglePacked())
        Scripting::RaiseKeltoException("Sprite is not rectangle-packed. TextureRectOffset is invalid.");
    *output = sprite.GetRenderData().textureRectOffset;
}
Vector4f Sprite_Get_Custom_PropBorder(ScriptingObject* self)
{
    return CheckedSprite(self).GetBorder();
}

// Counterpart of CheckedSprite for the renderer. The two are kept apart because the expected
// native type is part of the conversion.
SpriteRenderer& CheckedSpriteRenderer(ScriptingObject* self)
{
    return *ReadOnlyScriptingObjectOfType<SpriteRenderer>(self);
}
ScriptingObject* SpriteRenderer_CUSTOM_GetSprite_INTERNAL(ScriptingObject* self)
{
    // As with the sprite's texture, the stored reference is first resolved to a plain pointer, and
    // the script gets the wrapper made from it.
    return WrapperOrNull(static_cast<Sprite*>(CheckedSpriteRenderer(self).GetSprite()));
}
// Assigns by instance ID and not by native pointer: the sprite is not resolved here, only its ID
// is read from the wrapper.
void SpriteRenderer_CUSTOM_SetSprite_INTERNAL(ScriptingObject* self, ScriptingObject* sprite)
{
    SpriteRenderer& renderer = CheckedSpriteRenderer(self);
    PPtr<Sprite> pointer;
    // A null script reference becomes ID 0, which refers to no object, so assigning null from a
    // script clears the renderer's sprite. The null test has to come first because the ID is read
    // from the wrapper itself.
    pointer.SetInstanceID(sprite != nullptr ? Scripting::GetInstanceIDFromScriptingWrapper(sprite) : 0);
    renderer.SetSprite(pointer);
}
// Returns the colour through the pointer that stands for the script's Color& parameter; the setter
// reads its value the same way.
void SpriteRenderer_CUSTOM_INTERNAL_get_color(ScriptingObject* self, ColorRGBAf* value)
{
    *value = CheckedSpriteRenderer(self).GetColor();
}
void SpriteRenderer_CUSTOM_INTERNAL_set_color(ScriptingObject* self, const ColorRGBAf* value)
{
    CheckedSpriteRenderer(self).SetColor(*value);
}

// The three four-component results, outer UVs, inner UVs and padding, are returned by value as the
// sprite computes or holds them, with no packing test such as the texture rectangle has.
Vector4f DataUtility_CUSTOM_GetOuterUV(ScriptingObject* sprite)
{
    return CheckedSprite(sprite).GetOuterUVs();
}
Vector4f DataUtility_CUSTOM_GetInnerUV(ScriptingObject* sprite)
{
    return CheckedSprite(sprite).GetInnerUVs();
}
Vector4f DataUtility_CUSTOM_GetPadding(ScriptingObject* sprite)
{
    return CheckedSprite(sprite).GetPadding();
}
void DataUtility_CUSTOM_Internal_GetMinSize(ScriptingObject* sprite, Vector2f* output)
{
    // Adds the border's opposite sides: x and z give the smallest width, y and w the smallest
    // height. A border of (4, 6, 8, 10) yields (12, 16), and a sprite without a border yields (0,
    // 0).
    const Vector4f border = CheckedSprite(sprite).GetBorder();
    *output = Vector2f(border.x + border.z, border.y + border.w);
}

// Two calling forms meet in this table. Rows such as get_rect() are instance members whose self is
// implied, while Internal_GetTextureRectOffset and the DataUtility rows name the sprite in the
// signature. The native functions look alike in both cases, so the signature alone shows which
// form the script side declares.
const Entry kSpriteInternalCalls[] = {
    LUDRA_GRAPHICS_ICALL("LudraEngine.Sprite::get_rect()", Sprite_Get_Custom_PropRect),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Sprite::get_pixelsPerUnit()", Sprite_Get_Custom_PropPixelsPerUnit),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Sprite::get_texture()", Sprite_Get_Custom_PropTexture),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Sprite::get_textureRect()", Sprite_Get_Custom_PropTextureRect),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Sprite::Internal_GetTextureRectOffset(LudraEngine.Sprite,LudraEngine.Vector2&)",
                         Sprite_CUSTOM_Internal_GetTextureRectOffset),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Sprite::get_border()", Sprite_Get_Custom_PropBorder),
    LUDRA_GRAPHICS_ICALL("LudraEngine.SpriteRenderer::GetSprite_INTERNAL()", SpriteRenderer_CUSTOM_GetSprite_INTERNAL),
    LUDRA_GRAPHICS_ICALL("LudraEngine.SpriteRenderer::SetSprite_INTERNAL(LudraEngine.Sprite)",
                         SpriteRenderer_CUSTOM_SetSprite_INTERNAL),
    LUDRA_GRAPHICS_ICALL("LudraEngine.SpriteRenderer::INTERNAL_get_color(LudraEngine.Color&)",
                         SpriteRenderer_CUSTOM_INTERNAL_get_color),
    LUDRA_GRAPHICS_ICALL("LudraEngine.SpriteRenderer::INTERNAL_set_color(LudraEngine.Color&)",
                         SpriteRenderer_CUSTOM_INTERNAL_set_color),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Sprites.DataUtility::GetOuterUV(LudraEngine.Sprite)", DataUtility_CUSTOM_GetOuterUV),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Sprites.DataUtility::GetInnerUV(LudraEngine.Sprite)", DataUtility_CUSTOM_GetInnerUV),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Sprites.DataUtility::GetPadding(LudraEngine.Sprite)", DataUtility_CUSTOM_GetPadding),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Sprites.DataUtility::Internal_GetMinSize(LudraEngine.Sprite,LudraEngine.Vector2&)",
                         DataUtility_CUSTOM_Internal_GetMinSize),
};
}  // namespace

// Makes the sprite table reachable from outside the unnamed namespace. The calls have to be
// registered before a script first uses one of them.
void RegisterSpriteInternalCalls()
{
    graphicsbindings::AddAll(kSpriteInternalCalls);
}
