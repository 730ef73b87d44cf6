/*
 * Converts a joint's local rotation to degrees of freedom and back, and turns a joint so that its
 * bone axis matches a reference. Both conversions look up the node's joint frame, move the
 * rotation into or out of that frame, and split or rebuild it by the frame's m_Type. In between,
 * angles are scaled by the frame's limits. A node without a frame takes a simpler path that uses
 * the ratios x/w, y/w and z/w directly.
 */
#include "Runtime/cobrel/skeleton/SkeletonDoF.h"

#include <cmath>

#include "Runtime/cobrel/generic/Trigonometry.h"

namespace cobrel
{
namespace skeleton
{
namespace
{
using math::float4;

// Null means that the node has no joint frame, a case each caller handles before using the result.
const math::Axes* AxesOf(const Skeleton& skeleton, int32_t index)
{
    const int32_t id = skeleton.m_Node[index].m_AxesId;
    return id == -1 ? nullptr : &skeleton.m_AxesArray[id];
}

// A w of exactly 0 stands in as 0.000001 (angles of about +-pi).
float NonZeroW(float w)
{
    // Keeps the divisions by w finite. For the rotation (1, 0, 0, 0) the ratio becomes 1000000,
    // and twice its arc tangent is about 3.14159.
    return w == 0.0f ? 0.000001f : w;
}

// An angle in the limits' units: a negative angle by the minimum, any other
// by the maximum, each only when it lies on that side of 0.
float AngleToDoF(float v, float lo, float hi)
{
    // With minimum -4, an angle of -0.5 gives -0.125. A limit of exactly 0 locks that side to 0,
    // and a limit on the wrong side of 0 passes the angle on in radians.
    if (v < 0.0f)
        return lo < 0.0f ? v / -lo : (lo > 0.0f ? v : 0.0f);
    return hi > 0.0f ? v / hi : (hi < 0.0f ? v : 0.0f);
}

float DoFToAngle(float d, float lo, float hi)
{
    // Undoes AngleToDoF case by case: -0.125 with minimum -4 is 0.125 * -4 = -0.5. An angle on a
    // locked side was lost as 0 and stays 0.
    if (d < 0.0f)
        return lo < 0.0f ? -d * lo : (lo > 0.0f ? d : 0.0f);
    return hi > 0.0f ? d * hi : (hi < 0.0f ? d : 0.0f);
}

float4 EulerAngles(const float4& r)
{
    const float x = r.x, y = r.y, z = r.z, w = r.w;
    // The sine of the y angle is -2g, so g nears 0.5 or -0.5 as y nears a quarter turn. There x
    // and z turn about the same line and cannot be told apart: x takes the combined angle and z is
    // set to 0. Elsewhere the Atan2 arguments both lack a factor of 2, which does not change the
    // result.
    const float g = x * z - w * y;
    if (g >= 0.499999f)
        return {math::approx::Atan2(w * x - y * z, -(x * z + w * y)), -math::approx::kHalfPi, 0.0f, 0.0f};
    if (g <= -0.499999f)
        return {math::approx::Atan2(x * y - w * z, y * y + w * w - 0.5f), math::approx::kHalfPi, 0.0f, 0.0f};
    return {math::approx::Atan2(y * z + w * x, w * w + z * z - 0.5f), math::approx::Asin(-2.0f * g),
            math::approx::Atan2(x * y + w * z, w * w + x * x - 0.5f), 0.0f};
}

float4 EulerRotation(const float4& d)
{
    // Product of the half-angle rotations about z, y and x, in that order from the left.
    // EulerAngles takes this same product apart.
    float sa, ca, sb, cb, sc, cc;
    math::approx::SinCos(d.x * 0.5f, sa, ca);
    math::approx::SinCos(d.y * 0.5f, sb, cb);
    math::approx::SinCos(d.z * 0.5f, sc, cc);
    return {sa * cb * cc - ca * sb * sc, ca * sb * cc + sa * cb * sc, ca * cb * sc - sa * sb * cc,
            ca * cb * cc + sa * sb * sc};
}
}  // namespace

float4 SkeletonGetDoF(const Skeleton& skeleton, const SkeletonPose& local, int32_t index)
{
    const float4 q = local.m_X[index].q;
    const math::Axes* axes = AxesOf(skeleton, index);
    if (axes == nullptr)
    {
        // Half-angle tangents, with no limits applied. SkeletonSetDoF turns them back by putting 1
        // in w and normalizing.
        const float w = NonZeroW(q.w);
        return {q.x / w, q.y / w, q.z / w, 0.0f};
    }
    // Takes the rotation into the joint's frame. SkeletonSetDoF ends with the reverse, m_PreQ * r
    // * conj(m_PostQ).
    const float4 r = math::normalize(math::quatMul(math::quatMul(math::conj(axes->m_PreQ), q), axes->m_PostQ));
    float4 angles;
    if (axes->m_Type == 3)
        angles = EulerAngles(r);
    else
    {
        const float w = NonZeroW(r.w);
        const float tx = r.x / w, ty = r.y / w, tz = r.z / w;
        // Types 1 and 2 hold a twist about x multiplied by a swing about y and z, with the swing
        // on the left for type 1 and on the right for type 2. Dividing by 1 + tx * tx solves for
        // the swing's tangents. For type 1, tangents (0.5, 0.2, 0) are stored as (0.5, 0.2, -0.1),
        // and (0.2 + 0.05) / 1.25 gives 0.2 back.
        const float denominator = 1.0f + tx * tx;
        if (axes->m_Type == 1)
            angles = {2.0f * std::atan(tx), 2.0f * std::atan((ty - tx * tz) / denominator),
                      2.0f * std::atan((tz + tx * ty) / denominator), 0.0f};
        else if (axes->m_Type == 2)
            angles = {2.0f * std::atan(tx), 2.0f * std::atan((ty + tx * tz) / denominator),
                      2.0f * std::atan((tz - tx * ty) / denominator), 0.0f};
        else
            angles = {2.0f * std::atan(tx), 2.0f * std::atan(ty), 2.0f * std::atan(tz), 0.0f};
        // The sign is applied before the limits, so a flipped angle is scaled by the limit of its
        // new side.
        for (int lane = 0; lane < 3; ++lane)
            if (std::signbit(axes->m_Sgn[lane]))
                angles[lane] = -angles[lane];
    }
    float4 dof;
    for (int lane = 0; lane < 3; ++lane)
        dof[lane] = AngleToDoF(angles[lane], axes->m_Limit.m_Min[lane], axes->m_Limit.m_Max[lane]);
    dof.w = 0.0f;
    return dof;
}

void SkeletonSetDoF(const Skeleton& skeleton, SkeletonPose& local, const float4& dof, int32_t index)
{
    float4& rotation = local.m_X[index].q;
    const math::Axes* axes = AxesOf(skeleton, index);
    if (axes == nullptr)
    {
        rotation = math::normalize({dof.x, dof.y, dof.z, 1.0f});
        return;
    }
    float4 r;
    // Type 3 takes the values as radians: neither the limits nor m_Sgn enter.
    if (axes->m_Type == 3)
        r = EulerRotation(dof);
    else
    {
        float t[3];
        for (int lane = 0; lane < 3; ++lane)
        {
            const float v = DoFToAngle(dof[lane], axes->m_Limit.m_Min[lane], axes->m_Limit.m_Max[lane]);
            t[lane] = math::approx::HalfAngleTangent(math::approx::ClampedHalfAngle(v));
            if (std::signbit(axes->m_Sgn[lane]))
                t[lane] = -t[lane];
        }
        // These products have w equal to 1 and are not of unit length, which is why r is
        // normalized before it leaves the joint's frame.
        if (axes->m_Type == 1)
            r = {t[0], t[1] + t[2] * t[0], t[2] - t[1] * t[0], 1.0f};
        else if (axes->m_Type == 2)
            r = {t[0], t[1] - t[0] * t[2], t[2] + t[0] * t[1], 1.0f};
        else
            r = {t[0], t[1], t[2], 1.0f};
    }
    rotation = math::quatMul(math::quatMul(axes->m_PreQ, math::normalize(r)), math::conj(axes->m_PostQ));
}

void SkeletonAlign(const Skeleton& skeleton, const float4& reference, float4& rotation, int32_t index)
{
    const math::Axes* axes = AxesOf(skeleton, index);
    if (axes == nullptr)
        return;
    const float4 xAxis(1.0f, 0.0f, 0.0f, 0.0f);
    // The bone axis is the x axis of the frame that m_PostQ adds to the rotation. u is where it
    // should point, v where it points now.
    const float4 u = math::rotate(math::normalize(math::quatMul(reference, axes->m_PostQ)), xAxis);
    const float4 v = math::rotate(math::normalize(math::quatMul(rotation, axes->m_PostQ)), xAxis);
    const float4 c = math::cross(v, u);
    // Cross product and 1 + cosine, once normalized, form the shortest rotation from v to u. At a
    // right angle both parts have length 1, giving 0.707 each. When v is opposite to u both
    // vanish, which the test below catches.
    float4 turn(c.x, c.y, c.z, 1.0f + math::dot3(v, u));
    if (!(math::dot(turn, turn) > 1e-12f))
    {
        // Opposite axes: no shortest arc, so half a turn about an axis
        // perpendicular to the bone.
        float4 perpendicular = math::cross(v, xAxis);
        // A bone lying along x has no usable cross product with x, so y takes its place.
        if (math::dot3(perpendicular, perpendicular) < 1e-6f)
            perpendicular = math::cross(v, float4(0.0f, 1.0f, 0.0f, 0.0f));
        turn = perpendicular;
        turn.w = 0.0f;
    }
    rotation = math::normalize(math::quatMul(math::normalize(turn), rotation));
}
}  // namespace skeleton
}  // namespace cobrel
