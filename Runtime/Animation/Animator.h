// The component that plays a controller on its game object through an
// avatar. Here: what it stores (the avatar, the controller, culling and
// update modes, the root-motion flags) and how old data converts; the
// evaluation comes with the animator's update.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GameCode/Behaviour.h"

class Avatar;
class RuntimeAnimatorController;

class Animator final : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID_Animator;
    using Super = Behaviour;
    static void RegisterClass();
    static const ObjectTransferRedirects<Animator> kTransferRedirects;

    Animator(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    // The animator manager's lists come with the animator's update; until
    // then an enabled animator is registered nowhere.
    void AddToManager() override {}
    void RemoveFromManager() override {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    PPtr<Avatar> m_Avatar;
    PPtr<RuntimeAnimatorController> m_Controller;
    int32_t m_CullingMode = 0;
    int32_t m_UpdateMode = 0;
    bool m_ApplyRootMotion = true;
    bool m_LinearVelocityBlending = false;
    bool m_HasTransformHierarchy = true;
    bool m_AllowConstantClipSamplingOptimization = true;
};

void RegisterClass_Animator();
