// Kinds of experience and the game's features with the level at which each
// opens: two item tables of the main configuration, and the owner (a domain)
// that joins the features' rules with the open flags the server sends.
//
// A feature is open only when the server has opened it and the player has
// reached its rule's level. Every configured feature starts closed; flags
// only ever turn open.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/core/MessageMapping.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/basal/domain/ZuvProtoExIDs.h"

namespace vask::zuv::basal::domain
{
enum class ExpType : int32_t
{
    FIGHTER = 1,
    WARE_STAR = 2,
    WARE_MAGIC = 3,
    LORD = 4,
    GENERAL = 5,
    TOTEM = 6,
};
KELTO_ENUM(ExpType)

// The features; the same numbers lead the ids of their actions.
enum class ZuvFuncSys : int32_t
{
    GAME_SYS = 1000,
    RESOURCES = 1001,
    GOODS = 1002,
    FIGHTER = 1003,
    TOTEM = 1004,
    CAMPAIGN = 1005,
    TREASURE_BOX = 1006,
    SHOP = 1007,
    COLOSSEO = 1008,
    BATTLE = 1010,
    WARE = 1011,
    RANK = 1012,
    TOTEM_SECRET = 1013,
    UNION = 1014,
    EXPEDITION = 1015,
    PLAYER = 1016,
    SIGN = 1017,
    DAILY_HUNTING = 1018,
    DAILY_EXPERIENCE = 1019,
    EXCHANGE = 1021,
    MAIL = 1022,
    HAND_BOOK = 1023,
    CHAT = 1024,
    VIP = 1025,
    CARD = 1027,
    FUND = 1090,
    DAILY_MISSION = 1100,
    GOAL_MISSION = 1101,
    OPEN_GIFT = 1102,
    LEVEL_GIFT = 1104,
    OS_ACTIVITY = 1105,
};
KELTO_ENUM(ZuvFuncSys)

// A kind of experience as an awardable item; its name is its description.
class ExpModel : public ItemModel, public XSerializable
{
    KELTO_SCRIPT_CLASS(ItemModel)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<XSerializable>()).Attribute(vask::core::ProtoExContract(ZuvProtoExIDs::EXP_MODEL)))
public:
    vask::core::BytesList* Serialize() override;
    void Deserialize(vask::core::ArraySegment& window) override;

    KELTO_PROPERTY_WITH_DECL(int32_t, ItemID, (.Attribute(vask::core::ProtoExField(1))), override { return itemID; },
                             { itemID = value; })
    KELTO_PROPERTY_WITH_DECL(System::String*, Alias, (.Attribute(vask::core::ProtoExField(2))), override { return alias; },
                             { alias = value; })
    KELTO_PROPERTY_WITH_DECL(System::String*, Desc, (.Attribute(vask::core::ProtoExField(3))), override { return desc; },
                             { desc = value; })
    // The member name of an ExpType.
    KELTO_PROPERTY_WITH_DECL(System::String*, ExpType, (.Attribute(vask::core::ProtoExField(4))), { return expType; },
                             { expType = value; })
    ZuvItemType get_ItemType() override { return ZuvItemType::EXP; }
    System::String* get_Name() override { return desc; }
    // ArgumentException for a text that names no member.
    KELTO_METHOD_DECL(domain::ExpType, GetExpType, ());

    KELTO_MEMBER(int32_t, itemID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, alias, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, desc, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, expType, .Flags(Kelto::kFieldPrivate));
};

// The rule of one feature: the level at which it opens.
class FuncSysModel : public ItemModel, public XSerializable
{
    KELTO_SCRIPT_CLASS(ItemModel)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<XSerializable>()).Attribute(vask::core::ProtoExContract(ZuvProtoExIDs::FUNC_SYS_MODEL)))
