// What an action gives and what it takes: awards (an item and an amount)
// and their lists from the server, the displayable pack of a list, demands
// (an item, an amount and whether it is taken or only required) checked
// against what the player holds, and the action results that carry both.
//
// Every award and demand names its item by id or alias and reads its name,
// alias and kind from the item registry. "Not held" is an answer: an award
// of an item without a model reports the kind NULL and is dropped by lists
// and packs; a demand of an item of no known kind is unmet.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/basal/domain/ZuvActions.h"
#include "vask/zuv/basal/shared/MainTypes.h"

namespace dto
{
class ActionResultDTO;
class AwardDTO;
class AwardListDTO;
class DemandResultDTO;
}  // namespace dto

namespace vask::core
{
class BytesList;
}

namespace vask::zuv::basal::domain
{
enum class ZuvDemandType : int32_t
{
    COST_DEMAND = 1,  // taken from the player
    RECV_DEMAND = 2,  // only to be held
};
KELTO_ENUM(ZuvDemandType)

class Award : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    void Ctor() {}
    void Ctor(int32_t id, int32_t num);
    void Ctor(System::String* name, int32_t num);
    void Ctor(dto::AwardDTO* record);

    // ItemID, Alias and Name are read from the model (NullReferenceException
    // without one); the setters set what the model is looked up by.
    KELTO_PROPERTY_DECL(int32_t, ItemID, ;, { itemID = value; })
    KELTO_PROPERTY_DECL(System::String*, Alias, ;, { alias = value; })
    KELTO_PROPERTY_GET_DECL(System::String*, Name, ;)
    // The server's kind when it gave one, else the model's (then kept), else
    // NULL (not kept, so that a model registered later is found).
    KELTO_PROPERTY_DECL(ZuvItemType, ItemType, ;, { itemType = value; })
    KELTO_PROPERTY_DECL(int32_t, Num, { return num; }, { num = value; })
    KELTO_PROPERTY_GET_DECL(ResourcesType, ResourceType, { return static_cast<ResourcesType>(get_ItemID()); })

    // The model by id when the award has no alias, else by alias; none when
    // the registry has no such model (asked again on the next call).
    KELTO_OVERLOAD_DECL(ItemModel*, GetModel, ());
    template <class T>
    T* GetModel()
    {
        return Kelto::Cast<T>(GetModel());
    }

    KELTO_METHOD_DECL(bool, IsResource, ()) { return get_ItemType() == ZuvItemType::RESOURCES; }
    KELTO_METHOD_DECL(bool, IsGoods, ()) { return get_ItemType() == ZuvItemType::GOODS; }
    KELTO_METHOD_DECL(bool, IsEquip, ()) { return get_ItemType() == ZuvItemType::EQUIP; }
    KELTO_METHOD_DECL(bool, IsExp, ()) { return get_ItemType() == ZuvItemType::EXP; }
    KELTO_METHOD_DECL(bool, IsVIPExp, ()) { return get_ItemType() == ZuvItemType::VIP_EXP; }
    KELTO_METHOD_DECL(bool, IsFighter, ());
    // Goods, resources, experience, equipment, fighters and VIP experience.
    KELTO_METHOD_DECL(bool, CanShowAward, ());

    // Awards of one item are equal, whatever their amounts.
    bool Equals(System::Object* other) override;
    int32_t GetHashCode() override;

    KELTO_MEMBER(ItemModel*, model, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, itemID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, alias, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(ZuvItemType, itemType, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, num, .Flags(Kelto::kFieldPrivate));
};

class AwardList : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using List = System::Collections::Generic::List<Award*>;
    using Map = System::Collections::Generic::Dictionary<int32_t, Award*>;

    // The awards of items the registry has, in order; none for an absent
    // message or list. The map keeps the last award of each item.
    void Ctor(dto::AwardListDTO* record);
    KELTO_METHOD_DECL(static AwardList*, Create, (dto::AwardListDTO* record));

    KELTO_METHOD_DECL(List*, GetAwardList, ()) { return awardList; }
    KELTO_METHOD_DECL(Award*, GetFirstAward, ());
    KELTO_METHOD_DECL(bool, HasAward, (int32_t id)) { return awardMap->ContainsKey(id); }
    // KeyNotFoundException for an item without award.
    KELTO_METHOD_DECL(Award*, GetAward, (int32_t id)) { return awardMap->get_Item(id); }
    // A new list of the awards of the kind, in order.
    KELTO_METHOD_DECL(List*, GetAwardByZuvItemType, (ZuvItemType type));

    KELTO_MEMBER(List*, awardList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Map*, awardMap, .Flags(Kelto::kFieldPrivate));
};

