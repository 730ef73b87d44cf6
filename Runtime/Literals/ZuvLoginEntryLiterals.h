// The open texts of zuv_login_entry that another side spells alike (code and
// the data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_login_entry's files and by those that use its texts: a new
// text here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The configuration prefab, the one prefab that carries the game's tables
// --- and Lua rules.

// The asset bundle that holds it, and the prefab's asset name inside it.
inline constexpr const char* kConfigBundleName = "zuvconfig";
inline constexpr const char* kConfigPrefabName = "ZuvConfig";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvLoginEntryLiterals[] = {
    {"kConfigBundleName", kConfigBundleName, "configuration prefab: bundle name", true},
    {"kConfigPrefabName", kConfigPrefabName, "configuration prefab: asset name", true},
};
}  // namespace LudraLiterals
