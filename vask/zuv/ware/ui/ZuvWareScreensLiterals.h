// The open texts of zuv_ware_screens that another side spells alike (code
// and the data the content builder writes): Runtime/Literals/README.md says
// how they are kept. Included by zuv_ware_screens's files and by those that
// use its texts: a new text here rebuilds only them. Keep it free of
// includes but Literal.h and the headers whose texts its separators repeat.
#pragma once

#include "Runtime/Literals/Literal.h"
#include "Runtime/Literals/LudraEngineApiLiterals.h"
#include "vask/widgets/VaskWidgetsLiterals.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"

namespace LudraLiterals
{
// --- Ware icons: the worn ware's frame prefix (followed by a quality's
// --- lower-case name), the goods frame prefix of a candidate or material,
// --- the empty slot's frame, the three state texts of an empty slot, the
// --- count separator and the fighter row's frame prefix.
inline constexpr const char* kWareFramePrefix = "wareframe_";
inline constexpr const char* kWareGoodsFramePrefix = "waregoods_";
inline constexpr const char* kWareEmptyFrame = "wareframe_empty";
inline constexpr const char* kWareCanWearText = "Ready to wear";
inline constexpr const char* kWareCannotWearText = "Not held yet";
inline constexpr const char* kWareCanComposeText = "Chips enough to compose";
inline constexpr const char* kWareCountSeparator = kWidgetFileSeparator;
inline constexpr const char* kWareFighterFramePrefix = "warefighter_";

// --- The strengthening tab: the cost caption, the idle and the maximum cost
// --- texts, the level caption and suffix, the ability separator, the gain prefix, the
// --- maximum-level note, its three tips and the pop-up prefix.
inline constexpr const char* kWareCostCaption = "Strengthening costs";
inline constexpr const char* kWareCostIdle = "- -";
inline constexpr const char* kWareCostAtMax = "No further cost";
inline constexpr const char* kWareLevelCaption = "Strengthened ";
inline constexpr const char* kWareLevelSuffix = " times";
inline constexpr const char* kWareAbilitySeparator = kHeaderSeparator;
inline constexpr const char* kWareGainPrefix = kFighterGainPrefix;
inline constexpr const char* kWareMaxLevelNote = "Strengthened to the player's limit";
inline constexpr const char* kWareChooseTip = "Choose a worn ware first";
inline constexpr const char* kWareMaxLevelTip = "This ware cannot be strengthened further yet";
inline constexpr const char* kWareNoCoinsTip = "Not enough coins to strengthen";
inline constexpr const char* kWarePopupPrefix = "Strengthened x";

// --- The ware screen's avatar-cache key; the ware info box's prefab with
// --- its captions (level, star, quality, attributes) and the group grid's
// --- title and explanation pairs (enchanting, then star upgrade).
inline constexpr const char* kWareAvatarKey = "ware_screen_avatar";
inline constexpr const char* kWareInfoPrefab = "WareInfoBox";
inline constexpr const char* kWareInfoCaptions[4] = {
    "Strengthening level: ", "Ware stars: ", "Ware quality: ", "Ware attributes"};
inline constexpr const char* kWareGroupTexts[4] = {"Ware enchanting", "Choose a worn ware to raise its quality",
                                                   "Ware star upgrade", "Choose a worn ware to raise its stars"};

// --- Fetters and totals: the separator between two titles, the totals'
// --- caption, the fetter view's title and the properties key of the star
// --- an empty slot's fetter icon shows.
inline constexpr const char* kWareTitleSeparator = " | ";
inline constexpr const char* kWareTotalsCaption = "Ware totals";
inline constexpr const char* kWareFetterViewTitle = "Ware fetters";
inline constexpr const char* kWareFetterStarKey = "wareFetterIconStar";

// --- Materials: the properties keys of the batch threshold, the VIP level
// --- showing the diamond button, the VIP level using it and the pieces of
// --- a material the first auto-select pass leaves; the batch panel's held
// --- caption and tail.
inline constexpr const char* kWareBatchThresholdKey = "openBatchSelectNum";
inline constexpr const char* kWareEnableVipKey = "enableVipLv";
inline constexpr const char* kWareCanUseVipKey = "canUseVipLv";
inline constexpr const char* kWareSelectMaterialKey = "selectMaterialNum";
inline constexpr const char* kWareHeldCaption = "You hold ";
inline constexpr const char* kWareHeldTail = " of them";

// --- The action views, enchanting then star upgrade: the experience and
// --- explanation captions, the level caption, the maximum marker and
// --- texts, the tips (maximum, no materials, nothing selected, the
// --- selection filling the ladder, the VIP level's lead and tail), the
// --- rare-material warning and the diamond confirmation ({0} the cost).
inline constexpr const char* kWareActionExpCaption[2] = {"Enchanting experience", "Star upgrade experience"};
inline constexpr const char* kWareActionDescCaption[2] = {"Feed materials to raise the ware's quality",
                                                          "Feed materials to raise the ware's stars"};
inline constexpr const char* kWareActionLevelCaption[2] = {"Enchanted to ", "Stars raised to "};
inline constexpr const char* kWareActionMaxMarker = " (highest)";
inline constexpr const char* kWareActionMaxText[2] = {"Highest quality reached", "Highest stars reached"};
inline constexpr const char* kWareActionMaxTip[2] = {"This ware cannot be enchanted further",
                                                     "This ware has all its stars"};
inline constexpr const char* kWareActionNoMaterialTip[2] = {"No enchanting materials held", "No star materials held"};
inline constexpr const char* kWareActionSelectTip[2] = {"Select materials to enchant with",
                                                        "Select materials to raise the stars with"};
inline constexpr const char* kWareActionPreviewFullTip[2] = {"The selection reaches the highest quality",
                                                             "The selection reaches the highest stars"};
inline constexpr const char* kWareActionVipTip[2] = {"Diamond enchanting needs VIP level ",
                                                     "Diamond star upgrades need VIP level "};
inline constexpr const char* kWareActionVipTail = " or above";
inline constexpr const char* kWareActionHighWarning[2] = {
    "Rare equipment is among the materials: enchant anyway?",
    "Rare wares are among the materials: raise the stars anyway?"};
inline constexpr const char* kWareActionDiamondConfirm[2] = {"Spend {0} diamonds to complete this quality?",
                                                             "Spend {0} diamonds to complete this star?"};

// --- The wear-ware view and the get-way panel: the view's title, the
// --- separator before a candidate's count, the go and exchange captions,
// --- the points line ({0} held, {1} the price), the chips caption, the buy
// --- and compose captions, the chip marker's sprite, the points tip and
// --- confirmation ({0} the price, {1} the goods) and the composed tip.
inline constexpr const char* kWearWareTitle = "Wares to wear";
inline constexpr const char* kWareNameCountSeparator = " held: ";
inline constexpr const char* kWareGetWayGoCaption = "Go to the shop";
inline constexpr const char* kWareGetWayExchangeCaption = "Exchange for points";
inline constexpr const char* kWareGetWayPointsText = "Expedition points {0}, price {1}";
inline constexpr const char* kWareGetWayChipCaption = "Chips held: ";
inline constexpr const char* kWareGetWayBuyCaption = "Buy chips";
inline constexpr const char* kWareGetWayComposeCaption = "Compose the ware";
inline constexpr const char* kWareGetWayChipMark = "warechipmark";
inline constexpr const char* kWareExpeditionShortTip = "Not enough expedition points";
inline constexpr const char* kWareExpeditionConfirm = "Spend {0} expedition points on {1}?";
inline constexpr const char* kWareComposedTip = "Ware composed";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvWareScreensLiterals[] = {
    {"kWareFramePrefix", kWareFramePrefix, "ware screens: sprite prefix", true},
    {"kWareGoodsFramePrefix", kWareGoodsFramePrefix, "ware screens: sprite prefix", true},
    {"kWareEmptyFrame", kWareEmptyFrame, "ware screens: sprite name", true},
    {"kWareCanWearText", kWareCanWearText, "ware screens: text", true},
    {"kWareCannotWearText", kWareCannotWearText, "ware screens: text", true},
    {"kWareCanComposeText", kWareCanComposeText, "ware screens: text", true},
    {"kWareFighterFramePrefix", kWareFighterFramePrefix, "ware screens: sprite prefix", true},
    {"kWareCostCaption", kWareCostCaption, "ware screens: caption", true},
    {"kWareCostIdle", kWareCostIdle, "ware screens: text; punctuation", false},
    {"kWareCostAtMax", kWareCostAtMax, "ware screens: text", true},
    {"kWareLevelCaption", kWareLevelCaption, "ware screens: caption", true},
    {"kWareLevelSuffix", kWareLevelSuffix, "ware screens: suffix", true},
    {"kWareMaxLevelNote", kWareMaxLevelNote, "ware screens: text", true},
    {"kWareChooseTip", kWareChooseTip, "ware screens: tip", true},
    {"kWareMaxLevelTip", kWareMaxLevelTip, "ware screens: tip", true},
    {"kWareNoCoinsTip", kWareNoCoinsTip, "ware screens: tip", true},
    {"kWarePopupPrefix", kWarePopupPrefix, "ware screens: prefix", true},
    {"kWareAvatarKey", kWareAvatarKey, "ware screens: avatar-cache key", true},
    {"kWareInfoPrefab", kWareInfoPrefab, "ware screens: prefab name", true},
    {"kWareInfoCaptions0", kWareInfoCaptions[0], "ware screens: caption", true},
    {"kWareInfoCaptions1", kWareInfoCaptions[1], "ware screens: caption", true},
    {"kWareInfoCaptions2", kWareInfoCaptions[2], "ware screens: caption", true},
    {"kWareInfoCaptions3", kWareInfoCaptions[3], "ware screens: caption", true},
    {"kWareGroupTexts0", kWareGroupTexts[0], "ware screens: title", true},
    {"kWareGroupTexts1", kWareGroupTexts[1], "ware screens: text", true},
    {"kWareGroupTexts2", kWareGroupTexts[2], "ware screens: title", true},
    {"kWareGroupTexts3", kWareGroupTexts[3], "ware screens: text", true},
    {"kWareTitleSeparator", kWareTitleSeparator, "ware screens: separator; punctuation", false},
    {"kWareTotalsCaption", kWareTotalsCaption, "ware screens: caption", true},
    {"kWareFetterViewTitle", kWareFetterViewTitle, "ware screens: title", true},
    {"kWareFetterStarKey", kWareFetterStarKey, "ware screens: properties key", true},
    {"kWareBatchThresholdKey", kWareBatchThresholdKey, "ware screens: properties key", true},
    {"kWareEnableVipKey", kWareEnableVipKey, "ware screens: properties key", true},
    {"kWareCanUseVipKey", kWareCanUseVipKey, "ware screens: properties key", true},
    {"kWareSelectMaterialKey", kWareSelectMaterialKey, "ware screens: properties key", true},
    {"kWareHeldCaption", kWareHeldCaption, "ware screens: caption; common words", false},
    {"kWareHeldTail", kWareHeldTail, "ware screens: caption; common words", false},
    {"kWareActionExpCaption0", kWareActionExpCaption[0], "ware screens: caption", true},
    {"kWareActionExpCaption1", kWareActionExpCaption[1], "ware screens: caption", true},
    {"kWareActionDescCaption0", kWareActionDescCaption[0], "ware screens: caption", true},
    {"kWareActionDescCaption1", kWareActionDescCaption[1], "ware screens: caption", true},
    {"kWareActionLevelCaption0", kWareActionLevelCaption[0], "ware screens: caption", true},
    {"kWareActionLevelCaption1", kWareActionLevelCaption[1], "ware screens: caption", true},
    {"kWareActionMaxMarker", kWareActionMaxMarker, "ware screens: marker", true},
    {"kWareActionMaxText0", kWareActionMaxText[0], "ware screens: text", true},
    {"kWareActionMaxText1", kWareActionMaxText[1], "ware screens: text", true},
    {"kWareActionMaxTip0", kWareActionMaxTip[0], "ware screens: tip", true},
    {"kWareActionMaxTip1", kWareActionMaxTip[1], "ware screens: tip", true},
    {"kWareActionNoMaterialTip0", kWareActionNoMaterialTip[0], "ware screens: tip", true},
    {"kWareActionNoMaterialTip1", kWareActionNoMaterialTip[1], "ware screens: tip", true},
    {"kWareActionSelectTip0", kWareActionSelectTip[0], "ware screens: tip", true},
    {"kWareActionSelectTip1", kWareActionSelectTip[1], "ware screens: tip", true},
    {"kWareActionPreviewFullTip0", kWareActionPreviewFullTip[0], "ware screens: tip", true},
    {"kWareActionPreviewFullTip1", kWareActionPreviewFullTip[1], "ware screens: tip", true},
    {"kWareActionVipTip0", kWareActionVipTip[0], "ware screens: tip", true},
    {"kWareActionVipTip1", kWareActionVipTip[1], "ware screens: tip", true},
    {"kWareActionVipTail", kWareActionVipTail, "ware screens: tip tail; common words", false},
    {"kWareActionHighWarning0", kWareActionHighWarning[0], "ware screens: warning", true},
    {"kWareActionHighWarning1", kWareActionHighWarning[1], "ware screens: warning", true},
    {"kWareActionDiamondConfirm0", kWareActionDiamondConfirm[0], "ware screens: confirmation", true},
    {"kWareActionDiamondConfirm1", kWareActionDiamondConfirm[1], "ware screens: confirmation", true},
    {"kWearWareTitle", kWearWareTitle, "ware screens: title", true},
    {"kWareNameCountSeparator", kWareNameCountSeparator, "ware screens: separator; common words", false},
    {"kWareGetWayGoCaption", kWareGetWayGoCaption, "ware screens: caption", true},
    {"kWareGetWayExchangeCaption", kWareGetWayExchangeCaption, "ware screens: caption", true},
    {"kWareGetWayPointsText", kWareGetWayPointsText, "ware screens: text", true},
    {"kWareGetWayChipCaption", kWareGetWayChipCaption, "ware screens: caption", true},
    {"kWareGetWayBuyCaption", kWareGetWayBuyCaption, "ware screens: caption", true},
    {"kWareGetWayComposeCaption", kWareGetWayComposeCaption, "ware screens: caption", true},
    {"kWareGetWayChipMark", kWareGetWayChipMark, "ware screens: sprite name", true},
    {"kWareExpeditionShortTip", kWareExpeditionShortTip, "ware screens: tip", true},
    {"kWareExpeditionConfirm", kWareExpeditionConfirm, "ware screens: confirmation", true},
    {"kWareComposedTip", kWareComposedTip, "ware screens: tip", true},
};
}  // namespace LudraLiterals
