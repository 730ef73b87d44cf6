// The open texts of zuv_main_common_icon that another side spells alike (code
// and the data the content builder writes, the client and its peers, writers
// and readers of stored keys): Runtime/Literals/README.md says how they are
// kept. Included by zuv_main_common_icon's files and by those that use its
// texts: a new text here rebuilds only them. Keep it free of includes but
// Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The icon manager: each kind's sprite-name prefix (its number follows
// --- the separator that ends it), the markers worn in front (chip, soul
// --- stone, wares of one to five stars) and the icon objects' names.
inline constexpr const char* kIconResourcePrefix = "resourceicon_";
inline constexpr const char* kIconExpPrefix = "expicon_";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvMainCommonIconLiterals[] = {
    {"kIconResourcePrefix", kIconResourcePrefix, "icon manager: sprite prefix", true},
    {"kIconExpPrefix", kIconExpPrefix, "icons: experience sprite name prefix", true},
};
}  // namespace LudraLiterals
