// The open texts of zuv_package_icon that another side spells alike (code and
// the data the content builder writes): Runtime/Literals/README.md says how
// they are kept. Included by zuv_package_icon's files and by those that use
// its texts: a new text here rebuilds only them. Keep it free of includes but
// Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The goods icon: the plain frame of an item that is no goods (the
// --- graded frames are the shared "goods_bg_" ones) and the text after a
// --- required level.
inline constexpr const char* kPackageIconPlainFrame = "goods_bg_plain";
inline constexpr const char* kPackageIconLimitSuffix = " Lv. needed";
// The inventory's own icon atlas (in the bundle kPackageIconBundle) and the
// prefix its goods sprites carry before the item id.
inline constexpr const char* kPackageIconAtlasPrefab = "PackageIconAtlas";
inline constexpr const char* kPackageIconSpritePrefix = "goods_icon_";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvPackageIconLiterals[] = {
    {"kPackageIconPlainFrame", kPackageIconPlainFrame, "goods icon: plain frame sprite", true},
    {"kPackageIconLimitSuffix", kPackageIconLimitSuffix, "goods icon: level limit suffix; common words", false},
    {"kPackageIconAtlasPrefab", kPackageIconAtlasPrefab, "goods icon: atlas prefab name", true},
    {"kPackageIconSpritePrefix", kPackageIconSpritePrefix, "goods icon: sprite prefix", true},
};
}  // namespace LudraLiterals
