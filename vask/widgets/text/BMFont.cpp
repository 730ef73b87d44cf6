/*
 * Keeps a bitmap font's glyphs by character code and binds character sequences to atlas sprites.
 * The stored glyph list is the lasting data; the dictionary and the 256-entry array are indexes
 * that GetGlyph builds from it on demand and has to extend together with it. Trimming changes the
 * glyph records in place and so needs no work on the indexes, while clearing drops list and
 * indexes alike. A symbol resolves its sprite once, copies the metrics and serves them until it is
 * marked changed.
 */
#include "vask/widgets/text/BMFont.h"

#include "LudraEngine/Texture.h"
#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/sprite/UIAtlas.h"
#include "vask/widgets/sprite/UISpriteData.h"

namespace vask::widgets
{
// Scans from the front, so the first of two pairs with the same previous character wins. An odd
// last entry has no partner and is skipped by the i + 1 test. A previousChar of 0 stands for no
// previous character.
int32_t BMGlyph::GetKerning(int32_t previousChar)
{
    if (kerning == nullptr || previousChar == 0)
        return 0;
    const int32_t n = kerning->get_Count() < 2 * kMaxKerningPairs ? kerning->get_Count() : 2 * kMaxKerningPairs;
    for (int32_t i = 0; i + 1 < n; i += 2)
        if (kerning->get_Item(i) == previousChar)
            return kerning->get_Item(i + 1);
    return 0;
}

void BMGlyph::SetKerning(int32_t previousChar, int32_t amount)
{
    if (kerning == nullptr)
        kerning = Kelto::New<List<int32_t>>();
    for (int32_t i = 0; i + 1 < kerning->get_Count(); i += 2)
    {
        if (kerning->get_Item(i) == previousChar)
        {
            kerning->set_Item(i + 1, amount);
            return;
        }
    }
    // A full list drops the new pair silently; replacing the amount of a stored pair still works,
    // as the loop above has returned by then.
    if (kerning->get_Count() >= 2 * kMaxKerningPairs)
        return;
    kerning->Add(previousChar);
    kerning->Add(amount);
}

void BMGlyph::Trim(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax)
{
    // Example: x 5, width 10, bounds 8 to 12. The left cut of 3 gives x 8, width 7 and offsetX
    // plus 3; the right edge, 15, then loses 3, which leaves width 4. The advance is untouched.
    const int32_t x1 = x + width;
    const int32_t y1 = y + height;
    if (x < xMin)
    {
        const int32_t d = xMin - x;
        x += d;
        width -= d;
        offsetX += d;
    }
    if (y < yMin)
    {
        const int32_t d = yMin - y;
        y += d;
        height -= d;
        offsetY += d;
    }
    if (x1 > xMax)
        width -= x1 - xMax;
    if (y1 > yMax)
        height -= y1 - yMax;
}

void BMFont::Ctor()
{
    mSize = 16;
    mSaved = Kelto::New<List<BMGlyph*>>();
    mDict = Kelto::New<Dictionary<int32_t, BMGlyph*>>();
}

BMGlyph* BMFont::GetGlyph(int32_t index, bool createIfMissing)
{
    if (mFast != nullptr && index >= 0 && index < kFastGlyphs)
    {
        // An empty slot is a final answer for a plain lookup, so a glyph added for a code below
        // 256 has to reach this array as well. A creating call goes on to the dictionary.
        if (BMGlyph* fast = (*mFast)[index]; fast != nullptr || !createIfMissing)
            return fast;
    }
    if (mSaved == nullptr)
        mSaved = Kelto::New<List<BMGlyph*>>();
    if (mDict == nullptr)
        mDict = Kelto::New<Dictionary<int32_t, BMGlyph*>>();
    if (mDict->get_Count() == 0)
    {
        const int32_t n = mSaved->get_Count() < kMaxGlyphs ? mSaved->get_Count() : kMaxGlyphs;
        for (int32_t i = 0; i < n; ++i)
        {
            // A stored null or a second glyph of one code is left out: the
            // first of each code answers.
            BMGlyph* g = mSaved->get_Item(i);
            if (g != nullptr && !mDict->ContainsKey(g->index))
                mDict->Add(g->index, g);
        }
    }
    if (mFast == nullptr && mDict->get_Count() > 0)
    {
        mFast = Kelto::Array<BMGlyph*>::New(kFastGlyphs);
        for (int32_t c = 0; c < kFastGlyphs; ++c)
        {
            BMGlyph* g = nullptr;
            if (mDict->TryGetValue(c, g))
                (*mFast)[c] = g;
        }
        if (index >= 0 && index < kFastGlyphs && ((*mFast)[index] != nullptr || !createIfMissing))
            return (*mFast)[index];
    }
    BMGlyph* found = nullptr;
    if (mDict->TryGetValue(index, found))
        return found;
    if (!createIfMissing || mSaved->get_Count() >= kMaxGlyphs)
        return nullptr;
    BMGlyph* glyph = Kelto::New<BMGlyph>();
    glyph->index = index;
    mSaved->Add(glyph);
    mDict->Add(index, glyph);
    if (mFast != nullptr && index >= 0 && index < kFastGlyphs)
        (*mFast)[index] = glyph;
    return glyph;
}

void BMFont::Clear()
{
    if (mDict != nullptr)
        mDict->Clear();
    // GetGlyph asks the array before the dictionary, so a kept array would go on returning removed
    // glyphs.
    mFast = nullptr;
    if (mSaved != nullptr)
        mSaved->Clear();
}

void BMFont::Trim(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax)
{
    if (!get_isValid())
        return;
    for (BMGlyph* g : *mSaved.Get())
        if (g != nullptr)
            g->Trim(xMin, yMin, xMax, yMax);
}

int32_t BMSymbol::get_length()
{
    // 0 doubles as "not measured yet", so an empty or overlong sequence is measured at each call:
    // 64 units give 64, 65 give 0.
    if (mLength == 0)
    {
        const int32_t n = sequence == nullptr ? 0 : sequence->get_Length();
        mLength = n <= kMaxSymbolLength ? n : 0;
    }
    return mLength;
}

bool BMSymbol::Validate(UIAtlas* atlas)
{
    if (mIsValid && mSprite == nullptr)
        return true;  // metrics given by SetMetrics
    if (!Alive(atlas))
        return false;
    if (!mIsValid)
    {
        if (System::String::IsNullOrEmpty(spriteName))
            return false;
        mSprite = atlas->GetSprite(spriteName);
        if (mSprite != nullptr)
        {
            LudraEngine::Texture* tex = atlas->get_texture();
            // Without a texture the coordinates cannot be computed. Dropping the sprite makes this
            // call return false and leaves mIsValid unset.
            if (!Alive(tex))
                mSprite = nullptr;
            else
            {
                UISpriteData* sp = mSprite;
                mUV = WexoMath::ConvertToTexCoords(LudraEngine::Rect(static_cast<float>(sp->x), static_cast<float>(sp->y),
                                                                     static_cast<float>(sp->width), static_cast<float>(sp->height)),
                                                   tex->get_width(), tex->get_height());
                mOffsetX = sp->paddingLeft;
                mOffsetY = sp->paddingTop;
                mWidth = sp->width;
                mHeight = sp->height;
                // Padding counts towards the advance: 2 left, 20 wide and 3 right advance by 25.
                mAdvance = sp->paddingLeft + sp->width + sp->paddingRight;
                mIsValid = true;
            }
        }
    }
    return mSprite != nullptr;
}

void BMSymbol::SetMetrics(int32_t offX, int32_t offY, int32_t w, int32_t h, int32_t adv, LudraEngine::Rect uv)
{
    mOffsetX = offX;
    mOffsetY = offY;
    mWidth = w;
    mHeight = h;
    mAdvance = adv;
    mUV = uv;
    // A null sprite together with mIsValid is how Validate recognises given metrics and leaves the
    // atlas out.
    mSprite = nullptr;
    mIsValid = true;
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::BMGlyph)
KELTO_DEFINE(vask::widgets::BMFont)
KELTO_DEFINE(vask::widgets::BMSymbol)
