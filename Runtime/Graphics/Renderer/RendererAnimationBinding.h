// The animation bindings of every renderer: object-reference curves on
// "m_Materials.Array.data[<slot>]" swap the material in a slot, and float
// curves on "material.<property>[.<component>]" write one number of a
// material property into the renderer's property block, never into the
// shared material.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Interfaces/IAnimation.h"

class Renderer;

class RendererAnimationBinding final : public IAnimationBinding
{
public:
    static constexpr int32_t kBindingType = 21;

    float GetFloatValue(const LudraEngine::Animation::BoundCurve&) const override { return 0.0f; }
    void SetFloatValue(const LudraEngine::Animation::BoundCurve&, float) const override {}
    void SetPPtrValue(const LudraEngine::Animation::BoundCurve& curve, int32_t instanceID) const override;
    int32_t GetPPtrValue(const LudraEngine::Animation::BoundCurve& curve) const override;
    bool GenerateBinding(const std::string& attribute, bool isObjectReferenceCurve,
                         LudraEngine::Animation::GenericBinding& out) const override;
    int32_t BindValue(Object& target, const LudraEngine::Animation::GenericBinding& binding,
                      LudraEngine::Animation::BoundCurve& bound) const override;
};

class RendererMaterialAnimationBinding final : public IAnimationBinding
{
public:
    static constexpr int32_t kBindingType = 22;
    // The attribute: the property in bits 0-27, the component in 28-29, the kind in 30-31.
    enum Kind : uint32_t
    {
        kVector = 0,
        kColor = 1,
        kFloat = 2,
    };
    static uint32_t PropertyOf(uint32_t attribute) { return attribute & 0x0FFFFFFFu; }
    static uint32_t ComponentOf(uint32_t attribute) { return (attribute >> 28) & 3u; }
    static Kind KindOf(uint32_t attribute) { return Kind(attribute >> 30); }

    float GetFloatValue(const LudraEngine::Animation::BoundCurve& curve) const override;
    void SetFloatValue(const LudraEngine::Animation::BoundCurve& curve, float value) const override;
    void SetPPtrValue(const LudraEngine::Animation::BoundCurve&, int32_t) const override {}
    int32_t GetPPtrValue(const LudraEngine::Animation::BoundCurve&) const override { return 0; }
    bool GenerateBinding(const std::string& attribute, bool isObjectReferenceCurve,
                         LudraEngine::Animation::GenericBinding& out) const override;
    int32_t BindValue(Object& target, const LudraEngine::Animation::GenericBinding& binding,
                      LudraEngine::Animation::BoundCurve& bound) const override;
};

// Made and routed for class 25 when an animation module is there; taken away
// again at the class's clean-up.
void InitializeRendererAnimationBindingInterface();
void CleanupRendererAnimationBindingInterface();
