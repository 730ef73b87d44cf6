// What a clip evaluation yields besides its curve values: the character's
// motion over the evaluated interval (also across the clip's loop point), the
// transforms that continue it next frame, and the target to match.
#pragma once

#include <cstdint>

#include "Runtime/cobrel/generic/Math.h"

namespace cobrel
{
namespace animation
{
struct alignas(16) MotionOutput
{
    float m_DeltaTime = 0.0f;
    math::float4 m_Velocity;
    math::float4 m_AngularVelocity;  // axis times angle in radians, per second
    math::xform m_PrevMotionX;
    math::xform m_MotionX;
    math::xform m_MotionStartX;
    math::xform m_MotionStopX;
    math::xform m_PrevRootX;
    math::xform m_PrevLeftFootX;
    math::xform m_PrevRightFootX;
    math::xform m_TargetX;
    float m_GravityWeight = 0.0f;
    float m_PivotXZWeight = 0.0f;
};
}  // namespace animation
}  // namespace cobrel
