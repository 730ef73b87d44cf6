// The open texts of zuv_main_icon that another side spells alike (code and the
// data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_main_icon's files and by those that use its texts: a new text
// here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The icon manager: each kind's sprite-name prefix (its number follows
// --- the separator that ends it), the markers worn in front (chip, soul
// --- stone, wares of one to five stars) and the icon objects' names.
inline constexpr char kIconNameSeparator = '_';
inline constexpr const char* kIconGoodsPrefix = "goodsicon_";
inline constexpr const char* kIconSkillPrefix = "skillicon_";
inline constexpr const char* kIconStageSkillPrefix = "stageskillicon_";
inline constexpr const char* kIconFighterPrefix = "fightericon_";
inline constexpr const char* kIconCampaignPrefix = "campaignicon_";
inline constexpr const char* kIconMissionPrefix = "missionicon_";
inline constexpr const char* kIconHeadPrefix = "headicon_";
inline constexpr const char* kIconVipExpPrefix = "vipexpicon_";
inline constexpr const char* kIconDecorationNames[7] = {
    "marker_chip", "marker_soulstone", "marker_star1", "marker_star2", "marker_star3", "marker_star4", "marker_star5",
};

// The icon bundle's prefab that carries the icon manager.
inline constexpr const char* kIconObjectName = "ItemIcon";
inline constexpr const char* kIconSpriteObjectName = "ItemIconSprite";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvMainIconLiterals[] = {
    {"kIconGoodsPrefix", kIconGoodsPrefix, "icon manager: sprite prefix", true},
    {"kIconSkillPrefix", kIconSkillPrefix, "icon manager: sprite prefix", true},
    {"kIconStageSkillPrefix", kIconStageSkillPrefix, "icon manager: sprite prefix", true},
    {"kIconFighterPrefix", kIconFighterPrefix, "icon manager: sprite prefix", true},
    {"kIconCampaignPrefix", kIconCampaignPrefix, "icon manager: sprite prefix", true},
    {"kIconMissionPrefix", kIconMissionPrefix, "icon manager: sprite prefix", true},
    {"kIconHeadPrefix", kIconHeadPrefix, "icon manager: sprite prefix", true},
    {"kIconVipExpPrefix", kIconVipExpPrefix, "icon manager: sprite prefix", true},
    {"kIconMarkerChip", kIconDecorationNames[0], "icon manager: marker sprite", true},
    {"kIconMarkerSoulStone", kIconDecorationNames[1], "icon manager: marker sprite", true},
    {"kIconMarkerStar1", kIconDecorationNames[2], "icon manager: marker sprite", true},
    {"kIconMarkerStar2", kIconDecorationNames[3], "icon manager: marker sprite", true},
    {"kIconMarkerStar3", kIconDecorationNames[4], "icon manager: marker sprite", true},
    {"kIconMarkerStar4", kIconDecorationNames[5], "icon manager: marker sprite", true},
    {"kIconMarkerStar5", kIconDecorationNames[6], "icon manager: marker sprite", true},
    {"kIconObjectName", kIconObjectName, "icon manager: object name", true},
    {"kIconSpriteObjectName", kIconSpriteObjectName, "icon manager: object name", true},
};
}  // namespace LudraLiterals
