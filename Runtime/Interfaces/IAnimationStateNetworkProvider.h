// The interface the animation-state network provider publishes; the core only stores and returns it.
// The legacy network layer reads and writes a legacy animation component's
// states through it, one record per state in the component's order.
#pragma once

#include <cstdint>

class Animation;

struct AnimationStateForNetwork
{
    uint8_t enabled = 0;
    float weight = 0.0f;
    float time = 0.0f;
};

class IAnimationStateNetworkProvider
{
public:
    virtual ~IAnimationStateNetworkProvider() = default;
    virtual int GetNetworkAnimationStateCount(Animation& animation) = 0;
    virtual void GetNetworkAnimationState(Animation& animation, AnimationStateForNetwork* records, int count) = 0;
    virtual void SetNetworkAnimationState(Animation& animation, const AnimationStateForNetwork* records,
                                          int count) = 0;
};

IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider();
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* instance);
