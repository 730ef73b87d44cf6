// The open texts of zuv_core that another side spells alike (code and the data
// the content builder writes, the client and its peers, writers and readers of
// stored keys): Runtime/Literals/README.md says how they are kept. Included by
// zuv_core's files and by those that use its texts: a new text here rebuilds
// only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// The script namespace of the main module's classes (the configuration
// manager among them).
inline constexpr const char* kConfigManagerNamespace = "vask.zuv.main";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvCoreLiterals[] = {
    {"kConfigManagerNamespace", kConfigManagerNamespace, "configuration prefab: script namespace", true},
};
}  // namespace LudraLiterals
