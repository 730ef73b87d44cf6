// The open texts of zuv_drama that another side spells alike (code and the
// data the content builder writes): Runtime/Literals/README.md says how they
// are kept. Included by zuv_drama's files and by those that use its texts: a
// new text here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The story scenes' two tables and the drama events' names.
inline constexpr const char* kDramaGroupTableName = "DramaGroupModel";
inline constexpr const char* kDramaTableName = "DramaModel";
inline constexpr const char* kDramaEventNames[2] = {"onAfterDrama", "onAfterGroup"};

// --- The action and criterion kinds' names, as the tables' "Type" keys
// --- spell them.
inline constexpr const char* kDramaActionPlayAudio = "PLAY_AUDIO";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvDramaLiterals[] = {
    {"kDramaGroupTableName", kDramaGroupTableName, "drama groups: table name", true},
    {"kDramaTableName", kDramaTableName, "dramas: table name", true},
    {"kDramaEventNames0", kDramaEventNames[0], "drama events: event name", true},
    {"kDramaEventNames1", kDramaEventNames[1], "drama events: event name", true},
    {"kDramaActionPlayAudio", kDramaActionPlayAudio, "drama rows: action kind", true},
};
}  // namespace LudraLiterals
