// The open texts of zuv_player_screens that another side spells alike (code and
// the data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_player_screens's files and by those that use its texts: a new
// text here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The player screen: the captions before the name, the id and the level,
// --- the experience bar's caption, the time until the energy is full (the
// --- next point's caption is the energy tip's); the gift-code box's prompt.
inline constexpr const char* kPlayerInfoNameCaption = "Name: ";
inline constexpr const char* kPlayerInfoIDCaption = "ID: ";
inline constexpr const char* kPlayerInfoLevelCaption = "Level: ";
inline constexpr const char* kPlayerInfoExpCaption = "Experience";
inline constexpr const char* kPlayerInfoFullCaption = "Full in ";
inline constexpr const char* kPlayerGiftCodePrompt = "Type a gift code";

// --- The fighters' power overlay: the sprite prefix of the increase's
// --- digits (the power's are the city header's).
inline constexpr const char* kPowerIncreaseDigitPrefix = "power_add_";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvPlayerScreensLiterals[] = {
    {"kPlayerInfoNameCaption", kPlayerInfoNameCaption, "player screen: caption", true},
    {"kPlayerInfoIDCaption", kPlayerInfoIDCaption, "player screen: caption", true},
    {"kPlayerInfoLevelCaption", kPlayerInfoLevelCaption, "player screen: caption", true},
    {"kPlayerInfoExpCaption", kPlayerInfoExpCaption, "player screen: caption", true},
    {"kPlayerInfoFullCaption", kPlayerInfoFullCaption, "player screen: caption", true},
    {"kPlayerGiftCodePrompt", kPlayerGiftCodePrompt, "gift-code box: prompt and tip", true},
    {"kPowerIncreaseDigitPrefix", kPowerIncreaseDigitPrefix, "power overlay: sprite prefix", true},
};
}  // namespace LudraLiterals
