// The legacy animation component, which plays a list of clips directly.
// Here: what it stores (the default clip, the clip list, wrap mode, play on
// start, physics-rate updates, culling) and how old data converts; playing
// comes with the legacy animation.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GameCode/Behaviour.h"

class AnimationClip;

class Animation final : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID_Animation;
    using Super = Behaviour;
    static void RegisterClass();
    static const ObjectTransferRedirects<Animation> kTransferRedirects;

    enum CullingType
    {
        kCulling_AlwaysAnimate = 0,
        kCulling_BasedOnRenderers = 1,
    };

    Animation(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    // The animation manager's lists come with the legacy animation; until
    // then an enabled component is registered nowhere.
    void AddToManager() override {}
    void RemoveFromManager() override {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    PPtr<AnimationClip> m_Animation;
    std::vector<PPtr<AnimationClip>> m_Animations;
    int32_t m_WrapMode = 0;
    bool m_PlayAutomatically = true;
    bool m_AnimatePhysics = false;
    int32_t m_CullingType = kCulling_AlwaysAnimate;
};

void RegisterClass_Animation();
