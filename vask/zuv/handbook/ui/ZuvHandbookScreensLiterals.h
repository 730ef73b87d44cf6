// The open texts of zuv_handbook_screens that another side spells alike
// (code and the data the content builder writes): Runtime/Literals/README.md
// says how they are kept. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The handbook view: the progress line's separator and the locked
// --- equipment card's text, the use level in it.
inline constexpr const char* kHandbookProgressSeparator = " out of ";
inline constexpr const char* kHandbookLockedFormat = "From level {0} on";

inline constexpr Literal kZuvHandbookScreensLiterals[] = {
    {"kHandbookProgressSeparator", kHandbookProgressSeparator, "handbook: progress separator", true},
    {"kHandbookLockedFormat", kHandbookLockedFormat, "handbook: locked card's text", true},
};
}  // namespace LudraLiterals
