#include "Runtime/Animation/Animation.h"

#include <type_traits>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"

namespace
{
// The references are stored strongly: loading the component loads its clips.
constexpr int kStrongReferenceMeta = 0x800;
}  // namespace

template <class TransferFunction>
void Animation::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Animation, "m_Animation", kStrongReferenceMeta);
    transfer.Transfer(m_Animations, "m_Animations", kStrongReferenceMeta);
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
    {
        // Version 2 culled with a flag.
        if (transfer.IsVersionSmallerOrEqual(2) && !transfer.IsVersionSmallerOrEqual(1))
        {
            bool onlyIfVisible = false;
            transfer.Transfer(onlyIfVisible, "m_AnimateOnlyIfVisible");
            m_CullingType = onlyIfVisible ? kCulling_BasedOnRenderers : kCulling_AlwaysAnimate;
        }
    }
    transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically", kStrongReferenceMeta);
    transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
    transfer.Align();
    transfer.Transfer(m_CullingType, "m_CullingType");
    // The two bounds-based culling kinds of old data cull by renderers now.
    if constexpr (TransferFunction::kIsReading)
    {
        if (m_CullingType == 2 || m_CullingType == 3)
            m_CullingType = kCulling_BasedOnRenderers;
    }
}

const ObjectTransferRedirects<Animation> Animation::kTransferRedirects;

void Animation::RegisterClass()
{
    RegisterObjectClass<Animation>("Animation", false);
}

void RegisterClass_Animation()
{
    RegisterInitializeClassCallback(ClassID_Animation, &Animation::RegisterClass, nullptr, nullptr, nullptr);
}
