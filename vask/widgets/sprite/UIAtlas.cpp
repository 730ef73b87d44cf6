/*
 * Looks up packed images by name and makes widgets take up an atlas again after it changes.
 * Queries first go to the end of the mReplacement chain through Effective, then read that atlas's
 * own list; names are resolved through mSpriteIndices, a name-to-position table rebuilt when it no
 * longer fits the list. An empty list is first filled from the older sprites list, which needs a
 * live material. A new pixel size, a new replacement or the exchange of an existing material ends
 * in MarkAsChanged, which walks the chain and has active sprites, fonts and labels set their atlas
 * or font anew.
 */
#include "vask/widgets/sprite/UIAtlas.h"

#include <cmath>
#include <string>

#include "LudraEngine/Debug.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Random.h"
#include "LudraEngine/Texture.h"
#include "vask/widgets/core/NameOrder.h"
#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UIFont.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/widgets/VaskWidgetsLiterals.h"

namespace vask::widgets
{
using LudraEngine::Mathf;
using LudraEngine::Rect;
using System::String;

namespace
{

int32_t NotNegative(int32_t v)
{
    return v < 0 ? 0 : v;
}
}  // namespace

void UISpriteData::Ctor()
{
    name = Kelto::Str(LudraLiterals::kWidgetSpriteDefaultName);
}

void UISpriteData::SetRect(int32_t nx, int32_t ny, int32_t w, int32_t h)
{
    x = nx;
    y = ny;
    width = w;
    height = h;
}

// Takes the sides as left, bottom, right, top, as SetBorder does; with four plain integers a
// mixed-up order still compiles.
void UISpriteData::SetPadding(int32_t left, int32_t bottom, int32_t right, int32_t top)
{
    paddingLeft = left;
    paddingBottom = bottom;
    paddingRight = right;
    paddingTop = top;
}

void UISpriteData::SetBorder(int32_t left, int32_t bottom, int32_t right, int32_t top)
{
    borderLeft = left;
    borderBottom = bottom;
    borderRight = right;
    borderTop = top;
}

// The source is dereferenced at once and must not be null. Border and padding go through the
// setters, in their argument order.
void UISpriteData::CopyFrom(UISpriteData* sd)
{
    name = sd->name;
    SetRect(sd->x, sd->y, sd->width, sd->height);
    CopyBorderFrom(sd);
    SetPadding(sd->paddingLeft, sd->paddingBottom, sd->paddingRight, sd->paddingTop);
}

void UISpriteData::CopyBorderFrom(UISpriteData* sd)
{
    SetBorder(sd->borderLeft, sd->borderBottom, sd->borderRight, sd->borderTop);
}

// Raises negative sizes, borders and paddings to 0, so a width of -3 becomes 0. The position x and
// y is left as it is.
void UISpriteData::Sanitize()
{
    for (int32_t* v : {&width, &height, &borderLeft, &borderRight, &borderTop, &borderBottom, &paddingLeft,
                       &paddingRight, &paddingTop, &paddingBottom})
        *v = NotNegative(*v);
}

void UIAtlas::Sprite::Ctor()
{
    name = Kelto::Str(LudraLiterals::kWidgetLegacySpriteDefaultName);
    // Equal outer and inner rectangles mean an entry without borders once OwnUpgrade takes their
    // differences.
    outer = Rect(0, 0, 1, 1);
    inner = Rect(0, 0, 1, 1);
}

void UIAtlas::Ctor()
{
    KeltoBehaviour::Ctor();
    mSprites = Kelto::New<SpriteList>();
    mPixelSize = 1.0f;
    mCoordinates = Coordinates::Pixels;
    sprites = Kelto::New<System::Collections::Generic::List<Sprite*>>();
    // -1 stands for not yet worked out; get_premultipliedAlpha replaces it with 0 or 1.
    mPMA = -1;
}

BetterList<UIAtlas*>* UIAtlas::Chain()
{
    // Chains are a handful of atlases long: the visited ones are kept in a
    // plain list.
    auto* chain = Kelto::New<BetterList<UIAtlas*>>();
    chain->Add(this);
    // With A forwarding to B, B to C and C back to B, the walk collects A, B, C and stops on
    // meeting B again. A replacement that is no longer alive ends it too.
    for (UIAtlas* at = this; Alive(at->mReplacement); at = at->mReplacement)
    {
        if (chain->Contains(at->mReplacement))
        {
            // The flag sits on the atlas the walk started from, so two atlases leading into the
            // same loop log it once each.
            if (!mLoopReported)
            {
                mLoopReported = true;
                LudraEngine::Debug::LogError(Kelto::Str(LudraLiterals::kWidgetAtlasLoop), this);
            }
            break;
        }
        chain->Add(at->mReplacement);
    }
    return chain;
}

UIAtlas* UIAtlas::Effective()
{
    // The common case without a replacement returns before Chain allocates a list. Further down,
    // the chain holds at least this atlas, so size - 1 is a valid index.
    if (!Alive(mReplacement))
        return this;
    BetterList<UIAtlas*>* chain = Chain();
    return chain->get_Item(chain->size - 1);
}

UIAtlas::SpriteList* UIAtlas::Sprites()
{
    // The spriteList setter can store null; making the list here spares the callers a null check.
    if (mSprites == nullptr)
        mSprites = Kelto::New<SpriteList>();
    return mSprites;
}

LudraEngine::Material* UIAtlas::get_spriteMaterial()
{
    return Effective()->material;
}

void UIAtlas::set_spriteMaterial(LudraEngine::Material* value)
{
    UIAtlas* at = Effective();
    if (at->material == nullptr)
    {
        at->mPMA = 0;
        at->material = value;
        return;
    }
    at->MarkAsChanged();
    // Reset after the first refresh, because a widget refreshed there may ask for
    // premultipliedAlpha and cache the old material's answer again. The next query then inspects
    // the new shader.
    at->mPMA = -1;
    at->material = value;
    at->MarkAsChanged();
}

bool UIAtlas::get_premultipliedAlpha()
{
    UIAtlas* at = Effective();
    if (at->mPMA == -1)
    {
        LudraEngine::Material* mat = at->material;
        LudraEngine::Shader* shader = Alive(mat) ? mat->get_shader() : nullptr;
        at->mPMA = Alive(shader) &&
                           shader->get_name()->Contains(Kelto::Str(LudraLiterals::kWidgetPremultipliedMarker))
                       ? 1
                       : 0;
    }
    return at->mPMA == 1;
}

UIAtlas::SpriteList* UIAtlas::get_spriteList()
{
    UIAtlas* at = Effective();
    // An upgrade that fails for want of a material is tried again on the next call, as the list is
    // still empty. Sprites() has also made sure that mSprites is not null for the return.
    if (at->Sprites()->get_Count() == 0)
        at->OwnUpgrade();
    return at->mSprites;
}

LudraEngine::Texture* UIAtlas::get_texture()
{
    LudraEngine::Material* mat = Effective()->material;
    return Alive(mat) ? mat->get_mainTexture() : nullptr;
}

float UIAtlas::get_pixelSize()
{
    // A stored size that is no number reads as 1; one below 0 as 0.
    const float size = Effective()->mPixelSize;
    return std::isfinite(size) ? (size < 0 ? 0.0f : size) : 1.0f;
}

void UIAtlas::set_pixelSize(float value)
{
    UIAtlas* at = Effective();
    const float v = Mathf::Clamp(value, 0.25f, 4.0f);
    // NaN compares unequal to everything, so the equality test alone would let it be stored.
    // Values outside the range are pulled in first: 10 is stored as 4.
    if (at->mPixelSize == v || std::isnan(v))
        return;
    at->mPixelSize = v;
    at->MarkAsChanged();
}

void UIAtlas::set_replacement(UIAtlas* value)
{
    // An atlas cannot replace itself; asking for that clears the replacement instead.
    UIAtlas* rep = Same(value, this) ? nullptr : value;
    if (Same(mReplacement.Get(), rep))
        return;
    // Cuts a direct two-way loop before it forms: if B forwards to this atlas and becomes its
    // replacement, B's link is cleared first. Longer loops are not caught here but end in Chain.
    if (Alive(rep) && Same(rep->mReplacement.Get(), this))
        rep->set_replacement(nullptr);
    // Refreshes the users of the old replacement while the link still makes them related; after
    // the assignment below this atlas would no longer reach them.
    if (Alive(mReplacement))
        MarkAsChanged();
    mReplacement = rep;
    // A forwarding atlas gives up its own material, and clearing the replacement later does not
    // bring it back.
    if (Alive(rep))
        material = nullptr;
    MarkAsChanged();
}

UISpriteData* UIAtlas::GetSprite(String* name)
{
    // On the end of the chain, which in a looping chain depends on where the
    // walk starts: the lookup must not walk again from there.
    return Effective()->OwnSprite(name);
}

UISpriteData* UIAtlas::OwnSprite(String* name)
{
    if (NoText(name))
        return nullptr;
    if (Sprites()->get_Count() == 0)
        OwnUpgrade();
    SpriteList* list = mSprites;
    if (list->get_Count() == 0)
        return nullptr;
    // Differing counts show that the table is out of date. Null, nameless or duplicate entries
    // keep them apart for good: three entries of which two share a name give 2 keys against 3, so
    // the table is rebuilt on each lookup.
    if (mSpriteIndices == nullptr || mSpriteIndices->get_Count() != list->get_Count())
        MarkSpriteListAsChanged();
    int32_t index = 0;
    if (mSpriteIndices->TryGetValue(name, index))
    {
        // Equal counts do not prove the indices fit. Entries a, a, b give a=1 and b=2, two keys;
        // after one entry is removed the list also counts 2, yet b still points at index 2.
        // Rebuilding and asking once more settles it.
        if (index >= 0 && index < list->get_Count())
            return list->get_Item(index);
        MarkSpriteListAsChanged();
        return mSpriteIndices->TryGetValue(name, index) && index >= 0 && index < list->get_Count() ? list->get_Item(index)
                                                                                                  : nullptr;
    }
    // Reached when the counts agree but the table lacks the name, as after an entry was renamed in
    // place. A match rebuilds the table, so that the next lookup finds it directly.
    for (int32_t i = 0; i < list->get_Count(); ++i)
    {
        UISpriteData* s = list->get_Item(i);
        if (s != nullptr && !NoText(s->name) && String::Equals(s->name, name))
        {
            MarkSpriteListAsChanged();
            return s;
        }
    }
    return nullptr;
}

// An exact entry name is returned as given; otherwise one name is drawn from those with the
// prefix, or null when none has it.
String* UIAtlas::GetRandomSprite(String* startsWith)
{
    if (GetSprite(startsWith) != nullptr)
        return startsWith;
    SpriteList* list = get_spriteList();
    auto* found = Kelto::New<BetterList<String*>>();
    for (int32_t i = 0; i < list->get_Count(); ++i)
        if (UISpriteData* s = list->get_Item(i); s != nullptr && s->name != nullptr && startsWith != nullptr &&
                                                  s->name->StartsWith(startsWith))
            found->Add(s->name);
    return found->size == 0 ? nullptr : found->get_Item(LudraEngine::Random::Range(0, found->size));
}

void UIAtlas::MarkSpriteListAsChanged()
{
    if (mSpriteIndices == nullptr)
        mSpriteIndices = Kelto::New<System::Collections::Generic::Dictionary<String*, int32_t>>();
    mSpriteIndices->Clear();
    SpriteList* list = Sprites();
    for (int32_t i = 0; i < list->get_Count(); ++i)
        if (UISpriteData* s = list->get_Item(i); s != nullptr)
        {
            s->Sanitize();
            // Later duplicates overwrite earlier ones, so of two entries named alike at 0 and 2
            // the lookup finds 2. Null names are left out because a dictionary takes no null key.
            if (s->name != nullptr)
                mSpriteIndices->set_Item(s->name, i);
        }
}

void UIAtlas::SortAlphabetically()
{
    // Stable, so that entries of one name keep their order.
    SpriteList* list = Sprites();
    for (int32_t i = 1; i < list->get_Count(); ++i)
    {
        UISpriteData* moving = list->get_Item(i);
        int32_t j = i;
        for (; j > 0; --j)
        {
            UISpriteData* before = list->get_Item(j - 1);
            const String* a = before != nullptr ? before->name.Get() : nullptr;
            const String* b = moving != nullptr ? moving->name.Get() : nullptr;
            // Stopping on equal names is what makes the sort stable. For c, a, b: a moves before
            // c, then b passes c and stops at a.
            if (CompareNames(a, b) <= 0)
                break;
            list->set_Item(j, before);
        }
        list->set_Item(j, moving);
    }
}

BetterList<String*>* UIAtlas::GetListOfSprites()
{
    SpriteList* list = get_spriteList();
    auto* names = Kelto::New<BetterList<String*>>();
    for (int32_t i = 0; i < list->get_Count(); ++i)
        if (UISpriteData* s = list->get_Item(i); s != nullptr && !NoText(s->name))
            names->Add(s->name);
    return names;
}

// Tries three readings in turn: no text lists everything, a full name in whatever case gives that
// single entry, and otherwise a name must contain each keyword. So "btn red" finds "Red_Btn_Small"
// but not "btn_blue".
BetterList<String*>* UIAtlas::GetListOfSprites(String* match)
{
    if (NoText(match))
        return GetListOfSprites();
    SpriteList* list = get_spriteList();
    auto* names = Kelto::New<BetterList<String*>>();
    String* lowered = match->ToLowerInvariant();
    for (int32_t i = 0; i < list->get_Count(); ++i)
        if (UISpriteData* s = list->get_Item(i);
            s != nullptr && !NoText(s->name) && String::Equals(s->name->ToLowerInvariant(), lowered))
        {
            names->Add(s->name);
            return names;
        }
    // Keywords split at every space: an empty one (two spaces) every name holds.
    auto* keywords = Kelto::New<BetterList<String*>>();
    for (int32_t start = 0;;)
    {
        int32_t end = start;
        while (end < lowered->get_Length() && lowered->get_Chars(end) != u' ')
            ++end;
        keywords->Add(lowered->Substring(start, end - start));
        if (end >= lowered->get_Length())
            break;
        start = end + 1;
    }
    for (int32_t i = 0; i < list->get_Count(); ++i)
    {
        UISpriteData* s = list->get_Item(i);
        if (s == nullptr || NoText(s->name))
            continue;
        String* name = s->name->ToLowerInvariant();
        bool all = true;
        for (int32_t k = 0; all && k < keywords->size; ++k)
            all = name->Contains(keywords->get_Item(k));
        if (all)
            names->Add(s->name);
    }
    return names;
}

// The chain starts with this atlas, so a live atlas references itself.
bool UIAtlas::References(UIAtlas* atlas)
{
    if (!Alive(atlas))
        return false;
    BetterList<UIAtlas*>* chain = Chain();
    for (int32_t i = 0; i < chain->size; ++i)
        if (Same(chain->get_Item(i), atlas))
            return true;
    return false;
}

bool UIAtlas::CheckIfRelated(UIAtlas* a, UIAtlas* b)
{
    if (!Alive(a) || !Alive(b))
        return false;
    // Checked in both directions, since either one may forward to the other. Two atlases that
    // merely share a replacement are not related.
    return Same(a, b) || a->References(b) || b->References(a);
}

void UIAtlas::MarkAsChanged()
{
    // The replacements first, down the chain to its end.
    BetterList<UIAtlas*>* chain = Chain();
    for (int32_t i = chain->size - 1; i >= 0; --i)
        chain->get_Item(i)->RefreshUsers();
}

void UIAtlas::RefreshUsers()
{
    Kelto::Array<UISprite*>* all = WexoTools::FindActive<UISprite>();
    for (int32_t i = 0; all != nullptr && i < all->m_Length; ++i)
    {
        UISprite* sp = (*all)[i];
        if (sp == nullptr || !CheckIfRelated(this, sp->get_atlas()))
            continue;
        // Kept in a local before the widget is cleared, as it is needed for the second call.
        UIAtlas* atlas = sp->get_atlas();
        sp->set_atlas(nullptr);
        sp->set_atlas(atlas);
    }
    // Bitmap fonts drawing from a related atlas take it again (which drops
    // their resolved sprite and symbols), then the labels printing with them.
    Kelto::Array<UIFont*>* fonts = WexoTools::FindActive<UIFont>();
    for (int32_t i = 0; fonts != nullptr && i < fonts->m_Length; ++i)
    {
        UIFont* font = (*fonts)[i];
        if (font == nullptr || !CheckIfRelated(this, font->get_atlas()))
            continue;
        UIAtlas* atlas = font->get_atlas();
        font->set_atlas(nullptr);
        font->set_atlas(atlas);
    }
    BetterList<UILabel*>* labels = UILabel::mList;
    for (int32_t i = 0; labels != nullptr && i < labels->size; ++i)
    {
        UILabel* label = labels->get_Item(i);
        UIFont* font = label != nullptr ? label->get_bitmapFont() : nullptr;
        if (!Alive(font) || !CheckIfRelated(this, font->get_atlas()))
            continue;
        label->set_bitmapFont(nullptr);
        label->set_bitmapFont(font);
    }
}

bool UIAtlas::OwnUpgrade()
{
    // The material is required because its texture gives the size for converting texture
    // coordinates; without a texture, 512 by 512 is assumed.
    if (Sprites()->get_Count() != 0 || sprites == nullptr || sprites->get_Count() == 0 || !Alive(material))
        return false;
    LudraEngine::Texture* tex = material->get_mainTexture();
    const int32_t width = Alive(tex) ? tex->get_width() : 512;
    const int32_t height = Alive(tex) ? tex->get_height() : 512;
    for (int32_t i = 0; i < sprites->get_Count(); ++i)
    {
        Sprite* old = sprites->get_Item(i);
        if (old == nullptr)
            continue;
        Rect outer = old->outer;
        Rect inner = old->inner;
        if (mCoordinates == Coordinates::TexCoords)
        {
            outer = WexoMath::ConvertToPixels(outer, width, height, true);
            inner = WexoMath::ConvertToPixels(inner, width, height, true);
        }
        auto* sd = Kelto::New<UISpriteData>();
        sd->name = old->name;
        sd->x = Mathf::RoundToInt(outer.get_xMin());
        sd->y = Mathf::RoundToInt(outer.get_yMin());
        sd->width = Mathf::RoundToInt(outer.get_width());
        sd->height = Mathf::RoundToInt(outer.get_height());
        // Older paddings are fractions of the outer rectangle: 0.1 of a width of 40 becomes 4
        // pixels.
        sd->paddingLeft = Mathf::RoundToInt(old->paddingLeft * outer.get_width());
        sd->paddingRight = Mathf::RoundToInt(old->paddingRight * outer.get_width());
        sd->paddingTop = Mathf::RoundToInt(old->paddingTop * outer.get_height());
        sd->paddingBottom = Mathf::RoundToInt(old->paddingBottom * outer.get_height());
        // Borders are the gaps between the outer and inner rectangles: 10 to 50 around 14 to 44
        // gives left 4 and right 6. The top comes from the yMin side, so rows count downwards
        // here.
        sd->borderLeft = Mathf::RoundToInt(inner.get_xMin() - outer.get_xMin());
        sd->borderRight = Mathf::RoundToInt(outer.get_xMax() - inner.get_xMax());
        sd->borderTop = Mathf::RoundToInt(inner.get_yMin() - outer.get_yMin());
        sd->borderBottom = Mathf::RoundToInt(outer.get_yMax() - inner.get_yMax());
        mSprites->Add(sd);
    }
    // Emptied so that the conversion is not repeated, even when the old list held nothing but null
    // entries and added none.
    sprites->Clear();
    return true;
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UISpriteData)
KELTO_DEFINE(vask::widgets::UIAtlas)
KELTO_DEFINE(vask::widgets::UIAtlas::Sprite)
namespace vask::widgets
{
KELTO_DEFINE_ENUM(UIAtlas::Coordinates, ::Kelto::kGameAssembly, "vask.widgets", "UIAtlas/Coordinates")
}
