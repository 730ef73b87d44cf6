// The open texts no library names yet, kept for the data that carries them
// (Runtime/Literals/README.md says how the texts are kept). Included by the
// literal scan alone: a library that comes to use one moves it to its own
// header. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The configuration prefab, the one prefab that carries the game's tables
// --- and Lua rules.

// The column of a table's rows.
inline constexpr const char* kModelListKey = "ModelList";

// --- Shops: the three tables, the shop rule class and the prefixes of its
// --- two functions (each followed by the row's shop type name), the
// --- screens' bundles and prefabs, the four game properties (the two
// --- time-limited shops' opening levels and main-city buildings) and the
// --- module's texts: the seven tab captions, the level tip ({0} the level),
// --- the refresh confirmation ({0} price, {1} refreshes done, {2} the
// --- first-refresh note, {3} the currency), the note, and the next-refresh
// --- line ({0} one of the two wordings, {1} the hour).
inline constexpr const char* kShopBuyBoxPrefab = "ShopBuyBox";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kLiteralRegistryLiterals[] = {
    {"kModelListKey", kModelListKey, "configuration tables: row column", true},
    {"kShopBuyBoxPrefab", kShopBuyBoxPrefab, "shops: prefab name", true},
};
}  // namespace LudraLiterals
