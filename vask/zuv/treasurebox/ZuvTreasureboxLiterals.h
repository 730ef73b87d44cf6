// The open texts of zuv_treasurebox that another side spells alike (code and
// the data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_treasurebox's files and by those that use its texts: a new
// text here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- Treasure boxes: the box table, the screens' bundle (the box screen's
// --- prefab is named alike) and the award screen's prefab, and the parts of
// --- the free-draw line (label, draws left, separator, draws a day, close)
// --- and of the cool-down line (the time, then the suffix).
inline constexpr const char* kTreasureBoxTableName = "TreasureBoxModel";
inline constexpr const char* kTreasureBoxBundle = "treasurebox_basic";
inline constexpr const char* kTreasureAwardPrefab = "TreasureAwardPanel";
inline constexpr const char* kTreasureBoxFreeLabel = "Free draws (";
inline constexpr const char* kTreasureBoxFreeClose = ")";
inline constexpr const char* kTreasureBoxWaitSuffix = " until the next free draw";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvTreasureboxLiterals[] = {
    {"kTreasureBoxTableName", kTreasureBoxTableName, "treasure boxes: table name", true},
    {"kTreasureBoxBundle", kTreasureBoxBundle, "treasure boxes: bundle and prefab name", true},
    {"kTreasureAwardPrefab", kTreasureAwardPrefab, "treasure boxes: prefab name", true},
    {"kTreasureBoxFreeLabel", kTreasureBoxFreeLabel, "treasure boxes: free-draw label", true},
    {"kTreasureBoxFreeClose", kTreasureBoxFreeClose, "treasure boxes: free-draw close; a common word", false},
    {"kTreasureBoxWaitSuffix", kTreasureBoxWaitSuffix, "treasure boxes: cool-down suffix", true},
};
}  // namespace LudraLiterals
