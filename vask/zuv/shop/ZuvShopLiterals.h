// The open texts of zuv_shop that another side spells alike (code and the data
// the content builder writes, the client and its peers, writers and readers of
// stored keys): Runtime/Literals/README.md says how they are kept. Included by
// zuv_shop's files and by those that use its texts: a new text here rebuilds
// only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- Shops: the three tables, the shop rule class and the prefixes of its
// --- two functions (each followed by the row's shop type name), the
// --- screens' bundles and prefabs, the four game properties (the two
// --- time-limited shops' opening levels and main-city buildings) and the
// --- module's texts: the seven tab captions, the level tip ({0} the level),
// --- the refresh confirmation ({0} price, {1} refreshes done, {2} the
// --- first-refresh note, {3} the currency), the note, and the next-refresh
// --- line ({0} one of the two wordings, {1} the hour).
inline constexpr const char* kShopTableName = "ShopModel";
inline constexpr const char* kShopGoodsTableName = "ShopGoodsModel";
inline constexpr const char* kShopNPCSayTableName = "ShopNPCSayModel";
inline constexpr const char* kShopRulesClass = "ShopRule";
inline constexpr const char* kShopRefreshTimePrefix = "RefreshTimePoint";
inline constexpr const char* kShopRefreshCostPrefix = "RefreshCost";
inline constexpr const char* kShopPanelBundle = "shop_panel";
inline constexpr const char* kShopAutoSellBundle = "shop_auto_sell_panel";
inline constexpr const char* kExchangeBundle = "exchange_panel";
inline constexpr const char* kExchangePrefab = "ExchangePanel";
inline constexpr const char* kShopBlackMarketLevelKey = "BlackMarketOpenLevel";
inline constexpr const char* kShopMysticalLevelKey = "MysticalShopOpenLevel";
inline constexpr const char* kShopBlackMarketBuildingKey = "BlackMarketBuildingID";
inline constexpr const char* kShopMysticalBuildingKey = "MysticalShopBuildingID";
inline constexpr const char* kShopTabDescs[7] = {
    "Shop",           "Black market",   "Mystical shop", "Expedition exchange",
    "Arena exchange", "Guild exchange", "Totem exchange"};
inline constexpr const char* kShopLevelTip = "This shop opens at player level {0}";
inline constexpr const char* kShopRefreshConfirm = "Refresh the goods for {0} {3}? Refreshed {1} times so far.{2}";
inline constexpr const char* kShopFirstRefreshNote = " The first refresh of the day is the cheapest.";
inline constexpr const char* kShopNextRefreshFormat = "New goods {0} at {1}:00";
inline constexpr const char* kShopNextRefreshWordings[2] = {"today", "tomorrow"};

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvShopLiterals[] = {
    {"kShopTableName", kShopTableName, "shops: table name", true},
    {"kShopGoodsTableName", kShopGoodsTableName, "shops: table name", true},
    {"kShopNPCSayTableName", kShopNPCSayTableName, "shops: table name", true},
    {"kShopRulesClass", kShopRulesClass, "shops: Lua rule class", true},
    {"kShopRefreshTimePrefix", kShopRefreshTimePrefix, "shops: Lua function prefix", true},
    {"kShopRefreshCostPrefix", kShopRefreshCostPrefix, "shops: Lua function prefix", true},
    {"kShopPanelBundle", kShopPanelBundle, "shops: bundle and prefab name", true},
    {"kShopAutoSellBundle", kShopAutoSellBundle, "shops: bundle and prefab name", true},
    {"kExchangeBundle", kExchangeBundle, "shops: bundle name", true},
    {"kExchangePrefab", kExchangePrefab, "shops: prefab name", true},
    {"kShopBlackMarketLevelKey", kShopBlackMarketLevelKey, "shops: game property key", true},
    {"kShopMysticalLevelKey", kShopMysticalLevelKey, "shops: game property key", true},
    {"kShopBlackMarketBuildingKey", kShopBlackMarketBuildingKey, "shops: game property key", true},
    {"kShopMysticalBuildingKey", kShopMysticalBuildingKey, "shops: game property key", true},
    {"kShopTabDescs0", kShopTabDescs[0], "shops: tab caption; a common word", false},
    {"kShopTabDescs1", kShopTabDescs[1], "shops: tab caption", true},
    {"kShopTabDescs2", kShopTabDescs[2], "shops: tab caption", true},
    {"kShopTabDescs3", kShopTabDescs[3], "shops: tab caption", true},
    {"kShopTabDescs4", kShopTabDescs[4], "shops: tab caption", true},
    {"kShopTabDescs5", kShopTabDescs[5], "shops: tab caption", true},
    {"kShopTabDescs6", kShopTabDescs[6], "shops: tab caption", true},
    {"kShopLevelTip", kShopLevelTip, "shops: level tip", true},
    {"kShopRefreshConfirm", kShopRefreshConfirm, "shops: refresh confirmation", true},
    {"kShopFirstRefreshNote", kShopFirstRefreshNote, "shops: first-refresh note", true},
    {"kShopNextRefreshFormat", kShopNextRefreshFormat, "shops: next-refresh line", true},
    {"kShopNextRefreshWordings0", kShopNextRefreshWordings[0], "shops: next-refresh wording; a common word", false},
    {"kShopNextRefreshWordings1", kShopNextRefreshWordings[1], "shops: next-refresh wording; a common word", false},
};
}  // namespace LudraLiterals
