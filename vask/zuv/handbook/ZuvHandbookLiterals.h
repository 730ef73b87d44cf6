// The open texts of zuv_handbook that another side spells alike (code and
// the data the content builder writes): Runtime/Literals/README.md says how
// they are kept. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- Handbook: its bundle and the handbook screen's prefab.
inline constexpr const char* kHandbookBundle = "handbook";
inline constexpr const char* kHandbookPanelPrefab = "handbook_panel";

inline constexpr Literal kZuvHandbookLiterals[] = {
    {"kHandbookBundle", kHandbookBundle, "handbook: bundle name; a common word", false},
    {"kHandbookPanelPrefab", kHandbookPanelPrefab, "handbook: prefab name", true},
};
}  // namespace LudraLiterals
