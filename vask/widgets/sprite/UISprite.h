// A widget drawing one named entry of an atlas, with the entry's border
// (nine-slice) and padding, through the sprite geometry.
#pragma once

#include <cstdint>

#include "vask/widgets/sprite/UIBasicSprite.h"

namespace vask::widgets
{
class UIAtlas;
class UISpriteData;

class UISprite : public UIBasicSprite
{
    KELTO_SCRIPT_CLASS(UIBasicSprite)

private:
    KELTO_MEMBER(UIAtlas*, mAtlas, WEXO_STORED);
    KELTO_MEMBER(System::String*, mSpriteName, WEXO_STORED);
    // Old prefabs' way of hiding a sliced sprite's centre; read once.
    KELTO_MEMBER(bool, mFillCenter, WEXO_STORED);

public:
    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_PROPERTY_DECL(UIAtlas*, atlas, { return mAtlas; }, ;)
    KELTO_PROPERTY_DECL(System::String*, spriteName, { return mSpriteName; }, ;)
    KELTO_PROPERTY_GET_DECL(bool, isValid, { return GetAtlasSprite() != nullptr; })
    KELTO_PROPERTY_DECL(bool, fillCenter, { return centerType != AdvancedType::Invisible; }, ;)
    // The entry drawn: cached, else looked up by name, else the atlas's first.
    KELTO_METHOD_DECL(UISpriteData*, GetAtlasSprite, ());

    // UIWidget's and UIBasicSprite's slots.
    KELTO_METHOD_DECL(void, OnInit, ()) override;
    KELTO_METHOD_DECL(void, OnUpdate, ()) override;
    KELTO_METHOD_DECL(LudraEngine::Vector4, get_drawingDimensions, ()) override;
    KELTO_METHOD_DECL(LudraEngine::Material*, get_material, ()) override;
    KELTO_METHOD_DECL(void, MakePixelPerfect, ()) override;
    KELTO_METHOD_DECL(int32_t, get_minWidth, ()) override;
    KELTO_METHOD_DECL(int32_t, get_minHeight, ()) override;
    KELTO_METHOD_DECL(LudraEngine::Vector4, get_border, ()) override;
    KELTO_METHOD_DECL(void, OnFill,
                      (BetterList<LudraEngine::Vector3> * verts, BetterList<LudraEngine::Vector2>* uvs,
                       BetterList<LudraEngine::Color32>* cols)) override;
    KELTO_METHOD_DECL(bool, get_premultipliedAlpha, ()) override;
    KELTO_METHOD_DECL(float, get_pixelSize, ()) override;

protected:
    KELTO_METHOD_DECL(void, SetAtlasSprite, (UISpriteData * sp));

private:
    KELTO_MEMBER(UISpriteData*, mSprite, WEXO_STATE);
    KELTO_MEMBER(bool, mSpriteSet, WEXO_STATE);
};
}  // namespace vask::widgets
