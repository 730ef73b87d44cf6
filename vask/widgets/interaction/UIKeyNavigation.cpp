#include "vask/widgets/interaction/UIKeyNavigation.h"

#include "LudraEngine/GameObject.h"

namespace vask::widgets
{
void UIKeyNavigation::OnEnable()
{
    if (list == nullptr)
        list = Kelto::New<BetterList<UIKeyNavigation*>>();
    list->Add(this);
}

void UIKeyNavigation::OnDisable()
{
    if (list != nullptr)
        list->Remove(this);
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UIKeyNavigation)
namespace vask::widgets
{
KELTO_DEFINE_ENUM(UIKeyNavigation::Constraint, ::Kelto::kGameAssembly, "vask.widgets", "UIKeyNavigation/Constraint")
}
