/*
 * Keeps two lists of plain animator pointers and hands a whole list to UpdateAvatars for one phase
 * of a step. Each animator stores its own index in the list that holds it, or -1, so joining is an
 * append and leaving is a swap with the last entry.
 */
#include "Runtime/Animation/AnimatorManager.h"

#include <cmath>

#include "Runtime/Animation/Animator.h"

namespace
{
void RemoveFromList(std::vector<Animator*>& list, int32_t& slot, int32_t Animator::*slotOf)
{
    if (slot < 0 || size_t(slot) >= list.size() || list[size_t(slot)] == nullptr)
    {
        slot = -1;
        return;
    }
    // Swap and pop: with slot 0 of {a, b, c} the list becomes {c, b} and c's slot 0. The order
    // also holds when the leaving animator is the last one: its slot is written back unchanged,
    // the entry is popped, and then the slot becomes -1.
    Animator* last = list.back();
    list[size_t(slot)] = last;
    last->*slotOf = slot;
    list.pop_back();
    slot = -1;
}

void Run(std::vector<Animator*>& list, float deltaTime, bool fkMove, float unscaledDeltaTime)
{
    Animator::UpdateAvatars(list.data(), int(list.size()), deltaTime, fkMove, !fkMove, unscaledDeltaTime);
}
}  // namespace

void AnimatorManager::AddAnimator(Animator& animator)
{
    // An animator that already has a slot is turned away, so a repeated call cannot list it twice.
    if (!animator.IsActiveAndEnabled() || !animator.IsValid() || animator.m_NormalListSlot != -1 ||
        animator.m_FixedListSlot != -1)
        return;
    if (animator.m_UpdateMode == 1)
    {
        animator.m_FixedListSlot = int32_t(m_Fixed.size());
        m_Fixed.push_back(&animator);
    }
    else
    {
        animator.m_NormalListSlot = int32_t(m_Normal.size());
        m_Normal.push_back(&animator);
    }
}

void AnimatorManager::RemoveAnimator(Animator& animator)
{
    RemoveFromList(m_Normal, animator.m_NormalListSlot, &Animator::m_NormalListSlot);
    RemoveFromList(m_Fixed, animator.m_FixedListSlot, &Animator::m_FixedListSlot);
}

bool AnimatorManager::ShouldUpdateAnimator(const AnimatorStepTimes& times)
{
    if (times.deltaTime > 0.0f)
        return true;
    return std::fabs(times.timeScale) <= 1e-6f && times.unscaledDeltaTime > 0.0f;
}

void AnimatorManager::FixedUpdateFKMove(const AnimatorStepTimes& times)
{
    if (!m_Fixed.empty() && times.fixedDeltaTime != 0.0f)
        Run(m_Fixed, times.fixedDeltaTime, true, 0.0f);
}

void AnimatorManager::FixedUpdateRetargetIKWrite(const AnimatorStepTimes& times)
{
    if (!m_Fixed.empty() && times.fixedDeltaTime != 0.0f)
        Run(m_Fixed, times.fixedDeltaTime, false, 0.0f);
}

void AnimatorManager::UpdateFKMove(const AnimatorStepTimes& times)
{
    // Stored before the tests below, so the value is current even when no animator runs in this
    // frame.
    m_FrameDeltaTime = times.deltaTime;
    if (!m_Normal.empty() && ShouldUpdateAnimator(times))
        Run(m_Normal, times.deltaTime, true, times.unscaledDeltaTime);
}

void AnimatorManager::UpdateRetargetIKWrite(const AnimatorStepTimes& times)
{
    if (!m_Normal.empty() && ShouldUpdateAnimator(times))
        Run(m_Normal, times.deltaTime, false, times.unscaledDeltaTime);
}

AnimatorManager& GetAnimatorManager()
{
    static AnimatorManager manager;
    return manager;
}
