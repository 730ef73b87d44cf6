#include "Runtime/Animation/AnimatorOverrideController.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"

namespace
{
const std::vector<StateBehaviourReference> kNoBehaviours;
const StateMachineBehaviourVectorDescription kNoDescription;
// Override controllers may override each other; a chain this long is a loop.
constexpr int kMaxOverrideChain = 32;
}  // namespace

RuntimeAnimatorController* AnimatorOverrideController::Target() const
{
    RuntimeAnimatorController* direct = m_Controller;
    RuntimeAnimatorController* link = direct;
    for (int i = 0; i < kMaxOverrideChain && link != nullptr; ++i)
    {
        if (link->GetClassID() != ClassID_AnimatorOverrideController)
            return direct;
        link = static_cast<AnimatorOverrideController*>(link)->m_Controller;
    }
    return nullptr;
}

template <class TransferFunction>
void AnimationClipOverride::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_OriginalClip, "m_OriginalClip");
    transfer.Transfer(m_OverrideClip, "m_OverrideClip");
}

template <class TransferFunction>
void AnimatorOverrideController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Controller, "m_Controller");
    transfer.Transfer(m_Clips, "m_Clips");
}

const ObjectTransferRedirects<AnimatorOverrideController> AnimatorOverrideController::kTransferRedirects;

const cobrel::animation::ControllerConstant* AnimatorOverrideController::GetAsset()
{
    RuntimeAnimatorController* controller = Target();
    return controller != nullptr ? controller->GetAsset() : nullptr;
}

std::vector<PPtr<AnimationClip>> AnimatorOverrideController::GetAnimationClips() const
{
    RuntimeAnimatorController* controller = Target();
    if (controller == nullptr)
        return {};
    std::vector<PPtr<AnimationClip>> clips = controller->GetAnimationClips();
    for (PPtr<AnimationClip>& clip : clips)
        for (const AnimationClipOverride& pair : m_Clips)
            if (pair.m_OriginalClip == clip)
            {
                clip = pair.m_OverrideClip;
                break;
            }
    return clips;
}

std::string AnimatorOverrideController::StringFromID(uint32_t id) const
{
    RuntimeAnimatorController* controller = Target();
    return controller != nullptr ? controller->StringFromID(id) : std::string();
}

const std::vector<StateBehaviourReference>& AnimatorOverrideController::GetBehaviours() const
{
    RuntimeAnimatorController* controller = Target();
    return controller != nullptr ? controller->GetBehaviours() : kNoBehaviours;
}

const StateMachineBehaviourVectorDescription& AnimatorOverrideController::GetStateMachineBehaviourVectorDescription()
    const
{
    RuntimeAnimatorController* controller = Target();
    return controller != nullptr ? controller->GetStateMachineBehaviourVectorDescription() : kNoDescription;
}

bool AnimatorOverrideController::HasMultiThreadedStateMachine() const
{
    RuntimeAnimatorController* controller = Target();
    return controller != nullptr && controller->HasMultiThreadedStateMachine();
}

void AnimatorOverrideController::RegisterClass()
{
    RegisterObjectClass<AnimatorOverrideController>("AnimatorOverrideController", false);
}

void RegisterClass_AnimatorOverrideController()
{
    RegisterInitializeClassCallback(ClassID_AnimatorOverrideController, &AnimatorOverrideController::RegisterClass,
                                    nullptr, nullptr, nullptr);
}