class AwardPack : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using List = AwardList::List;
    // Negative, zero or positive as the first award goes before, beside or after the second.
    using Comparer = Kelto::Delegate<int32_t(Award*, Award*)>;

    // A copy of the list (ArgumentNullException for none).
    void Ctor(List* awards);
    // Keeps only the displayable awards, for good, sorted by the comparer
    // when one is given; the pack's own list.
    KELTO_METHOD_DECL(List*, GetAwardList, (Comparer* comparer = nullptr));
    KELTO_PROPERTY_GET_DECL(int32_t, AwardNum, { return GetAwardList()->get_Count(); })
    KELTO_METHOD_DECL(bool, HasAward, ()) { return get_AwardNum() > 0; }
    System::String* ToString() override;

    KELTO_MEMBER(List*, awardList, .Flags(Kelto::kFieldPrivate));
};

class DemandResult : public System::Object, public XSerializable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<XSerializable>()))
public:
    // The longest binary form.
    static constexpr int32_t kMaxBytes = 1024;

    // Empty, for ForBytes.
    void Ctor();
    // From the server: the kind derived from the id (NULL for an id of no
    // kind, logged), the alias of the registry's model when it has one.
    void Ctor(dto::DemandResultDTO* record);
    // Configured costs: the registry's model of the id or alias
    // (ArgumentException when it has none); a cost demand.
    void Ctor(int32_t id, int32_t expect);
    void Ctor(System::String* name, int32_t expect);

    // Decoded from the window's start; the window moves past what was read.
    static DemandResult* ForBytes(vask::core::ArraySegment& window);

    KELTO_METHOD_DECL(int32_t, GetItemID, ()) { return itemID; }
    KELTO_METHOD_DECL(System::String*, GetAlias, ()) { return alias; }
    KELTO_METHOD_DECL(ZuvItemType, GetItemType, ()) { return itemType; }
    KELTO_METHOD_DECL(ZuvDemandType, GetDemandType, ()) { return demandType; }
    KELTO_METHOD_DECL(int32_t, GetExpectValue, ()) { return expectValue; }
    KELTO_METHOD_DECL(ResourcesType, GetResourceType, ()) { return static_cast<ResourcesType>(itemID); }
    // The registry's model of the id (ArgumentException when it has none).
    KELTO_OVERLOAD_DECL(ItemModel*, GetItemModel, ());
    template <class T>
    T* GetItemModel()
    {
        return Kelto::Cast<T>(GetItemModel());
    }
    KELTO_METHOD_DECL(System::String*, GetName, ());
    KELTO_METHOD_DECL(bool, IsResource, ()) { return itemType == ZuvItemType::RESOURCES; }
    KELTO_METHOD_DECL(bool, IsGoods, ()) { return itemType == ZuvItemType::GOODS; }

    // The amount held: the goods' count, the resource's amount, 0 for
    // anything else.
    KELTO_METHOD_DECL(int32_t, GetCurrentValue, ());
    // An item of no known kind is never met.
    KELTO_METHOD_DECL(bool, IsSatisfy, ());
    // A resource's display name (KeyNotFoundException for a resource
    // without one); empty for other items.
    KELTO_METHOD_DECL(System::String*, GetResourceDesc, ());

    // id, alias, amount, kind and demand type: unsigned varints without
    // zigzag and the format's text, at most kMaxBytes.
    vask::core::BytesList* Serialize() override;
    void Deserialize(vask::core::ArraySegment& window) override;

    KELTO_MEMBER(int32_t, itemID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, alias, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, expectValue, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(ZuvItemType, itemType, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(ZuvDemandType, demandType, .Flags(Kelto::kFieldPrivate));

private:
    void FromModel(ItemModel* model, int32_t expect);
};

class ActionResult : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Demands = System::Collections::Generic::List<DemandResult*>;

    // The demands in order (none for an absent list) and the award list when
    // the message has one.
    void Ctor(dto::ActionResultDTO* record);
    KELTO_METHOD_DECL(static ActionResult*, Create, (dto::ActionResultDTO* record));

    KELTO_METHOD_DECL(ZuvAction, GetAction, ()) { return action; }
    KELTO_METHOD_DECL(Demands*, GetDemandResultList, ()) { return demandResultList; }
    KELTO_METHOD_DECL(AwardList*, GetAwardList, ()) { return awardList; }
    // Each the first match, or none.
    KELTO_METHOD_DECL(DemandResult*, GetFirstCostDemandResult, ());
    KELTO_METHOD_DECL(DemandResult*, GetDemandResultByDemandType, (ZuvDemandType type));
    KELTO_METHOD_DECL(DemandResult*, GetResourceDemandResult, (ResourcesType type));
    KELTO_METHOD_DECL(DemandResult*, GetFirstResourceDemandResult, ());

    KELTO_MEMBER(AwardList*, awardList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(ZuvAction, action, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Demands*, demandResultList, .Flags(Kelto::kFieldPrivate));
};
}  // namespace vask::zuv::basal::domain
