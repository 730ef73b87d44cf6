// The open texts of zuv_main_boxes that another side spells alike (code and the
// data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_main_boxes's files and by those that use its texts: a new
// text here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The fighter module: the property keys of the roster's star and
// --- quality limits, the roster's two Lua functions (of the lord rows' rule
// --- class), the module's bundles and prefabs, and the upgrade tips.

// The star-up box's power line's title.
inline constexpr const char* kStarUpPowerTitle = "Power: ";

// --- The standard boxes: the three box prefabs of the box bundle, the
// --- captions, the separator between a count and its maximum, and the
// --- pieces of the purchase box's texts.
inline constexpr const char* kBoxDefaultPrefab = "DefaultBox";
inline constexpr const char* kBoxBuyResPrefab = "BuyResBox";
inline constexpr const char* kBoxBuyCoinPrefab = "BuyCoinBox";
inline constexpr const char* kBoxConfirmCaption = "Confirm";
inline constexpr const char* kBoxVipCaption = "Become VIP";
inline constexpr const char* kBuyResOfferLead = "Spend ";
inline constexpr const char* kBuyResOfferFor = " to buy ";
inline constexpr const char* kBuyResNumberNameSpace = " ";
inline constexpr const char* kBuyResOfferEnd = "? ";
inline constexpr const char* kBuyResTimesLead = "\n(";
inline constexpr const char* kBuyResTimesEnd = " today)";
inline constexpr const char* kBuyResUsedUpLead = "Bought today: ";
inline constexpr const char* kBuyEliteResetsLead = "Elite resets today: ";
inline constexpr const char* kBuyResCountEnd = ", none left";
inline constexpr const char* kBuyResVipLine1 = "\nA higher VIP level allows more each day.";
inline constexpr const char* kBuyResVipLine2 = "\nRaise your VIP level now?";

// --- The coin box: today's purchases, each purchase row's name (its
// --- number follows), a critical purchase's multiple, the properties key
// --- of the level that buying coins needs and the tip below it.
inline constexpr const char* kCoinBoxTimesLead = "Purchases today: ";
inline constexpr const char* kCoinBoxRowName = "CoinRow";
inline constexpr const char* kCoinBoxRatePrefix = "Critical x";
inline constexpr const char* kCoinBuyLevelKey = "BUY_COIN_LEVEL";
inline constexpr const char* kCoinBuyLevelTip = " is the level that buying coins needs";

// --- The energy information box's pieces, in the order they are written.
inline constexpr const char* kEnergyTipsServerTime = "Server time: ";
inline constexpr const char* kEnergyTipsJoin = "\n\n";
inline constexpr const char* kEnergyTipsFull = "\nFull in ";
inline constexpr const char* kEnergyTipsInterval = "\nOne point every ";
inline constexpr const char* kEnergyTipsMinutes = " min";

// --- The level-up box: its sound and the prefix of the opened functions'
// --- icon sprites (the function's name in lower case).
inline constexpr const char* kLevelUpSound = "player_levelup";
inline constexpr const char* kLevelUpFunctionIconPrefix = "func_";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvMainBoxesLiterals[] = {
    {"kStarUpPowerTitle", kStarUpPowerTitle, "star-up box: power title", true},
    {"kBoxDefaultPrefab", kBoxDefaultPrefab, "boxes: prefab name", true},
    {"kBoxBuyResPrefab", kBoxBuyResPrefab, "boxes: prefab name", true},
    {"kBoxBuyCoinPrefab", kBoxBuyCoinPrefab, "boxes: prefab name", true},
    {"kBoxConfirmCaption", kBoxConfirmCaption, "boxes: caption; a common word", false},
    {"kBoxVipCaption", kBoxVipCaption, "boxes: caption", true},
    {"kBuyResOfferLead", kBuyResOfferLead, "purchase box: text piece; a common word", false},
    {"kBuyResOfferFor", kBuyResOfferFor, "purchase box: text piece; common words", false},
    {"kBuyResOfferEnd", kBuyResOfferEnd, "purchase box: text piece; punctuation", false},
    {"kBuyResTimesLead", kBuyResTimesLead, "purchase box: text piece; punctuation", false},
    {"kBuyResTimesEnd", kBuyResTimesEnd, "purchase box: text piece; a common word", false},
    {"kBuyResUsedUpLead", kBuyResUsedUpLead, "purchase box: text piece", true},
    {"kBuyEliteResetsLead", kBuyEliteResetsLead, "purchase box: text piece", true},
    {"kBuyResCountEnd", kBuyResCountEnd, "purchase box: text piece", true},
    {"kBuyResVipLine1", kBuyResVipLine1, "purchase box: text piece", true},
    {"kBuyResVipLine2", kBuyResVipLine2, "purchase box: text piece", true},
    {"kCoinBoxTimesLead", kCoinBoxTimesLead, "coin box: text piece", true},
    {"kCoinBoxRowName", kCoinBoxRowName, "coin box: row object name", true},
    {"kCoinBoxRatePrefix", kCoinBoxRatePrefix, "coin box: multiple prefix", true},
    {"kCoinBuyLevelKey", kCoinBuyLevelKey, "coin box: properties key", true},
    {"kCoinBuyLevelTip", kCoinBuyLevelTip, "coin box: level tip", true},
    {"kEnergyTipsServerTime", kEnergyTipsServerTime, "energy information: text piece", true},
    {"kEnergyTipsJoin", kEnergyTipsJoin, "energy information: blank line; punctuation", false},
    {"kEnergyTipsFull", kEnergyTipsFull, "energy information: text piece", true},
    {"kEnergyTipsInterval", kEnergyTipsInterval, "energy information: text piece", true},
    {"kEnergyTipsMinutes", kEnergyTipsMinutes, "energy information: unit; an abbreviation", false},
    {"kLevelUpSound", kLevelUpSound, "level-up box: sound name", true},
    {"kLevelUpFunctionIconPrefix", kLevelUpFunctionIconPrefix, "level-up box: sprite prefix", true},
};
}  // namespace LudraLiterals
