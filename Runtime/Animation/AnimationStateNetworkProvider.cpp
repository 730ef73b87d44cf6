/*
 * Copies the enabled flag, weight and time of a component's states to and from flat records
 * matched purely by index, and owns the one provider object that offers this. Both directions pass
 * the caller's count through the same clamp before they touch a state. Initialization creates the
 * object once and registers it as the interface; clean-up withdraws it and then deletes it.
 */
#include "Runtime/Animation/AnimationStateNetworkProvider.h"

#include <algorithm>
#include <utility>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/ObjectDefines.h"

namespace
{
AnimationStateNetworkProvider* gProvider = nullptr;

int Bounded(Animation& animation, int count)
{
    // A negative count becomes 0 and a larger one becomes the state count: with two states, a
    // request for 3 handles records 0 and 1 only.
    return std::clamp(count, 0, animation.GetStateCount());
}
}  // namespace

int AnimationStateNetworkProvider::GetNetworkAnimationStateCount(Animation& animation)
{
    return animation.GetStateCount();
}

void AnimationStateNetworkProvider::GetNetworkAnimationState(Animation& animation, AnimationStateForNetwork* records,
                                                             int count)
{
    const int n = Bounded(animation, count);
    for (int i = 0; i < n; ++i)
    {
        const AnimationState& state = *animation.GetStates()[size_t(i)];
        records[i].enabled = state.GetEnabled() ? 1 : 0;
        records[i].weight = state.GetWeight();
        records[i].time = float(state.GetTime());
    }
}

void AnimationStateNetworkProvider::SetNetworkAnimationState(Animation& animation,
                                                             const AnimationStateForNetwork* records, int count)
{
    const int n = Bounded(animation, count);
    for (int i = 0; i < n; ++i)
    {
        AnimationState& state = *animation.GetStates()[size_t(i)];
        state.SetEnabled(records[i].enabled != 0);
        state.SetWeight(records[i].weight);
        state.SetTime(records[i].time);
    }
}

void InitializeAnimationStateNetworkProvider()
{
    if (gProvider == nullptr)
        gProvider = NewWithLabel<AnimationStateNetworkProvider>(kMemAnimation);
    SetIAnimationStateNetworkProvider(gProvider);
}

void CleanupAnimationStateNetworkProvider()
{
    // Another provider may have been registered since, so the interface is cleared only while it
    // still points to this one. Clearing before the delete keeps the registration from dangling.
    if (GetIAnimationStateNetworkProvider() == gProvider)
        SetIAnimationStateNetworkProvider(nullptr);
    if (gProvider != nullptr)
        DeleteWithLabel(std::exchange(gProvider, nullptr), kMemAnimation);
}

AnimationStateNetworkProvider* GetAnimationStateNetworkProvider()
{
    return gProvider;
}
