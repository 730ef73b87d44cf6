/*
 * Answers for a font's material, texture, area, size and symbols, taking them from an atlas, a
 * material of its own or an engine font. Many accessors first go to the end of the replacement
 * chain, and the setters whose change affects printed text then call MarkAsChanged. That call
 * drops the cached sprite and the set of first units, resets labels using a related font and
 * invalidates the symbols; the next get_sprite or MatchSymbol fills the caches again. get_sprite
 * is therefore no plain read: it can rewrite the area, clip glyphs and clear the sprite name.
 */
#include "vask/widgets/text/UIFont.h"

#include <string>

#include "LudraEngine/Material.h"
#include "LudraEngine/Texture.h"
#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/sprite/UIAtlas.h"
#include "vask/widgets/sprite/UISpriteData.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/widgets/VaskWidgetsLiterals.h"

namespace vask::widgets
{
using LudraEngine::Material;

void UIFont::Ctor()
{
    KeltoBehaviour::Ctor();
    mUVRect = Rect(0, 0, 1, 1);
    mFont = Kelto::New<BMFont>();
    mSymbols = Kelto::New<List<BMSymbol*>>();
    mDynamicFontSize = 16;
    mPMA = -1;
    mPacked = -1;
    // As a count, -1 equals no list length, so the first MatchSymbol has to build its set.
    mSymbolFirstsCount = -1;
}

// Gives this font itself when no live replacement is set. In a stored cycle of A and B, 32 steps
// from A end at A and from B at B, so the walk ends but the two do not share one last font.
UIFont* UIFont::Last()
{
    UIFont* f = this;
    for (int32_t i = 0; i < kMaxReplacementDepth && Alive(f->mReplacement); ++i)
        f = f->mReplacement;
    return f;
}

int32_t UIFont::get_texWidth()
{
    UIFont* f = Last();
    return f->mFont != nullptr ? f->mFont->mWidth : 1;
}

void UIFont::set_texWidth(int32_t value)
{
    if (UIFont* f = Last(); f->mFont != nullptr)
        f->mFont->mWidth = value;
}

int32_t UIFont::get_texHeight()
{
    UIFont* f = Last();
    return f->mFont != nullptr ? f->mFont->mHeight : 1;
}

void UIFont::set_texHeight(int32_t value)
{
    if (UIFont* f = Last(); f->mFont != nullptr)
        f->mFont->mHeight = value;
}

bool UIFont::get_hasSymbols()
{
    UIFont* f = Last();
    return f->mSymbols != nullptr && f->mSymbols->get_Count() > 0;
}

// The atlas comes first, then the font's own material, then the engine font's; null when none of
// them is alive.
Material* UIFont::get_material()
{
    UIFont* f = Last();
    if (Alive(f->mAtlas))
        return f->mAtlas->get_spriteMaterial();
    if (Alive(f->mMat))
    {
        // Reading has a side effect here: an own material beside an engine font is given that
        // font's current texture at each read, so that both show the same one.
        if (Alive(f->mDynamicFont) && !Same(f->mMat.Get(), f->mDynamicFont->get_material()))
            if (Material* own = f->mDynamicFont->get_material(); Alive(own))
                f->mMat->set_mainTexture(own->get_mainTexture());
        return f->mMat;
    }
    return Alive(f->mDynamicFont) ? f->mDynamicFont->get_material() : nullptr;
}

void UIFont::set_material(Material* value)
{
    UIFont* f = Last();
    if (Same(f->mMat.Get(), value))
        return;
    // The cached answer came from the old material's shader name, so it is forgotten before
    // MarkAsChanged resets the labels.
    f->mPMA = -1;
    f->mMat = value;
    f->MarkAsChanged();
}

bool UIFont::ShaderNameHas(const char* marker)
{
    Material* mat = get_material();
    if (!Alive(mat) || !Alive(mat->get_shader()))
        return false;
    System::String* name = mat->get_shader()->get_name();
    return name != nullptr && name->ToUTF8().find(marker) != std::string::npos;
}

bool UIFont::get_premultipliedAlphaShader()
{
    UIFont* f = Last();
    // An atlas answers at each call and leaves mPMA alone; only a font without one uses the cached
    // shader test.
    if (Alive(f->mAtlas))
        return f->mAtlas->get_premultipliedAlpha();
    if (f->mPMA == -1)
        f->mPMA = f->ShaderNameHas(LudraLiterals::kWidgetPremultipliedMarker) ? 1 : 0;
    return f->mPMA == 1;
}

bool UIFont::get_packedFontShader()
{
    UIFont* f = Last();
    if (Alive(f->mAtlas))
        return false;
    if (f->mPacked == -1)
        f->mPacked = f->ShaderNameHas(LudraLiterals::kWidgetPackedFontMarker) ? 1 : 0;
    return f->mPacked == 1;
}

LudraEngine::Texture2D* UIFont::get_texture()
{
    Material* mat = get_material();
    return Alive(mat) ? dynamic_cast<LudraEngine::Texture2D*>(mat->get_mainTexture()) : nullptr;
}

UIFont::Rect UIFont::get_uvRect()
{
    UIFont* f = Last();
    // get_sprite has to run before mUVRect is read, because resolving the sprite may compute that
    // rectangle.
    return Alive(f->mAtlas) && f->get_sprite() != nullptr ? f->mUVRect : Rect(0, 0, 1, 1);
}

void UIFont::set_uvRect(Rect value)
{
    UIFont* f = Last();
    // With a sprite the area is derived from it, so a value given from outside is ignored.
    if (f->get_sprite() != nullptr)
        return;
    const Rect& r = f->mUVRect;
    if (r.m_XMin == value.m_XMin && r.m_YMin == value.m_YMin && r.m_Width == value.m_Width && r.m_Height == value.m_Height)
        return;
    f->mUVRect = value;
    f->MarkAsChanged();
}

System::String* UIFont::get_spriteName()
{
    UIFont* f = Last();
    return f->mFont != nullptr ? f->mFont->mSpriteName.Get() : nullptr;
}

void UIFont::set_spriteName(System::String* value)
{
    UIFont* f = Last();
    if (f->mFont == nullptr || System::String::Equals(f->mFont->mSpriteName, value))
        return;
    f->mFont->mSpriteName = value;
    f->MarkAsChanged();
}

// Looks at this font alone and does not follow the chain. A font that set_replacement turned into
// a forwarder has neither engine font nor glyph table and gives false.
bool UIFont::get_isValid()
{
    return Alive(mDynamicFont) || (mFont != nullptr && mFont->get_isValid());
}

int32_t UIFont::get_defaultSize()
{
    UIFont* f = Last();
    if (Alive(f->mDynamicFont) || f->mFont == nullptr)
        return f->mDynamicFontSize;
    return f->mFont->mSize;
}

void UIFont::set_defaultSize(int32_t value)
{
    Last()->mDynamicFontSize = value;
}

void UIFont::set_replacement(UIFont* value)
{
    // A font cannot replace itself; such a value counts as no replacement.
    UIFont* rep = value == this ? nullptr : value;
    if (Same(mReplacement.Get(), rep))
        return;
    // Undoes a direct loop of two fonts. Longer loops are not searched for here and end at the
    // step bound of the walks.
    if (rep != nullptr && Same(rep->mReplacement.Get(), this))
        rep->mReplacement = nullptr;
    // The change is announced twice: here the old replacement is still linked, so MarkChainChanged
    // reaches it, and at the end of the method the new one is.
    if (mReplacement != nullptr)
        MarkAsChanged();
    mReplacement = rep;
    if (rep != nullptr)
    {
        // A forwarder gives up its own material, table and engine font; removing the replacement
        // later does not bring them back.
        mPMA = -1;
        mMat = nullptr;
        mFont = nullptr;
        mDynamicFont = nullptr;
    }
    MarkAsChanged();
}

void UIFont::set_dynamicFont(LudraEngine::Font* value)
{
    UIFont* f = Last();
    if (Same(f->mDynamicFont.Get(), value))
        return;
    // The material goes with the old engine font, so that without an atlas get_material falls
    // through to the new font's own.
    if (f->mDynamicFont != nullptr)
        f->set_material(nullptr);
    f->mDynamicFont = value;
    f->MarkAsChanged();
}

void UIFont::set_dynamicFontStyle(LudraEngine::FontStyle value)
{
    UIFont* f = Last();
    if (f->mDynamicFontStyle == value)
        return;
    f->mDynamicFontStyle = value;
    f->MarkAsChanged();
}

LudraEngine::Texture* UIFont::get_dynamicTexture()
{
    UIFont* f = Last();
    if (!Alive(f->mDynamicFont))
        return nullptr;
    Material* mat = f->mDynamicFont->get_material();
    return Alive(mat) ? mat->get_mainTexture() : nullptr;
}

void UIFont::set_atlas(UIAtlas* value)
{
    UIFont* f = Last();
    if (Same(f->mAtlas.Get(), value))
        return;
    f->mPMA = -1;
    f->mAtlas = value;
    if (Alive(value))
    {
        // The atlas's material is also kept here, so the font still has one after the atlas is
        // taken away.
        f->mMat = value->get_spriteMaterial();
        if (f->get_sprite() != nullptr)
            f->mUVRect = f->get_uvRect();
    }
    f->MarkAsChanged();
}

UISpriteData* UIFont::get_sprite()
{
    UIFont* f = Last();
    if (f->mSprite == nullptr && Alive(f->mAtlas) && f->mFont != nullptr &&
        !System::String::IsNullOrEmpty(f->mFont->mSpriteName))
    {
        f->mSprite = f->mAtlas->GetSprite(f->mFont->mSpriteName);
        if (f->mSprite == nullptr)
            f->mSprite = f->mAtlas->GetSprite(f->get_name());
        // With the name cleared, a failed search is not repeated at each call. This changes the
        // glyph table itself: a later atlas is not searched until a name is set again.
        if (f->mSprite == nullptr)
            f->mFont->mSpriteName = nullptr;
        else
            f->UpdateUVRect();
        // Symbols take their sprites from the same atlas as the font, so they have to resolve
        // again too.
        if (f->mSymbols != nullptr)
            for (BMSymbol* s : *f->mSymbols.Get())
                if (s != nullptr)
                    s->MarkAsChanged();
    }
    return f->mSprite;
}

void UIFont::UpdateUVRect()
{
    UIFont* f = Last();
    if (!Alive(f->mAtlas) || f->mSprite == nullptr)
        return;
    LudraEngine::Texture* tex = f->mAtlas->get_texture();
    if (!Alive(tex))
        return;
    UISpriteData* sp = f->mSprite;
    // Glyph positions count from the corner of the padded area, not of the packed sprite. With x
    // 100, width 50 and paddings 4 and 6, the area starts at 96 and is 60 wide.
    const Rect outer(static_cast<float>(sp->x - sp->paddingLeft), static_cast<float>(sp->y - sp->paddingTop),
                     static_cast<float>(sp->width + sp->paddingLeft + sp->paddingRight),
                     static_cast<float>(sp->height + sp->paddingTop + sp->paddingBottom));
    f->mUVRect = WexoMath::ConvertToTexCoords(outer, tex->get_width(), tex->get_height());
    if (sp->get_hasPadding())
        f->Trim();
}

// Cuts the glyphs to the part of the area that the sprite really fills. For an area starting at 96
// and a sprite from 100 to 150, the horizontal bounds are 4 and 54. The cut is permanent, but
// repeating it with the same bounds changes nothing, which matters because each new resolution of
// a padded sprite comes here.
void UIFont::Trim()
{
    if (!Alive(mAtlas) || mSprite == nullptr || mFont == nullptr)
        return;
    LudraEngine::Texture* tex = mAtlas->get_texture();
    LudraEngine::Texture2D* own = get_texture();
    if (!Alive(tex) || !Alive(own))
        return;
    const Rect area = WexoMath::ConvertToPixels(mUVRect, own->get_width(), own->get_height(), true);
    UISpriteData* sp = mSprite;
    // A cast alone cuts towards zero and would turn 3.99 into 3; adding half away from zero first
    // gives 4, and -3.99 gives -4.
    auto round = [](float v) { return static_cast<int32_t>(v < 0 ? v - 0.5f : v + 0.5f); };
    mFont->Trim(round(static_cast<float>(sp->x) - area.m_XMin), round(static_cast<float>(sp->y) - area.m_YMin),
                round(static_cast<float>(sp->x + sp->width) - area.m_XMin),
                round(static_cast<float>(sp->y + sp->height) - area.m_YMin));
}

void UIFont::MarkAsChanged()
{
    MarkChainChanged(0);
}

// Marks the far end of the chain first, then each font back to the caller. With A replaced by B
// and B by C, a call on A handles C, B and A in turn, so a label printing with A, related to all
// three, can be reset three times.
void UIFont::MarkChainChanged(int32_t depth)
{
    // Bounded like Last(), so that a cycle a bundle stores ends.
    if (depth < kMaxReplacementDepth && Alive(mReplacement))
        mReplacement->MarkChainChanged(depth + 1);
    mSprite = nullptr;
    mSymbolFirstsCount = -1;
    // Labels printing with this font or one related to it rebuild: their font
    // is set to none and back. The labels' own list holds every label between
    // its initialisation and its disabling, which is what a search of the
    // scene for active labels would find, without the search.
    BetterList<UILabel*>* labels = UILabel::mList;
    for (int32_t i = 0; labels != nullptr && i < labels->size; ++i)
        {
            UILabel* label = labels->get_Item(i);
            if (label == nullptr || !label->get_enabled() || !WexoTools::GetActive(label->get_gameObject()))
                continue;
            // Held in a local, since the label itself no longer knows its font once it is set to
            // none.
            UIFont* used = label->get_bitmapFont();
            if (CheckIfRelated(used, this))
            {
                label->set_bitmapFont(nullptr);
                label->set_bitmapFont(used);
            }
        }
    // These are the symbols of the chain's last font. Metrics given through SetMetrics are
    // invalidated as well and have to be given again after a font change.
    if (List<BMSymbol*>* list = get_symbols(); list != nullptr)
        for (BMSymbol* s : *list)
            if (s != nullptr)
                s->MarkAsChanged();
}

// A font references itself. The bound is inclusive, so the start and the 32 fonts after it are
// compared, as far as Last() can reach.
bool UIFont::References(UIFont* font)
{
    if (font == nullptr)
        return false;
    UIFont* f = this;
    for (int32_t i = 0; i <= kMaxReplacementDepth && f != nullptr; ++i)
    {
        if (Same(f, font))
            return true;
        f = Alive(f->mReplacement) ? f->mReplacement.Get() : nullptr;
    }
    return false;
}

bool UIFont::CheckIfRelated(UIFont* a, UIFont* b)
{
    if (!Alive(a) || !Alive(b))
        return false;
    // Two engine fonts are related when their first names match, whatever their size or style.
    // Only when one has no names does the test by reference below decide.
    if (a->get_isDynamic() && b->get_isDynamic())
    {
        Kelto::Array<System::String*>* na = a->get_dynamicFont()->get_fontNames();
        Kelto::Array<System::String*>* nb = b->get_dynamicFont()->get_fontNames();
        if (na != nullptr && nb != nullptr && na->m_Length > 0 && nb->m_Length > 0)
            return System::String::Equals((*na)[0], (*nb)[0]);
    }
    return Same(a, b) || a->References(b) || b->References(a);
}

BMSymbol* UIFont::GetSymbol(System::String* sequence, bool createIfMissing)
{
    if (mSymbols == nullptr)
        mSymbols = Kelto::New<List<BMSymbol*>>();
    for (BMSymbol* s : *mSymbols.Get())
        if (s != nullptr && System::String::Equals(s->sequence, sequence))
            return s;
    // A full list gives null even to a creating call, so callers have to check the result.
    if (!createIfMissing || mSymbols->get_Count() >= kMaxSymbols)
        return nullptr;
    BMSymbol* s = Kelto::New<BMSymbol>();
    s->sequence = sequence;
    mSymbols->Add(s);
    return s;
}

BMSymbol* UIFont::MatchSymbol(System::String* text, int32_t offset, int32_t textLength)
{
    if (mSymbols == nullptr || text == nullptr)
        return nullptr;
    if (offset < 0 || offset >= text->get_Length())
        return nullptr;
    const int32_t count = mSymbols->get_Count() < kMaxSymbols ? mSymbols->get_Count() : kMaxSymbols;
    if (mSymbolFirstsCount != mSymbols->get_Count())
    {
        uint64_t firsts = 0;
        // The length test also keeps null and empty sequences from having their first unit read.
        for (int32_t k = 0; k < count; ++k)
            if (BMSymbol* s = mSymbols->get_Item(k); s != nullptr && s->get_length() > 0)
                firsts |= uint64_t{1} << (s->sequence->Chars()[0] & 63);
        mSymbolFirsts = static_cast<int64_t>(firsts);
        // The full length is stored, not the capped count: with more than kMaxSymbols entries the
        // capped one would never match, and the set would be rebuilt at each call.
        mSymbolFirstsCount = mSymbols->get_Count();
    }
    const char16_t* chars = text->Chars() + offset;
    // A clear bit rules out all symbols; a set bit only means maybe. ':' is 58 and 'z' is 122,
    // which is also 58 modulo 64, so a symbol starting with ':' lets 'z' through to the comparison
    // below.
    if ((static_cast<uint64_t>(mSymbolFirsts) >> (chars[0] & 63) & 1) == 0)
        return nullptr;
    // The caller's limit and the real length of the text both bound the match, so no unit past
    // either is read. At offset 8 of 10 units a symbol of 3 is passed over.
    const int32_t room = textLength - offset;
    const int32_t available = text->get_Length() - offset;
    for (int32_t k = 0; k < count; ++k)
    {
        BMSymbol* s = mSymbols->get_Item(k);
        if (s == nullptr)
            continue;
        const int32_t n = s->get_length();
        if (n == 0 || n > room || n > available)
            continue;
        // Most units start no symbol: the first unit decides before the rest
        // is compared.
        const char16_t* seq = s->sequence->Chars();
        if (seq[0] != chars[0])
            continue;
        int32_t i = 1;
        while (i < n && seq[i] == chars[i])
            ++i;
        // Validation comes last, so sprites are resolved only for sequences that do occur. A match
        // that fails it does not end the search; later symbols are still tried.
        if (i == n && s->Validate(get_atlas()))
            return s;
    }
    return nullptr;
}

void UIFont::AddSymbol(System::String* sequence, System::String* spriteName)
{
    if (BMSymbol* s = GetSymbol(sequence, true); s != nullptr)
    {
        s->spriteName = spriteName;
        // Marked directly, because MarkAsChanged below reaches the symbols of the chain's last
        // font, which is another list when this font has a replacement.
        s->MarkAsChanged();
    }
    MarkAsChanged();
}

void UIFont::RemoveSymbol(System::String* sequence)
{
    if (BMSymbol* s = GetSymbol(sequence, false); s != nullptr)
        mSymbols->Remove(s);
    MarkAsChanged();
}

void UIFont::RenameSymbol(System::String* before, System::String* after)
{
    if (BMSymbol* s = GetSymbol(before, false); s != nullptr)
        s->sequence = after;
    // A rename leaves the list's length as it was, so only the reset to -1 in MarkAsChanged makes
    // MatchSymbol take the first units again.
    MarkAsChanged();
}

bool UIFont::UsesSprite(System::String* s)
{
    // Without this test a null name would equal the unset name of a font or symbol and count as
    // used.
    if (System::String::IsNullOrEmpty(s))
        return false;
    if (System::String::Equals(s, get_spriteName()))
        return true;
    if (List<BMSymbol*>* list = get_symbols(); list != nullptr)
        for (BMSymbol* sym : *list)
            if (sym != nullptr && System::String::Equals(s, sym->spriteName))
                return true;
    return false;
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UIFont)
