// The toolkit's font asset: a bitmap glyph table in a texture, a wrapper of an
// engine font that rasterises on demand, or a reference forwarding to another
// font, so that prefabs switch fonts by one asset. Bitmap fonts also carry
// symbols, sequences drawn as sprites.
//
// Unless marked own, an operation follows the replacement chain to its last
// font and acts there. The chain is walked at most kMaxReplacementDepth steps,
// so a cycle a bundle stores ends at the last font reached.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "LudraEngine/Font.h"
#include "LudraEngine/Rect.h"
#include "vask/widgets/text/BMFont.h"

namespace LudraEngine
{
class Material;
class Texture;
class Texture2D;
}  // namespace LudraEngine

namespace vask::widgets
{
class UIAtlas;
class UISpriteData;
inline constexpr int32_t kMaxReplacementDepth = 32;

class UIFont : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Rect = LudraEngine::Rect;

    KELTO_MEMBER(LudraEngine::Material*, mMat, WEXO_STORED);
    KELTO_MEMBER(Rect, mUVRect, WEXO_STORED);
    KELTO_MEMBER(BMFont*, mFont, WEXO_STORED);
    KELTO_MEMBER(UIAtlas*, mAtlas, WEXO_STORED);
    KELTO_MEMBER(UIFont*, mReplacement, WEXO_STORED);
    KELTO_MEMBER(List<BMSymbol*>*, mSymbols, WEXO_STORED);
    KELTO_MEMBER(LudraEngine::Font*, mDynamicFont, WEXO_STORED);
    KELTO_MEMBER(int32_t, mDynamicFontSize, WEXO_STORED);
    KELTO_MEMBER(LudraEngine::FontStyle, mDynamicFontStyle, WEXO_STORED);
    // The atlas sprite of the font's area, null until resolved.
    KELTO_MEMBER(UISpriteData*, mSprite, WEXO_STATE);
    // Which first units (modulo 64) the symbols start with, for the test at
    // every printed unit; taken again when the list's length differs from
    // mSymbolFirstsCount or the font was marked changed (-1).
    KELTO_MEMBER(int64_t, mSymbolFirsts, WEXO_STATE);
    KELTO_MEMBER(int32_t, mSymbolFirstsCount, WEXO_STATE);
    // -1 not yet known, 0 false, 1 true.
    KELTO_MEMBER(int32_t, mPMA, WEXO_STATE);
    KELTO_MEMBER(int32_t, mPacked, WEXO_STATE);

    KELTO_METHOD_DECL(void, Ctor, ());

    // The last font of the replacement chain (this font without one).
    UIFont* Last();
    // True when no symbol of this font starts with the unit, by the set of
    // first units as MatchSymbol last took it; false when unsure. Lets the
    // text engine skip the call at the units that start none (nearly all).
    bool CannotStartSymbol(char16_t unit) const
    {
        const List<BMSymbol*>* symbols = mSymbols;
        return symbols == nullptr || (mSymbolFirstsCount == symbols->get_Count() &&
                                      (static_cast<uint64_t>(int64_t(mSymbolFirsts)) >> (unit & 63) & 1) == 0);
    }

    KELTO_PROPERTY_DECL(BMFont*, bmFont, { return Last()->mFont; }, { Last()->mFont = value; })
    KELTO_PROPERTY_DECL(int32_t, texWidth, ;, ;)
    KELTO_PROPERTY_DECL(int32_t, texHeight, ;, ;)
    KELTO_PROPERTY_GET_DECL(bool, hasSymbols, ;)
    KELTO_PROPERTY_GET_DECL(List<BMSymbol*>*, symbols, { return Last()->mSymbols; })
    KELTO_PROPERTY_DECL(UIAtlas*, atlas, { return Last()->mAtlas; }, ;)
    // Resolved from the atlas on first use; a name the atlas does not know
    // is cleared from the glyph table.
    KELTO_PROPERTY_GET_DECL(UISpriteData*, sprite, ;)
    KELTO_PROPERTY_DECL(LudraEngine::Material*, material, ;, ;)
    KELTO_PROPERTY_GET_DECL(bool, premultipliedAlphaShader, ;)
    KELTO_PROPERTY_GET_DECL(bool, premultipliedAlpha, { return get_premultipliedAlphaShader(); })
    KELTO_PROPERTY_GET_DECL(bool, packedFontShader, ;)
    KELTO_PROPERTY_GET_DECL(LudraEngine::Texture2D*, texture, ;)
    // (0, 0, 1, 1) unless an atlas sprite resolves: the whole texture.
    KELTO_PROPERTY_DECL(Rect, uvRect, ;, ;)
    KELTO_PROPERTY_DECL(System::String*, spriteName, ;, ;)
    KELTO_PROPERTY_GET_DECL(bool, isValid, ;)
    KELTO_PROPERTY_DECL(int32_t, size, { return get_defaultSize(); }, { set_defaultSize(value); })
    KELTO_PROPERTY_DECL(int32_t, defaultSize, ;, ;)
    KELTO_PROPERTY_GET_DECL(bool, isDynamic, { return Alive(Last()->mDynamicFont); })
    KELTO_PROPERTY_DECL(UIFont*, replacement, { return mReplacement; }, ;)
    KELTO_PROPERTY_DECL(LudraEngine::Font*, dynamicFont, { return Last()->mDynamicFont; }, ;)
    KELTO_PROPERTY_DECL(LudraEngine::FontStyle, dynamicFontStyle, { return Last()->mDynamicFontStyle; }, ;)
    KELTO_PROPERTY_GET_DECL(LudraEngine::Texture*, dynamicTexture, ;)

    KELTO_METHOD_DECL(void, MarkAsChanged, ());
    KELTO_METHOD_DECL(void, UpdateUVRect, ());
    KELTO_METHOD_DECL(void, Trim, ());
    KELTO_METHOD_DECL(bool, References, (UIFont * font));
    KELTO_METHOD_DECL(static bool, CheckIfRelated, (UIFont * a, UIFont* b));

    // The symbol list is this font's own.
    KELTO_METHOD_DECL(BMSymbol*, GetSymbol, (System::String * sequence, bool createIfMissing));
    // The first valid symbol in list order whose sequence stands at offset;
    // an earlier, shorter one wins over a longer one.
    KELTO_METHOD_DECL(BMSymbol*, MatchSymbol, (System::String * text, int32_t offset, int32_t textLength));
    KELTO_METHOD_DECL(void, AddSymbol, (System::String * sequence, System::String* spriteName));
    KELTO_METHOD_DECL(void, RemoveSymbol, (System::String * sequence));
    KELTO_METHOD_DECL(void, RenameSymbol, (System::String * before, System::String* after));
    KELTO_METHOD_DECL(bool, UsesSprite, (System::String * s));

private:
    bool ShaderNameHas(const char* marker);
    void MarkChainChanged(int32_t depth);
};
}  // namespace vask::widgets
