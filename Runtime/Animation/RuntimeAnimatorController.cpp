/*
 * Keeps a controller linked to the clips it plays, and cuts the links in both directions on
 * clean-up.
 */
#include "Runtime/Animation/RuntimeAnimatorController.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"

void RuntimeAnimatorController::RegisterAnimationClips()
{
    const std::vector<PPtr<AnimationClip>> clips = GetAnimationClipsToRegister();
    // Old links go first, so registering again neither doubles a clip nor keeps one no longer
    // used.
    m_DependencyList.Clear();
    m_DependencyList.Reserve(uint32_t(clips.size()));
    for (const PPtr<AnimationClip>& reference : clips)
        if (AnimationClip* clip = reference)
            clip->AddSelfToDependencies(m_DependencyList);
}

void RuntimeAnimatorController::MainThreadCleanup()
{
    // Users must be told before m_UserList is cleared, or the message would reach nobody.
    NotifyObjectUsers(kDidModifyAnimatorController);
    m_DependencyList.Clear();
    m_UserList.Clear();
    Super::MainThreadCleanup();
}

void RegisterClass_RuntimeAnimatorController()
{
    RegisterInitializeClassCallback(ClassID_RuntimeAnimatorController, &RuntimeAnimatorController::RegisterClass,
                                    nullptr, nullptr, nullptr);
}
