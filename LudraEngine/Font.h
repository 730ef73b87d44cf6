// Fonts as scripts see them: whether a character exists, dynamic fonts
// rendering characters into their texture on request, each glyph's
// placement read back with the metrics derived from it, and the notice that
// a dynamic font rebuilt its texture.
#pragma once

#include "LudraEngine/Object.h"
#include "LudraEngine/Rect.h"
#include "LudraEngine/Vector2.h"
#include "Runtime/Kelto/System/Delegate.h"

namespace LudraEngine
{
class Font;
class Material;

using FontTextureRebuildCallback = Kelto::Delegate<void()>;
using FontTextureRebuiltListener = Kelto::Delegate<void(Font*)>;

enum class FontStyle : int32_t
{
    Normal = 0,
    Bold = 1,
    Italic = 2,
    BoldAndItalic = 3,
};
KELTO_ENUM(FontStyle)

// One glyph as the font holds it in its texture. Conversions to whole pixels
// truncate toward zero.
struct CharacterInfo
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(int32_t, index);
    // The glyph's rectangle in the texture, in texture coordinates.
    KELTO_MEMBER(Rect, uv);
    // The glyph's quad from the pen position, in pixels; its height is negative.
    KELTO_MEMBER(Rect, vert);
    // The advance to the next character.
    KELTO_MEMBER(float, width);
    KELTO_MEMBER(int32_t, size);
    KELTO_MEMBER(FontStyle, style);
    // Stored rotated in the texture.
    KELTO_MEMBER(bool, flipped);
    KELTO_MEMBER(int32_t, ascent, .Flags(Kelto::kFieldPrivate));

    KELTO_PROPERTY_GET_DECL(int32_t, advance, const { return int32_t(width); })
    KELTO_PROPERTY_GET_DECL(int32_t, glyphWidth, const { return int32_t(vert.m_Width); })
    KELTO_PROPERTY_GET_DECL(int32_t, glyphHeight, const { return int32_t(-vert.m_Height); })
    KELTO_PROPERTY_GET_DECL(int32_t, bearing, const { return int32_t(vert.m_XMin); })
    KELTO_PROPERTY_GET_DECL(int32_t, minX, const { return int32_t(vert.m_XMin); })
    KELTO_PROPERTY_GET_DECL(int32_t, maxX, const { return int32_t(vert.m_XMin + vert.m_Width); })
    KELTO_PROPERTY_GET_DECL(int32_t, maxY, const { return ascent + int32_t(vert.m_YMin); })
    KELTO_PROPERTY_GET_DECL(int32_t, minY, const { return ascent + int32_t(vert.m_YMin + vert.m_Height); })
    KELTO_PROPERTY_GET_DECL(Vector2, uvBottomLeftUnFlipped, const { return Vector2(uv.m_XMin, uv.m_YMin); })
    KELTO_PROPERTY_GET_DECL(Vector2, uvBottomRightUnFlipped, const { return Vector2(uv.m_XMin + uv.m_Width, uv.m_YMin); })
    KELTO_PROPERTY_GET_DECL(Vector2, uvTopRightUnFlipped,
                            const { return Vector2(uv.m_XMin + uv.m_Width, uv.m_YMin + uv.m_Height); })
    KELTO_PROPERTY_GET_DECL(Vector2, uvTopLeftUnFlipped, const { return Vector2(uv.m_XMin, uv.m_YMin + uv.m_Height); })
    // A flipped glyph exchanges its bottom-right and top-left corners only.
    KELTO_PROPERTY_GET_DECL(Vector2, uvBottomLeft, const { return get_uvBottomLeftUnFlipped(); })
    KELTO_PROPERTY_GET_DECL(Vector2, uvBottomRight,
                            const { return flipped ? get_uvTopLeftUnFlipped() : get_uvBottomRightUnFlipped(); })
    KELTO_PROPERTY_GET_DECL(Vector2, uvTopRight, const { return get_uvTopRightUnFlipped(); })
    KELTO_PROPERTY_GET_DECL(Vector2, uvTopLeft,
                            const { return flipped ? get_uvBottomRightUnFlipped() : get_uvTopLeftUnFlipped(); })
};

class Font : public Object
{
    KELTO_SCRIPT_CLASS(Object)
public:
    // Every listener hears of every font's rebuilt texture; null while
    // nobody listens.
    KELTO_STATIC_MEMBER(FontTextureRebuiltListener*, textureRebuilt, .Flags(Kelto::kFieldPrivate));
    KELTO_METHOD_DECL(static void, add_textureRebuilt, (FontTextureRebuiltListener* value));
    KELTO_METHOD_DECL(static void, remove_textureRebuilt, (FontTextureRebuiltListener* value));

    // The font's default material, or null.
    KELTO_PROPERTY_GET_DECL(Material*, material, ;)
    KELTO_PROPERTY_GET_DECL(Kelto::Array<System::String*>*, fontNames, ;)
    // Asked for the font's own size and the normal style.
    KELTO_METHOD_DECL(bool, HasCharacter, (char16_t c));
    // A dynamic font renders every character of the text into its texture.
    KELTO_METHOD_DECL(void, RequestCharactersInTexture, (System::String* characters, int32_t size, FontStyle style));
    // False, info untouched, when the character is not in the texture at
    // that size and style.
    KELTO_METHOD_DECL(bool, GetCharacterInfo, (char16_t ch, CharacterInfo& info, int32_t size, FontStyle style));
    KELTO_PROPERTY_GET_DECL(bool, dynamic, ;)
    KELTO_PROPERTY_GET_DECL(int32_t, fontSize, ;)

    // Scripts cannot reach it; the font's own code sets it.
    KELTO_MEMBER(FontTextureRebuildCallback*, m_FontTextureRebuildCallback,
                 .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

private:
    // Called by the engine after the font's texture was rebuilt: the
    // listeners first, then the font's own callback.
    KELTO_METHOD_DECL(static void, InvokeTextureRebuilt_Internal, (Font* font));
};
}  // namespace LudraEngine
