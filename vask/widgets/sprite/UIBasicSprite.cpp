/*
 * Turns a widget's size, pivot, draw region, border and texture rectangles into quads appended to
 * parallel lists of positions, texture coordinates and colours. The Fill taking two rectangles is
 * the way in: it stores them in mOuterUV and mInnerUV, which the later steps read, and then
 * branches on the type. Sliced and advanced fills lay out a grid of three by three cells, tiled
 * ones repeat the inner rectangle, and filled ones cut quads held in the scratch arrays mTempPos
 * and mTempUVs. The setters skip unchanged values and otherwise flag the widget for redrawing.
 */
#include "vask/widgets/sprite/UIBasicSprite.h"

#include <cmath>

#include "LudraEngine/Mathf.h"
#include "LudraEngine/Mesh.h"
#include "LudraEngine/Texture.h"

namespace vask::widgets
{
using LudraEngine::Color;
using LudraEngine::Color32;
using LudraEngine::Mathf;
using LudraEngine::Rect;
using LudraEngine::Vector2;
using LudraEngine::Vector3;
using LudraEngine::Vector4;

namespace
{
// More vertices than a draw call takes: tiling stops there, so a tampered
// size or tile cannot make a fill run on.
constexpr int32_t kMaxFillVertices = 65000;

bool FlippedX(UIBasicSprite::Flip f)
{
    return f == UIBasicSprite::Flip::Horizontally || f == UIBasicSprite::Flip::Both;
}

bool FlippedY(UIBasicSprite::Flip f)
{
    return f == UIBasicSprite::Flip::Vertically || f == UIBasicSprite::Flip::Both;
}

// Relies on the enum values running from 0 to last without gaps; a stored -1 or last + 1 gives the
// fallback.
template <class E>
E Known(E value, E last, E fallback)
{
    const auto raw = static_cast<int32_t>(value);
    return raw >= 0 && raw <= static_cast<int32_t>(last) ? value : fallback;
}

float Finite0(float v)
{
    return std::isfinite(v) ? v : 0.0f;
}
}  // namespace

// Positions x0..x3 and y0..y3 of the nine-slice grid, texture columns and rows.
struct UIBasicSprite::Grid
{
    // Four edges bound three cells: cell x reaches from px[x] to px[x + 1] and takes its texture
    // from tx[x] to tx[x + 1]. Rows work the same way.
    float px[4];
    float py[4];
    float tx[4];
    float ty[4];
};

void UIBasicSprite::Ctor()
{
    UIWidget::Ctor();
    mType = Type::Simple;
    mFillDirection = FillDirection::Radial360;
    mFillAmount = 1.0f;
    mFlip = Flip::Nothing;
    centerType = leftType = rightType = bottomType = topType = AdvancedType::Sliced;
}

void UIBasicSprite::OnInit()
{
    // Stored values from a bundle that the fills cannot use read as defaults.
    mType = Known(mType, Type::Advanced, Type::Simple);
    mFillDirection = Known(mFillDirection, FillDirection::Radial360, FillDirection::Radial360);
    mFlip = Known(mFlip, Flip::Both, Flip::Nothing);
    mFillAmount = Finite(mFillAmount, 1.0f);
    for (AdvancedType* t : {&centerType, &leftType, &rightType, &bottomType, &topType})
        *t = Known(*t, AdvancedType::Tiled, AdvancedType::Sliced);
    // Called after the checks, so the base class starts from corrected values.
    UIWidget::OnInit();
}

void UIBasicSprite::set_type(Type value)
{
    if (mType == value)
        return;
    mType = value;
    MarkAsChanged();
}

void UIBasicSprite::set_flip(Flip value)
{
    if (mFlip == value)
        return;
    mFlip = value;
    MarkAsChanged();
}

void UIBasicSprite::set_fillDirection(FillDirection value)
{
    if (mFillDirection == value)
        return;
    mFillDirection = value;
    mChanged = true;
}

void UIBasicSprite::set_fillAmount(float value)
{
    const float v = Mathf::Clamp01(value);
    // NaN equals nothing, so it needs its own test or it would be stored. Other values are clamped
    // before the comparison, so setting 1.5 on a full sprite changes nothing.
    if (mFillAmount == v || std::isnan(v))
        return;
    mFillAmount = v;
    mChanged = true;
}

void UIBasicSprite::set_invert(bool value)
{
    if (mInvert == value)
        return;
    mInvert = value;
    mChanged = true;
}

bool UIBasicSprite::get_hasBorder()
{
    const Vector4 b = get_border();
    return b.x != 0 || b.y != 0 || b.z != 0 || b.w != 0;
}

// Keeps sliced and advanced sprites wide enough for the left and right borders not to overlap. The
// sum is rounded and then raised to an even number: scaled borders of 10 and 11 give 21, hence 22.
int32_t UIBasicSprite::get_minWidth()
{
    const Type t = get_type();
    if (t != Type::Sliced && t != Type::Advanced)
        return UIWidget::get_minWidth();
    const Vector4 b = ScaledBorder();
    const int32_t m = Mathf::RoundToInt(b.x + b.z);
    return Mathf::Max(UIWidget::get_minWidth(), m + (m & 1));
}

int32_t UIBasicSprite::get_minHeight()
{
    const Type t = get_type();
    if (t != Type::Sliced && t != Type::Advanced)
        return UIWidget::get_minHeight();
    const Vector4 b = ScaledBorder();
    const int32_t m = Mathf::RoundToInt(b.y + b.w);
    return Mathf::Max(UIWidget::get_minHeight(), m + (m & 1));
}

// The border in widget units: 12 at pixel size 0.5 gives 6. A product that is not finite becomes
// 0, so that broken stored values do not reach the vertices.
Vector4 UIBasicSprite::ScaledBorder()
{
    const Vector4 b = get_border();
    const float ps = get_pixelSize();
    return Vector4(Finite0(b.x * ps), Finite0(b.y * ps), Finite0(b.z * ps), Finite0(b.w * ps));
}

// Mirrors by swapping texture coordinates, not positions, so the corner order of the quad stays
// the same. x and y belong to the lower left corner, z and w to the upper right.
Vector4 UIBasicSprite::get_drawingUVs()
{
    const float x0 = mOuterUV.get_xMin();
    const float x1 = mOuterUV.get_xMax();
    const float y0 = mOuterUV.get_yMin();
    const float y1 = mOuterUV.get_yMax();
    switch (mFlip)
    {
    case Flip::Horizontally:
        return Vector4(x1, y0, x0, y1);
    case Flip::Vertically:
        return Vector4(x0, y1, x1, y0);
    case Flip::Both:
        return Vector4(x1, y1, x0, y0);
    default:
        return Vector4(x0, y0, x1, y1);
    }
}

Color32 UIBasicSprite::get_drawingColor()
{
    Color c = get_color();
    c.a = finalAlpha;
    // Premultiplied materials expect the colour already scaled by alpha: red 0.8 at alpha 0.5
    // becomes 0.4. This comes before the conversion to linear space, which leaves alpha alone;
    // swapping the two steps would change the result.
    if (get_premultipliedAlpha() && c.a != 1.0f)
    {
        c.r *= c.a;
        c.g *= c.a;
        c.b *= c.a;
    }
    if (LudraEngine::QualitySettings::get_activeColorSpace() == LudraEngine::ColorSpace::Linear)
    {
        c.r = Mathf::GammaToLinearSpace(c.r);
        c.g = Mathf::GammaToLinearSpace(c.g);
        c.b = Mathf::GammaToLinearSpace(c.b);
    }
    return Color32::op_Implicit(c);
}

Vector4 UIBasicSprite::PaddedDimensions(bool padded, Vector4 padding, float cw, float ch, Vector4 borderTerm)
{
    const Vector2 offset = get_pivotOffset();
    const float w = static_cast<float>(mWidth);
    const float h = static_cast<float>(mHeight);
    // The pivot lies at the origin: an offset of 0.5 on a width of 100 gives edges at -50 and 50.
    float x0 = -offset.x * w;
    float y0 = -offset.y * h;
    float x1 = x0 + w;
    float y1 = y0 + h;
    if (padded)
    {
        float sx = 1.0f;
        float sy = 1.0f;
        const Type t = get_type();
        // Simple and filled sprites stretch their padding with the widget, while the other types
        // apply it unscaled. With cw 33 and a width of 66 the factor is 2, so a left padding of 3
        // takes 6 units. An odd cw or ch first adds 1 to the right or top padding. The lower limit
        // of 1 also keeps the divisions away from zero.
        if (cw >= 1.0f && ch >= 1.0f && (t == Type::Simple || t == Type::Filled))
        {
            padding.z += static_cast<float>(static_cast<int32_t>(cw) & 1);
            padding.w += static_cast<float>(static_cast<int32_t>(ch) & 1);
            sx = w / cw;
            sy = h / ch;
        }
        // In a mirrored image the trimmed margins change sides as well, so the right padding is
        // taken off on the left.
        if (FlippedX(mFlip))
        {
            x0 += padding.z * sx;
            x1 -= padding.x * sx;
        }
        else
        {
            x0 += padding.x * sx;
            x1 -= padding.z * sx;
        }
        if (FlippedY(mFlip))
        {
            y0 += padding.w * sy;
            y1 -= padding.y * sy;
        }
        else
        {
            y0 += padding.y * sy;
            y1 -= padding.w * sy;
        }
    }
    // The draw region moves the edges but leaves room for the border term. Over 0 to 100 with a
    // term of 20, a region of 0 to 0.5 gives 0 to 60, and an empty region at 0.5 still gives 40 to
    // 60, exactly the 20.
    const float bh = borderTerm.x + borderTerm.z;
    const float bv = borderTerm.y + borderTerm.w;
    const Vector4 dr = get_drawRegion();
    return Vector4(Mathf::Lerp(x0, x1 - bh, dr.x), Mathf::Lerp(y0, y1 - bv, dr.y), Mathf::Lerp(x0 + bh, x1, dr.z),
                   Mathf::Lerp(y0 + bv, y1, dr.w));
}

void UIBasicSprite::FitDrawRegion(float cw, float ch)
{
    const float w = static_cast<float>(mWidth);
    const float h = static_cast<float>(mHeight);
    // Written as a negated test so that NaN is turned away along with zero and negative sizes; the
    // draw region then stays as it was.
    if (!(cw > 0 && ch > 0 && w > 0 && h > 0))
        return;
    const float a = w / h;
    const float c = cw / ch;
    // Content narrower in proportion than the widget gets equal margins left and right, otherwise
    // below and above. A 50 by 50 content in a 200 by 100 widget gives o = (200 - 100) / 200 * 0.5
    // = 0.25, so it covers 0.25 to 0.75 of the width.
    if (c < a)
    {
        const float o = (w - h * c) / w * 0.5f;
        set_drawRegion(Vector4(o, 0, 1 - o, 1));
    }
    else
    {
        const float o = (h - w / c) / h * 0.5f;
        set_drawRegion(Vector4(0, o, 1, 1 - o));
    }
}

// The arrays are made once and reused by later fills. It has to run before RadialCut or AddCorners
// touches them.
void UIBasicSprite::Scratch()
{
    if (mTempPos == nullptr)
        mTempPos = Kelto::Array<Vector2>::New(4);
    if (mTempUVs == nullptr)
        mTempUVs = Kelto::Array<Vector2>::New(4);
}

void UIBasicSprite::Fill(Verts* verts, Uvs* uvs, Cols* cols, Rect outer, Rect inner)
{
    // Stored before the switch because get_drawingUVs, MakeGrid and TileSize take the rectangles
    // from these fields, not from arguments.
    mOuterUV = outer;
    mInnerUV = inner;
    switch (get_type())
    {
    case Type::Simple:
        SimpleFill(verts, uvs, cols);
        break;
    case Type::Sliced:
        SlicedFill(verts, uvs, cols);
        break;
    case Type::Tiled:
        TiledFill(verts, uvs, cols);
        break;
    case Type::Filled:
        FilledFill(verts, uvs, cols);
        break;
    case Type::Advanced:
        AdvancedFill(verts, uvs, cols);
        break;
    }
}

namespace
{
// One quad's corners at v, u and k, in the lists' order: bottom left, top
// left, top right, bottom right.
inline void WriteQuad(Vector3* v, Vector2* u, Color32* k, float x0, float x1, float y0, float y1, float s0, float s1,
                      float t0, float t1, Color32 c)
{
    v[0] = Vector3(x0, y0, 0);
    v[1] = Vector3(x0, y1, 0);
    v[2] = Vector3(x1, y1, 0);
    v[3] = Vector3(x1, y0, 0);
    u[0] = Vector2(s0, t0);
    u[1] = Vector2(s0, t1);
    u[2] = Vector2(s1, t1);
    u[3] = Vector2(s1, t0);
    k[0] = k[1] = k[2] = k[3] = c;
}
}  // namespace

void UIBasicSprite::AddQuad(Verts* verts, Uvs* uvs, Cols* cols, float x0, float x1, float y0, float y1, float s0,
                            float s1, float t0, float t1, Color32 c)
{
    // The three lists grow by the same 4, so one index means the same vertex in each of them.
    WriteQuad(verts->Extend(4), uvs->Extend(4), cols->Extend(4), x0, x1, y0, y1, s0, s1, t0, t1, c);
}

void UIBasicSprite::Fill(Verts* verts, Uvs* uvs, Cols* cols, float v0x, float v1x, float v0y, float v1y, float u0x,
                         float u1x, float u0y, float u1y, Color col)
{
    AddQuad(verts, uvs, cols, v0x, v1x, v0y, v1y, u0x, u1x, u0y, u1y, Color32::op_Implicit(col));
}

// Expects mTempPos and mTempUVs to hold a quad in the corner order of WriteQuad.
void UIBasicSprite::AddCorners(Verts* verts, Uvs* uvs, Cols* cols, Color32 c)
{
    const Vector2* p = mTempPos->Elements();
    const Vector2* t = mTempUVs->Elements();
    for (int i = 0; i < 4; ++i)
    {
        verts->Add(Vector3(p[i].x, p[i].y, 0));
        uvs->Add(t[i]);
        cols->Add(c);
    }
}

void UIBasicSprite::SimpleFill(Verts* verts, Uvs* uvs, Cols* cols)
{
    const Vector4 v = get_drawingDimensions();
    const Vector4 u = get_drawingUVs();
    AddQuad(verts, uvs, cols, v.x, v.z, v.y, v.w, u.x, u.z, u.y, u.w, get_drawingColor());
}

namespace
{
// One axis of the nine-slice grid: positions from the outer edges inwards by
// the borders, coordinates from outer to inner, both mirrored when flipped.
void GridAxis(float* pos, float* uv, float low, float high, float lowBorder, float highBorder, bool flipped,
              float outerMin, float outerMax, float innerMin, float innerMax)
{
    pos[0] = low;
    pos[3] = high;
    // From 0 to 100 with borders 10 and 20 the positions are 0, 10, 80, 100; flipped they are 0,
    // 20, 90, 100. The widths change sides together with the coordinates below, so each border
    // strip keeps its own thickness in the mirror image.
    pos[1] = low + (flipped ? highBorder : lowBorder);
    pos[2] = high - (flipped ? lowBorder : highBorder);
    uv[0] = flipped ? outerMax : outerMin;
    uv[1] = flipped ? innerMax : innerMin;
    uv[2] = flipped ? innerMin : innerMax;
    uv[3] = flipped ? outerMin : outerMax;
}
}  // namespace

void UIBasicSprite::MakeGrid(Vector4 v, Vector4 br, Grid& g) const
{
    GridAxis(g.px, g.tx, v.x, v.z, br.x, br.z, FlippedX(mFlip), mOuterUV.get_xMin(), mOuterUV.get_xMax(),
             mInnerUV.get_xMin(), mInnerUV.get_xMax());
    GridAxis(g.py, g.ty, v.y, v.w, br.y, br.w, FlippedY(mFlip), mOuterUV.get_yMin(), mOuterUV.get_yMax(),
             mInnerUV.get_yMin(), mInnerUV.get_yMax());
}

void UIBasicSprite::SlicedFill(Verts* verts, Uvs* uvs, Cols* cols)
{
    const Vector4 br = ScaledBorder();
    // Without a border the inner rectangle has no part to play, and one quad over the outer one is
    // enough.
    if (br.x == 0 && br.y == 0 && br.z == 0 && br.w == 0)
    {
        SimpleFill(verts, uvs, cols);
        return;
    }
    const Color32 c = get_drawingColor();
    Grid g;
    MakeGrid(get_drawingDimensions(), br, g);
    // The lists grow once for every quad of the grid, which is then written
    // in place.
    const bool hollow = centerType == AdvancedType::Invisible;
    // Has to match the number of quads the loop writes: 36 corners with a centre, 32 without. A
    // mismatch would leave unset vertices or write past the new slots.
    const int32_t corners = (hollow ? 8 : 9) * 4;
    Vector3* v = verts->Extend(corners);
    Vector2* u = uvs->Extend(corners);
    Color32* k = cols->Extend(corners);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
        {
            if (x == 1 && y == 1 && hollow)
                continue;
            WriteQuad(v, u, k, g.px[x], g.px[x + 1], g.py[y], g.py[y + 1], g.tx[x], g.tx[x + 1], g.ty[y], g.ty[y + 1],
                      c);
            v += 4;
            u += 4;
            k += 4;
        }
}

// The size of one tile in widget units, from the inner rectangle: a quarter of a texture 256 wide
// is 64 at pixel size 1. False means there is no live texture to measure.
bool UIBasicSprite::TileSize(Vector2& size)
{
    LudraEngine::Texture* tex = get_mainTexture();
    if (!Alive(tex))
        return false;
    const float ps = get_pixelSize();
    size = Vector2(Finite0(mInnerUV.get_width() * static_cast<float>(tex->get_width()) * ps),
                   Finite0(mInnerUV.get_height() * static_cast<float>(tex->get_height()) * ps));
    return true;
}

void UIBasicSprite::TiledFill(Verts* verts, Uvs* uvs, Cols* cols)
{
    Vector2 size;
    // Tiles under 2 units draw nothing, which also ensures that both loops below advance by a
    // useful step.
    if (!TileSize(size) || size.x < 2.0f || size.y < 2.0f)
        return;
    const Color32 c = get_drawingColor();
    const Vector4 v = get_drawingDimensions();
    Vector4 u(mInnerUV.get_xMin(), mInnerUV.get_yMin(), mInnerUV.get_xMax(), mInnerUV.get_yMax());
    if (FlippedX(mFlip))
        std::swap(u.x, u.z);
    if (FlippedY(mFlip))
        std::swap(u.y, u.w);
    // The limit is tested before a quad is added and counts what the list already held, so the
    // final size can exceed it by at most three vertices.
    for (float y0 = v.y; y0 < v.w && verts->size < kMaxFillVertices; y0 += size.y)
    {
        float y1 = y0 + size.y;
        float t1 = u.w;
        if (y1 > v.w)
        {
            t1 = Mathf::Lerp(u.y, u.w, (v.w - y0) / size.y);
            y1 = v.w;
        }
        for (float x0 = v.x; x0 < v.z && verts->size < kMaxFillVertices; x0 += size.x)
        {
            float x1 = x0 + size.x;
            float s1 = u.z;
            if (x1 > v.z)
            {
                // Cuts the last tile and its texture by the same share. Over 0 to 100 with tiles
                // of 40, the third starts at 80, is 20 wide and shows half the texture width.
                s1 = Mathf::Lerp(u.x, u.z, (v.z - x0) / size.x);
                x1 = v.z;
            }
            AddQuad(verts, uvs, cols, x0, x1, y0, y1, u.x, s1, u.y, t1, c);
        }
    }
}

void UIBasicSprite::FilledFill(Verts* verts, Uvs* uvs, Cols* cols)
{
    if (mFillAmount < 0.001f)
        return;
    Scratch();
    const Color32 c = get_drawingColor();
    Vector4 v = get_drawingDimensions();
    Vector4 u = get_drawingUVs();
    if (mFillDirection == FillDirection::Horizontal || mFillDirection == FillDirection::Vertical)
    {
        const bool horizontal = mFillDirection == FillDirection::Horizontal;
        // References into v and u let one piece of code trim either axis, and setCorners below
        // sees the result.
        float& v0 = horizontal ? v.x : v.y;
        float& v1 = horizontal ? v.z : v.w;
        float& u0 = horizontal ? u.x : u.y;
        float& u1 = horizontal ? u.z : u.w;
        // Position and texture shrink together, so the image is cut off, not squeezed. Over 0 to
        // 200 at 0.25 the quad covers 0 to 50, or 150 to 200 when inverted. The difference keeps
        // its sign, so mirrored coordinates work too.
        const float f = (u1 - u0) * mFillAmount;
        if (mInvert)
        {
            v0 = v1 - (v1 - v0) * mFillAmount;
            u0 = u1 - f;
        }
        else
        {
            v1 = v0 + (v1 - v0) * mFillAmount;
            u1 = u0 + f;
        }
    }
    Vector2* p = mTempPos->Elements();
    Vector2* t = mTempUVs->Elements();
    // Loads the scratch arrays with a part of the drawing area given in fractions, in the order
    // bottom left, top left, top right, bottom right. It is called again for each half or quadrant
    // because RadialCut changes the arrays in place.
    const auto setCorners = [&](float fx0, float fx1, float fy0, float fy1) {
        p[0] = Vector2(Mathf::Lerp(v.x, v.z, fx0), Mathf::Lerp(v.y, v.w, fy0));
        p[1] = Vector2(Mathf::Lerp(v.x, v.z, fx0), Mathf::Lerp(v.y, v.w, fy1));
        p[2] = Vector2(Mathf::Lerp(v.x, v.z, fx1), Mathf::Lerp(v.y, v.w, fy1));
        p[3] = Vector2(Mathf::Lerp(v.x, v.z, fx1), Mathf::Lerp(v.y, v.w, fy0));
        t[0] = Vector2(Mathf::Lerp(u.x, u.z, fx0), Mathf::Lerp(u.y, u.w, fy0));
        t[1] = Vector2(Mathf::Lerp(u.x, u.z, fx0), Mathf::Lerp(u.y, u.w, fy1));
        t[2] = Vector2(Mathf::Lerp(u.x, u.z, fx1), Mathf::Lerp(u.y, u.w, fy1));
        t[3] = Vector2(Mathf::Lerp(u.x, u.z, fx1), Mathf::Lerp(u.y, u.w, fy0));
    };
    setCorners(0, 1, 0, 1);
    // A full radial fill skips all three radial branches and is drawn as one plain quad at the
    // end.
    if (mFillAmount < 1.0f && mFillDirection == FillDirection::Radial90)
    {
        if (RadialCut(mTempPos, mTempUVs, mFillAmount, mInvert, 0))
            AddCorners(verts, uvs, cols, c);
        return;
    }
    if (mFillAmount < 1.0f && mFillDirection == FillDirection::Radial180)
    {
        for (int32_t side = 0; side < 2; ++side)
        {
            const float fx0 = side == 0 ? 0.0f : 0.5f;
            setCorners(fx0, fx0 + 0.5f, 0, 1);
            // The halves fill one after the other: at 0.75 the left one gets 1.5, clamped to 1,
            // and the right one 0.5. Inverting starts with the right half. Corners 3 and 0 are the
            // same point, the middle of the bottom edge, about which both halves turn.
            const float value = mInvert ? mFillAmount * 2 - static_cast<float>(1 - side)
                                        : mFillAmount * 2 - static_cast<float>(side);
            if (RadialCut(mTempPos, mTempUVs, Mathf::Clamp01(value), !mInvert, (side + 3) % 4))
                AddCorners(verts, uvs, cols, c);
        }
        return;
    }
    if (mFillAmount < 1.0f && mFillDirection == FillDirection::Radial360)
    {
        for (int32_t corner = 0; corner < 4; ++corner)
        {
            const float fx0 = corner < 2 ? 0.0f : 0.5f;
            const float fy0 = corner == 0 || corner == 3 ? 0.0f : 0.5f;
            setCorners(fx0, fx0 + 0.5f, fy0, fy0 + 0.5f);
            // The corner diagonally opposite the quadrant's outer one, which is the centre of the
            // whole area, so the four cuts turn about one point.
            const int32_t k = (corner + 2) % 4;
            // Shares the amount out over the quadrants. At 0.6, or 2.4 quadrants, top left and
            // bottom left are full, bottom right gets 0.4, and top right falls below 0 and is
            // skipped. Inverting starts at top right and goes round the other way.
            const float value =
                mInvert ? mFillAmount * 4 - static_cast<float>(k) : mFillAmount * 4 - static_cast<float>(3 - k);
            if (RadialCut(mTempPos, mTempUVs, Mathf::Clamp01(value), mInvert, k))
                AddCorners(verts, uvs, cols, c);
        }
        return;
    }
    AddCorners(verts, uvs, cols, c);
}

// Cuts the quad to a wedge about the given corner and returns false when nothing is left to draw.
// A full fill may leave the arrays untouched.
bool UIBasicSprite::RadialCut(Kelto::Array<Vector2>* xy, Kelto::Array<Vector2>* uv, float fill, bool invert, int32_t corner)
{
    if (fill < 0.001f)
        return false;
    // Neighbouring corners sweep in opposite senses, so odd ones swap the flag to keep one
    // direction of turning.
    if ((corner & 1) == 1)
        invert = !invert;
    if (!invert && fill > 0.999f)
        return true;
    float a = Mathf::Clamp01(fill);
    if (invert)
        a = 1.0f - a;
    // A fill of 1 is a quarter turn, so 0.5 cuts along the diagonal. Positions and coordinates get
    // the same cosine and sine, which keeps the texture in place under the cut.
    const float angle = a * 1.5707964f;
    const float cs = std::cos(angle);
    const float sn = std::sin(angle);
    RadialCut(xy, cs, sn, invert, corner);
    RadialCut(uv, cs, sn, invert, corner);
    return true;
}

void UIBasicSprite::RadialCut(Kelto::Array<Vector2>* xy, float cos, float sin, bool invert, int32_t corner)
{
    const int32_t i0 = corner;
    const int32_t i1 = (corner + 1) % 4;
    const int32_t i2 = (corner + 2) % 4;
    const int32_t i3 = (corner + 3) % 4;
    Vector2* p = xy->Elements();
    // From an odd corner the next one lies sideways, from an even corner up or down, so this
    // branch repeats the one below with the axes exchanged.
    if ((corner & 1) == 1)
    {
        if (sin > cos)
        {
            cos /= sin;
            sin = 1.0f;
            if (invert)
            {
                p[i1].x = Mathf::Lerp(p[i0].x, p[i2].x, cos);
                p[i2].x = p[i1].x;
            }
        }
        else if (cos > sin)
        {
            sin /= cos;
            cos = 1.0f;
            if (!invert)
            {
                p[i2].y = Mathf::Lerp(p[i0].y, p[i2].y, sin);
                p[i3].y = p[i2].y;
            }
        }
        else
            cos = sin = 1.0f;
        if (!invert)
            p[i3].x = Mathf::Lerp(p[i0].x, p[i2].x, cos);
        else
            p[i1].y = Mathf::Lerp(p[i0].y, p[i2].y, sin);
        return;
    }
    // Dividing by the larger of the two carries the ray to the edge of the quad. For corner 0 at a
    // fill of 0.25, sine over cosine is about 0.41: corners 1 and 2 meet at the right edge at 41
    // percent of the height, leaving a triangle on the bottom edge. At 0.75 corner 1 stays at the
    // top, 41 percent across. Corner i0 does not move.
    if (cos > sin)
    {
        sin /= cos;
        cos = 1.0f;
        if (!invert)
        {
            p[i1].y = Mathf::Lerp(p[i0].y, p[i2].y, sin);
            p[i2].y = p[i1].y;
        }
    }
    else if (sin > cos)
    {
        cos /= sin;
        sin = 1.0f;
        if (invert)
        {
            p[i2].x = Mathf::Lerp(p[i0].x, p[i2].x, cos);
            p[i3].x = p[i2].x;
        }
    }
    else
        cos = sin = 1.0f;
    // Reads p[i2] on the axis the steps above left alone, so their change to it does no harm here.
    if (invert)
        p[i3].y = Mathf::Lerp(p[i0].y, p[i2].y, sin);
    else
        p[i1].x = Mathf::Lerp(p[i0].x, p[i2].x, cos);
}

void UIBasicSprite::AdvancedFill(Verts* verts, Uvs* uvs, Cols* cols)
{
    Vector2 size;
    // The texture is needed for the tile size, so without one nothing is drawn, even when no part
    // is tiled.
    if (!TileSize(size))
        return;
    const Vector4 br = ScaledBorder();
    if (br.x == 0 && br.y == 0 && br.z == 0 && br.w == 0)
    {
        SimpleFill(verts, uvs, cols);
        return;
    }
    // A step of at least 1 keeps the tile loops moving forward; TiledFill gives up on small tiles
    // instead.
    size.x = size.x < 1.0f ? 1.0f : size.x;
    size.y = size.y < 1.0f ? 1.0f : size.y;
    // Through the float colour and back, as the quad operation takes it.
    const Color c = Color32::op_Implicit(get_drawingColor());
    Grid g;
    MakeGrid(get_drawingDimensions(), br, g);
    // Tiles of one cell: along x and/or y, each tile's texture from t0.
    const auto tiles = [&](int x, int y, bool alongX, bool alongY) {
        const float ex = g.px[x + 1];
        const float ey = g.py[y + 1];
        const float stepX = alongX ? size.x : ex - g.px[x];
        const float stepY = alongY ? size.y : ey - g.py[y];
        float y0 = g.py[y];
        // A loop that tests at the end, so an axis that is not tiled passes exactly once and spans
        // the whole cell.
        do
        {
            float y1 = alongY ? y0 + stepY : ey;
            float t1 = g.ty[y + 1];
            if (alongY && y1 > ey)
            {
                t1 = Mathf::Lerp(g.ty[y], g.ty[y + 1], (ey - y0) / size.y);
                y1 = ey;
            }
            float x0 = g.px[x];
            do
            {
                float x1 = alongX ? x0 + stepX : ex;
                float s1 = g.tx[x + 1];
                if (alongX && x1 > ex)
                {
                    s1 = Mathf::Lerp(g.tx[x], g.tx[x + 1], (ex - x0) / size.x);
                    x1 = ex;
                }
                Fill(verts, uvs, cols, x0, x1, y0, y1, g.tx[x], s1, g.ty[y], t1, c);
                x0 = x1;
            } while (alongX && x0 < ex && verts->size < kMaxFillVertices);
            y0 = y1;
        } while (alongY && y0 < ey && verts->size < kMaxFillVertices);
    };
    const auto cell = [&](int x, int y, AdvancedType kind, bool alongX, bool alongY) {
        if (kind == AdvancedType::Tiled)
        {
            // The loops in tiles emit a quad before they test, so a cell without extent along a
            // tiled axis is turned away here; otherwise it would give an empty or reversed quad.
            // An invisible kind matches neither branch and draws nothing.
            if ((!alongX || g.px[x] < g.px[x + 1]) && (!alongY || g.py[y] < g.py[y + 1]))
                tiles(x, y, alongX, alongY);
        }
        else if (kind == AdvancedType::Sliced)
            Fill(verts, uvs, cols, g.px[x], g.px[x + 1], g.py[y], g.py[y + 1], g.tx[x], g.tx[x + 1], g.ty[y],
                 g.ty[y + 1], c);
    };
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
        {
            // The centre repeats along both axes, the bottom and top edges along x, the left and
            // right edges along y.
            if (x == 1 && y == 1)
            {
                if (centerType != AdvancedType::Invisible)
                    cell(1, 1, centerType, true, true);
            }
            else if (x == 1)
                cell(1, y, y == 0 ? bottomType : topType, true, false);
            else if (y == 1)
                cell(x, 1, x == 0 ? leftType : rightType, false, true);
            else
            {
                // A corner belongs to two edges and is left out when both are invisible. It is
                // drawn as a single stretched quad even beside a tiled edge.
                const AdvancedType horizontal = y == 0 ? bottomType : topType;
                const AdvancedType vertical = x == 0 ? leftType : rightType;
                if (horizontal != AdvancedType::Invisible || vertical != AdvancedType::Invisible)
                    cell(x, y, AdvancedType::Sliced, false, false);
            }
        }
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UIBasicSprite)
namespace vask::widgets
{
KELTO_DEFINE_ENUM(UIBasicSprite::Type, ::Kelto::kGameAssembly, "vask.widgets", "UIBasicSprite/Type")
KELTO_DEFINE_ENUM(UIBasicSprite::FillDirection, ::Kelto::kGameAssembly, "vask.widgets", "UIBasicSprite/FillDirection")
KELTO_DEFINE_ENUM(UIBasicSprite::AdvancedType, ::Kelto::kGameAssembly, "vask.widgets", "UIBasicSprite/AdvancedType")
KELTO_DEFINE_ENUM(UIBasicSprite::Flip, ::Kelto::kGameAssembly, "vask.widgets", "UIBasicSprite/Flip")
}
