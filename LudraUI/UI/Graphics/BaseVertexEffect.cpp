/*
 * Finds and remembers the graphic beside the effect and marks its vertices dirty on enable and
 * disable.
 */
#include "LudraUI/UI/Graphics/BaseVertexEffect.h"

#include "LudraUI/UI/Core/Graphic.h"

namespace LudraEngine::UI
{
Graphic* BaseVertexEffect::get_graphic()
{
    // The lookup is repeated for as long as no graphic has been found; MarkGraphicDirty then
    // simply does nothing.
    if (LudraEngine::Object::op_Inequality(m_Graphic, nullptr))
        return m_Graphic;
    m_Graphic = GetComponent<Graphic>();
    return m_Graphic;
}

void BaseVertexEffect::MarkGraphicDirty()
{
    Graphic* target = get_graphic();
    if (LudraEngine::Object::op_Inequality(target, nullptr))
        target->SetVerticesDirty();
}

void BaseVertexEffect::OnEnable()
{
    UIBehaviour::OnEnable();
    MarkGraphicDirty();
}

void BaseVertexEffect::OnDisable()
{
    MarkGraphicDirty();
    UIBehaviour::OnDisable();
}
}  // namespace LudraEngine::UI

KELTO_DEFINE(LudraEngine::UI::BaseVertexEffect)
