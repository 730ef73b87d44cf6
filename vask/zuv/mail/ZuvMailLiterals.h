// The open texts of zuv_mail that another side spells alike (code and the
// data the content builder writes): Runtime/Literals/README.md says how
// they are kept. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- Mail: its bundle, the mail screen's prefab and the mail template table.
inline constexpr const char* kMailBundle = "mail";
inline constexpr const char* kMailPanelPrefab = "mail_panel";
inline constexpr const char* kMailTemplateTableName = "MailTemplateTable";

inline constexpr Literal kZuvMailLiterals[] = {
    {"kMailBundle", kMailBundle, "mail: bundle name; a common word", false},
    {"kMailPanelPrefab", kMailPanelPrefab, "mail: prefab name", true},
    {"kMailTemplateTableName", kMailTemplateTableName, "mail: configuration table", true},
};
}  // namespace LudraLiterals
