// The quads an image is drawn with: a stretched quad, the nine cells of a
// sliced sprite, repeated tiles and the bars and pies of a partial fill,
// built from plain numbers so that every shape can be checked without a
// scene. Corners are appended bottom-left, top-left, top-right,
// bottom-right; every vertex carries the image's colour and z = 0.
#pragma once

#include <cstdint>

#include "LudraEngine/Color.h"
#include "LudraEngine/Rect.h"
#include "LudraEngine/TextGenerator.h"
#include "LudraEngine/Vector2.h"
#include "LudraEngine/Vector4.h"

namespace LudraEngine::UI
{
enum class ImageType : int32_t
{
    Simple = 0,
    Sliced = 1,
    Tiled = 2,
    Filled = 3,
};
enum class ImageFillMethod : int32_t
{
    Horizontal = 0,
    Vertical = 1,
    Radial90 = 2,
    Radial180 = 3,
    Radial360 = 4,
};
enum class ImageOriginHorizontal : int32_t
{
    Left = 0,
    Right = 1,
};
enum class ImageOriginVertical : int32_t
{
    Bottom = 0,
    Top = 1,
};
// The corner indices of a quad.
enum class ImageOrigin90 : int32_t
{
    BottomLeft = 0,
    TopLeft = 1,
    TopRight = 2,
    BottomRight = 3,
};
enum class ImageOrigin180 : int32_t
{
    Bottom = 0,
    Left = 1,
    Top = 2,
    Right = 3,
};
enum class ImageOrigin360 : int32_t
{
    Bottom = 0,
    Right = 1,
    Top = 2,
    Left = 3,
};
KELTO_ENUM(ImageType)
KELTO_ENUM(ImageFillMethod)
KELTO_ENUM(ImageOriginHorizontal)
KELTO_ENUM(ImageOriginVertical)
KELTO_ENUM(ImageOrigin90)
KELTO_ENUM(ImageOrigin180)
KELTO_ENUM(ImageOrigin360)

namespace ImageGeometry
{
using VertexList = System::Collections::Generic::List<UIVertex>;

// The most tiles a tiled image lays along one axis.
inline constexpr float kMaxTilesPerAxis = 100.0f;
// Fill amounts below this draw nothing.
inline constexpr float kMinFill = 0.001f;

// What the shapes read of the drawn sprite, all in the sprite's pixels
// except the uv rectangles (xMin, yMin, xMax, yMax). Padding and border are
// left, bottom, right, top.
struct SpriteMetrics
{
    Vector4 outerUV;
    Vector4 innerUV;
    Vector4 padding;
    Vector4 border;
    Vector2 size;
};

struct FillSettings
{
    ImageFillMethod method;
    float amount;
    bool clockwise;
    int32_t origin;
};

void AddQuad(VertexList* vertices, Vector2 posMin, Vector2 posMax, Color32 color, Vector2 uvMin, Vector2 uvMax);

// Borders (left, bottom, right, top) scaled down per axis where the two of
// that axis would overlap in `rect`, so that they meet exactly.
Vector4 GetAdjustedBorders(Vector4 border, Rect rect);

// The area a simple or filled image covers in `rect` (left, bottom, right,
// top): the sprite's transparent padding is left out, and with
// `preserveAspect` the rectangle shrinks to the sprite's proportions about
// `pivot`. A null sprite covers the whole rectangle.
Vector4 GetDrawingDimensions(const SpriteMetrics* sprite, Rect rect, Vector2 pivot, bool preserveAspect);

// One quad over `area` (left, bottom, right, top) with the uv rectangle.
void GenerateSimpleSprite(VertexList* vertices, Vector4 area, Vector4 uv, Color32 color);

// The nine cells of a bordered sprite; the centre cell only with
// `fillCenter`. `vertScratch` and `uvScratch` hold four points each.
void GenerateSlicedSprite(VertexList* vertices, const SpriteMetrics& sprite, Rect rect, float pixelsPerUnit,
                          bool fillCenter, Color32 color, Vector2* vertScratch, Vector2* uvScratch);

// The sprite's centre repeated over the inside of the borders (with
// `fillCenter`), then, for a bordered sprite, its edges repeated along the
// borders and its four corners. The last tile of a row or column is cut in
// position and uv alike. A null sprite tiles 100-pixel squares of no uv.
void GenerateTiledSprite(VertexList* vertices, const SpriteMetrics* sprite, Rect rect, float pixelsPerUnit,
                         bool fillCenter, bool hasBorder, Color32 color);

// The bar or pie that `fill` leaves of `area` (left, bottom, right, top)
// with the uv rectangle `outer`; `xy` and `uv` hold four points each.
void GenerateFilledSprite(VertexList* vertices, Vector4 area, Vector4 outer, const FillSettings& fill,
                          Color32 color, Vector2* xy, Vector2* uv);

// Cuts the quad in `xy` and `uv` to the part swept from its edge through
// `fill` quarter turns about `corner`; false when nothing is left.
bool RadialCut(Vector2* xy, Vector2* uv, float fill, bool invert, int32_t corner);

// A point of the drawn rectangle `rect` (lower-left corner at the origin)
// as a pixel of a sprite of size `spriteSize` and pixel border `border`.
Vector2 MapCoordinate(Vector2 local, Rect rect, ImageType type, Vector2 spriteSize, Vector4 border,
                      float pixelsPerUnit);
}  // namespace ImageGeometry
}  // namespace LudraEngine::UI
