// The open texts of zuv_package that another side spells alike (code and the
// data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_package's files and by those that use its texts: a new text
// here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The inventory: its bundles (the inventory screen's prefab is named like
// --- the screens' bundle), its boxes' prefabs and its three tables.
inline constexpr const char* kPackagePanelBundle = "package_panel";
inline constexpr const char* kPackageIconBundle = "package_icon";
inline constexpr const char* kPackageUseBoxPrefab = "PropUsedBox";
inline constexpr const char* kPackageComposeBoxPrefab = "CompoundBox";
inline constexpr const char* kPackageBatchSellBoxPrefab = "BatchSellBox";
inline constexpr const char* kPackageDetailsPrefab = "GoodsDetails";
inline constexpr const char* kGoodsTableName = "PackageGoods";
inline constexpr const char* kEquipTableName = "PackageEquips";
inline constexpr const char* kEquipGroupTableName = "PackageEquipGroups";

// --- The loading screen and the main city: the prefabs the loading loads
// --- (the role screen from the login bundle, the city scene and its
// --- interface from the city's two bundles), the object the interface goes
// --- under, the city's music, the stored loading time, the tip of a refused
// --- game data request; the city's tunable values by key, the pointer
// --- button it drags with and the tip of a locked building.
inline constexpr const char* kManorLockedTipFormat = "Opens at level {0}: {1}";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
// --- The marks a goods icon carries for chips and soul stones.
inline constexpr const char* kGoodsChipMark = "goods_mark_chip";
inline constexpr const char* kGoodsSoulStoneMark = "goods_mark_soul";

inline constexpr Literal kZuvPackageLiterals[] = {
    {"kGoodsChipMark", kGoodsChipMark, "goods icons: sprite name", true},
    {"kGoodsSoulStoneMark", kGoodsSoulStoneMark, "goods icons: sprite name", true},
    {"kPackagePanelBundle", kPackagePanelBundle, "inventory: bundle and prefab name", true},
    {"kPackageIconBundle", kPackageIconBundle, "inventory: bundle name", true},
    {"kPackageUseBoxPrefab", kPackageUseBoxPrefab, "inventory: prefab name", true},
    {"kPackageComposeBoxPrefab", kPackageComposeBoxPrefab, "inventory: prefab name", true},
    {"kPackageBatchSellBoxPrefab", kPackageBatchSellBoxPrefab, "inventory: prefab name", true},
    {"kPackageDetailsPrefab", kPackageDetailsPrefab, "inventory: prefab name", true},
    {"kGoodsTableName", kGoodsTableName, "inventory: table name", true},
    {"kEquipTableName", kEquipTableName, "inventory: table name", true},
    {"kEquipGroupTableName", kEquipGroupTableName, "inventory: table name", true},
    {"kManorLockedTipFormat", kManorLockedTipFormat, "main city: tip format", true},
};
}  // namespace LudraLiterals
