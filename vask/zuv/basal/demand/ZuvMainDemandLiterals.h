// The open texts of zuv_main_demand that another side spells alike (code and
// the data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_main_demand's files and by those that use its texts: a new
// text here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The main module's tables of demand types and of the result codes' texts.
inline constexpr const char* kDemandTypeTableName = "DemandTypeTable";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvMainDemandLiterals[] = {
    {"kDemandTypeTableName", kDemandTypeTableName, "configuration tables: demand types", true},
};
}  // namespace LudraLiterals
