// A controller that plays another controller's graph with some of its clips
// replaced: it stores the controller it overrides and pairs of (base clip,
// override clip). The graph, names, behaviours and threading come from the
// overridden controller; what it builds itself is the clip list with the
// overrides applied and, from that list, its own animation-set bindings.
// The overridden controller may itself be an override: every forwarded call
// then goes one level further.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/cobrel/generic/Memory.h"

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

    static void InitializeClass();

    AnimatorOverrideController(MemLabelId label, ObjectCreationMode mode);
    ~AnimatorOverrideController() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void MainThreadCleanup() override;

    const cobrel::animation::ControllerConstant* GetAsset() override;
    // Built on first use (BuildAsset); null while the overridden controller
    // does not resolve or has no graph.
    const LudraEngine::Animation::AnimationSetBindings* GetAnimationSetBindings() override;
    // The overridden controller's clips, in its order, each replaced by the
    // override of the first pair that names it when that override loads.
    std::vector<PPtr<AnimationClip>> GetAnimationClips() const override;
    // The overridden controller's clips; none when it does not resolve.
    std::vector<PPtr<AnimationClip>> GetOriginalClips() const;
    // Per base clip, the first pair's override reference as stored (empty or
    // not), else the base clip.
    std::vector<PPtr<AnimationClip>> GetOverrideClips() const;
    std::vector<PPtr<AnimationClip>> GetAnimationClipsToRegister() const override { return GetOverrideClips(); }
    std::string StringFromID(uint32_t id) const override;
    const std::vector<StateBehaviourReference>& GetBehaviours() const override;
    const StateMachineBehaviourVectorDescription& GetStateMachineBehaviourVectorDescription() const override;
    bool HasMultiThreadedStateMachine() const override;
    cobrel::animation::ControllerConstant* BuildCustomController(AnimationClip& clip,
                                                                 cobrel::memory::Allocator& allocator) override;

    virtual void BuildAsset();
    virtual void ClearAsset();
    // The overridden controller or a clip changed: the bindings go, and the
    // users hear of it.
    void OnControllerOrClipModified();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    PPtr<RuntimeAnimatorController> m_Controller;
    std::vector<AnimationClipOverride> m_Clips;

private:
    // The overridden controller; none when the chain of overrides does not
    // end in a controller of another kind.
    RuntimeAnimatorController* Target() const;

    LudraEngine::Animation::AnimationSetBindings* m_AnimationSetBindings = nullptr;
    cobrel::memory::CobrelAllocator m_BindingAllocator;
    UserListNode m_ControllerNode;
};

void RegisterClass_AnimatorOverrideController();
