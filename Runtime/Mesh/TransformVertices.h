// The strided vertex transform that dynamic batching writes its vertices
// with: one portable scalar loop over any source layout.
#pragma once

#include <cstdint>

#include "Runtime/Mesh/VertexData.h"

class Matrix4x4f;

struct StridedTransformTarget
{
    uint8_t* destination = nullptr;
    const ChannelInfo* channels = nullptr;  // the destination's single-stream layout
    uint32_t stride = 0;
};

// Writes count vertices from first on: positions (three floats) through the
// matrix, normals through normalMatrix's 3x3 part and tangents through the
// matrix's own 3x3 part (the tangent's w is copied), every other channel of the mask copied as it is. A channel in
// the mask that the source lacks is left as the destination holds it. Returns
// the vertices written (0 when the source lacks positions or the range leaves
// the buffer).
uint32_t TransformVerticesStrided(const StridedTransformTarget& target, const Matrix4x4f& matrix,
                                  const Matrix4x4f& normalMatrix, const VertexBufferData& source, uint32_t first,
                                  uint32_t count, ShaderChannelMask mask);
