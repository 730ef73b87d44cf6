#include "vask/widgets/interaction/UIScrollView.h"

#include "vask/widgets/render/UIPanel.h"

namespace vask::widgets
{
BetterList<UIScrollView*>* UIScrollView::Enabled()
{
    if (list == nullptr)
        list = Kelto::New<BetterList<UIScrollView*>>();
    return list;
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UIScrollView)
