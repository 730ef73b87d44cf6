// What components beside a canvas graphic implement to take part in its
// drawing: a material modifier rewrites the material the graphic renders
// with (every one on the object, in component order); a component told of
// its sibling graphic being enabled or disabled reacts to that.
#pragma once

#include "LudraEngine/Material.h"
#include "LudraUI/UI/UIAssembly.h"

namespace LudraEngine::UI
{
class IMaterialModifier
{
    KELTO_SCRIPT_INTERFACE()
public:
    KELTO_METHOD_DECL(virtual LudraEngine::Material*, GetModifiedMaterial, (LudraEngine::Material * baseMaterial)) = 0;

protected:
    ~IMaterialModifier() = default;
};

class IGraphicEnabledDisabled
{
    KELTO_SCRIPT_INTERFACE()
public:
    KELTO_METHOD_DECL(virtual void, OnSiblingGraphicEnabledDisabled, ()) = 0;

protected:
    ~IGraphicEnabledDisabled() = default;
};
}  // namespace LudraEngine::UI
