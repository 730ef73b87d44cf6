// What the toolkit core asks of a scroll view, the control that moves a
// clipped panel's content by dragging: the interaction controls implement it.
#pragma once

#include "LudraEngine/Component.h"
#include "vask/widgets/core/BetterList.h"

namespace vask::widgets
{
class UIPanel;

class UIScrollView : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // The enabled scroll views; each adds itself while enabled.
    KELTO_STATIC_MEMBER(BetterList<UIScrollView*>*, list);
    static BetterList<UIScrollView*>* Enabled();

    // The panel it moves (on its own object).
    KELTO_METHOD_DECL(virtual UIPanel*, get_panel, ()) = 0;
    // True while pressed and its drag has started.
    KELTO_METHOD_DECL(virtual bool, get_isDragging, ()) = 0;
    // Brings the scroll bars in line with the content, recomputing its bounds
    // first when asked.
    KELTO_VIRTUAL_OVERLOAD_DECL(void, UpdateScrollbars, (bool recalculateBounds)) = 0;
    KELTO_OVERLOAD_DECL(void, UpdateScrollbars, ()) { UpdateScrollbars(true); }
    // Re-applies the scroll bars' values to the content's position.
    KELTO_METHOD_DECL(virtual void, UpdatePosition, ()) = 0;
};
}  // namespace vask::widgets
