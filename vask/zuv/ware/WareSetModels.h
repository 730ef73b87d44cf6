// The rows of a fighter kind's ware set (WareArmStoreModel: its ware rows
// by slot and its fetters) and of a fetter (FetterModel: ability bonuses
// bound to one ware row of the set and a star level). Member names are read
// when asked.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/basal/domain/Vocabularies.h"

namespace vask::zuv::ware
{
class WareModel;

class FetterModel : public basal::domain::ItemModel
{
    KELTO_SCRIPT_CLASS(basal::domain::ItemModel)
public:
    using Numbers = System::Collections::Generic::List<int32_t>;
    using Texts = System::Collections::Generic::List<System::String*>;
    using Abilities = System::Collections::Generic::List<basal::domain::Ability*>;

    void Ctor();
    int32_t get_ItemID() override { return ItemID; }
    System::String* get_Alias() override { return Alias; }
    basal::domain::ZuvItemType get_ItemType() override { return basal::domain::ZuvItemType::FETTER; }
    System::String* get_Name() override { return Kelto::Str(""); }
    System::String* get_Desc() override { return Desc; }
    // A new list, one per position of the shorter list (ArgumentException
    // for a name of no ability).
    KELTO_METHOD_DECL(Abilities*, GetAbilityList, ());

    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(System::String*, Alias);
    KELTO_MEMBER(System::String*, Desc);
    KELTO_MEMBER(System::String*, Title);
    KELTO_MEMBER(System::String*, WareAlias);
    KELTO_MEMBER(int32_t, Star);
    KELTO_MEMBER(Texts*, AbilityAliasList);
    KELTO_MEMBER(Numbers*, AbilityValueList);
};

class WareArmStoreModel : public basal::domain::ItemModel
{
    KELTO_SCRIPT_CLASS(basal::domain::ItemModel)
public:
    using Texts = System::Collections::Generic::List<System::String*>;
    using Wares = System::Collections::Generic::List<WareModel*>;
    using Fetters = System::Collections::Generic::List<FetterModel*>;

    void Ctor();
    int32_t get_ItemID() override { return ItemID; }
    System::String* get_Alias() override { return Alias; }
    basal::domain::ZuvItemType get_ItemType() override { return basal::domain::ZuvItemType::WARE_ARM_STORE; }
    System::String* get_Name() override { return Kelto::Str(""); }
    System::String* get_Desc() override { return Desc; }
    // New lists of the rows by alias, in the set's order (the registry's
    // ArgumentException for an alias of no row).
    KELTO_METHOD_DECL(Wares*, GetWareModelList, ());
    KELTO_METHOD_DECL(Fetters*, GetFetterModelList, ());

    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(System::String*, Alias);
    KELTO_MEMBER(System::String*, Desc);
    KELTO_MEMBER(Texts*, WareAliasList);
    KELTO_MEMBER(Texts*, FetterAliasList);
};
}  // namespace vask::zuv::ware
