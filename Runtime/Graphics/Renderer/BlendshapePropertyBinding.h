// The animation binding of a skinned renderer's blend-shape weights: a curve
// attribute "blendShape." + channel name binds to that channel of the
// renderer's mesh, and its value is the renderer's weight there. A renderer
// whose mesh changes must be bound again by the animation system.
#pragma once

#include <string>

#include "Runtime/Interfaces/IAnimation.h"

class BlendshapePropertyBinding final : public IAnimationBinding
{
public:
    // The custom binding type the curves of class 137 carry.
    static constexpr int32_t kBindingType = 20;

    float GetFloatValue(const LudraEngine::Animation::BoundCurve& curve) const override;
    void SetFloatValue(const LudraEngine::Animation::BoundCurve& curve, float value) const override;
    // Blend shapes have no object-reference curves.
    void SetPPtrValue(const LudraEngine::Animation::BoundCurve&, int32_t) const override {}
    int32_t GetPPtrValue(const LudraEngine::Animation::BoundCurve&) const override { return 0; }
    bool GenerateBinding(const std::string& attribute, bool isObjectReferenceCurve,
                         LudraEngine::Animation::GenericBinding& out) const override;
    // The float bind type with the channel's index, or -1 without a mesh or
    // a channel of that name.
    int32_t BindValue(Object& target, const LudraEngine::Animation::GenericBinding& binding,
                      LudraEngine::Animation::BoundCurve& bound) const override;
    std::string SerializedPropertyPathToCurveAttribute(Object& target, const char* path) const override;
    std::string CurveAttributeToSerializedPath(Object& target,
                                               const LudraEngine::Animation::GenericBinding& binding) const override;
};

// Made and routed for class 137 when an animation module is there; taken
// away again at the class's clean-up.
void InitializeBlendShapeAnimationBindingInterface();
void CleanupBlendShapeAnimationBindingInterface();
