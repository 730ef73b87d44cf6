// The shop module's rows: one per shop (ShopModel, with the shop rules that
// give its refresh hours and refresh costs), one per kind of shop goods
// (ShopGoodsModelImpl, found in the item registry by id) and the shop
// keeper's lines (ShopNPCSayModel); and ShopModelOwner, the shop rows by type.
//
// The shop rules are one Lua object of kShopRulesClass shared by all rows;
// each rule takes one integer and must answer a whole number in its range,
// anything else is an error (ArgumentOutOfRangeException for an argument,
// InvalidOperationException for an answer), never a guessed value.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/core/MessageMapping.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/domain/ZuvProtoExIDs.h"
#include "vask/zuv/shop/ShopTypes.h"

namespace vask::core
{
class LuaObject;
}

namespace vask::zuv::shop
{
class ShopModel : public basal::domain::ItemModel
{
    KELTO_SCRIPT_CLASS(basal::domain::ItemModel)
public:
    // The bounds of the rules' arguments and answers: an hour point is an
    // hour of today or tomorrow, a refresh count and a cost are counts.
    static constexpr int32_t kMaxHour = 48;
    static constexpr int32_t kMaxRefreshCount = 100000;
    static constexpr int32_t kMaxRefreshCost = 100000000;

    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(System::String*, Alias);
    // A ShopType member name; it also ends the names of the row's rules.
    KELTO_MEMBER(System::String*, ShopType);
    KELTO_MEMBER(System::String*, Desc);
    KELTO_MEMBER(System::String*, RefreshCostAlias);
    // A boolean word.
    KELTO_MEMBER(System::String*, CheckFirstTime);

    int32_t get_ItemID() override { return ItemID; }
    System::String* get_Alias() override { return Alias; }
    basal::domain::ZuvItemType get_ItemType() override { return basal::domain::ZuvItemType::SHOP; }
    System::String* get_Name() override { return Desc; }
    System::String* get_Desc() override { return Desc; }

    // ArgumentException for a text that names no shop type.
    KELTO_METHOD_DECL(shop::ShopType, GetShopType, ());
    // The shop owner's refresh count of the row's type.
    KELTO_METHOD_DECL(int32_t, GetRefreshTime, ());
    KELTO_METHOD_DECL(bool, IsFirstRefreshTime, ()) { return GetRefreshTime() <= 0; }
    KELTO_METHOD_DECL(bool, NeedToCheckFirstTime, ());
    KELTO_METHOD_DECL(bool, NeedToShowFirstRefreshTime, ());
    // The refresh-cost rule with the refreshes done (held to 0 ..
    // kMaxRefreshCount); an answer outside 0 .. kMaxRefreshCost is an error.
    KELTO_METHOD_DECL(int32_t, GetRefreshCostNum, ());
    // The player's resource type of the row named by RefreshCostAlias.
    KELTO_METHOD_DECL(basal::domain::ResourcesType, GetRefreshCostResourceType, ());
    // The refresh-point rule for an hour 0 .. 24; an answer outside
    // 0 .. kMaxHour is an error.
    KELTO_METHOD_DECL(int32_t, GetRefreshTimePoint, (int32_t hour));
    // The rule for the current server hour plus 1 (24 at 23 o'clock).
    KELTO_METHOD_DECL(int32_t, GetNextRefreshTimePoint, ());

    // The rules' one object, made on first use.
    static vask::core::LuaObject* GetLua();
    KELTO_STATIC_MEMBER(vask::core::LuaObject*, lua);

private:
    int32_t CallRule(const char* prefix, int32_t argument, int32_t maxAnswer);
};

class ShopGoodsModel
{
    KELTO_SCRIPT_INTERFACE()
public:
    virtual System::String* get_GoodsAlias() = 0;
    virtual System::String* get_Desc() = 0;
    virtual int32_t get_GoodsNum() = 0;

protected:
    ~ShopGoodsModel() = default;
};

class ShopGoodsModelImpl : public basal::domain::ItemModel, public ShopGoodsModel, public basal::domain::XSerializable
{
    KELTO_SCRIPT_CLASS(basal::domain::ItemModel)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<ShopGoodsModel>())
                            .Implements(Kelto::ClassOf<basal::domain::XSerializable>())
                            .Attribute(vask::core::ProtoExContract(basal::domain::ZuvProtoExIDs::SHOP_GOODS_MODEL)))
