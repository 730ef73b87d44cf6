// The widget base of everything that draws one rectangle of a texture: given
// the outer rectangle (the whole image) and the inner one (without its
// border) in texture coordinates, it writes quads as a simple, nine-sliced,
// tiled, filled (horizontal, vertical or radial cut) or advanced (per edge)
// sprite, honouring flips, the border in pixels, the pixel size and the
// widget's draw region and colour.
#pragma once

#include <cstdint>

#include "LudraEngine/Rect.h"
#include "vask/widgets/render/UIWidget.h"

namespace vask::widgets
{
class UIBasicSprite : public UIWidget
{
    KELTO_SCRIPT_CLASS(UIWidget)
public:
    enum class Type : int32_t
    {
        Simple = 0,
        Sliced = 1,
        Tiled = 2,
        Filled = 3,
        Advanced = 4,
    };
    enum class FillDirection : int32_t
    {
        Horizontal = 0,
        Vertical = 1,
        Radial90 = 2,
        Radial180 = 3,
        Radial360 = 4,
    };
    enum class AdvancedType : int32_t
    {
        Invisible = 0,
        Sliced = 1,
        Tiled = 2,
    };
    enum class Flip : int32_t
    {
        Nothing = 0,
        Horizontally = 1,
        Vertically = 2,
        Both = 3,
    };

protected:
    KELTO_MEMBER(Type, mType, WEXO_STORED);
    KELTO_MEMBER(FillDirection, mFillDirection, WEXO_STORED);
    KELTO_MEMBER(float, mFillAmount, WEXO_STORED);
    KELTO_MEMBER(bool, mInvert, WEXO_STORED);
    KELTO_MEMBER(Flip, mFlip, WEXO_STORED);

public:
    // The centre of an advanced sprite; Invisible also hides a sliced one's.
    KELTO_MEMBER(AdvancedType, centerType);
    KELTO_MEMBER(AdvancedType, leftType);
    KELTO_MEMBER(AdvancedType, rightType);
    KELTO_MEMBER(AdvancedType, bottomType);
    KELTO_MEMBER(AdvancedType, topType);

    KELTO_METHOD_DECL(void, Ctor, ());

    KELTO_PROPERTY_DECL(Flip, flip, const { return mFlip; }, ;)
    KELTO_PROPERTY_DECL(FillDirection, fillDirection, const { return mFillDirection; }, ;)
    // Clamped to 0..1.
    KELTO_PROPERTY_DECL(float, fillAmount, const { return mFillAmount; }, ;)
    KELTO_PROPERTY_DECL(bool, invert, const { return mInvert; }, ;)
    KELTO_PROPERTY_GET_DECL(bool, hasBorder, ;)

    // UIWidget's slots.
    KELTO_METHOD_DECL(int32_t, get_minWidth, ()) override;
    KELTO_METHOD_DECL(int32_t, get_minHeight, ()) override;
    KELTO_METHOD_DECL(void, OnInit, ()) override;

    // Its own slots, in order.
    KELTO_METHOD_DECL(virtual Type, get_type, ()) { return mType; }
    KELTO_METHOD_DECL(virtual void, set_type, (Type value));
    KELTO_METHOD_DECL(virtual bool, get_premultipliedAlpha, ()) { return false; }
    // Scales borders and tile sizes.
    KELTO_METHOD_DECL(virtual float, get_pixelSize, ()) { return 1.0f; }

