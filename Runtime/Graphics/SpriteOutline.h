// A sprite's alpha outlines in sprite-local units around its pivot, traced
// from its texture's pixels inside the sprite rectangle.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"

class Texture2D;
struct SpriteRenderVertex;

using SpriteOutlines = std::vector<dynamic_array<Vector2f>>;

// Whole-pixel bounds of the rectangle; true when it does not fit the texture
// (a rounding overhang of one pixel is tolerated, then cut off).
bool GetSpriteMeshRectPixelBounds(int textureWidth, int textureHeight, const Rectf& rect, int& minX, int& minY,
                                  int& maxX, int& maxY);

// Outputs that are null are not produced; nothing changes when the texture
// is missing, the rectangle does not fit it or its pixels cannot be read
// (logged). The mesh outputs (the outlines triangulated together, in sprite
// units) come both or neither: one without the other is ignored with a
// warning; they keep what they held when no triangle results. rectOut is in
// pixels of the cropped block.
void GenerateSpriteOutline(PPtr<Texture2D> texture, float pixelsToUnits, const Rectf& rect, const Vector2f& offset,
                           float detail, uint8_t alphaTolerance, bool holeDetection, uint32_t extrude,
                           int simplificationMode, SpriteOutlines* outlines, std::vector<SpriteRenderVertex>* vertices,
                           std::vector<uint16_t>* indices, Rectf* rectOut, Vector4f* uvTransformOut);
