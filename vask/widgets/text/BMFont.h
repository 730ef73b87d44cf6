// The glyph table of a bitmap font and the symbols a font draws in place of
// character sequences. Plain records stored inside the font component.
//
// Tables come from bundles, so they are bounded: a glyph table holds at most
// kMaxGlyphs glyphs (one per UTF-16 unit), a glyph at most kMaxKerningPairs
// kerning pairs, a font at most kMaxSymbols symbols of at most
// kMaxSymbolLength units. What lies past a bound is not looked at.
#pragma once

#include <cstdint>

#include "LudraEngine/Rect.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/widgets/core/WidgetSupport.h"

namespace vask::widgets
{
class UIAtlas;
class UISpriteData;
using System::Collections::Generic::Dictionary;
using System::Collections::Generic::List;

inline constexpr int32_t kMaxGlyphs = 65536;
inline constexpr int32_t kMaxKerningPairs = 4096;
inline constexpr int32_t kMaxSymbols = 1024;
inline constexpr int32_t kMaxSymbolLength = 64;

class BMGlyph : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Serializable())
public:
    KELTO_MEMBER(int32_t, index);
    KELTO_MEMBER(int32_t, x);
    KELTO_MEMBER(int32_t, y);
    KELTO_MEMBER(int32_t, width);
    KELTO_MEMBER(int32_t, height);
    KELTO_MEMBER(int32_t, offsetX);
    KELTO_MEMBER(int32_t, offsetY);
    KELTO_MEMBER(int32_t, advance);
    KELTO_MEMBER(int32_t, channel);
    // Flat pairs: previous character, adjustment.
    KELTO_MEMBER(List<int32_t>*, kerning);

    void Ctor() {}
    KELTO_METHOD_DECL(int32_t, GetKerning, (int32_t previousChar));
    KELTO_METHOD_DECL(void, SetKerning, (int32_t previousChar, int32_t amount));
    // Clips the rectangle to the bounds, moving the offsets with the cut.
    KELTO_METHOD_DECL(void, Trim, (int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax));
};

class BMFont : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Serializable())
public:
    KELTO_MEMBER(int32_t, mSize, WEXO_STORED);
    KELTO_MEMBER(int32_t, mBase, WEXO_STORED);
    KELTO_MEMBER(int32_t, mWidth, WEXO_STORED);
    KELTO_MEMBER(int32_t, mHeight, WEXO_STORED);
    KELTO_MEMBER(System::String*, mSpriteName, WEXO_STORED);
    KELTO_MEMBER(List<BMGlyph*>*, mSaved, WEXO_STORED);
    KELTO_MEMBER((Dictionary<int32_t, BMGlyph*>*), mDict, WEXO_STATE);
    // The glyphs of the first kFastGlyphs codes by code, beside the map, for
    // the lookups of every printed unit (null: none of that code).
    KELTO_MEMBER(Kelto::Array<BMGlyph*>*, mFast, WEXO_STATE);
    KELTO_LITERAL(int32_t, kFastGlyphs, 256);

    KELTO_METHOD_DECL(void, Ctor, ());

    KELTO_PROPERTY_GET_DECL(bool, isValid, const { return mSaved != nullptr && mSaved->get_Count() > 0; })
    KELTO_PROPERTY_GET_DECL(int32_t, glyphCount, const { return get_isValid() ? mSaved->get_Count() : 0; })
    KELTO_PROPERTY_DECL(int32_t, charSize, const { return mSize; }, { mSize = value; })
    KELTO_PROPERTY_DECL(int32_t, baseOffset, const { return mBase; }, { mBase = value; })
    KELTO_PROPERTY_DECL(int32_t, texWidth, const { return mWidth; }, { mWidth = value; })
    KELTO_PROPERTY_DECL(int32_t, texHeight, const { return mHeight; }, { mHeight = value; })
    KELTO_PROPERTY_DECL(System::String*, spriteName, const { return mSpriteName; }, { mSpriteName = value; })
    KELTO_PROPERTY_GET_DECL(List<BMGlyph*>*, glyphs, const { return mSaved; })

    // Null for a missing glyph unless createIfMissing (and the table has room).
    KELTO_OVERLOAD_DECL(BMGlyph*, GetGlyph, (int32_t index, bool createIfMissing));
    KELTO_OVERLOAD_DECL(BMGlyph*, GetGlyph, (int32_t index))
    {
        if (BMGlyph* fast = FastGlyph(index); fast != nullptr)
            return fast;
        return GetGlyph(index, false);
    }
    // The glyph of a code the fast table holds, without a call (the text
    // engine asks at every unit); null means ask GetGlyph.
    BMGlyph* FastGlyph(int32_t index) const
    {
        Kelto::Array<BMGlyph*>* table = mFast;
        return table != nullptr && index >= 0 && index < kFastGlyphs ? (*table)[index] : nullptr;
    }
    KELTO_METHOD_DECL(void, Clear, ());
    KELTO_METHOD_DECL(void, Trim, (int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax));
};

// A character sequence drawn as a sprite of the font's atlas. Its metrics are
// cached by the validation against that atlas.
class BMSymbol : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Serializable())
public:
    KELTO_MEMBER(System::String*, sequence);
    KELTO_MEMBER(System::String*, spriteName);
    KELTO_MEMBER(UISpriteData*, mSprite, WEXO_STATE);
    KELTO_MEMBER(bool, mIsValid, WEXO_STATE);
    KELTO_MEMBER(int32_t, mLength, WEXO_STATE);
    KELTO_MEMBER(int32_t, mOffsetX, WEXO_STATE);
    KELTO_MEMBER(int32_t, mOffsetY, WEXO_STATE);
    KELTO_MEMBER(int32_t, mWidth, WEXO_STATE);
    KELTO_MEMBER(int32_t, mHeight, WEXO_STATE);
    KELTO_MEMBER(int32_t, mAdvance, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Rect, mUV, WEXO_STATE);

    void Ctor() {}
    // Kept once computed, so a rename leaves it (nothing renames while the
    // game runs). A sequence past kMaxSymbolLength counts as empty.
    KELTO_PROPERTY_GET_DECL(int32_t, length, ;)
    KELTO_PROPERTY_GET_DECL(int32_t, offsetX, const { return mOffsetX; })
    KELTO_PROPERTY_GET_DECL(int32_t, offsetY, const { return mOffsetY; })
    KELTO_PROPERTY_GET_DECL(int32_t, width, const { return mWidth; })
    KELTO_PROPERTY_GET_DECL(int32_t, height, const { return mHeight; })
    KELTO_PROPERTY_GET_DECL(int32_t, advance, const { return mAdvance; })
    KELTO_PROPERTY_GET_DECL(LudraEngine::Rect, uvRect, const { return mUV; })
    KELTO_METHOD_DECL(void, MarkAsChanged, ()) { mIsValid = false; }
    // Takes the sprite's metrics from the atlas, once until marked changed;
    // a failed resolution is tried again on the next call.
    KELTO_METHOD_DECL(bool, Validate, (UIAtlas * atlas));
    // Metrics given without an atlas (a font whose symbols are drawn by
    // code): valid until marked changed.
    void SetMetrics(int32_t offsetX, int32_t offsetY, int32_t width, int32_t height, int32_t advance, LudraEngine::Rect uv);
};
}  // namespace vask::widgets
