// Sprites (a rectangle of a texture with a border and a scale), the renderer
// that draws one, and the coordinates the canvas builds sliced images from.
#pragma once

#include "LudraEngine/Color.h"
#include "LudraEngine/Mesh.h"
#include "LudraEngine/Object.h"
#include "LudraEngine/Rect.h"
#include "LudraEngine/Vector2.h"
#include "LudraEngine/Vector4.h"

namespace LudraEngine
{
class Texture2D;

class Sprite : public Object
{
    KELTO_SCRIPT_CLASS(Object)
public:
    static constexpr const char* kTextureRectInvalidText = "Sprite is not rectangle-packed. TextureRect is invalid.";
    static constexpr const char* kTextureRectOffsetInvalidText =
        "Sprite is not rectangle-packed. TextureRectOffset is invalid.";

    KELTO_METHOD_DECL(Rect, get_rect, ());
    KELTO_METHOD_DECL(float, get_pixelsPerUnit, ());
    KELTO_METHOD_DECL(Texture2D*, get_texture, ());
    // Both raise for a tightly packed sprite.
    KELTO_METHOD_DECL(Rect, get_textureRect, ());
    KELTO_METHOD_DECL(Vector2, get_textureRectOffset, ())
    {
        Vector2 value{};
        Internal_GetTextureRectOffset(this, value);
        return value;
    }
    // Left, bottom, right, top.
    KELTO_METHOD_DECL(Vector4, get_border, ());

private:
    KELTO_METHOD_DECL(static void, Internal_GetTextureRectOffset, (Sprite* sprite, Vector2& output));
};

class SpriteRenderer : public Renderer
{
    KELTO_SCRIPT_CLASS(Renderer)
public:
    KELTO_PROPERTY_DECL(Sprite*, sprite, { return GetSprite_INTERNAL(); }, { SetSprite_INTERNAL(value); })
    KELTO_PROPERTY_DECL(Color, color, {
        Color value{};
        INTERNAL_get_color(value);
        return value;
    }, { INTERNAL_set_color(value); })

private:
    KELTO_METHOD_DECL(Sprite*, GetSprite_INTERNAL, ());
    KELTO_METHOD_DECL(void, SetSprite_INTERNAL, (Sprite* sprite));
    KELTO_METHOD_DECL(void, INTERNAL_get_color, (Color& value));
    KELTO_METHOD_DECL(void, INTERNAL_set_color, (Color& value));
};

namespace Sprites
{
// Every member raises NullReferenceException for a null or destroyed sprite.
class DataUtility : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(static Vector4, GetOuterUV, (Sprite* sprite));
    KELTO_METHOD_DECL(static Vector4, GetInnerUV, (Sprite* sprite));
    KELTO_METHOD_DECL(static Vector4, GetPadding, (Sprite* sprite));
    KELTO_METHOD_DECL(static Vector2, GetMinSize, (Sprite* sprite))
    {
        Vector2 value{};
        Internal_GetMinSize(sprite, value);
        return value;
    }

private:
    KELTO_METHOD_DECL(static void, Internal_GetMinSize, (Sprite* sprite, Vector2& output));
};
}  // namespace Sprites
}  // namespace LudraEngine
