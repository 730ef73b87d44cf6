// The open texts of ludra_content that another side spells alike (code and the
// data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by ludra_content's files and by those that use its texts: a new text
// here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The configuration prefab, the one prefab that carries the game's tables
// --- and Lua rules.

// The behaviour that packs the tables and Lua sources: its script class (in
// the game's assembly) and the serialized fields, in declaration order.
inline constexpr const char* kConfigNumField = "configNum";
inline constexpr const char* kLuaNumField = "luaNum";
inline constexpr const char* kConfigDataField = "configData";
inline constexpr const char* kLuaDataField = "luaData";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kLudraContentLiterals[] = {
    {"kConfigNumField", kConfigNumField, "configuration prefab: field", true},
    {"kLuaNumField", kLuaNumField, "configuration prefab: field", true},
    {"kConfigDataField", kConfigDataField, "configuration prefab: field", true},
    {"kLuaDataField", kLuaDataField, "configuration prefab: field", true},
};
}  // namespace LudraLiterals
