// The open texts of zuv_main_config that another side spells alike (code and
// the data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_main_config's files and by those that use its texts: a new
// text here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The configuration prefab, the one prefab that carries the game's tables
// --- and Lua rules.

// The domain models' tables: resources, experience, feature unlocks and the
// action texts.
inline constexpr const char* kExpTableName = "ExpTable";
inline constexpr const char* kFuncSysTableName = "FuncSysTable";

// --- The main module's tables of demand types and of the result codes' texts.
inline constexpr const char* kSystemErrorTableName = "SystemErrorTable";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvMainConfigLiterals[] = {
    {"kExpTableName", kExpTableName, "configuration tables: experience", true},
    {"kFuncSysTableName", kFuncSysTableName, "configuration tables: feature unlocks", true},
    {"kSystemErrorTableName", kSystemErrorTableName, "configuration tables: result codes' texts", true},
};
}  // namespace LudraLiterals
