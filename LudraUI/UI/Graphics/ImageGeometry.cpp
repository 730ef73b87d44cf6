/*
 * Turns a rectangle, sprite metrics and a colour into quads for simple, sliced, tiled and filled
 * images, and maps a point of the rectangle back to sprite pixels. Every shape ends in AddQuad or
 * EmitQuad, which append four vertices in the same corner order. Drawing and mapping share
 * GetAdjustedBorders, so borders shrink alike in both. A fill trims a bar or sets up a box in the
 * caller's scratch arrays, then RadialCut reshapes it for a partial pie. Positions and texture
 * coordinates are cut by the same fractions, so the picture is cropped, not squeezed. Nothing is
 * kept here between calls.
 */
#include "LudraUI/UI/Graphics/ImageGeometry.h"

#include <cmath>

#include "LudraEngine/Mathf.h"
#include "LudraUI/UI/UIAssembly.h"

namespace LudraEngine::UI::ImageGeometry
{
namespace
{
// Half of pi in radians: a fill of 1 in RadialCut sweeps this far around its corner.
constexpr float kQuarterTurn = 1.5707964f;

float Lerp(float from, float to, float t)
{
    return Mathf::Lerp(from, to, t);
}

// Lets MapCoordinate handle both axes in one loop: for axis i, index i is the near border (left or
// bottom) and i + 2 the far one (right or top).
float Component(Vector4 v, int32_t index)
{
    switch (index)
    {
    case 0:
        return v.x;
    case 1:
        return v.y;
    case 2:
        return v.z;
    default:
        return v.w;
    }
}

float Axis(Vector2 v, int32_t axis)
{
    return axis == 0 ? v.x : v.y;
}

// Turns sprite pixels into canvas units when d is pixels per unit: 16 pixels at 2 per unit become
// 8. The divisor must not be zero.
Vector4 Divided(Vector4 v, float d)
{
    return Vector4(v.x / d, v.y / d, v.z / d, v.w / d);
}

void AppendCorner(VertexList* vertices, Vector2 position, Vector2 uv, Color32 color)
{
    // Starts from a copy of simpleVert, so the vertex fields not set below keep its values.
    UIVertex vertex = UIVertex::simpleVert;
    vertex.position = Vector3(position.x, position.y, 0.0f);
    vertex.uv0 = uv;
    vertex.color = color;
    vertices->Add(vertex);
}

// The working quad of a fill: corner 0 bottom-left, 1 top-left, 2 top-right,
// 3 bottom-right.
void EmitQuad(VertexList* vertices, const Vector2* xy, const Vector2* uv, Color32 color)
{
    // A cut may have laid two corners on one point. All four are still appended, so the list keeps
    // growing in whole quads.
    for (int32_t corner = 0; corner < 4; ++corner)
        AppendCorner(vertices, xy[corner], uv[corner], color);
}

void SetBox(Vector2* p, float left, float bottom, float right, float top)
{
    p[0] = Vector2(left, bottom);
    p[1] = Vector2(left, top);
    p[2] = Vector2(right, top);
    p[3] = Vector2(right, bottom);
}

// The part of the box (fractions of `area` and of the uv rectangle) that
// one piece of a radial fill starts from.
void SetFractionBox(Vector2* xy, Vector2* uv, Vector4 area, Vector4 uvBox, float fx0, float fy0, float fx1, float fy1)
{
    // The cuts move corners in place, so both boxes are rebuilt here before each piece. Using the
    // same fractions for positions and texture coordinates keeps the two aligned.
    SetBox(xy, Lerp(area.x, area.z, fx0), Lerp(area.y, area.w, fy0), Lerp(area.x, area.z, fx1),
           Lerp(area.y, area.w, fy1));
    SetBox(uv, Lerp(uvBox.x, uvBox.z, fx0), Lerp(uvBox.y, uvBox.w, fy0), Lerp(uvBox.x, uvBox.z, fx1),
           Lerp(uvBox.y, uvBox.w, fy1));
}

// Moves the corners of `p` onto the line through corner i0 at the angle
// whose cosine and sine are c and s.
void RadialCutQuad(Vector2* p, float c, float s, bool invert, int32_t corner)
{
    // i0 is the pivot and never moves, i2 is the corner opposite it, and i1 and i3 are its
    // neighbours. The Lerp calls read i0 and i2 as the two ends of each axis.
    const int32_t i0 = corner;
    const int32_t i1 = (corner + 1) % 4;
    const int32_t i2 = (corner + 2) % 4;
    const int32_t i3 = (corner + 3) % 4;
    // At an even corner i1 lies straight above or below the pivot and i3 beside it. At an odd
    // corner the two swap places, hence the mirrored half further down.
    if ((corner & 1) == 0)
    {
        if (c > s)
        {
            // Below 45 degrees the line leaves through the far vertical side, so s becomes the
            // tangent, a fraction of the height. With corner 0, not inverted and a fill of 0.25,
            // the angle is 22.5 degrees and s about 0.41: i1 and i2 both end on the right side at
            // 41% of the height, leaving a triangle.
            s /= c;
            c = 1.0f;
            if (!invert)
            {
                p[i1].y = Lerp(p[i0].y, p[i2].y, s);
                p[i2].y = p[i1].y;
            }
        }
        else if (s > c)
        {
            // Above 45 degrees the line leaves through the far horizontal side, and c becomes the
            // fraction of the width at which it does.
            c /= s;
            s = 1.0f;
            if (invert)
            {
                p[i2].x = Lerp(p[i0].x, p[i2].x, c);
                p[i3].x = p[i2].x;
            }
        }
        else
        {
            // Exactly 45 degrees: the line meets the opposite corner, whatever the proportions of
            // the box.
            c = 1.0f;
            s = 1.0f;
        }
        // A branch above may already have moved i2, but only along the other axis, so the end read
        // here is still the original one.
        if (invert)
            p[i3].y = Lerp(p[i0].y, p[i2].y, s);
        else
            p[i1].x = Lerp(p[i0].x, p[i2].x, c);
        return;
    }
    // The same cut as for even corners, with i1 and i3 exchanging roles.
    if (s > c)
    {
        c /= s;
        s = 1.0f;
        if (invert)
        {
            p[i1].x = Lerp(p[i0].x, p[i2].x, c);
            p[i2].x = p[i1].x;
        }
    }
    else if (c > s)
    {
        s /= c;
        c = 1.0f;
        if (!invert)
        {
            p[i2].y = Lerp(p[i0].y, p[i2].y, s);
            p[i3].y = p[i2].y;
        }
    }
    else
    {
        c = 1.0f;
        s = 1.0f;
    }
    if (invert)
        p[i1].y = Lerp(p[i0].y, p[i2].y, s);
    else
        p[i3].x = Lerp(p[i0].x, p[i2].x, c);
}

// Shortens both boxes in place for the two bar methods and leaves them whole for the radial ones.
void FillBar(const FillSettings& fill, Vector4& area, Vector4& uvBox)
{
    if (fill.method == ImageFillMethod::Horizontal)
    {
        const float length = (area.z - area.x) * fill.amount;
        const float uvLength = (uvBox.z - uvBox.x) * fill.amount;
        if (fill.origin == static_cast<int32_t>(ImageOriginHorizontal::Right))
        {
            // The right edge stays put: a box from 0 to 200 filled to 0.25 becomes 150 to 200, and
            // its texture range keeps its last quarter.
            area.x = area.z - length;
            uvBox.x = uvBox.z - uvLength;
        }
        else
        {
            area.z = area.x + length;
            uvBox.z = uvBox.x + uvLength;
        }
    }
    else if (fill.method == ImageFillMethod::Vertical)
    {
        const float length = (area.w - area.y) * fill.amount;
        const float uvLength = (uvBox.w - uvBox.y) * fill.amount;
        if (fill.origin == static_cast<int32_t>(ImageOriginVertical::Top))
        {
            area.y = area.w - length;
            uvBox.y = uvBox.w - uvLength;
        }
        else
        {
            area.w = area.y + length;
            uvBox.w = uvBox.y + uvLength;
        }
    }
}

void FillRadial180(VertexList* vertices, Vector4 area, Vector4 uvBox, const FillSettings& fill, Color32 color,
                   Vector2* xy, Vector2* uv)
{
    // The pivot is the middle of one edge: origin 0 bottom, 1 left, 2 top, 3 right. Origins 0 and
    // 2 split the box into left and right halves, 1 and 3 into top and bottom. `even` tells which
    // side comes first, so that side 0 is the half a clockwise sweep enters first.
    const int32_t even = fill.origin > 1 ? 1 : 0;
    const bool splitsX = fill.origin == 0 || fill.origin == 2;
    for (int32_t side = 0; side < 2; ++side)
    {
        float fx0 = 0.0f, fx1 = 1.0f, fy0 = 0.0f, fy1 = 1.0f;
        if (splitsX)
        {
            fx0 = side == even ? 0.0f : 0.5f;
            fx1 = side == even ? 0.5f : 1.0f;
        }
        else
        {
            fy0 = side == even ? 0.5f : 0.0f;
            fy1 = side == even ? 1.0f : 0.5f;
        }
        SetFractionBox(xy, uv, area, uvBox, fx0, fy0, fx1, fy1);
        // Each half covers 0.5 of the amount. At 0.75 clockwise, side 0 gets 1.5, clamped to a
        // full half, and side 1 gets 0.5; counter-clockwise the shares swap.
        const float value = fill.clockwise ? fill.amount * 2.0f - static_cast<float>(side)
                                           : fill.amount * 2.0f - static_cast<float>(1 - side);
        // Picks the corner of this half that touches the pivot. For origin 0 that is corner 3 of
        // the left half and corner 0 of the right half, both at the bottom middle.
        if (RadialCut(xy, uv, Mathf::Clamp01(value), fill.clockwise, (side + fill.origin + 3) % 4))
            EmitQuad(vertices, xy, uv, color);
    }
}

void FillRadial360(VertexList* vertices, Vector4 area, Vector4 uvBox, const FillSettings& fill, Color32 color,
                   Vector2* xy, Vector2* uv)
{
    for (int32_t corner = 0; corner < 4; ++corner)
    {
        // Quarters are numbered like quad corners: 0 bottom-left, 1 top-left, 2 top-right, 3
        // bottom-right, which is clockwise order.
        const float fx0 = corner < 2 ? 0.0f : 0.5f;
        const float fy0 = corner == 0 || corner == 3 ? 0.0f : 0.5f;
        SetFractionBox(xy, uv, area, uvBox, fx0, fy0, fx0 + 0.5f, fy0 + 0.5f);
        // k is the quarter's place in a clockwise sweep. With origin 0 and 0.375 clockwise, the
        // values are 1.5, 0.5, -0.5 and -1.5: one full quarter, one half-swept, and two that
        // RadialCut rejects after clamping.
        const int32_t k = (corner + fill.origin) % 4;
        const float value = fill.clockwise ? fill.amount * 4.0f - static_cast<float>(k)
                                           : fill.amount * 4.0f - static_cast<float>(3 - k);
        // The corner opposite a quarter's own number is the centre of the whole box, which all
        // four pieces turn around.
        if (RadialCut(xy, uv, Mathf::Clamp01(value), fill.clockwise, (corner + 2) % 4))
            EmitQuad(vertices, xy, uv, color);
    }
}

// One row or column of tiles: calls `emit` with each tile's start, end and
// the uv end it is cut to. Tile n starts at from + n * step rather than at
// a running sum, so a hundred steps of 0.1 end on the edge instead of
// leaving a sliver row, and a run always ends (the tile limit keeps it to
// about a hundred tiles).
template <class Emit>
void ForEachTile(float from, float to, float step, float uvMin, float uvMax, Emit emit)
{
    for (int32_t n = 0;; ++n)
    {
        const float start = from + step * static_cast<float>(n);
        // Written as a negated test so that a NaN bound also ends the loop.
        if (!(start < to))
            return;
        float end = from + step * static_cast<float>(n + 1);
        float uvEnd = uvMax;
        if (end > to)
        {
            // Must run before `end` is cut, since it needs the full tile length. A tile from 90 to
            // 120 cut at 100 keeps a third of its texture: a range of 0.2 to 0.8 ends at 0.4.
            uvEnd = uvMin + (uvMax - uvMin) * (to - start) / (end - start);
            end = to;
        }
        emit(start, end, uvEnd);
    }
}
}  // namespace

void AddQuad(VertexList* vertices, Vector2 posMin, Vector2 posMax, Color32 color, Vector2 uvMin, Vector2 uvMax)
{
    AppendCorner(vertices, posMin, uvMin, color);
    AppendCorner(vertices, Vector2(posMin.x, posMax.y), Vector2(uvMin.x, uvMax.y), color);
    AppendCorner(vertices, posMax, uvMax, color);
    AppendCorner(vertices, Vector2(posMax.x, posMin.y), Vector2(uvMax.x, uvMin.y), color);
}

// Shrinks opposite borders in proportion when they don't fit, so they meet instead of overlapping:
// borders of 20 and 40 in a width of 30 become 10 and 20. Each axis is handled on its own.
Vector4 GetAdjustedBorders(Vector4 border, Rect rect)
{
    const float width = rect.get_width();
    const float horizontal = border.x + border.z;
    // The zero test matters for a rectangle of negative width without borders, which would
    // otherwise divide by zero.
    if (width < horizontal && horizontal != 0.0f)
    {
        const float ratio = width / horizontal;
        border.x *= ratio;
        border.z *= ratio;
    }
    const float height = rect.get_height();
    const float vertical = border.y + border.w;
    if (height < vertical && vertical != 0.0f)
    {
        const float ratio = height / vertical;
        border.y *= ratio;
        border.w *= ratio;
    }
    return border;
}

// Returns left, bottom, right and top of the area to draw, with the sprite's transparent padding
// left out. A null sprite yields the whole rectangle.
Vector4 GetDrawingDimensions(const SpriteMetrics* sprite, Rect rect, Vector2 pivot, bool preserveAspect)
{
    const Vector4 padding = sprite != nullptr ? sprite->padding : Vector4(0, 0, 0, 0);
    const Vector2 size = sprite != nullptr ? sprite->size : Vector2(0, 0);
    const float w = Mathf::Round(size.x);
    const float h = Mathf::Round(size.y);
    // A sprite of no whole pixels has no padding to leave out (and would
    // divide by zero).
    Vector4 fractions(0, 0, 1, 1);
    if (w != 0.0f && h != 0.0f)
        fractions = Vector4(padding.x / w, padding.y / h, (w - padding.z) / w, (h - padding.w) / h);

    // A size of zero on both axes, as a null sprite has, would make the ratio 0/0.
    if (preserveAspect && (size.x != 0.0f || size.y != 0.0f))
    {
        const float spriteRatio = size.x / size.y;
        const float rectRatio = rect.get_width() / rect.get_height();
        if (spriteRatio > rectRatio)
        {
            // The sprite is relatively wider, so the height gives way. For a 2:1 sprite in a 100
            // by 100 rectangle it drops to 50, and a pivot of 0.5 moves y up by 25. The old height
            // must be read before it is replaced.
            const float oldHeight = rect.get_height();
            rect.set_height(rect.get_width() / spriteRatio);
            rect.set_y(rect.get_y() + (oldHeight - rect.get_height()) * pivot.y);
        }
        else
        {
            const float oldWidth = rect.get_width();
            rect.set_width(rect.get_height() * spriteRatio);
            rect.set_x(rect.get_x() + (oldWidth - rect.get_width()) * pivot.x);
        }
    }
    return Vector4(rect.get_x() + rect.get_width() * fractions.x, rect.get_y() + rect.get_height() * fractions.y,
                   rect.get_x() + rect.get_width() * fractions.z, rect.get_y() + rect.get_height() * fractions.w);
}

void GenerateSimpleSprite(VertexList* vertices, Vector4 area, Vector4 uv, Color32 color)
{
    AddQuad(vertices, Vector2(area.x, area.y), Vector2(area.z, area.w), color, Vector2(uv.x, uv.y),
            Vector2(uv.z, uv.w));
}

void GenerateSlicedSprite(VertexList* vertices, const SpriteMetrics& sprite, Rect rect, float pixelsPerUnit,
                          bool fillCenter, Color32 color, Vector2* vertScratch, Vector2* uvScratch)
{
    const Vector4 border = GetAdjustedBorders(Divided(sprite.border, pixelsPerUnit), rect);
    const Vector4 padding = Divided(sprite.padding, pixelsPerUnit);
    const float width = rect.get_width();
    const float height = rect.get_height();
    // Point i holds the x of the grid's column line i and the y of its row line i, so four points
    // describe all sixteen crossings. The scratch arrays need at least four elements each.
    vertScratch[0] = Vector2(padding.x, padding.y);
    // Borders are measured from the rectangle's edge, not from the padding, so the outer cells are
    // border minus padding wide.
    vertScratch[1] = Vector2(border.x, border.y);
    vertScratch[2] = Vector2(width - border.z, height - border.w);
    vertScratch[3] = Vector2(width - padding.z, height - padding.w);
    for (int32_t i = 0; i < 4; ++i)
        vertScratch[i] = vertScratch[i] + rect.get_position();

    uvScratch[0] = Vector2(sprite.outerUV.x, sprite.outerUV.y);
    uvScratch[1] = Vector2(sprite.innerUV.x, sprite.innerUV.y);
    uvScratch[2] = Vector2(sprite.innerUV.z, sprite.innerUV.w);
    uvScratch[3] = Vector2(sprite.outerUV.z, sprite.outerUV.w);

    for (int32_t x = 0; x < 3; ++x)
    {
        for (int32_t y = 0; y < 3; ++y)
        {
            if (!fillCenter && x == 1 && y == 1)
                continue;
            AddQuad(vertices, Vector2(vertScratch[x].x, vertScratch[y].y),
                    Vector2(vertScratch[x + 1].x, vertScratch[y + 1].y), color, Vector2(uvScratch[x].x, uvScratch[y].y),
                    Vector2(uvScratch[x + 1].x, uvScratch[y + 1].y));
        }
    }
}

void GenerateTiledSprite(VertexList* vertices, const SpriteMetrics* sprite, Rect rect, float pixelsPerUnit,
                         bool fillCenter, bool hasBorder, Color32 color)
{
    const Vector4 outer = sprite != nullptr ? sprite->outerUV : Vector4(0, 0, 0, 0);
    const Vector4 inner = sprite != nullptr ? sprite->innerUV : Vector4(0, 0, 0, 0);
    Vector4 border = sprite != nullptr ? sprite->border : Vector4(0, 0, 0, 0);
    const Vector2 size = sprite != nullptr ? sprite->size : Vector2(100, 100);

    // Uses the sprite's own border in pixels, so it has to come before the border is converted and
    // shrunk. A 64 pixel sprite with borders of 8 and 8 repeats its middle 48 pixels.
    float tileWidth = (size.x - border.x - border.z) / pixelsPerUnit;
    float tileHeight = (size.y - border.y - border.w) / pixelsPerUnit;
    border = GetAdjustedBorders(Divided(border, pixelsPerUnit), rect);
    const Vector2 uvMin(inner.x, inner.y);
    const Vector2 uvMax(inner.z, inner.w);

    const float width = rect.get_width();
    const float height = rect.get_height();
    const float xMin = border.x;
    const float xMax = width - border.z;
    const float yMin = border.y;
    const float yMax = height - border.w;
    // Too many tiles on either axis replaces both tile sizes. A tile size of zero, from borders
    // that use up the sprite, also lands here when there is space to fill, which keeps ForEachTile
    // from looping forever.
    if (xMax - xMin > tileWidth * kMaxTilesPerAxis || yMax - yMin > tileHeight * kMaxTilesPerAxis)
    {
        tileWidth = (xMax - xMin) / kMaxTilesPerAxis;
        tileHeight = (yMax - yMin) / kMaxTilesPerAxis;
    }

    // Everything above is measured from the rectangle's lower-left corner; its position is added
    // only as a quad is emitted.
    const Vector2 offset = rect.get_position();
    auto quad = [&](float x1, float y1, float x2, float y2, Vector2 uv1, Vector2 uv2) {
        AddQuad(vertices, Vector2(x1, y1) + offset, Vector2(x2, y2) + offset, color, uv1, uv2);
    };

    if (fillCenter)
    {
        ForEachTile(yMin, yMax, tileHeight, uvMin.y, uvMax.y, [&](float y1, float y2, float uvTop) {
            ForEachTile(xMin, xMax, tileWidth, uvMin.x, uvMax.x, [&](float x1, float x2, float uvRight) {
                quad(x1, y1, x2, y2, uvMin, Vector2(uvRight, uvTop));
            });
        });
    }
    // With neither a centre nor a border, nothing at all is appended.
    if (!hasBorder)
        return;

    // The left and right borders repeat only upwards, using the same rows as the centre, so their
    // seams and the cut last row line up with it.
    ForEachTile(yMin, yMax, tileHeight, uvMin.y, uvMax.y, [&](float y1, float y2, float uvTop) {
        quad(0, y1, xMin, y2, Vector2(outer.x, uvMin.y), Vector2(uvMin.x, uvTop));
        quad(xMax, y1, width, y2, Vector2(uvMax.x, uvMin.y), Vector2(outer.z, uvTop));
    });
    ForEachTile(xMin, xMax, tileWidth, uvMin.x, uvMax.x, [&](float x1, float x2, float uvRight) {
        quad(x1, 0, x2, yMin, Vector2(uvMin.x, outer.y), Vector2(uvRight, uvMin.y));
        quad(x1, yMax, x2, height, Vector2(uvMin.x, uvMax.y), Vector2(uvRight, outer.w));
    });
    // The four corners are drawn once each and never repeated.
    quad(0, 0, xMin, yMin, Vector2(outer.x, outer.y), uvMin);
    quad(xMax, 0, width, yMin, Vector2(uvMax.x, outer.y), Vector2(outer.z, uvMin.y));
    quad(0, yMax, xMin, height, Vector2(outer.x, uvMax.y), Vector2(uvMin.x, outer.w));
    quad(xMax, yMax, width, height, uvMax, Vector2(outer.z, outer.w));
}

void GenerateFilledSprite(VertexList* vertices, Vector4 area, Vector4 outer, const FillSettings& fill,
                          Color32 color, Vector2* xy, Vector2* uv)
{
    if (fill.amount < kMinFill)
        return;
    Vector4 uvBox = outer;
    // Has to precede the boxes below, which take the trimmed edges. Radial methods pass through it
    // unchanged.
    FillBar(fill, area, uvBox);
    SetBox(xy, area.x, area.y, area.z, area.w);
    SetBox(uv, uvBox.x, uvBox.y, uvBox.z, uvBox.w);

    // A full radial fill skips the cutting and is drawn as one plain quad.
    if (fill.amount < 1.0f)
    {
        switch (fill.method)
        {
        // A quarter fill turns around a corner of the whole box, so the origin serves directly as
        // the corner number.
        case ImageFillMethod::Radial90:
            if (RadialCut(xy, uv, fill.amount, fill.clockwise, fill.origin))
                EmitQuad(vertices, xy, uv, color);
            return;
        case ImageFillMethod::Radial180:
            FillRadial180(vertices, area, uvBox, fill, color, xy, uv);
            return;
        case ImageFillMethod::Radial360:
            FillRadial360(vertices, area, uvBox, fill, color, xy, uv);
            return;
        default:
            break;
        }
    }
    EmitQuad(vertices, xy, uv, color);
}

// Cuts both quads in place to the swept part around `corner`. A false result means there is
// nothing to draw and the quads are untouched.
bool RadialCut(Vector2* xy, Vector2* uv, float fill, bool invert, int32_t corner)
{
    if (fill < kMinFill)
        return false;
    // The angle is measured from the pivot's horizontal edge. Turning away from that edge is
    // counter-clockwise at even corners and clockwise at odd ones, so the sense flips with each
    // corner.
    if ((corner & 1) == 1)
        invert = !invert;
    if (!invert && fill > 0.999f)
        return true;
    float angle = Mathf::Clamp01(fill);
    // An inverted sweep starts at the vertical edge, so the cutting line stands at what remains: a
    // fill of 0.25 puts it at 67.5 degrees.
    if (invert)
        angle = 1.0f - angle;
    angle *= kQuarterTurn;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    RadialCutQuad(xy, c, s, invert, corner);
    RadialCutQuad(uv, c, s, invert, corner);
    return true;
}

// Expects `local` measured from the rectangle's lower-left corner and returns a position in the
// sprite, for reading the pixel under a point.
Vector2 MapCoordinate(Vector2 local, Rect rect, ImageType type, Vector2 spriteSize, Vector4 border,
                      float pixelsPerUnit)
{
    // The whole sprite spans the rectangle: 50 across a width of 200 is pixel 16 of a 64 pixel
    // sprite.
    if (type == ImageType::Simple || type == ImageType::Filled)
        return Vector2(local.x * spriteSize.x / rect.get_width(), local.y * spriteSize.y / rect.get_height());

    const Vector4 adjusted = GetAdjustedBorders(Divided(border, pixelsPerUnit), rect);
    const Vector2 rectSize = rect.get_size();
    float mapped[2] = {local.x, local.y};
    for (int32_t i = 0; i < 2; ++i)
    {
        const float near = Component(adjusted, i);
        const float far = Component(adjusted, i + 2);
        const float extent = Axis(rectSize, i);
        if (mapped[i] <= near)
            continue;
        if (extent - mapped[i] <= far)
        {
            // Keeps the distance to the far edge: at 195 of 200 with a 64 pixel sprite the result
            // is 59, 5 short of the end in both.
            mapped[i] -= extent - Axis(spriteSize, i);
            continue;
        }
        // The adjusted borders decide which zone the point is in; the original pixel borders bound
        // the matching zone of the sprite.
        const float pixelNear = Component(border, i);
        const float pixelFar = Component(border, i + 2);
        if (type == ImageType::Sliced)
        {
            // The centre is stretched. With an extent of 200, borders of 10 and a 64 pixel sprite
            // at one pixel per unit, 100 is halfway and gives pixel 32.
            const float t = Mathf::InverseLerp(near, extent - far, mapped[i]);
            mapped[i] = Lerp(pixelNear, Axis(spriteSize, i) - pixelFar, t);
        }
        else
        {
            // The centre repeats. With the same numbers, 100 is 90 past the border; 44 pixel tiles
            // leave 2, giving pixel 12.
            mapped[i] = Mathf::Repeat(mapped[i] - near, Axis(spriteSize, i) - pixelNear - pixelFar) + pixelNear;
        }
    }
    return Vector2(mapped[0], mapped[1]);
}
}  // namespace LudraEngine::UI::ImageGeometry

namespace LudraEngine::UI
{
// The C++ enumerations stand at namespace level, while these names place them inside Image,
// matching aliases such as Type that Image declares.
KELTO_DEFINE_ENUM(ImageType, kKeltoAssembly, "LudraEngine.UI", "Image/Type")
KELTO_DEFINE_ENUM(ImageFillMethod, kKeltoAssembly, "LudraEngine.UI", "Image/FillMethod")
KELTO_DEFINE_ENUM(ImageOriginHorizontal, kKeltoAssembly, "LudraEngine.UI", "Image/OriginHorizontal")
KELTO_DEFINE_ENUM(ImageOriginVertical, kKeltoAssembly, "LudraEngine.UI", "Image/OriginVertical")
KELTO_DEFINE_ENUM(ImageOrigin90, kKeltoAssembly, "LudraEngine.UI", "Image/Origin90")
KELTO_DEFINE_ENUM(ImageOrigin180, kKeltoAssembly, "LudraEngine.UI", "Image/Origin180")
KELTO_DEFINE_ENUM(ImageOrigin360, kKeltoAssembly, "LudraEngine.UI", "Image/Origin360")
}  // namespace LudraEngine::UI
