// The open texts of zuv_mail_screens that another side spells alike (code
// and the data the content builder writes): Runtime/Literals/README.md says
// how they are kept. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The mail view: the game properties of its panels' slide and of the
// --- list's scroll threshold, the sender line's lead.
inline constexpr const char* kMailTimeGapKey = "mail_time_gap";
inline constexpr const char* kMailScrollThresholdKey = "mail_scroll_threshold";
inline constexpr const char* kMailSenderPrefix = "From: ";

inline constexpr Literal kZuvMailScreensLiterals[] = {
    {"kMailTimeGapKey", kMailTimeGapKey, "game properties: mail panels' slide", true},
    {"kMailScrollThresholdKey", kMailScrollThresholdKey, "game properties: mail list's scroll threshold", true},
    {"kMailSenderPrefix", kMailSenderPrefix, "mail: sender line's lead; generic", false},
};
}  // namespace LudraLiterals
