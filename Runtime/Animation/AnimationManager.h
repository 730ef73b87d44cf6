// The legacy animation components that run: one list updated in the frame
// phase and one in the fixed steps, each component in at most one of them.
#pragma once

#include "Runtime/Containers/LinkedList.h"

class Animation;

class AnimationManager
{
public:
    using ComponentList = List<ListNode<Animation>>;

    // Made and freed by the legacy component's class set-up and clean-up,
    // with the network provider of the components' states.
    static void InitializeClass();
    static void CleanupClass();

    ComponentList& GetFrameList() { return m_FrameList; }
    ComponentList& GetFixedList() { return m_FixedList; }
    // Updates every component of one list at the time manager's current
    // time. A component may leave or join lists, or go away after leaving,
    // during its own update.
    void Update(bool fixedStep);

private:
    ComponentList m_FrameList;
    ComponentList m_FixedList;
};

// Null outside the class's lifetime.
AnimationManager* GetAnimationManagerPtr();

// The player loop's two steps.
void LegacyAnimationUpdate();
void LegacyFixedAnimationUpdate();
