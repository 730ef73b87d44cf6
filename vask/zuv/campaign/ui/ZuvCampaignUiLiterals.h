// The open texts of zuv_campaign_ui that another side spells alike (code and
// the data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_campaign_ui's files and by those that use its texts: a new
// text here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The campaign: the nine bundles (a view's prefab is named as its
// --- bundle unless it has its own), the mop-up and the two shop tips'
// --- prefabs, and the thirteen events' names.
inline constexpr const char* kCampaignBundles[9] = {
    "campaign_panel",      "campaign_shop_tip",  "campaign_ranking_panel",
    "challenge_box_panel", "campaign_box_panel", "campaign_zuv_award_panel",
    "campaign_icon",       "campaign_map",       "campaign_node"};
inline constexpr const char* kCampaignMopUpPrefab = "CampaignMopUpPanel";
inline constexpr const char* kCampaignMysticalTipPrefab = "CampaignMysticalShopTip";
inline constexpr const char* kCampaignBlackMarketTipPrefab = "CampaignBlackMarketShopTip";

// The challenge panel's texts: its tips, its two confirm questions (the
// price, its resource, purchases made and allowed; the diamonds for the
// missing sweep cards) and its labels' parts.
inline constexpr const char* kCampaignNoChallengeTip = "No challenges left on this level today";
inline constexpr const char* kCampaignNoEnergyTip = "Not enough energy for this challenge";
inline constexpr const char* kCampaignMopUpLevelTip = "Mopping up opens at player level {0}";
inline constexpr const char* kCampaignVipMopTip = "Mopping up several times needs VIP level {0}";
inline constexpr const char* kCampaignVipMopAgainTip = "Mopping up several times needs a higher VIP level";
inline constexpr const char* kCampaignBuyTimesConfirm =
    "Buy the challenges again for {0} {1}? Bought {2} of {3} times today.";
inline constexpr const char* kCampaignSweepDiamondConfirm = "Too few sweep cards: mop up for {0} diamonds?";
inline constexpr const char* kCampaignCostPrefix = "Energy cost: ";
inline constexpr const char* kCampaignSweepCardPrefix = "Sweep cards: ";
inline constexpr const char* kCampaignRemainPrefix = "Challenges left: ";
inline constexpr const char* kCampaignBatchSweepNone = "Mop up (none left)";
inline constexpr const char* kCampaignBatchSweepFormat = "Mop up {0} times";
inline constexpr const char* kCampaignSweepDesc = "Three stars open mopping up";

// The button overlay's texts: the refused switch's and page's tips and the
// new-chapter hint's animation state.
inline constexpr const char* kCampaignEliteLevelTip = "The elite campaign opens at player level {0}";
inline constexpr const char* kCampaignTypeClosedTip = "This campaign is not open yet";
inline constexpr const char* kCampaignNotAllPassedTip = "Pass every level of this chapter first";
inline constexpr const char* kCampaignNextChapterLevelTip = "The next chapter opens at player level {0}";
inline constexpr const char* kCampaignNewChapterState = "NextPageHint";

// The star box panel's sprites: a box's picture, whose digits are its name
// followed by the digit (normal, middle, high box).
inline constexpr const char* kCampaignBoxSprites[3] = {"campaign_box_normal", "campaign_box_middle",
                                                       "campaign_box_high"};

// The mop-up view's, the bonus award panel's, the star ranking's and the
// shop tip's texts, and the tunable keys of the icons' pop-in (its seconds
// and the pause after each icon) and of the shops' required levels.
inline constexpr const char* kCampaignMopUpNoItems = "No items this time";
inline constexpr const char* kCampaignMopUpPopSecondsKey = "campaign_mop_up_pop_seconds";
inline constexpr const char* kCampaignMopUpPopPauseKey = "campaign_mop_up_pop_pause";
inline constexpr const char* kCampaignNoRankText = "Not ranked";
inline constexpr const char* kCampaignRankLevelCaption = "Level";
inline constexpr const char* kCampaignRankMedalPrefix = "campaign_rank_medal_";
inline constexpr const char* kCampaignBlackMarketTipText = "The black market has opened!";
inline constexpr const char* kCampaignMysticalTipText = "The mystical shop has opened!";
inline constexpr const char* kCampaignMysticalShopLevelKey = "campaign_mystical_shop_level";
inline constexpr const char* kCampaignBlackMarketLevelKey = "campaign_black_market_level";

// The campaign map's node holder and node template, the four extras a node
// loads from the node bundle (the sign, the boss and normal effects, the
// star bar) and the tip of a locked level's node.
inline constexpr const char* kCampaignNodeHolderName = "CampaignNodes";
inline constexpr const char* kCampaignNodeTemplateName = "CampaignNode";
inline constexpr const char* kCampaignNodeAssets[4] = {"CampaignSign", "CampaignBossNodeEffect", "CampaignNodeEffect",
                                                       "CampaignStarBar"};
inline constexpr const char* kCampaignLockedLevelTip = "Win the levels before to open this one";