    // One quad (x0, y0), (x0, y1), (x1, y1), (x1, y0) with its texture
    // coordinates, in the colour given.
    KELTO_STATIC_OVERLOAD_DECL(void, Fill,
                               (BetterList<LudraEngine::Vector3> * verts, BetterList<LudraEngine::Vector2>* uvs,
                                BetterList<LudraEngine::Color32>* cols, float v0x, float v1x, float v0y, float v1y,
                                float u0x, float u1x, float u0y, float u1y, LudraEngine::Color col));
    // Cuts the quad of four points to the pie slice `fill` of the quarter
    // turn about point `corner`; false when nothing is left to draw.
    KELTO_STATIC_OVERLOAD_DECL(bool, RadialCut,
                               (Kelto::Array<LudraEngine::Vector2> * xy, Kelto::Array<LudraEngine::Vector2>* uv,
                                float fill, bool invert, int32_t corner));
    KELTO_STATIC_OVERLOAD_DECL(void, RadialCut,
                               (Kelto::Array<LudraEngine::Vector2> * xy, float cos, float sin, bool invert, int32_t corner));

protected:
    KELTO_PROPERTY_GET_DECL(LudraEngine::Vector4, drawingUVs, ;)
    KELTO_PROPERTY_GET_DECL(LudraEngine::Color32, drawingColor, ;)
    // Writes the quads of the sprite's type for these rectangles (texture
    // coordinates); only appends to the lists.
    KELTO_OVERLOAD_DECL(void, Fill,
                        (BetterList<LudraEngine::Vector3> * verts, BetterList<LudraEngine::Vector2>* uvs,
                         BetterList<LudraEngine::Color32>* cols, LudraEngine::Rect outer, LudraEngine::Rect inner));

    // The rectangle the concrete sprites fill: the widget's, less the padding
    // (x left, y bottom, z right, w top; scaled to the widget for simple and
    // filled sprites of a content size cw x ch) when `padded`, then the draw
    // region taken with the border term kept inside.
    LudraEngine::Vector4 PaddedDimensions(bool padded, LudraEngine::Vector4 padding, float cw, float ch,
                                          LudraEngine::Vector4 borderTerm);
    // n, one more when odd: pixel-perfect sizes stay even.
    static int32_t MakeEven(int32_t n) { return n + (n & 1); }
    // The draw region that keeps content of cw x ch at its aspect inside the widget.
    void FitDrawRegion(float cw, float ch);

    KELTO_MEMBER(LudraEngine::Rect, mInnerUV, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Rect, mOuterUV, WEXO_STATE);
    // Shared by every sprite's fill (fills run one at a time).
    KELTO_STATIC_MEMBER(Kelto::Array<LudraEngine::Vector2>*, mTempPos);
    KELTO_STATIC_MEMBER(Kelto::Array<LudraEngine::Vector2>*, mTempUVs);

private:
    struct Grid;
    using Verts = BetterList<LudraEngine::Vector3>;
    using Uvs = BetterList<LudraEngine::Vector2>;
    using Cols = BetterList<LudraEngine::Color32>;
    void SimpleFill(Verts* verts, Uvs* uvs, Cols* cols);
    void SlicedFill(Verts* verts, Uvs* uvs, Cols* cols);
    void TiledFill(Verts* verts, Uvs* uvs, Cols* cols);
    void FilledFill(Verts* verts, Uvs* uvs, Cols* cols);
    void AdvancedFill(Verts* verts, Uvs* uvs, Cols* cols);
    // The border in pixels times the pixel size, its non-finite parts as 0.
    LudraEngine::Vector4 ScaledBorder();
    // The nine-slice grid of the drawn rectangle and its texture columns and rows.
    void MakeGrid(LudraEngine::Vector4 v, LudraEngine::Vector4 br, Grid& grid) const;
    // A tile's size in pixels from the inner rectangle; false without a texture.
    bool TileSize(LudraEngine::Vector2& size);
    static void AddQuad(Verts* verts, Uvs* uvs, Cols* cols, float x0, float x1, float y0, float y1, float s0, float s1,
                        float t0, float t1, LudraEngine::Color32 c);
    // The four corner points as one quad.
    static void AddCorners(Verts* verts, Uvs* uvs, Cols* cols, LudraEngine::Color32 c);
    static void Scratch();
};
KELTO_ENUM(UIBasicSprite::Type)
KELTO_ENUM(UIBasicSprite::FillDirection)
KELTO_ENUM(UIBasicSprite::AdvancedType)
KELTO_ENUM(UIBasicSprite::Flip)
}  // namespace vask::widgets
