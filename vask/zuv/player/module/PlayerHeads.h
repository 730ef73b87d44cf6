// Head portraits: the portrait rows, and the portraits the local player may
// choose, grouped by the fighter rows that offer them: the lords' built-in
// ones of the player's gender (always open), and those of the generals and
// totems, each open once the roster holds that fighter at its first open
// quality. Built once after the fighter rows are registered.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/rows/FighterModel.h"

namespace vask::zuv::player
{
enum class HeadType : int32_t
{
    SYSTEM = 0,
    FIGHTER = 1,
    TOTEM = 2,
};
KELTO_ENUM(HeadType)

// One portrait; its item id is what a player's Head holds.
class HeadModel : public basal::domain::ItemModel
{
    KELTO_SCRIPT_CLASS(basal::domain::ItemModel)
public:
    KELTO_PROPERTY_DECL(int32_t, ItemID, override { return itemID; }, { itemID = value; })
    KELTO_PROPERTY_DECL(System::String*, Alias, override { return alias; }, { alias = value; })
    KELTO_PROPERTY_DECL(System::String*, Desc, override { return desc; }, { desc = value; })
    KELTO_PROPERTY_DECL(System::String*, Effect, { return effect; }, { effect = value; })
    System::String* get_Name() override { return desc; }
    basal::domain::ZuvItemType get_ItemType() override { return basal::domain::ZuvItemType::HEAD_PORTRAIT; }
    // The effect flag as a boolean word (FormatException for another text).
    KELTO_METHOD_DECL(bool, HasEffect, ());

    KELTO_MEMBER(int32_t, itemID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, alias, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, desc, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, effect, .Flags(Kelto::kFieldPrivate));
};

class RoleHeadOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Models = System::Collections::Generic::List<fighter::FighterModel*>;
    using Ids = System::Collections::Generic::List<int32_t>;
    using TypeMap = System::Collections::Generic::Dictionary<HeadType, Models*>;

    // The lord, general and totem rows of the registry, in its order.
    void Ctor();
    KELTO_METHOD_DECL(bool, HasModelList, (HeadType type)) { return RoleHeadMapByHeadType->ContainsKey(type); }
    KELTO_METHOD_DECL(Models*, GetHeadModelListByType, (HeadType type));
    // Every portrait of the group's rows, row by row and group by group.
    KELTO_METHOD_DECL(Ids*, GetHeadItemIDListByType, (HeadType type));
    // The built-in portraits of the gender's lords; none while there is no
    // lord row at all, an empty list for a gender without one.
    KELTO_METHOD_DECL(Ids*, GetSysHeadItemIDListByGender, (basal::domain::Gender gender));
    // The first built-in portrait of the gender; 0 without one.
    KELTO_METHOD_DECL(int32_t, GetFirstSysHeadByGender, (basal::domain::Gender gender));
    // A general's or totem's portrait is open once the roster holds that
    // fighter at or above the row's first open quality.
    KELTO_METHOD_DECL(static bool, IsOpen, (fighter::FighterModel * model));
    // The portrait to show for a player: its head unless none was chosen (0
    // or -1) or the portrait table does not hold it, then the gender's first
    // built-in one when there is one.
    KELTO_METHOD_DECL(static int32_t, GetHeadID, (int32_t head, basal::domain::Gender gender));

    KELTO_MEMBER(TypeMap*, RoleHeadMapByHeadType);

private:
    static void AddHeads(Ids* ids, fighter::FighterModel* model);
};
}  // namespace vask::zuv::player
