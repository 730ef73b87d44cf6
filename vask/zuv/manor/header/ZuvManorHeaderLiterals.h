// The open texts of zuv_manor_header that another side spells alike (code and
// the data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_manor_header's files and by those that use its texts: a new
// text here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The city's header: the sprite prefixes of the level and power digits
// --- and of the VIP badge (the badge alone, "0" for level 0, the level for
// --- the number), the energy's message box. A count and its maximum are
// --- parted by kBoxCountSeparator.
inline constexpr const char* kHeaderLevelDigitPrefix = "header_level_";
inline constexpr const char* kEnergyMessageBoxPrefab = "EnergyMessageBox";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvManorHeaderLiterals[] = {
    {"kHeaderLevelDigitPrefix", kHeaderLevelDigitPrefix, "city header: sprite name prefix", true},
    {"kEnergyMessageBoxPrefab", kEnergyMessageBoxPrefab, "city header: prefab name", true},
};
}  // namespace LudraLiterals
