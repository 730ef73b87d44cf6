// What the animator hands each evaluation step: the jumps scripts asked for
// (one request per layer), the step's time and the humanoid step options.
#pragma once

#include <cstdint>

#include "Runtime/cobrel/statemachine/StateMachine.h"

namespace cobrel
{
namespace memory
{
class Allocator;
}
namespace animation
{
struct AvatarInput
{
    statemachine::GotoStateRequest* m_GotoStateRequests = nullptr;  // one per layer
    uint32_t m_GotoStateRequestCount = 0;
    float m_DeltaTime = 0.0f;
    int32_t m_TargetIndex = -1;
    float m_TargetTime = 1.0f;
    float m_FeetPivotActive = 1.0f;
    bool m_StabilizeFeet = false;
    bool m_RetargetFinalPose = false;
    bool m_LinearVelocityBlending = false;
    statemachine::StateMachineBehaviourPlayer* m_BehaviourPlayer = nullptr;
};

// Null when the allocator has no room.
AvatarInput* CreateAvatarInput(memory::Allocator& alloc);
// One zeroed request per layer in place of any earlier ones; false (no
// requests) when the allocator has no room.
bool SetAvatarInputLayerCount(AvatarInput& input, uint32_t layerCount, memory::Allocator& alloc);
void DestroyAvatarInput(AvatarInput* input, memory::Allocator& alloc);
}  // namespace animation
}  // namespace cobrel
