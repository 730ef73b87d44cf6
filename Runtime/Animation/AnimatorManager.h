// Which animators the frame and the fixed steps update, and the four steps
// the player loop runs them in: the FK/move phase (state machines, layers,
// root motion, events, behaviour messages, the move callback) before the
// scripts' late updates or the physics step, the retarget/IK/write phase
// after it. The player gives each step its times; the work of a phase is one
// job batch per step kind over the whole list.
#pragma once

#include <vector>

class Animator;

// The times one step runs with, as the player's time manager reports them.
struct AnimatorStepTimes
{
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.0f;
};

class AnimatorManager
{
public:
    // Only an enabled animator on an active game object with a controller:
    // update mode 1 joins the fixed list, any other the normal one (a mode
    // this build does not know animates with the scaled frame time).
    void AddAnimator(Animator& animator);
    // Constant time: the list's last animator takes the freed place.
    void RemoveAnimator(Animator& animator);

    void FixedUpdateFKMove(const AnimatorStepTimes& times);
    void FixedUpdateRetargetIKWrite(const AnimatorStepTimes& times);
    void UpdateFKMove(const AnimatorStepTimes& times);
    void UpdateRetargetIKWrite(const AnimatorStepTimes& times);

    // A frame step runs when time advances, or, with time stopped (scale at
    // most 1e-6), when real time does: unscaled animators keep playing.
    static bool ShouldUpdateAnimator(const AnimatorStepTimes& times);

    // The delta time of the latest frame step (0 before the first): an
    // animator that turns visible catches up by it at once.
    float GetFrameDeltaTime() const { return m_FrameDeltaTime; }

    std::vector<Animator*>& GetNormalList() { return m_Normal; }
    std::vector<Animator*>& GetFixedList() { return m_Fixed; }

private:
    std::vector<Animator*> m_Normal;
    std::vector<Animator*> m_Fixed;
    float m_FrameDeltaTime = 0.0f;
};

AnimatorManager& GetAnimatorManager();
