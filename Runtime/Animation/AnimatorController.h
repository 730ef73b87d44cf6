// The controller asset loaded from files: the compiled graph in a blob of
// its own, the names behind the graph's identifiers, the clips its motions
// index and the script behaviours of its states. The animation-set bindings
// are built once from the graph and the clips and shared by every animator
// that plays the controller.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Serialize/Blobification/ChainedAllocator.h"
#include "Runtime/cobrel/generic/Memory.h"

class AnimatorController final : public RuntimeAnimatorController
{
public:
    static constexpr int32_t kClassID = ClassID_AnimatorController;
    using Super = RuntimeAnimatorController;
    static void RegisterClass();
    static void InitializeClass();
    static const ObjectTransferRedirects<AnimatorController> kTransferRedirects;

    AnimatorController(MemLabelId label, ObjectCreationMode mode);
    ~AnimatorController() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    // Null when the stored graph failed its checks (the controller then
    // has no layers) or was never read.
    const cobrel::animation::ControllerConstant* GetAsset() override;
    // Built on first use after a registered clip changed or went away.
    const LudraEngine::Animation::AnimationSetBindings* GetAnimationSetBindings() override;
    std::vector<PPtr<AnimationClip>> GetAnimationClips() const override { return m_AnimationClips; }
    std::vector<PPtr<AnimationClip>> GetAnimationClipsToRegister() const override { return m_AnimationClips; }
    std::string StringFromID(uint32_t id) const override;
    const std::vector<StateBehaviourReference>& GetBehaviours() const override { return m_StateMachineBehaviours; }
    const StateMachineBehaviourVectorDescription& GetStateMachineBehaviourVectorDescription() const override
    {
        return m_StateMachineBehaviourVectorDescription;
    }
    bool HasMultiThreadedStateMachine() const override { return m_MultiThreadedStateMachine; }

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void MainThreadCleanup() override;
    // Releases the graph, the bindings, the names, the clip and behaviour
    // lists at once.
    void ClearAsset();
    // A registered clip changed: the users hear of it, and the bindings,
    // which point into the clips, are built again on next use.
    void OnClipModified();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // For the content builder and tests: the graph is read into this
    // allocator; a set graph replaces what was read.
    cobrel::memory::ChainedAllocator& GetBlobAllocator() { return m_Allocator; }
    cobrel::animation::ControllerConstant* GetControllerForWriting() { return m_Controller; }
    void SetController(cobrel::animation::ControllerConstant* controller, uint32_t size);
    std::map<uint32_t, std::string>& GetTOS() { return m_TOS; }
    std::vector<PPtr<AnimationClip>>& GetAnimationClipList() { return m_AnimationClips; }
    std::vector<StateBehaviourReference>& GetBehaviourList() { return m_StateMachineBehaviours; }
    StateMachineBehaviourVectorDescription& GetBehaviourDescription()
    {
        return m_StateMachineBehaviourVectorDescription;
    }
    uint32_t GetControllerSize() const { return m_ControllerSize; }
    // How many times the bindings were built, for tests.
    uint32_t GetBindingBuildCount() const { return m_BindingBuilds; }

private:
    void BuildBindings();
    void DestroyBindings();
    void CheckControllerAfterRead();

    std::vector<PPtr<AnimationClip>> m_AnimationClips;
    cobrel::memory::ChainedAllocator m_Allocator;
    cobrel::animation::ControllerConstant* m_Controller = nullptr;
    uint32_t m_ControllerSize = 0;
    bool m_ControllerUsable = false;  // passed the checks after reading
    // Apart from the blob, so that bindings dropped for a changed clip are
    // given back at once.
    cobrel::memory::CobrelAllocator m_BindingAllocator;
    LudraEngine::Animation::AnimationSetBindings* m_AnimationSetBindings = nullptr;
    bool m_BindingsWanted = false;
    uint32_t m_BindingBuilds = 0;
    std::map<uint32_t, std::string> m_TOS;
    bool m_MultiThreadedStateMachine = true;
    StateMachineBehaviourVectorDescription m_StateMachineBehaviourVectorDescription;
    std::vector<StateBehaviourReference> m_StateMachineBehaviours;
};

void RegisterClass_AnimatorController();
