// The goods the player holds: one stack per goods row (a stack's ID is its
// item id widened), the inventory that holds the stacks (GoodsOwner) and its
// working copy for the sell screens with the stacks chosen for sale
// (SellGoodsOwner).
//
// The server's counts replace the local ones: game data adds the stacks not
// yet held, each goods alteration sets one stack's count (making the stack
// when needed); stacks are never removed, and an empty stack counts as not
// held. Owners are made on the domain phase's worker and used on the main
// thread only.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/modules/package/GoodsTypes.h"

namespace dto
{
class GoodsAlterDTO;
class GoodsListDTO;
}  // namespace dto

namespace vask::zuv::package
{
class GoodsModel;

class Goods : public System::Object, public basal::domain::Item
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<basal::domain::Item>()))
public:
    // An empty stack; the creator sets ItemID, ID and Number.
    void Ctor() {}

    int32_t get_ItemID() override { return ItemID; }
    int64_t get_ID() override { return ID; }
    basal::domain::ZuvItemType get_ItemType() override { return basal::domain::ZuvItemType::GOODS; }

    // The row of ItemID, kept after the first call (the registry's
    // ArgumentException for an id of no row).
    KELTO_METHOD_DECL(GoodsModel*, GetModel, ());
    KELTO_METHOD_DECL(System::String*, get_Alias, ());
    KELTO_METHOD_DECL(package::GoodsType, get_GoodsType, ());
    KELTO_METHOD_DECL(bool, IsEmpty, ()) { return Number == 0; }
    KELTO_METHOD_DECL(basal::domain::Quality, GetGoodsQuality, ());
    KELTO_METHOD_DECL(int32_t, get_FighterExpNum, ());
    KELTO_METHOD_DECL(int32_t, GetWareMagicExp, ());
    KELTO_METHOD_DECL(int32_t, GetWareStarExp, ());
    KELTO_METHOD_DECL(int32_t, GetWareStar, ());
    KELTO_METHOD_DECL(int32_t, GetWeightedValue, ());
    KELTO_METHOD_DECL(int32_t, GetSellPrice, ());
    // Whether the stack holds what its first composition target's first
    // goods cost expects (false without a goods target or such a cost).
    KELTO_METHOD_DECL(bool, CanDoComposited, ());
    KELTO_METHOD_DECL(int32_t, CanDoCompositedWeight, ()) { return CanDoComposited() ? 1 : 0; }

    KELTO_MEMBER(GoodsModel*, model, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(int64_t, ID);
    KELTO_MEMBER(int32_t, Number);
};

class GoodsOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using GoodsList = System::Collections::Generic::List<Goods*>;
    using IdMap = System::Collections::Generic::Dictionary<int64_t, Goods*>;
    using AliasMap = System::Collections::Generic::Dictionary<System::String*, Goods*>;
    using TypeMap = System::Collections::Generic::Dictionary<package::GoodsType, GoodsList*>;
    using Types = System::Collections::Generic::List<package::GoodsType>;
    using Texts = System::Collections::Generic::List<System::String*>;
    using Models = System::Collections::Generic::List<GoodsModel*>;

    void Ctor();

    // Into all four containers, the type's list kept in weighted order; a
    // stack whose ID is held already changes nothing. The registry's
    // ArgumentException for an id of no row (nothing is changed then).
    KELTO_METHOD_DECL(void, AddGoods, (Goods * goods));
    // The stack of the alteration's goods takes its count, made first when
    // not held. A negative count is refused (ArgumentOutOfRangeException)
    // and changes nothing: counts from the server are bounded, and no stack
    // holds less than none.
    KELTO_METHOD_DECL(void, updateGoods, (dto::GoodsAlterDTO * dto));

    // The live list of every stack, empty ones too, in the order added.
    KELTO_METHOD_DECL(GoodsList*, GetGoodsList, ()) { return goodsList; }
    // KeyNotFoundException for an ID or alias of no stack: ask HasGoods first.
    KELTO_METHOD_DECL(Goods*, GetGoodsByID, (int64_t id));
    KELTO_METHOD_DECL(Goods*, GetGoodsByAlias, (System::String * alias));
    // Held means a stack with a count above 0.
    KELTO_OVERLOAD_DECL(bool, HasGoods, (int64_t id));
    KELTO_OVERLOAD_DECL(bool, HasGoods, (System::String * alias));
    // 0 for a goods without a stack.
    KELTO_OVERLOAD_DECL(int32_t, GetGoodsNum, (int64_t itemID));
    KELTO_OVERLOAD_DECL(int32_t, GetGoodsNum, (System::String * alias));
    // Whether `value` more would pass the row's stack limit; false for a
    // goods not held.
    KELTO_OVERLOAD_DECL(bool, IsOverlap, (System::String * alias, int32_t value));
    KELTO_OVERLOAD_DECL(bool, IsOverlap, (int32_t itemID, int32_t value));
    // New lists of the held (non-empty) stacks in weighted order: of one
    // type, of several types merged into one order, of the aliases given
    // (an alias without a stack skipped, one given twice listed twice).
    KELTO_OVERLOAD_DECL(GoodsList*, GetGoodsListByGoodsType, (package::GoodsType type));
    KELTO_OVERLOAD_DECL(GoodsList*, GetGoodsListByGoodsType, (Types * typeList));
    KELTO_METHOD_DECL(GoodsList*, GetGoodsListByGoodsAlias, (Texts * aliasList));

    // The registry's goods rows.
    KELTO_STATIC_OVERLOAD_DECL(GoodsModel*, GetModel, (System::String * alias));
    KELTO_STATIC_OVERLOAD_DECL(GoodsModel*, GetModel, (int32_t itemID));
    KELTO_METHOD_DECL(static Models*, GetGoodsModelList, ());
    KELTO_METHOD_DECL(static Models*, GetGoodsModelByType, (package::GoodsType type));
    // Higher weight first: b's weight minus a's.
    KELTO_METHOD_DECL(static int32_t, CompareByWeighted, (Goods * a, Goods* b));
    // Sorts the list in place in weighted order (stable).
    static void SortByWeighted(GoodsList* list);

    // The game data's inventory: one new stack per entry into each owner
    // given (either may be none), a stack already held left as it is. An
    // entry of an id of no row is logged and skipped.
    static void AddGameGoods(dto::GoodsListDTO* list, GoodsOwner* owner, GoodsOwner* sellOwner);
    // The goods alterations of a reply's block, each to the inventory and
    // then to the working copy, followed by one onGoodsChanged with the
    // inventory as sender; nothing at all when the block has no goods
    // alterations. An alteration the owners refuse (an id of no row, a
    // negative count) is logged and the others still apply.
    static void ApplyAlterations(System::Object* message);
    // Demands of goods count what the registered inventory holds, and its
    // stack limits answer whether awards would fit.
    static void InstallGoodsCount();

    KELTO_MEMBER(GoodsList*, goodsList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(IdMap*, goodsMap_ID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(AliasMap*, goodsMap_alias, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(TypeMap*, goodsMap_goodsType, .Flags(Kelto::kFieldPrivate));

private:
    Goods* FindGoods(int64_t id);
    Goods* FindGoods(System::String* alias);
};

class SellGoodsOwner : public GoodsOwner
{
    KELTO_SCRIPT_CLASS(GoodsOwner)
public:
    using SellMap = System::Collections::Generic::Dictionary<int32_t, Goods*>;

    void Ctor();

    // The sale list only.
    KELTO_OVERLOAD_DECL(bool, HasGoods, (int32_t itemID)) { return sellGoodsMap->ContainsKey(itemID); }
    using GoodsOwner::HasGoods;
    // None when the item is not on the sale list.
    KELTO_METHOD_DECL(Goods*, GetGoods, (int32_t itemID));
    // Under the stack's item id, replacing an entry there.
    KELTO_METHOD_DECL(void, SetSellGoods, (Goods * goods));
    KELTO_METHOD_DECL(void, RemoveGoods, (int32_t itemID)) { sellGoodsMap->Remove(itemID); }
    KELTO_METHOD_DECL(void, RemoveAllGoods, ()) { sellGoodsMap->Clear(); }
    // A new list of the sale list's stacks in weighted order.
    KELTO_METHOD_DECL(GoodsList*, GetSellGoodsList, ());

    KELTO_MEMBER(SellMap*, sellGoodsMap, .Flags(Kelto::kFieldPrivate));
};
}  // namespace vask::zuv::package
