// One row of the formation table: a kind of lineup (campaign, arena attack,
// a trial ...), whether the lord must stand in it and which fighters it
// takes (lowest level, star and quality, a barred gender). The row's item id
// is the kind's FormationID.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/fighter/module/Fighter.h"

namespace vask::zuv::formation
{
class FormationModelImpl : public basal::domain::ItemModel
{
    KELTO_SCRIPT_CLASS(basal::domain::ItemModel)
public:
    using Indexes = System::Collections::Generic::List<int64_t>;

    void Ctor();

    // The table's keys.
    KELTO_PROPERTY_DECL(int32_t, ItemID, override { return itemID; }, { itemID = value; })
    KELTO_PROPERTY_DECL(System::String*, Alias, override { return alias; }, { alias = value; })
    KELTO_PROPERTY_DECL(System::String*, Name, override { return name; }, { name = value; })
    KELTO_PROPERTY_DECL(System::String*, Desc, override { return desc; }, { desc = value; })
    // A boolean word (any letter case); any other text raises (FormatException).
    KELTO_PROPERTY_DECL(System::String*, IsNeedLord, ;, ;)
    KELTO_PROPERTY_DECL(int32_t, LowestLevel, { return lowestLevel; }, { lowestLevel = value; })
    KELTO_PROPERTY_DECL(int32_t, LowestStar, { return lowestStar; }, { lowestStar = value; })
    // Empty, or a Gender member's name.
    KELTO_PROPERTY_DECL(System::String*, LimitGender, { return gender; }, { gender = value; })
    // A FighterQuality member's name; another text raises (ArgumentException).
    KELTO_PROPERTY_DECL(System::String*, LowestQuality, ;, ;)

    basal::domain::ZuvItemType get_ItemType() override { return basal::domain::ZuvItemType::FORMATION; }
    KELTO_METHOD_DECL(fighter::FormationID, get_FormationID, ()) { return static_cast<fighter::FormationID>(itemID); }
    KELTO_METHOD_DECL(bool, get_NeedLord, ()) { return needLord; }
    KELTO_METHOD_DECL(basal::domain::FighterQuality, get_Quality, ()) { return quality; }
    // A new six-place list on every call: the roster's first lord at place 2
    // when the kind needs the lord (and the roster holds one), else zeros.
    KELTO_METHOD_DECL(Indexes*, get_IndexList, ());

    KELTO_MEMBER(int32_t, itemID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, alias, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, name, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, needLord, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, lowestStar, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, lowestLevel, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(basal::domain::FighterQuality, quality, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, gender, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, desc, .Flags(Kelto::kFieldPrivate));
};
}  // namespace vask::zuv::formation
