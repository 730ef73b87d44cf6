// A controller that plays another controller's graph with some of its clips
// replaced. Here: what it stores (the controller it overrides and the clip
// pairs) and what it answers through that controller; its own bindings
// over the replaced clips come with the animator's update.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Animation/RuntimeAnimatorController.h"

struct AnimationClipOverride
{
    PPtr<AnimationClip> m_OriginalClip;
    PPtr<AnimationClip> m_OverrideClip;

    static const char* GetTypeString() { return "AnimationClipOverride"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class AnimatorOverrideController final : public RuntimeAnimatorController
{
public:
    static constexpr int32_t kClassID = ClassID_AnimatorOverrideController;
    using Super = RuntimeAnimatorController;
    static void RegisterClass();
    static const ObjectTransferRedirects<AnimatorOverrideController> kTransferRedirects;

    AnimatorOverrideController(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    const cobrel::animation::ControllerConstant* GetAsset() override;
    // None until its own bindings are built over the replaced clips.
    const LudraEngine::Animation::AnimationSetBindings* GetAnimationSetBindings() override { return nullptr; }
    // The overridden controller's clips, each replaced by the first pair
    // that names it.
    std::vector<PPtr<AnimationClip>> GetAnimationClips() const override;
    std::vector<PPtr<AnimationClip>> GetAnimationClipsToRegister() const override { return GetAnimationClips(); }
    std::string StringFromID(uint32_t id) const override;
    const std::vector<StateBehaviourReference>& GetBehaviours() const override;
    const StateMachineBehaviourVectorDescription& GetStateMachineBehaviourVectorDescription() const override;
    bool HasMultiThreadedStateMachine() const override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    PPtr<RuntimeAnimatorController> m_Controller;
    std::vector<AnimationClipOverride> m_Clips;

private:
    // The overridden controller; none when the chain of overrides does not
    // end in a controller of another kind.
    RuntimeAnimatorController* Target() const;
};

void RegisterClass_AnimatorOverrideController();
