// A widget drawing a whole texture, or a rectangle of it, with its own
// material or shader; optionally nine-sliced by a border and kept at the
// texture's aspect inside the widget.
#pragma once

#include <cstdint>

#include "vask/widgets/sprite/UIBasicSprite.h"

namespace vask::widgets
{
class UITexture : public UIBasicSprite
{
    KELTO_SCRIPT_CLASS(UIBasicSprite)

private:
    KELTO_MEMBER(LudraEngine::Rect, mRect, WEXO_STORED);
    KELTO_MEMBER(LudraEngine::Texture*, mTexture, WEXO_STORED);
    KELTO_MEMBER(LudraEngine::Material*, mMat, WEXO_STORED);
    KELTO_MEMBER(LudraEngine::Shader*, mShader, WEXO_STORED);
    KELTO_MEMBER(LudraEngine::Vector4, mBorder, WEXO_STORED);
    KELTO_MEMBER(bool, mFixedAspect, WEXO_STORED);

public:
    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_PROPERTY_DECL(LudraEngine::Rect, uvRect, { return mRect; }, ;)
    KELTO_PROPERTY_DECL(bool, fixedAspect, { return mFixedAspect; }, ;)

    // UIWidget's and UIBasicSprite's slots.
    KELTO_METHOD_DECL(void, OnInit, ()) override;
    KELTO_METHOD_DECL(void, OnUpdate, ()) override;
    KELTO_METHOD_DECL(LudraEngine::Vector4, get_drawingDimensions, ()) override;
    KELTO_METHOD_DECL(LudraEngine::Material*, get_material, ()) override { return mMat; }
    KELTO_METHOD_DECL(void, set_material, (LudraEngine::Material * value)) override;
    KELTO_METHOD_DECL(LudraEngine::Texture*, get_mainTexture, ()) override;
    KELTO_METHOD_DECL(void, set_mainTexture, (LudraEngine::Texture * value)) override;
    KELTO_METHOD_DECL(LudraEngine::Shader*, get_shader, ()) override;
    KELTO_METHOD_DECL(void, set_shader, (LudraEngine::Shader * value)) override;
    KELTO_METHOD_DECL(void, MakePixelPerfect, ()) override;
    KELTO_METHOD_DECL(LudraEngine::Vector4, get_border, ()) override { return mBorder; }
    KELTO_METHOD_DECL(void, set_border, (LudraEngine::Vector4 value)) override;
    KELTO_METHOD_DECL(void, OnFill,
                      (BetterList<LudraEngine::Vector3> * verts, BetterList<LudraEngine::Vector2>* uvs,
                       BetterList<LudraEngine::Color32>* cols)) override;
    KELTO_METHOD_DECL(bool, get_premultipliedAlpha, ()) override;

private:
    KELTO_MEMBER(int32_t, mPMA, WEXO_STATE);
    // A draw call holding this widget alone takes a new texture or shader
    // without a rebatch.
    bool AloneInDrawCall() const;
};

// The outer rectangle in pixels of a texture tw x th, and the inner one with
// the border (left, bottom, right, top) taken off, both in texture coordinates.
void BorderedRects(LudraEngine::Rect outerPixels, LudraEngine::Vector4 border, float tw, float th, LudraEngine::Rect& outer,
                   LudraEngine::Rect& inner);
}  // namespace vask::widgets
