// The open texts of zuv_main_filter that another side spells alike (code and
// the data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_main_filter's files and by those that use its texts: a new
// text here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The blocked-word filter: its table, the tip that refuses a text, and
// --- what stands in for each blocked word.
inline constexpr const char* kShieldWordTableName = "ShieldWord";
inline constexpr const char* kShieldWordTip = "This text holds a word that cannot be used";
inline constexpr const char* kShieldWordMask = "***";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvMainFilterLiterals[] = {
    {"kShieldWordTableName", kShieldWordTableName, "blocked-word filter: table name", true},
    {"kShieldWordTip", kShieldWordTip, "blocked-word filter: refusal tip", true},
    {"kShieldWordMask", kShieldWordMask, "blocked-word filter: mask; punctuation", false},
};
}  // namespace LudraLiterals
