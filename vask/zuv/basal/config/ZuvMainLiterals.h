// The open texts of zuv_main that another side spells alike (code and the data
// the content builder writes, the client and its peers, writers and readers of
// stored keys): Runtime/Literals/README.md says how they are kept. Included by
// zuv_main's files and by those that use its texts: a new text here rebuilds
// only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The configuration prefab, the one prefab that carries the game's tables
// --- and Lua rules.

// The behaviour that packs the tables and Lua sources: its script class (in
// the game's assembly) and the serialized fields, in declaration order.
inline constexpr const char* kConfigManagerClass = "ZuvConfigManager";

// Removed from every Lua source name before the source is registered.
inline constexpr const char* kLuaNameStrip = ".lua";

// The asset bundle that holds the configuration prefab, and the prefab's
// asset name inside it.
inline constexpr const char* kConfigBundleName = "zuvconfig";
inline constexpr const char* kConfigPrefabName = "ZuvConfig";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvMainLiterals[] = {
    {"kConfigManagerClass", kConfigManagerClass, "configuration prefab: script class", true},
    {"kLuaNameStrip", kLuaNameStrip, "configuration prefab: Lua names; a file extension", false},
    {"kConfigBundleName", kConfigBundleName, "configuration prefab: bundle name", true},
    {"kConfigPrefabName", kConfigPrefabName, "configuration prefab: asset name", true},
};
}  // namespace LudraLiterals
