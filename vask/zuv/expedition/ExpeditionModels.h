// The expedition's two level tables: the chain's rows with their map
// position and pass awards, the first amount of which comes from a Lua coin
// rule at the player's level, and the challenge levels' rows.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "LudraEngine/Vector2.h"

namespace vask::core
{
class LuaObject;
}
namespace vask::zuv::basal::domain
{
class Award;
}

namespace vask::zuv::expedition
{
class ExpeditionLevelsModel : public basal::domain::ItemModel
{
    KELTO_SCRIPT_CLASS(basal::domain::ItemModel)
public:
    using Texts = System::Collections::Generic::List<System::String*>;
    using Numbers = System::Collections::Generic::List<int32_t>;
    using Awards = System::Collections::Generic::List<basal::domain::Award*>;

    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(System::String*, Alias);
    KELTO_MEMBER(System::String*, Name);
    KELTO_MEMBER(System::String*, Desc);
    KELTO_MEMBER(int32_t, PosX);
    KELTO_MEMBER(int32_t, PosY);
    KELTO_MEMBER(Texts*, GainAwardAliasList);
    KELTO_MEMBER(Numbers*, GainAwardNumList);
    KELTO_MEMBER(Awards*, awardList, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(vask::core::LuaObject*, lua);

    int32_t get_ItemID() override { return ItemID; }
    System::String* get_Alias() override { return Alias; }
    basal::domain::ZuvItemType get_ItemType() override { return basal::domain::ZuvItemType::EXPEDITION_LEVELS; }
    System::String* get_Name() override { return Name; }
    System::String* get_Desc() override { return Desc; }

    KELTO_METHOD_DECL(LudraEngine::Vector2, GetPosition, ());
    // Made once: the first amount becomes the coin rule's at the player's
    // level then (the row's list itself changes), one award per alias with
    // the amount of its index; aliases past the amounts are left out (a
    // row of the table's bytes, not trusted to be whole).
    KELTO_METHOD_DECL(Awards*, GetAwardList, ());
    // The coin rule of the row's id at the level; a rule that fails or gives
    // a number outside 32 bits gives 0.
    KELTO_METHOD_DECL(int32_t, GetCoinNum, (int32_t level));
    KELTO_METHOD_DECL(static vask::core::LuaObject*, GetLua, ());
};

class ExpeditionChallangeLevelsModel : public basal::domain::ItemModel
{
    KELTO_SCRIPT_CLASS(basal::domain::ItemModel)
public:
    using Texts = ExpeditionLevelsModel::Texts;
    using Numbers = ExpeditionLevelsModel::Numbers;
    using Awards = ExpeditionLevelsModel::Awards;

    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(System::String*, Alias);
    KELTO_MEMBER(System::String*, Name);
    KELTO_MEMBER(System::String*, Desc);
    KELTO_MEMBER(Texts*, GainAwardAliasList);
    KELTO_MEMBER(Numbers*, GainAwardNumList);
    KELTO_MEMBER(Awards*, awardList, .Flags(Kelto::kFieldPrivate));

    int32_t get_ItemID() override { return ItemID; }
    System::String* get_Alias() override { return Alias; }
    basal::domain::ZuvItemType get_ItemType() override
    {
        return basal::domain::ZuvItemType::EXPEDITION_CHALLANGE_LEVELS;
    }
    System::String* get_Name() override { return Name; }
    System::String* get_Desc() override { return Desc; }

    // Made once: one award per alias with the amount of its index.
    KELTO_METHOD_DECL(Awards*, GetAwardList, ());
};

// A level's coin award as a row (script namespace vask.zuv.domain): no
// table fills it and nothing of the expedition reads it. Of no item kind
// (0), without a description.
class ExpLevelsAwardModel : public basal::domain::ItemModel
{
    KELTO_SCRIPT_CLASS(basal::domain::ItemModel)
public:
    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(System::String*, Alias);
    KELTO_MEMBER(System::String*, Name);
    KELTO_MEMBER(System::String*, CoinNum);

    int32_t get_ItemID() override { return ItemID; }
    System::String* get_Alias() override { return Alias; }
    basal::domain::ZuvItemType get_ItemType() override { return static_cast<basal::domain::ZuvItemType>(0); }
    System::String* get_Name() override { return Name; }
    System::String* get_Desc() override { return System::String::Empty(); }
};
}  // namespace vask::zuv::expedition
