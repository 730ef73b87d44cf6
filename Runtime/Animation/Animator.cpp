#include "Runtime/Animation/Animator.h"

#include <type_traits>

#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/HumanTrait.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"

namespace
{
// Set on the flags the inspector shows only in its debug view.
constexpr int kDebugOnlyMeta = 0x800000;
}  // namespace

template <class TransferFunction>
void Animator::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Avatar, "m_Avatar");
    transfer.Transfer(m_Controller, "m_Controller");
    transfer.Transfer(m_CullingMode, "m_CullingMode");
    transfer.Transfer(m_UpdateMode, "m_UpdateMode");
    transfer.Transfer(m_ApplyRootMotion, "m_ApplyRootMotion", kDebugOnlyMeta);
    transfer.Transfer(m_LinearVelocityBlending, "m_LinearVelocityBlending", kDebugOnlyMeta);
    transfer.Align();
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
    {
        // Old data chose physics-rate updates with a flag.
        if (transfer.IsVersionSmallerOrEqual(2))
        {
            bool animatePhysics = false;
            transfer.Transfer(animatePhysics, "m_AnimatePhysics");
            m_UpdateMode = animatePhysics ? 1 : 0;
        }
    }
    transfer.Transfer(m_HasTransformHierarchy, "m_HasTransformHierarchy", kDebugOnlyMeta);
    transfer.Transfer(m_AllowConstantClipSamplingOptimization, "m_AllowConstantClipSamplingOptimization");
    transfer.Align();
}

const ObjectTransferRedirects<Animator> Animator::kTransferRedirects;

void Animator::RegisterClass()
{
    RegisterObjectClass<Animator>("Animator", false);
}

void RegisterClass_Animator()
{
    // The human names come with the animator, as its scripts ask for them.
    RegisterInitializeClassCallback(ClassID_Animator, &Animator::RegisterClass, &HumanTrait::InitializeClass, nullptr,
                                    &HumanTrait::CleanupClass);
}
