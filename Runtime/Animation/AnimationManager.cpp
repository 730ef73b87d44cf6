/*
 * Owns the one manager of the running legacy animation components and walks its frame list or its
 * fixed list when the player loop asks; before InitializeClass and after CleanupClass the loop's
 * two steps do nothing.
 */
#include "Runtime/Animation/AnimationManager.h"

#include <utility>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/AnimationStateNetworkProvider.h"
#include "Runtime/BaseClasses/ObjectDefines.h"

namespace
{
AnimationManager* gManager = nullptr;
}  // namespace

void AnimationManager::InitializeClass()
{
    if (gManager == nullptr)
        gManager = NewWithLabel<AnimationManager>(kMemAnimation);
    InitializeAnimationStateNetworkProvider();
}

void AnimationManager::CleanupClass()
{
    CleanupAnimationStateNetworkProvider();
    // The global is cleared before the delete starts, so GetAnimationManagerPtr gives null while
    // the manager is being destroyed.
    if (gManager != nullptr)
        DeleteWithLabel(std::exchange(gManager, nullptr), kMemAnimation);
}

void AnimationManager::Update(bool fixedStep)
{
    // Read once, so every component in the pass is updated with the same time.
    const double now = LegacyAnimationCurrentTime();
    SafeIterator<ListNode<Animation>> walk(fixedStep ? m_FixedList : m_FrameList);
    while (ListNode<Animation>* node = walk.Next())
        (*node)->UpdateAnimation(now);
}

AnimationManager* GetAnimationManagerPtr()
{
    return gManager;
}

void LegacyAnimationUpdate()
{
    if (gManager != nullptr)
        gManager->Update(false);
}

void LegacyFixedAnimationUpdate()
{
    if (gManager != nullptr)
        gManager->Update(true);
}
