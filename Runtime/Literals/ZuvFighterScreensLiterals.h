// The open texts of zuv_fighter_screens that another side spells alike (code
// and the data the content builder writes, the client and its peers, writers
// and readers of stored keys): Runtime/Literals/README.md says how they are
// kept. Included by zuv_fighter_screens's files and by those that use its
// texts: a new text here rebuilds only them. Keep it free of includes but
// Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The fighter module: the property keys of the roster's star and
// --- quality limits, the roster's two Lua functions (of the lord rows' rule
// --- class), the module's bundles and prefabs, and the upgrade tips.

// The fighter item's frame and grade-badge sprites: the prefix and the
// quality's lower-case member name.
inline constexpr const char* kFighterItemFramePrefix = "fighteritem_";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvFighterScreensLiterals[] = {
    {"kFighterItemFramePrefix", kFighterItemFramePrefix, "fighter item: sprite prefix", true},
};
}  // namespace LudraLiterals
