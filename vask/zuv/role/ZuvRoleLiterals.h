// The open texts of zuv_role that another side spells alike (code and the data
// the content builder writes, the client and its peers, writers and readers of
// stored keys): Runtime/Literals/README.md says how they are kept. Included by
// zuv_role's files and by those that use its texts: a new text here rebuilds
// only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- Role names: the two name tables and the maximum name length's key.
inline constexpr const char* kRoleLastNameTableName = "RoleLastName";
inline constexpr const char* kRoleFirstNameTableName = "RoleFirstName";
inline constexpr const char* kRoleCreateNameTitle = "Name your lord";
inline constexpr const char* kRoleCreateNameDesc = "Type a name or draw one";

// --- The change-name box: its prompt, the price's caption before the amount
// --- and the resource's name, the free-change text, the done tip; the
// --- message by which a naming panel (and the player screen) takes its player.
inline constexpr const char* kRoleChangeNamePrompt = "Type a new name";
inline constexpr const char* kRoleRenameFreeText = "This change of name is free";
inline constexpr const char* kRoleRenameDoneTip = "Your name has been changed";

// The tunable value of a name's most characters, and the rename cost's
// caption.
inline constexpr const char* kRoleNameMaxLengthKey = "role_name_max_length";
inline constexpr const char* kRoleRenameCostCaption = "A new name costs ";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvRoleLiterals[] = {
    {"kRoleLastNameTableName", kRoleLastNameTableName, "role names: table name", true},
    {"kRoleFirstNameTableName", kRoleFirstNameTableName, "role names: table name", true},
    {"kRoleCreateNameTitle", kRoleCreateNameTitle, "role names: create-name panel's caption", true},
    {"kRoleCreateNameDesc", kRoleCreateNameDesc, "role names: create-name panel's description", true},
    {"kRoleChangeNamePrompt", kRoleChangeNamePrompt, "role names: change-name box's prompt", true},
    {"kRoleRenameFreeText", kRoleRenameFreeText, "role names: change-name box's free-change text", true},
    {"kRoleRenameDoneTip", kRoleRenameDoneTip, "role names: tip text", true},
    {"kRoleNameMaxLengthKey", kRoleNameMaxLengthKey, "role names: properties key", true},
    {"kRoleRenameCostCaption", kRoleRenameCostCaption, "role names: change-name box's price caption", true},
};
}  // namespace LudraLiterals