public:
    vask::core::BytesList* Serialize() override;
    void Deserialize(vask::core::ArraySegment& window) override;

    KELTO_PROPERTY_WITH_DECL(int32_t, ItemID, (.Attribute(vask::core::ProtoExField(1))), override { return itemID; },
                             { itemID = value; })
    KELTO_PROPERTY_WITH_DECL(System::String*, Alias, (.Attribute(vask::core::ProtoExField(2))), override { return alias; },
                             { alias = value; })
    KELTO_PROPERTY_WITH_DECL(System::String*, Desc, (.Attribute(vask::core::ProtoExField(3))), override { return desc; },
                             { desc = value; })
    // The member name of the ZuvFuncSys feature.
    KELTO_PROPERTY_WITH_DECL(System::String*, FuncSys, (.Attribute(vask::core::ProtoExField(4))), { return funcSys; },
                             { funcSys = value; })
    KELTO_PROPERTY_WITH_DECL(int32_t, OpenLevel, (.Attribute(vask::core::ProtoExField(5))), { return openLevel; },
                             { openLevel = value; })
    // A boolean word.
    KELTO_PROPERTY_WITH_DECL(System::String*, Effect, (.Attribute(vask::core::ProtoExField(6))), { return effect; },
                             { effect = value; })
    ZuvItemType get_ItemType() override { return ZuvItemType::FUNC_SYS; }
    System::String* get_Name() override { return desc; }
    // ArgumentException for a text that names no member.
    KELTO_METHOD_DECL(ZuvFuncSys, GetZuvFuncSys, ());
    // "true" or "false" in any case, blanks around ignored; absent is false;
    // any other text is FormatException.
    KELTO_METHOD_DECL(bool, HasEffect, ());

    KELTO_MEMBER(int32_t, itemID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, alias, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, desc, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, funcSys, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, openLevel, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, effect, .Flags(Kelto::kFieldPrivate));
};

class FuncSysOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using FlagMap = System::Collections::Generic::Dictionary<ZuvFuncSys, bool>;
    using RuleMap = System::Collections::Generic::Dictionary<ZuvFuncSys, FuncSysModel*>;
    using Ids = System::Collections::Generic::List<int32_t>;

    void Ctor();

    // Every FUNC_SYS row of the item registry, in registration order, closed
    // with its rule attached (a later row of one feature keeps its rule).
    // The parse error of a row naming no feature propagates.
    KELTO_METHOD_DECL(void, AddRegisteredRules, ());
    // The server's open features (the game data's list or an alteration's),
    // in order; an absent list changes nothing.
    KELTO_METHOD_DECL(void, OpenFuncSyses, (Ids* ids));

    KELTO_METHOD_DECL(bool, HasSys, (ZuvFuncSys type)) { return funcSysMap->ContainsKey(type); }
    KELTO_METHOD_DECL(bool, HasModel, (ZuvFuncSys type)) { return funcSysModelMap->ContainsKey(type); }
    // None without a rule.
    KELTO_METHOD_DECL(FuncSysModel*, GetFuncSysModel, (ZuvFuncSys type));
    KELTO_METHOD_DECL(void, SetFuncSysModelMap, (ZuvFuncSys type, FuncSysModel* model)) { funcSysModelMap->set_Item(type, model); }
    // ArgumentException for a feature that has a flag already.
    KELTO_METHOD_DECL(void, SetFuncSysMap, (ZuvFuncSys type, bool isOpen)) { funcSysMap->Add(type, isOpen); }
    KELTO_METHOD_DECL(void, UpdateFuncSysMap, (ZuvFuncSys type, bool isOpen)) { funcSysMap->set_Item(type, isOpen); }
    // Opened by the server and reached by the player's level; a feature the
    // server opened that has no rule has no level to wait for and is open.
    KELTO_METHOD_DECL(bool, IsOpen, (ZuvFuncSys type));

    KELTO_MEMBER(FlagMap*, funcSysMap, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(RuleMap*, funcSysModelMap, .Flags(Kelto::kFieldPrivate));
};
}  // namespace vask::zuv::basal::domain
