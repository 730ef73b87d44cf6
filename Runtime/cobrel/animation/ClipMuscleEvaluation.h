// Root motion and humanoid poses of a playing clip: the transforms at the
// state's previous time, the motion of a clip played without a pose, and the
// pose of a humanoid clip with its root motion, target and mirroring. Clips
// without motion curves take their motion from the body root under the
// clip's settings (orientation offset, level, kept and baked components).
#pragma once

#include <cstdint>

#include "Runtime/cobrel/animation/ClipMuscle.h"
#include "Runtime/cobrel/animation/MotionOutput.h"

namespace cobrel
{
namespace animation
{
struct ClipMemory;

struct ClipMuscleInput
{
    float m_Time = 0.0f;          // normalized, in cycles
    float m_PreviousTime = 0.0f;  // at the previous evaluation
    // 0 motion, 1 body root, 2 left foot, 3 right foot, 4 left hand, 5 right hand
    int32_t m_TargetIndex = 0;
    float m_TargetTime = 1.0f;  // exactly 1: the clip's stop
    float m_Speed = 1.0f;       // negative plays backwards
    bool m_Mirror = false;
    float m_CycleOffset = 0.0f;
};

void EvaluateClipMusclePrevTime(const ClipMuscleConstant& constant, const ClipMuscleInput& input,
                                MotionOutput& output, ClipMemory& memory);
void EvaluateClipRootMotionDeltaX(const ClipMuscleConstant& constant, const ClipMuscleInput& input,
                                  MotionOutput& output, ClipMemory& memory);
// values: the clip's evaluated curves. Runs after EvaluateClipMusclePrevTime
// on the same output.
void EvaluateClipMuscle(const ClipMuscleConstant& constant, const ClipMuscleInput& input, const float* values,
                        MotionOutput& output, human::HumanPose& pose, ClipMemory& memory);
}  // namespace animation
}  // namespace cobrel
