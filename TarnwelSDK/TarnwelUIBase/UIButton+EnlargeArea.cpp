#include "TarnwelSDK/TarnwelUIBase/UIButton+EnlargeArea.h"

namespace tarnwel
{
void EnlargeAreaButton::setEnlargeEdgeWithTop(float top, float right, float bottom, float left)
{
    m_Top = top;
    m_Right = right;
    m_Bottom = bottom;
    m_Left = left;
}

CGRect EnlargeAreaButton::enlargedRect() const
{
    if (!m_Top || !m_Right || !m_Bottom || !m_Left)
        return bounds;
    return {bounds.x - *m_Left, bounds.y - *m_Top, bounds.width + *m_Left + *m_Right,
            bounds.height + *m_Top + *m_Bottom};
}

UIView* EnlargeAreaButton::HitTest(const CGPoint& point, const UIEvent* event)
{
    const CGRect area = enlargedRect();
    if (area == bounds)
        return UIButton::HitTest(point, event);
    // A hidden or untouchable button is skipped, as its superview would.
    if (IsHidden() || !userInteractionEnabled || alpha < 0.01f)
        return nullptr;
    return area.Contains(point) ? this : nullptr;
}
}  // namespace tarnwel
