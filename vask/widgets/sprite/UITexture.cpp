/*
 * Draws a single texture without an atlas, through the widget's own material or else through a
 * shader. Setters that change what is drawn first compare, then take the widget off its panel,
 * store the value and mark it as changed; a widget alone in its draw call, with no material, has
 * its texture or shader swapped in place. OnFill turns the pixel border and the texture rectangle
 * into texture coordinates and leaves the quads to Fill. With a fixed aspect, OnUpdate refits the
 * draw region on each update.
 */
#include "vask/widgets/sprite/UITexture.h"

#include "LudraEngine/Material.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Texture.h"
#include "Runtime/Literals/LudraAssetwriterLiterals.h"
#include "vask/widgets/VaskWidgetsLiterals.h"

namespace vask::widgets
{
using LudraEngine::Mathf;
using LudraEngine::Rect;
using LudraEngine::Vector4;

namespace
{

bool NamesPremultiplied(LudraEngine::Shader* shader)
{
    return Alive(shader) && shader->get_name()->Contains(Kelto::Str(LudraLiterals::kWidgetPremultipliedMarker));
}
}  // namespace

// The border is in pixels, in the order left, bottom, right, top; both results are shares of the
// texture. A full 100 x 100 rectangle with borders of 10 gives an outer (0, 0, 1, 1) and an inner
// (0.1, 0.1, 0.8, 0.8). Neither tw nor th may be 0.
void BorderedRects(Rect outerPixels, Vector4 border, float tw, float th, Rect& outer, Rect& inner)
{
    const float x0 = outerPixels.get_xMin();
    const float y0 = outerPixels.get_yMin();
    const float x1 = outerPixels.get_xMax();
    const float y1 = outerPixels.get_yMax();
    outer = Rect(x0 / tw, y0 / th, (x1 - x0) / tw, (y1 - y0) / th);
    const float ix0 = x0 + border.x;
    const float iy0 = y0 + border.y;
    const float ix1 = x1 - border.z;
    const float iy1 = y1 - border.w;
    inner = Rect(ix0 / tw, iy0 / th, (ix1 - ix0) / tw, (iy1 - iy0) / th);
}

void UITexture::Ctor()
{
    UIBasicSprite::Ctor();
    mRect = Rect(0, 0, 1, 1);
    // -1 means not worked out yet; get_premultipliedAlpha replaces it with 0 or 1.
    mPMA = -1;
}

void UITexture::OnInit()
{
    // A rectangle or border from a bundle that is no number draws the whole
    // texture unbordered.
    if (!std::isfinite(mRect.get_x()) || !std::isfinite(mRect.get_y()) || !std::isfinite(mRect.get_width()) ||
        !std::isfinite(mRect.get_height()))
        mRect = Rect(0, 0, 1, 1);
    // Each side is mended by itself, so one bad number does not cost the other three.
    mBorder = Vector4(Finite(mBorder.x, 0), Finite(mBorder.y, 0), Finite(mBorder.z, 0), Finite(mBorder.w, 0));
    UIBasicSprite::OnInit();
}

bool UITexture::AloneInDrawCall() const
{
    // No other widget shares such a draw call, so it can be altered without rebuilding the
    // panel's.
    return drawCall != nullptr && drawCall->widgetCount == 1 && mMat == nullptr;
}

LudraEngine::Texture* UITexture::get_mainTexture()
{
    if (Alive(mTexture))
        return mTexture;
    return Alive(mMat) ? mMat->get_mainTexture() : nullptr;
}

void UITexture::set_mainTexture(LudraEngine::Texture* value)
{
    if (Same(mTexture.Get(), value))
        return;
    if (AloneInDrawCall())
    {
        mTexture = value;
        drawCall->set_mainTexture(value);
        return;
    }
    RemoveFromPanel();
    mTexture = value;
    mPMA = -1;
    MarkAsChanged();
}

void UITexture::set_material(LudraEngine::Material* value)
{
    if (Same(mMat.Get(), value))
        return;
    RemoveFromPanel();
    // Material and shader exclude each other: setting one clears the other.
    mShader = nullptr;
    mMat = value;
    mPMA = -1;
    MarkAsChanged();
}

LudraEngine::Shader* UITexture::get_shader()
{
    if (Alive(mMat))
        return mMat->get_shader();
    // The default is looked up on first need and then kept in mShader.
    if (!Alive(mShader))
        mShader = LudraEngine::Shader::Find(Kelto::Str(LudraLiterals::kWidgetDefaultShader));
    return mShader;
}

void UITexture::set_shader(LudraEngine::Shader* value)
{
    if (Same(mShader.Get(), value))
        return;
    if (AloneInDrawCall())
    {
        mShader = value;
        drawCall->set_shader(value);
        return;
    }
    RemoveFromPanel();
    mPMA = -1;
    mMat = nullptr;
    mShader = value;
    MarkAsChanged();
}

bool UITexture::get_premultipliedAlpha()
{
    if (mPMA == -1)
        mPMA = Alive(mMat) && NamesPremultiplied(mMat->get_shader()) ? 1 : 0;
    return mPMA == 1;
}

void UITexture::set_border(Vector4 value)
{
    if (mBorder == value)
        return;
    mBorder = value;
    MarkAsChanged();
}

void UITexture::set_uvRect(Rect value)
{
    if (Rect::op_Equality(mRect, value))
        return;
    mRect = value;
    MarkAsChanged();
}

void UITexture::set_fixedAspect(bool value)
{
    if (mFixedAspect == value)
        return;
    mFixedAspect = value;
    // Drops a region fitted earlier; when the aspect is being fixed, the next OnUpdate fits a new
    // one.
    set_drawRegion(Vector4(0, 0, 1, 1));
    MarkAsChanged();
}

Vector4 UITexture::get_drawingDimensions()
{
    const bool padded = Alive(mTexture) && get_type() != Type::Tiled;
    const float cw = padded ? static_cast<float>(mTexture->get_width()) : 0;
    const float ch = padded ? static_cast<float>(mTexture->get_height()) : 0;
    return PaddedDimensions(padded, Vector4(0, 0, 0, 0), cw, ch, mFixedAspect ? Vector4(0, 0, 0, 0) : mBorder);
}

void UITexture::OnUpdate()
{
    UIBasicSprite::OnUpdate();
    LudraEngine::Texture* tex = get_mainTexture();
    if (mFixedAspect && Alive(tex))
        FitDrawRegion(static_cast<float>(MakeEven(tex->get_width())), static_cast<float>(MakeEven(tex->get_height())));
}

void UITexture::MakePixelPerfect()
{
    UIWidget::MakePixelPerfect();
    const Type t = get_type();
    LudraEngine::Texture* tex = get_mainTexture();
    if (t == Type::Tiled || !Alive(tex))
        return;
    // What falls through is a bordered sliced or advanced texture, which is meant to stretch and
    // keeps its size.
    if (t == Type::Simple || t == Type::Filled || !get_hasBorder())
    {
        set_width(MakeEven(tex->get_width()));
        set_height(MakeEven(tex->get_height()));
    }
}

void UITexture::OnFill(BetterList<LudraEngine::Vector3>* verts, BetterList<LudraEngine::Vector2>* uvs,
                       BetterList<LudraEngine::Color32>* cols)
{
    LudraEngine::Texture* tex = get_mainTexture();
    if (!Alive(tex))
        return;
    const float tw = static_cast<float>(tex->get_width());
    const float th = static_cast<float>(tex->get_height());
    // A texture without size would make BorderedRects divide by 0.
    if (tw <= 0 || th <= 0)
        return;
    Rect outer;
    Rect inner;
    BorderedRects(Rect(mRect.get_x() * tw, mRect.get_y() * th, tw * mRect.get_width(), th * mRect.get_height()), mBorder,
                  tw, th, outer, inner);
    // The lists may already hold vertices; taken before Fill, the offset tells onPostFill where
    // this widget's begin.
    const int32_t offset = verts->size;
    Fill(verts, uvs, cols, outer, inner);
    if (onPostFill != nullptr)
        onPostFill->Invoke(this, offset, verts, uvs, cols);
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UITexture)
