// The kinds of items: an item id carries its kind in its leading digits (the
// id rounded down to a multiple of 1,000,000), and the kind must be one of
// ZuvItemType's members.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"

namespace vask::zuv::basal::domain
{
enum class ZuvItemType : int32_t
{
    // Spelled "NULL" in names and data; NULL itself is a C macro. It is no
    // multiple of 1,000,000, so no id has it: it is what an award without a
    // model reports.
    NULL_ = 1,
    UI = 5,
    PLAYER = 1001000000,
    PROFESSION = 1002000000,
    GROWTH = 1003000000,
    LEVELS = 1004000000,
    EXP = 1008000000,
    EXPEDITION = 1009000000,
    RESOURCES = 1010000000,
    RESOURCES_OWNER = 1011000000,
    GENERAL = 1013000000,
    FETTER = 1014000000,
    SKILL = 1015000000,
    BUFF = 1016000000,
    FIGHER_OWNER = 1020000000,
    LORD = 1021000000,
    FORMATION = 1022000000,
    MONSTER = 1028000000,
    MONSTER_TEAM = 1029000000,
    MISSION_OWNER = 1030000000,
    MISSION = 1031000000,
    MISS_PACK = 1032000000,
    CAMPAIGN = 1033000000,
    CAMPAIGN_OWNER = 1034000000,
    RANK = 1035000000,
    EQUIP_GROUP = 1036000000,
    GOODS = 1037000000,
    EQUIP = 1038000000,
    PACKAGES = 1039000000,
    TREASURE_BOX = 1040000000,
    TREASURE_BOX_OWNER = 1041000000,
    SHOP = 1042000000,
    SHOP_GOODS = 1043000000,
    SHOP_OWNER = 1044000000,
    TRIAL = 1049000000,
    WARE = 1052000000,
    TOTEM = 1058000000,
    TOTEM_SECRET = 1059000000,
    TOTEM_SECRET_LEVELS = 1060000000,
    VIP_EXP = 1063000000,
    UNION = 1066000000,
    UNION_EXP = 1068000000,
    TRIAL_LEVELS = 1070000000,
    EXPEDITION_CHALLANGE_LEVELS = 1072000000,
    EXPEDITION_LEVELS = 1074000000,
    SIGN_REWARD = 1076000000,
    SIGN = 1077000000,
    OPEN_SERVICE_SIGN_ACTIVITY = 1078000000,
    WARE_ARM_STORE = 1079000000,
    FUNC_SYS = 1080000000,
    HEAD_PORTRAIT = 1081000000,
    HEAD_OWNER = 1082000000,
    UNION_WAR = 1092000000,
    UNION_CASTLE_LEVELS = 1093000000,
    UNION_CASTLE = 1094000000,
    ACTIVITY_SWITCH = 1097000000,
    DRAMA_FIGHTER = 2100000000,
};
KELTO_ENUM(ZuvItemType)

class ZuvItemTypes : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static constexpr int32_t kKindStep = 1000000;

    // The kind of the id; ArgumentException naming the id when its multiple
    // of 1,000,000 is no kind (0 and the ids below 1,000,000 included).
    KELTO_METHOD_DECL(static ZuvItemType, ForItemID, (int32_t itemID));
    // The same answer without raising: false when the id has no kind.
    static bool TryForItemID(int32_t itemID, ZuvItemType& kind);
};
}  // namespace vask::zuv::basal::domain