// --- Fighters and the campaign: the tables of the rows, the rule classes
// --- of the fighter kinds and of growth rows with the parts of their
// --- function names (a prefix, the row's item id, and for costs the
// --- separator and the entry's index), and the monster teams' marker of an
// --- empty position.
inline constexpr const char* kCampaignLevelsTableName = "CampaignLevelsModel";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvCampaignUiLiterals[] = {
    {"kCampaignBundles0", kCampaignBundles[0], "campaign: bundle name", true},
    {"kCampaignBundles1", kCampaignBundles[1], "campaign: bundle name", true},
    {"kCampaignBundles2", kCampaignBundles[2], "campaign: bundle name", true},
    {"kCampaignBundles3", kCampaignBundles[3], "campaign: bundle name", true},
    {"kCampaignBundles4", kCampaignBundles[4], "campaign: bundle name", true},
    {"kCampaignBundles5", kCampaignBundles[5], "campaign: bundle name", true},
    {"kCampaignBundles6", kCampaignBundles[6], "campaign: bundle name", true},
    {"kCampaignBundles7", kCampaignBundles[7], "campaign: bundle name", true},
    {"kCampaignBundles8", kCampaignBundles[8], "campaign: bundle name", true},
    {"kCampaignMopUpPrefab", kCampaignMopUpPrefab, "campaign: prefab name", true},
    {"kCampaignMysticalTipPrefab", kCampaignMysticalTipPrefab, "campaign: prefab name", true},
    {"kCampaignBlackMarketTipPrefab", kCampaignBlackMarketTipPrefab, "campaign: prefab name", true},
    {"kCampaignNoChallengeTip", kCampaignNoChallengeTip, "campaign: challenge panel text", true},
    {"kCampaignNoEnergyTip", kCampaignNoEnergyTip, "campaign: challenge panel text", true},
    {"kCampaignMopUpLevelTip", kCampaignMopUpLevelTip, "campaign: challenge panel text", true},
    {"kCampaignVipMopTip", kCampaignVipMopTip, "campaign: challenge panel text", true},
    {"kCampaignVipMopAgainTip", kCampaignVipMopAgainTip, "campaign mop-up: text", true},
    {"kCampaignBuyTimesConfirm", kCampaignBuyTimesConfirm, "campaign: challenge panel text", true},
    {"kCampaignSweepDiamondConfirm", kCampaignSweepDiamondConfirm, "campaign: challenge panel text", true},
    {"kCampaignCostPrefix", kCampaignCostPrefix, "campaign: challenge panel text", true},
    {"kCampaignSweepCardPrefix", kCampaignSweepCardPrefix, "campaign: challenge panel text", true},
    {"kCampaignRemainPrefix", kCampaignRemainPrefix, "campaign: challenge panel text", true},
    {"kCampaignBatchSweepNone", kCampaignBatchSweepNone, "campaign: challenge panel text", true},
    {"kCampaignBatchSweepFormat", kCampaignBatchSweepFormat, "campaign: challenge panel text", true},
    {"kCampaignSweepDesc", kCampaignSweepDesc, "campaign: challenge panel text", true},
    {"kCampaignEliteLevelTip", kCampaignEliteLevelTip, "campaign buttons: tip", true},
    {"kCampaignTypeClosedTip", kCampaignTypeClosedTip, "campaign buttons: tip", true},
    {"kCampaignNotAllPassedTip", kCampaignNotAllPassedTip, "campaign buttons: tip", true},
    {"kCampaignNextChapterLevelTip", kCampaignNextChapterLevelTip, "campaign buttons: tip", true},
    {"kCampaignNewChapterState", kCampaignNewChapterState, "campaign buttons: animation state", true},
    {"kCampaignBoxSprites0", kCampaignBoxSprites[0], "campaign boxes: sprite name", true},
    {"kCampaignBoxSprites1", kCampaignBoxSprites[1], "campaign boxes: sprite name", true},
    {"kCampaignBoxSprites2", kCampaignBoxSprites[2], "campaign boxes: sprite name", true},
    {"kCampaignMopUpNoItems", kCampaignMopUpNoItems, "campaign mop-up: text", true},
    {"kCampaignMopUpPopSecondsKey", kCampaignMopUpPopSecondsKey, "campaign mop-up: property key", true},
    {"kCampaignMopUpPopPauseKey", kCampaignMopUpPopPauseKey, "campaign mop-up: property key", true},
    {"kCampaignNoRankText", kCampaignNoRankText, "campaign ranking: text", true},
    {"kCampaignRankLevelCaption", kCampaignRankLevelCaption, "campaign ranking: text; a common word", false},
    {"kCampaignRankMedalPrefix", kCampaignRankMedalPrefix, "campaign ranking: sprite prefix", true},
    {"kCampaignBlackMarketTipText", kCampaignBlackMarketTipText, "campaign shop tip: text", true},
    {"kCampaignMysticalTipText", kCampaignMysticalTipText, "campaign shop tip: text", true},
    {"kCampaignMysticalShopLevelKey", kCampaignMysticalShopLevelKey, "campaign shop tip: property key", true},
    {"kCampaignBlackMarketLevelKey", kCampaignBlackMarketLevelKey, "campaign shop tip: property key", true},
    {"kCampaignNodeHolderName", kCampaignNodeHolderName, "campaign map: node holder name", true},
    {"kCampaignNodeTemplateName", kCampaignNodeTemplateName, "campaign map: node template name", true},
    {"kCampaignNodeAssets0", kCampaignNodeAssets[0], "campaign map: node sign asset", true},
    {"kCampaignNodeAssets1", kCampaignNodeAssets[1], "campaign map: boss node effect asset", true},
    {"kCampaignNodeAssets2", kCampaignNodeAssets[2], "campaign map: node effect asset", true},
    {"kCampaignNodeAssets3", kCampaignNodeAssets[3], "campaign map: star bar asset", true},
    {"kCampaignLockedLevelTip", kCampaignLockedLevelTip, "campaign map: locked level tip", true},
    {"kCampaignLevelsTableName", kCampaignLevelsTableName, "campaign levels: table name", true},
};
}  // namespace LudraLiterals
