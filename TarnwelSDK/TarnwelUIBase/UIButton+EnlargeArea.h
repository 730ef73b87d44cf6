// A button whose touch area reaches past its bounds by a margin on each
// side, and pausing and resuming a timer. The floating assistant, the login
// notices and the web page screen use the first; the busy view the second.
#pragma once

#include <memory>
#include <optional>

#include "Platform/Native/UIKit/Controls.h"
#include "Platform/Native/UIKit/RunLoop.h"

namespace tarnwel
{
class EnlargeAreaButton : public UIButton
{
public:
    using UIButton::UIButton;

    void setEnlargeEdge(float margin) { setEnlargeEdgeWithTop(margin, margin, margin, margin); }
    void setEnlargeEdgeWithTop(float top, float right, float bottom, float left);
    // Drops one margin; the area is then the plain bounds.
    void forgetEnlargeEdge() { m_Left.reset(); }
    // The bounds grown by the margins, when all four are set.
    CGRect enlargedRect() const;
    // Inside the grown area the button itself answers, whatever lies in it.
    UIView* HitTest(const CGPoint& point, const UIEvent* event) override;

private:
    std::optional<float> m_Top, m_Right, m_Bottom, m_Left;
};

// A valid timer only: its next firing moves to the distant future, or to now.
inline void pauseTimer(NSTimer* timer)
{
    if (timer != nullptr && timer->IsValid())
        timer->Pause();
}
inline void resumeTimer(NSTimer* timer)
{
    if (timer != nullptr && timer->IsValid())
        timer->Resume();
}
}  // namespace tarnwel
