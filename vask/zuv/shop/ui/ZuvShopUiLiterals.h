// The open texts of zuv_shop_ui that another side spells alike (code and the
// data the content builder writes): Runtime/Literals/README.md says how they
// are kept. Included by zuv_shop_ui's files and by those that use its texts:
// a new text here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The shop screens' prefab and sprite names: the buy dialog in the shop
// --- bundle, the title, shop-keeper and currency sprites (prefix and the
// --- type's lower-case member name or the currency's item id).
inline constexpr const char* kShopBuyGoodsPrefab = "ShopBuyGoodsBox";
inline constexpr const char* kShopTitleSpritePrefix = "shop_title_";
inline constexpr const char* kShopNpcSpritePrefix = "shop_keeper_";
inline constexpr const char* kShopResIconPrefix = "shop_res_";

// --- The shop screens' captions: the closing count-down's prefix, the buy
// --- dialog's count, held count and unit, the auto-sell panel's question
// --- and the exchange panel's tip for a feature not yet open.
inline constexpr const char* kShopCountDownPrefix = "Shop closes in ";
inline constexpr const char* kShopBuyCountText = "Buy ";
inline constexpr const char* kShopOwnedCountText = "Held ";
inline constexpr const char* kShopUnitText = " piece(s)";
inline constexpr const char* kShopAutoSellDesc = "Sell every prop you hold before shopping?";
inline constexpr const char* kExchangeLevelTip = "This exchange's feature opens at player level {0}";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvShopUiLiterals[] = {
    {"kShopBuyGoodsPrefab", kShopBuyGoodsPrefab, "shop screens: prefab name", true},
    {"kShopTitleSpritePrefix", kShopTitleSpritePrefix, "shop screens: sprite name prefix", true},
    {"kShopNpcSpritePrefix", kShopNpcSpritePrefix, "shop screens: sprite name prefix", true},
    {"kShopResIconPrefix", kShopResIconPrefix, "shop screens: sprite name prefix", true},
    {"kShopCountDownPrefix", kShopCountDownPrefix, "shop screens: caption", true},
    {"kShopBuyCountText", kShopBuyCountText, "shop screens: text; a common word", false},
    {"kShopOwnedCountText", kShopOwnedCountText, "shop screens: text; a common word", false},
    {"kShopUnitText", kShopUnitText, "shop screens: text; a common word", false},
    {"kShopAutoSellDesc", kShopAutoSellDesc, "shop screens: question", true},
    {"kExchangeLevelTip", kExchangeLevelTip, "shop screens: tip", true},
};
}  // namespace LudraLiterals
