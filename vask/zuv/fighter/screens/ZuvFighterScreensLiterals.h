// The open texts of zuv_fighter_screens that another side spells alike (code
// and the data the content builder writes, the client and its peers, writers
// and readers of stored keys): Runtime/Literals/README.md says how they are
// kept. Included by zuv_fighter_screens's files and by those that use its
// texts: a new text here rebuilds only them. Keep it free of includes but
// Literal.h and the headers whose texts its separators repeat.
#pragma once

#include "Runtime/Literals/Literal.h"
#include "Runtime/Literals/LudraEngineApiLiterals.h"
#include "vask/widgets/VaskWidgetsLiterals.h"
#include "vask/zuv/basal/domain/ZuvDomainLiterals.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/ZuvBasalLiterals.h"

namespace LudraLiterals
{
// --- The fighter module: the property keys of the roster's star and
// --- quality limits, the roster's two Lua functions (of the lord rows' rule
// --- class), the module's bundles and prefabs, and the upgrade tips.

// The panels' separators and prefixes. A text another library already
// names is that library's (the registry holds each value once).
// The prefix of a level the level-up box and the fighter screens show.
inline constexpr const char* kLevelUpLevelPrefix = "Lv.";
inline constexpr const char* kFighterLevelPrefix = kLevelUpLevelPrefix;
inline constexpr const char* kFighterValueSeparator = kHeaderSeparator;
inline constexpr const char* kFighterCountSeparator = kWidgetFileSeparator;
inline constexpr const char* kFighterLineEnd = kPropertiesLineEnd;
// The generals' and totems' screens: the panels and list items they load
// from the fighter module's bundle.
inline constexpr const char* kFighterPromotePanelPrefab = "PromoteContainer";
inline constexpr const char* kFighterTotemPromotePanelPrefab = "TotemPromoteContainer";
inline constexpr const char* kFighterSkillPanelPrefab = "SkillContainer";
inline constexpr const char* kFighterAbilityPanelPrefab = "AbilityContainer";
inline constexpr const char* kFighterExpPanelPrefab = "UpgradeContainer";
inline constexpr const char* kFighterItemPrefab = "FighterItem";
inline constexpr const char* kFighterUnCallItemPrefab = "UnCallFighterItem";
inline constexpr const char* kFighterChipBoxPrefab = "ChipBox";
inline constexpr const char* kFighterEquipBoxPrefab = "EquipBox";
// List items are named prefix and a three-digit index, so that a grid
// sorted by name keeps owned, recruitable and other fighters apart.
inline constexpr const char* kFighterOwnedItemPrefix = "a_fighter_";
inline constexpr const char* kFighterRecruitableItemPrefix = "b_fighter_";
inline constexpr const char* kFighterUnCallItemPrefix = "c_fighter_";
inline constexpr const char* kFighterSkillTabLockedTip = "The skills open at level 5";
// The panels' captions and tips.
inline constexpr const char* kFighterOneKeyEquipCaption = "Equip all";
inline constexpr const char* kFighterUpgradeQualityCaption = "Promote";
inline constexpr const char* kFighterNothingToWearTip = "Nothing can be put on now";
inline constexpr const char* kFighterQualityMaxTip = "The quality is at its highest";
inline constexpr const char* kFighterStarMaxTip = "The stars are at their highest";
inline constexpr const char* kFighterChipShortTip = "Not enough soul stones";
inline constexpr const char* kFighterStarMaxCaption = "Top star";
inline constexpr const char* kFighterRiseConfirmPrefix = "Raise the star for ";
inline constexpr const char* kFighterRiseConfirmSuffix = " coins for one more star?";
inline constexpr const char* kFighterRecruitCaption = "Recruit";
// The equipment slot's frame sprites (prefix and the quality's lower-case
// member name) and its four state texts.
inline constexpr const char* kFighterEquipFramePrefix = "equipframe_";
inline constexpr const char* kFighterEquipWearable = "Can wear";
inline constexpr const char* kFighterEquipLevelShort = "Level short";
inline constexpr const char* kFighterEquipCompositable = "Can make";
inline constexpr const char* kFighterEquipMissing = "Not owned";
// The equipment box's texts and its button's four captions.
inline constexpr const char* kFighterEquipHeldPrefix = "Pieces held: ";
inline constexpr const char* kFighterEquipHeldSuffix = " of this piece";
inline constexpr const char* kFighterEquipLevelPrefix = "Needs level ";
inline constexpr const char* kFighterEquipCloseCaption = "Close";
inline constexpr const char* kFighterEquipPutOnCaption = "Put on";
inline constexpr const char* kFighterEquipCompositeCaption = "Compose";
inline constexpr const char* kFighterEquipWhereCaption = "Where to get";
// The skills panel: the points with their recovery, the icon frames
// (prefix and the quality's lower-case member name), the requirement of the
// next level by the fighter's kind, the upgrade hint and the tip's prefab.
inline constexpr const char* kFighterSkillPointPrefix = "Skill points: ";
inline constexpr const char* kFighterSkillRecoverPrefix = "  next in ";
inline constexpr const char* kFighterSkillRecoverSuffix = " left";
// The skill frames are the shared skill boxes' sprites.
inline constexpr const char* kFighterSkillFramePrefix = kSkillQualityFramePrefix;
inline constexpr const char* kFighterSkillTotemNeedPrefix = "Needs the totem at level ";
inline constexpr const char* kFighterSkillLordNeedPrefix = "Needs the lord at level ";
inline constexpr const char* kFighterSkillOtherNeedPrefix = "Needs the general at level ";
inline constexpr const char* kFighterSkillNeedSuffix = " to rise";
inline constexpr const char* kFighterSkillUpgradeHint = "Raise it for coins";
inline constexpr const char* kFighterSkillTipsPrefab = "SkillTips";
// The message a drop-level item sends up its parents when touched (the
// composite panel keeps its chain for the way back).
inline constexpr const char* kFighterPathItemClickMessage = "PathItemClickHandler";
// The composite panel: the messages its icons and its back button send up
// their parents, the chain's item names, the button's and the cost's
// captions, a missing material's tip and the success tip.
inline constexpr const char* kFighterCompositeItemMessage = "ClickItemHandler";
inline constexpr const char* kFighterCompositeBackMessage = "CloseRightPanel";
inline constexpr const char* kFighterChainItemPrefix = "chain_";
inline constexpr const char* kFighterCompositeBackCaption = "Back";
inline constexpr const char* kFighterOneKeyCompositeCaption = "Make all";
inline constexpr const char* kFighterOneKeyCompositeCostCaption = "Whole chain: ";
inline constexpr const char* kFighterCompositeCostCaption = "Coins: ";
inline constexpr const char* kFighterCompositeShortSuffix = " is short";
inline constexpr const char* kFighterCompositeDoneTip = "Made";
// The totems' promotion panel: the picture's sprite prefix (the avatar id
// follows) and the level tip around the level the quality needs.
inline constexpr const char* kFighterTotemPicturePrefix = "totem_";
inline constexpr const char* kFighterTotemLevelTipPrefix = "The totem needs level ";
inline constexpr const char* kFighterTotemLevelTipSuffix = " for its next quality";
// The received-fighter view: the title's sprite prefix (the fighter kind's
// lower-case member name follows), its avatars' key and the chip line.
inline constexpr const char* kFighterReceiveTitlePrefix = "receive_title_";
inline constexpr const char* kFighterReceiveAvatarKey = "fighter_receive";
inline constexpr const char* kFighterReceiveOwnedPrefix = "Already owned: ";
inline constexpr const char* kFighterReceiveOwnedMiddle = " became ";
inline constexpr const char* kFighterReceiveChipUnit = " soul stones";
inline constexpr const char* kFighterReceiveOwnedOf = kTreasureBoxFreeSeparator;
inline constexpr const char* kFighterReceiveOwnedEnd = kInputDecimalPoint;
// The avatar the promotion panel shows, under its key among the screens'.
inline constexpr const char* kFighterPromoteAvatarKey = "fighter_promote";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvFighterScreensLiterals[] = {
    {"kFighterPromotePanelPrefab", kFighterPromotePanelPrefab, "fighter screens: prefab name", true},
    {"kFighterTotemPromotePanelPrefab", kFighterTotemPromotePanelPrefab, "fighter screens: prefab name", true},
    {"kFighterSkillPanelPrefab", kFighterSkillPanelPrefab, "fighter screens: prefab name", true},
    {"kFighterAbilityPanelPrefab", kFighterAbilityPanelPrefab, "fighter screens: prefab name", true},
    {"kFighterExpPanelPrefab", kFighterExpPanelPrefab, "fighter screens: prefab name", true},
    {"kFighterItemPrefab", kFighterItemPrefab, "fighter screens: prefab name", true},
    {"kFighterUnCallItemPrefab", kFighterUnCallItemPrefab, "fighter screens: prefab name", true},
    {"kFighterChipBoxPrefab", kFighterChipBoxPrefab, "fighter screens: prefab name", true},
    {"kFighterEquipBoxPrefab", kFighterEquipBoxPrefab, "fighter screens: prefab name", true},
    {"kFighterOwnedItemPrefix", kFighterOwnedItemPrefix, "fighter screens: text", true},
    {"kFighterRecruitableItemPrefix", kFighterRecruitableItemPrefix, "fighter screens: text", true},
    {"kFighterUnCallItemPrefix", kFighterUnCallItemPrefix, "fighter screens: text", true},
    {"kFighterSkillTabLockedTip", kFighterSkillTabLockedTip, "fighter screens: text", true},
    {"kFighterOneKeyEquipCaption", kFighterOneKeyEquipCaption, "fighter screens: text; a common word", false},
    {"kFighterUpgradeQualityCaption", kFighterUpgradeQualityCaption, "fighter screens: text; a common word", false},
    {"kFighterNothingToWearTip", kFighterNothingToWearTip, "fighter screens: text", true},
    {"kFighterQualityMaxTip", kFighterQualityMaxTip, "fighter screens: text", true},
    {"kFighterStarMaxTip", kFighterStarMaxTip, "fighter screens: text", true},
    {"kFighterChipShortTip", kFighterChipShortTip, "fighter screens: text", true},
    {"kFighterStarMaxCaption", kFighterStarMaxCaption, "fighter screens: text", true},
    {"kFighterRiseConfirmPrefix", kFighterRiseConfirmPrefix, "fighter screens: text", true},
    {"kFighterRiseConfirmSuffix", kFighterRiseConfirmSuffix, "fighter screens: text", true},
    {"kFighterRecruitCaption", kFighterRecruitCaption, "fighter screens: text; a common word", false},
    {"kFighterEquipFramePrefix", kFighterEquipFramePrefix, "fighter screens: text", true},
    {"kFighterEquipWearable", kFighterEquipWearable, "fighter screens: text", true},
    {"kFighterEquipLevelShort", kFighterEquipLevelShort, "fighter screens: text", true},
    {"kFighterEquipCompositable", kFighterEquipCompositable, "fighter screens: text", true},
    {"kFighterEquipMissing", kFighterEquipMissing, "fighter screens: text", true},
    {"kFighterEquipHeldPrefix", kFighterEquipHeldPrefix, "fighter screens: text", true},
    {"kFighterEquipHeldSuffix", kFighterEquipHeldSuffix, "fighter screens: text", true},
    {"kFighterEquipLevelPrefix", kFighterEquipLevelPrefix, "fighter screens: text", true},
    {"kFighterEquipCloseCaption", kFighterEquipCloseCaption, "fighter screens: text; a common word", false},
    {"kFighterEquipPutOnCaption", kFighterEquipPutOnCaption, "fighter screens: text; a common phrase", false},
    {"kFighterEquipCompositeCaption", kFighterEquipCompositeCaption, "fighter screens: text; a common word", false},
    {"kFighterEquipWhereCaption", kFighterEquipWhereCaption, "fighter screens: text", true},
    {"kFighterSkillPointPrefix", kFighterSkillPointPrefix, "fighter screens: text", true},
    {"kFighterSkillRecoverPrefix", kFighterSkillRecoverPrefix, "fighter screens: text", true},
    {"kFighterSkillRecoverSuffix", kFighterSkillRecoverSuffix, "fighter screens: text; a common word", false},
    {"kFighterSkillTotemNeedPrefix", kFighterSkillTotemNeedPrefix, "fighter screens: text", true},
    {"kFighterSkillLordNeedPrefix", kFighterSkillLordNeedPrefix, "fighter screens: text", true},
    {"kFighterSkillOtherNeedPrefix", kFighterSkillOtherNeedPrefix, "fighter screens: text", true},
    {"kFighterSkillNeedSuffix", kFighterSkillNeedSuffix, "fighter screens: text", true},
    {"kFighterSkillUpgradeHint", kFighterSkillUpgradeHint, "fighter screens: text", true},
    {"kFighterSkillTipsPrefab", kFighterSkillTipsPrefab, "fighter screens: prefab name", true},
    {"kFighterPathItemClickMessage", kFighterPathItemClickMessage, "fighter screens: message name", true},
    {"kFighterCompositeItemMessage", kFighterCompositeItemMessage, "fighter screens: message name", true},
    {"kFighterCompositeBackMessage", kFighterCompositeBackMessage, "fighter screens: message name", true},
    {"kFighterChainItemPrefix", kFighterChainItemPrefix, "fighter screens: text", true},
    {"kFighterCompositeBackCaption", kFighterCompositeBackCaption, "fighter screens: text; a common word", false},
    {"kFighterOneKeyCompositeCaption", kFighterOneKeyCompositeCaption, "fighter screens: text; a common phrase", false},
    {"kFighterOneKeyCompositeCostCaption", kFighterOneKeyCompositeCostCaption, "fighter screens: text", true},
    {"kFighterCompositeCostCaption", kFighterCompositeCostCaption, "fighter screens: text; a common word", false},
    {"kFighterCompositeShortSuffix", kFighterCompositeShortSuffix, "fighter screens: text", true},
    {"kFighterCompositeDoneTip", kFighterCompositeDoneTip, "fighter screens: text; a common word", false},
    {"kFighterTotemPicturePrefix", kFighterTotemPicturePrefix, "fighter screens: text", true},
    {"kFighterTotemLevelTipPrefix", kFighterTotemLevelTipPrefix, "fighter screens: text", true},
    {"kFighterTotemLevelTipSuffix", kFighterTotemLevelTipSuffix, "fighter screens: text", true},
    {"kFighterReceiveTitlePrefix", kFighterReceiveTitlePrefix, "fighter screens: text", true},
    {"kFighterReceiveAvatarKey", kFighterReceiveAvatarKey, "fighter screens: text", true},
    {"kFighterReceiveOwnedPrefix", kFighterReceiveOwnedPrefix, "fighter screens: text", true},
    {"kFighterReceiveOwnedMiddle", kFighterReceiveOwnedMiddle, "fighter screens: text; a common word", false},
    {"kFighterReceiveChipUnit", kFighterReceiveChipUnit, "fighter screens: text", true},
    {"kFighterPromoteAvatarKey", kFighterPromoteAvatarKey, "fighter screens: text", true},
    {"kLevelUpLevelPrefix", kLevelUpLevelPrefix, "level-up box: level prefix; an abbreviation", false},
};
}  // namespace LudraLiterals
