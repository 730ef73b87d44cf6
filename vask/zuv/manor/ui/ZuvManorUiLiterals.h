// The open texts of zuv_manor_ui that another side spells alike (code and the
// data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_manor_ui's files and by those that use its texts: a new text
// here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The loading screen and the main city: the prefabs the loading loads
// --- (the role screen from the login bundle, the city scene and its
// --- interface from the city's two bundles), the object the interface goes
// --- under, the city's music, the stored loading time, the tip of a refused
// --- game data request; the city's tunable values by key, the pointer
// --- button it drags with and the tip of a locked building.
inline constexpr const char* kManorMenuIconPrefix = "manor_menu_";
inline constexpr const char* kManorUIModeAttrKey = "manor_ui_mode";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvManorUiLiterals[] = {
    {"kManorMenuIconPrefix", kManorMenuIconPrefix, "main city: menu sprite name prefix", true},
    {"kManorUIModeAttrKey", kManorUIModeAttrKey, "main city: view attribute key", true},
};
}  // namespace LudraLiterals