public:
    KELTO_PROPERTY_WITH_DECL(int32_t, ItemID, (.Attribute(vask::core::ProtoExField(1))), override { return itemID; },
                             { itemID = value; })
    KELTO_PROPERTY_WITH_DECL(System::String*, Name, (.Attribute(vask::core::ProtoExField(2))), override { return name; },
                             { name = value; })
    KELTO_PROPERTY_WITH_DECL(System::String*, Alias, (.Attribute(vask::core::ProtoExField(3))), override { return alias; },
                             { alias = value; })
    KELTO_PROPERTY_WITH_DECL(System::String*, GoodsAlias, (.Attribute(vask::core::ProtoExField(4))),
                             override { return goodsAlias; }, { goodsAlias = value; })
    KELTO_PROPERTY_WITH_DECL(int32_t, GoodsNum, (.Attribute(vask::core::ProtoExField(5))), override { return goodsNum; },
                             { goodsNum = value; })

    basal::domain::ZuvItemType get_ItemType() override { return basal::domain::ZuvItemType::SHOP_GOODS; }
    // The description of the inventory row named by GoodsAlias.
    System::String* get_Desc() override;

    vask::core::BytesList* Serialize() override;
    void Deserialize(vask::core::ArraySegment& window) override;

    KELTO_MEMBER(int32_t, itemID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, name, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, alias, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, goodsAlias, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, goodsNum, .Flags(Kelto::kFieldPrivate));
};

class ShopNPCSayModel : public basal::domain::ItemModel, public basal::domain::XSerializable
{
    KELTO_SCRIPT_CLASS(basal::domain::ItemModel)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<basal::domain::XSerializable>())
                            .Attribute(vask::core::ProtoExContract(basal::domain::ZuvProtoExIDs::SHOP_NPC_SAY_MODEL)))
public:
    using Texts = System::Collections::Generic::List<System::String*>;

    KELTO_PROPERTY_WITH_DECL(int32_t, ItemID, (.Attribute(vask::core::ProtoExField(1))), override { return itemID; },
                             { itemID = value; })
    KELTO_PROPERTY_WITH_DECL(System::String*, SayType, (.Attribute(vask::core::ProtoExField(2))), { return sayType; },
                             { sayType = value; })
    KELTO_PROPERTY_WITH_DECL(Texts*, DescList, (.Attribute(vask::core::ProtoExField(3))), { return descList; },
                             { descList = value; })
    KELTO_PROPERTY_WITH_DECL(System::String*, ShopType, (.Attribute(vask::core::ProtoExField(4))), { return shopType; },
                             { shopType = value; })

    System::String* get_Alias() override;
    System::String* get_Name() override { return get_Alias(); }
    System::String* get_Desc() override { return get_Alias(); }
    // The lines have no kind: NotImplementedException.
    basal::domain::ZuvItemType get_ItemType() override;

    // ArgumentException for a text that names no member.
    KELTO_METHOD_DECL(ShopNPCSayType, GetShopNPCSayType, ());
    KELTO_METHOD_DECL(shop::ShopType, GetShopType, ());

    vask::core::BytesList* Serialize() override;
    void Deserialize(vask::core::ArraySegment& window) override;

    KELTO_MEMBER(int32_t, itemID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, sayType, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Texts*, descList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, shopType, .Flags(Kelto::kFieldPrivate));
};

class ShopModelOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using ModelMap = System::Collections::Generic::Dictionary<shop::ShopType, ShopModel*>;

    // Loads the shop table (kShopTableName): each row under its type and in
    // the item registry. A second row of a type, or a row whose type names
    // none, is logged and left out; a table that cannot be read raises.
    void Ctor();

    // KeyNotFoundException for a type without a row.
    KELTO_METHOD_DECL(ShopModel*, GetModel, (shop::ShopType type)) { return modelMap->get_Item(type); }

    KELTO_MEMBER(ModelMap*, modelMap);
};
}  // namespace vask::zuv::shop
