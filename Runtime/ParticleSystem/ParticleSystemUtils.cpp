/*
 * Chooses and builds the matrices that carry module values into the particles' space, and the
 * factors that map a range onto 0 to 1. The matrix functions compare the two space flags first, so
 * a shared space costs no inversion.
 */
#include "Runtime/ParticleSystem/ParticleSystemUtils.h"

#include "Runtime/Geometry/AABB.h"

namespace
{
Matrix4x4f Inverse(const Matrix4x4f& m)
{
    Matrix4x4f inverse;
    InvertMatrix4x4_General3D(m.GetPtr(), inverse.GetPtr());
    return inverse;
}
}  // namespace

bool GetTransformationMatrix(Matrix4x4f& output, bool particlesInWorld, bool moduleInWorld,
                             const Matrix4x4f& localToWorld)
{
    if (particlesInWorld == moduleInWorld)
    {
        output = Matrix4x4f::identity;
        return false;
    }
    // World-space particles with a local module take localToWorld as it is; local particles with a
    // world-space module need its inverse.
    output = particlesInWorld ? localToWorld : Inverse(localToWorld);
    return true;
}

bool GetTransformationMatrices(Matrix4x4f& output, Matrix4x4f& outputInverse, bool particlesInWorld,
                               bool moduleInWorld, const Matrix4x4f& localToWorld)
{
    if (particlesInWorld == moduleInWorld)
    {
        output = outputInverse = Matrix4x4f::identity;
        return false;
    }
    const Matrix4x4f inverse = Inverse(localToWorld);
    output = particlesInWorld ? localToWorld : inverse;
    outputInverse = particlesInWorld ? inverse : localToWorld;
    return true;
}

Vector2f CalculateInverseLerpOffsetScale(const Vector2f& range)
{
    // A range of 1 to 3 gives scale 0.5 and offset -0.5, so 2 maps to 0.5. The ends must differ.
    const float scale = 1.0f / (range.y - range.x);
    return Vector2f(scale, -range.x * scale);
}

void InverseTransformBounds(MinMaxAABB& bounds, const Matrix4x4f& localToWorld)
{
    AABB box;
    // The turned box is enclosed by an axis-aligned one again, so the result can be larger than
    // the input.
    TransformAABBSlow(AABB(bounds), Inverse(localToWorld), box);
    bounds.m_Min = box.m_Center - box.m_Extent;
    bounds.m_Max = box.m_Center + box.m_Extent;
}
