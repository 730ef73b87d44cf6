// The open texts of zuv_manor_scene that another side spells alike (code and
// the data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_manor_scene's files and by those that use its texts: a new
// text here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The loading screen and the main city: the prefabs the loading loads
// --- (the role screen from the login bundle, the city scene and its
// --- interface from the city's two bundles), the object the interface goes
// --- under, the city's music, the stored loading time, the tip of a refused
// --- game data request; the city's tunable values by key, the pointer
// --- button it drags with and the tip of a locked building.
inline constexpr const char* kManorPadKey = "manor_pad_value";
inline constexpr const char* kManorNearWidthKey = "manor_near_width";
inline constexpr const char* kManorFarWidthKey = "manor_far_width";
inline constexpr const char* kManorLeftMarginKey = "manor_left_margin";
inline constexpr const char* kManorRightMarginKey = "manor_right_margin";
inline constexpr const char* kManorMysticalBuildingKey = "manor_mystical_building";
inline constexpr const char* kManorBlackMarketBuildingKey = "manor_black_market_building";
inline constexpr const char* kManorTapRangeKey = "manor_tap_range";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvManorSceneLiterals[] = {
    {"kManorPadKey", kManorPadKey, "main city: tunable value key", true},
    {"kManorNearWidthKey", kManorNearWidthKey, "main city: tunable value key", true},
    {"kManorFarWidthKey", kManorFarWidthKey, "main city: tunable value key", true},
    {"kManorLeftMarginKey", kManorLeftMarginKey, "main city: tunable value key", true},
    {"kManorRightMarginKey", kManorRightMarginKey, "main city: tunable value key", true},
    {"kManorMysticalBuildingKey", kManorMysticalBuildingKey, "main city: tunable value key", true},
    {"kManorBlackMarketBuildingKey", kManorBlackMarketBuildingKey, "main city: tunable value key", true},
    {"kManorTapRangeKey", kManorTapRangeKey, "main city: tunable value key", true},
};
}  // namespace LudraLiterals
