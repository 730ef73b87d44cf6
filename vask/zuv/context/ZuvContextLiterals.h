// The open texts of zuv_context that another side spells alike (code and the
// data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_context's files and by those that use its texts: a new text
// here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The configuration prefab, the one prefab that carries the game's tables
// --- and Lua rules.

// The table of tunable values (the properties text) among the packed tables.
inline constexpr const char* kPropertiesTextName = "ZuvProperties";

// --- The streaming-assets folder: bundle files, their manifest and
// --- information files.

// The local address prefix in front of the streaming-assets path.
inline constexpr const char* kAssetRootPrefix = "file://";

// The level the game starts in (level 0, "Assets/Main.level" in the data
// the tools write), which a restart loads again.
inline constexpr const char* kStartLevelName = "Main";

// The access server this build talks to before any game server is chosen
// (its HTTPS base address, without a closing slash, and its name).
inline constexpr const char* kAccessServerHost = "https://access.zuv-game.net";
inline constexpr const char* kAccessServerName = "zuv-access";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvContextLiterals[] = {
    {"kPropertiesTextName", kPropertiesTextName, "configuration prefab: properties text", true},
    {"kAssetRootPrefix", kAssetRootPrefix, "streaming assets: address prefix; a URL scheme", false},
    {"kStartLevelName", kStartLevelName, "levels: the start level; a common word", false},
    {"kAccessServerHost", kAccessServerHost, "system configuration: access server address", true},
    {"kAccessServerName", kAccessServerName, "system configuration: access server name", true},
};
}  // namespace LudraLiterals
