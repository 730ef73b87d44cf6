// Helpers the over-lifetime modules share: the matrix that carries module
// vectors into the particles' space, and a speed range as normalized time.
#pragma once

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"

// False (and the identity) when both live in the same space.
bool GetTransformationMatrix(Matrix4x4f& output, bool particlesInWorld, bool moduleInWorld,
                             const Matrix4x4f& localToWorld);
// The module-to-particles matrix and its inverse.
bool GetTransformationMatrices(Matrix4x4f& output, Matrix4x4f& outputInverse, bool particlesInWorld,
                               bool moduleInWorld, const Matrix4x4f& localToWorld);
// (scale, offset) with range.x × scale + offset = 0 and range.y × scale + offset = 1.
Vector2f CalculateInverseLerpOffsetScale(const Vector2f& range);

class MinMaxAABB;
// Carries a box of world-space displacements into the emitter's space.
void InverseTransformBounds(MinMaxAABB& bounds, const Matrix4x4f& localToWorld);
