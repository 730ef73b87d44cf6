/*
 * Turns the opaque part of a sprite's rectangle into outlines, a mesh, or both, in sprite units
 * around the pivot. The rectangle is rounded out to whole pixels, its block is cropped from the
 * texture and the generator traces it; each output asked for is then derived from that one
 * generator. Points leave the generator in block pixels, and the same pivot and scale convert them
 * for the outlines and the mesh, so the two agree.
 */
#include "Runtime/Graphics/SpriteOutline.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Geometry/SpriteMesh/SpriteMeshGenerator.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The triangulated outlines as the sprite's mesh: every triangle's winding
// flipped by reversing the whole list; 16-bit indices hold at most 65,536
// vertices, past which the outputs stay as they were.
void StoreMesh(const SpriteMeshGenerator& generator, float sx, float sy, float pixelsToUnits,
               std::vector<SpriteRenderVertex>& vertices, std::vector<uint16_t>& indices)
{
    // Built in local lists first, so the early return below comes before the outputs are cleared.
    // Reversing 0 1 2 3 4 5 gives 5 4 3 2 1 0: each triangle keeps its corners and turns the other
    // way.
    std::vector<Vector2f> points;
    std::vector<int> triangles;
    generator.Decompose(points, triangles);
    if (triangles.empty() || points.size() > 65536)
        return;
    vertices.clear();
    indices.clear();
    for (auto it = triangles.rbegin(); it != triangles.rend(); ++it)
        indices.push_back(uint16_t(*it));
    for (const Vector2f& p : points)
    {
        SpriteRenderVertex v;
        v.pos = Vector3f((p.x - sx) / pixelsToUnits, (p.y - sy) / pixelsToUnits, 0);
        v.uv = Vector2f(0, 0);
        vertices.push_back(v);
    }
}
}  // namespace

bool GetSpriteMeshRectPixelBounds(int textureWidth, int textureHeight, const Rectf& rect, int& minX, int& minY,
                                  int& maxX, int& maxY)
{
    // Rounding outwards keeps pixels the rectangle only partly covers: x 0.5 and width 10 give 0
    // to 11. The outputs are written even when the result is true, so callers must test it before
    // using them.
    minX = int(std::floor(rect.x));
    minY = int(std::floor(rect.y));
    maxX = int(std::ceil(rect.x + rect.width));
    maxY = int(std::ceil(rect.y + rect.height));
    if (minX < 0 || minY < 0 || maxX > textureWidth + 1 || maxY > textureHeight + 1)
        return true;
    maxX = std::min(maxX, textureWidth);
    maxY = std::min(maxY, textureHeight);
    return false;
}

// Every early return comes before the first write to an output, which is what leaves them all
// unchanged on failure.
void GenerateSpriteOutline(PPtr<Texture2D> texturePtr, float pixelsToUnits, const Rectf& rect, const Vector2f& offset,
                           float detail, uint8_t alphaTolerance, bool holeDetection, uint32_t extrude,
                           int simplificationMode, SpriteOutlines* outlines, std::vector<SpriteRenderVertex>* vertices,
                           std::vector<uint16_t>* indices, Rectf* rectOut, Vector4f* uvTransformOut)
{
    if ((vertices == nullptr) != (indices == nullptr))
    {
        WarningString("Sprite outline generation makes a mesh only when given both its vertex and its index outputs");
        vertices = nullptr;
        indices = nullptr;
    }
    const Texture2D* texture = texturePtr;
    if (texture == nullptr)
        return;
    const int textureWidth = texture->GetDataWidth();
    const int textureHeight = texture->GetDataHeight();
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    if (GetSpriteMeshRectPixelBounds(textureWidth, textureHeight, rect, minX, minY, maxX, maxY))
        return;
    const int w = maxX - minX;
    const int h = maxY - minY;
    // The cut to the texture's size can leave nothing: in a texture 16 wide, a rectangle from 16
    // to 17 passes the bounds test and ends up 0 wide.
    if (w <= 0 || h <= 0)
        return;
    std::vector<ColorRGBA32> whole(size_t(textureWidth) * size_t(textureHeight));
    if (!texture->GetPixels32(0, whole.data(), int(whole.size())))
    {
        ErrorString("Sprite outline generation failed - could not read texture pixel data. Did you forget to make "
                    "the texture readable?");
        return;
    }
    std::vector<ColorRGBA32> block(size_t(w) * size_t(h));
    for (int row = 0; row < h; ++row)
        std::copy_n(whole.begin() + ptrdiff_t(size_t(minY + row) * textureWidth + minX), w,
                    block.begin() + ptrdiff_t(size_t(row) * w));
    // Assigning an empty vector gives the full-size copy's memory back before the generator runs;
    // clear() would keep it.
    whole = std::vector<ColorRGBA32>();

    // The caller's detail 1 simplifies least; a negative one asks for automatic detail.
    const float generatorDetail = detail >= 0 ? 1 - std::min(1.0f, detail) : detail;
    // At least one pixel and at most 32, whatever the caller asks for.
    const uint32_t dilation = extrude == 0 ? 1 : std::min<uint32_t>(extrude, 32);
    SpriteMeshGenerator generator;
    generator.MakeShape(block.data(), w, h, generatorDetail, alphaTolerance, holeDetection, dilation, 1.0f,
                        simplificationMode);

    // The pivot in block pixels. For the rectangle (0, 0, 16, 16) without offset it is 8, so at 16
    // pixels per unit a point at x = 3 becomes -5/16; the transform stored below leads back, -5/16
    // * 16 + 8 = 3.
    const float sx = float(w) * 0.5f + offset.x - (rect.x - float(minX));
    const float sy = float(h) * 0.5f + offset.y - (rect.y - float(minY));
    if (uvTransformOut != nullptr)
        *uvTransformOut = Vector4f(pixelsToUnits, rect.x + sx, pixelsToUnits, rect.y + sy);
    if (outlines != nullptr)
    {
        // Without any path the list becomes empty. Arrays that survive the resize still hold old
        // points, hence the clear below.
        outlines->resize(size_t(generator.GetPathCount()));
        for (int i = 0; i < generator.GetPathCount(); ++i)
        {
            dynamic_array<Vector2f>& out = (*outlines)[size_t(i)];
            out.clear();
            for (const SpriteMeshGenerator::vertex& v : generator.GetOptimizedPath(i).vertices)
                out.push_back(Vector2f((v.p.x - sx) / pixelsToUnits, (v.p.y - sy) / pixelsToUnits));
        }
    }
    if (vertices != nullptr)
        StoreMesh(generator, sx, sy, pixelsToUnits, *vertices, *indices);
    // With no contour found, the whole block stands in as the bounds.
    if (rectOut != nullptr && !generator.FindBounds(*rectOut))
        *rectOut = Rectf(0, 0, float(w), float(h));
}
