/*
 * Decides whether an ended touch is a tap and runs the actions registered for it. TouchEnded
 * checks the touch, stores where it ended in m_Location and calls RunActions; SimulateTap takes
 * the same last steps with the middle of the view.
 */
#include "Platform/Native/UIKit/Gestures.h"

#include <algorithm>
#include <cmath>

#include "Platform/Native/UIKit/Touches.h"

UIGestureRecognizer::~UIGestureRecognizer()
{
    // Unregisters from the view, which would otherwise keep a pointer to a destroyed recogniser.
    if (m_View != nullptr)
        m_View->RemoveGestureRecognizer(this);
}

void UIGestureRecognizer::RemoveTarget(const void* target)
{
    // Actions added through AddAction have a null target, so passing null removes all of those.
    m_Actions.erase(std::remove_if(m_Actions.begin(), m_Actions.end(), [&](const Action& a) { return a.target == target; }),
                    m_Actions.end());
}

CGPoint UIGestureRecognizer::LocationInView(const UIView* view) const
{
    if (m_View == nullptr || view == m_View)
        return m_Location;
    return m_View->ConvertPoint(m_Location, view);
}

void UIGestureRecognizer::RunActions()
{
    // An action may free the recogniser (with the view it sits on): the
    // ones after it then have nothing to run for.
    const std::vector<Action> actions = m_Actions;
    const std::weak_ptr<bool> alive = m_Alive;
    for (const Action& action : actions)
    {
        if (alive.expired())
            return;
        action.run(this);
    }
}

void UIGestureRecognizer::SimulateTap()
{
    if (!enabled || m_View == nullptr)
        return;
    m_Location = {m_View->bounds.x + m_View->bounds.width / 2, m_View->bounds.y + m_View->bounds.height / 2};
    RunActions();
}

bool UITapGestureRecognizer::TouchEnded(const UITouch& touch)
{
    if (!enabled || m_View == nullptr || touch.tapCount < numberOfTapsRequired)
        return false;
    const float dx = touch.location.x - touch.startLocation.x;
    const float dy = touch.location.y - touch.startLocation.y;
    // A move of 6 across and 8 down is exactly 10 long and still counts.
    if (std::sqrt(dx * dx + dy * dy) > kTapSlop)
        return false;
    m_Location = touch.LocationInView(m_View);
    if (!m_View->PointInside(m_Location, nullptr))
        return false;
    // Read before the actions run, since one of them may destroy this recogniser.
    const bool cancels = cancelsTouchesInView;
    RunActions();
    return cancels;
}
