// How the legacy network layer reads and writes the states of a legacy
// animation component: one record per state, in the component's order.
#pragma once

#include "Runtime/Interfaces/IAnimationStateNetworkProvider.h"

class AnimationStateNetworkProvider final : public IAnimationStateNetworkProvider
{
public:
    // Builds the states when needed.
    int GetNetworkAnimationStateCount(Animation& animation) override;
    // Fills at most `count` records, never more than the component has states.
    void GetNetworkAnimationState(Animation& animation, AnimationStateForNetwork* records, int count) override;
    // Applies at most `count` records, never more than the component has
    // states: the peer's count is not trusted.
    void SetNetworkAnimationState(Animation& animation, const AnimationStateForNetwork* records, int count) override;
};

// The engine's provider (also registered as its interface), from the
// animation manager's start to its clean-up; null outside.
void InitializeAnimationStateNetworkProvider();
void CleanupAnimationStateNetworkProvider();
AnimationStateNetworkProvider* GetAnimationStateNetworkProvider();
