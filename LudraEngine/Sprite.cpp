/*
 * Forwards the sprite classes' script members to the engine's native functions. Each body names a
 * function type and a signature text in LUDRA_ICALL, then calls the resulting fn with its own
 * arguments. Instance methods pass this first, while static ones pass the sprite they were given.
 * Vector2 and Color results come back through a reference, and the inline members in the header
 * wrap those calls into ones that return a value.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Sprite.h"

#include "LudraEngine/InternalCall.h"
#include "LudraEngine/Texture.h"

namespace LudraEngine
{
Rect Sprite::get_rect()
{
    // The function type and the signature text are given separately, and the compiler can't
    // compare them with each other. Change both together with the native function, or the call
    // passes its arguments wrongly.
    LUDRA_ICALL(fn, Rect (*)(Sprite*), "LudraEngine.Sprite::get_rect()");
    return fn(this);
}
float Sprite::get_pixelsPerUnit()
{
    LUDRA_ICALL(fn, float (*)(Sprite*), "LudraEngine.Sprite::get_pixelsPerUnit()");
    return fn(this);
}
Texture2D* Sprite::get_texture()
{
    LUDRA_ICALL(fn, Texture2D* (*)(Sprite*), "LudraEngine.Sprite::get_texture()");
    return fn(this);
}
Rect Sprite::get_textureRect()
{
    LUDRA_ICALL(fn, Rect (*)(Sprite*), "LudraEngine.Sprite::get_textureRect()");
    return fn(this);
}
// Fills output for get_textureRectOffset, which passes in a zeroed vector and returns it.
void Sprite::Internal_GetTextureRectOffset(Sprite* sprite, Vector2& output)
{
    // The text lists the script-side parameters, with & for a reference. The sprite appears here
    // because the method is static; for instance methods such as get_rect() the object is passed
    // but not listed.
    LUDRA_ICALL(fn, void (*)(Sprite*, Vector2&),
                "LudraEngine.Sprite::Internal_GetTextureRectOffset(LudraEngine.Sprite,LudraEngine.Vector2&)");
    fn(sprite, output);
}
Vector4 Sprite::get_border()
{
    LUDRA_ICALL(fn, Vector4 (*)(Sprite*), "LudraEngine.Sprite::get_border()");
    return fn(this);
}

// Body of the sprite property's getter; SetSprite_INTERNAL is its setter.
Sprite* SpriteRenderer::GetSprite_INTERNAL()
{
    LUDRA_ICALL(fn, Sprite* (*)(SpriteRenderer*), "LudraEngine.SpriteRenderer::GetSprite_INTERNAL()");
    return fn(this);
}
void SpriteRenderer::SetSprite_INTERNAL(Sprite* sprite)
{
    LUDRA_ICALL(fn, void (*)(SpriteRenderer*, Sprite*),
                "LudraEngine.SpriteRenderer::SetSprite_INTERNAL(LudraEngine.Sprite)");
    fn(this, sprite);
}
// The color property's getter hands in a zeroed Color and returns what the native side wrote to
// it.
void SpriteRenderer::INTERNAL_get_color(Color& value)
{
    LUDRA_ICALL(fn, void (*)(SpriteRenderer*, Color&),
                "LudraEngine.SpriteRenderer::INTERNAL_get_color(LudraEngine.Color&)");
    fn(this, value);
}
// The color is passed by reference here as well, so the property's setter lends its own parameter
// for the length of the call.
void SpriteRenderer::INTERNAL_set_color(Color& value)
{
    LUDRA_ICALL(fn, void (*)(SpriteRenderer*, Color&),
                "LudraEngine.SpriteRenderer::INTERNAL_set_color(LudraEngine.Color&)");
    fn(this, value);
}

namespace Sprites
{
// The signature text carries the inner Sprites namespace too, so moving this class means changing
// its texts.
Vector4 DataUtility::GetOuterUV(Sprite* sprite)
{
    LUDRA_ICALL(fn, Vector4 (*)(Sprite*), "LudraEngine.Sprites.DataUtility::GetOuterUV(LudraEngine.Sprite)");
    return fn(sprite);
}
Vector4 DataUtility::GetInnerUV(Sprite* sprite)
{
    LUDRA_ICALL(fn, Vector4 (*)(Sprite*), "LudraEngine.Sprites.DataUtility::GetInnerUV(LudraEngine.Sprite)");
    return fn(sprite);
}
Vector4 DataUtility::GetPadding(Sprite* sprite)
{
    LUDRA_ICALL(fn, Vector4 (*)(Sprite*), "LudraEngine.Sprites.DataUtility::GetPadding(LudraEngine.Sprite)");
    return fn(sprite);
}
// Works like Internal_GetTextureRectOffset: GetMinSize supplies the zeroed vector and returns it.
void DataUtility::Internal_GetMinSize(Sprite* sprite, Vector2& output)
{
    LUDRA_ICALL(fn, void (*)(Sprite*, Vector2&),
                "LudraEngine.Sprites.DataUtility::Internal_GetMinSize(LudraEngine.Sprite,LudraEngine.Vector2&)");
    fn(sprite, output);
}
}  // namespace Sprites
}  // namespace LudraEngine

// One definition for each script class the header declares, placed outside the namespace and
// therefore fully qualified.
KELTO_DEFINE(LudraEngine::Sprite)
KELTO_DEFINE(LudraEngine::SpriteRenderer)
KELTO_DEFINE(LudraEngine::Sprites::DataUtility)
