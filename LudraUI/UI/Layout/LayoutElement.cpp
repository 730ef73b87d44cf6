#include "LudraUI/UI/Layout/LayoutElement.h"

#include "LudraUI/UI/Layout/LayoutRebuilder.h"
#include "LudraUI/UI/Layout/LayoutSupport.h"

namespace LudraEngine::UI
{
LudraEngine::RequireComponent* LayoutElement::RequiredComponents()
{
    return RequireRectTransform();
}

void LayoutElement::Ctor()
{
    UIBehaviour::Ctor();
    m_IgnoreLayout = false;
    m_MinWidth = m_MinHeight = -1;
    m_PreferredWidth = m_PreferredHeight = -1;
    m_FlexibleWidth = m_FlexibleHeight = -1;
}

void LayoutElement::SetDirty()
{
    if (!IsActive())
        return;
    LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<LudraEngine::RectTransform*>(get_transform()));
}

void LayoutElement::OnEnable()
{
    UIBehaviour::OnEnable();
    SetDirty();
}

// Marked whatever IsActive says (it is already false here): the layout
// around must close the gap the element leaves.
void LayoutElement::OnDisable()
{
    LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<LudraEngine::RectTransform*>(get_transform()));
    UIBehaviour::OnDisable();
}
}  // namespace LudraEngine::UI

KELTO_DEFINE(LudraEngine::UI::LayoutElement)
