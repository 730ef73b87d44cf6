// The small steps the campaign's screens take on parts their prefabs may
// leave out: a component of a live object, a label written in a palette
// colour with the shadow, a grid laid out again, a text formatted with one
// number, and an award icon's item tip.
#pragma once

#include <cstdint>

#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/System/Text/CompositeFormat.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/main/commonicon/CommonIconController.h"
#include "vask/zuv/main/tips/ToolTips.h"

namespace vask::zuv::campaign::parts
{
// None for an absent or destroyed object.
template <class T>
T* PartOf(LudraEngine::GameObject* go)
{
    return LudraEngine::Object::op_Implicit(go) ? go->template GetComponent<T>() : nullptr;
}

// An absent label is skipped; a null text writes an empty one.
inline void Write(LudraEngine::GameObject* label, System::String* text, basal::domain::ZuvColor color)
{
    if (label != nullptr)
        basal::ZuvLudraUtil::SetLabelText(label, text != nullptr ? text : static_cast<System::String*>(Kelto::Str("")), color,
                                          vask::widgets::UILabel::Effect::Shadow);
}

inline void Reposition(LudraEngine::GameObject* grid)
{
    if (auto* layout = PartOf<vask::widgets::UIGrid>(grid))
        layout->Reposition();
}

inline System::String* Format(const char* format, int32_t value)
{
    System::Object* args[1] = {Kelto::Box(value)};
    return Kelto::FormatComposite(Kelto::Str(format), args, 1);
}
// The item tip of an icon's award (an empty extra text); nothing without one.
inline void ShowIconTip(LudraEngine::GameObject* icon)
{
    if (auto* common = PartOf<main::CommonIconController>(icon))
        common->ClickHandler(icon);
}
}  // namespace vask::zuv::campaign::parts
