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
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/main/tips/ToolTips.h"
#include "vask/zuv/package/icon/PackageIconController.h"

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
// The award's item id for its goods icon; 0 (no item: the plain frame, no
// picture, no tip) for an award of an item the tables lack.
inline int32_t IconItemID(basal::domain::Award* award)
{
    return award != nullptr && award->GetModel() != nullptr ? award->get_ItemID() : 0;
}

// The item tip of a goods icon's item (an empty extra text); nothing for an
// icon without an item, or for an item the tables lack (its frame is empty).
inline void ShowIconTip(LudraEngine::GameObject* icon)
{
    auto* shown = PartOf<package::PackageIconController>(icon);
    basal::domain::ItemModelOwner* rows = basal::domain::DomainUtil::get_ItemModelOwner();
    basal::domain::ItemModel* row = nullptr;
    if (shown == nullptr || rows == nullptr || !rows->TryGetModel(shown->get_ItemID(), row))
        return;
    main::ToolTipsManager::GetInstance()->ShowTips(shown->get_ItemID(), System::String::Empty());
}
}  // namespace vask::zuv::campaign::parts
