// The selection state of one group of tabs, apart from any widget: its
// items in creation order, at most one selected; before any selection the
// first item counts as the selected type (NULL for an empty group).
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace vask::zuv::common
{
enum class ZuvTabType : int32_t
{
    GENERAL = 0,
    UNION = 1,
    WARE = 2,
    ACTIVITY = 3,
    TOTEM = 4,
    FORMATION = 5,
    RANK = 6,
    NULL_ = 7,
};
KELTO_ENUM(ZuvTabType)

enum class ZuvTabItemType : int32_t
{
    NULL_ = 0,
    SIGN = 1,
    OPEN_GIFT = 2,
    LEVEL_GIFT = 3,
    FUND = 4,
    ENERGY = 5,
    CAMPAIGN = 6,
    ANNOUNCE = 9,
    PROMOTE = 10,
    SKILL = 11,
    EXP = 12,
    ABILITY = 13,
    ALL = 14,
    SHIELD = 15,
    OUTPUT = 16,
    AID = 17,
    TOTEM = 18,
    ROLE_LEVEL = 19,
    TEAM_POWER = 20,
    CAMPAIGN_STAR = 21,
    COLOSSEO = 22,
    UNION_POWER = 23,
    INFO = 24,
    MEMBER = 25,
    BUILD = 26,
    ACTIVITY = 27,
    WEAR = 28,
    STRENGTHEN = 29,
    ENCHANTING = 30,
    UPGRADE_STAR = 31,
    ACTIVITY_SWITCH = 32,
    ENERGY_ACTIVITY = 33,
    ACCUMULATE_CONSUME_ACTIVITY = 36,
    ACCUMULATE_LOGIN_ACTIVITY = 37,
};
KELTO_ENUM(ZuvTabItemType)

class ZuvTabItem : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    void Ctor(common::ZuvTabType type, common::ZuvTabItemType itemType)
    {
        tabType = type;
        tabItemType = itemType;
    }
    KELTO_METHOD_DECL(static ZuvTabItem*, Create, (common::ZuvTabType type, common::ZuvTabItemType itemType));
    KELTO_PROPERTY_DECL(common::ZuvTabType, ZuvTabType, { return tabType; }, { tabType = value; })
    KELTO_PROPERTY_DECL(common::ZuvTabItemType, ZuvTabItemType, { return tabItemType; }, { tabItemType = value; })
    KELTO_PROPERTY_DECL(bool, Selected, { return selected; }, { selected = value; })

    KELTO_MEMBER(common::ZuvTabType, tabType, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(common::ZuvTabItemType, tabItemType, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, selected, .Flags(Kelto::kFieldPrivate));
};

class ZuvTab : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using ItemTypeList = System::Collections::Generic::List<common::ZuvTabItemType>;
    using ItemList = System::Collections::Generic::List<ZuvTabItem*>;
    // By the item type's value.
    using ItemMap = System::Collections::Generic::Dictionary<int32_t, ZuvTabItem*>;

    // An absent list gives an empty group.
    void Ctor(common::ZuvTabType type, ItemTypeList* itemTypeList);
    KELTO_METHOD_DECL(static ZuvTab*, Create, (common::ZuvTabType type, ItemTypeList* itemTypeList));
    KELTO_PROPERTY_DECL(common::ZuvTabType, ZuvTabType, { return tabType; }, { tabType = value; })
    // An item type the group lacks changes nothing.
    KELTO_PROPERTY_DECL(common::ZuvTabItemType, SelectedItemType, ;, ;)
    // An index outside the items changes nothing.
    KELTO_METHOD_DECL(void, SelectTab, (int32_t index));

    KELTO_MEMBER(ItemList*, itemlist);
    KELTO_MEMBER(ItemMap*, itemMap);
    KELTO_MEMBER(common::ZuvTabType, tabType, .Flags(Kelto::kFieldPrivate));
};
}  // namespace vask::zuv::common
