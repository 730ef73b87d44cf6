/*
 * Draws one named sprite of an atlas as a widget. The name is the lasting choice and mSprite only
 * a cache of the atlas entry behind it: the atlas and name setters drop that cache, and
 * GetAtlasSprite or OnFill looks the entry up again on demand. Borders, padding and minimum sizes
 * are read through GetAtlasSprite, in atlas pixels, and mostly scaled by the atlas's pixel size.
 * OnFill turns the entry's pixel rectangles into texture coordinates and leaves the quads to the
 * base class.
 */
#include "vask/widgets/sprite/UISprite.h"

#include "LudraEngine/Material.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Texture.h"
#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/sprite/UIAtlas.h"

namespace vask::widgets
{
using LudraEngine::Mathf;
using LudraEngine::Rect;
using LudraEngine::Vector4;
using System::String;

void UISprite::Ctor()
{
    UIBasicSprite::Ctor();
    mFillCenter = true;
}

void UISprite::set_atlas(UIAtlas* value)
{
    if (Same(mAtlas.Get(), value))
        return;
    // Done before the assignment, while get_material still answers with the old atlas's material.
    RemoveFromPanel();
    mAtlas = value;
    mSpriteSet = false;
    mSprite = nullptr;
    // Without a name the new atlas's first sprite is taken, which also fills in mSpriteName, so
    // the block below then runs as well.
    if (NoText(mSpriteName) && Alive(mAtlas))
    {
        UIAtlas::SpriteList* list = mAtlas->get_spriteList();
        if (list != nullptr && list->get_Count() > 0)
            SetAtlasSprite(list->get_Item(0));
    }
    if (!NoText(mSpriteName))
    {
        String* name = mSpriteName;
        // Cleared first, since set_spriteName returns early on an equal name and would leave the
        // widget unchanged.
        mSpriteName = String::Empty();
        set_spriteName(name);
        MarkAsChanged();
    }
}

void UISprite::set_spriteName(String* value)
{
    if (NoText(value))
    {
        if (NoText(mSpriteName))
            return;
        mSpriteName = String::Empty();
    }
    else if (String::Equals(mSpriteName, value))
        return;
    else
        mSpriteName = value;
    mSprite = nullptr;
    mChanged = true;
    mSpriteSet = false;
}

void UISprite::set_fillCenter(bool value)
{
    if (get_fillCenter() == value)
        return;
    // Switching the centre off and on again ends at Sliced, even if it was Tiled before.
    centerType = value ? AdvancedType::Sliced : AdvancedType::Invisible;
    MarkAsChanged();
}

void UISprite::SetAtlasSprite(UISpriteData* sp)
{
    mChanged = true;
    mSpriteSet = true;
    if (sp != nullptr)
    {
        mSprite = sp;
        mSpriteName = sp->name;
        return;
    }
    // A null sprite keeps the name of the cached one, or empties it when nothing was cached; the
    // name must be read before the cache is dropped.
    mSpriteName = mSprite != nullptr ? mSprite->name.Get() : String::Empty();
    mSprite = nullptr;
}

// Not a plain getter: a successful lookup goes through SetAtlasSprite, which sets mChanged and may
// write mSpriteName.
UISpriteData* UISprite::GetAtlasSprite()
{
    if (!mSpriteSet)
        mSprite = nullptr;
    if (mSprite == nullptr && Alive(mAtlas))
    {
        if (!NoText(mSpriteName))
        {
            UISpriteData* sp = mAtlas->GetSprite(mSpriteName);
            // A name the atlas lacks gives null; the first sprite stands in only for a missing
            // name.
            if (sp == nullptr)
                return nullptr;
            SetAtlasSprite(sp);
        }
        if (mSprite == nullptr)
        {
            UIAtlas::SpriteList* list = mAtlas->get_spriteList();
            if (list != nullptr && list->get_Count() > 0)
                SetAtlasSprite(list->get_Item(0));
        }
    }
    return mSprite;
}

void UISprite::OnInit()
{
    if (!mFillCenter)
    {
        // The flag is reset once its false has moved into centerType, so a later OnInit does not
        // hide the centre again.
        mFillCenter = true;
        centerType = AdvancedType::Invisible;
    }
    UIBasicSprite::OnInit();
}

void UISprite::OnUpdate()
{
    UIBasicSprite::OnUpdate();
    if (mChanged || !mSpriteSet)
    {
        // GetAtlasSprite still searches after this, because mSprite is null; every change thus
        // fetches the entry afresh by name.
        mSpriteSet = true;
        mSprite = nullptr;
        mChanged = true;
    }
}

Vector4 UISprite::get_drawingDimensions()
{
    UISpriteData* sp = GetAtlasSprite();
    const bool padded = sp != nullptr && get_type() != Type::Tiled;
    Vector4 padding(0, 0, 0, 0);
    float cw = 0;
    float ch = 0;
    if (padded)
    {
        const float ps = get_pixelSize();
        padding = Vector4(static_cast<float>(sp->paddingLeft), static_cast<float>(sp->paddingBottom),
                          static_cast<float>(sp->paddingRight), static_cast<float>(sp->paddingTop));
        if (ps != 1.0f)
            padding = Vector4(static_cast<float>(Mathf::RoundToInt(padding.x * ps)),
                              static_cast<float>(Mathf::RoundToInt(padding.y * ps)),
                              static_cast<float>(Mathf::RoundToInt(padding.z * ps)),
                              static_cast<float>(Mathf::RoundToInt(padding.w * ps)));
        // Padding is rounded but the sprite's size is cut down: at pixel size 0.5, paddings 4 and
        // 2 with width 21 give 2 + 1 + 10 = 13.
        cw = padding.x + padding.z + static_cast<float>(static_cast<int32_t>(static_cast<float>(sp->width) * ps));
        ch = padding.y + padding.w + static_cast<float>(static_cast<int32_t>(static_cast<float>(sp->height) * ps));
    }
    const Vector4 border = Alive(mAtlas) ? get_border() * get_pixelSize() : Vector4(0, 0, 0, 0);
    return PaddedDimensions(padded, padding, cw, ch, border);
}

LudraEngine::Material* UISprite::get_material()
{
    return Alive(mAtlas) ? mAtlas->get_spriteMaterial() : nullptr;
}

Vector4 UISprite::get_border()
{
    UISpriteData* sp = GetAtlasSprite();
    if (sp == nullptr)
        return Vector4(0, 0, 0, 0);
    return Vector4(static_cast<float>(sp->borderLeft), static_cast<float>(sp->borderBottom),
                   static_cast<float>(sp->borderRight), static_cast<float>(sp->borderTop));
}

float UISprite::get_pixelSize()
{
    return Alive(mAtlas) ? mAtlas->get_pixelSize() : 1.0f;
}

bool UISprite::get_premultipliedAlpha()
{
    return Alive(mAtlas) && mAtlas->get_premultipliedAlpha();
}

int32_t UISprite::get_minWidth()
{
    const Type t = get_type();
    if (t != Type::Sliced && t != Type::Advanced)
        return UIBasicSprite::get_minWidth();
    const float ps = get_pixelSize();
    const Vector4 b = get_border() * ps;
    int32_t m = Mathf::RoundToInt(b.x + b.z);
    if (UISpriteData* sp = GetAtlasSprite(); sp != nullptr)
        m += Mathf::RoundToInt(ps * static_cast<float>(sp->paddingLeft + sp->paddingRight));
    // Borders 10 and 10 with padding 1 at pixel size 1 make 21, raised to 22; the base minimum
    // wins if larger.
    return Mathf::Max(UIBasicSprite::get_minWidth(), MakeEven(m));
}

int32_t UISprite::get_minHeight()
{
    const Type t = get_type();
    if (t != Type::Sliced && t != Type::Advanced)
        return UIBasicSprite::get_minHeight();
    const float ps = get_pixelSize();
    const Vector4 b = get_border() * ps;
    int32_t m = Mathf::RoundToInt(b.y + b.w);
    // The height's padding is not scaled, unlike the width's.
    if (UISpriteData* sp = GetAtlasSprite(); sp != nullptr)
        m += sp->paddingTop + sp->paddingBottom;
    // At pixel size 2, borders 4 and 4 with paddings 3 and 2 give 16 + 5 = 21, so 22.
    return Mathf::Max(UIBasicSprite::get_minHeight(), MakeEven(m));
}

void UISprite::MakePixelPerfect()
{
    UISpriteData* sp = GetAtlasSprite();
    if (sp == nullptr)
        return;
    UIWidget::MakePixelPerfect();
    const Type t = get_type();
    if (t == Type::Tiled || !Alive(get_mainTexture()))
        return;
    // A sliced or advanced sprite with a border can stretch, so it keeps the size it has.
    if (t == Type::Simple || t == Type::Filled || !sp->get_hasBorder())
    {
        const float ps = get_pixelSize();
        set_width(MakeEven(Mathf::RoundToInt(ps * static_cast<float>(sp->width + sp->paddingLeft + sp->paddingRight))));
        set_height(MakeEven(Mathf::RoundToInt(ps * static_cast<float>(sp->height + sp->paddingTop + sp->paddingBottom))));
    }
}

void UISprite::OnFill(BetterList<LudraEngine::Vector3>* verts, BetterList<LudraEngine::Vector2>* uvs,
                      BetterList<LudraEngine::Color32>* cols)
{
    LudraEngine::Texture* tex = get_mainTexture();
    if (!Alive(tex))
        return;
    // Looked up directly rather than through GetAtlasSprite, so that filling does not set mChanged
    // again.
    if (mSprite == nullptr && Alive(mAtlas))
        mSprite = mAtlas->GetSprite(mSpriteName);
    UISpriteData* sp = mSprite;
    if (sp == nullptr)
        return;
    const int32_t tw = tex->get_width();
    const int32_t th = tex->get_height();
    Rect outer(static_cast<float>(sp->x), static_cast<float>(sp->y), static_cast<float>(sp->width),
               static_cast<float>(sp->height));
    // The top border is added to y, as y counts down from the top here: y 10, height 30, top 4 and
    // bottom 6 leave y 14, height 20.
    Rect inner(static_cast<float>(sp->x + sp->borderLeft), static_cast<float>(sp->y + sp->borderTop),
               static_cast<float>(sp->width - sp->borderLeft - sp->borderRight),
               static_cast<float>(sp->height - sp->borderBottom - sp->borderTop));
    outer = WexoMath::ConvertToTexCoords(outer, tw, th);
    inner = WexoMath::ConvertToTexCoords(inner, tw, th);
    // Fill only appends, so this marks where the sprite's own vertices start for the callback.
    const int32_t offset = verts->size;
    Fill(verts, uvs, cols, outer, inner);
    if (onPostFill != nullptr)
        onPostFill->Invoke(this, offset, verts, uvs, cols);
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UISprite)
